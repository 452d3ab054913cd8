#pragma once
// Owners of the connector's handles and the errors raised from them.
#include <mysql.h>

#include <cstdint>
#include <memory>

#include "platform/Error.h"

namespace mktv5 {

struct CierraMysql {
    void operator()(MYSQL* m) const noexcept { mysql_close(m); }
};
struct CierraSentencia {
    void operator()(MYSQL_STMT* s) const noexcept { mysql_stmt_close(s); }
};
struct LiberaResultado {
    void operator()(MYSQL_RES* r) const noexcept { mysql_free_result(r); }
};
using MysqlPtr = std::unique_ptr<MYSQL, CierraMysql>;
using SentenciaPtr = std::unique_ptr<MYSQL_STMT, CierraSentencia>;
using ResultadoPtr = std::unique_ptr<MYSQL_RES, LiberaResultado>;

// Numbers of the recordset's own errors (those of ADO).
namespace errrs {
constexpr int32_t SinRegistroActual = 3021;   // BOF or EOF, no current row
constexpr int32_t NoPermitida = 3219;         // operation not allowed in this context
constexpr int32_t NoActualizable = 3251;      // the recordset cannot add rows
constexpr int32_t NoEnColeccion = 3265;       // no such field
constexpr int32_t ObjetoCerrado = 3704;       // the object is closed
} // namespace errrs

// The server's (or driver's) number and message, whole.
[[noreturn]] void ElevaDe(MYSQL* m);
[[noreturn]] void ElevaDe(MYSQL_STMT* s);
[[noreturn]] void ElevaCerrado(const char* que);

} // namespace mktv5
