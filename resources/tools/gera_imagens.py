#!/usr/bin/python3
"""Re-makes every picture under resources/imagens and the resource list corvanta.qrc.

Needs rsvg-convert (librsvg2-bin), Pillow (python3-pil) and the DejaVu fonts; the build
itself only reads the committed results. Usage: resources/tools/gera_imagens.py
"""

from xml.sax.saxutils import quoteattr

import botoes
import compartilhadas
import foto_indisponivel
import globo
import icones_app
import logo_relatorio
import marcas
import tela_inicial
from paleta import DESTINO

QRC = DESTINO.parent / "corvanta.qrc"


def grava_qrc(nomes):
    """Every picture under the prefix /imagens by its own name (":/imagens/logo.jpg")."""
    linhas = [f"        <file alias={quoteattr(n)}>imagens/{n}</file>" for n in sorted(nomes)]
    QRC.write_text("<RCC>\n    <qresource prefix=\"/imagens\">\n" + "\n".join(linhas)
                   + "\n    </qresource>\n</RCC>\n", encoding="utf-8")


def main():
    DESTINO.mkdir(exist_ok=True)
    nomes = []
    for modulo in (tela_inicial, botoes, compartilhadas, logo_relatorio, foto_indisponivel,
                   marcas, icones_app, globo):
        nomes += modulo.gera()
    grava_qrc(nomes)
    print(f"{len(nomes)} pictures in {DESTINO}")


if __name__ == "__main__":
    main()
