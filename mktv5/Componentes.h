#pragma once
#include "platform/Objeto.h"

// One maker a class; CreaComponente picks by name.
namespace mktv5 {
plataforma::Objeto* NuevoBasesDD();
plataforma::Objeto* NuevoLibMKRA();
plataforma::Objeto* NuevoDelRegistro();
plataforma::Objeto* NuevoUtilerias();
plataforma::Objeto* NuevoDeAyudaTv();
plataforma::Objeto* NuevoDeArchivos();
plataforma::Objeto* NuevoDeEquipo();
plataforma::Objeto* NuevoDeMonedas();
} // namespace mktv5
