"""Line glyphs on a 24 x 24 grid, one style for every button of the product."""


def _traco(cor, espessura):
    return (f'fill="none" stroke="{cor}" stroke-width="{espessura}" '
            f'stroke-linecap="round" stroke-linejoin="round"')


def pedido_novo(cor, e=2.0):
    t = _traco(cor, e)
    return (f'<path {t} d="M14 3H6.5A1.5 1.5 0 0 0 5 4.5v15A1.5 1.5 0 0 0 6.5 21h11'
            f'a1.5 1.5 0 0 0 1.5-1.5V8z"/>'
            f'<path {t} d="M14 3v5h5"/><path {t} d="M12 11.5v6M9 14.5h6"/>')


def lupa(cor, e=2.0):
    t = _traco(cor, e)
    return f'<circle {t} cx="10.5" cy="10.5" r="6.5"/><path {t} d="M15.3 15.3L21 21"/>'


def engrenagem_lupa(cor, e=2.0):
    """A part (gear) under a magnifier: looking up products."""
    t = _traco(cor, e)
    dentes = "".join(
        f'<rect x="8.4" y="2.2" width="3.2" height="3.4" rx="0.8" fill="{cor}" '
        f'transform="rotate({a} 10 9.5)"/>' for a in range(0, 360, 60))
    return (f'{dentes}<circle {t} cx="10" cy="9.5" r="5.2"/>'
            f'<circle fill="{cor}" cx="10" cy="9.5" r="1.6"/>'
            f'<circle {t} cx="16.2" cy="16.2" r="3.6" fill-opacity="0"/>'
            f'<path {t} d="M18.8 18.8L22 22"/>')


def estrela(cor, e=2.0):
    t = _traco(cor, e)
    return (f'<path {t} d="M12 2.8l2.8 5.8 6.3.9-4.6 4.4 1.1 6.3L12 17.2l-5.6 3 1.1-6.3'
            f'-4.6-4.4 6.3-.9z"/>')


def prancheta(cor, e=2.0):
    t = _traco(cor, e)
    return (f'<path {t} d="M9 4.5H6.5A1.5 1.5 0 0 0 5 6v14a1.5 1.5 0 0 0 1.5 1.5h11'
            f'A1.5 1.5 0 0 0 19 20V6a1.5 1.5 0 0 0-1.5-1.5H15"/>'
            f'<rect {t} x="9" y="2.5" width="6" height="4" rx="1"/>'
            f'<path {t} d="M11 11.5h4.5M11 15h4.5M11 18.5h4.5"/>'
            f'<circle fill="{cor}" cx="8.3" cy="11.5" r="1"/>'
            f'<circle fill="{cor}" cx="8.3" cy="15" r="1"/>'
            f'<circle fill="{cor}" cx="8.3" cy="18.5" r="1"/>')


def etiqueta(cor, e=2.0):
    t = _traco(cor, e)
    return (f'<path {t} d="M12.6 2.8H20a1.2 1.2 0 0 1 1.2 1.2v7.4L11.6 21a1.4 1.4 0 0 1-2 0'
            f'L3 14.4a1.4 1.4 0 0 1 0-2z"/>'
            f'<circle fill="{cor}" cx="16.8" cy="7.2" r="1.7"/>'
            f'<path {_traco(cor, e * 0.8)} d="M8.8 15.6l5-5"/>'
            f'<circle fill="{cor}" cx="9.3" cy="11.6" r="1.1"/>'
            f'<circle fill="{cor}" cx="13" cy="15.3" r="1.1"/>')


def escudo(cor, e=2.0):
    t = _traco(cor, e)
    return (f'<path {t} d="M12 2.5l7.5 3v5.8c0 4.6-3.1 8.4-7.5 10.2-4.4-1.8-7.5-5.6-7.5-10.2V5.5z"/>'
            f'<path {t} d="M8.3 12.2l2.6 2.6 5-5.2"/>')


def camera(cor, e=2.0):
    t = _traco(cor, e)
    return (f'<path {t} d="M3 8.5A1.5 1.5 0 0 1 4.5 7h2.8l1.7-2.5h6L16.7 7h2.8A1.5 1.5 0 0 1 21 8.5'
            f'v10a1.5 1.5 0 0 1-1.5 1.5h-15A1.5 1.5 0 0 1 3 18.5z"/>'
            f'<circle {t} cx="12" cy="13.3" r="3.7"/>'
            f'<circle fill="{cor}" cx="17.6" cy="10" r="0.9"/>')


def atualiza(cor, e=2.0):
    t = _traco(cor, e)
    return (f'<path {t} d="M19.8 11A8 8 0 0 0 5.6 7.2"/><path {t} d="M5.2 3.5v4h4"/>'
            f'<path {t} d="M4.2 13A8 8 0 0 0 18.4 16.8"/><path {t} d="M18.8 20.5v-4h-4"/>')


def duplicata(cor, e=2.0):
    """A bill with a money sign and a clock: a payment still open."""
    t = _traco(cor, e)
    return (f'<path {t} d="M13.5 20.5H5.5A1.5 1.5 0 0 1 4 19V4.5A1.5 1.5 0 0 1 5.5 3h10'
            f'A1.5 1.5 0 0 1 17 4.5v6"/>'
            f'<path {t} d="M12.6 7.3c-.5-.7-1.3-1-2.2-1-1.2 0-2.1.6-2.1 1.6 0 2.2 4.5 1.2 4.5 3.5 '
            f'0 1-1 1.7-2.3 1.7-1 0-1.9-.4-2.4-1.1M10.4 5v1.3M10.4 13.1v1.3"/>'
            f'<circle {t} cx="17.5" cy="17.5" r="4.3"/><path {t} d="M17.5 15.4v2.3l1.5 1"/>')


def pessoa(cor, e=2.0):
    t = _traco(cor, e)
    return f'<circle {t} cx="12" cy="8" r="4"/><path {t} d="M4.5 21a7.5 7.5 0 0 1 15 0"/>'
