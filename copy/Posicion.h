#pragma once
#include <cstdint>
#include <limits>

#include "platform/Error.h"

namespace copia {

// The ticket position is a 32-bit Long: going past its top is the
// platform's overflow, not a wrap to negative numbers.
inline int32_t SiguientePosicion(int32_t posicion) {
    if (posicion == std::numeric_limits<int32_t>::max())
        plataforma::Eleva(plataforma::err::Desbordamiento, "Desbordamiento");
    return posicion + 1;
}

} // namespace copia
