#pragma once
// Values out: every row of an executed statement, read at once.
#include <mysql.h>

#include <vector>

#include "mktv5/TiposMySQL.h"

namespace mktv5 {

struct Filas {
    std::vector<Columna> columnas;
    std::vector<Celda> celdas;  // row after row
    size_t cuantas = 0;
};

// Stores and reads the result of `st`, just executed, into `f` (empty).
void LeeFilas(MYSQL_STMT* st, Filas& f);

} // namespace mktv5
