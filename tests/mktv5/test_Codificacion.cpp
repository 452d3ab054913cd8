/*
 * Tests for telling UTF-8 from Windows-1252 and for converting between the two. Text in memory is
 * UTF-8: Decodifica turns stored bytes into it, Codifica turns it back, and Detecta picks the
 * encoding from the bytes alone. Codifica gives a result just when SinCabida finds no piece that
 * fails to fit, and NombreDe gives that piece a printable name.
 */
#include "mktv5/Codificacion.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace cod = mktv5::codificacion;
using cod::Codificacion;

namespace {

// The system's converter, as a second opinion on the Windows-1252 table.
std::string ConIconv(const std::string& bytes) {
    iconv_t c = ::iconv_open("UTF-8", "WINDOWS-1252");
    EXPECT_NE(c, reinterpret_cast<iconv_t>(-1));
    // Four output bytes for each input byte are more than enough. iconv counts cabe down as it
    // writes, so the size less cabe is the length produced: byte 0x80 gets 4 bytes of room, the
    // euro sign takes 3, cabe ends at 1 and 3 bytes are kept.
    std::string entrada = bytes, salida(bytes.size() * 4, '\0');
    char* de = entrada.data();
    char* a = salida.data();
    size_t quedan = entrada.size(), cabe = salida.size();
    if (::iconv(c, &de, &quedan, &a, &cabe) == static_cast<size_t>(-1)) salida = "(sin carácter)";
    else salida.resize(salida.size() - cabe);
    ::iconv_close(c);
    return salida;
}

} // namespace

TEST(Codificacion, DetectaUtf8SoloSiLoEs) {
    // Plain ASCII, or no bytes at all, is valid UTF-8 and counts as such; one bad sequence makes
    // the whole text Windows-1252.
    const std::pair<std::string, Codificacion> casos[] = {
        {"", Codificacion::Utf8},
        {"[Origen]\r\nPuerto=3306\r\n", Codificacion::Utf8},
        {"[Conexión]\nAño=€ 😀\n", Codificacion::Utf8},
        {"[Conexi\xF3n]\r\n", Codificacion::Windows1252},
        {"caf\xC3", Codificacion::Windows1252},              // cut at the end
        {"\xC3\xA9\xE9", Codificacion::Windows1252},          // one good, one not
        {"\xC0\xAF", Codificacion::Windows1252},              // overlong "/"
        {"\xE0\x80\xAF", Codificacion::Windows1252},          // overlong, three bytes
        {"\xED\xA0\x80", Codificacion::Windows1252},          // a surrogate
        {"\xF4\x90\x80\x80", Codificacion::Windows1252},      // beyond U+10FFFF
        {"\xF4\x8F\xBF\xBF", Codificacion::Utf8},             // U+10FFFF
        {"\x93" "comillas\x94", Codificacion::Windows1252},
    };
    for (const auto& [bytes, esperada] : casos) EXPECT_EQ(cod::Detecta(bytes), esperada) << bytes;
}

// Every byte has its character, as the system's converter gives it, and
// comes back as the same byte; the five bytes Windows-1252 leaves unassigned
// keep their number.
TEST(Codificacion, CadaByteDeWindows1252VaYVuelve) {
    std::string todos;
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::string texto = cod::Decodifica(byte, Codificacion::Windows1252);
        todos += byte;
        EXPECT_EQ(cod::Codifica(texto, Codificacion::Windows1252), byte) << b;
        EXPECT_EQ(cod::Detecta(texto), Codificacion::Utf8) << b;
        // UTF-8 writes U+0080 to U+00BF as 0xC2 followed by the number itself, so 0x81 must give
        // C2 81. The system's converter may refuse these five, so it is not asked about them.
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
            EXPECT_EQ(texto, "\xC2" + byte) << b;  // U+0081 and so on
        else
            EXPECT_EQ(texto, ConIconv(byte)) << b;
    }
    EXPECT_EQ(cod::Codifica(cod::Decodifica(todos, Codificacion::Windows1252), Codificacion::Windows1252),
              todos);
    EXPECT_EQ(cod::Decodifica("Conexi\xF3n \x80 \x93x\x94 \x9F", Codificacion::Windows1252),
              "Conexión € “x” Ÿ");
    // UTF-8 goes through untouched.
    EXPECT_EQ(cod::Decodifica("Conexión", Codificacion::Utf8), "Conexión");
    EXPECT_EQ(cod::Codifica("Conexión 😀", Codificacion::Utf8), "Conexión 😀");
}

TEST(Codificacion, LoQueNoCabe) {
    struct Caso {
        std::string texto;
        Codificacion en;
        std::string pieza, nombre;
    };
    // The piece expected is the first that does not fit: "Łódź" gives Ł, although ź has no byte
    // either. An empty piece means the whole text fits.
    const Caso casos[] = {
        {"C:\\Tarvelo Año €", Codificacion::Windows1252, "", ""},
        {"Łódź", Codificacion::Windows1252, "Ł", "U+0141"},
        {"caja 中 1", Codificacion::Windows1252, "中", "U+4E2D"},
        {"ok 😀", Codificacion::Windows1252, "😀", "U+1F600"},
        {"\xC2\x80", Codificacion::Windows1252, "\xC2\x80", "U+0080"},  // C1, not the euro sign
        {"Łódź 😀", Codificacion::Utf8, "", ""},
        {"caf\xE9", Codificacion::Utf8, "\xE9", "0xE9"},
        {"caf\xE9", Codificacion::Windows1252, "\xE9", "0xE9"},
        {"a\xC3", Codificacion::Utf8, "\xC3", "0xC3"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(cod::SinCabida(c.texto, c.en), c.pieza);
        EXPECT_EQ(cod::NombreDe(cod::SinCabida(c.texto, c.en)), c.nombre);
        EXPECT_EQ(cod::Codifica(c.texto, c.en).has_value(), c.pieza.empty());
    }
    EXPECT_EQ(cod::Codifica("Año €", Codificacion::Windows1252), "A\xF1o \x80");
}
