#include "startup/modComun.h"

namespace modComun {

bool CargaDatosTarvelo(std::string&) { return true; }  // not written yet

} // namespace modComun
