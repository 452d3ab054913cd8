#pragma once
// The insert of a recordset's new row.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "mktv5/Mysql.h"
#include "mktv5/TiposMySQL.h"

namespace mktv5 {

class EstadoConexion;
struct ColumnasDeTabla;

// Whether the column is one of the table's generated ones (names compare
// without regard to case).
bool EntreLasGeneradas(const std::vector<std::string>& generadas, const std::string& columna) noexcept;

// What stands in VALUES for a value of type `valor` going into `columna`:
// "?", or for a text whose column keeps another character set (or is
// MySQL's JSON), the ? with the character set its bytes are in.
std::string MarcaDeValor(const Tipo& valor, const Columna& columna);

// INSERTs prepared once per table and column list, kept by the session.
class CacheInserciones {
public:
    // Stores `fila` (one entry per column, empty where no value was given)
    // in `tabla`; the columns the table computes are left to it. `disposicion`
    // is the columns' NumeroDeDisposicion.
    void Inserta(EstadoConexion& cn, const std::string& tabla, const std::vector<Columna>& columnas,
                 uint64_t disposicion, const std::vector<std::optional<Asignado>>& fila);
    void Vacia() noexcept {
        ultimas_.clear();
        sentencias_.clear();
    }

private:
    // What a column of the layout is to the statement.
    enum class Envio : unsigned char { No, Si, Generada };
    // A table's last insert: a row of the same layout whose values go to the
    // same columns with the same types takes its statement again without
    // building the key. The session looks each table up once and empties
    // this cache when it closes, so the table's generated columns stand too.
    struct Ultima {
        uint64_t disposicion = 0;            // the layout's
        std::vector<Envio> envio;            // by column
        std::vector<Tipo> tipos;             // of each value sent
        const std::string* clave = nullptr;  // in sentencias_; none when it was dropped
        MYSQL_STMT* st = nullptr;
    };

    // Whether `u`'s statement takes the row as it is: kept for this layout,
    // the same columns given, each value of the type it had.
    static bool sirve(const Ultima& u, uint64_t disposicion,
                      const std::vector<std::optional<Asignado>>& fila) noexcept;
    // Points `u` at the statement for the row's columns and marks, prepared
    // when none is kept yet.
    void busca(MYSQL* m, const std::string& tabla, const std::vector<Columna>& columnas,
               const std::vector<std::optional<Asignado>>& fila, const ColumnasDeTabla& deTabla,
               uint64_t disposicion, Ultima& u);

    std::unordered_map<std::string, SentenciaPtr> sentencias_;
    std::unordered_map<std::string, Ultima> ultimas_;  // by table
    // Rebuilt by every insert; kept for their room.
    struct Area {
        std::vector<std::string> marcas;  // what stands for each value in VALUES
        std::string clave;
        std::vector<MYSQL_BIND> enlaces;
        std::vector<MYSQL_TIME> tiempos;
    } area_;
};

} // namespace mktv5
