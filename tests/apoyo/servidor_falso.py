#!/usr/bin/env python3
"""A server that speaks just enough of the MySQL protocol to test what a
client sends at login, and a session lost in the middle of a result. It prints its port, then serves connections one
after another until it is stopped, appending every byte clients send to
the capture file.

  servidor_falso.py MODO CAPTURA [CLAVE_PUBLICA_PEM]

MODO: clear / dialog   accepts the first answer, then asks for that method
      acepta           accepts the login and answers OK to every command
      tlsroto          offers TLS but cannot set it up (as an old server whose
                       TLS versions the client no longer takes); without
                       TLS, as acepta
      sha2             caching_sha2_password wanting the full login: hands
                       out the public key when asked, then refuses
      cortafilas       as acepta, but a prepared statement's execution sends
                       the result's columns and one row, then the connection
                       drops: a session lost in the middle of a result
"""
import socket
import struct
import sys

modo, captura = sys.argv[1], sys.argv[2]
clave_publica = open(sys.argv[3], "rb").read() if len(sys.argv) > 3 else b""

LONG_PASSWORD, CONNECT_WITH_DB, PROTOCOL_41, SSL, TRANSACTIONS = 1, 8, 512, 2048, 8192
SECURE_CONNECTION, PLUGIN_AUTH, PLUGIN_AUTH_LENENC = 1 << 15, 1 << 19, 1 << 21
capacidades = (LONG_PASSWORD | CONNECT_WITH_DB | PROTOCOL_41 | TRANSACTIONS |
               SECURE_CONNECTION | PLUGIN_AUTH | PLUGIN_AUTH_LENENC)
reto = b"abcdefghijklmnopqrst"


def paquete(con, secuencia, datos):
    con.sendall(struct.pack("<I", len(datos))[:3] + bytes([secuencia & 0xFF]) + datos)


def lee(con, registro):
    cabecera = b""
    while len(cabecera) < 4:
        trozo = con.recv(4 - len(cabecera))
        if not trozo:
            return None, None
        cabecera += trozo
    registro.write(cabecera)
    largo = int.from_bytes(cabecera[:3], "little")
    datos = b""
    while len(datos) < largo:
        trozo = con.recv(largo - len(datos))
        if not trozo:
            return None, None
        datos += trozo
    registro.write(datos)
    registro.flush()
    return cabecera[3], datos


def ok(con, secuencia):
    paquete(con, secuencia, b"\x00\x00\x00\x02\x00\x00\x00")


def error(con, secuencia, numero, texto):
    paquete(con, secuencia, b"\xff" + struct.pack("<H", numero) + b"#28000" + texto)


def columna(con, secuencia, nombre):
    lenenc = lambda t: bytes([len(t)]) + t
    paquete(con, secuencia, b"".join(lenenc(t) for t in (b"def", b"", b"", b"", nombre, nombre)) +
            b"\x0c" + struct.pack("<HIBHB", 63, 20, 8, 0, 0) + b"\x00\x00")  # BIGINT


def fin(con, secuencia):
    paquete(con, secuencia, b"\xfe\x00\x00\x02\x00")


def saludo(con, metodo, tls=False):
    c = capacidades | (SSL if tls else 0)
    datos = (b"\x0a" + b"5.7.99-falso\x00" + struct.pack("<I", 7) + reto[:8] + b"\x00" +
             struct.pack("<H", c & 0xFFFF) + b"\x21" + struct.pack("<H", 2) +
             struct.pack("<H", c >> 16) + bytes([len(reto) + 1]) + b"\x00" * 10 +
             reto[8:] + b"\x00" + metodo + b"\x00")
    paquete(con, 0, datos)


def atiende(con, registro):
    if modo == "sha2":
        saludo(con, b"caching_sha2_password")
        sec, _ = lee(con, registro)
        if sec is None:
            return
        paquete(con, sec + 1, b"\x01\x04")  # full authentication needed
        sec, datos = lee(con, registro)
        if sec is None:
            return
        if datos == b"\x02":  # the client asks for the public key
            paquete(con, sec + 1, b"\x01" + clave_publica)
            sec, datos = lee(con, registro)
            if sec is None:
                return
        error(con, sec + 1, 1045, b"Access denied (falso)")
        return

    saludo(con, b"mysql_native_password", tls=modo == "tlsroto")
    sec, datos = lee(con, registro)
    if sec is None:
        return
    if modo == "tlsroto" and len(datos) == 32:  # a TLS request and nothing else
        con.sendall(b"\x15\x03\x01\x00\x02\x02\x46")  # a TLS alert: protocol version
        return
    if modo in ("clear", "dialog"):
        metodo = b"mysql_clear_password" if modo == "clear" else b"dialog"
        datos = b"\xfe" + metodo + b"\x00" + (b"" if modo == "clear" else b"\x04Password: ")
        paquete(con, sec + 1, datos)
        sec, _ = lee(con, registro)
        if sec is not None:
            error(con, sec + 1, 1045, b"Access denied (falso)")
        return
    ok(con, sec + 1)
    while True:
        sec, datos = lee(con, registro)
        if sec is None or datos[:1] == b"\x01":  # COM_QUIT
            return
        if modo == "cortafilas" and datos[:1] == b"\x16":  # COM_STMT_PREPARE: one column
            parametros = datos.count(b"?")
            paquete(con, sec + 1, b"\x00" + struct.pack("<IHHBH", 1, 1, parametros, 0, 0))
            sec += 2
            for _ in range(parametros):
                columna(con, sec, b"?")
                sec += 1
            if parametros:
                fin(con, sec)
                sec += 1
            columna(con, sec, b"id")
            fin(con, sec + 1)
        elif modo == "cortafilas" and datos[:1] == b"\x17":  # COM_STMT_EXECUTE
            paquete(con, sec + 1, b"\x01")
            columna(con, sec + 2, b"id")
            fin(con, sec + 3)
            paquete(con, sec + 4, b"\x00\x00" + struct.pack("<q", 1))
            return
        else:
            ok(con, sec + 1)


escucha = socket.socket()
escucha.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
escucha.bind(("127.0.0.1", 0))
escucha.listen(1)
print(escucha.getsockname()[1], flush=True)
with open(captura, "ab") as registro:
    while True:
        con, _ = escucha.accept()
        con.settimeout(30)
        try:
            atiende(con, registro)
        except OSError:
            pass
        con.close()
