#pragma once
// Whole files, byte for byte, their permission bits, and the line ends of
// a file the program makes.
#include <sys/types.h>

#include <optional>
#include <string>

namespace prueba {

// The file's bytes, or nothing when it does not exist.
std::optional<std::string> LeeArchivo(const std::string& ruta);
void EscribeArchivo(const std::string& ruta, const std::string& texto);
mode_t Permisos(const std::string& ruta);
// A text as the program writes it into a file of its own making: each
// "\n" as the platform's text files end their lines.
std::string ComoArchivoNuevo(const std::string& texto);

} // namespace prueba
