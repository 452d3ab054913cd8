/*
 * Creates the library's components by name: the exported CreaComponente looks the name up in a
 * fixed table and calls the maker beside it, giving null for a null or unknown name.
 */
#include "mktv5/Componentes.h"

#include <strings.h>

namespace {
struct Clase {
    const char* nombre;
    plataforma::Objeto* (*nuevo)();
};
const Clase clases[] = {
    {"BasesDD", mktv5::NuevoBasesDD},       {"libMKRA", mktv5::NuevoLibMKRA},
    {"DelRegistro", mktv5::NuevoDelRegistro}, {"Utilerias", mktv5::NuevoUtilerias},
    {"DeAyudaTv", mktv5::NuevoDeAyudaTv},   {"DeArchivos", mktv5::NuevoDeArchivos},
    {"DeEquipo", mktv5::NuevoDeEquipo},     {"DeMonedas", mktv5::NuevoDeMonedas},
};
} // namespace

// Class names match without regard to case, as object names do.
extern "C" __attribute__((visibility("default"))) plataforma::Objeto* CreaComponente(const char* clase) {
    // Must come before the loop, as strcasecmp cannot take a null pointer.
    if (!clase) return nullptr;
    for (const auto& c : clases)
        if (::strcasecmp(c.nombre, clase) == 0) return c.nuevo();
    return nullptr;
}
