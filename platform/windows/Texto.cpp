/*
 * Converts text between UTF-8 and UTF-16, and turns system error codes into readable messages.
 * Each conversion asks the system for the length first and fills a string of that size in a second
 * call. FalloArchivo takes its reason from MotivoDelSistema, which brings the system's UTF-16 text
 * back through Estrecho.
 */
#include "platform/windows/Texto.h"

#include <windows.h>

#include "platform/Error.h"

namespace plataforma::windows {

std::wstring Ancho(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int n = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                        static_cast<int>(utf8.size()), nullptr, 0);
    // Empty text has already returned, so 0 means failure here: MB_ERR_INVALID_CHARS refuses a bad
    // sequence instead of replacing it.
    if (n <= 0)
        Eleva(err::ArgumentoNoValido,
              "El texto \"" + std::string(utf8) + "\" no es UTF-8 válido: escríbalo solo con "
              "caracteres válidos.");
    std::wstring r(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                          r.data(), n);
    return r;
}

std::string Estrecho(std::wstring_view utf16) {
    if (utf16.empty()) return {};
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()),
                                        nullptr, 0, nullptr, nullptr);
    // A failed measurement gives an empty string; this direction raises no error.
    std::string r(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), r.data(),
                              n, nullptr, nullptr);
    return r;
}

std::string MotivoDelSistema(unsigned long codigo) {
    // With ALLOCATE_BUFFER the system stores a pointer to its own buffer here, hence the cast of
    // the address; the buffer is released once 'w' has its copy.
    wchar_t* texto = nullptr;
    // Language 0: the operator's own, falling back as the system does.
    const DWORD n = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, codigo, 0, reinterpret_cast<wchar_t*>(&texto), 0, nullptr);
    if (n == 0 || !texto) return "error del sistema " + std::to_string(codigo);
    std::wstring w(texto, n);
    ::LocalFree(texto);
    while (!w.empty() && (w.back() == L'\r' || w.back() == L'\n' || w.back() == L' ' ||
                          w.back() == L'.'))
        w.pop_back();
    return Estrecho(w);
}

void FalloArchivo(const char* accion, std::string_view nombre, const std::string& ruta,
                  unsigned long codigo) {
    ElevaEnArchivo(err::ErrorAccesoArchivo,
                   std::string("No se puede ") + accion + " " + std::string(nombre) + " " + ruta +
                       ": " + MotivoDelSistema(codigo),
                   ruta);
}

} // namespace plataforma::windows
