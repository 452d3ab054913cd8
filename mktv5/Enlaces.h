#pragma once
// Every MYSQL_BIND of the layer is filled here: a parameter sent with a
// statement or the place a fetched column lands.
#include <mysql.h>

#include <string_view>

#include "mktv5/ConsultaParametrizada.h"
#include "mktv5/TiposMySQL.h"

namespace mktv5 {

// Where a fetched column lands; largo, nulo and error may be null when the
// caller does not look at them.
MYSQL_BIND Enlace(enum_field_types tipo, void* buffer, unsigned long capacidad, bool sinSigno = false,
                  unsigned long* largo = nullptr, my_bool* nulo = nullptr, my_bool* error = nullptr);

// Parameters. The bind points into the value, which must outlive it; the
// connector only reads it. Those of a statement's array are written in
// their place in it.
MYSQL_BIND EnlaceDeTexto(std::string_view texto);
void Enlaza(MYSQL_BIND& b, const Literal& l);
// A time value goes through `tiempo`, which must outlive the bind too.
// Texts go as BLOB, their bytes unconverted (the insert says in which
// character set they are when the column's differs), and DECIMALs as their digits.
void Enlaza(MYSQL_BIND& b, const Celda& c, const Tipo& t, MYSQL_TIME& tiempo);

} // namespace mktv5
