#pragma once
// Values out: every row of an executed statement, read at once.
#include <mysql.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mktv5/TiposMySQL.h"

namespace mktv5 {

// Where a fetched row lands, kept from one read to the next so that the
// same query asked again allocates nothing new and binds the same places.
struct AreaDeLectura {
    std::vector<size_t> desde;
    // Each column's room in bytes, as its bind has it; empty while the binds
    // are not those of the columns (never laid out, or a layout that failed).
    std::vector<unsigned long> cabe;
    std::vector<std::max_align_t> datos;
    std::vector<MYSQL_BIND> enlaces;
    std::vector<unsigned long> largo;
    std::vector<my_bool> nulo, truncado;
};

struct Filas {
    std::vector<Columna> columnas;
    // The columns' NumeroDeDisposicion; 0 while a read lays them out.
    uint64_t disposicion = 0;
    // Row after row, `cuantas` of them; the cells past those keep their
    // room (a text's string) for the next read.
    std::vector<Celda> celdas;
    size_t cuantas = 0;
    AreaDeLectura area;
};

// Stores and reads the result of `st`, just executed, into `f`, replacing
// what it held; its buffers are reused.
void LeeFilas(MYSQL_STMT* st, Filas& f);

} // namespace mktv5
