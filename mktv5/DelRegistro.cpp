#include "components/DelRegistro.h"
#include "mktv5/Componentes.h"

namespace mktv5 {
plataforma::Objeto* NuevoDelRegistro() { return nullptr; }  // not written yet
} // namespace mktv5
