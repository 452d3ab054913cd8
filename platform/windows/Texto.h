#pragma once
#include <string>
#include <string_view>

// UTF-8 inside the program, UTF-16 at every Windows call; the system's
// error texts in the operator's language. For the Windows back end only.
namespace plataforma::windows {

// Invalid UTF-8 raises the invalid-argument error naming the text.
std::wstring Ancho(std::string_view utf8);
std::string Estrecho(std::wstring_view utf16);

// FormatMessageW's text for an error code, without its line break and
// closing period, as strerror gives it.
std::string MotivoDelSistema(unsigned long codigo);

// The file-access error "No se puede <accion> <nombre> <ruta>: <motivo>".
[[noreturn]] void FalloArchivo(const char* accion, std::string_view nombre, const std::string& ruta,
                               unsigned long codigo);

} // namespace plataforma::windows
