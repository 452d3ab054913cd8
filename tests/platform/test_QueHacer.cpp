/*
 * Checks the line of advice that QueHacer gives an operator for an Error: which piece of
 * configuration, permission or folder to put right, or no line when there is nothing to advise.
 * The choice depends on the error's number, on its Procedencia (the database, file or entry it
 * came from) and on an Entorno with the ini file, user, folder, group and system. De and Base
 * build the errors, and fixed Entornos keep the expected wording independent of the machine. The
 * tests of EntornoDe, in contrast, read the real file system and user.
 */
#include "platform/QueHacer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

#include "tests/apoyo/CarpetaTemporal.h"

using namespace plataforma;

namespace {

// Without donde the error says nothing of its origin, which changes the advice: 1046 then names
// both sections, and 2013 gets no line.
Error De(int32_t numero, Procedencia donde = {}) {
    Error e(numero, "descripción");
    e.Donde() = std::move(donde);
    return e;
}
// alConectar marks an error raised while connecting, before anything was copied: 2013 from the
// mirror advises copying again, but with alConectar it gives no line.
Procedencia Base(const char* base, const char* servidor, const char* nombre, bool alConectar = false) {
    Procedencia d;
    d.base = base;
    d.servidor = servidor;
    d.baseDatos = nombre;
    d.alConectar = alConectar;
    return d;
}
// The first name picks the section of the ini file that the advice points to: ORIGEN gives
// [Origen], ESPEJO gives [Espejo].
const Procedencia Origen = Base("ORIGEN", "srv", "tpv");
const Procedencia Espejo = Base("ESPEJO", "srv", "tpv_espejo");
// In order: ini file, user, folder, the folder's group. The system is left to its default, for
// which the expected lines name libmktv5.so and sudo commands.
const Entorno Aqui{"copiaventas.ini", "ana", "", "copiaventas"};

struct Caso {
    const char* nombre;
    Error error;
    std::vector<std::string> dice;  // pieces the line holds; none: no line
};

TEST(QueHacer, UnaLineaPorErrorQueElOperadorEncuentra) {
    // Endings shared by several cases below; ini carries the file name given in Aqui, so the two
    // must change together.
    const std::string ini = "del archivo de configuración copiaventas.ini";
    const std::string completa = "las filas ya copiadas se quedan en el espejo; copie otra vez el mismo rango "
                                 "de fechas y la copia se completará.";
    // The same number can need different advice: 1146 from the mirror asks for its tables to be
    // made, while from the origin it means that the ini file names the wrong database. 75 has no
    // line here because no file came with it; ArchivoQueNoSePuedeEscribir gives it one.
    const Caso casos[] = {
        {"sin base elegida, del espejo", De(1046, Espejo),
         {"Escriba el nombre de la base de datos en «Base de datos» de la sección [Espejo] " + ini + "."}},
        {"sin base elegida, sin saber cuál", De(1046), {"«Base de datos» de la sección [Origen] o [Espejo] " + ini}},
        {"acceso denegado al origen", De(1045, Origen),
         {"«Usuario» y «Passw» de la sección [Origen] " + ini, "MySQLUsuario y MySQLPassword del almacén de Tarvelo"}},
        {"acceso denegado al espejo", De(1045, Espejo),
         {"«Usuario» y «Passw» de la sección [Espejo] " + ini, "sin ellos valen los del origen"}},
        {"sin permiso en la base", De(1044, Espejo),
         {"SELECT en el origen y de SELECT e INSERT en el espejo", "GRANT", "sección [Espejo]"}},
        {"orden no permitida", De(1142, Espejo), {"SELECT e INSERT en el espejo", "sección [Espejo]"}},
        {"base desconocida", De(1049, Origen),
         {"El servidor no tiene esa base de datos", "«Base de datos» de la sección [Origen] " + ini}},
        {"tabla que falta en el espejo", De(1146, Espejo),
         {"El espejo debe tener las tablas tickets, ticketsdetalle e historicoalmacen", "SHOW CREATE TABLE"}},
        {"columna que falta en el espejo", De(1054, Espejo), {"con las mismas columnas que el origen"}},
        {"tabla que falta en el origen", De(1146, Origen),
         {"«Base de datos» de la sección [Origen] " + ini + " nombra la base de datos de Tarvelo"}},
        {"conexión perdida en la copia", De(2013, Espejo), {"Se perdió la conexión con el servidor", completa}},
        {"servidor que se fue", De(2006, Origen), {"Se perdió la conexión", completa}},
        {"solo lectura", De(1290, Espejo), {"solo lectura", completa}},
        {"clave duplicada: otra copia", De(1062, Espejo), {"Otra copia escribía a la vez en el espejo", completa}},
        {"conexión perdida fuera de la copia", De(2013), {}},
        {"clave duplicada fuera de la copia", De(1062), {}},
        {"conexión perdida al conectar", De(2013, Base("ESPEJO", "srv", "tpv_espejo", true)), {}},
        {"credencial sin nombre de entrada", De(513), {"Borre la entrada MySQLUsuario o MySQLPassword"}},
        {"archivo de otro error", De(75), {}},
        {"error sin consejo", De(91, Espejo), {}},
        {"error de la plataforma", De(13), {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::string linea = QueHacer(c.error, Aqui);
        // With no pieces the loop below checks nothing, so the missing line needs a check of its
        // own.
        if (c.dice.empty()) {
            EXPECT_EQ(linea, "");
        }
        for (const auto& pieza : c.dice) EXPECT_NE(linea.find(pieza), std::string::npos) << linea;
        EXPECT_EQ(linea.find('\n'), std::string::npos) << "una sola línea";
    }
}

TEST(QueHacer, CredencialQueNoSeDescifra) {
    for (const char* entrada : {"MySQLUsuario", "MySQLPassword"}) {
        Procedencia d;
        d.entrada = entrada;
        // A known entry is the one named; the 513 without an entry in the table above names both.
        EXPECT_EQ(QueHacer(De(513, d), Aqui),
                  std::string("Borre la entrada ") + entrada +
                      " del almacén de Tarvelo (tarvelo.conf) para que el programa la vuelva a rellenar, o "
                      "escríbala de nuevo; el archivo de clave mktv5.key debe ir siempre con la instalación, "
                      "junto a libmktv5.so (también en sus copias y traslados): sin él no se pueden leer las "
                      "credenciales cifradas.");
    }
}

TEST(QueHacer, LaBibliotecaDeComponentes) {
    EXPECT_EQ(QueHacer(De(429), Aqui), "Instale de nuevo el programa: la biblioteca de componentes libmktv5.so "
                                       "debe estar en la carpeta del programa.");
}

// The folder of the file that could not be written, and whose it must be:
// its group when there is one to join, else its owner.
TEST(QueHacer, ArchivoQueNoSePuedeEscribir) {
    Procedencia d;
    d.archivo = "/opt/copiaventas/copiaventas.ini";
    // The folder in the line is archivo without its file name. A folder of group root is treated
    // like one whose group is not known: the advice is to change the owner, not to join root. When
    // the user is not known, USUARIO stands in its place.
    const std::pair<Entorno, std::string> casos[] = {
        {Aqui, "El usuario ana debe poder leer y escribir en la carpeta /opt/copiaventas: debe ser su dueño o "
               "pertenecer a su grupo copiaventas (sudo adduser ana copiaventas, y vuelva a entrar en la sesión)."},
        {{"copiaventas.ini", "ana", "", "root"},
         "El usuario ana debe poder leer y escribir en la carpeta /opt/copiaventas: hágalo dueño de ella "
         "(sudo chown -R ana: /opt/copiaventas)."},
        {{"copiaventas.ini", "", "", ""},
         "El usuario USUARIO debe poder leer y escribir en la carpeta /opt/copiaventas: hágalo dueño de ella "
         "(sudo chown -R USUARIO: /opt/copiaventas)."},
    };
    for (const auto& [entorno, linea] : casos) EXPECT_EQ(QueHacer(De(75, d), entorno), linea);
}

// Windows has no group to join nor commands to type: the advice names the
// component library's file and Explorer's security tab.
TEST(QueHacer, LasPalabrasDeWindows) {
    // The folder is given outright, because this test also runs where a backslash does not
    // separate folders.
    const Entorno en{"copiaventas.ini", "ana", "C:\\Users\\ana\\CopiaVentas", "", Sistema::Windows};
    Procedencia d;
    d.archivo = "C:\\Users\\ana\\CopiaVentas\\copiaventas.ini";
    EXPECT_EQ(QueHacer(De(75, d), en),
              "El usuario ana debe poder leer y escribir en la carpeta C:\\Users\\ana\\CopiaVentas: instale el "
              "programa en una carpeta de la que sea dueño (como la que propone el instalador), o dele permiso "
              "de Modificar en Propiedades → Seguridad de la carpeta.");
    EXPECT_EQ(QueHacer(De(429), en), "Instale de nuevo el programa: la biblioteca de componentes mktv5.dll "
                                     "debe estar en la carpeta del programa.");
    // This error carries no entry, so just the part that changes with the system is compared.
    const std::string clave = QueHacer(De(513), en);
    EXPECT_NE(clave.find("mktv5.key debe ir siempre con la instalación, junto a mktv5.dll ("), std::string::npos)
        << clave;
}

// The folder named is where the file really lies: the link beside the
// program may point into the package's shared folder.
TEST(QueHacer, ArchivoEnlazadoNombraLaCarpetaDeDestino) {
    Entorno en{"copiaventas.ini", "ana", "/var/lib/copiaventas", "copiaventas"};
    Procedencia d;
    d.archivo = "/opt/copiaventas/copiaventas.ini";
    // A folder in the Entorno wins over that of archivo, so nothing of the link's own path may be
    // left in the line.
    EXPECT_EQ(QueHacer(De(75, d), en).find("/opt/"), std::string::npos);
    EXPECT_NE(QueHacer(De(75, d), en).find("en la carpeta /var/lib/copiaventas: "), std::string::npos);

    prueba::CarpetaTemporal programa, datos;
    std::filesystem::create_directory(datos / "sub");
    // A relative target counts from the folder of the link, so this one needs both temporary
    // folders to have the same parent.
    std::filesystem::create_symlink("../" + std::filesystem::path(datos.Ruta()).filename().string() +
                                        "/sub/copiaventas.ini",
                                    programa / "intermedio.ini");
    // A second link on top of the first: copiaventas.ini leads to intermedio.ini and that to sub,
    // so following a single step would name the wrong folder. The last file is not created, so a
    // lookup that demands an existing file would fail.
    std::filesystem::create_symlink(programa / "intermedio.ini", programa / "copiaventas.ini");
    d.archivo = programa / "copiaventas.ini";
    EXPECT_EQ(EntornoDe(De(75, d)).carpeta, datos / "sub");  // the target need not exist
}

TEST(QueHacer, EntornoDeEsteEquipo) {
    Procedencia d;
    // A file right under the root: cutting off its name must leave "/", not an empty folder.
    d.archivo = "/copiaventas.ini";
    const Entorno e = EntornoDe(De(75, d));
    // The ini file is named after the running program, here the test itself, so renaming the
    // test's executable breaks this check.
    EXPECT_EQ(e.archivoIni, "test_QueHacer.ini");
    EXPECT_EQ(e.carpeta, "/");
    EXPECT_FALSE(e.usuario.empty());
    EXPECT_EQ(e.grupoCarpeta, "root");  // the root folder's
    // An error without a file has no folder whose group could be looked up.
    EXPECT_EQ(EntornoDe(De(1046)).grupoCarpeta, "");
}

TEST(QueHacer, LaBaseDeDondeVino) {
    EXPECT_EQ(LineaDeProcedencia(Espejo), "Base de datos ESPEJO (servidor «srv», base de datos «tpv_espejo»).");
    // The name of the base is enough for a line; an unknown server or database shows as empty
    // quotes. Without that name there is no line.
    EXPECT_EQ(LineaDeProcedencia(Base("ORIGEN", "", "")), "Base de datos ORIGEN (servidor «», base de datos «»).");
    EXPECT_EQ(LineaDeProcedencia({}), "");
}

} // namespace
