/*
 * Exercises libMKRA, the helpers for INI settings, keyboard handling in forms, dates and numbers.
 * The INI tests write a file in the fixture's temporary folder, call EscribeIni or LeeIni, and
 * compare the whole file as well as the value, so a change outside the intended line shows up. The
 * keyboard tests replace the text box and the key sender with recorders and compare what was asked
 * of them. The date and number tests are tables of inputs, with refusals checked by error number.
 */
#include "components/libMKRA.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/Archivo.h"
#include "platform/Teclado.h"
#include "tests/apoyo/Componentes.h"

using mktv5::libMKRA;
using prueba::CarpetaTemporal;
using prueba::LeeArchivo;
namespace err = plataforma::err;

namespace {

class LibMKRATest : public ::testing::Test {
protected:
    plataforma::Ref<libMKRA> u = prueba::Crea<libMKRA>("libMKRA");
    CarpetaTemporal d;
    // Only a path: the file does not exist until a test writes it, which lets a test start without
    // one.
    std::string ini = d / "copiaventas.ini";
};

// Mixes both comment signs, blank lines, and spaces around names and values, so that a rewrite
// which tidied the file would be noticed. It ends with a line break because tests append further
// sections directly to it.
const std::string conComentarios =
    "; Configuración de copiaventas\n"
    "; (editado a mano)\n"
    "\n"
    "[Conexión]\n"
    "# la carpeta de Tarvelo\n"
    "Ruta de Tarvelo = /opt/tarvelo \n"
    "\n"
    "[Origen]\n"
    "Servidor=  localhost  \n"
    "Puerto=3306\n"
    "; fin de Origen\n"
    "\n"
    "[Espejo]\n"
    "Base de datos=DATO VACÍO\n";

} // namespace

TEST_F(LibMKRATest, LeeIniDeUnaTablaDeCasos) {
    EXPECT_EQ(u->LeeIni("Conexión", "Ruta de Tarvelo", d / "no-existe.ini"), "");

    prueba::EscribeArchivo(ini, conComentarios + "[Otra]\n;Clave=comentada\nsin igual\n");
    struct Caso {
        const char *seccion, *clave, *valor;
    };
    // Section and key names match without regard to case, accented letters included, and blanks
    // around them do not count, yet the value keeps its own blanks. An absent section or key reads
    // as an empty string, so a caller cannot tell it from a key whose value is empty.
    const Caso casos[] = {
        {"Conexión", "Ruta de Tarvelo", " /opt/tarvelo "},
        {"CONEXIÓN", "ruta de tarvelo", " /opt/tarvelo "},  // other case
        {" Origen ", "Servidor", "  localhost  "},
        {"origen", "PUERTO", "3306"},
        {"Espejo", "Base de datos", "DATO VACÍO"},
        {"Origen", "Usuario", ""},    // missing key
        {"Espejo", "Puerto", ""},     // key of another section
        {"NoHay", "Puerto", ""},      // missing section
        {"Otra", "Clave", ""},        // a comment is no key
        {"Otra", ";Clave", ""},
        {"Otra", "sin igual", ""},
        {"Conexion", "Ruta de Tarvelo", ""},  // an accent is no case
    };
    for (const auto& c : casos)
        EXPECT_EQ(u->LeeIni(c.seccion, c.clave, ini), c.valor) << c.seccion << "/" << c.clave;
}

// Each write against the whole file it must leave, then read back.
TEST_F(LibMKRATest, EscribeIniCambiaSoloSuLinea) {
    struct Caso {
        std::string nombre;
        std::optional<std::string> antes;  // nullopt: no file
        std::string seccion, clave, valor, despues;
    };
    // A new file ends its lines as the platform's text files do.
    const std::string fin(plataforma::FinDeLinea());
    // An existing key keeps everything up to its equals sign, so "Ruta de Tarvelo =" retains its
    // space and spelling. A new key goes right after the last key of its section: Usuario lands
    // below Puerto=3306 and above the closing comment. A new section goes at the end after a blank
    // line. Added lines follow the file's own line ending, and a last line without one is
    // completed first.
    const Caso casos[] = {
        {"sin archivo", std::nullopt, "Conexión", "Ruta de Tarvelo", "/opt/tv",
         "[Conexión]" + fin + "Ruta de Tarvelo=/opt/tv" + fin},
        {"una línea sin fin", "[Origen]", "Origen", "Puerto", "1", "[Origen]" + fin + "Puerto=1" + fin},
        {"clave existente, entre comentarios", conComentarios, "Origen", "Puerto", "3307",
         "; Configuración de copiaventas\n; (editado a mano)\n\n[Conexión]\n"
         "# la carpeta de Tarvelo\nRuta de Tarvelo = /opt/tarvelo \n\n[Origen]\n"
         "Servidor=  localhost  \nPuerto=3307\n; fin de Origen\n\n[Espejo]\n"
         "Base de datos=DATO VACÍO\n"},
        {"clave nueva, tras la última de su sección", conComentarios, "Origen", "Usuario",
         "  root  ",
         "; Configuración de copiaventas\n; (editado a mano)\n\n[Conexión]\n"
         "# la carpeta de Tarvelo\nRuta de Tarvelo = /opt/tarvelo \n\n[Origen]\n"
         "Servidor=  localhost  \nPuerto=3306\nUsuario=  root  \n; fin de Origen\n\n[Espejo]\n"
         "Base de datos=DATO VACÍO\n"},
        {"otra mayúscula: la línea conserva su forma", conComentarios, "CONEXIÓN",
         "ruta de tarvelo", "/srv/tv",
         "; Configuración de copiaventas\n; (editado a mano)\n\n[Conexión]\n"
         "# la carpeta de Tarvelo\nRuta de Tarvelo =/srv/tv\n\n[Origen]\n"
         "Servidor=  localhost  \nPuerto=3306\n; fin de Origen\n\n[Espejo]\n"
         "Base de datos=DATO VACÍO\n"},
        {"sección nueva, al final", conComentarios, "Nueva", "Puerto", "DATO VACÍO",
         conComentarios + "\n[Nueva]\nPuerto=DATO VACÍO\n"},
        {"sección vacía", "[Espejo]\n\n[Origen]\nPuerto=1\n", "Espejo", "Puerto", "2",
         "[Espejo]\nPuerto=2\n\n[Origen]\nPuerto=1\n"},
        {"fines de línea de Windows", "[Origen]\r\nPuerto=1\r\n", "Origen", "Servidor", "s",
         "[Origen]\r\nPuerto=1\r\nServidor=s\r\n"},
        {"sin fin de línea al final", "[Origen]\nPuerto=1", "Espejo", "Puerto", "2",
         "[Origen]\nPuerto=1\n\n[Espejo]\nPuerto=2\n"},
        {"valor vacío", "[Origen]\nPuerto=1\n", "Origen", "Puerto", "", "[Origen]\nPuerto=\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Clears what the previous case left, or the case without a file would find one.
        std::remove(ini.c_str());
        if (c.antes) prueba::EscribeArchivo(ini, *c.antes);
        u->EscribeIni(c.seccion, c.clave, c.valor, ini);
        EXPECT_EQ(LeeArchivo(ini), c.despues);
        // Reads with the names as the caller spelled them, so the case that writes to CONEXIÓN
        // must also find the line still headed Conexión.
        EXPECT_EQ(u->LeeIni(c.seccion, c.clave, ini), c.valor);
        EXPECT_EQ(d.Nombres(), (std::set<std::string>{"copiaventas.ini"}));  // no temporary left
    }
}

TEST_F(LibMKRATest, EscribeIniRechazaUnSaltoDeLineaSinTocarElArchivo) {
    prueba::EscribeArchivo(ini, conComentarios);
    struct Caso {
        std::string seccion, clave, valor;
    };
    // Each row would produce a line that reads back as something else. With key "Puerto=x" and
    // value 1, the line "Puerto=x=1" would be taken for key Puerto in plain INI; a leading
    // semicolon would turn the line into a comment, and a bracket would close the section name
    // early.
    const Caso casos[] = {
        {"Origen", "Puerto", "33\n06"},     {"Origen", "Puerto", "3306\r"},
        {"Origen", "Pu\nerto", "1"},        {"Ori\ngen", "Puerto", "1"},
        {"Origen", "Puerto=x", "1"},        {"Origen", ";Puerto", "1"},
        {"Origen", "  ", "1"},              {"Ori]gen", "Puerto", "1"},
        {"", "Puerto", "1"},
    };
    for (const auto& c : casos) {
        auto e = prueba::ErrorDe([&] { u->EscribeIni(c.seccion, c.clave, c.valor, ini); });
        EXPECT_EQ(e.Number(), err::ArgumentoNoValido) << c.seccion << "/" << c.clave;
        EXPECT_NE(e.Description().find("El archivo no se ha cambiado."), std::string::npos)
            << e.Description();
        EXPECT_NE(e.Description().find(ini), std::string::npos);
    }
    // One comparison after the loop is enough, since a change made by any of the refused calls
    // would still be there.
    EXPECT_EQ(LeeArchivo(ini), conComentarios);
    EXPECT_EQ(d.Nombres(), (std::set<std::string>{"copiaventas.ini"}));
}

TEST_F(LibMKRATest, EscribeIniEnUnaCarpetaDondeNoSePuedeEscribirEsUnError) {
    // Must be in force before the call, because the expected message ends with the system's error
    // text in Spanish.
    prueba::LocaleEspanol es;
    // /sys takes no new files, root or not; a chmod would not stop root.
    std::string ruta = "/sys/copiaventas-prueba.ini";
    auto e = prueba::ErrorDe([&] { u->EscribeIni("Conexión", "Ruta de Tarvelo", "/x", ruta); });
    EXPECT_EQ(e.Number(), err::ErrorAccesoArchivo);
    EXPECT_EQ(e.Description(), "No se puede escribir el archivo " + ruta + ": Permiso denegado");
    // Reading a file that is not there gives an empty string and no error, unlike writing.
    EXPECT_EQ(u->LeeIni("Conexión", "Ruta de Tarvelo", ruta), "");
}

// A second reader, Python's configparser, reads what we wrote as plain INI.
TEST_F(LibMKRATest, ElArchivoEscritoEsUnIniQueLeeOtroLector) {
    prueba::EscribeArchivo(ini, conComentarios);
    // The four writes take different paths: replacing a value, adding a key before a comment,
    // adding one to the last section, and creating a section with non-ASCII names.
    u->EscribeIni("Conexión", "Ruta de Tarvelo", "/opt/tarvelo 2", ini);
    u->EscribeIni("Origen", "Usuario", "  José Ñúñez  ", ini);
    u->EscribeIni("Espejo", "Puerto", "3307", ini);
    u->EscribeIni("Año", "Contraseña", "DATO VACÍO", ini);

    const std::string programa = d / "lee.py";
    // By default configparser lower-cases keys and interprets percent signs; both are turned off
    // so that names and values print as they stand in the file.
    prueba::EscribeArchivo(programa,
                           "import configparser, sys\n"
                           "c = configparser.ConfigParser(interpolation=None)\n"
                           "c.optionxform = str\n"
                           "with open(sys.argv[1], encoding='utf-8') as f:\n"
                           "    c.read_file(f)\n"
                           "for s in c.sections():\n"
                           "    for k, v in c.items(s):\n"
                           "        print(f'{s}|{k}|{v}')\n");
    // Merging the error stream puts a Python traceback into salida, where the exit status check
    // prints it.
    std::string orden = std::string(CV_PYTHON) + " " + programa + " " + ini + " 2>&1";
    FILE* p = ::popen(orden.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string salida;
    char b[512];
    while (size_t n = std::fread(b, 1, sizeof b, p)) salida.append(b, n);
    // The output is read to its end before closing, so the script cannot block on a full pipe; a
    // status of 0 means it parsed the file.
    EXPECT_EQ(::pclose(p), 0) << salida;
    // configparser strips blanks around values, so José Ñúñez appears here without the two spaces
    // that LeeIni would return on each side.
    EXPECT_EQ(salida,
              "Conexión|Ruta de Tarvelo|/opt/tarvelo 2\n"
              "Origen|Servidor|localhost\n"
              "Origen|Puerto|3306\n"
              "Origen|Usuario|José Ñúñez\n"
              "Espejo|Base de datos|DATO VACÍO\n"
              "Espejo|Puerto|3307\n"
              "Año|Contraseña|DATO VACÍO\n");
}

TEST_F(LibMKRATest, FormatoYMascaraDeFecha) {
    EXPECT_EQ(u->FormatoFecha(), "dd/mm/yyyy");
    EXPECT_EQ(u->MascaraFecha(), "##/##/####");
}

namespace {
// A recording box: what Resalta asked of it, in order.
class CajaGrabadora : public plataforma::ControlTexto {
public:
    // Calls are kept as text in one list, so a single comparison covers their arguments, number
    // and order.
    explicit CajaGrabadora(std::string t) : texto(std::move(t)) {}
    std::string Text() const override { return texto; }
    void SelStart(int32_t i) override { llamadas.push_back("SelStart " + std::to_string(i)); }
    void SelLength(int32_t l) override { llamadas.push_back("SelLength " + std::to_string(l)); }
    std::string texto;
    std::vector<std::string> llamadas;
};

// Records every EnviaTeclas while alive.
class TeclasGrabadas {
public:
    // The installed function holds a pointer to this object, so the destructor must remove it
    // before the vector goes away. There is one sender for the process, so two recorders must not
    // be alive together.
    TeclasGrabadas() {
        plataforma::FijaEnvioTeclas([this](const std::string& t) { enviadas.push_back(t); });
    }
    ~TeclasGrabadas() { plataforma::FijaEnvioTeclas(nullptr); }
    std::vector<std::string> enviadas;
};
} // namespace

TEST_F(LibMKRATest, ResaltaSeleccionaTodoElTexto) {
    struct Caso {
        const char* texto;
        int largo;
    };
    // Length is counted in UTF-16 units, not bytes or characters: ñ takes one and the emoji two,
    // giving 3, although the text has six bytes in UTF-8.
    const Caso casos[] = {{"12/03/2024", 10}, {"__/__/____", 10}, {"", 0}, {"ñ😀", 3}};
    for (const auto& c : casos) {
        CajaGrabadora caja(c.texto);
        u->Resalta(caja);
        EXPECT_EQ(caja.llamadas, (std::vector<std::string>{
                                     "SelStart 0", "SelLength " + std::to_string(c.largo)}))
            << c.texto;
    }
}

TEST_F(LibMKRATest, TeclasMueveElFocoConLasFlechas) {
    struct Caso {
        int16_t tecla, queda;
        std::vector<std::string> enviadas;
    };
    // A handled key is set to 0 so that the control does not act on it as well. Down sends a Tab
    // and Up a Tab with Shift, written with a plus sign; other codes pass unchanged and send
    // nothing.
    const Caso casos[] = {
        {plataforma::tecla::Abajo, 0, {"{TAB}"}}, {plataforma::tecla::Arriba, 0, {"+{TAB}"}},
        {37, 37, {}}, {39, 39, {}}, {13, 13, {}}, {9, 9, {}}, {0, 0, {}}, {48, 48, {}},
    };
    for (const auto& c : casos) {
        TeclasGrabadas g;
        // Teclas writes its answer into its argument, so it gets a copy and the table stays
        // constant.
        int16_t tecla = c.tecla;
        u->Teclas(tecla);
        EXPECT_EQ(tecla, c.queda) << c.tecla;
        EXPECT_EQ(g.enviadas, c.enviadas) << c.tecla;
    }
}

TEST_F(LibMKRATest, EnterPasaAlSiguienteComoElTabulador) {
    struct Caso {
        int16_t tecla;
        std::string sustituta;
        int16_t queda;
        std::vector<std::string> enviadas;
    };
    // The second argument is a character code in decimal text, and only key 13 triggers it: "9"
    // sends a Tab, "65" sends A, and "43" sends a plus sign in braces, since a bare one means
    // Shift. Key 9 stays 9 even though it equals the substitute.
    const Caso casos[] = {
        {13, "9", 0, {"{TAB}"}}, {9, "9", 9, {}},  {65, "9", 65, {}},
        {48, "9", 48, {}},       {13, "65", 0, {"A"}}, {13, "43", 0, {"{+}"}},
    };
    for (const auto& c : casos) {
        TeclasGrabadas g;
        int16_t tecla = c.tecla;
        u->Enter(tecla, c.sustituta);
        EXPECT_EQ(tecla, c.queda) << c.tecla;
        EXPECT_EQ(g.enviadas, c.enviadas) << c.tecla;
    }
    // The substitute is read strictly: no sign, no trailing blank, nothing as large as 300, and
    // not 13 itself. On refusal the key keeps its value and nothing is sent.
    for (std::string mala : {"", "x", "-9", "13", "9 ", "300"}) {
        TeclasGrabadas g;
        int16_t tecla = 13;
        auto e = prueba::ErrorDe([&] { u->Enter(tecla, mala); });
        EXPECT_EQ(e.Number(), err::ArgumentoNoValido) << mala;
        EXPECT_EQ(tecla, 13);
        EXPECT_TRUE(g.enviadas.empty());
    }
}

TEST_F(LibMKRATest, FechaSQLSoloDaFechasReales) {
    // The year keeps its four digits, so 0099 is not moved to another century. 29 February is
    // valid in 2000, which is divisible by 400.
    const std::pair<const char*, const char*> validas[] = {
        {"29/02/2024", "2024-02-29"}, {"01/01/2000", "2000-01-01"}, {"31/12/1999", "1999-12-31"},
        {"29/02/2000", "2000-02-29"}, {"30/04/2024", "2024-04-30"}, {"05/03/0099", "0099-03-05"},
    };
    for (const auto& [texto, sql] : validas) EXPECT_EQ(u->FechaSQL(texto), sql) << texto;

    // The whole text must be two digits, slash, two digits, slash, four digits, and name a real
    // day. Blanks or further text around a good date refuse it entirely instead of being cut off;
    // 1900 is no leap year, and year 0000 is not accepted.
    const char* invalidas[] = {
        "29/02/2023", "31/04/2024", "__/__/____", "1/1/2024",   "29/02/1900", "00/01/2024",
        "01/00/2024", "32/01/2024", "01/13/2024", "2024-01-01", "",           "01/01/24",
        " 01/01/2024", "01/01/2024 ", "01-01-2024", "01/01/0000", "0a/01/2024",
        "01/01/2024' OR '1'='1",
    };
    for (const char* texto : invalidas) {
        auto e = prueba::ErrorDe([&] { u->FechaSQL(texto); });
        EXPECT_EQ(e.Number(), err::TiposNoCoinciden) << texto;
        EXPECT_NE(e.Description().find("escríbala como dd/mm/aaaa"), std::string::npos)
            << e.Description();
    }
}

TEST_F(LibMKRATest, MkValLeeElNumeroDelPrincipio) {
    // Leading blanks are skipped, then the longest valid number is taken and the rest ignored. An
    // exponent may use e or d but needs digits: "2e+" gives 2 and "1d2" gives 100. Hexadecimal is
    // not read, so "0x1A" stops after its 0.
    const std::pair<std::string, double> casos[] = {
        {"3306abc", 3306}, {"  42 ", 42},   {"abc", 0},     {"", 0},        {"   ", 0},
        {"3306", 3306},    {"\t\n 7", 7},   {"-12.5x", -12.5}, {"+8", 8},   {".5", 0.5},
        {"5.", 5},         {"1e3", 1000},   {"2.5E+2 ", 250},  {"1d2", 100}, {"2e", 2},
        {"2e+", 2},        {"1.2.3", 1.2},  {"--5", 0},     {"-", 0},       {".", 0},
        {"0x1A", 0},       {"12 34", 12},   {"0", 0},       {"-0", 0},      {"1e-400", 0},
        {"0." + std::string(400, '0') + "1", 0},  // below the smallest double
    };
    for (const auto& [texto, numero] : casos) EXPECT_EQ(u->mkVal(texto), numero) << texto;

    // Too large a number is an error, whereas one too small, such as "1e-400" in the table,
    // quietly becomes 0.
    auto e = prueba::ErrorDe([&] { u->mkVal("1e400"); });
    EXPECT_EQ(e.Number(), err::Desbordamiento);
}
