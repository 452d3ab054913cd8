"""The installed program in a real X window, driven as an operator would.

Each test has its own copy of the installed folder, its own databases and
its own X display. CV_E2E_INSTALADO names the installed folder (ctest's
fixture installs it), CV_MARIADB_* the private server (scripts/test).
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import apoyo  # noqa: E402
from escritorio import Escritorio  # noqa: E402

VENTANA = "Copiar ventas a espejo"
USUARIO_DEFECTO = os.environ.get("CV_E2E_USUARIO_DEFECTO", "root")


class ProgramaInstalado(unittest.TestCase):
    def setUp(self):
        instalado = os.environ.get("CV_E2E_INSTALADO")
        if not instalado or not os.path.isfile(os.path.join(instalado, "copiaventas")):
            self.fail("falta el programa instalado (CV_E2E_INSTALADO): ejecute las pruebas con scripts/test")
        self.servidor = apoyo.Servidor()
        self.addCleanup(self.servidor.cierra)
        self.carpetas = apoyo.Carpetas(instalado)
        self.addCleanup(self.carpetas.borra)
        nombre = f"cv_e2e_{self._testMethodName.split('_')[1]}_{os.getpid()}"
        self.origen, self.espejo, self.limpia = nombre + "_origen", nombre + "_espejo", nombre + "_limpia"
        for b in (self.origen, self.espejo, self.limpia):
            self.addCleanup(self.servidor.borra_base, b)
        self.escritorio = Escritorio().__enter__()
        self.addCleanup(self.escritorio.__exit__, None, None, None)

    # --- set-ups -------------------------------------------------------
    def bases_de_venta(self, tickets=240):
        """Four months of sales in the origin, an empty mirror."""
        self.servidor.crea_base(self.origen)
        self.servidor.carga(self.origen, apoyo.datos_demo("--tickets", str(tickets)))
        self.servidor.crea_base(self.espejo)
        self.servidor.carga(self.espejo, apoyo.datos_demo("--esquema-solo"))

    def instalacion_lista(self):
        """The store names the server; the settings file names the point-of-sale
        folder, both databases and the account the test server knows."""
        s = self.servidor
        self.carpetas.escribe_almacen(self.carpetas.tarvelo, {
            "servidor": s.servidor, "MySQLServer": s.servidor, "MySQLPuerto": s.puerto})
        self.carpetas.escribe_ini({
            "Conexión": {"Ruta de Tarvelo": self.carpetas.tarvelo},
            "Origen": {"Base de datos": self.origen, "Usuario": s.usuario, "Passw": s.clave},
            "Espejo": {"Base de datos": self.espejo},
        })

    def arranca(self):
        self.programa = self.escritorio.arranca(self.carpetas.programa)
        self.addCleanup(self._termina)
        return self.programa

    def _termina(self):
        if self.programa.poll() is None:
            self.programa.kill()
            self.programa.wait()

    def ventana_principal(self):
        return self.escritorio.espera_ventana(VENTANA, self.programa)

    def escribe_fechas(self, desde, hasta):
        """Only the digits: the boxes' mask puts the slashes."""
        e = self.escritorio
        e.escribe(desde.replace("/", ""))
        e.teclas("Tab")
        e.escribe(hasta.replace("/", ""))

    def salida(self):
        return self.escritorio.salida(self.programa)

    def termina_con(self, estado):
        obtenido = self.escritorio.espera_fin(self.programa)
        self.assertEqual(obtenido, estado, f"estado de salida; salida del programa:\n{self.salida()}")

    # --- tests ---------------------------------------------------------
    def test_copia_del_rango(self):
        self.bases_de_venta()
        self.instalacion_lista()
        e = self.escritorio
        self.arranca()
        self.confirma_copia("01/10/2025", "31/10/2025")
        e.espera_ventana("Fin", self.programa, segundos=300)  # "Proceso terminado"
        e.teclas("Return")
        self.termina_con(0)

        apoyo.copia_limpia(self.servidor, self.origen, self.limpia, "2025-10-01", "2025-10-31")
        self.assertGreater(self.servidor.cuenta(self.limpia, "tickets"), 20)
        self.assertEqual(apoyo.diferencias(self.servidor, self.espejo, self.limpia), [])

    def confirma_copia(self, desde, hasta):
        e = self.escritorio
        self.ventana_principal()
        self.escribe_fechas(desde, hasta)
        e.teclas("alt+p")
        e.espera_ventana("Proceder", self.programa)
        e.teclas("Tab", "space")  # from the default No to Sí

    def test_espejo_inalcanzable_avisa_y_no_copia(self):
        self.bases_de_venta(tickets=40)
        self.instalacion_lista()
        ini = apoyo.lee_ini(self.carpetas.ini)
        self.carpetas.escribe_ini({s: dict(claves) for s, claves in ini} |
                                  {"Espejo": {"Base de datos": self.espejo + "_no_existe"}})
        self.arranca()
        self.confirma_copia("01/09/2025", "31/12/2025")
        self.escritorio.espera_ventana("Error de conexión", self.programa)
        self.escritorio.teclas("Return")
        self.escritorio.espera_ventana("Fin", self.programa)
        self.escritorio.teclas("Return")
        self.termina_con(3)  # nothing copied: not the status of a finished copy
        for t in apoyo.TABLAS:
            self.assertEqual(self.servidor.cuenta(self.espejo, t), 0, t)

    def test_error_en_la_copia_termina_con_estado_1_y_deja_lo_copiado(self):
        # A mirror without the stock table: the first line's stock query is refused.
        self.bases_de_venta(tickets=40)
        self.servidor.sql("DROP TABLE historicoalmacen", self.espejo)
        self.instalacion_lista()
        self.arranca()
        self.confirma_copia("01/09/2025", "31/12/2025")
        self.escritorio.espera_ventana("Error en tiempo de ejecución", self.programa)
        self.assertEqual(self.escritorio.ventanas("Fin"), [])
        self.escritorio.teclas("Return")
        self.termina_con(1)
        primero = self.servidor.sql("SELECT Id FROM tickets WHERE Fecha >= '2025-09-01' ORDER BY Venta LIMIT 1",
                                    self.origen)[0][0]
        self.assertEqual(self.servidor.sql("SELECT Id FROM tickets", self.espejo), [[primero]])
        self.assertEqual(self.servidor.cuenta(self.espejo, "ticketsdetalle"), 1)

    def test_cerrar_durante_la_copia_termina_con_estado_4(self):
        self.bases_de_venta(tickets=3000)
        self.instalacion_lista()
        e = self.escritorio
        self.arranca()
        ventana = self.ventana_principal()
        self.confirma_copia("01/09/2025", "31/12/2025")
        # Once the first tickets are in, the title bar's close button.
        e._espera(lambda: self.servidor.cuenta(self.espejo, "tickets") > 0, 60,
                  "la copia no empieza", self.programa)
        e.pulsa_cerrar(ventana)
        self.termina_con(4)
        self.assertEqual(e.ventanas("Fin"), [])
        copiados = self.servidor.cuenta(self.espejo, "tickets")
        total = int(self.servidor.escalar(
            "SELECT COUNT(*) FROM tickets WHERE Fecha BETWEEN '2025-09-01' AND '2025-12-31'", self.origen))
        self.assertLess(copiados, total, "la copia tenía que quedar a medias")

    def test_no_deja_la_ventana_abierta_y_cerrarla_termina_bien(self):
        self.bases_de_venta(tickets=40)
        self.instalacion_lista()
        e = self.escritorio
        self.arranca()
        ventana = self.ventana_principal()
        self.escribe_fechas("01/09/2025", "31/12/2025")
        for respuesta in ("Return", "Escape"):  # the default button is No; Escape says No too
            e.teclas("alt+p")
            caja = e.espera_ventana("Proceder", self.programa)
            e.teclas(respuesta)
            e.espera_cierre(caja, self.programa)
            self.assertIsNone(self.programa.poll(), "el programa terminó tras responder No")
            self.assertIn(ventana, e.ventanas(VENTANA))
            e.activa(ventana)
        for t in apoyo.TABLAS:
            self.assertEqual(self.servidor.cuenta(self.espejo, t), 0, t)
        e.pulsa_cerrar(ventana)
        self.termina_con(0)
        for t in apoyo.TABLAS:
            self.assertEqual(self.servidor.cuenta(self.espejo, t), 0, t)

    def test_primer_arranque_escribe_la_configuracion(self):
        # No settings file; the installation is the program's own folder and
        # its store names only the server.
        c = self.carpetas
        c.escribe_almacen(c.app, {"servidor": "127.0.0.1"})
        self.arranca()
        # The title bar's close button: under load openbox now and then lets
        # a synthetic Alt+F4 go by.
        self.escritorio.pulsa_cerrar(self.ventana_principal())
        self.termina_con(0)

        ini = apoyo.lee_ini(c.ini)
        self.assertEqual([s for s, _ in ini], ["Conexión", "Origen", "Espejo"])
        conexion, origen, espejo = (dict(claves) for _, claves in ini)
        self.assertEqual(conexion, {"Ruta de Tarvelo": c.app})
        claves = ["Base de datos", "Puerto", "Servidor", "Usuario"]
        self.assertEqual([k for k, _ in ini[1][1]], claves, "sin Passw")
        self.assertEqual([k for k, _ in ini[2][1]], claves, "sin Passw")
        self.assertEqual(origen["Base de datos"], "DATO VACÍO", "a new database object names no database")
        self.assertEqual(origen["Puerto"], "3306")
        self.assertEqual(origen["Servidor"], "127.0.0.1")
        self.assertEqual(origen["Usuario"], USUARIO_DEFECTO)
        self.assertEqual(espejo, origen, "el espejo toma los datos del origen")

        almacen = apoyo.lee_almacen(c.app)
        self.assertEqual(almacen["MySQLPuerto"], "3306")
        self.assertEqual(almacen["MySQLServer"], "127.0.0.1")
        self.assertTrue(almacen["MySQLUsuario"].strip())
        self.assertTrue(almacen["MySQLPassword"].strip())
        self.assertNotEqual(almacen["MySQLUsuario"], USUARIO_DEFECTO, "el usuario va cifrado")

        # The next start writes nothing more.
        antes = open(c.ini, "rb").read(), open(os.path.join(c.app, "tarvelo.conf"), "rb").read()
        self.arranca()
        self.escritorio.pulsa_cerrar(self.ventana_principal())
        self.termina_con(0)
        despues = open(c.ini, "rb").read(), open(os.path.join(c.app, "tarvelo.conf"), "rb").read()
        self.assertEqual(despues, antes)

    def test_enlaces_del_paquete_debian(self):
        # As the Debian package leaves them: beside the program the settings
        # file and the key file are links into another folder, where the
        # key is already made and the settings file is empty.
        c = self.carpetas
        datos = os.path.join(c.temporal, "datos")
        os.makedirs(datos)
        clave = os.urandom(32)
        with open(os.path.join(datos, "mktv5.key"), "wb") as f:
            f.write(clave)
        open(os.path.join(datos, "copiaventas.ini"), "w").close()
        for nombre in ("copiaventas.ini", "mktv5.key"):
            os.symlink(os.path.join(datos, nombre), os.path.join(c.app, nombre))
        antes = sorted(os.listdir(c.app))
        c.escribe_almacen(c.app, {"servidor": "127.0.0.1"})
        for _ in range(2):  # the second start deciphers what the first enciphered
            self.arranca()
            self.escritorio.pulsa_cerrar(self.ventana_principal())
            self.termina_con(0)

        self.assertTrue(os.path.islink(c.ini))
        self.assertEqual(dict(apoyo.lee_ini(os.path.join(datos, "copiaventas.ini"))[0][1]),
                         {"Ruta de Tarvelo": c.app})
        with open(os.path.join(datos, "mktv5.key"), "rb") as f:
            self.assertEqual(f.read(), clave)
        self.assertEqual(sorted(os.listdir(c.app)), sorted(antes + ["tarvelo.conf"]))
        self.assertEqual(sorted(os.listdir(datos)), ["copiaventas.ini", "mktv5.key"])
        self.assertNotEqual(apoyo.lee_almacen(c.app)["MySQLUsuario"], USUARIO_DEFECTO)

    def test_sin_instalacion_avisa_y_termina(self):
        # No settings file and no store beside the program: the installation
        # is looked for in the program's folder and is not there.
        e = self.escritorio
        self.arranca()
        e.espera_ventana("Atención", self.programa)
        self.assertEqual(e.ventanas(VENTANA), [], "la ventana principal no debe mostrarse")
        e.teclas("Return")
        self.termina_con(2)
        self.assertEqual(apoyo.lee_ini(self.carpetas.ini),
                         [("Conexión", [("Ruta de Tarvelo", self.carpetas.app)])])


if __name__ == "__main__":
    unittest.main()
