#pragma once
// Owners of the connector's handles, and the one place where the
// connector's and the server's failures become the platform's error.
#include <mysql.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Error.h"

namespace mktv5 {

struct CierraMysql {
    void operator()(MYSQL* m) const noexcept { mysql_close(m); }
};
struct CierraSentencia {
    void operator()(MYSQL_STMT* s) const noexcept { mysql_stmt_close(s); }
};
using MysqlPtr = std::unique_ptr<MYSQL, CierraMysql>;
using SentenciaPtr = std::unique_ptr<MYSQL_STMT, CierraSentencia>;

// The columns the statement's last execution described, as the connector
// keeps them (mysql_stmt_result_metadata would allocate a result around
// them on every call); null when it gives no columns.
inline MYSQL_FIELD* CamposDe(MYSQL_STMT* st) noexcept { return st->field_count ? st->fields : nullptr; }

// Numbers of the recordset's own errors (those of ADO).
namespace errrs {
constexpr int32_t SinRegistroActual = 3021;   // BOF or EOF, no current row
constexpr int32_t NoPermitida = 3219;         // operation not allowed in this context
constexpr int32_t NoActualizable = 3251;      // the recordset cannot add rows
constexpr int32_t TipoNoAdmitido = 3421;      // a value of a type the operation cannot take
constexpr int32_t NoEnColeccion = 3265;       // no such field
constexpr int32_t ObjetoCerrado = 3704;       // the object is closed
} // namespace errrs

// A failure as the connector reports it on an open session: 0 when it gave
// no number.
struct Fallo {
    unsigned numero = 0;
    std::string mensaje;
};
Fallo FalloDe(MYSQL* m);
Fallo FalloDe(MYSQL_STMT* s);

// Whether the number says the session is gone (the server went away,
// dropped it or killed it): nothing more can run on it.
bool SesionPerdida(unsigned numero) noexcept;
// Whether the number is the connector's own rather than the server's.
bool DelConector(unsigned numero) noexcept;

// The number and message, whole; a failure without them gets a text of its own.
[[noreturn]] void ElevaFallo(const Fallo& f);
[[noreturn]] void ElevaDe(MYSQL* m);
[[noreturn]] void ElevaDe(MYSQL_STMT* s);
[[noreturn]] void ElevaCerrado(const char* que);

} // namespace mktv5
