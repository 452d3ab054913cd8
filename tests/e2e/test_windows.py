"""The Windows program under Wine, driven as test_copiaventas drives the
Linux one: the same cases, the installed Windows folder, a copy of the
prepared Wine prefix for each test (CV_E2E_PREFIJO_WINE).

The prefix leaves windows to Wine (no window manager): Wine draws the
caption and its buttons as Windows does, and the focus goes to a window
directly.
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_copiaventas  # noqa: E402
from escritorio import Escritorio  # noqa: E402
from prefijo_wine import PrefijoWine, ruta_windows  # noqa: E402


# Wine draws the frame inside the X window: a border all round and the
# caption above the client area (pixels).
BORDE, TITULO = 3, 19


class ProgramaWindows(test_copiaventas.ProgramaInstalado):
    PROGRAMA = "copiaventas.exe"

    def setUp(self):
        super().setUp()
        self.wine = PrefijoWine(os.environ.get("CV_E2E_PREFIJO_WINE", ""))
        self.addCleanup(self.wine.borra)

    def nuevo_escritorio(self):
        return Escritorio(gestor=False)

    def orden(self):
        return self.wine.orden(self.carpetas.programa)

    def ruta(self, carpeta):
        return ruta_windows(carpeta)

    def cierra(self, ventana):
        """A click on the close button Wine draws at the caption's right end."""
        e = self.escritorio
        e.activa(ventana)
        _, _, ancho, _ = e._interior(ventana)
        e.pulsa_en(ventana, ancho - BORDE - 11, BORDE + TITULO // 2)

    def vuelve_a(self, ventana):
        """A click on the caption: without a window manager Wine takes a window
        back on a click, not on focus given from outside; then it gives the
        window the focus itself."""
        e = self.escritorio
        _, _, ancho, _ = e._interior(ventana)
        e.hasta_que_tenga_el_foco(ventana, lambda: e.pulsa_en(ventana, ancho // 2, BORDE + TITULO // 2))

    def en_ventana(self, zona):
        x, y, ancho, alto = zona
        return x + BORDE, y + BORDE + TITULO, ancho, alto


if __name__ == "__main__":
    unittest.main()
