#pragma once
#include <cstdint>
#include <vector>

#include "mktv5/TiposMySQL.h"

namespace mktv5 {

// The number of a layout of columns: the same for the same names and types
// in the same order, whichever recordset read them; another for any other;
// never 0. What is kept from one row to the next is keyed on it, so that
// recordsets taking turns on one query share what was worked out for it.
uint64_t NumeroDeDisposicion(const std::vector<Columna>& columnas);

} // namespace mktv5
