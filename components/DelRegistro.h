#pragma once
#include <cstdint>
#include <string>

#include "platform/Objeto.h"

namespace mktv5 {

// The point-of-sale configuration store of a Tarvelo installation.
class DelRegistro : public plataforma::Objeto {
public:
    // The store's path when the folder holds an installation, else the empty text.
    virtual std::string BuscarRegistroTrv(const std::string& carpeta) = 0;
    // The stored value, or the empty text for a key not stored.
    virtual std::string DatosTrv(const std::string& clave) = 0;
    virtual void GuardaDatosTrv(const std::string& clave, const std::string& valor) = 0;
    virtual void GuardaDatosTrv(const std::string& clave, int32_t valor) = 0;
};

} // namespace mktv5
