#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Texts of the settings file and the point-of-sale store.
namespace configuracion {

// Trim: leading and trailing spaces only.
std::string QuitaEspacios(std::string_view texto);

// A "Puerto" of the settings file as a 32-bit signed integer. A text that is
// no whole number raises error 13, one out of range error 6; the description
// names the section, the key, the file and the text, never anything else.
int32_t PuertoDelArchivo(const std::string& texto, const std::string& seccion,
                         const std::string& clave, const std::string& rutaIni);

// Same for a port read from the point-of-sale store file rutaRegistro.
int32_t PuertoDelRegistro(const std::string& texto, const std::string& clave,
                          const std::string& rutaRegistro);

} // namespace configuracion
