/*
 * Pins down how columns are understood when MySQL and MariaDB describe them differently, with
 * metadata written by hand and no server. It covers the EXTRA text, the choice between bytes and
 * text, and the character set behind a collation number. These meet when a value is copied: TipoDe
 * turns field metadata into a Tipo, and MarcaDeValor compares the value's Tipo with that of the
 * target column to choose between a bare question mark and a CONVERT around it.
 */
#include "mktv5/FamiliasServidor.h"

#include <gtest/gtest.h>

#include "mktv5/Insercion.h"
#include "mktv5/TiposMySQL.h"
#include "platform/Error.h"

namespace {

// information_schema.COLUMNS.EXTRA as each family writes it. The MariaDB
// rows are those of 10.11 here; the MySQL rows are from its manual.
TEST(FamiliasServidor, ExtraDiceSiLaColumnaEsGeneradaOInvisible) {
    struct Caso {
        const char* familia;
        const char* extra;
        bool generada, invisible;
    };
    // Looking for the word GENERATED alone would be wrong both ways: DEFAULT_GENERATED marks a
    // column whose default is an expression and which can still be written, while MariaDB 10.1
    // says just VIRTUAL or PERSISTENT. INVISIBLE may follow a comma or only a space, and case does
    // not matter.
    const Caso casos[] = {
        {"todas", "", false, false},
        {"todas", "auto_increment", false, false},
        {"MariaDB 10.3+", "VIRTUAL GENERATED", true, false},
        {"MariaDB 10.3+", "STORED GENERATED", true, false},  // PERSISTENT and STORED
        {"MariaDB 10.3+", "INVISIBLE", false, true},
        {"MariaDB 10.3+", "VIRTUAL GENERATED, INVISIBLE", true, true},
        {"MariaDB 10.3+", "auto_increment, INVISIBLE", false, true},
        {"MariaDB 10.3+", "on update current_timestamp()", false, false},
        {"MariaDB 10.1", "VIRTUAL", true, false},
        {"MariaDB 10.1", "PERSISTENT", true, false},
        {"MySQL 5.7", "VIRTUAL GENERATED", true, false},
        {"MySQL 5.7", "STORED GENERATED", true, false},
        {"MySQL 5.7", "on update CURRENT_TIMESTAMP", false, false},
        {"MySQL 8", "DEFAULT_GENERATED", false, false},
        {"MySQL 8", "DEFAULT_GENERATED on update CURRENT_TIMESTAMP", false, false},
        {"MySQL 8", "VIRTUAL GENERATED", true, false},
        {"MySQL 8", "STORED GENERATED", true, false},
        {"MySQL 8", "INVISIBLE", false, true},
        {"MySQL 8", "DEFAULT_GENERATED INVISIBLE", false, true},
        {"MySQL 8", "STORED GENERATED INVISIBLE", true, true},
        {"MySQL 8", "auto_increment INVISIBLE", false, true},
        {"en minúsculas", "virtual generated, invisible", true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.familia) + ": '" + c.extra + "'");
        EXPECT_EQ(mktv5::EsGenerada(c.extra), c.generada);
        EXPECT_EQ(mktv5::EsInvisible(c.extra), c.invisible);
    }
}

// The type and collation number of a column's metadata: MySQL gives JSON
// its own type with the binary character set, MariaDB a LONGTEXT in utf8mb4.
TEST(FamiliasServidor, JsonEsTextoAunqueMySQLLoDeComoBinario) {
    struct Caso {
        const char* columna;
        enum_field_types tipo;
        unsigned juego;
        bool bytes;
    };
    // The type alone does not decide, as TEXT and BLOB columns both arrive as MYSQL_TYPE_BLOB:
    // with 63, the binary collation, it is bytes, and with 46 it is text. JSON is the exception,
    // being text in spite of its 63.
    const Caso casos[] = {
        {"MySQL 5.7 y 8: JSON", MYSQL_TYPE_JSON, 63, false},
        {"MariaDB: JSON", MYSQL_TYPE_BLOB, 46, false},
        {"BLOB", MYSQL_TYPE_BLOB, 63, true},
        {"VARBINARY", MYSQL_TYPE_VAR_STRING, 63, true},
        {"BINARY", MYSQL_TYPE_STRING, 63, true},
        {"GEOMETRY", MYSQL_TYPE_GEOMETRY, 63, true},
        {"VARCHAR cp1250", MYSQL_TYPE_VAR_STRING, 26, false},
        {"TEXT utf8mb4 de MySQL 8", MYSQL_TYPE_BLOB, 255, false},
        {"ENUM latin1", MYSQL_TYPE_STRING, 8, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.columna);
        EXPECT_EQ(mktv5::SonBytes(c.tipo, c.juego), c.bytes);
    }
}

MYSQL_FIELD Campo(enum_field_types tipo, unsigned juego, unsigned banderas) {
    // The braces zero all the other members, so the results below rest on the type, the collation
    // number and the flags alone.
    MYSQL_FIELD f{};
    f.type = tipo;
    f.charsetnr = juego;
    f.flags = banderas;
    return f;
}

// How a column's values travel, from its metadata, and what stands for each
// in an INSERT into a column of either family.
TEST(FamiliasServidor, JsonDeMySQLSeLeeYSeInsertaComoTextoUtf8mb4) {
    using mktv5::Clase;
    const auto jsonMySQL = mktv5::TipoDe(Campo(MYSQL_TYPE_JSON, 63, BINARY_FLAG | BLOB_FLAG));
    const auto jsonMariaDB = mktv5::TipoDe(Campo(MYSQL_TYPE_BLOB, 46, BLOB_FLAG));
    const auto blob = mktv5::TipoDe(Campo(MYSQL_TYPE_BLOB, 63, BINARY_FLAG | BLOB_FLAG));
    const auto cp1250 = mktv5::TipoDe(Campo(MYSQL_TYPE_VAR_STRING, 26, 0));
    const auto utf8mb4 = mktv5::TipoDe(Campo(MYSQL_TYPE_VAR_STRING, 45, 0));
    const auto utf8mb4MySQL8 = mktv5::TipoDe(Campo(MYSQL_TYPE_VAR_STRING, 255, 0));
    const auto entero = mktv5::TipoDe(Campo(MYSQL_TYPE_LONG, 63, NUM_FLAG));
    EXPECT_EQ(jsonMySQL.clase, Clase::Texto);
    // The field came with 63, yet the resulting type must lead to utf8mb4, the name MarcaDeValor
    // writes into its CONVERT.
    EXPECT_EQ(mktv5::JuegoDeCaracteres(jsonMySQL.juego), "utf8mb4");
    EXPECT_EQ(jsonMariaDB.clase, Clase::Texto);
    EXPECT_EQ(blob.clase, Clase::Binario);

    struct Caso {
        const char* caso;
        mktv5::Tipo valor, columna;
        const char* marca;
    };
    // What counts is the character set and not the collation: 45 and 255 are both utf8mb4 and need
    // no conversion. Otherwise text is labelled with the set it was read in, so cp1250 bytes are
    // taken as cp1250 even when the target is a number or a BLOB. A JSON column of MySQL gets the
    // CONVERT even from another one, because MySQL refuses to build JSON from a string in the
    // binary character set.
    const Caso casos[] = {
        {"el mismo juego", cp1250, cp1250, "?"},
        {"utf8mb4 con otro cotejamiento", utf8mb4, utf8mb4MySQL8, "?"},
        {"otro juego", cp1250, utf8mb4, "CONVERT(? USING cp1250)"},
        {"texto en bytes", cp1250, blob, "CONVERT(? USING cp1250)"},
        {"bytes en texto", blob, cp1250, "?"},
        {"JSON de MySQL a MySQL", jsonMySQL, jsonMySQL, "CONVERT(? USING utf8mb4)"},
        {"JSON de MariaDB a MySQL", jsonMariaDB, jsonMySQL, "CONVERT(? USING utf8mb4)"},
        {"JSON de MySQL a MariaDB", jsonMySQL, jsonMariaDB, "?"},
        {"texto en un número", utf8mb4, entero, "CONVERT(? USING utf8mb4)"},
        {"número", entero, utf8mb4, "?"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        mktv5::Columna columna{"v", "v", c.columna};
        EXPECT_EQ(mktv5::MarcaDeValor(c.valor, columna), c.marca);
    }

    // A collation neither the connector nor the families know: only into the very same one.
    const auto desconocido = mktv5::TipoDe(Campo(MYSQL_TYPE_VAR_STRING, 4000, 0));
    // With the same type on both sides no conversion is needed, so it does not matter that the set
    // has no known name.
    EXPECT_EQ(mktv5::MarcaDeValor(desconocido, mktv5::Columna{"v", "v", desconocido}), "?");
    try {
        // Here a CONVERT would need the name of set 4000. The error must carry the column's name,
        // which is why this column is called Nombre and not v.
        mktv5::MarcaDeValor(desconocido, mktv5::Columna{"Nombre", "Nombre", utf8mb4});
        // Without this line, a call that raised nothing would let the test pass.
        ADD_FAILURE() << "sin error";
    } catch (const plataforma::Error& e) {
        EXPECT_EQ(e.Description(),
                  "No se conoce el juego de caracteres número 4000 del valor para la columna «Nombre»; el "
                  "registro no se copió. Use en el espejo el mismo juego de caracteres que en el origen.");
    }
}

TEST(FamiliasServidor, JuegoDeCaracteresDeCadaNumeroDeCotejamiento) {
    struct Caso {
        unsigned numero;
        std::optional<std::string> juego;
    };
    // Many numbers lead to one set, and some do not fit in a byte: cut to 8 bits, 309 would turn
    // into 53 and 323 into 67. An unknown number gives nullopt rather than an error; it is
    // MarcaDeValor that raises one, when it needs the name.
    const Caso casos[] = {
        {8, "latin1"},      {26, "cp1250"},  {51, "cp1251"}, {25, "greek"},   {16, "hebrew"},
        {28, "gbk"},        {95, "cp932"},   {63, "binary"}, {45, "utf8mb4"}, {224, "utf8mb4"},
        {255, "utf8mb4"},   // MySQL 8's default, utf8mb4_0900_ai_ci
        {309, "utf8mb4"},   // utf8mb4_0900_bin
        {323, "utf8mb4"},   // the last of MySQL 8.0.30's
        {33, "utf8mb3"},    {4000, std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        EXPECT_EQ(mktv5::JuegoDeCaracteres(c.numero), c.juego);
    }
}

} // namespace
