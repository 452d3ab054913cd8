/*
 * Runs the space trimming and the two text-to-port conversions, one for the settings file and one
 * for the store, over sample texts. Accepted text is compared by value; rejected text is converted
 * inside ErrorDe, which hands back the error for its number and description to be compared. The
 * Spanish wording is part of what is tested, so rewording a message means changing it here too.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/Error.h"
#include "settings/Conversion.h"
#include "tests/apoyo/ErrorDe.h"

using configuracion::PuertoDelArchivo;
using configuracion::PuertoDelRegistro;
using configuracion::QuitaEspacios;
using prueba::ErrorDe;

// Tabs and line ends count as text: " \n x \r " loses its outer spaces and stays "\n x \r".
TEST(QuitaEspacios, SoloEspaciosDeLosExtremos) {
    struct Caso {
        std::string entrada, salida;
    } casos[] = {
        {"", ""},           {"   ", ""},         {"  a b  ", "a b"},
        {"DATO VACÍO ", "DATO VACÍO"},           {"\ta\t", "\ta\t"},
        {" \n x \r ", "\n x \r"},                {"x", "x"},
    };
    for (const auto& c : casos) EXPECT_EQ(QuitaEspacios(c.entrada), c.salida) << '"' << c.entrada << '"';
}

// Leading zeros do not mean octal, so "000123" gives 123. Zero and negatives pass too: the limits
// are those of int32_t, not of a TCP port.
TEST(PuertoDelArchivo, NumerosQueValen) {
    struct Caso {
        std::string texto;
        int32_t valor;
    } casos[] = {
        {"3306", 3306},  {"  3307  ", 3307}, {"+8", 8},     {"-1", -1},    {"0", 0},
        {"000123", 123}, {"2147483647", 2147483647},        {"-2147483648", INT32_MIN},
    };
    for (const auto& c : casos)
        EXPECT_EQ(PuertoDelArchivo(c.texto, "Origen", "Puerto", "/x/a.ini"), c.valor) << c.texto;
}

// 13 for what is no whole number, 6 for one out of range; the description says
// where, what it found and what to write.
TEST(PuertoDelArchivo, LoQueNoEsUnPuerto) {
    struct Caso {
        std::string texto;
        int32_t numero;
        // A fragment looked for anywhere in the description, so a row may quote only part of the
        // sentence.
        std::string dice;
    } casos[] = {
        {"abc", 13, "tiene \"abc\", que no es un número entero."},
        {"3306abc", 13, "tiene \"3306abc\", que no es un número entero."},
        {"33 06", 13, "tiene \"33 06\", que no es un número entero."},
        {"3306.0", 13, "tiene \"3306.0\", que no es un número entero."},
        {"0x10", 13, "tiene \"0x10\", que no es un número entero."},
        {"-", 13, "tiene \"-\", que no es un número entero."},
        {"", 13, "está vacía o tiene \"DATO VACÍO\"."},
        {"2147483648", 6, "tiene \"2147483648\", un número fuera del intervalo de -2147483648 a 2147483647."},
        {"-2147483649", 6, "tiene \"-2147483649\", un número fuera del intervalo"},
        {"99999999999999999999999999", 6, "un número fuera del intervalo"},
    };
    for (const auto& c : casos) {
        auto e = ErrorDe([&] { PuertoDelArchivo(c.texto, "Espejo", "Puerto", "/x/a.ini"); });
        EXPECT_EQ(e.Number(), c.numero) << c.texto;
        const auto& d = e.Description();
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // the description begins with this text.
        EXPECT_EQ(d.rfind("La clave \"Puerto\" de la sección \"Espejo\" del archivo de configuración "
                          "(/x/a.ini) ", 0), 0u) << d;
        EXPECT_NE(d.find(c.dice), std::string::npos) << d;
        EXPECT_NE(d.find("Escriba en ella el puerto del servidor MySQL, un número entero como 3306."),
                  std::string::npos) << d;
    }
}

TEST(PuertoDelRegistro, NombraLaClaveYElArchivo) {
    EXPECT_EQ(PuertoDelRegistro(" 3310 ", "MySQLPuerto", "/t/tarvelo.conf"), 3310);
    auto e = ErrorDe([] { PuertoDelRegistro("3306abc", "MySQLPuerto", "/t/tarvelo.conf"); });
    EXPECT_EQ(e.Number(), 13);
    // Compared whole, because the advice differs from the settings file's: here the key's line may
    // also be deleted.
    EXPECT_EQ(e.Description(),
              "La clave \"MySQLPuerto\" del registro de Tarvelo (/t/tarvelo.conf) tiene \"3306abc\", "
              "que no es un número entero. Corrija en ese archivo el puerto del servidor MySQL, un "
              "número entero como 3306, o borre la línea de la clave para que el programa escriba 3306.");
    // Exponent form is refused as text, giving 13, though its value would also exceed the range;
    // plain digits that are too large give 6.
    e = ErrorDe([] { PuertoDelRegistro("1e10", "MySQLPuerto", "/t/tarvelo.conf"); });
    EXPECT_EQ(e.Number(), 13);
    e = ErrorDe([] { PuertoDelRegistro("99999999999", "MySQLPuerto", "/t/tarvelo.conf"); });
    EXPECT_EQ(e.Number(), 6);
    EXPECT_NE(e.Description().find("\"99999999999\", un número fuera del intervalo"), std::string::npos);
}
