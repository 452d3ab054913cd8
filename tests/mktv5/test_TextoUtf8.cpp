/*
 * Passes byte strings to mktv5::AUtf8 together with a collation number and compares the UTF-8 text
 * that comes back.
 */
#include "mktv5/TextoUtf8.h"

#include <gtest/gtest.h>

namespace {

// Collation numbers as the server gives them in a column's metadata.
TEST(TextoUtf8, CadaJuegoDeCaracteresSeLeeComoUtf8) {
    struct Caso {
        const char* juego;
        unsigned numero;
        std::string bytes, texto;
    };
    // A byte without a twin becomes a question mark, while the binary and swe7 rows come back byte
    // for byte. The binary row gives its length explicitly, or the string would end at its leading
    // null.
    const Caso casos[] = {
        {"latin1", 8, "a\xF1\x80", "añ€"},
        {"cp1250", 26, "\x8A\x81\x9A", "Š?š"},  // 81 has no twin
        {"cp1251", 51, "\xC4\xE0", "Да"},
        {"greek", 25, "\xE1\xE2", "αβ"},
        {"hebrew", 16, "\xE0\xE1", "אב"},
        {"gbk", 28, "\xD6\xD0\xCE\xC4", "中文"},
        {"cp932", 95, "\x93\xFA\x96\x7B", "日本"},
        {"utf8mb4", 45, "😀ñ", "😀ñ"},
        {"utf8mb4 de MySQL 8", 255, "😀", "😀"},
        {"binary", 63, std::string("\0\xFF", 2), std::string("\0\xFF", 2)},
        {"swe7, sin conversión conocida", 10, "a}", "a}"},
        {"vacío", 26, "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.juego);
        EXPECT_EQ(mktv5::AUtf8(c.bytes, c.numero), c.texto);
    }
}

} // namespace
