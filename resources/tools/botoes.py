"""The nine picture buttons of the main screen (179 x 54), normal and hover."""

import glifos
from paleta import (AMBAR, AZUL, AZUL_CLARO_1, AZUL_ESCURO, AZUL_PALIDO, AZUL_SUAVE,
                    BRANCO, MARINHO, degrade_vertical, grava_png, largura_texto, sombra, svg,
                    texto)

LARGURA, ALTURA = 179, 54
TAMANHO_LEGENDA = 13
INICIO_LEGENDA = 57
FIM_LEGENDA = LARGURA - 9

# (file stem, caption, glyph, function key of the main screen or None)
BOTOES = [
    ("incluir_pedido", "Incluir Pedido", glifos.pedido_novo, "F4"),
    ("consultar_produtos", "Consultar Produtos", glifos.lupa, "F5"),
    ("principais_marcas", "Principais Marcas", glifos.estrela, None),
    ("consultar_pedidos", "Consultar Pedidos", glifos.prancheta, "F3"),
    ("promocoes", "Promoções", glifos.etiqueta, "F7"),
    ("garantia", "Garantia", glifos.escudo, None),
    ("atualizar_fotos", "Atualizar Fotos", glifos.camera, None),
    ("atualizacao", "Atualização", glifos.atualiza, "F12"),
    ("duplicatas_pendentes", "Duplicatas Pendentes", glifos.duplicata, None),
]


def _linhas(legenda, espaco):
    """One line when it fits beside the key badge, otherwise two balanced lines."""
    if largura_texto(legenda, TAMANHO_LEGENDA, negrito=True, condensado=True) <= espaco:
        return [legenda]
    palavras = legenda.split()
    return [" ".join(palavras[:len(palavras) // 2]), " ".join(palavras[len(palavras) // 2:])]


def _tecla(tecla, destaque):
    largura = 8 + largura_texto(tecla, 9, negrito=True)
    x = FIM_LEGENDA + 2 - largura
    fundo = AZUL_PALIDO if not destaque else "#EEF4FA"
    return (f'<rect x="{x:.1f}" y="35.5" width="{largura:.1f}" height="12" rx="3" '
            f'fill="{fundo}" stroke="{AZUL_SUAVE}" stroke-width="0.8"/>'
            + texto(f"{x + largura / 2:.1f}", 44.6, tecla, 9, AZUL_ESCURO, negrito=True,
                    ancora="middle"))


def botao(legenda, glifo, tecla, destaque):
    """`destaque` draws the hover look: lighter face and tile, stronger rim."""
    face_topo, face_base = ("#FFFFFF", "#F3F8FD") if destaque else ("#FFFFFF", "#E6EEF7")
    borda = AZUL if destaque else AZUL_SUAVE
    tile_topo, tile_base = (("#8DB5DD", "#5F93C6") if destaque else (AZUL_CLARO_1, AZUL_ESCURO))
    defs = (degrade_vertical("face", face_topo, face_base)
            + degrade_vertical("tile", tile_topo, tile_base)
            + sombra("s", desvio=1.1, deslocamento=1.2, opacidade=0.30))
    corpo = (f'<g filter="url(#s)"><rect x="1.5" y="1" width="{LARGURA - 3}" height="{ALTURA - 4.5}" '
             f'rx="9" fill="url(#face)" stroke="{borda}" stroke-width="1"/></g>'
             f'<rect x="2.5" y="2" width="{LARGURA - 5}" height="{(ALTURA - 6) / 2:.1f}" rx="8" '
             f'fill="{BRANCO}" fill-opacity="0.55"/>'
             f'<rect x="8" y="7" width="38" height="38" rx="8" fill="url(#tile)"/>'
             f'<rect x="8.5" y="7.5" width="37" height="18" rx="7.5" fill="{BRANCO}" '
             f'fill-opacity="0.12"/>'
             f'<g transform="translate(15 14)">{glifo(BRANCO, 2.0)}</g>')
    if destaque:
        corpo += (f'<rect x="{INICIO_LEGENDA - 6}" y="{ALTURA - 8}" width="26" height="2.2" rx="1.1" '
                  f'fill="{AMBAR}"/>')
    espaco = FIM_LEGENDA - INICIO_LEGENDA - (26 if tecla else 0)
    linhas = _linhas(legenda, espaco)
    primeira = 31.0 if len(linhas) == 1 else 23.5
    for n, linha in enumerate(linhas):
        corpo += texto(INICIO_LEGENDA, primeira + n * 15, linha, TAMANHO_LEGENDA, MARINHO,
                       negrito=True, condensado=True)
    if tecla:
        corpo += _tecla(tecla, destaque)
    return svg(LARGURA, ALTURA, corpo, defs)


def gera():
    nomes = []
    for base, legenda, glifo, tecla in BOTOES:
        for sufixo, destaque in (("", False), ("_hover", True)):
            nome = f"botao_{base}{sufixo}.png"
            grava_png(nome, botao(legenda, glifo, tecla, destaque))
            nomes.append(nome)
    return nomes
