"""A private X desktop for driving the real window as a person would.

Xvfb on a display it picks itself (-displayfd, so parallel runs never clash),
openbox so that the close button and Alt+F4 behave as on a desktop (or no
window manager at all, gestor=False), and xdotool for keys and windows. Everything it starts is ended on exit.
Every wait is bounded and gives up early when the program has ended.
"""
import os
import re
import signal
import subprocess
import tempfile
import time


class FalloEscritorio(AssertionError):
    pass


class Escritorio:
    def __init__(self, ancho=1024, alto=768, gestor=True):
        self.geometria = f"{ancho}x{alto}x24"
        self.gestor = gestor
        self.procesos = []
        self.display = None
        self.temporal = None

    # --- start and end -------------------------------------------------
    def __enter__(self):
        self.temporal = tempfile.TemporaryDirectory(prefix="cv-escritorio-")
        lectura, escritura = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(escritura), "-screen", "0", self.geometria,
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(escritura,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(escritura)
        self.procesos.append(xvfb)
        numero = b""
        limite = time.monotonic() + 30
        while not numero.endswith(b"\n"):
            if time.monotonic() > limite or xvfb.poll() is not None:
                os.close(lectura)
                self.__exit__(None, None, None)
                raise FalloEscritorio("Xvfb no arranca")
            trozo = os.read(lectura, 16)
            if not trozo:
                break
            numero += trozo
        os.close(lectura)
        if not numero.strip():
            self.__exit__(None, None, None)
            raise FalloEscritorio("Xvfb no dice qué pantalla ha tomado")
        self.display = ":" + numero.decode().strip()
        if not self.gestor:
            return self
        wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.entorno(),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.procesos.append(wm)
        self._espera(lambda: self._hay_gestor(), 30, "openbox no arranca", wm)
        return self

    def __exit__(self, *exc):
        for p in reversed(self.procesos):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(10)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
            if getattr(p, "salida", None):
                p.salida.close()
        self.procesos.clear()
        if self.temporal is not None:
            self.temporal.cleanup()
            self.temporal = None
        return False

    def entorno(self, **extra):
        env = dict(os.environ)
        env.update(DISPLAY=self.display, QT_QPA_PLATFORM="xcb", LANG="es_ES.UTF-8",
                   LC_ALL="es_ES.UTF-8", XDG_SESSION_TYPE="x11",
                   XDG_RUNTIME_DIR=self.temporal.name)
        env.pop("WAYLAND_DISPLAY", None)
        env.update(extra)
        return env

    def _hay_gestor(self):
        r = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.entorno(),
                           capture_output=True, text=True)
        return r.returncode == 0 and "window id" in r.stdout

    @staticmethod
    def _espera(condicion, segundos, mensaje, proceso=None):
        limite = time.monotonic() + segundos
        while True:
            valor = condicion()
            if valor:
                return valor
            if proceso is not None and proceso.poll() is not None:
                raise FalloEscritorio(f"{mensaje} (el proceso terminó con {proceso.returncode})")
            if time.monotonic() > limite:
                raise FalloEscritorio(f"{mensaje} (tras {segundos} s)")
            time.sleep(0.05)

    # --- the program ---------------------------------------------------
    def arranca(self, programa, *argumentos, **extra):
        """Starts the installed program as a desktop launcher would."""
        salida = open(os.path.join(self.temporal.name, f"salida-{len(self.procesos)}.txt"), "w+b")
        p = subprocess.Popen([programa, *argumentos], cwd="/", env=self.entorno(**extra),
                             stdout=salida, stderr=subprocess.STDOUT, start_new_session=True)
        p.salida = salida
        self.procesos.append(p)
        return p

    @staticmethod
    def salida(proceso):
        """What the program wrote to its standard output and error."""
        proceso.salida.seek(0)
        return proceso.salida.read().decode(errors="replace")

    @staticmethod
    def espera_fin(proceso, segundos=60):
        try:
            proceso.wait(segundos)
        except subprocess.TimeoutExpired:
            os.killpg(proceso.pid, signal.SIGKILL)
            proceso.wait()
            raise FalloEscritorio(f"el programa no terminó en {segundos} s")
        return proceso.returncode

    # --- windows and keys ----------------------------------------------
    def xdotool(self, *args, timeout=20):
        r = subprocess.run(["xdotool", *args], env=self.entorno(), capture_output=True, text=True,
                           timeout=timeout)
        return r

    def consulta(self, *args, segundos=60):
        """An xdotool query that a window going away under it must not fail:
        an X error (BadWindow while it walks the tree) ends xdotool, and the
        query is asked again until it gets an answer."""
        limite = time.monotonic() + segundos
        while True:
            try:
                r = self.xdotool(*args)
            except subprocess.TimeoutExpired:
                r = None
            if r is not None and "X Error" not in r.stderr:
                return r
            if time.monotonic() > limite:
                motivo = r.stderr.strip() if r is not None else "no responde"
                raise FalloEscritorio(f"xdotool {' '.join(args)}: {motivo} (tras {segundos} s)")
            time.sleep(0.1)

    def ventanas(self, titulo, pid=None):
        args = ["search", "--onlyvisible"]
        if pid is not None:
            args += ["--pid", str(pid)]
        r = self.consulta(*args, "--name", "^" + re.escape(titulo) + "$")
        return [w for w in r.stdout.split() if w.strip()]

    def espera_ventana(self, titulo, proceso=None, segundos=60):
        """The id of the visible window with exactly this title."""
        def busca():
            w = self.ventanas(titulo)
            return w[-1] if w else None
        wid = self._espera(busca, segundos, f"no aparece la ventana «{titulo}»", proceso)
        self.activa(wid)
        return wid

    def espera_cierre(self, wid, proceso=None, segundos=60):
        def cerrada():
            r = self.xdotool("getwindowname", wid)
            if r.returncode != 0:
                return True
            return not self._visible(wid)
        limite = time.monotonic() + segundos
        while not cerrada():
            if proceso is not None and proceso.poll() is not None:
                return
            if time.monotonic() > limite:
                raise FalloEscritorio(f"la ventana {wid} sigue abierta tras {segundos} s")
            time.sleep(0.05)

    def _visible(self, wid):
        r = self.consulta("search", "--onlyvisible", "--name", ".")
        return wid in r.stdout.split()

    def _interior(self, wid):
        """The window's own area on the screen: x, y, width, height."""
        info = subprocess.run(["xwininfo", "-id", wid], env=self.entorno(), capture_output=True, text=True,
                              timeout=10).stdout
        return tuple(int(re.search(patron + r":\s*(-?\d+)", info).group(1))
                     for patron in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))

    def _bordes(self, wid):
        """The window manager's frame around it: left, right, top, bottom."""
        r = subprocess.run(["xprop", "-id", wid, "_NET_FRAME_EXTENTS"], env=self.entorno(),
                           capture_output=True, text=True, timeout=10)
        m = re.findall(r"\d+", r.stdout.split("=")[-1]) if "=" in r.stdout else []
        if len(m) < 4:
            raise FalloEscritorio(f"la ventana {wid} no tiene marco del gestor de ventanas")
        return tuple(int(n) for n in m[:4])

    def marco(self, wid):
        """The window with its frame on the screen: x, y, width, height."""
        x, y, ancho, alto = self._interior(wid)
        izquierda, derecha, arriba, abajo = self._bordes(wid)
        return x - izquierda, y - arriba, ancho + izquierda + derecha, alto + arriba + abajo

    def pantalla(self):
        """Width and height of the screen."""
        ancho, alto, _ = self.geometria.split("x")
        return int(ancho), int(alto)

    def pulsa_cerrar(self, wid):
        """A click on the close button of the window's title bar."""
        self.pulsa_boton_del_titulo(wid, 0)

    def pulsa_boton_del_titulo(self, wid, desde_la_derecha):
        """A click on a button of the title bar, counted from its right end:
        openbox puts close last, maximize and minimize before it."""
        self.activa(wid)
        x, y, ancho, _ = self._interior(wid)
        _, derecha, arriba, _ = self._bordes(wid)
        # Its buttons are squares about as high as the title bar.
        centro = x + ancho + derecha - 1 - arriba // 2 - desde_la_derecha * (arriba - 2)
        self.pulsa_en_la_pantalla(centro, y - arriba // 2)

    def propiedad(self, wid, nombre):
        """What xprop says of one property of the window."""
        return subprocess.run(["xprop", "-id", wid, nombre], env=self.entorno(), capture_output=True, text=True,
                              timeout=10).stdout

    def pulsa_en(self, wid, x, y):
        """A click at a point of the window's own area."""
        izquierda, arriba, _, _ = self._interior(wid)
        self.pulsa_en_la_pantalla(izquierda + x, arriba + y)

    def pulsa_en_la_pantalla(self, x, y):
        """A click at a point of the screen, once the pointer is there (xdotool's
        own --sync waits 15 s when the pointer is there already)."""
        self.xdotool("mousemove", str(x), str(y))
        self._espera(lambda: self.consulta("getmouselocation").stdout.startswith(f"x:{x} y:{y} "), 20,
                     f"el puntero no llega a {x},{y}")
        self.xdotool("click", "1")

    def abre_otra_ventana(self, titulo="Otra ventana"):
        """Another program's window, active: its id."""
        p = subprocess.Popen(["xmessage", "-title", titulo, titulo], env=self.entorno(),
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.procesos.append(p)
        return self.espera_ventana(titulo, p)

    def titulo(self, wid):
        return self.xdotool("getwindowname", wid).stdout.rstrip("\n")

    def activa(self, wid, segundos=60):
        """Asks again until the window has the focus: just mapped, it may not
        take it yet, and a request can be lost on a loaded machine."""
        # No one to ask without a window manager: the focus goes to it directly.
        pide = ("windowactivate", wid) if self.gestor else ("windowfocus", wid)
        self.hasta_que_tenga_el_foco(wid, lambda: self.xdotool(*pide), segundos)

    def tiene_el_foco(self, wid):
        """An X error (the focus on a window going away) is a no: the callers poll."""
        pregunta = "getactivewindow" if self.gestor else "getwindowfocus"
        return self.xdotool(pregunta).stdout.strip() == wid

    def hasta_que_tenga_el_foco(self, wid, pide, segundos=60):
        """Calls pide() until the window has the focus, a new try every two seconds."""
        limite = time.monotonic() + segundos
        while True:
            pide()
            espera = time.monotonic() + 2
            while time.monotonic() < espera:
                if self.tiene_el_foco(wid):
                    return
                time.sleep(0.05)
            if time.monotonic() > limite:
                raise FalloEscritorio(f"la ventana {wid} no toma el foco (tras {segundos} s)")

    def teclas(self, *teclas):
        self.xdotool("key", "--delay", "40", *teclas)

    def escribe(self, texto):
        self.xdotool("type", "--delay", "60", texto)

    def captura(self, archivo, wid=None):
        subprocess.run(["import", "-window", wid or "root", archivo], env=self.entorno(), check=True,
                       timeout=30)

    def imagen(self, wid):
        """What the window shows now."""
        r = subprocess.run(["import", "-window", wid, "-depth", "8", "ppm:-"], env=self.entorno(), capture_output=True,
                           check=True, timeout=30)
        return Imagen(r.stdout)


class Imagen:
    """A picture in the PPM (P6, 8 bits) form ImageMagick writes."""

    def __init__(self, ppm):
        m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", ppm)
        if not m:
            raise FalloEscritorio("captura en un formato inesperado")
        self.ancho, self.alto = int(m.group(1)), int(m.group(2))
        self.datos = ppm[m.end():]

    def pixel(self, x, y):
        i = 3 * (y * self.ancho + x)
        return tuple(self.datos[i:i + 3])

    def zona(self, x, y, ancho, alto):
        """The pixels of a rectangle, row by row."""
        return [self.pixel(i, j) for j in range(y, y + alto) for i in range(x, x + ancho)]
