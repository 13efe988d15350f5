"""The Corvanta mark: a toothed "C" (a part) around a network hub whose links leave
through its opening."""

import math


def _ponto(angulo, raio, centro=50.0):
    rad = math.radians(angulo)
    return centro + raio * math.cos(rad), centro - raio * math.sin(rad)


def marca_corvanta(x, y, tamanho, cor, destaque):
    """SVG fragment of the mark in a `tamanho` square whose top left is (x, y)."""
    escala = tamanho / 100.0
    abertura = 42
    ini = _ponto(abertura, 32)
    fim = _ponto(-abertura, 32)
    anel = (f'<path d="M{ini[0]:.2f} {ini[1]:.2f} A32 32 0 1 0 {fim[0]:.2f} {fim[1]:.2f}" '
            f'fill="none" stroke="{cor}" stroke-width="13" stroke-linecap="round"/>')
    dentes = "".join(
        f'<rect x="44.5" y="4" width="11" height="12" rx="2.5" fill="{cor}" '
        f'transform="rotate({90 - a} 50 50)"/>'
        for a in range(72, 289, 36))  # teeth only on the closed side of the "C"
    nos = [_ponto(0, 44), _ponto(29, 40), _ponto(-29, 40)]
    ligacoes = "".join(
        f'<path d="M50 50L{n[0]:.2f} {n[1]:.2f}" stroke="{destaque}" stroke-width="4.5" '
        f'stroke-linecap="round"/><circle cx="{n[0]:.2f}" cy="{n[1]:.2f}" r="6" '
        f'fill="{destaque}"/>' for n in nos)
    no_central = f'<circle cx="50" cy="50" r="10.5" fill="{destaque}"/>'
    return (f'<g transform="translate({x} {y}) scale({escala:.4f})">'
            f'{dentes}{anel}{ligacoes}{no_central}</g>')
