#pragma once
// Whether a mirror column can hold every value of an origin column, read
// from the two results' column metadata alone.
#include <mysql.h>

#include <string>

namespace mktv5 {

// What a result's metadata says of a column's type.
struct TipoColumna {
    enum_field_types tipo = MYSQL_TYPE_STRING;
    unsigned long largo = 0;  // characters times the most bytes a character takes; digits; bits
    unsigned decimales = 0;
    unsigned banderas = 0;    // UNSIGNED_FLAG, ENUM_FLAG, SET_FLAG...
    unsigned juego = 0;       // collation number (63: bytes)
    bool operator==(const TipoColumna&) const = default;
};
inline TipoColumna TipoColumnaDe(const MYSQL_FIELD& f) { return {f.type, f.length, f.decimals, f.flags, f.charsetnr}; }

// True when every value `origen` can hold fits `espejo` unchanged: equal
// types, and a mirror of the same kind that is as wide or wider (length,
// digits on each side of the point, fractional seconds, range, sign, a
// character set that has every character of the origin's).
bool Cabe(const TipoColumna& origen, const TipoColumna& espejo);

// The type as a table definition writes it, for messages: "VARCHAR(10)
// CHARACTER SET latin1", "DECIMAL(8,2) UNSIGNED", "INT".
std::string NombreDeTipo(const TipoColumna& t);

} // namespace mktv5
