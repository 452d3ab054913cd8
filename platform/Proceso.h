#pragma once
#include <string>

namespace plataforma {

// The running executable's folder (no trailing separator, except for the
// root folder "/") and its base name without extension.
std::string CarpetaEjecutable();
std::string NombreBaseEjecutable();
// The folder separator of this platform.
constexpr char SeparadorCarpeta = '/';

// ChDir and ChDrive. On this platform there are no drives; ChDrive does
// nothing and exists so the start-up keeps its steps.
void CambiaCarpeta(const std::string& carpeta);
void CambiaUnidad(const std::string& carpeta);

} // namespace plataforma
