"""Report logo: logorel.jpg for the printed pages, Logo_Relatorio.png with the same look."""

from marca import marca_corvanta
from paleta import (AMBAR, AZUL, BRANCO, CINZA, MARINHO, grava_jpeg, grava_png,
                    largura_texto, svg, texto)

LARGURA, ALTURA = 300, 80


def logo_relatorio():
    nome = "Corvanta "
    x_texto = 78
    x_network = x_texto + largura_texto(nome, 22, negrito=True)
    corpo = (f'<rect width="{LARGURA}" height="{ALTURA}" fill="{BRANCO}"/>'
             + marca_corvanta(8, 8, 64, AZUL, AMBAR)
             + texto(x_texto, 38, nome.strip(), 22, MARINHO, negrito=True)
             + texto(f"{x_network:.1f}", 38, "Network", 22, AZUL)
             + f'<rect x="{x_texto + 1}" y="47" width="34" height="2.5" rx="1.2" fill="{AMBAR}"/>'
             + texto(x_texto + 1, 65, "Castova", 12.5, MARINHO, negrito=True)
             + texto(x_texto + 1 + largura_texto("Castova ", 12.5, negrito=True), 65,
                     "· Pedidos de Peças Automotivas", 10.5, CINZA, condensado=True))
    return svg(LARGURA, ALTURA, corpo)


def gera():
    conteudo = logo_relatorio()
    grava_jpeg("logorel.jpg", conteudo, qualidade=94)
    grava_png("Logo_Relatorio.png", conteudo)
    return ["logorel.jpg", "Logo_Relatorio.png"]
