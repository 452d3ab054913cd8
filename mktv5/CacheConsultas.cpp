#include "mktv5/CacheConsultas.h"

#include <errmsg.h>

#include "mktv5/ConexionMySQL.h"
#include "mktv5/ConsultaParametrizada.h"
#include "mktv5/Enlaces.h"
#include "mktv5/MismosBytes.h"
#include "mktv5/RecordsetMySQL.h"

namespace mktv5 {

namespace {

// The connector refreshes a reused statement's types but keeps its column
// names: after a column is renamed it would still give the old one. The
// session's copy of what the server sent with this execution has the
// current names; when it cannot tell, the statement is not trusted.
bool nombresAlDia(MYSQL* m, MYSQL_STMT* st) {
    const unsigned n = mysql_stmt_field_count(st);
    const MYSQL_FIELD* f = CamposDe(st);
    if (m->field_count != n || !m->fields || !f) return false;
    for (unsigned i = 0; i < n; ++i) {
        const MYSQL_FIELD& g = m->fields[i];
        if (!MismosBytes(f[i].name, f[i].name_length, g.name, g.name_length) ||
            !MismosBytes(f[i].org_name, f[i].org_name_length, g.org_name, g.org_name_length) ||
            !MismosBytes(f[i].table, f[i].table_length, g.table, g.table_length) ||
            !MismosBytes(f[i].org_table, f[i].org_table_length, g.org_table, g.org_table_length) ||
            !MismosBytes(f[i].db, f[i].db_length, g.db, g.db_length))
            return false;
    }
    return true;
}

// Whether the query as written may end otherwise than its kept statement
// did: any reason from the server (whose messages quote the text they were
// given) or metadata the statement cannot describe. A lost session is lost
// either way.
bool deNuevo(unsigned n) {
    if (SesionPerdida(n)) return false;
    return !DelConector(n) || n == CR_NEW_STMT_METADATA || n == CR_INVALID_PARAMETER_NO;
}

} // namespace

std::shared_ptr<RecordsetMySQL> CacheConsultas::Abre(const std::shared_ptr<EstadoConexion>& cn,
                                                     const std::string& campos, const std::string& clausula,
                                                     std::string_view tabla, Pendiente& mientras) {
    Fallo fallo;  // why the kept statement could not serve
    if (parametrizador_.Lee(campos, clausula, consulta_)) {
        if (auto rs = sirve(cn, consulta_, tabla, mientras, fallo)) return rs;
        // The statement could not serve: the query as written says what
        // happens, with the server's own message (which quotes its text).
        if (fallo.numero && !deNuevo(fallo.numero)) ElevaFallo(fallo);
    }
    mientras.Corre();  // the query as written is sent at once
    try {
        return RecordsetMySQL::Abre(cn, "SELECT " + campos + " FROM " + clausula, tabla);
    } catch (const plataforma::Error& e) {
        // A session lost meanwhile: the first reason is the telling one.
        if (fallo.numero && !DelConector(fallo.numero) && e.Number() > 0 &&
            SesionPerdida(static_cast<unsigned>(e.Number())))
            ElevaFallo(fallo);
        throw;
    }
}

std::shared_ptr<RecordsetMySQL> CacheConsultas::sirve(const std::shared_ptr<EstadoConexion>& cn,
                                                      const ConsultaParametrizada& consulta, std::string_view tabla,
                                                      Pendiente& mientras, Fallo& fallo) {
    MYSQL* m = cn->Mysql();

    // The same text with an integer where there was a text (or a signed one
    // where there was an unsigned one) is another statement.
    std::string& clave = clave_;  // its room serves every call
    clave.clear();
    clave.append(consulta.sql);
    clave += '\0';
    for (const auto& l : consulta.literales)
        clave += std::holds_alternative<int64_t>(l) ? 'e' : std::holds_alternative<uint64_t>(l) ? 'u' : 't';

    MYSQL_STMT* st = busca(clave);
    if (!st) {
        SentenciaPtr nueva(mysql_stmt_init(m));
        if (!nueva) ElevaDe(m);
        my_bool si = 1;
        mysql_stmt_attr_set(nueva.get(), STMT_ATTR_UPDATE_MAX_LENGTH, &si);
        if (mysql_stmt_prepare(nueva.get(), consulta.sql.data(), consulta.sql.size())) {
            fallo = FalloDe(nueva.get());
            return nullptr;
        }
        if (mysql_stmt_param_count(nueva.get()) != consulta.literales.size()) {
            fallo.numero = CR_INVALID_PARAMETER_NO;  // never for a query Parametriza read right: run it as written
            return nullptr;
        }
        st = guarda(clave, std::move(nueva));
    }

    auto& p = parametros_;
    p.resize(consulta.literales.size());
    for (size_t k = 0; k < p.size(); ++k) Enlaza(p[k], consulta.literales[k]);
    if ((!p.empty() && mysql_stmt_bind_param(st, p.data())) || Ejecuta(m, st, cn->Solapable(), mientras)) {
        fallo = FalloDe(st);
        olvida(clave);
        return nullptr;
    }
    if (!nombresAlDia(m, st)) {
        olvida(clave);  // a table changed under it: read afresh as written
        return nullptr;
    }
    std::shared_ptr<RecordsetMySQL> rs;
    try {
        rs = RecordsetMySQL::Lee(cn, st, tabla, libre(tabla));
    } catch (...) {
        fallo = FalloDe(st);
        olvida(clave);
        if (fallo.numero == 0 || !deNuevo(fallo.numero)) throw;  // 0: not the connector's (our own, or memory)
        return nullptr;
    }
    // Keeps nothing of this result in the statement until its next use: the
    // connector frees stored rows only from a row position (and, with no rows,
    // a seek would leave it waiting for rows that never come).
    if (mysql_stmt_num_rows(st) > 0) mysql_stmt_data_seek(st, 0);
    mysql_stmt_free_result(st);
    return rs;
}

void CacheConsultas::Devuelve(std::shared_ptr<RecordsetMySQL> rs) noexcept {
    if (!rs || rs.use_count() != 1) return;
    try {
        libres_.reserve(Libres);  // once: no push below allocates
    } catch (...) {
        return;  // without room it is simply not kept
    }
    rs->Suelta();
    if (libres_.size() == Libres) libres_.erase(libres_.begin());
    libres_.push_back(std::move(rs));
}

std::shared_ptr<RecordsetMySQL> CacheConsultas::libre(std::string_view tabla) noexcept {
    auto elegido = libres_.end();
    for (auto i = libres_.begin(); i != libres_.end(); ++i)
        if ((*i)->Tabla() == tabla) elegido = i;
    // Until they are all taken, another table's query gets a recordset of
    // its own, so that each table the session reads keeps one.
    if (elegido == libres_.end()) {
        if (libres_.size() < Libres) return nullptr;
        elegido = libres_.begin();
    }
    auto rs = std::move(*elegido);
    libres_.erase(elegido);
    return rs;
}

MYSQL_STMT* CacheConsultas::busca(std::string_view clave) noexcept {
    auto i = indice_.find(clave);
    if (i == indice_.end()) return nullptr;
    lista_.splice(lista_.begin(), lista_, i->second);
    return i->second->second.get();
}

MYSQL_STMT* CacheConsultas::guarda(std::string clave, SentenciaPtr st) {
    olvida(clave);
    lista_.emplace_front(std::move(clave), std::move(st));
    indice_.emplace(lista_.front().first, lista_.begin());
    if (lista_.size() > Limite) olvida(lista_.back().first);
    return lista_.front().second.get();
}

void CacheConsultas::olvida(std::string_view clave) noexcept {
    auto i = indice_.find(clave);
    if (i == indice_.end()) return;
    auto guardada = i->second;
    indice_.erase(i);
    lista_.erase(guardada);  // closes the statement
}

void CacheConsultas::Vacia() noexcept {
    libres_.clear();
    indice_.clear();
    lista_.clear();
}

} // namespace mktv5
