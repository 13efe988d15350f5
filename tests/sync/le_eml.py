#!/usr/bin/python3
"""Reads a stored message with Python's own mail parser and prints what a mail reader would
show, as JSON: decoded headers, the HTML body, the attachments (name, type, size, SHA-256) and
the parser's complaints. An independent reader for the tests of the message the client writes."""
import email
import email.policy
import email.utils
import hashlib
import json
import sys


def main():
    with open(sys.argv[1], "rb") as arquivo:
        mensagem = email.message_from_binary_file(arquivo, policy=email.policy.default)
    data = email.utils.parsedate_to_datetime(mensagem["Date"]) if mensagem["Date"] else None
    corpo = mensagem.get_body(preferencelist=("html",))
    anexos = []
    for parte in mensagem.iter_attachments():
        conteudo = parte.get_content()
        anexos.append({
            "nome": parte.get_filename(),
            "tipo": parte.get_content_type(),
            "tamanho": len(conteudo),
            "sha256": hashlib.sha256(conteudo).hexdigest(),
        })
    defeitos = [type(d).__name__ for d in mensagem.defects]
    for parte in mensagem.walk():
        defeitos += [type(d).__name__ for d in parte.defects]
    print(json.dumps({
        "assunto": str(mensagem["Subject"]),
        "de_nome": mensagem["From"].addresses[0].display_name,
        "de_endereco": mensagem["From"].addresses[0].addr_spec,
        "para": [[a.display_name, a.addr_spec] for a in mensagem["To"].addresses],
        "data": data.isoformat() if data else "",
        "id": str(mensagem["Message-ID"] or ""),
        "confirmacao": str(mensagem["Disposition-Notification-To"] or ""),
        "tipo": mensagem.get_content_type(),
        "html": corpo.get_content() if corpo else "",
        "charset": corpo.get_content_charset() if corpo else "",
        "anexos": anexos,
        "defeitos": defeitos,
    }, ensure_ascii=False))


if __name__ == "__main__":
    main()
