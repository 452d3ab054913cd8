#include "mktv5/Espera.h"

#include "platform/Red.h"

namespace mktv5 {

namespace {

using plataforma::EsperaSocket;

// Until the connector is done: each wait it asks for, on the session's
// socket, as long as it allows.
int termina(MYSQL* m, MYSQL_STMT* st, int espera, int& resultado) {
    while (espera) {
        const unsigned quiere = (espera & MYSQL_WAIT_READ ? plataforma::Legible : 0u) |
                                (espera & MYSQL_WAIT_WRITE ? plataforma::Escribible : 0u) |
                                (espera & MYSQL_WAIT_EXCEPT ? plataforma::Urgente : 0u);
        const int ms = espera & MYSQL_WAIT_TIMEOUT ? static_cast<int>(mysql_get_timeout_value_ms(m)) : -1;
        const unsigned ocurrido = EsperaSocket(static_cast<intptr_t>(mysql_get_socket(m)), quiere, ms);
        const int estado = ocurrido == 0 ? MYSQL_WAIT_TIMEOUT
                                         : (ocurrido & plataforma::Legible ? MYSQL_WAIT_READ : 0) |
                                               (ocurrido & plataforma::Escribible ? MYSQL_WAIT_WRITE : 0) |
                                               (ocurrido & plataforma::Urgente ? MYSQL_WAIT_EXCEPT : 0);
        espera = mysql_stmt_execute_cont(&resultado, st, estado);
    }
    return resultado;
}

} // namespace

bool EsperaSolapable(std::string_view biblioteca) noexcept {
    // Schannel's records are read as they come off the wire by the
    // non-blocking calls, undeciphered.
    return biblioteca.substr(0, 8) != "Schannel";
}

bool EsperaSolapable() noexcept {
    static const bool solapable = [] {
        const char* biblioteca = nullptr;
        if (mariadb_get_infov(nullptr, MARIADB_TLS_LIBRARY, &biblioteca) || !biblioteca) return false;
        return EsperaSolapable(biblioteca);
    }();
    return solapable;
}

int Ejecuta(MYSQL* m, MYSQL_STMT* st, bool solapable, Pendiente& tarea) {
    if (!solapable || !tarea.Hay()) {
        tarea.Corre();
        return mysql_stmt_execute(st);
    }
    // The connector's non-blocking TLS reads rely on the socket's own mode,
    // which its blocking calls leave blocking.
    const plataforma::SinBloqueo sinBloqueo(static_cast<intptr_t>(mysql_get_socket(m)));
    if (!sinBloqueo.Hecho()) {
        tarea.Corre();
        return mysql_stmt_execute(st);
    }
    int resultado = 0;
    const int espera = mysql_stmt_execute_start(&resultado, st);
    try {
        tarea.Corre();
    } catch (...) {
        if (termina(m, st, espera, resultado) == 0) {
            mysql_stmt_store_result(st);
            mysql_stmt_free_result(st);
        }
        throw;
    }
    return termina(m, st, espera, resultado);
}

} // namespace mktv5
