/*
 * Factories that each return a new, default-constructed component as a plataforma::Objeto pointer,
 * with no other setup and no instance kept here.
 */
#include "components/DeArchivos.h"
#include "components/DeAyudaTv.h"
#include "components/DeEquipo.h"
#include "components/DeMonedas.h"
#include "mktv5/Componentes.h"

namespace mktv5 {
plataforma::Objeto* NuevoDeAyudaTv() { return new DeAyudaTv; }
plataforma::Objeto* NuevoDeArchivos() { return new DeArchivos; }
plataforma::Objeto* NuevoDeEquipo() { return new DeEquipo; }
plataforma::Objeto* NuevoDeMonedas() { return new DeMonedas; }
} // namespace mktv5
