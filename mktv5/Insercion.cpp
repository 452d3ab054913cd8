/*
 * Stores a row with a prepared INSERT, preparing one only when none kept fits. Inserta first asks
 * sirve whether the table's last statement takes the row; if not, busca settles which columns are
 * sent and with what marks, builds a key from them and finds or prepares the statement under it.
 * Either way the table's Ultima then tells which columns to bind before the statement is executed.
 * busca and Inserta share the buffers in area_, so a cache can serve only one insert at a time.
 */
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
    // Equal numbers need no name, so even a number without a known one passes here. JSON goes on
    // to CONVERT whatever its number.
    if (!json && valor.juego == destino.juego) return "?";
    const auto juego = JuegoDeCaracteres(valor.juego);
    // Different numbers can still mean one character set, as two collations of it do; their names
    // compare equal and the bytes go in unconverted.
    if (!json && juego && destino.clase == Clase::Texto && juego == JuegoDeCaracteres(destino.juego)) return "?";
    if (!juego)
        plataforma::Eleva(plataforma::err::BaseDeDatos,
                          "No se conoce el juego de caracteres número " + std::to_string(valor.juego) +
                              " del valor para la columna «" + columna.nombreReal +
                              "»; el registro no se copió. Use en el espejo el mismo juego de caracteres "
                              "que en el origen.");
    // A latin1 text going into a utf8mb4 column gets "CONVERT(? USING latin1)": the name is that
    // of the value's set, not the column's.
    return "CONVERT(? USING " + *juego + ")";
}

// Walks the row beside what was sent last time and stops at the first difference. If the last row
// gave a and left b out, a row that gives both is refused, since its INSERT has another column
// list.
bool CacheInserciones::sirve(const Ultima& u, uint64_t disposicion,
                             const std::vector<std::optional<Asignado>>& fila) noexcept {
    if (!u.st || disposicion == 0 || u.disposicion != disposicion || u.envio.size() != fila.size()) return false;
    size_t k = 0;
    for (size_t j = 0; j < fila.size(); ++j) {
        switch (u.envio[j]) {
        case Envio::Generada:
            break;
        case Envio::No:
            if (fila[j]) return false;
            break;
        // k moves only over sent columns while j counts the whole layout: with columns sent, left
        // out, sent, the third one's type is tipos[1].
        case Envio::Si:
            if (!fila[j] || !(fila[j]->tipo == u.tipos[k++])) return false;
            break;
        }
    }
    return true;
}

void CacheInserciones::busca(MYSQL* m, const std::string& tabla, const std::vector<Columna>& columnas,
                             const std::vector<std::optional<Asignado>>& fila, const ColumnasDeTabla& deTabla,
                             uint64_t disposicion, Ultima& u) {
    auto& [marcas, clave, b, tiempos] = area_;
    // Cleared first: if a mark or the prepare raises below, sirve finds no statement and refuses
    // the half-filled entry.
    u.st = nullptr;
    u.clave = nullptr;
    u.envio.assign(fila.size(), Envio::No);
    u.tipos.clear();
    marcas.clear();
    clave.assign(tabla);
    for (size_t j = 0; j < fila.size(); ++j) {
        // Generated columns are the mirror's to compute.
        if (EntreLasGeneradas(deTabla.generadas, columnas[j].nombreReal)) {
            u.envio[j] = Envio::Generada;
            continue;
        }
        if (!fila[j]) continue;
        u.envio[j] = Envio::Si;
        u.tipos.push_back(fila[j]->tipo);
        marcas.push_back(MarcaDeValor(fila[j]->tipo, columnas[j]));
        // The separators keep names and marks apart: table t with a and b both marked "?" gives t
        // \0 a \1 ? \0 b \1 ?. Value types stay out of the key because every insert binds them
        // again.
        clave += '\0';
        clave += columnas[j].nombreReal;
        clave += '\1';
        clave += marcas.back();
    }

    auto guardada = sentencias_.find(clave);
    if (guardada == sentencias_.end()) {
        std::string sql = "INSERT INTO " + EntreComillas(tabla) + " (";
        bool primera = true;
        for (size_t j = 0; j < fila.size(); ++j) {
            if (u.envio[j] != Envio::Si) continue;
            if (!primera) sql += ',';
            primera = false;
            sql += EntreComillas(columnas[j].nombreReal);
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
        // Kept only once prepared, so a failed prepare leaves nothing in the map.
        guardada = sentencias_.emplace(clave, std::move(nueva)).first;
    }
    // Growing an unordered_map does not move its entries, so this pointer holds until the entry is
    // erased.
    u.clave = &guardada->first;
    u.st = guardada->second.get();
    u.disposicion = disposicion;
}

void CacheInserciones::Inserta(EstadoConexion& cn, const std::string& tabla, const std::vector<Columna>& columnas,
                               uint64_t disposicion, const std::vector<std::optional<Asignado>>& fila) {
    MYSQL* m = cn.Mysql();
    const ColumnasDeTabla& deTabla = cn.Columnas(tabla);

    // The table's last statement serves a row of the same layout whose
    // values go to the same columns with the same types: its key would be the same.
    Ultima& u = ultimas_[tabla];
    if (!sirve(u, disposicion, fila)) busca(m, tabla, columnas, fila, deTabla, disposicion, u);
    MYSQL_STMT* st = u.st;

    auto& [marcas, clave, b, tiempos] = area_;
    // Both get their full size before the loop, since growing them during it could move elements
    // already bound.
    b.resize(u.tipos.size());
    tiempos.resize(u.tipos.size());
    for (size_t j = 0, k = 0; j < fila.size(); ++j) {
        if (u.envio[j] != Envio::Si) continue;
        const Asignado& a = *fila[j];
        Enlaza(b[k], a.valor, a.tipo, tiempos[k]);
        ++k;
    }
    if ((!b.empty() && mysql_stmt_bind_param(st, b.data())) || mysql_stmt_execute(st)) {
        // Taken before the erase, which closes the statement and its error text with it.
        Fallo f = FalloDe(st);
        // It may be stale: a lost session, an altered table.
        sentencias_.erase(sentencias_.find(*u.clave));
        u.st = nullptr;
        u.clave = nullptr;
        ElevaFallo(f);
    }
}

} // namespace mktv5
