"""Databases, the installed program's folder and the point-of-sale folder
for the tests and the benchmark that run the installed program.

The private server comes from scripts/test (or scripts/servidor-mariadb):
CV_MARIADB_SERVIDOR, _PUERTO, _USUARIO, _CLAVE in the environment. The
databases are reached with the mariadb client; its password goes through a
private option file, never the command line.
"""
import os
import re
import shutil
import subprocess
import tempfile

RAIZ = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TABLAS = ("tickets", "ticketsdetalle", "historicoalmacen")


class Servidor:
    def __init__(self):
        try:
            self.servidor = os.environ["CV_MARIADB_SERVIDOR"]
            self.puerto = int(os.environ["CV_MARIADB_PUERTO"])
            self.usuario = os.environ["CV_MARIADB_USUARIO"]
            self.clave = os.environ["CV_MARIADB_CLAVE"]
            self.usuario_tls = os.environ["CV_MARIADB_USUARIO_TLS"]  # same password, REQUIRE SSL
        except KeyError as e:
            raise SystemExit(f"falta {e.args[0]}: ejecute las pruebas con scripts/test") from None
        fd, self.opciones = tempfile.mkstemp(prefix="cv-cliente-", suffix=".cnf")
        with os.fdopen(fd, "w") as f:
            f.write(f"[client]\nhost={self.servidor}\nport={self.puerto}\nuser={self.usuario}\n"
                    f"password={self.clave}\ndefault-character-set=utf8mb4\n")

    def cierra(self):
        if os.path.exists(self.opciones):
            os.unlink(self.opciones)

    def cliente(self, base=None):
        orden = ["mariadb", f"--defaults-file={self.opciones}", "--batch", "--skip-column-names"]
        return orden + ([base] if base else [])

    def sql(self, consulta, base=None):
        """The rows, each a list of texts (NULL as None)."""
        r = subprocess.run(self.cliente(base), input=consulta, capture_output=True, text=True, timeout=600)
        if r.returncode != 0:
            raise AssertionError(f"SQL rechazado: {r.stderr.strip()}\n{consulta[:300]}")
        filas = []
        for linea in r.stdout.splitlines():
            filas.append([None if v == "NULL" else v for v in linea.split("\t")])
        return filas

    def escalar(self, consulta, base=None):
        return self.sql(consulta, base)[0][0]

    def carga(self, base, script):
        """Runs an SQL script (bytes or text) on a database."""
        datos = script if isinstance(script, bytes) else script.encode()
        r = subprocess.run(self.cliente(base), input=datos, capture_output=True, timeout=900)
        if r.returncode != 0:
            raise AssertionError(f"el script SQL falla: {r.stderr.decode(errors='replace').strip()}")

    def crea_base(self, nombre):
        self.sql(f"DROP DATABASE IF EXISTS `{nombre}`; CREATE DATABASE `{nombre}` CHARACTER SET utf8mb4")

    def borra_base(self, nombre):
        self.sql(f"DROP DATABASE IF EXISTS `{nombre}`")

    def cuenta(self, base, tabla):
        return int(self.escalar(f"SELECT COUNT(*) FROM `{base}`.`{tabla}`"))


def datos_demo(*opciones):
    """The SQL of scripts/datos-demo with those options."""
    r = subprocess.run([os.path.join(RAIZ, "scripts", "datos-demo"), *opciones], capture_output=True,
                       check=True, timeout=600)
    return r.stdout


def copia_limpia(servidor, origen, destino, desde, hasta):
    """What a clean copy of the range gives: the range's tickets, their lines,
    and the stock rows those lines point to, into empty tables of `destino`."""
    servidor.crea_base(destino)
    rango = f"t.Fecha >= '{desde}' AND t.Fecha <= '{hasta}'"
    servidor.sql(f"""
        CREATE TABLE `{destino}`.tickets LIKE `{origen}`.tickets;
        CREATE TABLE `{destino}`.ticketsdetalle LIKE `{origen}`.ticketsdetalle;
        CREATE TABLE `{destino}`.historicoalmacen LIKE `{origen}`.historicoalmacen;
        INSERT INTO `{destino}`.tickets SELECT t.* FROM `{origen}`.tickets t WHERE {rango};
        INSERT INTO `{destino}`.ticketsdetalle SELECT d.* FROM `{origen}`.ticketsdetalle d
            JOIN `{origen}`.tickets t ON d.IdTicket = t.Id WHERE {rango};
        INSERT INTO `{destino}`.historicoalmacen SELECT h.* FROM `{origen}`.historicoalmacen h
            WHERE h.Id IN (SELECT d.IdKardex FROM `{origen}`.ticketsdetalle d
                           JOIN `{origen}`.tickets t ON d.IdTicket = t.Id WHERE {rango});
    """)


def diferencias(servidor, base_a, base_b):
    """Per table, what tells the two databases apart, byte for byte over whole
    rows (an empty list when they hold the same rows)."""
    avisos = []
    for t in TABLAS:
        na, nb = servidor.cuenta(base_a, t), servidor.cuenta(base_b, t)
        ca = servidor.sql(f"CHECKSUM TABLE `{base_a}`.`{t}` EXTENDED")[0][1]
        cb = servidor.sql(f"CHECKSUM TABLE `{base_b}`.`{t}` EXTENDED")[0][1]
        if na != nb or ca != cb:
            solo_a = servidor.sql(f"SELECT Id FROM `{base_a}`.`{t}` WHERE Id NOT IN "
                                  f"(SELECT Id FROM `{base_b}`.`{t}`) ORDER BY Id LIMIT 5")
            solo_b = servidor.sql(f"SELECT Id FROM `{base_b}`.`{t}` WHERE Id NOT IN "
                                  f"(SELECT Id FROM `{base_a}`.`{t}`) ORDER BY Id LIMIT 5")
            avisos.append(f"{t}: {na} filas en {base_a}, {nb} en {base_b}; suma {ca} frente a {cb}; "
                          f"Id solo en {base_a}: {[f[0] for f in solo_a]}, solo en {base_b}: "
                          f"{[f[0] for f in solo_b]}")
    return avisos


MODO_MYSQL8 = ("ONLY_FULL_GROUP_BY,STRICT_TRANS_TABLES,NO_ZERO_IN_DATE,NO_ZERO_DATE,ERROR_FOR_DIVISION_BY_ZERO,"
               "NO_ENGINE_SUBSTITUTION")


def cuenta_estricta(servidor):
    """(user, password) of an account whose sessions start in MySQL 8's
    default sql_mode. init_connect runs for accounts without SUPER only, and
    changes the mode of this one's alone."""
    servidor.sql(f"""
        CREATE USER IF NOT EXISTS 'cv_estricto'@'127.0.0.1' IDENTIFIED BY 'estricto';
        GRANT SELECT, INSERT, UPDATE, DELETE, CREATE, DROP, ALTER, INDEX ON *.* TO 'cv_estricto'@'127.0.0.1';
        SET GLOBAL init_connect='SET SESSION sql_mode=IF(USER() LIKE ''cv\\\\_estricto@%'', ''{MODO_MYSQL8}'', @@SESSION.sql_mode)';
    """)
    return "cv_estricto", "estricto"


def filas_en_hex(servidor, base, tabla):
    """Whole rows ordered by Id, each column (invisible ones too) as the hex
    of its bytes or NULL."""
    columnas = [c[0] for c in servidor.sql(
        f"SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA='{base}' "
        f"AND TABLE_NAME='{tabla}' ORDER BY ORDINAL_POSITION")]
    lista = ",".join(f"IFNULL(HEX(CAST(`{c}` AS BINARY)),'NULL')" for c in columnas)
    return servidor.sql(f"SELECT CONCAT_WS('|',{lista}) FROM `{base}`.`{tabla}` ORDER BY Id")


class Carpetas:
    """A copy of the installed program and a point-of-sale folder, in a
    temporary folder of their own."""

    def __init__(self, instalado, prefijo="cv-e2e-", programa="copiaventas"):
        self.temporal = tempfile.mkdtemp(prefix=prefijo)
        self.app = os.path.join(self.temporal, "copiaventas")
        shutil.copytree(instalado, self.app, symlinks=True)
        self.programa = os.path.join(self.app, programa)
        self.ini = os.path.join(self.app, "copiaventas.ini")
        self.tarvelo = os.path.join(self.temporal, "Tarvelo")
        os.makedirs(self.tarvelo)

    def borra(self):
        shutil.rmtree(self.temporal, ignore_errors=True)

    def escribe_almacen(self, carpeta, entradas):
        with open(os.path.join(carpeta, "tarvelo.conf"), "w", encoding="utf-8") as f:
            f.write("# Tarvelo\n" + "".join(f"{k}={v}\n" for k, v in entradas.items()))

    def escribe_ini(self, secciones):
        with open(self.ini, "w", encoding="utf-8") as f:
            for s, claves in secciones.items():
                f.write(f"[{s}]\n" + "".join(f"{k}={v}\n" for k, v in claves.items()) + "\n")


def lee_ini(ruta):
    """Sections in file order, each a list of (key, value) in file order."""
    secciones = []
    with open(ruta, encoding="utf-8") as f:
        for linea in f.read().splitlines():
            m = re.match(r"\s*\[(.*)\]\s*$", linea)
            if m:
                secciones.append((m.group(1), []))
            elif "=" in linea and secciones and not linea.lstrip().startswith((";", "#")):
                k, v = linea.split("=", 1)
                secciones[-1][1].append((k.strip(), v))
    return secciones


def lee_almacen(carpeta):
    entradas = {}
    with open(os.path.join(carpeta, "tarvelo.conf"), encoding="utf-8") as f:
        for linea in f.read().splitlines():
            if "=" in linea and not linea.lstrip().startswith("#"):
                k, v = linea.split("=", 1)
                entradas[k.strip()] = v
    return entradas


def copias_en_memoria(pid, texto):
    """How many times `texto` stands in the process's writable memory (read
    as root: the program cannot be traced by anyone else)."""
    copias = 0
    with open(f"/proc/{pid}/maps") as mapas, open(f"/proc/{pid}/mem", "rb", 0) as memoria:
        for linea in mapas:
            campos = linea.split()
            if "rw" not in campos[1][:2]:
                continue
            desde, hasta = (int(x, 16) for x in campos[0].split("-"))
            try:
                memoria.seek(desde)
                bloque = memoria.read(hasta - desde)
            except (OSError, ValueError, OverflowError):
                continue
            copias += bloque.count(texto)
    return copias
