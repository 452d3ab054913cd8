#include <windows.h>

#include "platform/Proceso.h"
#include "platform/QueHacer.h"
#include "platform/Ruta.h"
#include "platform/windows/Texto.h"

namespace plataforma {

// Windows folders have no owning group to join: grupoCarpeta stays empty.
Entorno EntornoDe(const Error& e) {
    Entorno en;
    en.sistema = Sistema::Windows;
    // Through Ruta: a plain string would be read in the ANSI code page.
    if (!e.Donde().archivo.empty()) en.carpeta = TextoDeRuta(Ruta(e.Donde().archivo).parent_path());
    en.archivoIni = NombreBaseEjecutable() + ".ini";
    wchar_t nombre[256];
    DWORD largo = 256;
    if (::GetUserNameW(nombre, &largo) && largo > 0)
        en.usuario = windows::Estrecho(std::wstring(nombre, largo - 1));
    return en;
}

} // namespace plataforma
