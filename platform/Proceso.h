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

// The process holds passwords in its memory: it leaves no core file, and
// other users' tools (and, without privilege, its owner's) cannot attach to
// it or read its memory. Called first thing at start.
void ProtegeMemoria();

} // namespace plataforma
