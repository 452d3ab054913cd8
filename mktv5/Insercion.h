#pragma once
// The insert of a recordset's new row.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "mktv5/Mysql.h"
#include "mktv5/TiposMySQL.h"

namespace mktv5 {

class EstadoConexion;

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
    // in `tabla`; the columns the table computes are left to it.
    void Inserta(EstadoConexion& cn, const std::string& tabla, const std::vector<Columna>& columnas,
                 const std::vector<std::optional<Asignado>>& fila);
    void Vacia() noexcept { sentencias_.clear(); }

private:
    std::unordered_map<std::string, SentenciaPtr> sentencias_;
    // Rebuilt by every insert; kept for their room.
    struct Area {
        std::vector<size_t> cols;
        std::vector<std::string> marcas;  // what stands for each value in VALUES
        std::string clave;
        std::vector<MYSQL_BIND> enlaces;
        std::vector<MYSQL_TIME> tiempos;
    } area_;
};

} // namespace mktv5
