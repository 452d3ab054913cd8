#!/usr/bin/env python3
"""A TCP relay on loopback that writes down every byte it passes on, both
ways, so a test can see what crosses the wire. It prints its port and
relays connections to 127.0.0.1:DESTINO until it is stopped.

  proxy_grabador.py DESTINO CAPTURA
"""
import socket
import sys
import threading

destino, captura = int(sys.argv[1]), sys.argv[2]
cerrojo = threading.Lock()
registro = open(captura, "ab")


def pasa(de, a):
    try:
        while True:
            datos = de.recv(65536)
            if not datos:
                break
            with cerrojo:
                registro.write(datos)
                registro.flush()
            a.sendall(datos)
    except OSError:
        pass
    for s in (de, a):
        try:
            s.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


escucha = socket.socket()
escucha.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
escucha.bind(("127.0.0.1", 0))
escucha.listen(8)
print(escucha.getsockname()[1], flush=True)
while True:
    cliente, _ = escucha.accept()
    servidor = socket.create_connection(("127.0.0.1", destino))
    threading.Thread(target=pasa, args=(cliente, servidor), daemon=True).start()
    threading.Thread(target=pasa, args=(servidor, cliente), daemon=True).start()
