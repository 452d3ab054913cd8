#include "mktv5/Enlaces.h"

#include <type_traits>

namespace mktv5 {

MYSQL_BIND Enlace(enum_field_types tipo, void* buffer, unsigned long capacidad, bool sinSigno,
                  unsigned long* largo, my_bool* nulo, my_bool* error) {
    MYSQL_BIND b{};
    b.buffer_type = tipo;
    b.buffer = buffer;
    b.buffer_length = capacidad;
    b.is_unsigned = sinSigno;
    b.length = largo;
    b.is_null = nulo;
    b.error = error;
    return b;
}

MYSQL_BIND EnlaceDeTexto(std::string_view texto) {
    return Enlace(MYSQL_TYPE_STRING, const_cast<char*>(texto.data()), texto.size());
}

MYSQL_BIND EnlaceDe(const Literal& l) {
    if (auto* e = std::get_if<int64_t>(&l)) return Enlace(MYSQL_TYPE_LONGLONG, const_cast<int64_t*>(e), 0);
    if (auto* u = std::get_if<uint64_t>(&l)) return Enlace(MYSQL_TYPE_LONGLONG, const_cast<uint64_t*>(u), 0, true);
    return EnlaceDeTexto(std::get<std::string>(l));
}

MYSQL_BIND EnlaceDe(const Celda& c, const Tipo& t, MYSQL_TIME& tiempo) {
    return std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return Enlace(MYSQL_TYPE_NULL, nullptr, 0);
            } else if constexpr (std::is_same_v<T, int64_t> || std::is_same_v<T, uint64_t>) {
                return Enlace(MYSQL_TYPE_LONGLONG, const_cast<T*>(&v), 0, std::is_same_v<T, uint64_t>);
            } else if constexpr (std::is_same_v<T, float>) {
                return Enlace(MYSQL_TYPE_FLOAT, const_cast<T*>(&v), 0);
            } else if constexpr (std::is_same_v<T, double>) {
                return Enlace(MYSQL_TYPE_DOUBLE, const_cast<T*>(&v), 0);
            } else if constexpr (std::is_same_v<T, Tiempo>) {
                tiempo = AMysql(v, t.campo);
                return Enlace(t.campo, &tiempo, 0);
            } else {
                const auto tipo = t.clase == Clase::Decimal ? MYSQL_TYPE_NEWDECIMAL : MYSQL_TYPE_BLOB;
                return Enlace(tipo, const_cast<char*>(v.data()), v.size());
            }
        },
        c);
}

} // namespace mktv5
