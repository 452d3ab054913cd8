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
    void Vacia() noexcept {
        ultimas_.clear();
        sentencias_.clear();
    }

private:
    // A value sent: which column of the row, its name, and the two types its mark depends on.
    struct Enviado {
        size_t j;
        std::string nombre;
        Tipo valor, columna;
    };
    // A table's last insert: a row whose values go to the same columns with
    // the same types takes its statement again without building the key.
    struct Ultima {
        std::vector<Enviado> enviados;
        const std::string* clave = nullptr;  // in sentencias_; none when it was dropped
        MYSQL_STMT* st = nullptr;
    };

    // Points `u` at the statement for the row's columns and marks, prepared
    // when none is kept yet.
    void busca(MYSQL* m, const std::string& tabla, const std::vector<Columna>& columnas,
               const std::vector<std::optional<Asignado>>& fila, const std::vector<std::string>& generadas, Ultima& u);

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
