#include "mktv5/ArchivoTexto.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <functional>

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
    EXPECT_EQ(e.Description(), "No se puede usar " + d.Ruta() + ": es una carpeta, no un archivo de texto. "
                               "Ponga en su lugar un archivo normal (o bórrelo para que el programa lo cree).");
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

    // A new file gets the usual permissions, not the temporary file's 0600,
    // but never writable by group or others, whatever the umask.
    struct {
        mode_t umask, permisos;
    } casos[] = {{022, 0644}, {000, 0644}, {002, 0644}, {027, 0640}, {077, 0600}};
    for (auto c : casos) {
        const std::string nuevo = d / ("nuevo" + std::to_string(c.umask) + ".ini");
        mode_t mascara = ::umask(c.umask);
        archivo::Reemplaza(nuevo, "");
        ::umask(mascara);
        EXPECT_EQ(prueba::Permisos(nuevo), c.permisos) << std::oct << c.umask;
    }
}

TEST(ArchivoTexto, ReemplazaSigueUnEnlaceSimbolico) {
    CarpetaTemporal d;
    prueba::EscribeArchivo(d / "real.ini", "viejo\n");
    std::filesystem::create_symlink(d / "real.ini", d / "enlace.ini");
    archivo::Reemplaza(d / "enlace.ini", "nuevo\n");
    EXPECT_TRUE(std::filesystem::is_symlink(d / "enlace.ini"));
    EXPECT_EQ(LeeArchivo(d / "real.ini"), "nuevo\n");
}

// A link to a file not there yet: the file is made where the link points,
// through a chain of links and a relative one too.
TEST(ArchivoTexto, ReemplazaSigueUnEnlaceRotoYCreaSuDestino) {
    CarpetaTemporal d;
    std::filesystem::create_directory(d / "otra");
    std::filesystem::create_symlink("otra/real.ini", d / "relativo.ini");
    std::filesystem::create_symlink(d / "relativo.ini", d / "enlace.ini");
    EXPECT_EQ(archivo::Lee(d / "enlace.ini").lineas.size(), 0u);
    archivo::Reemplaza(d / "enlace.ini", "nuevo\n");
    EXPECT_TRUE(std::filesystem::is_symlink(d / "enlace.ini"));
    EXPECT_TRUE(std::filesystem::is_symlink(d / "relativo.ini"));
    EXPECT_EQ(LeeArchivo(d / "otra/real.ini"), "nuevo\n");
    EXPECT_EQ(d.Nombres(), (std::set<std::string>{"enlace.ini", "otra", "relativo.ini"}));
}

// A FIFO in the file's place would block the start until someone writes
// into it: it is refused at once, for reading and for writing, and left as it is.
TEST(ArchivoTexto, UnaTuberiaEnLugarDelArchivoSeRechazaSinEsperar) {
    CarpetaTemporal d;
    const std::string fifo = d / "config.ini";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (auto llamada : {std::function<void()>([&] { archivo::Lee(fifo); }),
                         std::function<void()>([&] { archivo::Reemplaza(fifo, "x\n"); })}) {
        auto e = prueba::ErrorDe(llamada);
        EXPECT_EQ(e.Number(), plataforma::err::ErrorAccesoArchivo);
        EXPECT_EQ(e.Description(), "No se puede usar " + fifo + ": es una tubería (FIFO), no un archivo de "
                                   "texto. Ponga en su lugar un archivo normal (o bórrelo para que el "
                                   "programa lo cree).");
    }
    EXPECT_EQ(prueba::ErrorDe([&] { archivo::Lee("/dev/null"); }).Number(), plataforma::err::ErrorAccesoArchivo);
    struct stat st {};
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A NUL byte would cut a value short where it stands: the file is refused.
TEST(ArchivoTexto, UnCaracterNuloSeRechazaConSuLinea) {
    CarpetaTemporal d;
    const std::string f = d / "config.ini";
    prueba::EscribeArchivo(f, std::string("[Origen]\r\nServidor=caja\0.otro\r\n", 29));
    auto e = prueba::ErrorDe([&] { archivo::Lee(f); });
    EXPECT_EQ(e.Number(), plataforma::err::ArgumentoNoValido);
    EXPECT_EQ(e.Description(), "El archivo " + f + " tiene un carácter nulo (el byte 00) en la línea 2, que no "
                               "puede ir en ningún dato: ábralo con un editor de texto, borre ese carácter "
                               "(o escriba de nuevo la línea) y guárdelo. El archivo no se ha cambiado.");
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
