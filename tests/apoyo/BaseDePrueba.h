#pragma once
// The private test server (scripts/test starts it and exports CV_MARIADB_*):
// plain connector access for setting up and checking databases.
#include <mysql.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace prueba {

struct DatosServidor {
    std::string servidor, usuario, clave;
    int32_t puerto = 0;
};
// Skips nothing: a missing server is a failed test, with a message.
DatosServidor Servidor();

// MySQL 8's default sql_mode.
extern const char* const ModoMySQL8;
// An account of the test server whose sessions start in ModoMySQL8, as on
// a MySQL 8 server left with its defaults; it may read and write any table.
DatosServidor CuentaEstricta();

struct CierraMysql {
    void operator()(MYSQL* m) const { mysql_close(m); }
};
using Mysql = std::unique_ptr<MYSQL, CierraMysql>;

// A connection to the test server, on database `base` (may be empty).
Mysql Conecta(const std::string& base = "");
// Runs one or more statements; throws std::runtime_error with the server's message.
void Ejecuta(MYSQL* m, const std::string& sql);
// The rows of a query, each value as text; NULL as std::nullopt.
using Fila = std::vector<std::optional<std::string>>;
std::vector<Fila> Consulta(MYSQL* m, const std::string& sql);
// The first column of the first row (throws when there is none).
std::optional<std::string> Escalar(MYSQL* m, const std::string& sql);

// A database of its own for one test, dropped at the end.
class BaseTemporal {
public:
    explicit BaseTemporal(const std::string& prefijo);
    ~BaseTemporal();
    const std::string& Nombre() const { return nombre_; }
    MYSQL* Mysql() const { return conexion_.get(); }
    void Ejecuta(const std::string& sql) const { prueba::Ejecuta(conexion_.get(), sql); }

private:
    std::string nombre_;
    prueba::Mysql conexion_;
};

} // namespace prueba
