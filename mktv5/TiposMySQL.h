#pragma once
// How the server's column types map to the values the recordsets keep,
// both ways.
#include <mysql.h>

#include <cstdint>
#include <string>
#include <variant>

#include "mktv5/Cabida.h"
#include "platform/Valor.h"

namespace mktv5 {

// How a column's values travel in the binary protocol, both ways.
enum class Clase : uint8_t { Entero, Real4, Real8, Decimal, Texto, Binario, Bits, Tiempo };
struct Tipo {
    Clase clase = Clase::Texto;
    bool sinSigno = false;
    enum_field_types campo = MYSQL_TYPE_STRING;  // the server's type
    unsigned juego = 63;  // collation number of a text's bytes; 63 for bytes with none
    bool operator==(const Tipo&) const = default;
};

// A DATE, TIME, DATETIME or TIMESTAMP as the server sent it; hora may reach 838.
struct Tiempo {
    uint32_t microsegundo = 0;
    uint32_t hora = 0;
    uint16_t anio = 0;
    uint8_t mes = 0, dia = 0, minuto = 0, segundo = 0;
    bool negativo = false;
    plataforma::FechaHora::Clase clase = plataforma::FechaHora::Clase::Fecha;
};

// One value, kept as it came so that copying it is exact: integers and BIT as
// 64-bit, FLOAT as float, DECIMAL as its text, strings as their bytes.
using Celda = std::variant<std::monostate, int64_t, uint64_t, float, double, Tiempo, std::string>;

struct Columna {
    std::string nombre;      // as the query names it
    std::string nombreReal;  // in the table, for the INSERT
    Tipo tipo;
    TipoColumna declarado{};  // what the metadata says, to tell whether another column holds its values
};

// A value given to a new row, with the type it came with.
struct Asignado {
    Tipo tipo;
    Celda valor;
};

Tipo TipoDe(const MYSQL_FIELD& f);
// Where a fetched value of the type lands, and how many bytes it takes there
// (text: the longest the server announced for this result).
enum_field_types TipoDeBuffer(const Tipo& t);
// Inline: it is asked of every column on every read.
inline size_t TamDeBuffer(const Tipo& t, const MYSQL_FIELD& f) {
    switch (t.clase) {
    case Clase::Entero:
    case Clase::Real8:
    case Clase::Bits: return 8;
    case Clase::Real4: return 4;
    case Clase::Tiempo: return sizeof(MYSQL_TIME);
    default: return f.max_length ? f.max_length : 1;
    }
}
// Whether the value arrives as bytes of varying length.
bool EsTexto(Clase c);

Tiempo DeMysql(const MYSQL_TIME& m, enum_field_types tipo);
MYSQL_TIME AMysql(const Tiempo& t, enum_field_types tipo);
// A BIT value's bytes, most significant first.
uint64_t DeBits(const unsigned char* b, unsigned long n);
// The value as the program reads it: a text in UTF-8 whatever its column's character set.
plataforma::Valor AValor(const Celda& c, const Tipo& t);

} // namespace mktv5
