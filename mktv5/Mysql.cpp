#include "mktv5/Mysql.h"

#include <string>

namespace mktv5 {

using plataforma::Eleva;

namespace {
[[noreturn]] void eleva(unsigned int numero, const char* mensaje) {
    if (numero == 0)
        Eleva(plataforma::err::BaseDeDatos, "Error del controlador de MariaDB sin más detalle.");
    Eleva(static_cast<int32_t>(numero), mensaje && *mensaje ? mensaje : "Error de MariaDB sin mensaje.");
}
} // namespace

void ElevaDe(MYSQL* m) { eleva(mysql_errno(m), mysql_error(m)); }
void ElevaDe(MYSQL_STMT* s) { eleva(mysql_stmt_errno(s), mysql_stmt_error(s)); }

void ElevaCerrado(const char* que) {
    Eleva(errrs::ObjetoCerrado,
          std::string("No se permite esta operación: ") + que + " está cerrada.");
}

} // namespace mktv5
