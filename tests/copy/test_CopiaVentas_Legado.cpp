// Rows a lax, older point-of-sale server holds, copied onto a server that
// runs with MySQL 8's default sql_mode.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "copy/CopiaVentas.h"
#include "tests/apoyo/FixturaVentas.h"

using namespace prueba;

namespace {

// Single-byte character sets: every byte from 80 to FF, among them those
// with no Unicode twin (cp1250's 81 83 88 90 98, greek's AA, hebrew's C0...).
const char* const DeUnByte[] = {"armscii8", "ascii", "cp1250", "cp1251", "cp1256", "cp1257", "cp850",
                                "cp852",    "cp866", "dec8",   "geostd8", "greek",  "hebrew", "hp8",
                                "keybcs2",  "koi8r", "koi8u",  "latin1",  "latin2", "latin5", "latin7",
                                "macce",    "macroman", "swe7", "tis620"};
// Multi-byte ones: characters the server cannot turn into Unicode, and others.
const std::pair<const char*, const char*> DeVariosBytes[] = {
    {"gbk", "A140A240B0A1"},  {"cp932", "8240EB40F040"}, {"sjis", "82408740"}, {"big5", "C840A440"},
    {"euckr", "C741B0A1"},    {"ujis", "A3A1A4A2"},      {"eucjpms", "A3A1"},  {"gb2312", "A2A1B0A1"},
    {"utf8mb3", "E282AC"},    {"utf8mb4", "F09F9880"},   {"ucs2", "20ACE000"}, {"utf16", "D83DDE00"},
    {"utf16le", "3DD800DE"},  {"utf32", "0001F600"},
};

// Builds the DDL that the test runs on both databases, so origin and mirror have identical
// columns. Each character set in the two lists gets its own nullable column, T_ plus the set's
// name. FilasDelOrigen walks the same lists, so a set added to either list reaches both the schema
// and the rows.
std::string Esquema() {
    std::string textos;
    // 128 characters is exactly the room needed: the bytes 80 to FF are 128 values, and each is
    // one character in these sets.
    for (const char* j : DeUnByte)
        textos += std::string(",\n  T_") + j + " VARCHAR(128) CHARACTER SET " + j + " NULL";
    for (const auto& [j, bytes] : DeVariosBytes)
        textos += std::string(",\n  T_") + j + " VARCHAR(8) CHARACTER SET " + j + " NULL";
    // INVISIBLE columns are left out of SELECT *, and the server refuses an explicit value for the
    // generated column Doble. A copy that doesn't name its columns would therefore lose the former
    // or fail on the latter. The unsigned BIGINT keys leave room for Ids above the signed 64-bit
    // maximum.
    return "CREATE TABLE tickets (\n"
           "  Id BIGINT UNSIGNED NOT NULL PRIMARY KEY,\n"
           "  Venta INT NOT NULL,\n"
           "  Fecha DATE NOT NULL,\n"
           "  Hora DATETIME NULL,\n"
           "  Entrega DATE NULL,\n"
           "  Marca TIMESTAMP NULL,\n"
           "  Estado ENUM('abierta','cerrada') NULL,\n"
           "  Factor FLOAT(12,10) NULL,\n"
           "  Piezas TINYINT NULL,\n"
           "  Clave VARCHAR(4) NULL,\n"
           "  Auditoria VARCHAR(30) NULL INVISIBLE,\n"
           "  Doble BIGINT AS (Venta * 2) STORED" +
           textos +
           "\n);\n"
           "CREATE TABLE ticketsdetalle (\n"
           "  Id BIGINT UNSIGNED NOT NULL PRIMARY KEY,\n"
           "  IdTicket BIGINT UNSIGNED NOT NULL,\n"
           "  IdKardex BIGINT UNSIGNED NULL,\n"
           "  Surtido DATETIME NULL,\n"
           "  Nota VARCHAR(20) NULL INVISIBLE,\n"
           "  KEY (IdTicket)\n"
           ");\n"
           "CREATE TABLE historicoalmacen (\n"
           "  Id BIGINT UNSIGNED NOT NULL PRIMARY KEY,\n"
           "  Movimiento DATETIME NOT NULL,\n"
           "  Cantidad DECIMAL(5,2) NOT NULL,\n"
           "  Oculta INT NULL INVISIBLE\n"
           ");\n";
}

// The origin's rows, written as a lax server takes them: 'nada' becomes
// ENUM's '' (index 0), 300 becomes 127, 'abcdefgh' becomes 'abcd', 123456
// becomes 999.99, the FLOAT(12,10) stops at its edge.
std::string FilasDelOrigen() {
    std::string todos;
    // Writes the 128 bytes as 256 hex digits, "8081...FF". The buffer holds two digits and the
    // terminator.
    for (int b = 0x80; b <= 0xFF; ++b) {
        char h[3];
        std::snprintf(h, sizeof h, "%02X", b);
        todos += h;
    }
    // Auditoria has to be named, because an INSERT without a column list skips invisible columns.
    // Doble is absent because the server computes it from Venta.
    std::string columnas = "Id, Venta, Fecha, Hora, Entrega, Marca, Estado, Factor, Piezas, Clave, Auditoria";
    std::string textos;
    // Column name and value are appended in the same pass, so the two lists stay in step. The
    // introducer, as in _cp1250 x'80...', labels the raw bytes with the column's own character
    // set, so they aren't read in the connection's set.
    for (const char* j : DeUnByte) {
        columnas += std::string(", T_") + j;
        textos += std::string(", _") + j + " x'" + todos + "'";
    }
    for (const auto& [j, bytes] : DeVariosBytes) {
        columnas += std::string(", T_") + j;
        textos += std::string(", _") + j + " x'" + bytes + "'";
    }
    std::string nulos;
    // One NULL per character-set column, 25 + 14 = 39, for the row that carries no text.
    for (size_t i = 0; i < std::size(DeUnByte) + std::size(DeVariosBytes); ++i) nulos += ", NULL";
    // The mode is set first because it governs how the INSERTs after it treat bad values. Ids
    // 9223372036854775808 (2^63) and 18446744073709551615 (2^64 - 1) overflow a signed 64-bit
    // integer. In the second ticket, -200 is clamped to -128, TINYINT's lower limit. The third
    // ticket names five columns only, so its remaining nullable ones stay NULL.
    return "SET SESSION sql_mode='';"
           "INSERT INTO tickets (" + columnas + ") VALUES"
           " (9223372036854775808, 1, '2010-03-05', '0000-00-00 00:00:00', '2024-03-00',"
           "  '0000-00-00 00:00:00', 'nada', 100, 300, 'abcdefgh', 'invisible 1'" + textos + "),"
           " (18446744073709551615, 2, '2010-03-06', '2024-03-00 10:20:30', '0000-00-00', NULL, 'cerrada',"
           "  -99.9999999999, -200, NULL, NULL" + nulos + ");"
           "INSERT INTO ticketsdetalle (Id, IdTicket, IdKardex, Surtido, Nota) VALUES"
           " (9223372036854775808, 9223372036854775808, 18446744073709551615, '0000-00-00 00:00:00', 'n1'),"
           " (18446744073709551615, 18446744073709551615, 9223372036854775808, '2024-00-00 00:00:00', NULL),"
           " (7, 9223372036854775808, NULL, NULL, 'sin stock');"
           "INSERT INTO historicoalmacen (Id, Movimiento, Cantidad, Oculta) VALUES"
           " (18446744073709551615, '0000-00-00 00:00:00', 123456, 5),"
           " (9223372036854775808, '2024-03-00 00:00:00', -0.5, NULL);"
           // A server that allowed invalid dates kept a 30th of February.
           "SET SESSION sql_mode='ALLOW_INVALID_DATES';"
           "INSERT INTO tickets (Id, Venta, Fecha, Hora, Entrega) VALUES"
           " (3, 3, '2010-03-07', '2024-02-30 23:59:59', '2024-02-30')";
}

// The position in this list is also the index into origenAntes, so tickets must stay first for the
// row-count check on element 0.
const char* const Tablas[] = {"tickets", "ticketsdetalle", "historicoalmacen"};

// Calls CopiaVentas directly, with a recording window in place of the real one, and compares whole
// tables afterwards. The values must arrive as the origin stores them, neither corrected nor
// refused.
TEST(CopiaVentasLegado, FilasDeUnServidorLaxoLleganEnterasAUnServidorEstricto) {
    BaseTemporal origen{"cv_legado_o"}, espejo{"cv_legado_e"};
    origen.Ejecuta(Esquema());
    espejo.Ejecuta(Esquema());
    origen.Ejecuta(FilasDelOrigen());

    // The fixture is what it claims: values a strict server refuses, bytes
    // that a conversion to Unicode loses.
    EXPECT_EQ(Escalar(origen.Mysql(), "SELECT CONCAT_WS('|', HEX(Estado), Estado+0, Piezas, Clave, Factor < 100,"
                                      " HEX(CONVERT(T_cp1250 USING utf8mb4)) LIKE '%3F%',"
                                      " HEX(CONVERT(T_gbk USING utf8mb4)) LIKE '3F%') FROM tickets WHERE Venta=1"),
              "|0|127|abcd|0|1|1");
    const auto cuenta = CuentaEstricta();
    // Taken before any copy, so one snapshot serves as reference for the mirror and also shows
    // whether the origin was altered.
    std::vector<std::vector<std::string>> origenAntes;
    for (const char* t : Tablas) origenAntes.push_back(Filas(origen.Mysql(), origen.Nombre(), t));
    // Stops here if a ticket is missing; otherwise the comparisons below could agree on incomplete
    // data.
    ASSERT_EQ(origenAntes[0].size(), 3u);

    // The second run finds the mirror already filled. It must give the same captions and the same
    // rows, with no duplicates and no key error.
    for (int corrida = 1; corrida <= 2; ++corrida) {
        SCOPED_TRACE("corrida " + std::to_string(corrida));
        auto o = BaseReal(origen.Nombre(), cuenta);
        auto e = BaseReal(espejo.Nombre(), cuenta);
        auto u = UtileriaReal();
        VentanaPrueba v;
        CopiaVentas(v, o, e, u);
        EXPECT_TRUE(v.avisos.empty());
        // Five captions for three tickets: the tickets' own sit at positions 1 to 3. The size is
        // asserted because the next lines index into the vector.
        ASSERT_EQ(v.leyendas.size(), 5u);
        // The number shown is Venta, not Id: this row's Id is 9223372036854775808.
        EXPECT_EQ(v.leyendas[1], "Ticket 1\rFecha: 05/mar/2010\r1 de 3");
        EXPECT_EQ(v.leyendas[3], "Ticket 3\rFecha: 07/mar/2010\r3 de 3");
        for (int t = 0; t < 3; ++t) {
            SCOPED_TRACE(Tablas[t]);
            auto filas = Filas(espejo.Mysql(), espejo.Nombre(), Tablas[t]);
            EXPECT_EQ(filas, origenAntes[t]);
            EXPECT_EQ(Filas(origen.Mysql(), origen.Nombre(), Tablas[t]), origenAntes[t]);
        }
    }
}

} // namespace
