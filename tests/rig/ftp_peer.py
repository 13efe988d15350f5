#!/usr/bin/python3
"""FTP peer for the tests: one account with full rights on a root folder,
bound to 127.0.0.1 on a port the kernel picks, passive data ports from a fixed
range. The account comes from the environment (RIG_FTP_USER, RIG_FTP_PASSWORD)
so that it never shows in a process listing. Prints FTP_PORT=<n> on stdout once
bound."""
import argparse
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def faixa(texto):
    inicio, fim = (int(parte) for parte in texto.split("-"))
    if not 0 < inicio <= fim < 65536:
        raise argparse.ArgumentTypeError(f"faixa de portas inválida: {texto}")
    return range(inicio, fim + 1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True, help="folder the account sees as /")
    parser.add_argument("--passive", required=True, type=faixa, help="data ports, e.g. 20000-20100")
    args = parser.parse_args()
    logging.basicConfig(level=logging.INFO, stream=sys.stderr,
                        format="%(asctime)s %(name)s %(levelname)s %(message)s")

    contas = DummyAuthorizer()
    contas.add_user(os.environ["RIG_FTP_USER"], os.environ["RIG_FTP_PASSWORD"],
                    args.root, perm="elradfmwMT")

    class Sessao(FTPHandler):
        authorizer = contas
        passive_ports = args.passive
        masquerade_address = None
        permit_foreign_addresses = False

    servidor = FTPServer(("127.0.0.1", 0), Sessao)
    print(f"FTP_PORT={servidor.address[1]}", flush=True)
    servidor.serve_forever(handle_exit=True)


if __name__ == "__main__":
    main()
