#pragma once
#include <string>

#include "platform/Objeto.h"

namespace mktv5 {

// The cipher of stored credentials.
class Utilerias : public plataforma::Objeto {
public:
    virtual std::string Encripta(const std::string& texto) = 0;
    // Raises an error when the value was not enciphered with this installation's key.
    virtual std::string DesEncripta(const std::string& valor) = 0;
};

} // namespace mktv5
