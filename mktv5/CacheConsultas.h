#pragma once
// The session's prepared SELECTs: the copy asks the same few queries once
// per ticket and line with other Ids, so each is prepared once and only
// executed after that.
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "mktv5/ConsultaParametrizada.h"
#include "mktv5/Espera.h"
#include "mktv5/Mysql.h"

namespace mktv5 {

class EstadoConexion;
class RecordsetMySQL;

class CacheConsultas {
public:
    // Past this many, the least recently used is closed.
    static constexpr size_t Limite = 32;
    // Let-go recordsets kept for later queries, at most.
    static constexpr size_t Libres = 4;

    // SELECT campos FROM clausula on the session `cn` (the one that keeps
    // this cache). Served by a kept statement with the literals as
    // parameters when the query allows it; rows, values, names and errors
    // are always those of the query as written.
    // `mientras` runs once before the rows are read, while the server works
    // on them when the session allows.
    std::shared_ptr<RecordsetMySQL> Abre(const std::shared_ptr<EstadoConexion>& cn, const std::string& campos,
                                         const std::string& clausula, std::string_view tabla,
                                         Pendiente& mientras);

    // A recordset its holder has let go of, kept for a later query's rows
    // when nobody else holds it.
    void Devuelve(std::shared_ptr<RecordsetMySQL> rs) noexcept;

    size_t Guardadas() const noexcept { return lista_.size(); }
    void Vacia() noexcept;

private:
    using Guardada = std::pair<std::string, SentenciaPtr>;

    // The rows through the kept statement, or nothing with the reason in
    // `fallo` (none when the statement was merely out of date).
    std::shared_ptr<RecordsetMySQL> sirve(const std::shared_ptr<EstadoConexion>& cn,
                                          const ConsultaParametrizada& consulta, std::string_view tabla,
                                          Pendiente& mientras, Fallo& fallo);
    MYSQL_STMT* busca(std::string_view clave) noexcept;
    MYSQL_STMT* guarda(std::string clave, SentenciaPtr st);
    void olvida(std::string_view clave) noexcept;

    std::list<Guardada> lista_;  // the most recently used first
    std::unordered_map<std::string_view, std::list<Guardada>::iterator> indice_;  // keys into lista_
    // The recordset for the next rows of `tabla`: a let-go one of that table
    // when there is one (its columns are those again), else the oldest when
    // as many are kept as may be; none otherwise.
    std::shared_ptr<RecordsetMySQL> libre(std::string_view tabla) noexcept;

    // Recordsets let go of, the oldest first; they hold no session (a
    // recordset keeps its session alive).
    std::vector<std::shared_ptr<RecordsetMySQL>> libres_;
    // Rebuilt by every call of Abre and sirve; kept for their room.
    Parametrizador parametrizador_;
    ConsultaParametrizada consulta_;
    std::string clave_;
    std::vector<MYSQL_BIND> parametros_;
};

} // namespace mktv5
