#pragma once
// What MariaDB 10.3+ and MySQL 5.7 and 8 say differently about the same
// thing, each read in one place.
#include <mysql.h>

#include <optional>
#include <string>
#include <string_view>

namespace mktv5 {

// From information_schema.COLUMNS.EXTRA, which every family has (MySQL has
// no IS_GENERATED). Generated: "VIRTUAL GENERATED", "STORED GENERATED", or
// MariaDB's older "VIRTUAL" and "PERSISTENT"; MySQL's "DEFAULT_GENERATED"
// is an ordinary column whose default is an expression.
bool EsGenerada(std::string_view extra);
// "INVISIBLE" (MariaDB 10.3+, MySQL 8.0.23+): left out of SELECT *.
bool EsInvisible(std::string_view extra);

// Whether a string column's values are bytes with no character set. MySQL
// reports JSON with the binary character set, yet its values are utf8mb4
// text and go back in as text.
bool SonBytes(enum_field_types tipo, unsigned juego);

// The character set of a collation number, as CONVERT(... USING) names it;
// nullopt when neither the connector nor the server families know it.
std::optional<std::string> JuegoDeCaracteres(unsigned juego);

} // namespace mktv5
