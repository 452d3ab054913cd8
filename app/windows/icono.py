#!/usr/bin/env python3
"""Makes the Windows icon file from the program's PNG icons.

  icono.py SALIDA.ico IMAGEN.png...

Each image up to 128 pixels goes in as a 32-bit bitmap with its alpha, as
every Windows version reads it; a 256-pixel one stays PNG, as Windows keeps
its large icons. Only what app/iconos holds is read: non-interlaced PNGs,
with a palette (with or without transparency) or 8-bit RGB(A).
"""
import struct
import sys
import zlib


def trozos(datos):
    if datos[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit("no es un PNG")
    i = 8
    while i < len(datos):
        largo, tipo = struct.unpack(">I4s", datos[i:i + 8])
        yield tipo, datos[i + 8:i + 8 + largo]
        i += 12 + largo


def pixeles(datos):
    """Rows of (r, g, b, a) from the top, and the size."""
    idat, paleta, transparencia = b"", [], b""
    for tipo, d in trozos(datos):
        if tipo == b"IHDR":
            ancho, alto, bits, color, _, _, entrelazado = struct.unpack(">IIBBBBB", d)
        elif tipo == b"PLTE":
            paleta = [tuple(d[k:k + 3]) for k in range(0, len(d), 3)]
        elif tipo == b"tRNS":
            transparencia = d
        elif tipo == b"IDAT":
            idat += d
    if entrelazado or (color == 3 and bits > 8) or (color in (2, 6) and bits != 8) or color not in (2, 3, 6):
        raise SystemExit(f"PNG no admitido (color {color}, {bits} bits, entrelazado {entrelazado})")
    canales = {2: 3, 3: 1, 6: 4}[color]
    paso = max(1, canales * bits // 8)  # bytes a filter looks back
    por_fila = (ancho * canales * bits + 7) // 8
    crudo = zlib.decompress(idat)
    filas, previa = [], bytearray(por_fila)
    for y in range(alto):
        base = y * (por_fila + 1)
        filtro, fila = crudo[base], bytearray(crudo[base + 1:base + 1 + por_fila])
        for x in range(por_fila):
            a = fila[x - paso] if x >= paso else 0
            b = previa[x]
            c = previa[x - paso] if x >= paso else 0
            if filtro == 1:
                fila[x] = (fila[x] + a) & 0xFF
            elif filtro == 2:
                fila[x] = (fila[x] + b) & 0xFF
            elif filtro == 3:
                fila[x] = (fila[x] + (a + b) // 2) & 0xFF
            elif filtro == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                fila[x] = (fila[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        previa = fila
        if color == 3:
            indices = [(fila[(x * bits) // 8] >> (8 - bits - (x * bits) % 8)) & ((1 << bits) - 1)
                       for x in range(ancho)]
            filas.append([paleta[k] + (transparencia[k] if k < len(transparencia) else 255,)
                          for k in indices])
        else:
            filas.append([tuple(fila[x * canales:x * canales + canales]) + ((255,) if canales == 3 else ())
                          for x in range(ancho)])
    return ancho, alto, filas


def mapa_de_bits(ancho, alto, filas):
    """A 32-bit icon bitmap: header, colours from the bottom row up, then its mask."""
    mascara_fila = ((ancho + 31) // 32) * 4
    cabecera = struct.pack("<IiiHHIIiiII", 40, ancho, alto * 2, 1, 32, 0,
                           ancho * alto * 4 + mascara_fila * alto, 0, 0, 0, 0)
    colores, mascara = b"", b""
    for fila in reversed(filas):
        colores += b"".join(bytes((b, g, r, a)) for r, g, b, a in fila)
        bits = bytearray(mascara_fila)
        for x, (_, _, _, a) in enumerate(fila):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mascara += bytes(bits)
    return cabecera + colores + mascara


def main():
    salida, imagenes = sys.argv[1], sys.argv[2:]
    entradas = []
    for ruta in imagenes:
        datos = open(ruta, "rb").read()
        ancho, alto, filas = pixeles(datos)
        entradas.append((ancho, alto, datos if ancho >= 256 else mapa_de_bits(ancho, alto, filas)))
    ico = struct.pack("<HHH", 0, 1, len(entradas))
    desplazamiento = 6 + 16 * len(entradas)
    for ancho, alto, datos in entradas:
        ico += struct.pack("<BBBBHHII", ancho % 256, alto % 256, 0, 0, 1, 32, len(datos), desplazamiento)
        desplazamiento += len(datos)
    ico += b"".join(datos for _, _, datos in entradas)
    with open(salida, "wb") as f:
        f.write(ico)


main()
