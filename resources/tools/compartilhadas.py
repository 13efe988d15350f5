"""Shared pictures loaded by name at start-up: 16 x 16 icons, search-frame pieces,
the divider bar. Edges sit on half pixels so 1 px lines stay crisp."""

import glifos
from paleta import (AMBAR, AMBAR_ESCURO, AZUL, AZUL_CLARO_1, AZUL_ESCURO, AZUL_PALIDO,
                    AZUL_SUAVE, BRANCO, FUNDO, MARINHO, VERDE, VERDE_ESCURO,
                    degrade_horizontal, degrade_vertical, grava_png, svg, texto)

ICONE = 16

# Mais/Menos come in three colours: the product blue, "A" amber and "V" green.
CORES_CAIXA = {
    "": (AZUL_PALIDO, AZUL, MARINHO),
    "A": ("#FBE9CC", AMBAR_ESCURO, "#7A4A0E"),
    "V": ("#DCEFDF", VERDE, VERDE_ESCURO),
}


def _caixa(sufixo, com_vertical):
    fundo, borda, sinal = CORES_CAIXA[sufixo]
    defs = degrade_vertical("f", BRANCO, fundo)
    corpo = (f'<rect x="1.5" y="1.5" width="13" height="13" rx="2.5" fill="url(#f)" '
             f'stroke="{borda}"/>'
             f'<path d="M4.5 8h7" stroke="{sinal}" stroke-width="2"/>')
    if com_vertical:
        corpo += f'<path d="M8 4.5v7" stroke="{sinal}" stroke-width="2"/>'
    return svg(ICONE, ICONE, corpo, defs)


def _seta(para_cima):
    """Sort arrow: amber with a navy rim, readable on the blue and on a light title row."""
    pontas = "M8 4L13 11H3z" if para_cima else "M8 12L13 5H3z"
    return svg(ICONE, ICONE, f'<path d="{pontas}" fill="{AMBAR}" stroke="{MARINHO}" '
                             f'stroke-width="1" stroke-linejoin="round"/>')


def _usuario():
    defs = degrade_vertical("p", AZUL_CLARO_1, AZUL_ESCURO)
    corpo = (f'<circle cx="8" cy="5" r="3.3" fill="url(#p)" stroke="{MARINHO}" stroke-width="0.8"/>'
             f'<path d="M2 15.2c0-3.4 2.6-5.6 6-5.6s6 2.2 6 5.6z" fill="url(#p)" '
             f'stroke="{MARINHO}" stroke-width="0.8" stroke-linejoin="round"/>')
    return svg(ICONE, ICONE, corpo, defs)


def _lupa():
    corpo = (f'<circle cx="6.5" cy="6.5" r="4.6" fill="{AZUL_PALIDO}" stroke="{AZUL_ESCURO}" '
             f'stroke-width="1.6"/>'
             f'<path d="M4.6 5.2a2.4 2.4 0 0 1 2-1.6" fill="none" stroke="{BRANCO}" '
             f'stroke-width="1.2" stroke-linecap="round"/>'
             f'<path d="M10.2 10.2L14 14" stroke="{MARINHO}" stroke-width="2.6" '
             f'stroke-linecap="round"/>')
    return svg(ICONE, ICONE, corpo)


def icones():
    pecas = {"Usuario": _usuario(), "SetaUp": _seta(True), "SetaDown": _seta(False),
             "Lupa": _lupa()}
    for sufixo in CORES_CAIXA:
        pecas[f"Mais{sufixo}"] = _caixa(sufixo, True)
        pecas[f"Menos{sufixo}"] = _caixa(sufixo, False)
    return pecas


# The search frame: a header bar on top, a blue rule down the left that turns along the
# bottom, both ending in rounded corners.
FAIXA = 24
COMPRIMENTO = 600
ALTURA_LATERAL = 200
FILETE = 3


def _barra_titulo(titulo, glifo):
    defs = degrade_vertical("t", AZUL_CLARO_1, AZUL)
    corpo = (f'<rect width="{COMPRIMENTO}" height="{FAIXA}" fill="{FUNDO}"/>'
             f'<path d="M0 {FAIXA}V8a8 8 0 0 1 8-8H{COMPRIMENTO}V{FAIXA}z" fill="url(#t)"/>'
             f'<path d="M8 0.5H{COMPRIMENTO}" stroke="{BRANCO}" stroke-opacity="0.35"/>'
             f'<path d="M0 {FAIXA - 0.5}H{COMPRIMENTO}" stroke="{AZUL_ESCURO}" stroke-opacity="0.6"/>'
             f'<g transform="translate(8 4) scale(0.6667)">{glifo(BRANCO, 2.4)}</g>'
             + texto(30, 16.5, titulo, 12, BRANCO, negrito=True))
    return svg(COMPRIMENTO, FAIXA, corpo, defs)


def _lateral():
    defs = degrade_horizontal("l", AZUL_PALIDO, FUNDO)
    corpo = (f'<rect width="{FAIXA}" height="{ALTURA_LATERAL}" fill="url(#l)"/>'
             f'<rect width="{FILETE}" height="{ALTURA_LATERAL}" fill="{AZUL}"/>')
    return svg(FAIXA, ALTURA_LATERAL, corpo, defs)


def _canto_esquerdo():
    meio = FILETE / 2
    curva = (f"M{meio} 0V{FAIXA - 10}a{10 - meio} {10 - meio} 0 0 0 {10 - meio} {10 - meio}"
             f"H{FAIXA}")
    defs = (degrade_horizontal("l", AZUL_PALIDO, FUNDO)
            + f'<clipPath id="dentro"><path d="M0 0V{FAIXA - 10}a10 10 0 0 0 10 10H{FAIXA}V0z"/>'
              f'</clipPath>')
    corpo = (f'<rect width="{FAIXA}" height="{FAIXA}" fill="{FUNDO}"/>'
             f'<rect width="{FAIXA}" height="{FAIXA}" fill="url(#l)" clip-path="url(#dentro)"/>'
             f'<path d="{curva}" fill="none" stroke="{AZUL}" stroke-width="{FILETE}"/>')
    return svg(FAIXA, FAIXA, corpo, defs)


def _canto_direito():
    meio = FILETE / 2
    curva = (f"M0 {FAIXA - meio}H{FAIXA - 10}a{10 - meio} {10 - meio} 0 0 0 {10 - meio} "
             f"-{10 - meio}V0")
    corpo = (f'<rect width="{FAIXA}" height="{FAIXA}" fill="{FUNDO}"/>'
             f'<path d="{curva}" fill="none" stroke="{AZUL}" stroke-width="{FILETE}"/>')
    return svg(FAIXA, FAIXA, corpo)


def _barra_divisao():
    """Blue bar over a thin amber line, both fading out to the right."""
    defs = (degrade_horizontal("a", AZUL, AZUL_SUAVE, 0.0)
            + degrade_horizontal("b", AMBAR, AMBAR, 0.0))
    corpo = (f'<rect width="{COMPRIMENTO}" height="3" fill="url(#a)"/>'
             f'<rect y="4" width="{COMPRIMENTO}" height="2" fill="url(#b)"/>')
    return svg(COMPRIMENTO, 6, corpo, defs)


def bitmaps():
    return {
        "Consulta_Top": _barra_titulo("Consulta", glifos.lupa),
        "Resultado_Pesquisa": _barra_titulo("Resultado da Pesquisa", glifos.prancheta),
        "Consulta_Left": _lateral(),
        "Consulta_Left_Bottom": _canto_esquerdo(),
        "Consulta_Bottom_Right": _canto_direito(),
        "Barra_Divisao": _barra_divisao(),
    }


def gera():
    nomes = []
    for nome, conteudo in {**icones(), **bitmaps()}.items():
        grava_png(f"{nome}.png", conteudo)
        nomes.append(f"{nome}.png")
    return nomes
