"""Wine prefixes for the Windows program's end-to-end tests.

One prefix is prepared once (wineboot takes a while) and each test runs in
a copy of its own: Wine's desktop process draws on the display its server
was started on, so every test's server starts on that test's own display
and is ended with it.
    python3 prefijo_wine.py PREFIX   prepares PREFIX and stops its server
"""
import os
import subprocess
import sys
import tempfile

WINE_PRUEBA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "wine-prueba")


def para_servidor(prefijo):
    """Ends the prefix's server and whatever runs in it, and waits for that."""
    env = dict(os.environ, WINEPREFIX=prefijo)
    for opcion in ("-k", "-w"):
        subprocess.run(["wineserver", opcion], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=120)


def prepara(prefijo):
    subprocess.run([WINE_PRUEBA, "--prepara", prefijo], stdin=subprocess.DEVNULL, check=True, timeout=900)
    para_servidor(prefijo)


class PrefijoWine:
    """A copy of the prepared prefix, in a temporary folder of its own."""

    def __init__(self, preparado):
        if not os.path.isfile(os.path.join(preparado, ".listo")):
            raise AssertionError(f"falta el prefijo de Wine preparado ({preparado})")
        self.temporal = tempfile.mkdtemp(prefix="cv-wine-")
        self.prefijo = os.path.join(self.temporal, "prefijo")
        subprocess.run(["cp", "-a", preparado, self.prefijo], check=True, timeout=300)

    def orden(self, programa):
        """The command that runs the program in this prefix."""
        return [WINE_PRUEBA, self.prefijo, programa]

    def borra(self):
        para_servidor(self.prefijo)
        subprocess.run(["rm", "-rf", self.temporal], timeout=300)


def ruta_windows(carpeta):
    """A Linux folder as a Windows program under Wine names it."""
    return "Z:" + carpeta.replace("/", "\\")


if __name__ == "__main__":
    prepara(sys.argv[1])
