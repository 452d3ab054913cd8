#include "mktv5/Mysql.h"

#include <errmsg.h>
#include <mysqld_error.h>

namespace mktv5 {

using plataforma::Eleva;

namespace {
// On an open session a TLS error is the session ending under it (the
// server stopped or dropped it): it is told as the lost connection it is.
Fallo fallo(unsigned numero, const char* mensaje) {
    if (numero == CR_SSL_CONNECTION_ERROR)
        return {CR_SERVER_LOST, std::string("Lost connection to server during query (") + mensaje + ")"};
    return {numero, mensaje};
}
} // namespace

Fallo FalloDe(MYSQL* m) { return fallo(mysql_errno(m), mysql_error(m)); }
// A statement read row by row that loses its session keeps no number of its
// own (the connector sets it on the session only): the session's is the reason.
Fallo FalloDe(MYSQL_STMT* s) {
    if (mysql_stmt_errno(s) == 0 && s->mysql) return FalloDe(s->mysql);
    return fallo(mysql_stmt_errno(s), mysql_stmt_error(s));
}

bool SesionPerdida(unsigned numero) noexcept {
    return numero == CR_SERVER_GONE_ERROR || numero == CR_SERVER_LOST || numero == ER_CONNECTION_KILLED;
}

bool DelConector(unsigned numero) noexcept {
    return (numero >= CR_MIN_ERROR && numero <= CR_MAX_ERROR) || (numero >= CER_MIN_ERROR && numero <= CER_MAX_ERROR);
}

void ElevaFallo(const Fallo& f) {
    if (f.numero == 0)
        Eleva(plataforma::err::BaseDeDatos, "Error del controlador de MariaDB sin más detalle.");
    Eleva(static_cast<int32_t>(f.numero), f.mensaje.empty() ? "Error de MariaDB sin mensaje." : f.mensaje);
}

void ElevaDe(MYSQL* m) { ElevaFallo(FalloDe(m)); }
void ElevaDe(MYSQL_STMT* s) { ElevaFallo(FalloDe(s)); }

void ElevaCerrado(const char* que) {
    Eleva(errrs::ObjetoCerrado,
          std::string("No se permite esta operación: ") + que + " está cerrada.");
}

} // namespace mktv5
