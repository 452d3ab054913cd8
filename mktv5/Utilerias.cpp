#include "components/Utilerias.h"
#include "mktv5/Componentes.h"

namespace mktv5 {
plataforma::Objeto* NuevoUtilerias() { return nullptr; }  // not written yet
} // namespace mktv5
