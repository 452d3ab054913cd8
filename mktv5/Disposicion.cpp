#include "mktv5/Disposicion.h"

#include <mutex>
#include <string>
#include <unordered_map>

#include "mktv5/Generacion.h"

namespace mktv5 {

namespace {
template <class T>
void pon(std::string& clave, const T& v) {
    clave.append(reinterpret_cast<const char*>(&v), sizeof v);
}

void pon(std::string& clave, const std::string& s) {
    pon(clave, s.size());
    clave += s;
}
} // namespace

uint64_t NumeroDeDisposicion(const std::vector<Columna>& columnas) {
    // Every field, one by one: padding never makes two layouts look alike.
    std::string clave;
    for (const Columna& c : columnas) {
        pon(clave, c.nombre);
        pon(clave, c.nombreReal);
        pon(clave, c.tipo.clase);
        pon(clave, c.tipo.sinSigno);
        pon(clave, c.tipo.campo);
        pon(clave, c.tipo.juego);
        pon(clave, c.declarado.tipo);
        pon(clave, c.declarado.largo);
        pon(clave, c.declarado.decimales);
        pon(clave, c.declarado.banderas);
        pon(clave, c.declarado.juego);
    }
    // Asked only when a read finds other columns than the recordset had: a
    // lock costs nothing there. A layout forgotten gets a new number, never an old one.
    static std::mutex cerrojo;
    static std::unordered_map<std::string, uint64_t> numeros;
    constexpr size_t Limite = 4096;
    std::lock_guard<std::mutex> cerrado(cerrojo);
    if (numeros.size() >= Limite) numeros.clear();
    auto [i, nueva] = numeros.try_emplace(std::move(clave), 0);
    if (nueva) i->second = NuevaGeneracion();
    return i->second;
}

} // namespace mktv5
