/*
 * Checks a database access object against a live server: values read with their types, rows copied
 * from an origin to a mirror, and the errors raised on refusal. Most tests create tables through
 * the fixture's two temporary databases, copy with an existence query, AddNew, CopiaRegistro and
 * Update, in that order, and read the mirror back with plain SQL. Recordset holders are reused
 * between queries, and several tests depend on what an earlier query left in them. Failures arrive
 * as plataforma::Error, except in AbreConexion, which clears a flag and leaves the reason in
 * UltimoFallo.
 */
#include <gtest/gtest.h>
#include <mysql.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "tests/apoyo/CarpetaTemporal.h"
#include "tests/apoyo/ErrorDe.h"
#include "tests/apoyo/ProgramaPython.h"
#include "tests/mktv5/PruebaBasesDD.h"

using namespace pruebabdd;

namespace {

// The bytes of a FLOAT or DOUBLE column through the binary protocol, row by row
// ("NULL" for null): text and numeric comparison both hide the sign of zero.
std::vector<std::string> BitsDeReales(MYSQL* m, const std::string& sql, bool doble) {
    MYSQL_STMT* st = mysql_stmt_init(m);
    std::vector<std::string> filas;
    // Execute runs only if prepare returned 0. The failure is recorded here because the caller
    // compares two of these lists, and two empty ones would look equal.
    if (mysql_stmt_prepare(st, sql.data(), sql.size()) || mysql_stmt_execute(st)) {
        ADD_FAILURE() << mysql_stmt_error(st);
        mysql_stmt_close(st);
        return filas;
    }
    // One buffer serves both types: a DOUBLE fills its eight bytes, a FLOAT the first four.
    unsigned char buf[8] = {};
    my_bool nulo = 0;
    MYSQL_BIND b{};
    // The buffer has the column's own type, so the connector hands over the value without
    // converting it. A FLOAT widened to DOUBLE would show other bytes.
    b.buffer_type = doble ? MYSQL_TYPE_DOUBLE : MYSQL_TYPE_FLOAT;
    b.buffer = buf;
    b.is_null = &nulo;
    mysql_stmt_bind_result(st, &b);
    // Fetch gives 0 for each row and something else at the end of the result or on an error, and
    // either ends the loop. Every fetch refills buf and nulo.
    while (mysql_stmt_fetch(st) == 0) {
        // The flag is looked at before the buffer, whose bytes say nothing about a null row.
        if (nulo) {
            filas.push_back("NULL");
            continue;
        }
        // On a little-endian machine a FLOAT 0 gives 00000000 and -0 gives 00000080, so the sign
        // that SQL's comparison hides shows up here.
        std::string h;
        // Two hex digits and the closing NUL that snprintf writes.
        char x[3];
        for (int i = 0; i < (doble ? 8 : 4); ++i) {
            std::snprintf(x, sizeof x, "%02x", buf[i]);
            h += x;
        }
        filas.push_back(h);
    }
    mysql_stmt_close(st);
    return filas;
}

// ---- values copied exactly, type by type

struct CasoTipo {
    // Goes into CREATE TABLE as it stands, so it may carry UNSIGNED, NULL or a character set.
    std::string tipo;
    std::vector<std::string> valores;  // SQL literals; a NULL row is added to each
    // Texto compares the hex of the value's text form. Float and Double compare the numbers and
    // then their bytes, because the text form of a real may be rounded. Cases that give no third
    // member get Texto.
    enum { Texto, Float, Double } comparacion = Texto;
};

// Each case gets its own table, t0, t1 and so on, created with the same statement on both sides,
// so a difference found afterwards comes from the copy and not from the columns.
TEST_F(BasesDDPrueba, CopiaCadaTipoByteAByte) {
    // Whether a zero date can be inserted depends on the server's mode, so those values join the
    // lists only when NO_ZERO_DATE is absent from it.
    std::string modo = Texto(prueba::Escalar(origen.Mysql(), "SELECT @@GLOBAL.sql_mode"));
    bool fechaCero = modo.find("NO_ZERO_DATE") == std::string::npos;
    std::vector<std::string> fechas = {"'1000-01-01'", "'9999-12-31'", "'2024-02-29'"};
    // The first two are the ends of the TIMESTAMP range in UTC: one second after the epoch, and
    // second 2147483647 with its last microsecond.
    std::vector<std::string> marcas = {"'1970-01-01 00:00:01.000000'", "'2038-01-19 03:14:07.999999'",
                                       "'2010-03-05 10:20:30.000001'"};
    if (fechaCero) {
        fechas.push_back("'0000-00-00'");
        marcas.push_back("'0000-00-00 00:00:00'");
    }
    // Three bytes repeated 70000 times make 210000. The 00 would end a C string, and FF is not
    // valid in UTF-8, so the value also shows a copy that treats bytes as text.
    const std::string largo = "REPEAT(x'00FF10', 70000)";  // past any small first buffer

    // Mostly the ends of each type's range, with values that a detour would spoil:
    // 18446744073709551615 does not fit a signed 64-bit integer, DECIMAL(65,30) has more digits
    // than a double keeps, and trailing spaces, zero bytes and four-byte characters suffer in
    // careless text handling.
    const std::vector<CasoTipo> casos = {
        {"FLOAT", {"1.234567", "-0e0", "0", "1e-45", "3.4028234663852886e38", "-3.4028234663852886e38"}, CasoTipo::Float},
        {"DOUBLE", {"1.2345678901234567", "-0e0", "4.9e-324", "1.7976931348623157e308", "-2.2250738585072014e-308"},
         CasoTipo::Double},
        {"DECIMAL(65,30)",
         {"99999999999999999999999999999999999.999999999999999999999999999999",
          "-99999999999999999999999999999999999.999999999999999999999999999999",
          "0.000000000000000000000000000001", "0"}},
        {"DECIMAL(10,2) UNSIGNED", {"12345678.90", "0.01"}},
        {"TINYINT", {"-128", "127", "0"}},
        {"TINYINT UNSIGNED", {"255"}},
        {"SMALLINT", {"-32768", "32767"}},
        {"MEDIUMINT", {"-8388608", "8388607"}},
        {"MEDIUMINT UNSIGNED", {"16777215"}},
        {"INT", {"-2147483648", "2147483647"}},
        {"INT UNSIGNED", {"4294967295"}},
        {"BIGINT", {"-9223372036854775808", "9223372036854775807"}},
        {"BIGINT UNSIGNED", {"18446744073709551615", "0"}},
        {"DATE", fechas},
        {"TIME", {"'-838:59:59'", "'838:59:59'", "'00:00:00'"}},
        {"TIME(6)", {"'-838:59:59.000000'", "'838:59:59.999999'", "'-00:00:00.000001'", "'23:59:59.5'"}},
        {"DATETIME(6)", {"'1000-01-01 00:00:00.000000'", "'9999-12-31 23:59:59.999999'", "'2020-01-01 00:00:00.000001'"}},
        {"DATETIME", {"'2010-03-05 23:59:59'"}},
        {"TIMESTAMP(6) NULL", marcas},
        {"YEAR", {"1901", "2155", "0"}},
        {"BIT(1)", {"b'0'", "b'1'"}},
        {"BIT(64)", {"b'1111111111111111111111111111111111111111111111111111111111111111'", "b'0'",
                     "b'1000000000000000000000000000000000000000000000000000000000000001'"}},
        {"BIT(12)", {"b'101000000001'"}},
        {"BINARY(4)", {"x'00000000'", "x'00'", "''", "x'FF00FF01'"}},
        {"VARBINARY(16)", {"x'00'", "''", "x'0001000200'"}},
        {"BLOB", {"''", "x'000000'", "x'FF00FE'"}},
        {"LONGBLOB", {largo, "x'00'"}},
        {"CHAR(10)", {"'a  '", "'😀'", "''", "'  b'"}},
        {"VARCHAR(20)", {"'a  '", "'😀 '", "''", "' '"}},
        {"TEXT", {"'😀  '", "''", "CONCAT('a', CHAR(0 USING utf8mb4), 'b')", "REPEAT('ñ😀', 10000)"}},
        {"VARCHAR(10) CHARACTER SET latin1", {"'ñáü€ '", "''"}},
        {"ENUM('a','b','😀')", {"'a'", "'😀'"}},
        {"SET('x','y','z')", {"'x,z'", "''", "'x,y,z'"}},
        {"JSON", {"'{\"a\": [1, 2.5, \"😀\"], \"b\": null}'", "'[]'", "'\"\"'"}},
    };

    for (size_t n = 0; n < casos.size(); ++n) {
        const auto& c = casos[n];
        SCOPED_TRACE(c.tipo);
        std::string tabla = "t" + std::to_string(n);
        std::string crea = "CREATE TABLE " + tabla + " (Id INT PRIMARY KEY, v " + c.tipo + ")";
        origen.Ejecuta(crea);
        espejo.Ejecuta(crea);
        std::string filas;
        for (size_t i = 0; i < c.valores.size(); ++i)
            filas += "(" + std::to_string(i + 1) + "," + c.valores[i] + "),";
        // Each value leaves a comma behind it and the null row closes the list: two values give
        // (1,a),(2,b),(0, NULL).
        origen.Ejecuta("INSERT INTO " + tabla + " VALUES " + filas + "(0, NULL)");

        // The null row counts too: the six FLOAT values make seven copied rows.
        EXPECT_EQ(Copia(tabla), static_cast<int>(c.valores.size() + 1));
        if (c.comparacion == CasoTipo::Texto) {
            // HEX makes the comparison go by bytes. Under a collation that pads with spaces, 'a'
            // and 'a ' are equal, but 61 and 6120 are not.
            EXPECT_EQ(Diferentes(tabla, "HEX(CONCAT({}))"), 0);
        } else {
            // Compares the numbers themselves, not their text, but takes -0 and 0 as equal. The
            // bytes compared next tell them apart.
            EXPECT_EQ(Diferentes(tabla, "{}"), 0);
            std::string sql = "SELECT v FROM " + tabla + " ORDER BY Id";
            bool doble = c.comparacion == CasoTipo::Double;
            EXPECT_EQ(BitsDeReales(espejo.Mysql(), sql, doble), BitsDeReales(origen.Mysql(), sql, doble));
        }
        // Exactly one null is expected. If a value had already turned into NULL on the origin,
        // both sides would match and the comparisons above would not notice.
        EXPECT_EQ(Texto(prueba::Escalar(espejo.Mysql(), "SELECT COUNT(*) FROM " + tabla + " WHERE v IS NULL")), "1");
    }
}

// ---- what the program reads through Fields

TEST_F(BasesDDPrueba, LeeLosValoresConSuTipo) {
    origen.Ejecuta(
        "CREATE TABLE v (Id INT PRIMARY KEY, e INT, g BIGINT UNSIGNED, f FLOAT, d DOUBLE, m DECIMAL(12,4),"
        " s VARCHAR(10), vacio VARCHAR(10), nulo VARCHAR(10), bin VARBINARY(4), fe DATE, h TIME(6),"
        " fh DATETIME(6), ts TIMESTAMP NULL, y YEAR, b BIT(9));"
        "INSERT INTO v VALUES (7, -5, 18446744073709551615, 1.5, 0.1, -12.3400, 'ñ😀 ', '', NULL,"
        " x'00FF', '2010-03-05', '-838:59:59.000001', '2010-03-05 10:20:30.000001',"
        " '2038-01-19 03:14:07', 2024, b'100000001')");
    using FH = plataforma::FechaHora;
    struct Caso {
        const char* campo;
        Valor esperado;
    };
    // The C++ type matters as much as the value. Signed integers and YEAR come as int64_t,
    // unsigned ones and BIT as uint64_t, FLOAT and DOUBLE as double, and DECIMAL as text, which
    // keeps the final zeros of -12.3400. BIT(9) 100000001 is 256 + 1 = 257. The negative TIME
    // carries its sign in the last member and keeps 838 as its hours, and its .000001 is 1
    // microsecond.
    const Caso casos[] = {
        {"Id", Valor(int64_t{7})},
        {"E", Valor(int64_t{-5})},  // names without regard to case
        {"g", Valor(uint64_t{18446744073709551615u})},
        {"f", Valor(1.5)},
        {"d", Valor(0.1)},
        {"m", Valor("-12.3400")},
        {"s", Valor("ñ😀 ")},
        {"vacio", Valor("")},
        {"nulo", Valor()},
        {"bin", Valor(std::string("\0\xFF", 2))},
        {"fe", Valor(FH{FH::Clase::Fecha, 2010, 3, 5, 0, 0, 0, 0, false})},
        {"h", Valor(FH{FH::Clase::Hora, 0, 0, 0, 838, 59, 59, 1, true})},
        {"fh", Valor(FH{FH::Clase::FechaHora, 2010, 3, 5, 10, 20, 30, 1, false})},
        {"ts", Valor(FH{FH::Clase::FechaHora, 2038, 1, 19, 3, 14, 7, 0, false})},
        {"y", Valor(int64_t{2024})},
        {"b", Valor(uint64_t{257})},
    };
    RefRecordset rs;
    ASSERT_TRUE(Consulta(*bo, rs, co, "v WHERE Id=7 LIMIT 1"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        EXPECT_EQ(rs->Fields()(c.campo).Value(), c.esperado);
    }
    // An empty text and a null must stay apart: vacio has just given Valor(""), while nulo has to
    // say that it is null.
    EXPECT_TRUE(rs->Fields()("nulo").Value().EsNulo());
    EXPECT_EQ(rs->Fields().Item(0).Name(), "Id");
    // Id and the fifteen other columns of the CREATE TABLE. Item counts from zero, as the line
    // above shows.
    EXPECT_EQ(rs->Fields().Count(), 16);
    try {
        rs->Fields()("NoExiste");
        ADD_FAILURE() << "un campo inexistente no falla";
    } catch (const plataforma::Error& e) {
        EXPECT_EQ(e.Number(), 3265);
        EXPECT_NE(e.Description().find("NoExiste"), std::string::npos);
    }
    // The result has one row, so a single step passes its end. Reading a field there must raise an
    // error and not give the last row's value again.
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    EXPECT_THROW(rs->Fields()("Id").Value(), plataforma::Error);
}

// Texts come in their column's bytes; the program reads them in UTF-8.
TEST_F(BasesDDPrueba, TextoDeCualquierJuegoSeLeeEnUtf8) {
    // The cp1250 text is given as raw bytes, because byte 81 could not be written as a character.
    // Read back, it becomes a question mark while its neighbours 8A and 99 still come out as Š and
    // ™.
    origen.Ejecuta(
        "CREATE TABLE t (Id INT PRIMARY KEY, l VARCHAR(9) CHARACTER SET latin1, c VARCHAR(9) CHARACTER SET cp1250,"
        " g VARCHAR(9) CHARACTER SET greek, k VARCHAR(9) CHARACTER SET gbk, e ENUM('ñu','Ça') CHARACTER SET latin1,"
        " n VARCHAR(9) CHARACTER SET cp1250, b VARBINARY(4));"
        "INSERT INTO t VALUES (1, 'ñ€', _cp1250 x'8A8199', 'αβ', '中文', 'Ça', NULL, x'F100')");
    RefRecordset rs;
    ASSERT_TRUE(Consulta(*bo, rs, co, "t WHERE Id=1"));
    EXPECT_EQ(rs->Fields()("l").Value(), Valor("ñ€"));
    EXPECT_EQ(rs->Fields()("c").Value(), Valor("Š?™"));  // 81 has no Unicode twin
    EXPECT_EQ(rs->Fields()("g").Value(), Valor("αβ"));
    EXPECT_EQ(rs->Fields()("k").Value(), Valor("中文"));
    EXPECT_EQ(rs->Fields()("e").Value(), Valor("Ça"));
    EXPECT_TRUE(rs->Fields()("n").Value().EsNulo());
    // A binary column is not converted. F1 would be ñ in latin1, yet here it stays one byte, and
    // the zero after it is kept too.
    EXPECT_EQ(rs->Fields()("b").Value(), Valor(std::string("\xF1\0", 2)));
}

// ---- mirror tables that differ from the origin's

TEST_F(BasesDDPrueba, CopiaPorNombreConOtroOrdenDefectoYColumnaGenerada) {
    // Doble is a generated column on both sides. The server refuses explicit values for such a
    // column, so the copy has to leave it out and let the mirror compute it.
    origen.Ejecuta(
        "CREATE TABLE ticketsdetalle (Id INT PRIMARY KEY, IdTicket INT, Cantidad DECIMAL(10,3),"
        " Precio DOUBLE, Doble DOUBLE AS (Precio * 2) VIRTUAL, Nombre VARCHAR(20));"
        "INSERT INTO ticketsdetalle (Id, IdTicket, Cantidad, Precio, Nombre) VALUES"
        " (1, 10, 1.5, 2.25, 'uno'), (2, 10, NULL, 3, NULL)");
    // The names differ in case and order, so matching by position would put values in the wrong
    // columns. Nota exists only here and is NOT NULL, so it must be left to its default.
    espejo.Ejecuta(
        "CREATE TABLE ticketsdetalle (nombre VARCHAR(20), Nota VARCHAR(10) NOT NULL DEFAULT 'espejo',"
        " Doble DOUBLE AS (Precio * 2) STORED, precio DOUBLE, IDTICKET INT, cantidad DECIMAL(10,3),"
        " Id INT PRIMARY KEY)");
    EXPECT_EQ(Copia("ticketsdetalle"), 2);
    auto filas = prueba::Consulta(espejo.Mysql(),
                                  "SELECT Id, IdTicket, Cantidad, Precio, Doble, Nombre, Nota FROM ticketsdetalle ORDER BY Id");
    ASSERT_EQ(filas.size(), 2u);
    // Cantidad 1.5 reads 1.500 in DECIMAL(10,3), and Doble is 2.25 * 2 = 4.5, worked out by the
    // mirror.
    EXPECT_EQ(filas[0], (prueba::Fila{"1", "10", "1.500", "2.25", "4.5", "uno", "espejo"}));
    EXPECT_EQ(filas[1], (prueba::Fila{"2", "10", std::nullopt, "3", "6", std::nullopt, "espejo"}));
    EXPECT_EQ(Copia("ticketsdetalle"), 0);  // a second run finds everything
}

// A mirror column in another character set, one that has every character
// of the origin's, gets the same characters.
TEST_F(BasesDDPrueba, TextoHaciaOtroJuegoSeConvierte) {
    origen.Ejecuta(
        "CREATE TABLE t (Id INT PRIMARY KEY, c VARCHAR(9) CHARACTER SET cp1250, g VARCHAR(9) CHARACTER SET greek,"
        " u VARCHAR(9) CHARACTER SET latin1, e ENUM('ñu','Ça') CHARACTER SET latin1, b VARCHAR(9) CHARACTER SET latin1);"
        "INSERT INTO t VALUES (1, 'Šň', 'αβ', 'ñá', 'Ça', 'ñ€')");
    espejo.Ejecuta(
        "CREATE TABLE t (Id INT PRIMARY KEY, c VARCHAR(9) CHARACTER SET utf8mb4, g VARCHAR(9) CHARACTER SET utf8mb4,"
        " u VARCHAR(9) CHARACTER SET utf8mb3, e ENUM('ñu','Ça') CHARACTER SET utf8mb4, b VARBINARY(9))");
    EXPECT_EQ(Copia("t"), 1);
    // The binary column gets the origin column's own bytes, F1 for ñ and 80 for €, and not their
    // longer UTF-8 forms. The utf8mb3 column is converted in the query so that its text can be
    // compared with the others.
    EXPECT_EQ(prueba::Consulta(espejo.Mysql(), "SELECT c, g, CONVERT(u USING utf8mb4), e, HEX(b) FROM t"),
              (std::vector<prueba::Fila>{{"Šň", "αβ", "ñá", "Ça", "F180"}}));
}

TEST_F(BasesDDPrueba, ColumnaQueFaltaEnElEspejoNoInsertaNada) {
    origen.Ejecuta("CREATE TABLE tickets (Id INT PRIMARY KEY, Venta INT, Sobra INT);"
                   "INSERT INTO tickets VALUES (1, 100, 5)");
    espejo.Ejecuta("CREATE TABLE tickets (Id INT PRIMARY KEY, Venta INT)");
    RefRecordset ro, re;
    ASSERT_TRUE(Consulta(*bo, ro, co, "tickets"));
    // The query finds no row, but re still takes from it the table and columns that AddNew and
    // CopiaRegistro work on. The same step comes before each new row in the tests below.
    ASSERT_FALSE(Consulta(*be, re, ce, "tickets WHERE Id=1 LIMIT 1"));
    re->AddNew();
    try {
        // The refusal has to come from here, before Update, so no partial row reaches the mirror.
        // The message must name both the table and the column, for whoever has to correct the
        // mirror.
        be->CopiaRegistro(ro, re, "");
        ADD_FAILURE() << "la columna que falta no se notó";
    } catch (const plataforma::Error& e) {
        EXPECT_NE(e.Description().find("«tickets»"), std::string::npos) << e.Description();
        EXPECT_NE(e.Description().find("«Sobra»"), std::string::npos) << e.Description();
    }
    EXPECT_EQ(Texto(prueba::Escalar(espejo.Mysql(), "SELECT COUNT(*) FROM tickets")), "0");
}

// A mirror column that cannot hold every value of the origin's is refused
// before anything of the row is written, with both types named; one that
// can takes the row. The session is not strict, so without the check a
// narrower column would keep a cut value.
TEST_F(BasesDDPrueba, EspejoQueNoGuardaLosValoresDelOrigenSeRechazaSinEscribir) {
    struct Caso {
        std::string origen, espejo, valor;
        std::optional<std::string> tipos;  // «espejo» ... «origen» in the message; nullopt: copied
        std::string igual = "{}";          // how copied values compare
    };
    // The check goes by type, not by the value at hand: 5 would fit BIGINT UNSIGNED and 'abc'
    // would fit VARBINARY(20), yet both are refused, since a negative INT or ten four-byte
    // characters would not fit. DECIMAL(10,2) has 8 digits before the point: DECIMAL(8,2) leaves 6
    // and is refused, DECIMAL(12,3) leaves 9 and is accepted, and DECIMAL(10,1) loses a decimal.
    // Ten latin1 characters are ten bytes, so VARBINARY(10) is enough.
    const Caso casos[] = {
        {"VARCHAR(10)", "VARCHAR(5)", "'abcdefghij'",
         "es VARCHAR(5) CHARACTER SET utf8mb4 y no puede guardar todos los valores de la del origen, que es "
         "VARCHAR(10) CHARACTER SET utf8mb4"},
        {"DECIMAL(10,2)", "DECIMAL(8,2)", "12345678.99", "es DECIMAL(8,2) y no puede guardar todos los valores "
                                                         "de la del origen, que es DECIMAL(10,2)"},
        {"DECIMAL(10,2)", "DECIMAL(10,1)", "1.25", "es DECIMAL(10,1) y no"},
        {"INT UNSIGNED", "INT", "4294967295", "es INT y no puede guardar todos los valores de la del origen, que "
                                             "es INT UNSIGNED"},
        {"BIGINT", "INT", "9000000000", "es INT y no puede guardar todos los valores de la del origen, que es BIGINT"},
        {"DATETIME(3)", "DATETIME", "'2024-01-02 03:04:05.678'", "es DATETIME y no"},
        {"VARCHAR(10) CHARACTER SET utf8mb4", "VARCHAR(40) CHARACTER SET latin1", "'ñ😀'",
         "es VARCHAR(40) CHARACTER SET latin1 y no puede guardar todos los valores de la del origen, que es "
         "VARCHAR(10) CHARACTER SET utf8mb4"},
        {"VARCHAR(10)", "VARBINARY(20)", "'abc'", "es VARBINARY(20) y no"},
        {"VARCHAR(10)", "VARCHAR(10)", "'abcdefghij'", std::nullopt},
        {"VARCHAR(10) CHARACTER SET latin1", "VARBINARY(10)", "'ñandú'", std::nullopt, "HEX({})"},
        {"VARCHAR(10) CHARACTER SET latin1", "VARCHAR(20) CHARACTER SET utf8mb4", "'ñandú'", std::nullopt,
         "BINARY CONVERT({} USING utf8mb4)"},
        {"DECIMAL(10,2)", "DECIMAL(12,3)", "12345678.99", std::nullopt},
        {"INT UNSIGNED", "BIGINT", "4294967295", std::nullopt},
        {"INT", "BIGINT UNSIGNED", "5", "es BIGINT UNSIGNED y no"},
        {"TEXT", "MEDIUMTEXT", "'texto'", std::nullopt},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.origen + " -> " + c.espejo);
        const std::string tabla = "t" + std::to_string(n++);
        origen.Ejecuta("CREATE TABLE " + tabla + " (Id INT PRIMARY KEY, v " + c.origen + "); INSERT INTO " +
                       tabla + " VALUES (1, " + c.valor + ")");
        espejo.Ejecuta("CREATE TABLE " + tabla + " (Id INT PRIMARY KEY, v " + c.espejo + ")");
        // Both outcomes go through the same block. If a copy succeeds where a refusal was
        // expected, the check on c.tipos inside the try reports it. If a refusal comes where a
        // copy was expected, the assertion in the catch reports it and stops before *c.tipos is
        // read.
        try {
            EXPECT_EQ(Copia(tabla), 1);
            EXPECT_FALSE(c.tipos) << "copiada";
            // The expression brings both sides to a common form first: HEX for text against
            // binary, and a conversion to utf8mb4 compared as bytes for two character sets.
            EXPECT_EQ(Diferentes(tabla, c.igual), 0);
        } catch (const plataforma::Error& e) {
            ASSERT_TRUE(c.tipos) << e.Description();
            EXPECT_EQ(e.Number(), 3421);
            EXPECT_NE(e.Description().find("La columna «v» de la tabla «" + tabla + "» del espejo " + *c.tipos),
                      std::string::npos)
                << e.Description();
            EXPECT_EQ(Texto(prueba::Escalar(espejo.Mysql(), "SELECT COUNT(*) FROM " + tabla)), "0");
        }
    }
}

// The one place where the whole message is compared. The other refusals look only for the part
// that changes with the types.
TEST_F(BasesDDPrueba, MensajeDelEspejoQueNoGuardaLosValores) {
    origen.Ejecuta("CREATE TABLE tickets (Id INT PRIMARY KEY, Nota VARCHAR(20)); INSERT INTO tickets VALUES (1, 'x')");
    espejo.Ejecuta("CREATE TABLE tickets (Id INT PRIMARY KEY, Nota VARCHAR(8))");
    try {
        Copia("tickets");
        ADD_FAILURE() << "copiada";
    } catch (const plataforma::Error& e) {
        EXPECT_EQ(e.Description(),
                  "La columna «Nota» de la tabla «tickets» del espejo es VARCHAR(8) CHARACTER SET utf8mb4 y no puede "
                  "guardar todos los valores de la del origen, que es VARCHAR(20) CHARACTER SET utf8mb4: cambie la "
                  "columna del espejo a ese tipo o a uno más amplio. El registro no se copió.");
    }
}

// A mirror column narrowed while its existence query is kept prepared is
// seen all the same.
TEST_F(BasesDDPrueba, EspejoEstrechadoConLaConsultaGuardada) {
    // The second text is exactly 20 characters long. It fills Nota as created and would be cut to
    // 5 once the column is narrowed.
    origen.Ejecuta("CREATE TABLE tickets (Id INT PRIMARY KEY, Nota VARCHAR(20));"
                   "INSERT INTO tickets VALUES (1, 'uno'), (2, 'veinte caracteres...')");
    espejo.Ejecuta("CREATE TABLE tickets (Id INT PRIMARY KEY, Nota VARCHAR(20))");
    RefRecordset ro, re;
    ASSERT_TRUE(Consulta(*bo, ro, co, "tickets WHERE Id=1 LIMIT 1"));
    ASSERT_FALSE(Consulta(*be, re, ce, "tickets WHERE Id=1 LIMIT 1"));
    re->AddNew();
    be->CopiaRegistro(ro, re, "");
    re->Update();
    // Changed through espejo and not through be, so the object under test gets no notice of it.
    // The row already stored, 'uno', fits the new width.
    espejo.Ejecuta("ALTER TABLE tickets MODIFY Nota VARCHAR(5)");
    // The source is queried again here, so its recordset is a fresh result as well. The next test
    // leaves that part out.
    ASSERT_TRUE(Consulta(*bo, ro, co, "tickets WHERE Id=2 LIMIT 1"));
    ASSERT_FALSE(Consulta(*be, re, ce, "tickets WHERE Id=2 LIMIT 1"));
    re->AddNew();
    try {
        be->CopiaRegistro(ro, re, "");
        ADD_FAILURE() << "copiada";
    } catch (const plataforma::Error& e) {
        EXPECT_EQ(e.Number(), 3421);
        EXPECT_NE(e.Description().find("es VARCHAR(5)"), std::string::npos) << e.Description();
    }
    EXPECT_EQ(Texto(prueba::Escalar(espejo.Mysql(), "SELECT COUNT(*) FROM tickets")), "1");
}

// The same while the source recordset is not read again and the mirror's
// query reads into a recordset that took a row before: only the mirror's
// columns tell that the check made then no longer holds.
TEST_F(BasesDDPrueba, EspejoEstrechadoConElOrigenSinLeerDeNuevo) {
    origen.Ejecuta("CREATE TABLE tickets (Id INT PRIMARY KEY, Nota VARCHAR(20));"
                   "INSERT INTO tickets VALUES (1, 'uno'), (2, 'dos'), (3, 'tres')");
    espejo.Ejecuta("CREATE TABLE tickets (Id INT PRIMARY KEY, Nota VARCHAR(20))");
    RefRecordset ro, re;
    // One query brings the three rows, and from then on ro only moves forward with MoveNext.
    ASSERT_TRUE(Consulta(*bo, ro, co, "tickets ORDER BY Id"));
    // One whole step of the copy. ASSERT_FALSE leaves only the lambda, not the test, and in that
    // case ro stays on its row.
    auto copia = [&](int id) {
        ASSERT_FALSE(Consulta(*be, re, ce, "tickets WHERE Id=" + std::to_string(id) + " LIMIT 1"));
        re->AddNew();
        be->CopiaRegistro(ro, re, "");
        re->Update();
        ro->MoveNext();
    };
    copia(1);
    copia(2);  // the mirror's holder takes turns on two recordsets
    espejo.Ejecuta("ALTER TABLE tickets MODIFY Nota VARCHAR(5)");
    // 'tres' has four characters and would fit in VARCHAR(5), so the refusal can only come from
    // comparing the column types again.
    EXPECT_NE(prueba::ErrorDe([&] { copia(3); }).Description().find("es VARCHAR(5)"), std::string::npos);
    EXPECT_EQ(Texto(prueba::Escalar(espejo.Mysql(), "SELECT COUNT(*) FROM tickets")), "2");
}

// Row after row into the same mirror recordsets, from sources whose columns
// change: each row is matched, checked and inserted by its own columns and
// types and into its own table, never as the rows before it were.
TEST_F(BasesDDPrueba, CadaFilaSeCopiaPorSusColumnasAunqueLasAnterioresFueranOtras) {
    // Three rows a source, so that every recordset the mirror's queries take turns on gets some.
    auto fuente = [&](const std::string& tabla, const std::string& columnas, int desde) {
        // Each source takes three Ids of its own, from 1 to 18 over the six tables, so the Id of a
        // row in the mirror tells which source it came from.
        std::string sql = "CREATE TABLE " + tabla + " (Id INT PRIMARY KEY, " + columnas + "); INSERT INTO " + tabla;
        // The INSERT names no columns, so the values must follow the table's order: Id 1 in t1 is
        // (1, 'ñ1', 'b1'), while Id 7 in t3 is (7, 'b7', 'ñ7').
        const bool ba = columnas.starts_with("b ");
        for (int id = desde; id < desde + 3; ++id) {
            const std::string a = "'ñ" + std::to_string(id) + "'", b = "'b" + std::to_string(id) + "'";
            sql += (id == desde ? " VALUES (" : ", (") + std::to_string(id) + ", " + (ba ? b + ", " + a : a + ", " + b) + ")";
        }
        origen.Ejecuta(sql);
    };
    const std::string latin1 = "a VARCHAR(10) CHARACTER SET latin1, b VARCHAR(10) CHARACTER SET latin1";
    fuente("t1", "a VARCHAR(10), b VARCHAR(10)", 1);
    fuente("t2", latin1, 4);
    fuente("t3", "b VARCHAR(10), a VARCHAR(10)", 7);
    fuente("t4", latin1, 10);
    fuente("t5", "a VARCHAR(20), b VARCHAR(10)", 13);
    fuente("t6", "a VARCHAR(10), b VARCHAR(10)", 16);
    espejo.Ejecuta("CREATE TABLE m (Id INT PRIMARY KEY, a VARCHAR(10), b VARCHAR(10));"
                   "CREATE TABLE n (Id INT PRIMARY KEY, a VARCHAR(10), b VARCHAR(10))");
    const std::string noCabe = " CHARACTER SET utf8mb4 y no puede guardar";
    struct Paso {
        std::string fuente, destino;
        std::string rechazo;  // what every row's refusal says; empty: copied
        std::string antes = {};  // run on the mirror first
    };
    // The order matters, because the steps share two mirror tables. The third is refused only
    // because the first has already stored Ids 1 to 3, the narrowing of m comes after the rows it
    // must keep, and t6 reaches n once a stands behind b. A change in this list changes the rows
    // expected at the end.
    const Paso pasos[] = {
        {"t1", "m", ""},
        {"t1", "n", ""},         // another table with the same columns
        {"t1", "m", "PRIMARY"},  // the server refuses the same keys, and the statement is dropped
        {"t3", "m", ""},         // the same types in another order
        {"t2", "m", ""},         // latin1 bytes, which need converting
        {"t4", "m", "es VARCHAR(5)" + noCabe, "ALTER TABLE m MODIFY a VARCHAR(5)"},
        {"t5", "n", "es VARCHAR(10)" + noCabe},  // a wider source column
        {"t6", "n", "", "ALTER TABLE n MODIFY a VARCHAR(10) AFTER b"},
    };
    RefRecordset ro, re;
    for (const auto& p : pasos) {
        SCOPED_TRACE(p.fuente + " -> " + p.destino);
        // Runs before the step's queries, so the rows of this step are the first to meet the
        // changed table.
        if (!p.antes.empty()) espejo.Ejecuta(p.antes);
        ASSERT_TRUE(Consulta(*bo, ro, co, p.fuente + " ORDER BY Id"));
        for (; !ro->Eof(); ro->MoveNext()) {
            // No row has Id -1, so the row always counts as missing. That is how t1's second trip
            // to m gets as far as the server's duplicate key error.
            ASSERT_FALSE(Consulta(*be, re, ce, p.destino + " WHERE Id=-1 LIMIT 1"));
            re->AddNew();
            // Covers both kinds of refusal: CopiaRegistro raises the one about column types and
            // Update the one from the server.
            try {
                be->CopiaRegistro(ro, re, "");
                re->Update();
                // Reached only when nothing was raised, so the step must be one that expects no
                // refusal.
                EXPECT_EQ(p.rechazo, "");
            } catch (const plataforma::Error& e) {
                // Needed beside the search below, because an empty text is found in any
                // description and an unexpected error would pass.
                EXPECT_NE(p.rechazo, "");
                EXPECT_NE(e.Description().find(p.rechazo), std::string::npos) << e.Description();
            }
        }
    }
    // Table m ends with t1 (1 to 3), t2 (4 to 6) and t3 (7 to 9). The text in a begins with ñ and
    // the one in b with b, so swapped columns would show.
    std::vector<prueba::Fila> copiadas;
    for (int id = 1; id <= 9; ++id)
        copiadas.push_back({std::to_string(id), "ñ" + std::to_string(id), "b" + std::to_string(id)});
    EXPECT_EQ(prueba::Consulta(espejo.Mysql(), "SELECT Id, a, b FROM m ORDER BY Id"), copiadas);
    // Table n keeps the three rows of t1 and then has those of t6, 16 to 18. Nothing of t5 may be
    // there, since its column a was wider.
    copiadas.erase(copiadas.begin() + 3, copiadas.end());
    for (int id = 16; id <= 18; ++id)
        copiadas.push_back({std::to_string(id), "ñ" + std::to_string(id), "b" + std::to_string(id)});
    EXPECT_EQ(prueba::Consulta(espejo.Mysql(), "SELECT Id, a, b FROM n ORDER BY Id"), copiadas);
}

TEST_F(BasesDDPrueba, IdCeroEnAutoIncrementSigueSiendoCero) {
    const char* crea = "CREATE TABLE historicoalmacen (Id INT AUTO_INCREMENT PRIMARY KEY, Cantidad INT)";
    // By default the server replaces a 0 in an AUTO_INCREMENT column with the next number. This
    // mode, added to those the session has, lets the origin really store the 0.
    origen.Ejecuta(std::string("SET SESSION sql_mode=CONCAT(@@sql_mode, ',NO_AUTO_VALUE_ON_ZERO');") + crea +
                   "; INSERT INTO historicoalmacen VALUES (0, 7), (5, 8)");
    espejo.Ejecuta(crea);
    EXPECT_EQ(Copia("historicoalmacen"), 2);
    auto filas = prueba::Consulta(espejo.Mysql(), "SELECT Id, Cantidad FROM historicoalmacen ORDER BY Id");
    // The object's own session on the mirror needs that mode as well. Without it, row 0 would be
    // stored under a generated number.
    EXPECT_EQ(filas, (std::vector<prueba::Fila>{{"0", "7"}, {"5", "8"}}));
}

// ---- queries

TEST_F(BasesDDPrueba, EncontradoYRecordCount) {
    origen.Ejecuta("CREATE TABLE tickets (Id INT PRIMARY KEY, Venta INT);"
                   "INSERT INTO tickets VALUES (1, 10), (2, 20), (3, 30), (4, 40)");
    struct Caso {
        const char* clausula;
        int filas;
    };
    // The results grow and shrink, 0, 1, 4, 1 and 0 rows, so a count or a position left over from
    // the query before would show.
    const Caso casos[] = {
        {"tickets WHERE Id=99 LIMIT 1", 0},
        {"tickets WHERE Id=2 LIMIT 1", 1},
        {"tickets ORDER BY Venta DESC", 4},
        {"tickets WHERE Id=3 LIMIT 1", 1},
        {"tickets WHERE Id<0", 0},
    };
    RefRecordset rs;  // one holder, refilled by each query
    for (const auto& c : casos) {
        SCOPED_TRACE(c.clausula);
        // Starts as the opposite of the expected answer: true for a clause with no rows, false for
        // the others. A call that left it alone would fail.
        bool encontrado = c.filas == 0;  // the flag is set, whatever it held
        bo->AbreConsulta(rs, co, c.clausula, "*", false, encontrado);
        EXPECT_EQ(encontrado, c.filas > 0);
        EXPECT_EQ(rs->RecordCount(), c.filas);
        int vistas = 0;
        // Walks the rows one by one, so RecordCount is checked against what can really be read.
        for (; !rs->Eof(); rs->MoveNext()) ++vistas;
        EXPECT_EQ(vistas, c.filas);
    }
    // The loop left rs without a current row. A new query must put it at the start again, on 40,
    // the highest Venta.
    ASSERT_TRUE(Consulta(*bo, rs, co, "tickets ORDER BY Venta DESC"));
    EXPECT_EQ(rs->Fields()("Venta").Value(), Valor(int64_t{40}));  // stands on the first row
}

TEST_F(BasesDDPrueba, ConsultaRechazadaLlevaNumeroYMensajeDelServidor) {
    origen.Ejecuta("CREATE TABLE ticketsdetalle (Id INT PRIMARY KEY, IdKardex INT)");
    const char* clausulas[] = {
        "historicoalmacen WHERE Id= LIMIT 1",  // an IdKardex without value
        "noexiste WHERE Id=1 LIMIT 1",
        "ticketsdetalle WHERE Columna=1",
    };
    for (const char* c : clausulas) {
        SCOPED_TRACE(c);
        // A new holder for each clause, because the check after the failure is that it was left
        // empty.
        RefRecordset rs;
        RechazadaComoEnElServidor(rs, c);
        EXPECT_TRUE(rs.Vacio());
    }
    // the connection is still good
    RefRecordset rs;
    EXPECT_FALSE(Consulta(*bo, rs, co, "ticketsdetalle WHERE Id=1 LIMIT 1"));
}

TEST_F(BasesDDPrueba, InsercionRechazadaLlevaElErrorDelServidor) {
    // Venta accepts nulls on the origin but not here. CopiaRegistro lets that difference through,
    // and it is the server that refuses the null when Update sends the row.
    espejo.Ejecuta("CREATE TABLE tickets (Id INT PRIMARY KEY, Venta INT NOT NULL);"
                   "INSERT INTO tickets VALUES (1, 10)");
    origen.Ejecuta("CREATE TABLE tickets (Id INT PRIMARY KEY, Venta INT);"
                   "INSERT INTO tickets VALUES (1, 11), (2, NULL), (3, 30)");
    RefRecordset ro, re;
    ASSERT_TRUE(Consulta(*bo, ro, co, "tickets ORDER BY Id"));
    const unsigned esperados[] = {1062, 1048, 0};  // duplicate key, NULL into NOT NULL, stored
    for (unsigned numero : esperados) {
        Consulta(*be, re, ce, "tickets WHERE Id=-1 LIMIT 1");
        re->AddNew();
        // Stands outside the try on purpose: these errors must come from Update, and one raised
        // here would escape and fail the test.
        be->CopiaRegistro(ro, re, "");
        try {
            re->Update();
            EXPECT_EQ(numero, 0u);
        } catch (const plataforma::Error& e) {
            EXPECT_EQ(static_cast<unsigned>(e.Number()), numero) << e.Description();
            EXPECT_FALSE(e.Description().empty());
        }
        ro->MoveNext();
    }
    auto filas = prueba::Consulta(espejo.Mysql(), "SELECT Id, Venta FROM tickets ORDER BY Id");
    // Row 1 keeps its 10, not the 11 of the origin. Row 3 was stored after two refusals, so a
    // refused insert does not spoil the connection for the rows behind it.
    EXPECT_EQ(filas, (std::vector<prueba::Fila>{{"1", "10"}, {"3", "30"}}));
}

TEST_F(BasesDDPrueba, ConexionPerdidaEsUnError) {
    RefRecordset rs;
    // The session gives its own id, which the helper needs to end it from another connection. The
    // next query is then the first to meet the loss.
    ASSERT_TRUE(Consulta(*bo, rs, co, "DUAL", "CONNECTION_ID() AS id"));
    PerdidaAlConsultar(rs, "DUAL", "1 AS uno");
}

// A session that drops in the middle of a result read row by row (here the
// table's columns, read before "*"): the connector leaves the statement
// without a number, the session has it; the query says the connection was
// lost, as the copy's handling of a lost connection needs.
TEST(BasesDD, SesionCortadaAMitadDelResultadoEsConexionPerdida) {
    prueba::CarpetaTemporal carpeta;
    prueba::ProgramaPython falso("servidor_falso.py", {"cortafilas", carpeta / "captura"});
    auto b = BaseDePrueba("");
    b->Puerto(falso.Puerto());
    // Connecting has to succeed, since the cut is meant to come later, while a result is being
    // read. Conecta also runs its own check on the flag.
    RefConexion cn = Conecta(*b);
    ASSERT_FALSE(cn.Vacio());
    RefRecordset rs;
    try {
        Consulta(*b, rs, cn, "tickets");
        ADD_FAILURE() << "la conexión cortada no se notó";
    } catch (const plataforma::Error& e) {
        EXPECT_EQ(e.Number(), 2013) << e.Description();
        EXPECT_NE(e.Description().find("Lost connection"), std::string::npos) << e.Description();
    }
}

// The same settings whatever the server's defaults: here those of the test
// server and those of a MySQL 8 left as installed.
TEST_F(BasesDDPrueba, AjustesDeLaSesion) {
    for (const auto& cuenta : {prueba::Servidor(), prueba::CuentaEstricta()}) {
        SCOPED_TRACE(cuenta.usuario);
        auto b = NuevaBase();
        prueba::ApuntaAlServidor(*b, origen.Nombre(), cuenta);
        RefConexion cn = Conecta(*b);
        RefRecordset rs;
        // Read through the object's own connection, because these are session values and another
        // connection would show different ones.
        ASSERT_TRUE(Consulta(*b, rs, cn, "DUAL",
                             "@@time_zone AS zona, @@sql_mode AS modo, @@character_set_client AS cliente,"
                             " @@autocommit AS auto, @@sql_select_limit AS limite"));
        EXPECT_EQ(rs->Fields()("zona").Value().Texto(), "+00:00");
        // Nothing strict is in the list. NO_AUTO_VALUE_ON_ZERO is what keeps an Id of 0 as 0 in
        // the copy, and ALLOW_INVALID_DATES relaxes the server's check of dates.
        EXPECT_EQ(rs->Fields()("modo").Value().Texto(), "NO_AUTO_VALUE_ON_ZERO,ALLOW_INVALID_DATES");
        EXPECT_EQ(rs->Fields()("cliente").Value().Texto(), "utf8mb4");
        EXPECT_EQ(rs->Fields()("auto").Value().Entero(), 1);
        // The largest unsigned 64-bit number, which amounts to no limit. A lower default would cut
        // long results without any error.
        EXPECT_EQ(rs->Fields()("limite").Value().Texto(), "18446744073709551615");
        b->CierraConexion(cn);
    }
    // The account's own sessions do start strict.
    auto d = prueba::CuentaEstricta();
    // Connects with the bare connector, so nothing adjusts the session. It shows that the second
    // account really starts with other modes, and so that the loop above had something to
    // override.
    MYSQL* m = mysql_init(nullptr);
    ASSERT_TRUE(mysql_real_connect(m, d.servidor.c_str(), d.usuario.c_str(), d.clave.c_str(), nullptr,
                                   static_cast<unsigned>(d.puerto), nullptr, 0))
        << mysql_error(m);
    EXPECT_EQ(prueba::Escalar(m, "SELECT @@SESSION.sql_mode"), prueba::ModoMySQL8);
    mysql_close(m);
}

// ---- closing

TEST_F(BasesDDPrueba, CerrarPorCualquierObjetoYSinLlenarNoHaceNada) {
    origen.Ejecuta("CREATE TABLE tickets (Id INT PRIMARY KEY); INSERT INTO tickets VALUES (1)");
    auto otra = NuevaBase();  // never connected: closes all the same
    RefRecordset vacio;
    RefConexion sinAbrir;
    otra->CierraConsulta(vacio);
    otra->CierraConexion(sinAbrir);
    EXPECT_TRUE(vacio.Vacio());

    RefRecordset rs;
    ASSERT_TRUE(Consulta(*bo, rs, co, "tickets WHERE Id=1 LIMIT 1"));
    RefRecordset destino;
    // There is no row 2, so destino comes back empty and ready for the AddNew further down.
    Consulta(*bo, destino, co, "tickets WHERE Id=2 LIMIT 1");
    otra->CierraConsulta(rs);
    otra->CierraConsulta(rs);  // twice is harmless
    // Using something closed must raise this error and not return old data. It serves for the
    // recordset and the connection alike.
    auto cerrado = [](const std::function<void()>& hacer) {
        const plataforma::Error e = prueba::ErrorDe(hacer);
        EXPECT_EQ(e.Number(), 3704);
        EXPECT_NE(e.Description().find("cerrada"), std::string::npos) << e.Description();
    };
    cerrado([&] { rs->Eof(); });
    cerrado([&] { rs->Fields(); });
    cerrado([&] { rs->MoveNext(); });

    destino->AddNew();
    // Closed between AddNew and Update, and by an object that did not open it. The pending row
    // must then fail and not be written.
    otra->CierraConexion(co);
    cerrado([&] { destino->Update(); });
    cerrado([&] { Consulta(*bo, rs, co, "tickets"); });
    // Closing again must do nothing. The fixture's TearDown closes co once more after this.
    otra->CierraConexion(co);
    EXPECT_EQ(Texto(prueba::Escalar(origen.Mysql(), "SELECT COUNT(*) FROM tickets")), "1");
}

// Objects that are not BasesDD's are refused with error 13, whatever the
// call; a holder that held another object's recordset still gets the rows.
TEST_F(BasesDDPrueba, ObjetosQueNoSonDeBasesDDSeRechazan) {
    origen.Ejecuta("CREATE TABLE tickets (Id INT PRIMARY KEY); INSERT INTO tickets VALUES (1)");
    // These two satisfy the platform's interfaces, so they pass the compiler and the refusal has
    // to happen at run time.
    struct OtraConexion final : plataforma::Conexion {};
    struct OtroRecordset final : plataforma::Recordset {
        bool Eof() const override { return true; }
        // If CopiaRegistro got as far as asking for the fields, the number would be 5 and not 13,
        // so the test also shows that the type is checked first.
        plataforma::Campos& Fields() override { throw plataforma::Error(5, "sin campos"); }
        int32_t RecordCount() const override { return 0; }
        void AddNew() override {}
        void MoveNext() override {}
        void Update() override {}
    };
    RefConexion ajena(std::make_shared<OtraConexion>());
    RefRecordset otro(std::make_shared<OtroRecordset>()), rs;
    auto rechazado = [](const char* que, const std::function<void()>& hacer) {
        SCOPED_TRACE(que);
        const plataforma::Error e = prueba::ErrorDe(hacer);
        EXPECT_EQ(e.Number(), 13);
        EXPECT_NE(e.Description().find("no es una"), std::string::npos) << e.Description();
    };
    rechazado("AbreConsulta", [&] { Consulta(*bo, rs, ajena, "tickets"); });
    rechazado("CierraConexion", [&] { bo->CierraConexion(ajena); });
    rechazado("CierraConsulta", [&] { bo->CierraConsulta(otro); });
    // rs gets a proper recordset first, so that in the next call only the source is foreign.
    ASSERT_TRUE(Consulta(*bo, rs, co, "tickets WHERE Id=1"));
    rechazado("CopiaRegistro", [&] { bo->CopiaRegistro(otro, rs, ""); });
    // A second handle to the foreign recordset. As a destination it is acceptable, because the
    // query puts its own recordset in the holder, while as an argument to read from or close it is
    // refused.
    RefRecordset tenia = otro;
    EXPECT_TRUE(Consulta(*bo, tenia, co, "tickets WHERE Id=1"));
    EXPECT_EQ(tenia->Fields()("Id").Value(), Valor(int64_t{1}));
}

// ---- connecting

TEST(BasesDD, ValoresInicialesYPropiedades) {
    // Created by library and class name, not with the NuevaBase helper, so this route to the
    // object is tested too.
    auto b = plataforma::Como<BasesDD>(plataforma::CreaObjetoDeClase("mktv5", "BasesDD"));
    EXPECT_EQ(b->BaseDatos(), "");
    EXPECT_EQ(b->Servidor(), "");
    EXPECT_EQ(b->Usuario(), "");
    EXPECT_EQ(b->Contrasena(), "");
    EXPECT_EQ(b->Puerto(), 3306);
    // The values include letters outside ASCII and a password with spaces at both ends, which must
    // come back untrimmed.
    b->BaseDatos("ventas");
    b->Servidor("caja1");
    b->Usuario("ñandú");
    b->Contrasena(" x y ");
    b->Puerto(3307);
    EXPECT_EQ(b->BaseDatos(), "ventas");
    EXPECT_EQ(b->Servidor(), "caja1");
    EXPECT_EQ(b->Usuario(), "ñandú");
    EXPECT_EQ(b->Contrasena(), " x y ");
    EXPECT_EQ(b->Puerto(), 3307);
}

// Finds a port where nobody listens. Binding with port 0 makes the system pick a free one,
// getsockname tells which, and closing the socket frees it again. The number comes in network
// order, hence ntohs. Another process could take the port in the meantime, so it should be used
// soon.
int PuertoCerrado() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t l = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &l);
    ::close(s);
    return ntohs(a.sin_port);
}

TEST(BasesDD, ConexionFallidaDevuelveFalsoConElMotivo) {
    prueba::BaseTemporal base("bdd_conexion");
    auto d = prueba::Servidor();
    const std::string claveMala = "ClaveEquivocada_71";
    struct Caso {
        const char* que;
        int puerto;
        std::string clave, base;
        // The numbers accepted for the case: a refused connection may be reported as 2002 or 2003,
        // the others have one each.
        std::vector<int32_t> numeros;
        const char* motivo;
    };
    // Each case spoils a single setting and leaves the others good, so the reason given can only
    // be about that one. 70000 is above 65535, the highest TCP port, and must be refused with the
    // number in the message.
    const Caso casos[] = {
        {"puerto cerrado", PuertoCerrado(), d.clave, base.Nombre(), {2002, 2003}, "127.0.0.1"},
        {"contraseña equivocada", d.puerto, claveMala, base.Nombre(), {1045}, "Access denied"},
        {"base desconocida", d.puerto, d.clave, "no_existe_bdd", {1049}, "no_existe_bdd"},
        {"puerto fuera de rango", 70000, d.clave, base.Nombre(), {5}, "70000"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        auto b = BaseDePrueba(c.base);
        b->Puerto(c.puerto);
        b->Contrasena(c.clave);
        RefConexion cn;
        // Starts true, so the call has to clear it. A failed connection must not throw either: the
        // caller learns of it from the flag and of the cause from UltimoFallo.
        bool exito = true;
        EXPECT_NO_THROW(b->AbreConexion(cn, c.base, true, true, false, exito));
        EXPECT_FALSE(exito);
        EXPECT_TRUE(cn.Vacio());
        auto e = b->UltimoFallo();
        EXPECT_NE(std::find(c.numeros.begin(), c.numeros.end(), e.Number()), c.numeros.end()) << e.Number();
        EXPECT_NE(e.Description().find(c.motivo), std::string::npos) << e.Description();
        // The description may be shown to people, so the password that was tried must not be in
        // it.
        EXPECT_EQ(e.Description().find(c.clave), std::string::npos) << e.Description();
    }
}

// A server that accepts the connection and never answers: the connect
// timeout ends the wait (without it this test would hang).
TEST(BasesDD, ServidorMudoNoCuelga) {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    // Nobody calls accept, but the system completes connections for a listening socket on its own.
    // The client therefore connects and then waits for a greeting that never comes.
    ASSERT_EQ(::listen(s, 4), 0);
    socklen_t l = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &l);

    auto b = BaseDePrueba("");
    b->Puerto(ntohs(a.sin_port));
    RefConexion cn;
    bool exito = true;
    b->AbreConexion(cn, "", true, true, false, exito);
    ::close(s);
    EXPECT_FALSE(exito);
    // The exact number is left open. What matters is that the call came back with some reason.
    EXPECT_NE(b->UltimoFallo().Number(), 0);
    EXPECT_FALSE(b->UltimoFallo().Description().empty());
}

// New rows go to the table a clause starts with, only when it is a plain name.
TEST_F(BasesDDPrueba, FilaNuevaSoloConUnNombreDeTablaAlPrincipio) {
    // The name has a digit, an underscore and a dollar sign, which SQL allows without quotes, so a
    // check limited to letters would wrongly refuse it.
    espejo.Ejecuta("CREATE TABLE t_1$ (Id INT PRIMARY KEY)");
    // The clauses are valid queries, refused ones included. Quoted names, lists of tables and
    // names with their database can be read but take no new rows, while blanks, tabs and line ends
    // around the name do no harm.
    const std::pair<std::string, bool> casos[] = {
        {"t_1$", true},
        {" \t\r\nt_1$\tWHERE Id=1", true},
        {"`t_1$` WHERE Id=1", false},
        {"t_1$,t_1$ AS b", false},
        {espejo.Nombre() + ".t_1$", false},
    };
    for (const auto& [clausula, admite] : casos) {
        SCOPED_TRACE(clausula);
        RefRecordset rs;
        // The query itself must work in each case, and only AddNew makes the difference. The table
        // is empty, so the flag it returns is of no interest.
        Consulta(*be, rs, ce, clausula);
        if (admite)
            EXPECT_NO_THROW(rs->AddNew());
        else
            EXPECT_EQ(prueba::ErrorDe([&] { rs->AddNew(); }).Number(), 3251);  // not updatable
    }
}

} // namespace
