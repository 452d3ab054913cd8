#include "bench/EntornoBench.h"

#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>

#include "frmPrincipal.h"
#include "platform/windows/gui/Ventana.h"

namespace bench {

// Win32 has no application object: the window class and the message loop
// are the window's own.
struct Aplicacion::Datos {};

Aplicacion::Aplicacion(int&, char**) { plataforma::win32::PreparaInterfaz(); }

Aplicacion::~Aplicacion() = default;

void Habilita(frmPrincipal& ventana, bool valor) { plataforma::win32::Habilita(ventana.Ventana(), valor); }

Procesador CpuSegundos() {
    FILETIME creado, fin, sistema, usuario;
    if (!GetProcessTimes(GetCurrentProcess(), &creado, &fin, &sistema, &usuario)) return {};
    auto s = [](const FILETIME& t) {
        return double((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
    };
    return {s(usuario), s(sistema)};
}

// The peak working set, which is what Windows calls the resident memory.
long PicoKB() {
    PROCESS_MEMORY_COUNTERS c{};
    c.cb = sizeof c;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &c, sizeof c)) {
        std::fprintf(stderr, "GetProcessMemoryInfo falla (error %lu)\n", GetLastError());
        std::exit(1);
    }
    return static_cast<long>(c.PeakWorkingSetSize / 1024);
}

// The server is not a Windows process here (the bench runs under Wine).
struct NucleosAparte::Datos {};
NucleosAparte::NucleosAparte(long) : descripcion_("nucleos como los reparte el sistema") {}
NucleosAparte::~NucleosAparte() = default;

} // namespace bench
