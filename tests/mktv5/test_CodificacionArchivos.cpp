// Settings files and stores brought from Windows: Windows-1252 with CRLF,
// or UTF-8 with a byte order mark. They are read as they are, and what is
// added keeps the file's encoding and line ends.
#include <gtest/gtest.h>

#include "components/DelRegistro.h"
#include "components/libMKRA.h"
#include "tests/apoyo/Componentes.h"

using prueba::CarpetaTemporal;
using prueba::LeeArchivo;
namespace err = plataforma::err;

namespace {

// Whole file contents as raw bytes, so a comparison with despues also catches a changed line end,
// a lost byte order mark or a moved line.
struct Archivo {
    const char* nombre;
    std::string antes, despues;
};

// The same settings file in both encodings, before and after the writes of
// the test below. ("\xF1" "a": a hex escape would swallow the "a".)
const Archivo Inis[] = {
    {"Windows-1252",
     "; Configuraci\xF3n de copiaventas\r\n"
     "[Conexi\xF3n]\r\n"
     "Ruta de Tarvelo=C:\\Tarvelo A\xF1o\r\n"
     "\r\n"
     "[Origen]\r\n"
     "Servidor=caja\xF1" "a\r\n"
     "Usuario=Jos\xE9\r\n"
     "; \x93no tocar\x94\r\n",
     "; Configuraci\xF3n de copiaventas\r\n"
     "[Conexi\xF3n]\r\n"
     "Ruta de Tarvelo=C:\\Tarvelo A\xF1o\r\n"
     "Contrase\xF1" "a=\x80\r\n"
     "\r\n"
     "[Origen]\r\n"
     "Servidor=caja\xF1" "a\r\n"
     "Usuario=N\xFA\xF1" "ez\r\n"
     "Puerto=3306\r\n"
     "; \x93no tocar\x94\r\n"
     "\r\n"
     "[Espejo]\r\n"
     "Base de datos=DATO VAC\xCDO\r\n"},
    {"UTF-8 con BOM",
     "\xEF\xBB\xBF; Configuración de copiaventas\r\n"
     "[Conexión]\r\n"
     "Ruta de Tarvelo=C:\\Tarvelo Año\r\n"
     "\r\n"
     "[Origen]\r\n"
     "Servidor=cajaña\r\n"
     "Usuario=José\r\n"
     "; “no tocar”\r\n",
     "\xEF\xBB\xBF; Configuración de copiaventas\r\n"
     "[Conexión]\r\n"
     "Ruta de Tarvelo=C:\\Tarvelo Año\r\n"
     "Contraseña=€\r\n"
     "\r\n"
     "[Origen]\r\n"
     "Servidor=cajaña\r\n"
     "Usuario=Núñez\r\n"
     "Puerto=3306\r\n"
     "; “no tocar”\r\n"
     "\r\n"
     "[Espejo]\r\n"
     "Base de datos=DATO VACÍO\r\n"},
};

// A key already there is replaced on its own line (MySQLPuerto), and a new one goes after the last
// line (MySQLServer). The literals are split before "Centro" too, since C is a hex digit and would
// join the \x93 escape.
const Archivo Almacenes[] = {
    {"Windows-1252",
     "# Configuraci\xF3n de Tarvelo\r\n"
     "servidor=caja\xF1" "a\r\n"
     "MySQLPuerto=0\r\n"
     "Sucursal=\x93" "Centro\x94\r\n",
     "# Configuraci\xF3n de Tarvelo\r\n"
     "servidor=caja\xF1" "a\r\n"
     "MySQLPuerto=3306\r\n"
     "Sucursal=\x93" "Centro\x94\r\n"
     "MySQLServer=caja\xF1" "a\r\n"},
    {"UTF-8 con BOM",
     "\xEF\xBB\xBF# Configuración de Tarvelo\r\n"
     "servidor=cajaña\r\n"
     "MySQLPuerto=0\r\n"
     "Sucursal=“Centro”\r\n",
     "\xEF\xBB\xBF# Configuración de Tarvelo\r\n"
     "servidor=cajaña\r\n"
     "MySQLPuerto=3306\r\n"
     "Sucursal=“Centro”\r\n"
     "MySQLServer=cajaña\r\n"},
};

// Both components work in one temporary folder, fresh for each test. The folder must stay declared
// before the two paths, because members are initialized in that order and the paths are built from
// it.
class CodificacionArchivos : public ::testing::Test {
protected:
    plataforma::Ref<mktv5::libMKRA> u = prueba::Crea<mktv5::libMKRA>("libMKRA");
    plataforma::Ref<mktv5::DelRegistro> r = prueba::Crea<mktv5::DelRegistro>("DelRegistro");
    CarpetaTemporal d;
    std::string ini = d / "copiaventas.ini";
    std::string almacen = d / "tarvelo.conf";

    // Writes the store and has r locate it, which must come before DatosTrv and GuardaDatosTrv
    // because those take no path. A failed ASSERT here leaves only this helper, not the test that
    // called it.
    void AbreAlmacen(const std::string& contenido) {
        prueba::EscribeArchivo(almacen, contenido);
        std::string carpeta = d.Ruta();
        ASSERT_EQ(r->BuscarRegistroTrv(carpeta), almacen);
    }
};

} // namespace

TEST_F(CodificacionArchivos, ElIniSeReconoceYLoAnadidoVaEnSuCodificacion) {
    for (const auto& a : Inis) {
        SCOPED_TRACE(a.nombre);
        prueba::EscribeArchivo(ini, a.antes);
        EXPECT_EQ(u->LeeIni("Conexión", "Ruta de Tarvelo", ini), "C:\\Tarvelo Año");
        // Section and key match whatever their case, the accented Ó included, which in the
        // Windows-1252 file is a different single byte from ó.
        EXPECT_EQ(u->LeeIni("CONEXIÓN", "ruta de tarvelo", ini), "C:\\Tarvelo Año");
        EXPECT_EQ(u->LeeIni("Origen", "Servidor", ini), "cajaña");

        // The writes build on one another, and despues is the file after all four. Puerto lands
        // after Usuario but before the comment that closes the section, and Contraseña before the
        // blank line that ends its own.
        const std::tuple<const char*, const char*, const char*> escrituras[] = {
            {"Origen", "Puerto", "3306"},                // new key after the last of its section
            {"Origen", "Usuario", "Núñez"},              // a value replaced
            {"Espejo", "Base de datos", "DATO VACÍO"},   // a new section
            {"Conexión", "Contraseña", "€"},             // accented name and value
        };
        for (const auto& [seccion, clave, valor] : escrituras) {
            u->EscribeIni(seccion, clave, valor, ini);
            EXPECT_EQ(u->LeeIni(seccion, clave, ini), valor);
        }
        EXPECT_EQ(LeeArchivo(ini), a.despues);
        // The write must leave nothing beside the settings file, such as a temporary copy.
        EXPECT_EQ(d.Nombres(), (std::set<std::string>{"copiaventas.ini"}));
        std::remove(ini.c_str());
    }
}

TEST_F(CodificacionArchivos, ElAlmacenSeReconoceYLoAnadidoVaEnSuCodificacion) {
    for (const auto& a : Almacenes) {
        SCOPED_TRACE(a.nombre);
        AbreAlmacen(a.antes);
        EXPECT_EQ(r->DatosTrv("servidor"), "cajaña");
        EXPECT_EQ(r->DatosTrv("Sucursal"), "“Centro”");
        r->GuardaDatosTrv("MySQLPuerto", 3306);
        // The value makes a round trip: byte F1 is read as a UTF-8 ñ and has to be written back as
        // F1 in the Windows-1252 store, but as two bytes in the UTF-8 one.
        r->GuardaDatosTrv("MySQLServer", r->DatosTrv("servidor"));
        EXPECT_EQ(r->DatosTrv("MySQLServer"), "cajaña");
        EXPECT_EQ(LeeArchivo(almacen), a.despues);
    }
}

// A text the file's encoding cannot hold stops the write with what to do,
// and leaves the file as it was.
TEST_F(CodificacionArchivos, LoQueNoCabeEnElArchivoEsUnError) {
    // The F3 byte is what marks this file as Windows-1252. With ASCII alone it would count as
    // UTF-8, where Ł fits and no error would come.
    const std::string windows = "[Conexi\xF3n]\r\nRuta de Tarvelo=C:\\Tarvelo\r\n";
    const std::string utf8 = "[Conexión]\nRuta de Tarvelo=/opt/tarvelo\n";
    struct Caso {
        // A reference to one of the two strings above, which must outlive the cases.
        const std::string& antes;
        std::string seccion, clave, valor, queNoCabe;
    };
    // The message says which part does not fit: value, key or section. The arguments are taken as
    // UTF-8 whatever the file holds, so a lone E9 is refused even for the Windows-1252 file, where
    // that byte would be é.
    const Caso casos[] = {
        {windows, "Conexión", "Ruta de Tarvelo", "C:\\Łódź", "El valor que se quiere guardar en " +
             ini + " lleva el carácter \"Ł\" (U+0141)"},
        {windows, "Conexión", "Ruta 中", "x", "El nombre de la clave que se quiere guardar en " + ini +
             " lleva el carácter \"中\" (U+4E2D)"},
        {windows, "Año 😀", "Clave", "x", "El nombre de la sección que se quiere guardar en " + ini +
             " lleva el carácter \"😀\" (U+1F600)"},
        {utf8, "Conexión", "Ruta de Tarvelo", "/opt/caf\xE9", "El valor que se quiere guardar en " +
             ini + " no es texto UTF-8 válido (el byte 0xE9 no forma ningún carácter)"},
        {windows, "Conexión", "Ruta de Tarvelo", "C:\\caf\xE9", "El valor que se quiere guardar en " +
             ini + " no es texto UTF-8 válido (el byte 0xE9 no forma ningún carácter)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.queNoCabe);
        prueba::EscribeArchivo(ini, c.antes);
        auto e = prueba::ErrorDe([&] { u->EscribeIni(c.seccion, c.clave, c.valor, ini); });
        EXPECT_EQ(e.Number(), err::ArgumentoNoValido);
        // Only the start and the end are compared here, as the advice between them depends on the
        // case; one message is checked whole further down.
        EXPECT_TRUE(e.Description().starts_with(c.queNoCabe)) << e.Description();
        EXPECT_TRUE(e.Description().ends_with(" El archivo no se ha cambiado.")) << e.Description();
        EXPECT_EQ(LeeArchivo(ini), c.antes);
    }
    // A name the file already has is not written again, so it need not fit.
    prueba::EscribeArchivo(ini, windows);
    EXPECT_NO_THROW(u->EscribeIni("Conexión", "Ruta de Tarvelo", "D:\\Tarvelo", ini));

    // The section line still holds its F3 byte after the write above, so the file remains
    // Windows-1252 and Ł is refused again.
    auto e = prueba::ErrorDe([&] { u->EscribeIni("Conexión", "Ruta de Tarvelo", "C:\\Łódź", ini); });
    EXPECT_EQ(e.Description(),
              "El valor que se quiere guardar en " + ini + " lleva el carácter \"Ł\" (U+0141), que "
              "no existe en Windows-1252 (ANSI), la codificación en que está escrito el archivo: "
              "use un dato sin ese carácter, o convierta el archivo a UTF-8 (en el Bloc de notas: "
              "Guardar como, Codificación: UTF-8) si los demás programas que lo leen lo admiten. El "
              "archivo no se ha cambiado.");

    // F1 would open a four-byte sequence in UTF-8, but an "a" follows it, so the store is taken as
    // Windows-1252, which has no ő.
    AbreAlmacen("servidor=caja\xF1" "a\r\n");
    e = prueba::ErrorDe([&] { r->GuardaDatosTrv("MySQLServer", "caja ő"); });
    EXPECT_EQ(e.Number(), err::ArgumentoNoValido);
    EXPECT_TRUE(e.Description().starts_with("El valor que se quiere guardar en " + almacen +
                                            " lleva el carácter \"ő\" (U+0151)"))
        << e.Description();
    EXPECT_EQ(LeeArchivo(almacen), "servidor=caja\xF1" "a\r\n");
}

// A file saved as "Unicode" is neither read as something else nor written.
TEST_F(CodificacionArchivos, UnArchivoEnUtf16SeRechaza) {
    // The length is given because the text holds zero bytes: without it the string would end at
    // the first one, after 3 bytes here and after 2 in the big-endian text below.
    const std::string utf16le("\xFF\xFE[\0C\0]\0\r\0\n\0", 12);
    const std::string utf16be("\xFE\xFF\0[\0C\0]\0\r\0\n", 12);
    for (const auto& contenido : {utf16le, utf16be}) {
        prueba::EscribeArchivo(ini, contenido);
        // Locating the store still succeeds with UTF-16 content; the refusal is expected later,
        // from the calls that read or write it.
        AbreAlmacen(contenido);
        // Each call is paired with the path its message must name, since both files hold the same
        // content and fail in the same way.
        const std::pair<std::string, std::function<void()>> llamadas[] = {
            {ini, [&] { u->LeeIni("Conexión", "Ruta de Tarvelo", ini); }},
            {ini, [&] { u->EscribeIni("Conexión", "Ruta de Tarvelo", "/opt/tarvelo", ini); }},
            {almacen, [&] { r->DatosTrv("servidor"); }},
            {almacen, [&] { r->GuardaDatosTrv("MySQLPuerto", 3306); }},
        };
        for (const auto& [ruta, llamada] : llamadas) {
            auto e = prueba::ErrorDe(llamada);
            EXPECT_EQ(e.Number(), err::ArgumentoNoValido);
            EXPECT_EQ(e.Description(),
                      "El archivo " + ruta + " está guardado en UTF-16 (\"Unicode\"), que no se "
                      "puede leer: ábralo con el Bloc de notas y guárdelo con Guardar como, "
                      "Codificación: UTF-8 (o ANSI). El archivo no se ha cambiado.");
        }
        // Checked after all four calls, so neither the refused reads nor the refused writes may
        // have touched a byte.
        EXPECT_EQ(LeeArchivo(ini), contenido);
        EXPECT_EQ(LeeArchivo(almacen), contenido);
    }
}
