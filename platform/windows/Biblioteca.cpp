#include "platform/Biblioteca.h"

#include <windows.h>

#include "platform/windows/Texto.h"

namespace plataforma::biblioteca {

std::string Archivo(const std::string& nombre) { return nombre + ".dll"; }

void* Carga(const std::string& archivo, std::string& motivo) {
    // A full path: the library's own DLLs are then looked for beside it
    // first, and no folder of the search path can stand in for it.
    HMODULE h = ::LoadLibraryExW(windows::Ancho(archivo).c_str(), nullptr,
                                 LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!h) motivo = windows::MotivoDelSistema(::GetLastError());
    return reinterpret_cast<void*>(h);
}

void* Funcion(void* biblioteca, const char* nombre) {
    return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(biblioteca), nombre));
}

} // namespace plataforma::biblioteca
