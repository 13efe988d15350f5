#!/usr/bin/python3
"""FTP peer for the tests: one account with full rights on a root folder, on two
listeners bound to 127.0.0.1 on ports the kernel picks, passive data ports from
a fixed range:
  - plain: no TLS offered (AUTH is refused);
  - TLS only: AUTH TLS before USER and PROT P before any transfer are required,
    so whatever passes through it, account and data, went encrypted.
The account comes from the environment (RIG_FTP_USER, RIG_FTP_PASSWORD) so that
it never shows in a process listing. Every command is logged to stderr (the
password as asterisks), so tests can see what a client sent. Prints
FTP_PORT=<n> and FTP_TLS_PORT=<n> on stdout once bound."""
import argparse
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer


def faixa(texto):
    inicio, fim = (int(parte) for parte in texto.split("-"))
    if not 0 < inicio <= fim < 65536:
        raise argparse.ArgumentTypeError(f"faixa de portas inválida: {texto}")
    return range(inicio, fim + 1)


class DadosTls(TLS_DTPHandler):
    """pyftpdlib takes a data connection that turns readable before its transfer
    command for a closed one and drops it. curl (and other clients) start the
    data connection's TLS handshake as soon as it connects, before RETR, so
    every secured transfer was cut: let the handshake be read."""

    def readable(self):
        if self._ssl_accepting:
            return True
        return super().readable()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True, help="folder the account sees as /")
    parser.add_argument("--passive", required=True, type=faixa, help="data ports, e.g. 20000-20100")
    parser.add_argument("--cert", required=True, help="server certificate (PEM) of the TLS listener")
    parser.add_argument("--key", required=True, help="its private key (PEM)")
    args = parser.parse_args()
    logging.basicConfig(level=logging.DEBUG, stream=sys.stderr,
                        format="%(asctime)s %(name)s %(levelname)s %(message)s")

    contas = DummyAuthorizer()
    contas.add_user(os.environ["RIG_FTP_USER"], os.environ["RIG_FTP_PASSWORD"],
                    args.root, perm="elradfmwMT")

    class Sessao(FTPHandler):
        authorizer = contas
        passive_ports = args.passive
        masquerade_address = None
        permit_foreign_addresses = False

    class SessaoTls(TLS_FTPHandler):
        authorizer = contas
        passive_ports = args.passive
        masquerade_address = None
        permit_foreign_addresses = False
        dtp_handler = DadosTls
        certfile = args.cert
        keyfile = args.key
        tls_control_required = True
        tls_data_required = True

    # Both listeners share pyftpdlib's one event loop.
    simples = FTPServer(("127.0.0.1", 0), Sessao)
    seguro = FTPServer(("127.0.0.1", 0), SessaoTls)
    print(f"FTP_PORT={simples.address[1]}", flush=True)
    print(f"FTP_TLS_PORT={seguro.address[1]}", flush=True)
    simples.serve_forever(handle_exit=True)


if __name__ == "__main__":
    main()
