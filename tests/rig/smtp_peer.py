#!/usr/bin/python3
"""SMTP peer for the tests.

Three listeners on 127.0.0.1, each on a port the kernel picks: a plain one (no
TLS, no AUTH), one that demands STARTTLS and then AUTH LOGIN or PLAIN, and a
plain one without TLS that offers AUTH in clear and demands it (the server a
client must never hand its password to).
Every message is stored as one .eml file in the mail folder, named by arrival
order, with the envelope prepended as X-MailFrom / X-RcptTo headers and the
way it arrived as X-Rig-Tls / X-Rig-Login.

The account comes from the environment (RIG_SMTP_USER, RIG_SMTP_PASSWORD) so
that it never shows in a process listing. Prints SMTP_PORT=<n>,
SMTP_TLS_PORT=<n> and SMTP_AUTH_CLEAR_PORT=<n> on stdout once all listeners
are bound.
"""
import argparse
import asyncio
import hmac
import itertools
import logging
import os
import signal
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Caixa:
    """Stores each accepted message before the server answers 250."""

    def __init__(self, pasta):
        self.pasta = pasta
        self.sequencia = itertools.count(1)

    async def handle_DATA(self, server, session, envelope):
        login = session.auth_data.decode("utf-8", "replace") if session.authenticated else ""
        envelope_headers = (
            f"X-MailFrom: {envelope.mail_from}\r\n"
            f"X-RcptTo: {', '.join(envelope.rcpt_tos)}\r\n"
            f"X-Rig-Tls: {'yes' if session.ssl is not None else 'no'}\r\n"
            f"X-Rig-Login: {login}\r\n"
        ).encode("utf-8")
        numero = next(self.sequencia)
        final = os.path.join(self.pasta, f"{numero:08d}.eml")
        # Written aside and renamed, so a reader never sees half a message.
        parcial = os.path.join(self.pasta, f".{numero:08d}.part")
        with open(parcial, "wb") as arquivo:
            arquivo.write(envelope_headers + envelope.original_content)
        os.replace(parcial, final)
        return "250 OK"


def autenticador(usuario, senha):
    usuario = usuario.encode("utf-8")
    senha = senha.encode("utf-8")

    def confere(server, session, envelope, mechanism, auth_data):
        aceito = (isinstance(auth_data, LoginPassword)
                  and hmac.compare_digest(auth_data.login, usuario)
                  and hmac.compare_digest(auth_data.password, senha))
        # handled=False makes aiosmtpd answer 535 itself; with the default
        # True a refused login gets no reply at all and the client hangs.
        return AuthResult(success=aceito, handled=False,
                          auth_data=auth_data.login if aceito else None)

    return confere


async def serve(args):
    loop = asyncio.get_running_loop()
    caixa = Caixa(args.mail)

    contexto = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    contexto.load_cert_chain(args.cert, args.key)
    confere = autenticador(os.environ["RIG_SMTP_USER"], os.environ["RIG_SMTP_PASSWORD"])

    simples = await loop.create_server(
        lambda: SMTP(caixa, hostname="localhost", loop=loop),
        host="127.0.0.1", port=0)
    seguro = await loop.create_server(
        lambda: SMTP(caixa, hostname="localhost", loop=loop,
                     tls_context=contexto, require_starttls=True,
                     auth_required=True, auth_require_tls=True,
                     authenticator=confere),
        host="127.0.0.1", port=0)

    aberto = await loop.create_server(
        lambda: SMTP(caixa, hostname="localhost", loop=loop,
                     auth_required=True, auth_require_tls=False,
                     authenticator=confere),
        host="127.0.0.1", port=0)

    print(f"SMTP_PORT={simples.sockets[0].getsockname()[1]}", flush=True)
    print(f"SMTP_TLS_PORT={seguro.sockets[0].getsockname()[1]}", flush=True)
    print(f"SMTP_AUTH_CLEAR_PORT={aberto.sockets[0].getsockname()[1]}", flush=True)

    parar = asyncio.Event()
    for sinal in (signal.SIGTERM, signal.SIGINT):
        loop.add_signal_handler(sinal, parar.set)
    await parar.wait()
    simples.close()
    seguro.close()
    aberto.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mail", required=True, help="folder for the .eml files")
    parser.add_argument("--cert", required=True, help="server certificate (PEM)")
    parser.add_argument("--key", required=True, help="server private key (PEM)")
    args = parser.parse_args()
    # INFO is safe: aiosmtpd masks AUTH lines in its command log.
    logging.basicConfig(level=logging.INFO, stream=sys.stderr,
                        format="%(asctime)s %(name)s %(levelname)s %(message)s")
    asyncio.run(serve(args))


if __name__ == "__main__":
    main()
