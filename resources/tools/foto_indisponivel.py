"""logoped.jpg: shown in place of a product photo that does not exist."""

import math

from paleta import BRANCO, grava_jpeg, svg, texto

LARGURA, ALTURA = 320, 240
CX, CY = 160, 104
PECA = "#C3CDD8"
PECA_CLARA = "#DCE3EA"
PECA_ESCURA = "#A7B4C2"
LEGENDA = "#7D8A98"


def _disco_de_freio():
    """A drilled brake disc with its caliper: the silhouette of an auto part."""
    furos = "".join(
        f'<circle cx="{CX + r * math.cos(math.radians(a)):.1f}" '
        f'cy="{CY + r * math.sin(math.radians(a)):.1f}" r="2.6" fill="{PECA_CLARA}"/>'
        for n, a in enumerate(range(0, 360, 15)) for r in ((46,) if n % 2 else (54,)))
    parafusos = "".join(
        f'<circle cx="{CX + 15 * math.cos(math.radians(a - 90)):.1f}" '
        f'cy="{CY + 15 * math.sin(math.radians(a - 90)):.1f}" r="3" fill="{PECA}"/>'
        for a in range(0, 360, 72))

    def setor(raio_ext, raio_int, de, ate):
        p = [(CX + raio * math.cos(math.radians(a)), CY + raio * math.sin(math.radians(a)))
             for raio, a in ((raio_ext, de), (raio_ext, ate), (raio_int, ate), (raio_int, de))]
        return (f'M{p[0][0]:.1f} {p[0][1]:.1f}A{raio_ext} {raio_ext} 0 0 1 {p[1][0]:.1f} '
                f'{p[1][1]:.1f}L{p[2][0]:.1f} {p[2][1]:.1f}A{raio_int} {raio_int} 0 0 0 '
                f'{p[3][0]:.1f} {p[3][1]:.1f}z')

    return (f'<circle cx="{CX}" cy="{CY}" r="64" fill="{PECA}"/>'
            f'<circle cx="{CX}" cy="{CY}" r="64" fill="none" stroke="{PECA_ESCURA}" '
            f'stroke-width="1.5"/>'
            f'<circle cx="{CX}" cy="{CY}" r="36" fill="none" stroke="{PECA_CLARA}" '
            f'stroke-width="2"/>{furos}'
            f'<circle cx="{CX}" cy="{CY}" r="29" fill="{PECA_CLARA}"/>'
            f'<circle cx="{CX}" cy="{CY}" r="29" fill="none" stroke="{PECA_ESCURA}"/>'
            f'{parafusos}<circle cx="{CX}" cy="{CY}" r="7.5" fill="{BRANCO}" '
            f'stroke="{PECA_ESCURA}"/>'
            f'<path d="{setor(74, 44, -70, -12)}" fill="{PECA_ESCURA}" stroke="{PECA_ESCURA}" '
            f'stroke-width="8" stroke-linejoin="round"/>'
            f'<path d="{setor(70, 50, -60, -22)}" fill="{PECA}" stroke="{PECA}" '
            f'stroke-width="2" stroke-linejoin="round"/>')


def foto_indisponivel():
    defs = ('<radialGradient id="f" cx="0.5" cy="0.42" r="0.75">'
            '<stop offset="0" stop-color="#FFFFFF"/><stop offset="1" stop-color="#E7ECF1"/>'
            '</radialGradient>')
    corpo = (f'<rect width="{LARGURA}" height="{ALTURA}" fill="url(#f)"/>'
             f'<rect x="0.5" y="0.5" width="{LARGURA - 1}" height="{ALTURA - 1}" fill="none" '
             f'stroke="#D5DCE4"/>'
             f'<ellipse cx="{CX}" cy="{CY + 74}" rx="58" ry="5" fill="#C9D2DC" fill-opacity="0.6"/>'
             + _disco_de_freio()
             + texto(LARGURA / 2, 212, "Foto indisponível", 16, LEGENDA, negrito=True,
                     ancora="middle"))
    return svg(LARGURA, ALTURA, corpo, defs)


def gera():
    grava_jpeg("logoped.jpg", foto_indisponivel(), qualidade=92)
    return ["logoped.jpg"]
