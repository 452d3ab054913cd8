/*
 * Connects to the test server through the MySQL client library and runs SQL for the tests.
 * Servidor reads the server's data from the environment and Conecta opens a session with them;
 * Ejecuta runs statements and discards their results, while Consulta returns the rows of one
 * query. BaseTemporal builds on these to create a database, keep a connection to it and drop it in
 * its destructor. Refused connections and statements throw std::runtime_error, except in that
 * destructor.
 */
#include "tests/apoyo/BaseDePrueba.h"

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace prueba {

DatosServidor Servidor() {
    auto env = [](const char* n) -> std::string {
        const char* v = std::getenv(n);
        if (!v) throw std::runtime_error(std::string("falta ") + n + ": ejecute las pruebas con scripts/test");
        return v;
    };
    return {env("CV_MARIADB_SERVIDOR"), env("CV_MARIADB_USUARIO"), env("CV_MARIADB_CLAVE"),
            static_cast<int32_t>(std::stol(env("CV_MARIADB_PUERTO")))};
}

const char* const ModoMySQL8 =
    "ONLY_FULL_GROUP_BY,STRICT_TRANS_TABLES,NO_ZERO_IN_DATE,NO_ZERO_DATE,ERROR_FOR_DIVISION_BY_ZERO,"
    "NO_ENGINE_SUBSTITUTION";

DatosServidor CuentaEstricta() {
    // init_connect runs for accounts without SUPER only, and this one makes
    // it change the mode of this account's sessions alone.
    static const DatosServidor cuenta = [] {
        // Runs once per process, on the first call; if it throws, the next call tries again.
        auto m = Conecta();
        // Doubled quotes stand for one quote inside the init_connect text, and LIKE receives \_,
        // which matches only an underscore. For other users the IF returns the mode the session
        // already has.
        Ejecuta(m.get(),
                "CREATE USER IF NOT EXISTS 'cv_estricto'@'127.0.0.1' IDENTIFIED BY 'estricto';"
                "GRANT SELECT, INSERT, UPDATE, DELETE, CREATE, DROP, ALTER, INDEX ON *.* TO "
                "'cv_estricto'@'127.0.0.1';"
                "SET GLOBAL init_connect='SET SESSION sql_mode=IF(USER() LIKE ''cv\\_estricto@%'', ''" +
                    std::string(ModoMySQL8) + "'', @@SESSION.sql_mode)'");
        auto d = Servidor();
        d.usuario = "cv_estricto";
        d.clave = "estricto";
        return d;
    }();
    return cuenta;
}

Mysql Conecta(const std::string& base) {
    auto d = Servidor();
    Mysql m(mysql_init(nullptr));
    unsigned int t = 10;
    mysql_options(m.get(), MYSQL_OPT_CONNECT_TIMEOUT, &t);
    mysql_options(m.get(), MYSQL_SET_CHARSET_NAME, "utf8mb4");
    // Over TLS when the server has it, as the program's own sessions go, so
    // that the benchmarks' plain calls pay the same channel.
    my_bool no = 0;
    mysql_ssl_set(m.get(), nullptr, nullptr, nullptr, nullptr, nullptr);
    mysql_options(m.get(), MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &no);
    // CLIENT_MULTI_STATEMENTS lets Ejecuta send several statements in one text, as BaseTemporal's
    // constructor does.
    if (!mysql_real_connect(m.get(), d.servidor.c_str(), d.usuario.c_str(), d.clave.c_str(),
                            base.empty() ? nullptr : base.c_str(), d.puerto, nullptr,
                            CLIENT_MULTI_STATEMENTS))
        throw std::runtime_error(std::string("no conecta al servidor de pruebas: ") + mysql_error(m.get()));
    // A fixed zone keeps NOW() and TIMESTAMP values independent of the host's own zone.
    Ejecuta(m.get(), "SET time_zone='+00:00'");
    return m;
}

void Ejecuta(MYSQL* m, const std::string& sql) {
    if (mysql_real_query(m, sql.data(), sql.size()) != 0)
        throw std::runtime_error("SQL rechazado (" + sql.substr(0, 200) + "): " + mysql_error(m));
    do {
        // Every result must be taken before the connection accepts another command. A null result
        // is normal for a statement without rows, so mysql_errno decides whether it is a failure.
        if (MYSQL_RES* r = mysql_store_result(m)) mysql_free_result(r);
        else if (mysql_errno(m)) throw std::runtime_error(std::string("SQL: ") + mysql_error(m));
    } while (mysql_next_result(m) == 0);
    // mysql_next_result ends the loop both when nothing is left and when a later statement fails;
    // this check tells them apart.
    if (mysql_errno(m)) throw std::runtime_error(std::string("SQL: ") + mysql_error(m));
}

std::vector<Fila> Consulta(MYSQL* m, const std::string& sql) {
    if (mysql_real_query(m, sql.data(), sql.size()) != 0)
        throw std::runtime_error("SQL rechazado (" + sql.substr(0, 200) + "): " + mysql_error(m));
    MYSQL_RES* r = mysql_store_result(m);
    if (!r) throw std::runtime_error(std::string("la consulta no devuelve filas: ") + mysql_error(m));
    std::vector<Fila> filas;
    unsigned n = mysql_num_fields(r);
    while (MYSQL_ROW f = mysql_fetch_row(r)) {
        // The lengths belong to the current row only, and keep values with zero bytes whole.
        unsigned long* largos = mysql_fetch_lengths(r);
        Fila fila;
        for (unsigned i = 0; i < n; ++i)
            fila.push_back(f[i] ? std::optional<std::string>(std::string(f[i], largos[i])) : std::nullopt);
        filas.push_back(std::move(fila));
    }
    mysql_free_result(r);
    return filas;
}

std::optional<std::string> Escalar(MYSQL* m, const std::string& sql) {
    auto filas = Consulta(m, sql);
    if (filas.empty() || filas[0].empty()) throw std::runtime_error("sin filas: " + sql);
    return filas[0][0];
}

BaseTemporal::BaseTemporal(const std::string& prefijo) {
    static std::atomic<int> contador{0};
    // With prefix "copia" in process 4321 the first name is copia_4321_0, the next copia_4321_1.
    // The process number separates test programs running at once.
    nombre_ = prefijo + "_" + std::to_string(::getpid()) + "_" + std::to_string(contador++);
    // Connects without a database, because the new one does not exist yet.
    auto m = Conecta();
    prueba::Ejecuta(m.get(), "DROP DATABASE IF EXISTS `" + nombre_ + "`; CREATE DATABASE `" + nombre_ +
                         "` CHARACTER SET utf8mb4");
    conexion_ = Conecta(nombre_);
}

BaseTemporal::~BaseTemporal() {
    // An exception leaving a destructor would end the program, so a failed drop is ignored.
    try {
        prueba::Ejecuta(conexion_.get(), "DROP DATABASE IF EXISTS `" + nombre_ + "`");
    } catch (...) {
    }
}

} // namespace prueba
