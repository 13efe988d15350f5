"""Palette, type face and the SVG/raster plumbing shared by every picture."""

import subprocess
from pathlib import Path
from xml.sax.saxutils import escape

from PIL import Image, ImageFont

FUNDO = "#FFFFEA"          # background of every screen
AZUL = "#5587B9"           # title blue of the grids
AZUL_CLARO_1 = "#78A4D0"
AZUL_ESCURO = "#3A6A9C"
MARINHO = "#1F3D60"
AZUL_SUAVE = "#A9C4DF"
AZUL_PALIDO = "#E4EDF6"
AMBAR = "#E9A23B"
AMBAR_ESCURO = "#C7811F"
VERDE = "#4E9A5E"
VERDE_ESCURO = "#2F7342"
CINZA = "#66717E"
CINZA_CLARO = "#D3DAE2"
BRANCO = "#FFFFFF"

FONTE = "DejaVu Sans"
PASTA_FONTES = Path("/usr/share/fonts/truetype/dejavu")
DESTINO = Path(__file__).resolve().parent.parent / "imagens"


def svg(largura, altura, corpo, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{largura}" height="{altura}" '
            f'viewBox="0 0 {largura} {altura}"><defs>{defs}</defs>{corpo}</svg>')


def texto(x, y, conteudo, tamanho, cor, negrito=False, condensado=False, ancora="start",
          espacamento=0, opacidade=1.0, italico=False):
    peso = "bold" if negrito else "normal"
    estilo = "oblique" if italico else "normal"
    largura = "condensed" if condensado else "normal"
    return (f'<text x="{x}" y="{y}" font-family="{FONTE}" font-size="{tamanho}" '
            f'font-weight="{peso}" font-style="{estilo}" font-stretch="{largura}" '
            f'letter-spacing="{espacamento}" text-anchor="{ancora}" fill="{cor}" '
            f'fill-opacity="{opacidade}">{escape(conteudo)}</text>')


def largura_texto(conteudo, tamanho, negrito=False, condensado=False, espacamento=0):
    nome = "DejaVuSans" + ("Condensed" if condensado else "")
    if negrito:
        nome += "-Bold"
    # Measured at 100 px and scaled: FreeType sizes are whole pixels.
    fonte = ImageFont.truetype(str(PASTA_FONTES / f"{nome}.ttf"), 100)
    return fonte.getlength(conteudo) * tamanho / 100 + espacamento * len(conteudo)


def degrade_vertical(ident, topo, base):
    return (f'<linearGradient id="{ident}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{topo}"/><stop offset="1" stop-color="{base}"/>'
            f'</linearGradient>')


def degrade_horizontal(ident, esquerda, direita, opacidade_direita=1.0):
    return (f'<linearGradient id="{ident}" x1="0" y1="0" x2="1" y2="0">'
            f'<stop offset="0" stop-color="{esquerda}"/>'
            f'<stop offset="1" stop-color="{direita}" stop-opacity="{opacidade_direita}"/>'
            f'</linearGradient>')


def sombra(ident, desvio=1.2, deslocamento=1.5, opacidade=0.28):
    return (f'<filter id="{ident}" x="-20%" y="-20%" width="140%" height="150%">'
            f'<feGaussianBlur in="SourceAlpha" stdDeviation="{desvio}"/>'
            f'<feOffset dy="{deslocamento}" result="b"/>'
            f'<feComponentTransfer><feFuncA type="linear" slope="{opacidade}"/></feComponentTransfer>'
            f'<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>')


def grava_png(nome, conteudo_svg):
    """Renders the SVG text into imagens/<nome> and returns the path."""
    destino = DESTINO / nome
    subprocess.run(["rsvg-convert", "--format=png", "--output", str(destino)],
                   input=conteudo_svg.encode("utf-8"), check=True)
    Image.open(destino).save(destino, optimize=True)
    return destino


def grava_jpeg(nome, conteudo_svg, fundo=BRANCO, qualidade=92):
    """Renders the SVG and flattens it on `fundo`: JPEG has no transparency."""
    temporario = grava_png(nome + ".tmp.png", conteudo_svg)
    imagem = Image.open(temporario).convert("RGBA")
    chapa = Image.new("RGBA", imagem.size, fundo)
    chapa.alpha_composite(imagem)
    destino = DESTINO / nome
    chapa.convert("RGB").save(destino, "JPEG", quality=qualidade, subsampling=0,
                              optimize=True)
    temporario.unlink()
    return destino
