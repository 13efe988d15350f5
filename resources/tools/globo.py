"""ldi.tmp: the small turning globe (animated GIF) of the busy indicators.

Drawn per pixel on an orthographic sphere with supersampling: stylised land made of
spherical caps, a light graticule, and the distributor's network of Brazilian cities
in amber, so the turning reads as "the network at work"."""

import math

from PIL import Image

from paleta import DESTINO, FUNDO

LADO = 48
RAIO = 21.5
AMOSTRAS = 3                # supersampling per axis
QUADROS = 24                # 15 degrees a frame: one full turn loops cleanly
DURACAO_MS = 80
INCLINACAO = math.radians(-18)   # north pole leaning towards the viewer

OCEANO_ESCURO = (0x2C, 0x58, 0x86)
OCEANO_CLARO = (0x86, 0xB1, 0xDC)
TERRA_ESCURA = (0xB9, 0xCF, 0xE4)
TERRA_CLARA = (0xF4, 0xF8, 0xFC)
AMBAR = (0xE9, 0xA2, 0x3B)
ARO = (0x23, 0x47, 0x6E)
LUZ = (-0.45, 0.55, 0.70)

# (longitude, latitude, radius) in degrees: rough continents as unions of caps.
TERRAS = [
    (-60, -12, 14), (-65, -28, 10), (-70, -42, 6), (-74, 3, 8), (-48, -8, 9), (-40, -10, 5),
    (-100, 45, 16), (-112, 58, 12), (-85, 35, 9), (-72, 46, 8), (-150, 63, 8), (-102, 24, 7),
    (-90, 16, 4), (-42, 72, 8), (-80, 62, 8),
    (15, 50, 9), (32, 56, 9), (4, 44, 5), (24, 40, 4), (12, 62, 6),
    (20, 8, 15), (25, -12, 12), (8, 14, 10), (28, -26, 8), (40, 6, 6), (-8, 18, 7),
    (90, 50, 20), (68, 30, 11), (105, 30, 12), (122, 56, 12), (78, 18, 7), (140, 62, 10),
    (46, 27, 7), (60, 58, 12),
    (134, -25, 11), (146, -31, 6), (114, -3, 5), (121, 1, 4), (138, 37, 3),
]

# The distributor's network: a hub in São Paulo linked to cities across Brazil.
CENTRO_REDE = (-46.6, -23.5)
CIDADES = [(-43.2, -22.9), (-49.3, -25.4), (-38.5, -12.9), (-60.0, -3.1), (-47.9, -15.8),
           (-51.2, -30.0), (-34.9, -8.0), (-48.5, -1.4)]


def _vetor(lon, lat):
    lo, la = math.radians(lon), math.radians(lat)
    return (math.cos(la) * math.sin(lo), math.sin(la), math.cos(la) * math.cos(lo))


def _dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


CAPS = [(_vetor(lon, lat), math.cos(math.radians(r))) for lon, lat, r in TERRAS]
HUB = _vetor(*CENTRO_REDE)
NOS = [HUB] + [_vetor(*c) for c in CIDADES]
LIGACOES = []
for cidade in NOS[1:]:
    normal = _cross(HUB, cidade)
    tamanho = math.sqrt(_dot(normal, normal))
    LIGACOES.append((tuple(c / tamanho for c in normal), cidade, _dot(HUB, cidade)))


def _mistura(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def _cor_do_ponto(p, luz):
    """Colour of the world point `p` lit with intensity `luz` (0..1)."""
    terra = any(_dot(p, c) >= lim for c, lim in CAPS)
    cor = _mistura(TERRA_ESCURA, TERRA_CLARA, luz) if terra else \
        _mistura(OCEANO_ESCURO, OCEANO_CLARO, luz)
    lat = math.degrees(math.asin(max(-1.0, min(1.0, p[1]))))
    lon = math.degrees(math.atan2(p[0], p[2]))
    passo = 30.0
    dist_lat = abs(lat - passo * round(lat / passo)) * RAIO * math.pi / 180
    dist_lon = abs(lon - passo * round(lon / passo)) * math.cos(math.radians(lat)) \
        * RAIO * math.pi / 180
    if not terra and min(dist_lat, dist_lon) < 0.45:
        cor = _mistura(cor, (255, 255, 255), 0.28)
    for normal, cidade, cos_total in LIGACOES:
        if abs(_dot(p, normal)) * RAIO < 0.4 and _dot(p, HUB) >= cos_total \
                and _dot(p, cidade) >= cos_total:
            cor = _mistura(cor, AMBAR, 0.85)
    for n, no in enumerate(NOS):
        raio_no = 2.0 if n == 0 else 1.25
        if (1 - _dot(p, no)) * RAIO * RAIO * 2 < raio_no * raio_no:
            cor = AMBAR
    return cor


def _quadro(angulo):
    ct, st = math.cos(INCLINACAO), math.sin(INCLINACAO)
    ca, sa = math.cos(angulo), math.sin(angulo)
    norma_luz = math.sqrt(_dot(LUZ, LUZ))
    luz_dir = tuple(c / norma_luz for c in LUZ)
    imagem = Image.new("RGBA", (LADO, LADO))
    centro = LADO / 2
    for py in range(LADO):
        for px in range(LADO):
            soma = [0.0, 0.0, 0.0]
            cobertura = 0
            for sy in range(AMOSTRAS):
                for sx in range(AMOSTRAS):
                    x = (px + (sx + 0.5) / AMOSTRAS - centro) / RAIO
                    y = (centro - py - (sy + 0.5) / AMOSTRAS) / RAIO
                    r2 = x * x + y * y
                    if r2 > 1:
                        continue
                    z = math.sqrt(1 - r2)
                    cobertura += 1
                    if r2 > (1 - 0.9 / RAIO) ** 2:
                        cor = ARO
                    else:
                        # view -> world: undo the tilt of the axis, then the turn
                        y1, z1 = y * ct - z * st, y * st + z * ct
                        p = (x * ca - z1 * sa, y1, x * sa + z1 * ca)
                        luz = max(0.0, _dot((x, y, z), luz_dir))
                        cor = _cor_do_ponto(p, 0.25 + 0.75 * luz)
                    for i in range(3):
                        soma[i] += cor[i]
            if cobertura:
                cor = tuple(round(s / cobertura) for s in soma)
                alfa = round(255 * cobertura / AMOSTRAS ** 2)
                imagem.putpixel((px, py), cor + (alfa,))
    return imagem


def _para_gif(quadro):
    """GIF has 1-bit transparency: edge pixels are matted on the screens' background."""
    chapa = Image.new("RGBA", quadro.size, FUNDO)
    chapa.alpha_composite(quadro)
    paleta = chapa.convert("RGB").quantize(colors=255, method=Image.Quantize.MEDIANCUT)
    transparente = 255
    for py in range(LADO):
        for px in range(LADO):
            if quadro.getpixel((px, py))[3] < 110:
                paleta.putpixel((px, py), transparente)
    return paleta


def gera():
    # Turning eastwards like the Earth: the longitude facing the viewer decreases.
    quadros = [_para_gif(_quadro(2 * math.pi * n / QUADROS)) for n in range(QUADROS)]
    quadros[0].save(DESTINO / "ldi.tmp", format="GIF", save_all=True,
                    append_images=quadros[1:], duration=DURACAO_MS, loop=0, disposal=2,
                    transparency=255, optimize=False)
    return ["ldi.tmp"]
