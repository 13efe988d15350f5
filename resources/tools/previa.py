"""Composes logo.jpg with the nine buttons at their places, to judge the main screen.

Usage: previa.py DESTINO.png [hover_index]
"""

import sys

from PIL import Image

from botoes import BOTOES
from paleta import DESTINO
from tela_inicial import COLUNAS, LINHAS


def compoe(destino, destacado=None):
    tela = Image.open(DESTINO / "logo.jpg").convert("RGBA")
    for n, (base, *_resto) in enumerate(BOTOES):
        sufixo = "_hover" if n == destacado else ""
        botao = Image.open(DESTINO / f"botao_{base}{sufixo}.png").convert("RGBA")
        tela.alpha_composite(botao, (COLUNAS[n % 3], LINHAS[n // 3]))
    tela.save(destino)


if __name__ == "__main__":
    compoe(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else None)
