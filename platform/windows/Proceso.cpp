#include "platform/Proceso.h"

#include <windows.h>

#include "platform/Error.h"
#include "platform/windows/Texto.h"

namespace plataforma {

namespace {
using windows::Ancho;
using windows::Estrecho;
using windows::MotivoDelSistema;

// GetModuleFileNameW does not say how long the name is: grow until it fits.
std::wstring archivoDelModulo(HMODULE modulo) {
    std::wstring r(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(modulo, r.data(), static_cast<DWORD>(r.size()));
        if (n == 0)
            Eleva(err::ErrorAccesoArchivo,
                  "No se puede saber la ruta del programa: " + MotivoDelSistema(::GetLastError()));
        if (n < r.size()) {
            r.resize(n);
            return r;
        }
        r.resize(r.size() * 2);
    }
}

// The folder of a path, keeping the separator of a drive's root ("C:\").
std::string carpetaDe(const std::wstring& ruta) {
    const size_t s = ruta.find_last_of(L"\\/");
    if (s == std::wstring::npos) return {};
    std::wstring c = ruta.substr(0, s);
    if (c.size() == 2 && c[1] == L':') c += L'\\';
    return Estrecho(c);
}

bool esLetra(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

wchar_t mayuscula(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - 32) : c; }

// The drive letter of a full path ("D:\..."), or 0 for a UNC path.
wchar_t unidadDe(const std::wstring& ruta) {
    return ruta.size() >= 2 && ruta[1] == L':' && esLetra(ruta[0]) ? mayuscula(ruta[0]) : 0;
}

std::wstring carpetaActual() {
    const DWORD n = ::GetCurrentDirectoryW(0, nullptr);
    std::wstring r(n, L'\0');
    const DWORD m = ::GetCurrentDirectoryW(n, r.data());
    r.resize(m < n ? m : 0);
    return r;
}

// Each drive's current folder lives in the hidden variable "=D:", as the
// command prompt and the C run-time keep it.
std::wstring variableDeUnidad(wchar_t unidad) { return std::wstring{L'=', unidad, L':'}; }

[[noreturn]] void falloCarpeta(const std::string& carpeta, DWORD codigo) {
    Eleva(err::ErrorAccesoArchivo,
          "No se puede cambiar a la carpeta " + carpeta + ": " + MotivoDelSistema(codigo));
}
} // namespace

std::string CarpetaEjecutable() { return carpetaDe(archivoDelModulo(nullptr)); }

std::string NombreBaseEjecutable() {
    std::wstring archivo = archivoDelModulo(nullptr);
    const size_t s = archivo.find_last_of(L"\\/");
    if (s != std::wstring::npos) archivo.erase(0, s + 1);
    const size_t punto = archivo.rfind(L'.');
    if (punto != std::wstring::npos && punto > 0) archivo.resize(punto);
    return Estrecho(archivo);
}

std::string CarpetaDelModulo(const void* direccion) {
    HMODULE modulo = nullptr;
    if (!::GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            static_cast<LPCWSTR>(direccion), &modulo))
        Eleva(err::ErrorAccesoArchivo, "No se puede saber en qué carpeta está la biblioteca: " +
                                           MotivoDelSistema(::GetLastError()));
    return carpetaDe(archivoDelModulo(modulo));
}

void CambiaCarpeta(const std::string& carpeta) {
    const std::wstring pedida = Ancho(carpeta);
    std::wstring completa(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetFullPathNameW(pedida.c_str(), static_cast<DWORD>(completa.size()),
                                           completa.data(), nullptr);
        if (n == 0) falloCarpeta(carpeta, ::GetLastError());
        if (n < completa.size()) {
            completa.resize(n);
            break;
        }
        completa.resize(n);
    }
    const wchar_t unidad = unidadDe(completa);
    if (unidad != 0 && unidad != unidadDe(carpetaActual())) {
        // Another drive: its current folder changes, the current drive stays.
        const DWORD atributos = ::GetFileAttributesW(completa.c_str());
        if (atributos == INVALID_FILE_ATTRIBUTES) falloCarpeta(carpeta, ::GetLastError());
        if (!(atributos & FILE_ATTRIBUTE_DIRECTORY)) falloCarpeta(carpeta, ERROR_DIRECTORY);
        if (!::SetEnvironmentVariableW(variableDeUnidad(unidad).c_str(), completa.c_str()))
            falloCarpeta(carpeta, ::GetLastError());
        return;
    }
    if (!::SetCurrentDirectoryW(completa.c_str())) falloCarpeta(carpeta, ::GetLastError());
    if (unidad != 0) ::SetEnvironmentVariableW(variableDeUnidad(unidad).c_str(), completa.c_str());
}

void CambiaUnidad(const std::string& carpeta) {
    if (carpeta.empty() || carpeta[0] == '\\' || carpeta[0] == '/') return;
    if (!esLetra(static_cast<wchar_t>(static_cast<unsigned char>(carpeta[0]))))
        Eleva(err::DispositivoNoDisponible, "Dispositivo no disponible: " + carpeta.substr(0, 1));
    const wchar_t unidad = mayuscula(static_cast<wchar_t>(carpeta[0]));
    if (unidad == unidadDe(carpetaActual())) return;
    // The drive's own current folder, or its root when it has none yet.
    std::wstring destino(MAX_PATH, L'\0');
    const DWORD n = ::GetEnvironmentVariableW(variableDeUnidad(unidad).c_str(), destino.data(),
                                              static_cast<DWORD>(destino.size()));
    destino.resize(n > 0 && n < destino.size() ? n : 0);
    if (destino.empty()) destino = std::wstring{unidad, L':', L'\\'};
    if (!::SetCurrentDirectoryW(destino.c_str()))
        Eleva(err::DispositivoNoDisponible, "Dispositivo no disponible: " +
                                                std::string(1, static_cast<char>(unidad)) + ": (" +
                                                MotivoDelSistema(::GetLastError()) + ")");
}

namespace {
// Ends the process with the exception's code before the system's error
// reporting can write a dump of its memory.
LONG WINAPI terminaSinVolcado(EXCEPTION_POINTERS*) { return EXCEPTION_EXECUTE_HANDLER; }
} // namespace

// A process's default access list already keeps other users from opening
// it. What is left is the crash dump: no error-reporting box, and a crash
// ends the process at once instead of going to the reporter or a debugger.
void ProtegeMemoria() {
    ::SetErrorMode(::GetErrorMode() | SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    ::SetUnhandledExceptionFilter(terminaSinVolcado);
}

} // namespace plataforma
