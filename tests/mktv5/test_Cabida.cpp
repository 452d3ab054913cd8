/*
 * Checks two functions over MySQL column descriptions: Cabe, which decides whether a mirror column
 * can hold whatever the source column may contain, and NombreDeTipo, which writes a column's type
 * as SQL text. Small builders turn declared sizes such as VARCHAR(10) into the type code, length,
 * decimals, flags and character set that result metadata would carry. Two tables of cases are made
 * from those builders, and a loop compares each row with its expected answer. No server connection
 * is used, so the builders must imitate the metadata faithfully for the cases to mean anything.
 */
#include "mktv5/Cabida.h"

#include <gtest/gtest.h>

#include <string>

using mktv5::TipoColumna;

namespace {

// Columns as a result's metadata describes them when it carries each
// column's own character set (lengths in that set's bytes).
constexpr unsigned Latin1 = 8, Utf8mb3 = 33, Utf8mb4 = 45, Utf8mb4Bin = 46, Cp1250 = 26, Binario = 63;

// Sets not named here, including the made-up ids 1000 and 1001, count as one byte per character. A
// new multibyte constant needs its own branch, or the lengths built from it come out too short.
unsigned long maxBytes(unsigned juego) { return juego == Utf8mb4 || juego == Utf8mb4Bin ? 4 : juego == Utf8mb3 ? 3 : 1; }

// Takes n in characters but stores bytes: varchar(10) gives 40 in utf8mb4, 30 in utf8mb3 and 10 in
// latin1. With Binario the factor is 1 and BINARY_FLAG is set, which turns the column into a
// VARBINARY.
TipoColumna varchar(unsigned long n, unsigned juego = Utf8mb4) {
    return {MYSQL_TYPE_VAR_STRING, n * maxBytes(juego), 0, juego == Binario ? BINARY_FLAG : 0u, juego};
}
// Differs from varchar only in the type code, so the byte length and binary flag follow the same
// rules: fijo(3, Binario) is BINARY(3).
TipoColumna fijo(unsigned long n, unsigned juego = Utf8mb4) {
    TipoColumna t = varchar(n, juego);
    t.tipo = MYSQL_TYPE_STRING;
    return t;
}
// Unlike varchar, the length is already in bytes and is not multiplied by the character set. TEXT
// and BLOB share MYSQL_TYPE_BLOB; the set and BINARY_FLAG tell them apart.
TipoColumna texto(unsigned long bytes, unsigned juego = Utf8mb4) {
    return {MYSQL_TYPE_BLOB, bytes, 0, BLOB_FLAG | (juego == Binario ? BINARY_FLAG : 0u), juego};
}
// The length stays at 11 for any integer type, so only the type code and the sign flag can
// distinguish two of these columns. YEAR is built here too.
TipoColumna entero(enum_field_types t, bool sinSigno = false) {
    return {t, 11, 0, sinSigno ? UNSIGNED_FLAG : 0u, Binario};
}
// The length counts display characters, not digits: one more for the point when s is above zero
// and one more for the sign when signed. DECIMAL(10,2) gives 12, its unsigned form 11, and
// DECIMAL(10,0) also 11, so precision has to be worked back from length, scale and sign together.
TipoColumna decimal(unsigned long p, unsigned s, bool sinSigno = false) {
    return {MYSQL_TYPE_NEWDECIMAL, p + (s ? 1 : 0) + (sinSigno ? 0 : 1), s, sinSigno ? UNSIGNED_FLAG : 0u, Binario};
}
// A d of 31 is MySQL's mark for a floating column declared without fixed decimals; any smaller
// value stands for a declared form such as FLOAT(12,10).
TipoColumna real(enum_field_types t, unsigned long m = 12, unsigned d = 31) { return {t, m, d, 0, Binario}; }
// Fractional digits travel in the decimals field; the length stays at 19 even for DATE or TIME.
TipoColumna tiempo(enum_field_types t, unsigned fsp = 0) { return {t, 19, fsp, 0, Binario}; }
TipoColumna bits(unsigned long n) { return {MYSQL_TYPE_BIT, n, 0, UNSIGNED_FLAG, Binario}; }
// Result metadata reports ENUM as a fixed string, so ENUM_FLAG is all that separates it from CHAR.
// The flag is added with |= to keep those fijo has set.
TipoColumna enumeracion(unsigned long n) {
    TipoColumna t = fijo(n);
    t.banderas |= ENUM_FLAG;
    return t;
}

// A mirror fits only if no possible source value would be lost or altered, so capacity alone is
// not enough. VARCHAR(10) utf8mb4 needs 40 bytes and is refused by 100 bytes of latin1, which
// lacks most of its characters. In the other direction, 65535 bytes of latin1 may grow to 131070
// in utf8mb4 and overflow a TEXT.
TEST(Cabida, EspejoIgualOMasAmplioCabeYMasEstrechoODeOtraClaseNo) {
    struct Caso {
        const char* que;
        // The order matters, since the relation is not symmetric: INT fits in BIGINT but not the
        // reverse.
        TipoColumna origen, espejo;
        bool cabe;
    };
    // For DECIMAL, integer digits and decimals must both fit: (10,2) has 8 integer digits, so
    // (10,3) with 7 fails while (12,3) with 9 passes. Unsigned INT reaches 4294967295, beyond
    // signed INT but within BIGINT.
    const Caso casos[] = {
        {"VARCHAR igual", varchar(10), varchar(10), true},
        {"VARCHAR más largo", varchar(10), varchar(20), true},
        {"VARCHAR más corto", varchar(10), varchar(9), false},
        {"VARCHAR de bytes más corto", varchar(10, Binario), varchar(9, Binario), false},
        {"CHAR en VARCHAR", fijo(5), varchar(5), true},
        {"VARCHAR en CHAR: perdería los espacios finales", varchar(5), fijo(10), false},
        {"BINARY en BINARY más largo: cambiaría el relleno", fijo(4, Binario), fijo(8, Binario), false},
        {"BINARY en VARBINARY", fijo(4, Binario), varchar(4, Binario), true},
        {"texto en bytes donde caben", varchar(10), varchar(40, Binario), true},
        {"texto en bytes donde no caben", varchar(10), varchar(39, Binario), false},
        {"TEXT latin1 en BLOB", texto(65535, Latin1), texto(65535, Binario), true},
        {"bytes en texto", varchar(10, Binario), varchar(10), false},
        {"TEXT en VARCHAR", texto(65535), varchar(16383), false},
        {"VARCHAR en TEXT", varchar(100), texto(65535), true},
        {"VARCHAR(255) utf8mb4 en TINYTEXT", varchar(255), texto(255), false},
        {"TEXT en MEDIUMTEXT", texto(65535), texto(16777215), true},
        {"MEDIUMTEXT en TEXT", texto(16777215), texto(65535), false},
        {"latin1 en utf8mb4", varchar(10, Latin1), varchar(10, Utf8mb4), true},
        {"utf8mb4 en latin1", varchar(10, Utf8mb4), varchar(10, Latin1), false},
        {"utf8mb4 en latin1 más largo", varchar(10, Utf8mb4), varchar(100, Latin1), false},
        {"latin1 TEXT en utf8mb4 TEXT: ñ ocupa dos bytes", texto(65535, Latin1), texto(65535, Utf8mb4), false},
        {"utf8mb3 en utf8mb4", varchar(10, Utf8mb3), varchar(10, Utf8mb4), true},
        {"utf8mb4 en utf8mb3", varchar(10, Utf8mb4), varchar(10, Utf8mb3), false},
        {"cp1250 en utf8mb3", varchar(10, Cp1250), varchar(10, Utf8mb3), true},
        {"cp1250 en latin1", varchar(10, Cp1250), varchar(10, Latin1), false},
        {"otro cotejamiento de utf8mb4", varchar(10, Utf8mb4), varchar(10, Utf8mb4Bin), true},
        {"juego desconocido igual", varchar(10, 1000), varchar(10, 1000), true},
        {"juego desconocido distinto", varchar(10, 1000), varchar(10, 1001), false},
        {"ENUM igual", enumeracion(5), enumeracion(5), true},
        {"ENUM en VARCHAR", enumeracion(5), varchar(5), true},
        {"VARCHAR en ENUM", varchar(5), enumeracion(5), false},
        {"JSON de MySQL en LONGTEXT", {MYSQL_TYPE_JSON, 4294967295ul, 0, BLOB_FLAG | BINARY_FLAG, Binario},
         texto(4294967295ul), true},
        {"LONGTEXT en JSON de MySQL", texto(4294967295ul),
         {MYSQL_TYPE_JSON, 4294967295ul, 0, BLOB_FLAG | BINARY_FLAG, Binario}, false},
        {"DECIMAL igual", decimal(10, 2), decimal(10, 2), true},
        {"DECIMAL más amplio", decimal(10, 2), decimal(12, 3), true},
        {"DECIMAL con menos cifras", decimal(10, 2), decimal(9, 2), false},
        {"DECIMAL con menos decimales", decimal(10, 2), decimal(10, 1), false},
        {"DECIMAL con más decimales y las mismas cifras", decimal(10, 2), decimal(10, 3), false},
        {"DECIMAL sin signo en con signo", decimal(10, 2, true), decimal(10, 2), true},
        {"DECIMAL con signo en sin signo", decimal(10, 2), decimal(10, 2, true), false},
        {"INT igual", entero(MYSQL_TYPE_LONG), entero(MYSQL_TYPE_LONG), true},
        {"INT en BIGINT", entero(MYSQL_TYPE_LONG), entero(MYSQL_TYPE_LONGLONG), true},
        {"BIGINT en INT", entero(MYSQL_TYPE_LONGLONG), entero(MYSQL_TYPE_LONG), false},
        {"INT sin signo en INT", entero(MYSQL_TYPE_LONG, true), entero(MYSQL_TYPE_LONG), false},
        {"INT sin signo en BIGINT", entero(MYSQL_TYPE_LONG, true), entero(MYSQL_TYPE_LONGLONG), true},
        {"INT en INT sin signo", entero(MYSQL_TYPE_LONG), entero(MYSQL_TYPE_LONG, true), false},
        {"BIGINT sin signo en BIGINT sin signo", entero(MYSQL_TYPE_LONGLONG, true), entero(MYSQL_TYPE_LONGLONG, true), true},
        {"TINYINT en MEDIUMINT", entero(MYSQL_TYPE_TINY), entero(MYSQL_TYPE_INT24), true},
        {"INT en DECIMAL", entero(MYSQL_TYPE_LONG), decimal(20, 0), false},
        {"FLOAT en DOUBLE", real(MYSQL_TYPE_FLOAT), real(MYSQL_TYPE_DOUBLE, 22), true},
        {"DOUBLE en FLOAT", real(MYSQL_TYPE_DOUBLE, 22), real(MYSQL_TYPE_FLOAT), false},
        {"FLOAT(12,10) en FLOAT", real(MYSQL_TYPE_FLOAT, 12, 10), real(MYSQL_TYPE_FLOAT), true},
        {"FLOAT en FLOAT(12,10)", real(MYSQL_TYPE_FLOAT), real(MYSQL_TYPE_FLOAT, 12, 10), false},
        {"FLOAT(12,10) en FLOAT(12,8)", real(MYSQL_TYPE_FLOAT, 12, 10), real(MYSQL_TYPE_FLOAT, 12, 8), false},
        {"BIT(8) en BIT(16)", bits(8), bits(16), true},
        {"BIT(8) en BIT(4)", bits(8), bits(4), false},
        {"DATETIME(3) en DATETIME", tiempo(MYSQL_TYPE_DATETIME, 3), tiempo(MYSQL_TYPE_DATETIME), false},
        {"DATETIME en DATETIME(6)", tiempo(MYSQL_TYPE_DATETIME), tiempo(MYSQL_TYPE_DATETIME, 6), true},
        {"TIMESTAMP en DATETIME", tiempo(MYSQL_TYPE_TIMESTAMP), tiempo(MYSQL_TYPE_DATETIME), true},
        {"DATETIME en TIMESTAMP", tiempo(MYSQL_TYPE_DATETIME), tiempo(MYSQL_TYPE_TIMESTAMP), false},
        {"DATE en DATETIME", tiempo(MYSQL_TYPE_DATE), tiempo(MYSQL_TYPE_DATETIME), true},
        {"DATETIME en DATE", tiempo(MYSQL_TYPE_DATETIME), tiempo(MYSQL_TYPE_DATE), false},
        {"TIME(2) en TIME(1)", tiempo(MYSQL_TYPE_TIME, 2), tiempo(MYSQL_TYPE_TIME, 1), false},
        {"YEAR en YEAR", entero(MYSQL_TYPE_YEAR), entero(MYSQL_TYPE_YEAR), true},
        {"INT en VARCHAR", entero(MYSQL_TYPE_LONG), varchar(20), false},
    };
    for (const auto& c : casos) {
        // Adds the row's description to a failure message, which would otherwise show just two
        // booleans.
        SCOPED_TRACE(c.que);
        EXPECT_EQ(mktv5::Cabe(c.origen, c.espejo), c.cabe);
    }
}

// Names must give declared sizes, not metadata lengths: 40 bytes of utf8mb4 read as VARCHAR(10),
// and a DECIMAL of length 9, scale 2 and no sign as DECIMAL(8,2) UNSIGNED. MEDIUMTEXT is given
// with its length multiplied by four, yet must keep its name. An unknown set is shown by number.
TEST(Cabida, NombreDeTipoComoLaDefinicionDeLaTabla) {
    struct Caso {
        TipoColumna tipo;
        std::string nombre;
    };
    const Caso casos[] = {
        {varchar(10, Latin1), "VARCHAR(10) CHARACTER SET latin1"},
        {varchar(10), "VARCHAR(10) CHARACTER SET utf8mb4"},
        {fijo(3, Binario), "BINARY(3)"},
        {texto(65535), "TEXT CHARACTER SET utf8mb4"},
        {texto(255, Binario), "TINYBLOB"},
        {texto(16777215 * 4ul), "MEDIUMTEXT CHARACTER SET utf8mb4"},
        {decimal(8, 2, true), "DECIMAL(8,2) UNSIGNED"},
        {decimal(10, 0), "DECIMAL(10,0)"},
        {entero(MYSQL_TYPE_LONG), "INT"},
        {entero(MYSQL_TYPE_LONGLONG, true), "BIGINT UNSIGNED"},
        {real(MYSQL_TYPE_FLOAT, 12, 10), "FLOAT(12,10)"},
        {real(MYSQL_TYPE_DOUBLE, 22), "DOUBLE"},
        {tiempo(MYSQL_TYPE_DATETIME, 3), "DATETIME(3)"},
        {tiempo(MYSQL_TYPE_DATE), "DATE"},
        {bits(5), "BIT(5)"},
        {enumeracion(5), "ENUM de hasta 5 caracteres CHARACTER SET utf8mb4"},
        {varchar(10, 1000), "VARCHAR(10) CHARACTER SET nº 1000"},
    };
    // EXPECT_EQ lets the remaining rows run after a mismatch and prints both strings, so the
    // expected name identifies the row without a trace.
    for (const auto& c : casos) EXPECT_EQ(mktv5::NombreDeTipo(c.tipo), c.nombre);
}

} // namespace
