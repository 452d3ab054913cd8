#pragma once
#include <string>

namespace plataforma {

// The running executable's folder (no trailing separator, except for a
// root folder: "/", "C:\") and its base name without extension.
std::string CarpetaEjecutable();
std::string NombreBaseEjecutable();
// The folder separator of this platform.
#ifdef _WIN32
constexpr char SeparadorCarpeta = '\\';
#else
constexpr char SeparadorCarpeta = '/';
#endif

// The folder of the file (program or library) whose code holds this
// address: a library finds what it keeps beside itself.
std::string CarpetaDelModulo(const void* direccion);

// ChDir and ChDrive. ChDir changes the current folder of the folder's
// drive without changing the current drive; ChDrive makes the drive of
// the text's first letter current, and a UNC path (no drive) keeps the
// current one. Linux has no drives: ChDir changes the current folder and
// ChDrive does nothing, so the start-up keeps its steps.
void CambiaCarpeta(const std::string& carpeta);
void CambiaUnidad(const std::string& carpeta);

// The process holds passwords in its memory: it leaves no core file or
// crash dump, and other users' tools (on Linux, without privilege, its
// owner's too) cannot attach to it or read its memory. Called first thing
// at start.
void ProtegeMemoria();

} // namespace plataforma
