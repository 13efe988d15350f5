"""Program icons: the client (the mark on a blue tile) and the launcher (the same tile in
navy with a start badge), each at 256 and 64 pixels."""

from marca import marca_corvanta
from paleta import (AMBAR, AMBAR_ESCURO, AZUL, AZUL_ESCURO, BRANCO, MARINHO, grava_png,
                    svg)

BASE = 256
TAMANHOS = (256, 64)


def _ladrilho(topo, base):
    defs = (f'<linearGradient id="l" x1="0" y1="0" x2="0.4" y2="1">'
            f'<stop offset="0" stop-color="{topo}"/><stop offset="1" stop-color="{base}"/>'
            f'</linearGradient>')
    corpo = (f'<rect x="8" y="8" width="240" height="240" rx="54" fill="url(#l)"/>'
             f'<path d="M62 10h132a52 52 0 0 1 52 52v30C170 70 90 70 10 100V62a52 52 0 0 1 52-52z" '
             f'fill="{BRANCO}" fill-opacity="0.10"/>'
             f'<rect x="8.5" y="8.5" width="239" height="239" rx="53.5" fill="none" '
             f'stroke="{MARINHO}" stroke-opacity="0.35"/>')
    return defs, corpo


def _cliente():
    defs, corpo = _ladrilho("#76A6D5", AZUL_ESCURO)
    return defs, corpo + marca_corvanta(36, 36, 184, BRANCO, AMBAR)


def _lancador():
    defs, corpo = _ladrilho(AZUL, MARINHO)
    selo = (f'<circle cx="188" cy="188" r="50" fill="{MARINHO}" fill-opacity="0.35"/>'
            f'<circle cx="188" cy="186" r="44" fill="{AMBAR}" stroke="{AMBAR_ESCURO}" '
            f'stroke-width="3"/>'
            f'<path d="M174 162l36 24-36 24z" fill="{BRANCO}" stroke="{BRANCO}" '
            f'stroke-width="6" stroke-linejoin="round"/>')
    return defs, corpo + marca_corvanta(26, 22, 164, BRANCO, AMBAR) + selo


def _grava(prefixo, desenho):
    defs, corpo = desenho()
    nomes = []
    for tamanho in TAMANHOS:
        nome = f"{prefixo}.png" if tamanho == BASE else f"{prefixo}_{tamanho}.png"
        grava_png(nome, svg(tamanho, tamanho,
                            f'<g transform="scale({tamanho / BASE})">{corpo}</g>', defs))
        nomes.append(nome)
    return nomes


def gera():
    return _grava("icone", _cliente) + _grava("icone_launcher", _lancador)
