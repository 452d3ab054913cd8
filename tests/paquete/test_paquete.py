"""The Debian package and the tarball that scripts/paquete makes: their
files, owners and modes, dependencies, stripped binaries, desktop entry and
icons, lintian, and the maintainer scripts run in a private mount namespace
(their own /etc and /var/lib), so the machine's groups and files stay as
they are."""
import glob
import gzip
import os
import re
import struct
import subprocess
import tarfile
import tempfile
import unittest

RAIZ = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DIR = os.environ.get("CV_PAQUETE_DIR", os.path.join(RAIZ, "build", "paquete"))
VERSION = os.environ.get("CV_VERSION", "")
CARPETA = "usr/lib/copiaventas"
DATOS = "/var/lib/copiaventas"
TAMANOS = (16, 22, 24, 32, 48, 64, 128, 256)
BINARIOS = ("copiaventas", "libmktv5.so", "libplataforma.so")


def corre(*orden, **opciones):
    r = subprocess.run(orden, capture_output=True, text=True, timeout=600, **opciones)
    if r.returncode != 0:
        raise AssertionError(f"{' '.join(orden)} falla ({r.returncode}):\n{r.stdout}{r.stderr}")
    return r.stdout


def unico(patron):
    hallados = glob.glob(os.path.join(DIR, patron))
    if len(hallados) != 1:
        raise AssertionError(f"se esperaba un {patron} en {DIR}, hay {hallados}")
    return hallados[0]


def dimensiones_png(ruta):
    with open(ruta, "rb") as f:
        cabeza = f.read(24)
    assert cabeza[:8] == b"\x89PNG\r\n\x1a\n", f"{ruta} no es PNG"
    return struct.unpack(">II", cabeza[16:24])


class Binarios:
    def sin_depuracion(self, ruta):
        secciones = corre("readelf", "-S", "-W", ruta)
        self.assertNotIn(".debug_", secciones, f"{ruta} lleva información de depuración")
        self.assertNotIn(".symtab", secciones, f"{ruta} no está despojado de símbolos")


class PaqueteDebian(unittest.TestCase, Binarios):
    @classmethod
    def setUpClass(cls):
        cls.deb = unico("copiaventas_*.deb")
        cls.temporal = tempfile.TemporaryDirectory(prefix="cv-paquete-")
        cls.raiz = os.path.join(cls.temporal.name, "raiz")
        corre("dpkg-deb", "-x", cls.deb, cls.raiz)
        # path -> (type, mode, owner, link target)
        cls.entradas = {}
        for linea in corre("dpkg-deb", "-c", cls.deb).splitlines():
            m = re.match(r"([dl-])([rwxsStT-]{9}) (\S+) +\d+ \S+ \S+ \./(\S*?)/?(?: -> (\S+))?$", linea)
            assert m, f"renglón de dpkg-deb -c que no se entiende: {linea}"
            tipo, permisos, dueno, ruta, destino = m.groups()
            cls.entradas[ruta] = (tipo, permisos, dueno, destino)

    @classmethod
    def tearDownClass(cls):
        cls.temporal.cleanup()

    def campo(self, nombre):
        return corre("dpkg-deb", "-f", self.deb, nombre).strip()

    def test_dependencias_mantenedor_y_descripcion(self):
        nombres = {re.sub(r"\s*\(.*\)", "", d).strip()
                   for grupo in self.campo("Depends").split(",") for d in grupo.split("|")}
        # From the binaries (dpkg-shlibdeps), then what they do not say.
        for falta in ("libc6", "libqt6core6", "libqt6gui6", "libqt6widgets6", "libmariadb3", "libsodium23",
                      "fonts-dejavu-core", "adduser"):
            self.assertIn(falta, nombres)
        self.assertNotIn("locales", nombres)
        self.assertRegex(self.campo("Maintainer"), r"^[^<>]+ <[^@\s<>]+@[^@\s<>]+>$")
        self.assertEqual(self.campo("Version"), VERSION or self.campo("Version"))
        descripcion = self.campo("Description").splitlines()
        self.assertTrue(descripcion[0].strip())
        self.assertGreater(len(descripcion), 3, "la descripción no tiene texto largo")

    def test_archivos_duenos_y_permisos(self):
        esperado = {
            CARPETA: ("d", "rwxr-xr-x", None),
            f"{CARPETA}/copiaventas": ("-", "rwxr-xr-x", None),
            f"{CARPETA}/libmktv5.so": ("-", "rw-r--r--", None),
            f"{CARPETA}/libplataforma.so": ("-", "rw-r--r--", None),
            f"{CARPETA}/copiaventas.xpm": ("-", "rw-r--r--", None),
            # The operator's two files: links into the group's folder.
            f"{CARPETA}/copiaventas.ini": ("l", "rwxrwxrwx", f"{DATOS}/copiaventas.ini"),
            f"{CARPETA}/mktv5.key": ("l", "rwxrwxrwx", f"{DATOS}/mktv5.key"),
            DATOS.lstrip("/"): ("d", "rwxr-xr-x", None),
            "usr/share/applications/copiaventas.desktop": ("-", "rw-r--r--", None),
            "usr/share/doc/copiaventas/copyright": ("-", "rw-r--r--", None),
            "usr/share/doc/copiaventas/changelog.gz": ("-", "rw-r--r--", None),
            "usr/share/doc/copiaventas/README.md": ("-", "rw-r--r--", None),
            "usr/share/doc/copiaventas/docs/operador.md": ("-", "rw-r--r--", None),
            "usr/share/icons/hicolor/scalable/apps/copiaventas.svg": ("-", "rw-r--r--", None),
        }
        for t in TAMANOS:
            esperado[f"usr/share/icons/hicolor/{t}x{t}/apps/copiaventas.png"] = ("-", "rw-r--r--", None)
        for ruta, (tipo, permisos, destino) in esperado.items():
            self.assertIn(ruta, self.entradas)
            t, p, _, d = self.entradas[ruta]
            self.assertEqual((t, p, d), (tipo, permisos, destino), ruta)
        # Nothing else in the program's folder, and nothing anybody but root may change.
        en_carpeta = {r for r in self.entradas if r.startswith(CARPETA + "/")}
        self.assertEqual(en_carpeta, {r for r in esperado if r.startswith(CARPETA + "/")})
        for ruta, (tipo, permisos, dueno, _) in self.entradas.items():
            self.assertEqual(dueno, "root/root", ruta)
            if tipo != "l":
                self.assertEqual(permisos[4] + permisos[7], "--", f"{ruta} se puede escribir sin ser root")
                self.assertNotIn("s", permisos.lower(), ruta)

    def test_binarios_sin_simbolos(self):
        for b in BINARIOS:
            self.sin_depuracion(os.path.join(self.raiz, CARPETA, b))

    def test_entrada_de_escritorio_e_iconos(self):
        with open(os.path.join(self.raiz, "usr/share/applications/copiaventas.desktop"), encoding="utf-8") as f:
            entrada = dict(re.findall(r"^(\w+)=(.*)$", f.read(), re.M))
        self.assertEqual(entrada["Exec"], f"/{CARPETA}/copiaventas")
        self.assertTrue(os.access(os.path.join(self.raiz, entrada["Exec"].lstrip("/")), os.X_OK))
        self.assertEqual(entrada["Path"], f"/{CARPETA}")
        self.assertEqual(entrada["Icon"], "copiaventas")
        self.assertEqual(entrada["Name"], "Copiar ventas a espejo")
        for t in TAMANOS:
            png = os.path.join(self.raiz, f"usr/share/icons/hicolor/{t}x{t}/apps/copiaventas.png")
            self.assertEqual(dimensiones_png(png), (t, t), png)
        with open(os.path.join(self.raiz, "usr/share/icons/hicolor/scalable/apps/copiaventas.svg")) as f:
            self.assertIn("<svg", f.read(200))

    def test_documentos(self):
        doc = os.path.join(self.raiz, "usr/share/doc/copiaventas")
        for copia, fuente in (("README.md", "README.md"), ("docs/operador.md", "docs/operador.md"),
                              ("docs/ventana.png", "docs/ventana.png")):
            with open(os.path.join(doc, copia), "rb") as a, open(os.path.join(RAIZ, fuente), "rb") as b:
                self.assertEqual(a.read(), b.read(), copia)
        with gzip.open(os.path.join(doc, "changelog.gz"), "rt", encoding="utf-8") as f:
            self.assertRegex(f.readline(), r"^copiaventas \(" + re.escape(self.campo("Version")) + r"\) ")
        with open(os.path.join(doc, "copyright"), encoding="utf-8") as f:
            self.assertTrue(f.readline().startswith("Format: https://www.debian.org/doc/packaging-manuals/"))

    def test_lintian_sin_errores_ni_avisos(self):
        r = subprocess.run(["lintian", "--allow-root", self.deb], capture_output=True, text=True, timeout=600)
        graves = [l for l in r.stdout.splitlines() if l.startswith(("E:", "W:"))]
        self.assertEqual(graves, [], r.stdout + r.stderr)
        self.assertIn(r.returncode, (0, 1), r.stderr)

    def test_scripts_del_mantenedor(self):
        """postinst makes the group, the folder (setgid, group-writable), the
        key and the empty settings file; a second configure changes nothing;
        remove keeps the operator's files, purge deletes them and the folder."""
        control = os.path.join(self.temporal.name, "control")
        corre("dpkg-deb", "-e", self.deb, control)
        aqui = tempfile.mkdtemp(dir=self.temporal.name)
        guion = f"""
set -eu
T={aqui}
cp -a /etc "$T/etc"
mkdir -p "$T/dpkg/updates" && : >"$T/dpkg/statoverride"
mount -t tmpfs tmpfs /var/lib
mount --bind "$T/etc" /etc
# From here on only the copies can change.
[ "$(stat -c %d:%i /etc)" = "$(stat -c %d:%i "$T/etc")" ]
export DPKG_ADMINDIR="$T/dpkg"
mkdir -p {DATOS}
estado() {{
  echo "== $1"
  getent group copiaventas | cut -d: -f1 || echo "sin grupo"
  cat "$DPKG_ADMINDIR/statoverride"
  if [ -d {DATOS} ]; then
    stat -c '%n %U:%G %a %s' {DATOS} {DATOS}/* 2>/dev/null || true
    [ -f {DATOS}/mktv5.key ] && sha256sum {DATOS}/mktv5.key | cut -c1-64
  else
    echo "sin carpeta"
  fi
}}
sh {control}/postinst configure; estado instalado
sh {control}/postinst configure; estado reconfigurado
echo 'Ruta de Tarvelo=/srv/tarvelo' >{DATOS}/copiaventas.ini
sh {control}/postrm remove; estado quitado
sh {control}/postrm purge; estado purgado
"""
        r = subprocess.run(["unshare", "-m", "--propagation", "private", "sh", "-c", guion],
                           capture_output=True, text=True, timeout=120)
        if r.returncode != 0 and "unshare failed" in r.stderr:
            self.skipTest(f"no hay espacios de montaje privados aquí: {r.stderr.strip()}")
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        partes = dict(re.findall(r"^== (\w+)\n(.*?)(?=^== |\Z)", r.stdout, re.M | re.S))

        instalado = partes["instalado"]
        self.assertRegex(instalado, r"(?m)^copiaventas$")
        self.assertIn(f"root copiaventas 2770 {DATOS}", instalado)
        self.assertIn(f"{DATOS} root:copiaventas 2770 ", instalado)
        self.assertIn(f"{DATOS}/mktv5.key root:copiaventas 640 32", instalado)
        self.assertIn(f"{DATOS}/copiaventas.ini root:copiaventas 660 0", instalado)
        clave = instalado.strip().splitlines()[-1]
        self.assertRegex(clave, r"^[0-9a-f]{64}$")
        self.assertEqual(partes["reconfigurado"], instalado, "un segundo configure cambia algo")

        quitado = partes["quitado"]
        self.assertIn(f"{DATOS}/copiaventas.ini root:copiaventas 660 29", quitado)
        self.assertIn(clave, quitado)
        purgado = partes["purgado"]
        self.assertIn("sin carpeta", purgado)
        self.assertNotIn(DATOS, purgado.replace("sin carpeta", ""))
        self.assertRegex(purgado, r"(?m)^copiaventas$", "el grupo se queda tras purgar")


class Tarball(unittest.TestCase, Binarios):
    def test_una_carpeta_con_binarios_sin_simbolos(self):
        tgz = unico("copiaventas-*.tar.gz")
        with tempfile.TemporaryDirectory(prefix="cv-tarball-") as t, tarfile.open(tgz) as tar:
            nombres = {m.name.rstrip("/") for m in tar.getmembers()}
            self.assertEqual(nombres, {"copiaventas"} | {f"copiaventas/{n}" for n in (
                *BINARIOS, "copiaventas.xpm", "copiaventas.desktop")})
            tar.extractall(t)
            for b in BINARIOS:
                self.sin_depuracion(os.path.join(t, "copiaventas", b))
            with open(os.path.join(t, "copiaventas", "copiaventas.desktop"), encoding="utf-8") as f:
                entrada = f.read()
            self.assertIn('Exec="/opt/copiaventas/copiaventas"', entrada)
            self.assertIn("Icon=/opt/copiaventas/copiaventas.xpm", entrada)


if __name__ == "__main__":
    unittest.main()
