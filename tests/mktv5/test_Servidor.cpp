#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>

#include "tests/apoyo/BaseDePrueba.h"

// The private server is up and speaks utf8mb4.
TEST(Servidor, Responde) {
    prueba::BaseTemporal base("servidor");
    base.Ejecuta("CREATE TABLE t (x VARCHAR(10)); INSERT INTO t VALUES ('😀')");
    EXPECT_EQ(prueba::Escalar(base.Mysql(), "SELECT HEX(x) FROM t"), "F09F9880");
}

// An account whose server asks for another authentication plugin than the
// native one (ed25519 here, caching_sha2_password on MySQL 8): the
// connector of each build must have it, the Windows one built in.
TEST(Servidor, UnaCuentaEd25519Conecta) {
    auto m = prueba::Conecta();
    try {
        prueba::Ejecuta(m.get(), "INSTALL SONAME 'auth_ed25519'");
    } catch (const std::runtime_error& e) {
        if (std::string(e.what()).find("already") == std::string::npos) throw;
    }
    const std::string usuario = "ed25519_" + std::to_string(std::random_device{}() % 1000000);
    prueba::Ejecuta(m.get(), "CREATE OR REPLACE USER '" + usuario +
                                 "'@'127.0.0.1' IDENTIFIED VIA ed25519 USING PASSWORD('clave ñ')");
    const auto d = prueba::Servidor();
    prueba::Mysql otra(mysql_init(nullptr));
    const bool conecta = mysql_real_connect(otra.get(), d.servidor.c_str(), usuario.c_str(),
                                            "clave ñ", nullptr, d.puerto, nullptr, 0) != nullptr;
    const std::string error = mysql_error(otra.get());
    prueba::Ejecuta(m.get(), "DROP USER '" + usuario + "'@'127.0.0.1'");
    EXPECT_TRUE(conecta) << error;
}

// The REQUIRE SSL account over TLS without checking the server's
// certificate (on Windows, Wine's SChannel cannot check it against a CA of
// the test's own).
TEST(Servidor, UnaCuentaRequireSslConectaConTls) {
    const auto d = prueba::Servidor();
    const char* usuario = std::getenv("CV_MARIADB_USUARIO_TLS");
    ASSERT_NE(usuario, nullptr) << "ejecute las pruebas con scripts/test";
    prueba::Mysql m(mysql_init(nullptr));
    const my_bool si = 1;
    mysql_options(m.get(), MYSQL_OPT_SSL_ENFORCE, &si);
    ASSERT_NE(mysql_real_connect(m.get(), d.servidor.c_str(), usuario, d.clave.c_str(), nullptr,
                                 d.puerto, nullptr, 0),
              nullptr)
        << mysql_error(m.get());
    EXPECT_NE(prueba::Escalar(m.get(), "SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS "
                                       "WHERE VARIABLE_NAME='Ssl_cipher'")
                  .value_or(""),
              "");
}
