#include "mktv5/Insercion.h"

#include <strings.h>

#include "mktv5/ConexionMySQL.h"
#include "mktv5/Enlaces.h"

namespace mktv5 {

namespace {

std::string entreComillas(const std::string& nombre) {
    std::string s = "`";
    for (char c : nombre) {
        if (c == '`') s += '`';
        s += c;
    }
    return s + '`';
}

} // namespace

bool EntreLasGeneradas(const std::vector<std::string>& generadas, const std::string& columna) noexcept {
    for (const auto& g : generadas)
        if (::strcasecmp(g.c_str(), columna.c_str()) == 0) return true;
    return false;
}

void CacheInserciones::Inserta(EstadoConexion& cn, const std::string& tabla, const std::vector<Columna>& columnas,
                          const std::vector<std::optional<Asignado>>& fila) {
    MYSQL* m = cn.Mysql();

    // Generated columns are the mirror's to compute.
    const auto& generadas = cn.Generadas(tabla);
    std::vector<size_t> cols;
    cols.reserve(fila.size());
    std::string clave = tabla;
    for (size_t j = 0; j < fila.size(); ++j) {
        if (!fila[j] || EntreLasGeneradas(generadas, columnas[j].nombreReal)) continue;
        cols.push_back(j);
        clave += '\0';
        clave += columnas[j].nombreReal;
    }

    auto guardada = sentencias_.find(clave);
    if (guardada == sentencias_.end()) {
        std::string sql = "INSERT INTO " + entreComillas(tabla) + " (";
        for (size_t k = 0; k < cols.size(); ++k) {
            if (k) sql += ',';
            sql += entreComillas(columnas[cols[k]].nombreReal);
        }
        sql += ") VALUES (";
        for (size_t k = 0; k < cols.size(); ++k) sql += k ? ",?" : "?";
        sql += ')';
        SentenciaPtr nueva(mysql_stmt_init(m));
        if (!nueva) ElevaDe(m);
        if (mysql_stmt_prepare(nueva.get(), sql.data(), sql.size())) ElevaDe(nueva.get());
        guardada = sentencias_.emplace(clave, std::move(nueva)).first;
    }
    MYSQL_STMT* st = guardada->second.get();

    std::vector<MYSQL_BIND> b(cols.size());
    std::vector<MYSQL_TIME> tiempos(cols.size());
    for (size_t k = 0; k < cols.size(); ++k) {
        const Asignado& a = *fila[cols[k]];
        b[k] = EnlaceDe(a.valor, a.tipo, tiempos[k]);
    }
    if ((!b.empty() && mysql_stmt_bind_param(st, b.data())) || mysql_stmt_execute(st)) {
        Fallo f = FalloDe(st);
        sentencias_.erase(guardada);  // it may be stale: a lost session, an altered table
        ElevaFallo(f);
    }
}

} // namespace mktv5
