#!/usr/bin/python3
"""A mail server for the e-mail tests, on the loopback address.

    servidor_smtp.py FOLDER [--cert CERT --key KEY [--implicito]] [--usuario LOGIN --clave PASSWORD]

Prints the port it listens on, then keeps every message it takes in FOLDER/N/: the envelope's
recipients (sobre.txt, one a line), the decoded subject (asunto.txt), the text body
(cuerpo.txt), each attachment under its own name, and the whole message (mensaje.eml).
Recipients whose address starts with "rechazado" are refused with 550. With a certificate the
server offers STARTTLS and requires it (with --implicito, TLS from the first byte instead, as on
port 465); with a login it requires it too.
"""
import argparse
import asyncio
import email
import email.header
import email.policy
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult


class Buzon:
    def __init__(self, carpeta):
        self.carpeta = carpeta
        self.cuenta = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower().startswith("rechazado"):
            return "550 5.1.1 Buzon inexistente: " + address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.cuenta += 1
        destino = os.path.join(self.carpeta, str(self.cuenta))
        temporal = destino + ".tmp"
        os.makedirs(temporal)
        with open(os.path.join(temporal, "mensaje.eml"), "wb") as f:
            f.write(envelope.original_content)
        mensaje = email.message_from_bytes(envelope.original_content, policy=email.policy.default)
        with open(os.path.join(temporal, "sobre.txt"), "w", encoding="utf-8") as f:
            f.write("\n".join(envelope.rcpt_tos) + "\n")
        with open(os.path.join(temporal, "asunto.txt"), "w", encoding="utf-8") as f:
            f.write(str(mensaje["subject"]))
        with open(os.path.join(temporal, "encabezados.txt"), "w", encoding="utf-8") as f:
            f.write("From: %s\nTo: %s\n" % (mensaje["from"], mensaje["to"]))
        cuerpo = mensaje.get_body(preferencelist=("plain",))
        with open(os.path.join(temporal, "cuerpo.txt"), "w", encoding="utf-8") as f:
            f.write(cuerpo.get_content() if cuerpo else "")
        for parte in mensaje.iter_attachments():
            nombre = os.path.basename(parte.get_filename() or "adjunto")
            with open(os.path.join(temporal, nombre), "wb") as f:
                f.write(parte.get_payload(decode=True))
        # The folder appears whole.
        os.rename(temporal, destino)
        return "250 Mensaje recibido"


def main():
    a = argparse.ArgumentParser()
    a.add_argument("carpeta")
    a.add_argument("--cert")
    a.add_argument("--key")
    a.add_argument("--usuario")
    a.add_argument("--clave")
    a.add_argument("--implicito", action="store_true")
    o = a.parse_args()
    buzon = Buzon(o.carpeta)
    contexto = None
    if o.cert:
        contexto = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        contexto.load_cert_chain(o.cert, o.key)

    def autenticar(server, session, envelope, mechanism, auth_data):
        ok = (auth_data.login.decode() == o.usuario and auth_data.password.decode() == o.clave)
        return AuthResult(success=ok, handled=False)

    def fabrica():
        extra = {}
        if o.usuario:
            extra = dict(authenticator=autenticar, auth_required=True, auth_require_tls=contexto is not None)
        if o.implicito:
            if o.usuario:
                extra["auth_require_tls"] = False   # the whole connection is TLS already
            return SMTP(buzon, hostname="localhost", **extra)
        return SMTP(buzon, tls_context=contexto, require_starttls=contexto is not None, hostname="localhost", **extra)

    lazo = asyncio.new_event_loop()
    asyncio.set_event_loop(lazo)
    servidor = lazo.run_until_complete(lazo.create_server(fabrica, "127.0.0.1", 0, ssl=contexto if o.implicito else None))
    print(servidor.sockets[0].getsockname()[1], flush=True)
    try:
        lazo.run_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
