/*
 * Exercises a settings store kept as key=value lines in a file called tarvelo.conf, using real
 * files in a temporary folder. BuscarRegistroTrv has to run first: it looks for the store in a
 * folder, and DatosTrv and GuardaDatosTrv then work on what the last search found, or raise an
 * error if it found nothing. The tests cover reading by key, replacing one line while the other
 * bytes stay as they were, and failures that must leave the file unchanged.
 */
#include "components/DelRegistro.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <cstdio>

#include "tests/apoyo/Componentes.h"

using mktv5::DelRegistro;
using prueba::CarpetaTemporal;
using prueba::LeeArchivo;
namespace err = plataforma::err;

namespace {

// GoogleTest builds this anew for each test, so neither a store found nor a file written in one
// test reaches the next.
class DelRegistroTest : public ::testing::Test {
protected:
    plataforma::Ref<DelRegistro> r = prueba::Crea<DelRegistro>("DelRegistro");
    CarpetaTemporal d;
    // Has to be declared after d, since members are initialized in order of declaration and this
    // one uses the folder.
    std::string almacen = d / "tarvelo.conf";

    void Abre(const std::string& contenido) {
        prueba::EscribeArchivo(almacen, contenido);
        // A failed ASSERT returns only from this helper, not from the test that called it.
        ASSERT_EQ(r->BuscarRegistroTrv(d.Ruta()), almacen);
    }
};

// Holds the awkward shapes of line together: a comment, a key in lower case, spaces around a value
// and around a key, a blank line, a value with its own equals signs, an empty value and a line
// with no equals sign.
const std::string ejemplo =
    "# Tarvelo\n"
    "servidor=caja1\n"
    "MySQLServer=  192.168.1.10  \n"
    "mysqlpuerto=3306\n"
    "\n"
    "Clave con igual=a=b=\n"
    "Vacia=\n"
    "sin igual\n"
    " MySQLUsuario =v1:abc+/==\n";

} // namespace

TEST_F(DelRegistroTest, BuscarRegistroTrvReconoceUnaInstalacion) {
    // An empty file is enough for the folder to count as an installation.
    prueba::EscribeArchivo(almacen, "");
    std::filesystem::create_directories(d / "vacia");
    std::filesystem::create_directories(d / "carpeta/tarvelo.conf");  // a folder, not the store

    struct Caso {
        std::string carpeta, resultado;
    };
    // A trailing slash gives the very same path. Where no store is found the answer is an empty
    // string, not an error.
    const Caso casos[] = {
        {d.Ruta(), almacen},
        {d.Ruta() + "/", almacen},
        {d / "vacia", ""},
        {d / "no-existe", ""},
        {d / "carpeta", ""},
        {"", ""},
        {"   ", ""},
    };
    for (const auto& c : casos) EXPECT_EQ(r->BuscarRegistroTrv(c.carpeta), c.resultado) << c.carpeta;
}

TEST_F(DelRegistroTest, SinInstalacionNoSeLeeNiSeEscribe) {
    // The message must name the call that has to come first, so the text is checked as well as the
    // number.
    auto esperado = [](const plataforma::Error& e) {
        EXPECT_EQ(e.Number(), err::ArgumentoNoValido);
        EXPECT_NE(e.Description().find("BuscarRegistroTrv"), std::string::npos) << e.Description();
    };
    esperado(prueba::ErrorDe([&] { r->DatosTrv("MySQLPuerto"); }));
    esperado(prueba::ErrorDe([&] { r->GuardaDatosTrv("MySQLPuerto", 3306); }));

    // A search that finds nothing forgets the store found before.
    Abre(ejemplo);
    EXPECT_EQ(r->BuscarRegistroTrv(d / "no-existe"), "");
    esperado(prueba::ErrorDe([&] { r->DatosTrv("servidor"); }));
    EXPECT_EQ(LeeArchivo(almacen), ejemplo);
}

TEST_F(DelRegistroTest, DatosTrvDeUnaTablaDeCasos) {
    Abre(ejemplo);
    // Keys match whatever their case and the spaces around them, and the value is all that follows
    // the first equals sign, so "Clave con igual=a=b=" gives "a=b=". A missing key, a comment and
    // a line without an equals sign give the same empty text as a key stored empty, so the caller
    // cannot tell them apart.
    const std::pair<const char*, const char*> casos[] = {
        {"servidor", "caja1"},
        {"SERVIDOR", "caja1"},
        {"MySQLServer", "  192.168.1.10  "},  // spaces kept
        {"MySQLPuerto", "3306"},
        {"Clave con igual", "a=b="},
        {"Vacia", ""},
        {"MySQLUsuario", "v1:abc+/=="},
        {"MySQLPassword", ""},  // not stored
        {"sin igual", ""},
        {"# Tarvelo", ""},
    };
    for (const auto& [clave, valor] : casos) EXPECT_EQ(r->DatosTrv(clave), valor) << clave;
}

TEST_F(DelRegistroTest, GuardaDatosTrvCambiaSoloSuLinea) {
    struct Caso {
        std::string nombre, antes, clave, valor, despues;
    };
    // An existing line keeps its key as it was spelled, so saving MYSQLUSUARIO changes only what
    // follows the equals sign in " MySQLUsuario =". A new key goes at the end with the line ending
    // the file already uses. If the last line has no ending, one is added first; otherwise the
    // result would be "servidor=caja1MySQLServer=caja1".
    const Caso casos[] = {
        {"clave existente", ejemplo, "MySQLServer", "srv",
         "# Tarvelo\nservidor=caja1\nMySQLServer=srv\nmysqlpuerto=3306\n\n"
         "Clave con igual=a=b=\nVacia=\nsin igual\n MySQLUsuario =v1:abc+/==\n"},
        {"otra mayúscula, espacios exactos", ejemplo, "MYSQLUSUARIO", "  v1:xyz  ",
         "# Tarvelo\nservidor=caja1\nMySQLServer=  192.168.1.10  \nmysqlpuerto=3306\n\n"
         "Clave con igual=a=b=\nVacia=\nsin igual\n MySQLUsuario =  v1:xyz  \n"},
        {"clave nueva, al final", ejemplo, "MySQLPassword", "v1:QUJD",
         ejemplo + "MySQLPassword=v1:QUJD\n"},
        {"almacén vacío", "", "MySQLServer", " ", "MySQLServer= \n"},
        {"fines de línea de Windows", "servidor=caja1\r\n", "MySQLServer", "caja1",
         "servidor=caja1\r\nMySQLServer=caja1\r\n"},
        {"sin fin de línea al final", "servidor=caja1", "MySQLServer", "caja1",
         "servidor=caja1\nMySQLServer=caja1\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Abre(c.antes);
        r->GuardaDatosTrv(c.clave, c.valor);
        EXPECT_EQ(LeeArchivo(almacen), c.despues);
        // For the row with Windows endings this also shows that the carriage return is not part of
        // the value: the line ends in "caja1\r\n" and the reading gives "caja1".
        EXPECT_EQ(r->DatosTrv(c.clave), c.valor);
        EXPECT_EQ(d.Nombres(), (std::set<std::string>{"tarvelo.conf"}));  // no temporary left
    }
}

TEST_F(DelRegistroTest, GuardaDatosTrvDeUnEnteroEnCifras) {
    Abre("MySQLPuerto=0\n");
    // Every write replaces the one before on the same line, so going from "-2147483648" or back to
    // a shorter number must leave no digits behind.
    const std::pair<int32_t, const char*> casos[] = {
        {3306, "3306"}, {0, "0"}, {-5, "-5"}, {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"}};
    for (const auto& [numero, texto] : casos) {
        r->GuardaDatosTrv("MySQLPuerto", numero);
        EXPECT_EQ(r->DatosTrv("MySQLPuerto"), texto);
        EXPECT_EQ(LeeArchivo(almacen), std::string("MySQLPuerto=") + texto + "\n");
    }
}

TEST_F(DelRegistroTest, GuardaDatosTrvRechazaUnSaltoDeLineaSinTocarElAlmacen) {
    Abre(ejemplo);
    // Written as given, the first value would add a second line that sets MySQLServer. The key
    // "MySQLServer=x" with value "y" would make the line "MySQLServer=x=y", which reads back as
    // MySQLServer with "x=y", and "#x" would become a comment.
    const std::pair<std::string, std::string> casos[] = {
        {"MySQLPassword", "v1:a\nMySQLServer=otro"}, {"MySQLServer", "x\r"},
        {"MySQL\nServer", "x"}, {"MySQLServer=x", "y"}, {"", "x"}, {"#x", "y"},
    };
    for (const auto& [clave, valor] : casos) {
        auto e = prueba::ErrorDe([&] { r->GuardaDatosTrv(clave, valor); });
        EXPECT_EQ(e.Number(), err::ArgumentoNoValido) << clave;
        EXPECT_NE(e.Description().find("El archivo no se ha cambiado."), std::string::npos);
    }
    EXPECT_EQ(LeeArchivo(almacen), ejemplo);
    EXPECT_EQ(d.Nombres(), (std::set<std::string>{"tarvelo.conf"}));
}

// The installation's folder gone, and a file in its place: the write fails
// with the path and the system's reason, in Spanish.
TEST_F(DelRegistroTest, UnAlmacenQueNoSePuedeEscribirEsUnError) {
    // The system's part of the message follows the locale, so this must be in place before the
    // write fails.
    prueba::LocaleEspanol es;
    std::filesystem::create_directories(d / "tarvelo");
    prueba::EscribeArchivo(d / "tarvelo/tarvelo.conf", "servidor=caja1\n");
    ASSERT_EQ(r->BuscarRegistroTrv(d / "tarvelo"), d / "tarvelo/tarvelo.conf");
    std::filesystem::remove_all(d / "tarvelo");
    // The store was found while its folder existed, so the component still holds the path. With a
    // plain file where the folder was, opening that path fails even for root, which a test based
    // on permissions could not ensure.
    prueba::EscribeArchivo(d / "tarvelo", "");

    auto e = prueba::ErrorDe([&] { r->GuardaDatosTrv("MySQLPuerto", 3306); });
    EXPECT_EQ(e.Number(), err::ErrorAccesoArchivo);
    EXPECT_EQ(e.Description(), "No se puede escribir el archivo " + (d / "tarvelo/tarvelo.conf") +
                                   ": No es un directorio");
}

// A store that is a FIFO is refused at once, rather than waited on.
TEST(DelRegistroTuberia, UnAlmacenQueEsUnaTuberiaSeRechaza) {
    prueba::CarpetaTemporal d;
    // Opening a FIFO to read normally blocks until someone opens it to write, and nobody does
    // here, so a plain open would hang the test.
    ASSERT_EQ(::mkfifo((d / "tarvelo.conf").c_str(), 0600), 0);
    auto r = prueba::Crea<mktv5::DelRegistro>("DelRegistro");
    // The search itself raises the error, unlike a folder named tarvelo.conf, for which it returns
    // an empty string.
    auto e = prueba::ErrorDe([&] { r->BuscarRegistroTrv(d.Ruta()); });
    EXPECT_EQ(e.Number(), plataforma::err::ErrorAccesoArchivo);
    EXPECT_NE(e.Description().find("es una tubería (FIFO)"), std::string::npos) << e.Description();
}
