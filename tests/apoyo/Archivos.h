#pragma once
// Whole files, byte for byte, and their permission bits.
#include <sys/types.h>

#include <optional>
#include <string>

namespace prueba {

// The file's bytes, or nothing when it does not exist.
std::optional<std::string> LeeArchivo(const std::string& ruta);
void EscribeArchivo(const std::string& ruta, const std::string& texto);
mode_t Permisos(const std::string& ruta);

} // namespace prueba
