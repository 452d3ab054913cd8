#include <windows.h>

#include "platform/Proceso.h"
#include "platform/QueHacer.h"
#include "platform/windows/Texto.h"

namespace plataforma {

// Windows folders have no owning group to join: grupoCarpeta stays empty.
Entorno EntornoDe(const Error&) {
    Entorno en;
    en.archivoIni = NombreBaseEjecutable() + ".ini";
    wchar_t nombre[256];
    DWORD largo = 256;
    if (::GetUserNameW(nombre, &largo) && largo > 0)
        en.usuario = windows::Estrecho(std::wstring(nombre, largo - 1));
    return en;
}

} // namespace plataforma
