#include "components/BasesDD.h"
#include "mktv5/Componentes.h"

namespace mktv5 {
plataforma::Objeto* NuevoBasesDD() { return nullptr; }  // not written yet
} // namespace mktv5
