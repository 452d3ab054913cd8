#pragma once
// A folder of its own under the system's temporary folder, removed at the
// end with all it holds (its owner's permissions given back first, for the
// tests that take them away).
#include <set>
#include <string>

#include "platform/Proceso.h"

namespace prueba {

class CarpetaTemporal {
public:
    CarpetaTemporal();
    ~CarpetaTemporal();
    CarpetaTemporal(const CarpetaTemporal&) = delete;
    CarpetaTemporal& operator=(const CarpetaTemporal&) = delete;

    const std::string& Ruta() const { return ruta_; }
    std::string operator/(const std::string& nombre) const {
        return ruta_ + plataforma::SeparadorCarpeta + nombre;
    }
    // The names in the folder, to see that nothing was left behind.
    std::set<std::string> Nombres() const;

private:
    std::string ruta_;
};

} // namespace prueba
