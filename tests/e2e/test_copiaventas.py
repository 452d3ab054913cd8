"""The installed program in a real X window, driven as an operator would.

Each test has its own copy of the installed folder, its own databases and
its own X display. CV_E2E_INSTALADO names the installed folder (ctest's
fixture installs it), CV_MARIADB_* the private server (scripts/test).
"""
import os
import stat
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import apoyo  # noqa: E402
from escritorio import Escritorio  # noqa: E402

VENTANA = "Copiar ventas a espejo"
# Places in the window's client area (pixels): the date boxes, the button
# and the progress label.
FECHA_INICIAL = (152, 96, 105, 25)
FECHA_FINAL = (152, 144, 105, 25)
BOTON = (296, 264, 81, 41)
PROGRESO = (32, 200, 345, 57)


def centro(zona):
    x, y, ancho, alto = zona
    return x + ancho // 2, y + alto // 2


def mas_oscuro(pixeles):
    return min(pixeles, key=sum)
USUARIO_DEFECTO = os.environ.get("CV_E2E_USUARIO_DEFECTO", "root")


class ProgramaInstalado(unittest.TestCase):
    PROGRAMA = "copiaventas"  # in the installed folder

    def setUp(self):
        instalado = os.environ.get("CV_E2E_INSTALADO")
        if not instalado or not os.path.isfile(os.path.join(instalado, self.PROGRAMA)):
            self.fail("falta el programa instalado (CV_E2E_INSTALADO): ejecute las pruebas con scripts/test")
        self.servidor = apoyo.Servidor()
        self.addCleanup(self.servidor.cierra)
        self.carpetas = apoyo.Carpetas(instalado, programa=self.PROGRAMA)
        self.addCleanup(self.carpetas.borra)
        nombre = f"cv_e2e_{self._testMethodName.split('_')[1]}_{os.getpid()}"
        self.origen, self.espejo, self.limpia = nombre + "_origen", nombre + "_espejo", nombre + "_limpia"
        for b in (self.origen, self.espejo, self.limpia):
            self.addCleanup(self.servidor.borra_base, b)
        self.escritorio = self.nuevo_escritorio().__enter__()
        self.addCleanup(self.escritorio.__exit__, None, None, None)

    # --- what depends on the system ------------------------------------
    def nuevo_escritorio(self):
        return Escritorio()

    def orden(self):
        """The command that starts the program."""
        return [self.carpetas.programa]

    def ruta(self, carpeta):
        """A folder as the program names it in its settings."""
        return carpeta

    def cierra(self, ventana):
        """The title bar's close button: under load openbox now and then lets
        a synthetic Alt+F4 go by."""
        self.escritorio.pulsa_cerrar(ventana)

    def vuelve_a(self, ventana):
        """The operator comes back to the window from another one."""
        self.escritorio.activa(ventana)

    def en_ventana(self, zona):
        """A place of the client area in the X window (the frame is the window
        manager's, outside it)."""
        return zona

    # --- set-ups -------------------------------------------------------
    def bases_de_venta(self, tickets=240):
        """Four months of sales in the origin, an empty mirror."""
        self.servidor.crea_base(self.origen)
        self.servidor.carga(self.origen, apoyo.datos_demo("--tickets", str(tickets)))
        self.servidor.crea_base(self.espejo)
        self.servidor.carga(self.espejo, apoyo.datos_demo("--esquema-solo"))

    def instalacion_lista(self, usuario=None, clave=None):
        """The store names the server; the settings file names the point-of-sale
        folder, both databases and the account the test server knows."""
        s = self.servidor
        usuario = usuario or s.usuario
        clave = clave or s.clave
        self.carpetas.escribe_almacen(self.carpetas.tarvelo, {
            "servidor": s.servidor, "MySQLServer": s.servidor, "MySQLPuerto": s.puerto})
        self.carpetas.escribe_ini({
            "Conexión": {"Ruta de Tarvelo": self.ruta(self.carpetas.tarvelo)},
            "Origen": {"Base de datos": self.origen, "Usuario": usuario, "Passw": clave},
            "Espejo": {"Base de datos": self.espejo},
        })

    def arranca(self):
        self.programa = self.escritorio.arranca(*self.orden())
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

    def termina_la_copia_igual_a_la_limpia(self, desde, hasta, segundos=300):
        """"Fin" answered, status 0, and the mirror as a clean SQL copy of the range."""
        self.escritorio.espera_ventana("Fin", self.programa, segundos=segundos)
        self.escritorio.teclas("Return")
        self.termina_con(0)
        apoyo.copia_limpia(self.servidor, self.origen, self.limpia, desde, hasta)
        self.assertEqual(apoyo.diferencias(self.servidor, self.espejo, self.limpia), [])

    # --- tests ---------------------------------------------------------
    def test_copia_del_rango(self):
        """Through an account that requires TLS, as the program uses it unasked."""
        self.bases_de_venta()
        self.instalacion_lista(usuario=self.servidor.usuario_tls)
        self.arranca()
        self.confirma_copia("01/10/2025", "31/10/2025")
        self.termina_la_copia_igual_a_la_limpia("2025-10-01", "2025-10-31")  # "Proceso terminado"
        self.assertGreater(self.servidor.cuenta(self.limpia, "tickets"), 20)

    def test_memoria_sin_copias_sueltas_de_la_clave(self):
        """At the end of a copy the password is in memory only where the two
        database objects hold it: every other copy was wiped when released."""
        clave = "Memoria-" + os.urandom(12).hex()
        usuario = f"cv_mem_{os.getpid()}"
        s = self.servidor
        s.sql(f"CREATE USER '{usuario}'@'127.0.0.1' IDENTIFIED BY '{clave}'; "
              f"GRANT ALL PRIVILEGES ON *.* TO '{usuario}'@'127.0.0.1'")
        self.addCleanup(s.sql, f"DROP USER '{usuario}'@'127.0.0.1'")
        self.bases_de_venta()
        self.instalacion_lista(usuario=usuario, clave=clave)
        e = self.escritorio
        self.arranca()
        self.confirma_copia("01/10/2025", "03/10/2025")
        e.espera_ventana("Fin", self.programa, segundos=300)
        if os.geteuid() == 0:
            copias = apoyo.copias_en_memoria(self.programa.pid, clave.encode())
            # Memory freed unwiped loses only its first bytes to the allocator.
            colas = apoyo.copias_en_memoria(self.programa.pid, clave[-16:].encode())
            self.assertEqual((copias, colas), (2, 2))
        else:
            # Not dumpable: not even its own user may read its memory.
            with self.assertRaises(PermissionError):
                apoyo.copias_en_memoria(self.programa.pid, clave.encode())
        e.teclas("Return")
        self.termina_con(0)

    def confirma_copia(self, desde, hasta):
        e = self.escritorio
        self.ventana_principal()
        self.escribe_fechas(desde, hasta)
        e.teclas("alt+p")
        e.espera_ventana("Proceder", self.programa)
        e.teclas("Tab", "space")  # from the default No to Sí

    def test_lo_tecleado_sigue_tras_pasar_a_otro_programa(self):
        # Coming back to the window moves no focus: the box does not select
        # what was typed, and the next digits go on after it.
        self.bases_de_venta()
        self.instalacion_lista()
        e = self.escritorio
        self.arranca()
        ventana = self.ventana_principal()
        e.escribe("0109")
        e.abre_otra_ventana()
        self.vuelve_a(ventana)
        e.escribe("2025")
        e.teclas("Tab")
        e.escribe("31102025")
        # Enter moves on to the button, Enter on the button gives the command,
        # S answers Sí.
        e.teclas("Return", "Return")
        e.espera_ventana("Proceder", self.programa)
        e.teclas("s")
        self.termina_la_copia_igual_a_la_limpia("2025-09-01", "2025-10-31")

    def test_durante_la_copia_el_progreso_se_lee_y_la_ventana_no_toma_entrada(self):
        self.bases_de_venta(tickets=3000)
        self.instalacion_lista()
        e = self.escritorio
        fecha_inicial, fecha_final, boton, progreso = (
            self.en_ventana(z) for z in (FECHA_INICIAL, FECHA_FINAL, BOTON, PROGRESO))
        self.arranca()
        ventana = self.ventana_principal()
        self.escribe_fechas("01/09/2025", "31/12/2025")
        e.teclas("Return", "Return")  # onto the button, and press it: no box keeps the focus
        e.espera_ventana("Proceder", self.programa)
        e.teclas("s")
        e.activa(ventana)

        def con_progreso():
            imagen = e.imagen(ventana)
            return imagen if sum(mas_oscuro(imagen.zona(*progreso))) < 3 * 128 else None
        e._espera(con_progreso, 60, "el progreso no se muestra", self.programa)
        # A click activates the window, if the window manager had not yet:
        # the focused button's look changes with that, before the picture.
        e.pulsa_en(ventana, *centro(progreso))

        # The activation may still be on its way to the program: take the
        # picture once the progress moves and the rest of the window stays.
        def asentada():
            a = con_progreso()
            time.sleep(0.3)
            b = con_progreso()
            if a is None or b is None or a.zona(*progreso) == b.zona(*progreso):
                return None
            quietas = all(a.zona(*z) == b.zona(*z) for z in (fecha_inicial, fecha_final, boton))
            return b if quietas else None
        antes = e._espera(asentada, 60, "la ventana no se asienta durante la copia", self.programa)
        # The operator clicks and types into the window while it copies.
        e.pulsa_en(ventana, *centro(fecha_inicial))
        e.escribe("1111")
        e.pulsa_en(ventana, *centro(fecha_final))
        e.teclas("BackSpace", "Delete", "Tab", "alt+p")
        e.pulsa_en(ventana, *centro(boton))
        e.teclas("Return", "space")
        time.sleep(1)  # the copy's passes of the event loop take in what was sent
        despues = e.imagen(ventana)
        self.assertEqual(e.ventanas("Fin"), [], "la copia terminó antes de acabar la prueba: hacen falta más tickets")

        self.assertEqual(e.ventanas("Proceder"), [], "el botón tomó la pulsación")
        for nombre, zona in (("fecha inicial", fecha_inicial), ("fecha final", fecha_final), ("botón", boton)):
            # Compared whole: a diff of thousands of pixels takes minutes to print.
            self.assertTrue(antes.zona(*zona) == despues.zona(*zona), f"{nombre} cambió durante la copia")
        self.assertNotEqual(antes.zona(*progreso), despues.zona(*progreso), "el progreso no avanzó")
        for imagen in (antes, despues):
            self.assertEqual(mas_oscuro(imagen.zona(*progreso)), (0, 0, 0), "el progreso no va en el color del texto")
        e.captura(os.path.join(e.temporal.name, "durante.png"), ventana)

        self.termina_la_copia_igual_a_la_limpia("2025-09-01", "2025-12-31", segundos=600)

    def test_la_ventana_se_centra_con_su_marco(self):
        self.carpetas.escribe_almacen(self.carpetas.app, {"servidor": "127.0.0.1"})
        e = self.escritorio
        self.arranca()
        ventana = self.ventana_principal()
        ancho_pantalla, alto_pantalla = e.pantalla()

        def desvio():
            x, y, ancho, alto = e.marco(ventana)
            return x + ancho / 2 - ancho_pantalla / 2, y + alto / 2 - alto_pantalla / 2
        # The frame comes once the window is up: it is centred again then.
        try:
            e._espera(lambda: max(map(abs, desvio())) <= 2, 10, "", self.programa)
        except AssertionError:
            self.fail(f"el marco está desviado {desvio()} px del centro de la pantalla")
        e.pulsa_cerrar(ventana)
        self.termina_con(0)

    def test_el_marco_no_deja_maximizar_ni_cambiar_el_tamano(self):
        self.carpetas.escribe_almacen(self.carpetas.app, {"servidor": "127.0.0.1"})
        e = self.escritorio
        self.arranca()
        ventana = self.ventana_principal()
        _, _, ancho, alto = e._interior(ventana)
        tamanos = e.propiedad(ventana, "WM_NORMAL_HINTS")
        self.assertIn(f"minimum size: {ancho} by {alto}", tamanos)
        self.assertIn(f"maximum size: {ancho} by {alto}", tamanos)
        # Motif hints: flags, functions, decorations. Moving and closing only;
        # border, title and window menu, no resize handles.
        mwm = [int(n, 0) for n in e.propiedad(ventana, "_MOTIF_WM_HINTS").split("=")[1].split(",")]
        self.assertEqual((mwm[0] & 3, mwm[1], mwm[2]), (3, 0x04 | 0x20, 0x02 | 0x08 | 0x10))
        acciones = e.propiedad(ventana, "_NET_WM_ALLOWED_ACTIONS")
        for accion in ("_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"):
            self.assertNotIn(accion, acciones)
        self.assertIn("_NET_WM_ACTION_CLOSE", acciones)
        # openbox draws its maximize button all the same (and its minimize
        # button, which is left to the desktop): maximize changes nothing.
        e.pulsa_boton_del_titulo(ventana, 1)
        time.sleep(1)
        self.assertIn("Normal", e.propiedad(ventana, "WM_STATE"))
        self.assertEqual(e._interior(ventana)[2:], (ancho, alto))
        e.pulsa_cerrar(ventana)
        self.termina_con(0)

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
        self.cierra(ventana)
        self.termina_con(4)
        self.assertEqual(e.ventanas("Fin"), [])
        copiados = self.servidor.cuenta(self.espejo, "tickets")
        total = int(self.servidor.escalar(
            "SELECT COUNT(*) FROM tickets WHERE Fecha BETWEEN '2025-09-01' AND '2025-12-31'", self.origen))
        self.assertLess(copiados, total, "la copia tenía que quedar a medias")

    def test_filas_de_un_servidor_laxo_llegan_enteras_a_uno_estricto(self):
        # Rows a lax server kept (a zero date, ENUM's '', cp1250 bytes with
        # no Unicode twin, Ids past 2^63, an invisible column), copied by an
        # account whose sessions start in MySQL 8's default sql_mode.
        s = self.servidor
        esquema = """
            CREATE TABLE tickets (Id BIGINT UNSIGNED PRIMARY KEY, Venta INT NOT NULL, Fecha DATE NOT NULL,
                Hora DATETIME NULL, Estado ENUM('abierta','cerrada') NULL,
                Nombre VARCHAR(20) CHARACTER SET cp1250 NULL, Nota VARCHAR(20) NULL INVISIBLE);
            CREATE TABLE ticketsdetalle (Id BIGINT UNSIGNED PRIMARY KEY, IdTicket BIGINT UNSIGNED NOT NULL,
                IdKardex BIGINT UNSIGNED NULL, Entrega DATE NULL);
            CREATE TABLE historicoalmacen (Id BIGINT UNSIGNED PRIMARY KEY, Movimiento DATETIME NOT NULL);
        """
        for b in (self.origen, self.espejo):
            s.crea_base(b)
            s.carga(b, esquema)
        s.carga(self.origen, """
            SET SESSION sql_mode='';
            INSERT INTO tickets (Id, Venta, Fecha, Hora, Estado, Nombre, Nota) VALUES
              (18446744073709551615, 7, '2025-10-05', '0000-00-00 00:00:00', 'nada', _cp1250 x'8183889098',
               'oculta'),
              (9223372036854775808, 8, '2025-10-06', '2025-10-00 12:00:00', 'cerrada', NULL, NULL);
            INSERT INTO ticketsdetalle VALUES (18446744073709551615, 18446744073709551615,
              18446744073709551615, '0000-00-00'), (5, 9223372036854775808, NULL, '2025-00-00');
            INSERT INTO historicoalmacen VALUES (18446744073709551615, '0000-00-00 00:00:00');
        """)
        usuario, clave = apoyo.cuenta_estricta(s)
        self.carpetas.escribe_almacen(self.carpetas.tarvelo, {
            "servidor": s.servidor, "MySQLServer": s.servidor, "MySQLPuerto": s.puerto})
        self.carpetas.escribe_ini({
            "Conexión": {"Ruta de Tarvelo": self.ruta(self.carpetas.tarvelo)},
            "Origen": {"Base de datos": self.origen, "Usuario": usuario, "Passw": clave},
            "Espejo": {"Base de datos": self.espejo},
        })
        self.arranca()
        self.confirma_copia("01/10/2025", "31/10/2025")
        self.escritorio.espera_ventana("Fin", self.programa)
        self.escritorio.teclas("Return")
        self.termina_con(0)
        for t in apoyo.TABLAS:
            origen = apoyo.filas_en_hex(s, self.origen, t)
            self.assertTrue(origen, t)
            self.assertEqual(apoyo.filas_en_hex(s, self.espejo, t), origen, t)

    def test_no_deja_la_ventana_abierta_y_cerrarla_termina_bien(self):
        self.bases_de_venta(tickets=40)
        self.instalacion_lista()
        e = self.escritorio
        self.arranca()
        ventana = self.ventana_principal()
        self.escribe_fechas("01/09/2025", "31/12/2025")
        # The default button is No; Escape and the access key N say No too.
        for respuesta in ("Return", "Escape", "n", "alt+n"):
            e.teclas("alt+p")
            caja = e.espera_ventana("Proceder", self.programa)
            e.teclas(respuesta)
            e.espera_cierre(caja, self.programa)
            self.assertIsNone(self.programa.poll(), "el programa terminó tras responder No")
            self.assertIn(ventana, e.ventanas(VENTANA))
            e.activa(ventana)
        for t in apoyo.TABLAS:
            self.assertEqual(self.servidor.cuenta(self.espejo, t), 0, t)
        self.cierra(ventana)
        self.termina_con(0)
        for t in apoyo.TABLAS:
            self.assertEqual(self.servidor.cuenta(self.espejo, t), 0, t)

    def test_primer_arranque_escribe_la_configuracion(self):
        # No settings file; the installation is the program's own folder and
        # its store names only the server.
        c = self.carpetas
        c.escribe_almacen(c.app, {"servidor": "127.0.0.1"})
        self.arranca()
        self.cierra(self.ventana_principal())
        self.termina_con(0)

        ini = apoyo.lee_ini(c.ini)
        self.assertEqual([s for s, _ in ini], ["Conexión", "Origen", "Espejo"])
        conexion, origen, espejo = (dict(claves) for _, claves in ini)
        self.assertEqual(conexion, {"Ruta de Tarvelo": self.ruta(c.app)})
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
        self.cierra(self.ventana_principal())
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
        # The package's key is root's and read by the operators' group; a key
        # of one's own must be for its owner alone.
        os.chmod(os.path.join(datos, "mktv5.key"), 0o640 if os.geteuid() == 0 else 0o600)
        open(os.path.join(datos, "copiaventas.ini"), "w").close()
        os.chmod(os.path.join(datos, "copiaventas.ini"), 0o660)
        for nombre in ("copiaventas.ini", "mktv5.key"):
            os.symlink(os.path.join(datos, nombre), os.path.join(c.app, nombre))
        antes = sorted(os.listdir(c.app))
        c.escribe_almacen(c.app, {"servidor": "127.0.0.1"})
        for _ in range(2):  # the second start deciphers what the first enciphered
            self.arranca()
            self.escritorio.pulsa_cerrar(self.ventana_principal())
            self.termina_con(0)

        self.assertTrue(os.path.islink(c.ini))
        self.assertEqual(os.stat(c.ini).st_mode & 0o777, 0o660, "the rewrite keeps the group's mode")
        self.assertEqual(dict(apoyo.lee_ini(os.path.join(datos, "copiaventas.ini"))[0][1]),
                         {"Ruta de Tarvelo": c.app})
        with open(os.path.join(datos, "mktv5.key"), "rb") as f:
            self.assertEqual(f.read(), clave)
        self.assertEqual(sorted(os.listdir(c.app)), sorted(antes + ["tarvelo.conf"]))
        self.assertEqual(sorted(os.listdir(datos)), ["copiaventas.ini", "mktv5.key"])
        self.assertNotEqual(apoyo.lee_almacen(c.app)["MySQLUsuario"], USUARIO_DEFECTO)

    def test_tuberia_como_archivo_de_configuracion_avisa_sin_esperar(self):
        # A FIFO in the settings file's place once held the start before any
        # window, waiting for someone to write into it.
        os.mkfifo(self.carpetas.ini)
        self.arranca()
        self.escritorio.espera_ventana("Error en tiempo de ejecución", self.programa, segundos=20)
        self.escritorio.teclas("Return")
        self.termina_con(1)
        self.assertTrue(stat.S_ISFIFO(os.lstat(self.carpetas.ini).st_mode))

    def test_enlace_roto_como_archivo_de_configuracion_crea_su_destino(self):
        # The link stays, and the settings file is made where it points.
        c = self.carpetas
        destino = os.path.join(c.temporal, "otra", "copiaventas.ini")
        os.makedirs(os.path.dirname(destino))
        os.symlink(destino, c.ini)
        self.arranca()
        self.escritorio.espera_ventana("Atención", self.programa)
        self.escritorio.teclas("Return")
        self.termina_con(2)
        self.assertTrue(os.path.islink(c.ini))
        self.assertEqual(apoyo.lee_ini(destino), [("Conexión", [("Ruta de Tarvelo", c.app)])])
        self.assertEqual(stat.S_IMODE(os.stat(destino).st_mode) & 0o022, 0)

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
                         [("Conexión", [("Ruta de Tarvelo", self.ruta(self.carpetas.app))])])


if __name__ == "__main__":
    unittest.main()
