"""logo.jpg: the main screen's 778 x 524 client area behind the nine buttons."""

from marca import marca_corvanta
from paleta import (AMBAR, AZUL, AZUL_ESCURO, BRANCO, CINZA, FUNDO, MARINHO, grava_jpeg,
                    largura_texto, svg, texto)

LARGURA, ALTURA = 778, 524
# Button grid of the main screen: columns (left) and rows (top) of 179 x 54 pictures.
COLUNAS = (100, 299, 500)
LINHAS = (252, 327, 398)
BOTAO = (179, 54)


def _curva(descida):
    """Lower edge of the header, from the right edge to the left, moved down by `descida`."""
    return f"C590 {204 + descida} 360 {126 + descida} 0 {190 + descida}"


def _forma_cabecalho():
    return f"M0 0H{LARGURA}V150{_curva(0)}Z"


def _onda(descida):
    return f"M{LARGURA} {150 + descida}{_curva(descida)}"


def _cabecalho():
    acento = f'<path d="{_onda(10)}" fill="none" stroke="{AMBAR}" stroke-width="3"/>'
    brilho = (f'<path d="{_onda(20)}" fill="none" stroke="{AZUL}" stroke-opacity="0.25" '
              f'stroke-width="1.5"/>')
    nome = "Corvanta "
    x_nome = 152
    x_network = x_nome + largura_texto(nome, 44, negrito=True)
    return (f'<path d="{_forma_cabecalho()}" fill="url(#ceu)"/>'
            f'<g clip-path="url(#corte)" opacity="0.08">'
            f'{marca_corvanta(540, -50, 280, BRANCO, BRANCO)}</g>'
            f'{acento}{brilho}'
            f'<circle cx="90" cy="90" r="58" fill="{BRANCO}" fill-opacity="0.08"/>'
            f'{marca_corvanta(42, 42, 96, BRANCO, AMBAR)}'
            + texto(x_nome, 94, nome.strip(), 44, BRANCO, negrito=True)
            + texto(f"{x_network:.1f}", 94, "Network", 44, "#D8E7F6")
            + texto(x_nome + 2, 126, "Pedidos de Peças Automotivas", 17, "#EEF4FA",
                    espacamento=0.6))


def _painel():
    """Calm card under the 3 x 3 grid, so the buttons read as one group."""
    x0, y0 = COLUNAS[0] - 18, LINHAS[0] - 18
    x1, y1 = COLUNAS[-1] + BOTAO[0] + 18, LINHAS[-1] + BOTAO[1] + 18
    return (f'<rect x="{x0}" y="{y0 + 2}" width="{x1 - x0}" height="{y1 - y0}" rx="16" '
            f'fill="#E9E5C2" fill-opacity="0.45"/>'
            f'<rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" rx="16" '
            f'fill="{BRANCO}" fill-opacity="0.55" stroke="#E6E1BC" stroke-width="1"/>'
            + texto(x0 + 18, y0 - 10, "ACESSO RÁPIDO", 10.5, AZUL_ESCURO, negrito=True,
                    espacamento=1.6))


def _rodape():
    """The distributor that this build serves."""
    y = 506
    nome, descricao = "CASTOVA", "Distribuidora de Autopeças"
    largura_nome = largura_texto(nome, 16, negrito=True, espacamento=2.4)
    largura_desc = largura_texto(descricao, 12.5)
    total = 18 + largura_nome + 25 + largura_desc
    x = (LARGURA - total) / 2
    divisa = (f'<path d="M{x} {y - 12}l6 6-6 6M{x + 7} {y - 12}l6 6-6 6" fill="none" '
              f'stroke="{AMBAR}" stroke-width="2.6" stroke-linecap="round" '
              f'stroke-linejoin="round"/>')
    separador = x + 18 + largura_nome + 11
    return (f'<path d="M{COLUNAS[0] - 18} 484H{COLUNAS[-1] + BOTAO[0] + 18}" stroke="#E3DDB2" '
            f'stroke-width="1"/>' + divisa
            + texto(f"{x + 18:.1f}", y, nome, 16, MARINHO, negrito=True, espacamento=2.4)
            + f'<path d="M{separador:.1f} {y - 12}v14" stroke="{CINZA}" stroke-opacity="0.5"/>'
            + texto(f"{separador + 12:.1f}", y - 0.5, descricao, 12.5, CINZA))


def logo_tela_inicial():
    defs = (f'<linearGradient id="ceu" x1="0" y1="0" x2="1" y2="1">'
            f'<stop offset="0" stop-color="#6C9DCD"/><stop offset="0.55" stop-color="{AZUL}"/>'
            f'<stop offset="1" stop-color="{AZUL_ESCURO}"/></linearGradient>'
            f'<clipPath id="corte"><path d="{_forma_cabecalho()}"/></clipPath>'
            f'<radialGradient id="luz" cx="0.5" cy="0.62" r="0.6">'
            f'<stop offset="0" stop-color="{BRANCO}" stop-opacity="0.55"/>'
            f'<stop offset="1" stop-color="{FUNDO}" stop-opacity="0"/></radialGradient>')
    corpo = (f'<rect width="{LARGURA}" height="{ALTURA}" fill="{FUNDO}"/>'
             f'<rect width="{LARGURA}" height="{ALTURA}" fill="url(#luz)"/>'
             + _cabecalho() + _painel() + _rodape())
    return svg(LARGURA, ALTURA, corpo, defs)


def gera():
    grava_jpeg("logo.jpg", logo_tela_inicial(), fundo=FUNDO, qualidade=93)
    return ["logo.jpg"]
