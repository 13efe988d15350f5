"""Logos of the demo suppliers on the main brands screen (150 x 70 cards), and the
title picture of that screen."""

import glifos
from paleta import (AMBAR, AZUL, AZUL_CLARO_1, AZUL_ESCURO, BRANCO, CINZA_CLARO,
                    degrade_vertical, grava_png, largura_texto, sombra, svg, texto)

LARGURA, ALTURA = 150, 70
X_NOME = 58          # wordmarks start right of a 40 px symbol
ESPACO_NOME = LARGURA - X_NOME - 8


def _nome(partes, y, tamanho, italico=False, condensado=True):
    """Wordmark made of (text, colour) parts, shrunk to fit the card."""
    largura = sum(largura_texto(t, tamanho, negrito=True, condensado=condensado) for t, _ in partes)
    if largura > ESPACO_NOME:
        tamanho *= ESPACO_NOME / largura
    x = X_NOME
    saida = ""
    for conteudo, cor in partes:
        saida += texto(f"{x:.1f}", y, conteudo, f"{tamanho:.2f}", cor, negrito=True,
                       condensado=condensado, italico=italico)
        x += largura_texto(conteudo, tamanho, negrito=True, condensado=condensado)
    return saida


def _lema(conteudo, cor, y=50):
    return texto(X_NOME + 0.5, y, conteudo, 6.6, cor, espacamento=1.1)


def nortefreio():
    vermelho, grafite = "#C62828", "#37474F"
    furos = "".join(f'<circle cx="{30 + 11 * c:.1f}" cy="{35 + 11 * s:.1f}" r="1.3" fill="{BRANCO}"/>'
                    for c, s in ((1, 0), (0.5, 0.87), (-0.5, 0.87), (-1, 0), (-0.5, -0.87),
                                 (0.5, -0.87)))
    simbolo = (f'<circle cx="30" cy="35" r="16" fill="{grafite}"/>{furos}'
               f'<circle cx="30" cy="35" r="6" fill="{BRANCO}"/>'
               f'<path d="M30 31l3.2 6.2H26.8z" fill="{vermelho}"/>'
               f'<path d="M37.5 22a15 15 0 0 1 7 9.1" fill="none" stroke="{vermelho}" '
               f'stroke-width="7" stroke-linecap="round"/>')
    return simbolo + _nome([("NORTE", vermelho), ("FREIO", grafite)], 38, 17, italico=True) \
        + _lema("SISTEMAS DE FREIO", grafite)


def velamax():
    marinho, amarelo = "#1A237E", "#F9B919"
    simbolo = (f'<circle cx="30" cy="35" r="16" fill="{marinho}"/>'
               f'<path d="M32.5 23l-9 14h6.5l-3 11 10-15h-6.8z" fill="{amarelo}"/>')
    return (simbolo + _nome([("VELA", marinho), ("MAX", marinho)], 38, 19, italico=True)
            + f'<path d="M{X_NOME} 43.5q40 -5 84 -1.5" fill="none" stroke="{amarelo}" '
              f'stroke-width="2.6" stroke-linecap="round"/>'
            + _lema("IGNIÇÃO", marinho, 54))


def rolatec():
    verde_agua, escuro = "#00796B", "#004D40"
    esferas = "".join(
        f'<circle cx="{30 + 10.5 * c:.2f}" cy="{35 + 10.5 * s:.2f}" r="3.1" fill="{verde_agua}"/>'
        for c, s in ((1, 0), (0.62, 0.78), (-0.22, 0.97), (-0.9, 0.43), (-0.9, -0.43),
                     (-0.22, -0.97), (0.62, -0.78)))
    simbolo = (f'<circle cx="30" cy="35" r="16.5" fill="none" stroke="{escuro}" stroke-width="3"/>'
               f'{esferas}<circle cx="30" cy="35" r="6.2" fill="none" stroke="{escuro}" '
               f'stroke-width="3"/>')
    return simbolo + _nome([("ROLA", escuro), ("TEC", verde_agua)], 38, 19) \
        + _lema("ROLAMENTOS", escuro)


def filtron_br():
    verde, amarelo = "#2E7D32", "#F9A825"
    pregas = "M18.5 26" + "".join(f"l2.4 {'18' if n % 2 == 0 else '-18'}" for n in range(10))
    simbolo = (f'<rect x="15" y="21" width="30" height="28" rx="5" fill="{verde}"/>'
               f'<path d="{pregas}" fill="none" stroke="{BRANCO}" stroke-width="1.5" '
               f'stroke-linejoin="round"/>'
               f'<rect x="15" y="45" width="30" height="4" rx="2" fill="{amarelo}"/>')
    caixa = 20
    tamanho = 19 * min(1.0, (ESPACO_NOME - caixa - 3)
                       / largura_texto("FILTRON", 19, negrito=True, condensado=True))
    caixa_x = X_NOME + largura_texto("FILTRON", tamanho, negrito=True, condensado=True) + 3
    return (simbolo + _nome([("FILTRON", verde)], 38, tamanho)
            + f'<rect x="{caixa_x:.1f}" y="25" width="{caixa}" height="15" rx="3" fill="{amarelo}"/>'
            + texto(f"{caixa_x + caixa / 2:.1f}", 36.5, "BR", 10.5, verde, negrito=True, ancora="middle")
            + _lema("FILTROS", verde))


def amortex():
    laranja, preto = "#EF6C00", "#212121"
    mola = "M22 24" + "".join("l16 3.4" if n % 2 == 0 else "l-16 3.4" for n in range(7))
    simbolo = (f'<rect x="28" y="17" width="4" height="36" rx="1.5" fill="{preto}"/>'
               f'<rect x="22" y="16" width="16" height="4" rx="2" fill="{preto}"/>'
               f'<rect x="22" y="50" width="16" height="4" rx="2" fill="{preto}"/>'
               f'<path d="{mola}" fill="none" stroke="{laranja}" stroke-width="3" '
               f'stroke-linecap="round" stroke-linejoin="round"/>')
    return simbolo + _nome([("AMORTE", preto), ("X", laranja)], 38, 19, italico=True) \
        + _lema("SUSPENSÃO", preto)


def correias_sul():
    azul, escuro = "#1565C0", "#0D3C78"
    estrelas = "".join(
        f'<path d="M{x} {y - r}l{r * 0.3:.2f} {r * 0.7:.2f} {r * 0.7:.2f} {r * 0.3:.2f}'
        f'-{r * 0.7:.2f} {r * 0.3:.2f}-{r * 0.3:.2f} {r * 0.7:.2f}-{r * 0.3:.2f}-{r * 0.7:.2f}'
        f'-{r * 0.7:.2f}-{r * 0.3:.2f} {r * 0.7:.2f}-{r * 0.3:.2f}z" fill="{azul}"/>'
        for x, y, r in ((118, 42, 3.2), (126, 47.5, 2.6), (133, 41, 2.9), (125.5, 36, 2.2)))
    simbolo = (f'<path d="M22 22.5h16a12.5 12.5 0 0 1 0 25H22a12.5 12.5 0 0 1 0-25z" '
               f'fill="none" stroke="{azul}" stroke-width="4"/>'
               f'<circle cx="22" cy="35" r="7" fill="{escuro}"/><circle cx="22" cy="35" r="2.2" '
               f'fill="{BRANCO}"/>'
               f'<circle cx="38" cy="35" r="5" fill="{escuro}"/><circle cx="38" cy="35" r="1.8" '
               f'fill="{BRANCO}"/>')
    # Two lines, shifted left so the wider name fits beside the symbol
    return (simbolo + texto(X_NOME, 32, "CORREIAS", 15.5, escuro, negrito=True, condensado=True)
            + texto(X_NOME, 49, "SUL", 15.5, azul, negrito=True, condensado=True,
                    espacamento=3) + estrelas)


def lumipec():
    ouro, grafite = "#E39B00", "#263238"
    feixes = "".join(f'<path d="M36 {y}h{c}" stroke="{ouro}" stroke-width="2.6" '
                     f'stroke-linecap="round"/>' for y, c in ((27, 10), (33, 12), (39, 12), (45, 10)))
    simbolo = (f'<path d="M31 20a15 15 0 0 0 0 30z" fill="{grafite}"/>'
               f'<path d="M31 20q3.5 15 0 30" fill="none" stroke="{grafite}" stroke-width="3"/>'
               f'<path d="M19 30a9 9 0 0 1 6-6" fill="none" stroke="{BRANCO}" '
               f'stroke-opacity="0.5" stroke-width="1.6" stroke-linecap="round"/>'
               f'{feixes}')
    return simbolo + _nome([("LUMI", grafite), ("PEC", ouro)], 38, 19) \
        + _lema("ILUMINAÇÃO", grafite)


def termoflux():
    quente, frio = "#D84315", "#0277BD"
    simbolo = (f'<defs>{degrade_vertical("tf", quente, frio)}</defs>'
               f'<rect x="25" y="16" width="9" height="27" rx="4.5" fill="none" '
               f'stroke="url(#tf)" stroke-width="2.6"/>'
               f'<circle cx="29.5" cy="47" r="6.5" fill="{frio}"/>'
               f'<rect x="28" y="27" width="3" height="18" fill="{frio}"/>'
               f'<path d="M37 24q3 -2.5 6 0t6 0M37 31q3 -2.5 6 0t6 0" fill="none" '
               f'stroke="{quente}" stroke-width="1.8" stroke-linecap="round"/>'
               f'<path d="M37 41q3 -2.5 6 0t6 0" fill="none" stroke="{frio}" stroke-width="1.8" '
               f'stroke-linecap="round"/>')
    return simbolo + _nome([("TERMO", quente), ("FLUX", frio)], 38, 19) \
        + _lema("ARREFECIMENTO", "#37474F")


# Supplier names exactly as the distributor writes them, with their drawings.
MARCAS = [
    ("NORTEFREIO", nortefreio), ("VELAMAX", velamax), ("ROLATEC", rolatec),
    ("FILTRON BR", filtron_br), ("AMORTEX", amortex), ("CORREIAS SUL", correias_sul),
    ("LUMIPEC", lumipec), ("TERMOFLUX", termoflux),
]


def cartao(desenho):
    defs = sombra("s", desvio=1.0, deslocamento=1.0, opacidade=0.22)
    corpo = (f'<g filter="url(#s)"><rect x="1.5" y="1" width="{LARGURA - 3}" height="{ALTURA - 4}" '
             f'rx="8" fill="{BRANCO}" stroke="{CINZA_CLARO}"/></g>{desenho}')
    return svg(LARGURA, ALTURA, corpo, defs)


def nome_arquivo(marca):
    return "marca_" + marca.lower().replace(" ", "_") + ".png"


def titulo():
    """Title picture of the brands screen for this distributor."""
    largura, altura = 560, 64
    defs = degrade_vertical("t", AZUL_CLARO_1, AZUL_ESCURO) + degrade_vertical("i", "#FFFFFF", "#E4EDF6")
    corpo = (f'<rect x="0.5" y="0.5" width="{largura - 1}" height="{altura - 1}" rx="12" '
             f'fill="url(#t)"/>'
             f'<rect x="12" y="12" width="40" height="40" rx="9" fill="url(#i)"/>'
             f'<g transform="translate(20 20)">{glifos.estrela(AZUL, 2.2)}</g>'
             f'<rect x="66" y="44" width="34" height="2.5" rx="1.2" fill="{AMBAR}"/>'
             + texto(66, 36, "Principais Marcas", 22, BRANCO, negrito=True)
             + texto(largura - 18, 38, "Castova · fornecedores em destaque", 12, "#E8F0F8",
                     ancora="end"))
    return svg(largura, altura, corpo, defs)


def gera():
    nomes = []
    for marca, desenho in MARCAS:
        nome = nome_arquivo(marca)
        grava_png(nome, cartao(desenho()))
        nomes.append(nome)
    grava_png("titulo_principais_marcas.png", titulo())
    return nomes + ["titulo_principais_marcas.png"]
