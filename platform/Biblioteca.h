#pragma once
#include <string>

// The object system's loader, one back end per target; not for callers
// outside the platform.
namespace plataforma::biblioteca {

// The file name of a component library (liblib.so; lib.dll).
std::string Archivo(const std::string& nombre);

// Loads it for the whole run: nullptr, with the system's reason, when it
// cannot.
void* Carga(const std::string& archivo, std::string& motivo);

// The address of a function the loaded library exports, or nullptr.
void* Funcion(void* biblioteca, const char* nombre);

} // namespace plataforma::biblioteca
