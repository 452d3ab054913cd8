#include "mktv5/ArchivoTexto.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "tests/apoyo/Componentes.h"

namespace archivo = mktv5::archivo;
using prueba::CarpetaTemporal;
using prueba::LeeArchivo;

// Whatever the line endings, a file read and joined again is the same bytes.
TEST(ArchivoTexto, LeerYUnirDevuelveLosMismosBytes) {
    CarpetaTemporal d;
    const std::string casos[] = {
        "",
        "a=1\nb=2\n",
        "a=1\r\nb=2\r\n",
        "a=1\nb=2",  // no final line ending
        "\n\n  \n",
        "\xEF\xBB\xBF[Conexión]\r\nRuta=C:\\Tarvelo\r\n",
        "mezcla\r\nde\nfines\r\n\r",
    };
    for (const auto& c : casos) {
        prueba::EscribeArchivo(d / "f.txt", c);
        EXPECT_EQ(archivo::Lee(d / "f.txt").Une(), c) << c;
    }
    auto t = archivo::Lee(d / "f.txt");
    ASSERT_EQ(t.lineas.size(), 4u);
    EXPECT_EQ(t.lineas[3].texto, "\r");
    EXPECT_EQ(t.lineas[3].fin, "");
}

TEST(ArchivoTexto, UnArchivoOCarpetaQueNoExisteSeLeeVacio) {
    CarpetaTemporal d;
    EXPECT_TRUE(archivo::Lee(d / "no.ini").lineas.empty());
    EXPECT_TRUE(archivo::Lee(d / "no/existe.ini").lineas.empty());
    EXPECT_EQ(archivo::Lee(d / "no.ini").FinHabitual(), "\n");
}

TEST(ArchivoTexto, UnaCarpetaEnLugarDelArchivoEsUnError) {
    CarpetaTemporal d;
    prueba::LocaleEspanol es;
    auto e = prueba::ErrorDe([&] { archivo::Lee(d.Ruta()); });
    EXPECT_EQ(e.Number(), plataforma::err::ErrorAccesoArchivo);
    EXPECT_EQ(e.Description(), "No se puede leer el archivo " + d.Ruta() + ": Es un directorio");
}

// A new line takes the file's own line ending, and a last line without
// one gets it first.
TEST(ArchivoTexto, InsertaConElFinDeLineaDelArchivo) {
    struct Caso {
        std::string antes;
        size_t pos;
        std::string despues;
    };
    const Caso casos[] = {
        {"", 0, "x\n"},
        {"a\r\nb", 2, "a\r\nb\r\nx\r\n"},
        {"a\nb\n", 1, "a\nx\nb\n"},
        {"a", 1, "a\nx\n"},
        {"a\n", 99, "a\nx\n"},
    };
    for (const auto& c : casos) {
        CarpetaTemporal d;
        prueba::EscribeArchivo(d / "f", c.antes);
        auto t = archivo::Lee(d / "f");
        t.Inserta(c.pos, "x");
        EXPECT_EQ(t.Une(), c.despues) << c.antes;
    }
}

TEST(ArchivoTexto, ReemplazaConservaPermisosYNoDejaTemporales) {
    CarpetaTemporal d;
    const std::string f = d / "config.ini";
    prueba::EscribeArchivo(f, "viejo\n");
    ::chmod(f.c_str(), 0640);
    archivo::Reemplaza(f, "nuevo\n");
    EXPECT_EQ(LeeArchivo(f), "nuevo\n");
    EXPECT_EQ(prueba::Permisos(f), 0640u);
    EXPECT_EQ(d.Nombres(), (std::set<std::string>{"config.ini"}));

    // A new file gets the usual permissions, not the temporary file's 0600.
    mode_t mascara = ::umask(022);
    archivo::Reemplaza(d / "nuevo.ini", "");
    ::umask(mascara);
    EXPECT_EQ(prueba::Permisos(d / "nuevo.ini"), 0644u);
}

TEST(ArchivoTexto, ReemplazaSigueUnEnlaceSimbolico) {
    CarpetaTemporal d;
    prueba::EscribeArchivo(d / "real.ini", "viejo\n");
    std::filesystem::create_symlink(d / "real.ini", d / "enlace.ini");
    archivo::Reemplaza(d / "enlace.ini", "nuevo\n");
    EXPECT_TRUE(std::filesystem::is_symlink(d / "enlace.ini"));
    EXPECT_EQ(LeeArchivo(d / "real.ini"), "nuevo\n");
}

// Places that cannot be written, also for root: a folder of the system
// that takes no files, a "folder" that is a file, and (for anyone else)
// a read-only folder and a read-only file.
TEST(ArchivoTexto, ReemplazaSinPoderEscribirEsUnErrorYNoTocaNada) {
    CarpetaTemporal d;
    prueba::LocaleEspanol es;
    prueba::EscribeArchivo(d / "archivo", "no soy carpeta\n");
    struct Caso {
        std::string ruta;
        int errno_;
    };
    std::vector<Caso> casos = {{"/sys/copiaventas-prueba.ini", EACCES},
                               {d / "archivo/config.ini", ENOTDIR}};
    if (::geteuid() != 0) {
        std::filesystem::create_directory(d / "solo-lectura");
        ::chmod((d / "solo-lectura").c_str(), 0555);
        casos.push_back({d / "solo-lectura/config.ini", EACCES});
        prueba::EscribeArchivo(d / "protegido.ini", "[A]\nb=1\n");
        ::chmod((d / "protegido.ini").c_str(), 0444);
        casos.push_back({d / "protegido.ini", EACCES});
    }
    for (const auto& c : casos) {
        auto antes = LeeArchivo(c.ruta);
        auto e = prueba::ErrorDe([&] { archivo::Reemplaza(c.ruta, "x\n"); });
        EXPECT_EQ(e.Number(), plataforma::err::ErrorAccesoArchivo);
        EXPECT_EQ(e.Description(),
                  "No se puede escribir el archivo " + c.ruta + ": " + std::strerror(c.errno_));
        EXPECT_EQ(LeeArchivo(c.ruta), antes);
    }
    // The system's reason comes in Spanish.
    EXPECT_STREQ(std::strerror(EACCES), "Permiso denegado");
    EXPECT_EQ(d.Nombres().count("archivo"), 1u);
}

TEST(ArchivoTexto, NombresSinDistinguirMayusculas) {
    struct Caso {
        const char *a, *b;
        bool iguales;
    };
    const Caso casos[] = {
        {"Conexión", "CONEXIÓN", true}, {"conexión", "Conexión", true}, {"AÑO", "año", true},
        {"Passw", "passw", true},       {"Conexión", "Conexion", false}, {"a", "ab", false},
        {"×", "÷", false},  // not a case pair
        {"", "", true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(archivo::MismoNombre(c.a, c.b), c.iguales) << c.a << " / " << c.b;
}

TEST(ArchivoTexto, UnaLineaRechazaSaltosDeLinea) {
    EXPECT_NO_THROW(archivo::CompruebaUnaLinea("  con espacios =  ", "valor", "f"));
    for (const std::string& t : {std::string("a\nb"), std::string("a\r"), std::string("a\0b", 3)}) {
        auto e = prueba::ErrorDe([&] { archivo::CompruebaUnaLinea(t, "valor", "/x/f.ini"); });
        EXPECT_EQ(e.Number(), plataforma::err::ArgumentoNoValido);
        EXPECT_NE(e.Description().find("El valor que se quiere guardar en /x/f.ini contiene un "
                                       "salto de línea"),
                  std::string::npos)
            << e.Description();
    }
}
