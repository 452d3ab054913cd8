#include "mktv5/FamiliasServidor.h"

#include <gtest/gtest.h>

namespace {

// information_schema.COLUMNS.EXTRA as each family writes it. The MariaDB
// rows are those of 10.11 here; the MySQL rows are from its manual.
TEST(FamiliasServidor, ExtraDiceSiLaColumnaEsGeneradaOInvisible) {
    struct Caso {
        const char* familia;
        const char* extra;
        bool generada, invisible;
    };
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

TEST(FamiliasServidor, JuegoDeCaracteresDeCadaNumeroDeCotejamiento) {
    struct Caso {
        unsigned numero;
        std::optional<std::string> juego;
    };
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
