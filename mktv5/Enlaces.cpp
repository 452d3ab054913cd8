/*
 * Fills the connector's binds, both for parameters going out and for fetched columns coming in.
 * Each route ends in pon, which sets the type, buffer, capacity and sign; Enlace then adds where
 * length, null and truncation are reported. Values are pointed at, not copied, except times, which
 * are first converted into the caller's MYSQL_TIME.
 */
#include "mktv5/Enlaces.h"

#include <type_traits>

namespace mktv5 {

namespace {
void pon(MYSQL_BIND& b, enum_field_types tipo, void* buffer, unsigned long capacidad, bool sinSigno = false) {
    // Cleared whole, or a bind written over an earlier one would keep its length and null
    // pointers.
    b = MYSQL_BIND{};
    b.buffer_type = tipo;
    b.buffer = buffer;
    b.buffer_length = capacidad;
    b.is_unsigned = sinSigno;
}
} // namespace

MYSQL_BIND Enlace(enum_field_types tipo, void* buffer, unsigned long capacidad, bool sinSigno,
                  unsigned long* largo, my_bool* nulo, my_bool* error) {
    MYSQL_BIND b;
    pon(b, tipo, buffer, capacidad, sinSigno);
    b.length = largo;
    b.is_null = nulo;
    b.error = error;
    return b;
}

MYSQL_BIND EnlaceDeTexto(std::string_view texto) {
    return Enlace(MYSQL_TYPE_STRING, const_cast<char*>(texto.data()), texto.size());
}

void Enlaza(MYSQL_BIND& b, const Literal& l) {
    if (auto* e = std::get_if<int64_t>(&l)) return pon(b, MYSQL_TYPE_LONGLONG, const_cast<int64_t*>(e), 0);
    // Without the unsigned flag 18446744073709551615 would be sent as -1. The capacity can be 0
    // because the type alone fixes a number's size.
    if (auto* u = std::get_if<uint64_t>(&l)) return pon(b, MYSQL_TYPE_LONGLONG, const_cast<uint64_t*>(u), 0, true);
    const auto& t = std::get<std::string>(l);
    pon(b, MYSQL_TYPE_STRING, const_cast<char*>(t.data()), t.size());
}

void Enlaza(MYSQL_BIND& b, const Celda& c, const Tipo& t, MYSQL_TIME& tiempo) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                pon(b, MYSQL_TYPE_NULL, nullptr, 0);
            } else if constexpr (std::is_same_v<T, int64_t> || std::is_same_v<T, uint64_t>) {
                pon(b, MYSQL_TYPE_LONGLONG, const_cast<T*>(&v), 0, std::is_same_v<T, uint64_t>);
            } else if constexpr (std::is_same_v<T, float>) {
                pon(b, MYSQL_TYPE_FLOAT, const_cast<T*>(&v), 0);
            } else if constexpr (std::is_same_v<T, double>) {
                pon(b, MYSQL_TYPE_DOUBLE, const_cast<T*>(&v), 0);
            } else if constexpr (std::is_same_v<T, Tiempo>) {
                // Each time value of a row needs its own tiempo: with a shared one, the binds
                // would all send the last value written.
                tiempo = AMysql(v, t.campo);
                pon(b, t.campo, &tiempo, 0);
            } else {
                // Decimals and texts are both held as characters here, so the column's class tells
                // them apart.
                const auto tipo = t.clase == Clase::Decimal ? MYSQL_TYPE_NEWDECIMAL : MYSQL_TYPE_BLOB;
                pon(b, tipo, const_cast<char*>(v.data()), v.size());
            }
        },
        c);
}

} // namespace mktv5
