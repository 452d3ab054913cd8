#include <gtest/gtest.h>

#include "tests/apoyo/BaseDePrueba.h"

// The private server is up and speaks utf8mb4.
TEST(Servidor, Responde) {
    prueba::BaseTemporal base("servidor");
    base.Ejecuta("CREATE TABLE t (x VARCHAR(10)); INSERT INTO t VALUES ('😀')");
    EXPECT_EQ(prueba::Escalar(base.Mysql(), "SELECT HEX(x) FROM t"), "F09F9880");
}
