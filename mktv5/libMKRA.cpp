#include "components/libMKRA.h"
#include "mktv5/Componentes.h"

namespace mktv5 {
plataforma::Objeto* NuevoLibMKRA() { return nullptr; }  // not written yet
} // namespace mktv5
