#include "mktv5/Insercion.h"

#include <strings.h>

#include "mktv5/ColumnasDeTabla.h"
#include "mktv5/ConexionMySQL.h"
#include "mktv5/Enlaces.h"
#include "mktv5/FamiliasServidor.h"

namespace mktv5 {

bool EntreLasGeneradas(const std::vector<std::string>& generadas, const std::string& columna) noexcept {
    for (const auto& g : generadas)
        if (::strcasecmp(g.c_str(), columna.c_str()) == 0) return true;
    return false;
}

// A text's bytes go in as they are when the column keeps the same character
// set; otherwise the server is told theirs and converts them. MySQL's JSON
// takes no bytes without a character set.
std::string MarcaDeValor(const Tipo& valor, const Columna& columna) {
    const Tipo& destino = columna.tipo;
    if (valor.clase != Clase::Texto) return "?";
    const bool json = destino.campo == MYSQL_TYPE_JSON;
    if (!json && valor.juego == destino.juego) return "?";
    const auto juego = JuegoDeCaracteres(valor.juego);
    if (!json && juego && destino.clase == Clase::Texto && juego == JuegoDeCaracteres(destino.juego)) return "?";
    if (!juego)
        plataforma::Eleva(plataforma::err::BaseDeDatos,
                          "No se conoce el juego de caracteres número " + std::to_string(valor.juego) +
                              " del valor para la columna «" + columna.nombreReal +
                              "»; el registro no se copió. Use en el espejo el mismo juego de caracteres "
                              "que en el origen.");
    return "CONVERT(? USING " + *juego + ")";
}

namespace {
// Whether column j gets the row's value: generated columns are the mirror's to compute.
bool seEnvia(const std::vector<std::optional<Asignado>>& fila, const std::vector<Columna>& columnas,
             const std::vector<std::string>& generadas, size_t j) {
    return fila[j] && !EntreLasGeneradas(generadas, columnas[j].nombreReal);
}
} // namespace

void CacheInserciones::busca(MYSQL* m, const std::string& tabla, const std::vector<Columna>& columnas,
                             const std::vector<std::optional<Asignado>>& fila,
                             const std::vector<std::string>& generadas, Ultima& u) {
    auto& [marcas, clave, b, tiempos] = area_;
    u.st = nullptr;
    u.clave = nullptr;
    u.enviados.clear();
    marcas.clear();
    clave.assign(tabla);
    for (size_t j = 0; j < fila.size(); ++j) {
        if (!seEnvia(fila, columnas, generadas, j)) continue;
        u.enviados.push_back({j, columnas[j].nombreReal, fila[j]->tipo, columnas[j].tipo});
        marcas.push_back(MarcaDeValor(fila[j]->tipo, columnas[j]));
        clave += '\0';
        clave += columnas[j].nombreReal;
        clave += '\1';
        clave += marcas.back();
    }

    auto guardada = sentencias_.find(clave);
    if (guardada == sentencias_.end()) {
        const auto& enviados = u.enviados;
        std::string sql = "INSERT INTO " + EntreComillas(tabla) + " (";
        for (size_t k = 0; k < enviados.size(); ++k) {
            if (k) sql += ',';
            sql += EntreComillas(enviados[k].nombre);
        }
        sql += ") VALUES (";
        for (size_t k = 0; k < marcas.size(); ++k) {
            if (k) sql += ',';
            sql += marcas[k];
        }
        sql += ')';
        SentenciaPtr nueva(mysql_stmt_init(m));
        if (!nueva) ElevaDe(m);
        if (mysql_stmt_prepare(nueva.get(), sql.data(), sql.size())) ElevaDe(nueva.get());
        guardada = sentencias_.emplace(clave, std::move(nueva)).first;
    }
    u.clave = &guardada->first;
    u.st = guardada->second.get();
}

void CacheInserciones::Inserta(EstadoConexion& cn, const std::string& tabla, const std::vector<Columna>& columnas,
                               const std::vector<std::optional<Asignado>>& fila) {
    MYSQL* m = cn.Mysql();
    const auto& generadas = cn.Columnas(tabla).generadas;

    // The table's last statement serves when the row's values go to the same
    // columns with the same types: its key would be the same.
    Ultima& u = ultimas_[tabla];
    const auto& enviados = u.enviados;
    bool igual = u.st != nullptr;
    size_t k = 0;
    for (size_t j = 0; igual && j < fila.size(); ++j) {
        if (!seEnvia(fila, columnas, generadas, j)) continue;
        igual = k < enviados.size() && enviados[k].j == j && enviados[k].valor == fila[j]->tipo &&
                enviados[k].columna == columnas[j].tipo && enviados[k].nombre == columnas[j].nombreReal;
        ++k;
    }
    if (!igual || k != enviados.size()) busca(m, tabla, columnas, fila, generadas, u);
    MYSQL_STMT* st = u.st;

    auto& [marcas, clave, b, tiempos] = area_;
    b.resize(enviados.size());
    tiempos.resize(enviados.size());
    for (k = 0; k < enviados.size(); ++k) {
        const Asignado& a = *fila[enviados[k].j];
        Enlaza(b[k], a.valor, a.tipo, tiempos[k]);
    }
    if ((!b.empty() && mysql_stmt_bind_param(st, b.data())) || mysql_stmt_execute(st)) {
        Fallo f = FalloDe(st);
        // It may be stale: a lost session, an altered table.
        sentencias_.erase(sentencias_.find(*u.clave));
        u.st = nullptr;
        u.clave = nullptr;
        ElevaFallo(f);
    }
}

} // namespace mktv5
