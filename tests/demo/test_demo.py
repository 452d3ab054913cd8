"""scripts/demo without a display: it starts its own X display, works the
window itself and ends with status 0, printing the mirror's row counts and
where the pictures of the window, the confirmation and the progress are."""
import os
import re
import shutil
import subprocess
import unittest

RAIZ = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DEMO = os.environ.get("CV_DEMO_DIR", os.path.join(RAIZ, "build", "demo-prueba"))


def imagen(ruta):
    """Width, height and number of distinct colours."""
    r = subprocess.run(["identify", "-format", "%w %h %k", ruta], capture_output=True, text=True, timeout=60,
                       check=True)
    return tuple(int(n) for n in r.stdout.split())


def pixeles_distintos(a, b):
    r = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], capture_output=True, text=True, timeout=60)
    return float(r.stderr.split()[0])


class DemoSinPantalla(unittest.TestCase):
    def test_termina_sola_con_filas_y_capturas(self):
        shutil.rmtree(DEMO, ignore_errors=True)
        entorno = {k: v for k, v in os.environ.items()
                   if k not in ("DISPLAY", "WAYLAND_DISPLAY") and not k.startswith("CV_MARIADB_")}
        entorno["COPIAVENTAS_DEMO"] = DEMO
        r = subprocess.run([os.path.join(RAIZ, "scripts", "demo")], env=entorno, stdin=subprocess.DEVNULL,
                           capture_output=True, text=True, timeout=800)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        salida = r.stdout
        self.assertIn("Alt+S", salida)  # how to answer Sí from the keyboard
        filas = dict(re.findall(r"^  (tickets|ticketsdetalle|historicoalmacen) +(\d+)$", salida, re.M))
        self.assertEqual(set(filas), {"tickets", "ticketsdetalle", "historicoalmacen"}, salida)
        self.assertTrue(all(int(n) > 0 for n in filas.values()), filas)

        fotos = {n: os.path.join(DEMO, f"{n}.png") for n in ("1-ventana", "2-confirmacion", "3-progreso", "4-fin")}
        for f in fotos.values():
            self.assertIn(f, salida)
            self.assertTrue(os.path.isfile(f), f)
        ancho, alto, colores = imagen(fotos["1-ventana"])
        # The window with its frame, far from the whole 1024x768 screen, and with text on it.
        self.assertTrue(300 <= ancho < 1024 and 200 <= alto < 768, (ancho, alto))
        self.assertGreater(colores, 20)
        self.assertEqual(imagen(fotos["3-progreso"])[:2], (ancho, alto))
        # The progress caption and the disabled controls change the picture.
        self.assertGreater(pixeles_distintos(fotos["1-ventana"], fotos["3-progreso"]), 500)
        for caja in ("2-confirmacion", "4-fin"):
            a, h, c = imagen(fotos[caja])
            self.assertTrue(a < 1024 and h < alto and c > 10, (caja, a, h, c))


if __name__ == "__main__":
    unittest.main()
