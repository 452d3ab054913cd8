#pragma once
#include <string>

namespace modComun {

// After the objects exist: finds the point-of-sale installation through the
// settings file, fills in what its store lacks and loads BaseOrigen from it.
// False when the installation was not found (the operator has been told).
bool CargaDatosTarvelo(const std::string& RutaIni);

} // namespace modComun
