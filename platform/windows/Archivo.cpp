#include "platform/Archivo.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/Error.h"
#include "platform/windows/Seguridad.h"
#include "platform/windows/Texto.h"

namespace plataforma {

namespace {
using windows::Ancho;
using windows::FalloArchivo;

// Closes on every path out, so a failed write leaves no open handle.
struct Manejador {
    HANDLE h = INVALID_HANDLE_VALUE;
    ~Manejador() { cierra(); }
    bool cierra() {
        const bool bien = h == INVALID_HANDLE_VALUE || ::CloseHandle(h);
        h = INVALID_HANDLE_VALUE;
        return bien;
    }
};

// A new empty file beside the target with a unique name, open for writing.
// The security attributes, when given, are its access list.
struct Temporal {
    std::wstring ruta;
    Manejador f;

    Temporal(const std::wstring& destino, SECURITY_ATTRIBUTES* seguridad) {
        const std::wstring base = destino + L".";
        for (int intento = 0; intento < 100 && f.h == INVALID_HANDLE_VALUE; ++intento) {
            ruta = base + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                   std::to_wstring(::GetTickCount64() + static_cast<ULONGLONG>(intento)) + L".tmp";
            f.h = ::CreateFileW(ruta.c_str(), GENERIC_WRITE, 0, seguridad, CREATE_NEW,
                                FILE_ATTRIBUTE_TEMPORARY, nullptr);
            if (f.h == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) break;
        }
    }
    void borra() { ::DeleteFileW(ruta.c_str()); }
};

DWORD escribeTodo(HANDLE h, std::string_view contenido) {
    for (size_t hecho = 0; hecho < contenido.size();) {
        const DWORD pedir = static_cast<DWORD>(std::min<size_t>(contenido.size() - hecho, 1u << 30));
        DWORD escrito = 0;
        if (!::WriteFile(h, contenido.data() + hecho, pedir, &escrito, nullptr))
            return ::GetLastError();
        hecho += escrito;
    }
    return ::FlushFileBuffers(h) ? 0 : ::GetLastError();
}

} // namespace

std::optional<std::string> LeeArchivo(const std::string& ruta, std::string_view nombre,
                                      size_t maximo) {
    Manejador f;
    f.h = ::CreateFileW(Ancho(ruta).c_str(), GENERIC_READ,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f.h == INVALID_HANDLE_VALUE) {
        const DWORD e = ::GetLastError();
        if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) return std::nullopt;
        FalloArchivo("leer", nombre, ruta, e);
    }
    std::string contenido;
    const size_t bloque = 65536;
    if (maximo < bloque) contenido.reserve(maximo);
    size_t n = 0;
    while (n < maximo) {
        contenido.resize(std::min(maximo, std::max(n + bloque, contenido.capacity())));
        DWORD leido = 0;
        const DWORD pedir = static_cast<DWORD>(std::min<size_t>(contenido.size() - n, 1u << 30));
        if (!::ReadFile(f.h, contenido.data() + n, pedir, &leido, nullptr))
            FalloArchivo("leer", nombre, ruta, ::GetLastError());
        if (leido == 0) break;
        n += leido;
    }
    contenido.resize(n);
    return contenido;
}

bool EsArchivo(const std::string& ruta) {
    const DWORD a = ::GetFileAttributesW(Ancho(ruta).c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

void ReemplazaArchivo(const std::string& ruta, std::string_view contenido, std::string_view nombre) {
    const std::wstring destino = Ancho(ruta);
    const DWORD atributos = ::GetFileAttributesW(destino.c_str());
    const bool existe = atributos != INVALID_FILE_ATTRIBUTES;
    // A file marked read-only stays so, though it could be replaced.
    if (existe && (atributos & FILE_ATTRIBUTE_READONLY))
        FalloArchivo("escribir", nombre, ruta, ERROR_ACCESS_DENIED);
    if (existe && (atributos & FILE_ATTRIBUTE_DIRECTORY))
        FalloArchivo("escribir", nombre, ruta, ERROR_ACCESS_DENIED);

    Temporal t(destino, nullptr);
    if (t.f.h == INVALID_HANDLE_VALUE) FalloArchivo("escribir", nombre, ruta, ::GetLastError());
    auto abandona = [&](DWORD codigo) {
        t.f.cierra();
        t.borra();
        FalloArchivo("escribir", nombre, ruta, codigo);
    };
    if (DWORD e = escribeTodo(t.f.h, contenido)) abandona(e);
    if (!t.f.cierra()) abandona(::GetLastError());
    // ReplaceFileW gives the new file the old one's attributes and access
    // list; a file that is not there yet is simply renamed into place.
    const bool hecho =
        existe ? ::ReplaceFileW(destino.c_str(), t.ruta.c_str(), nullptr,
                                REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
               : ::MoveFileExW(t.ruta.c_str(), destino.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!hecho) abandona(::GetLastError());
    // Again by hand, for the systems whose ReplaceFileW does not (Wine).
    ::SetFileAttributesW(destino.c_str(), existe ? atributos : FILE_ATTRIBUTE_NORMAL);
}

bool CreaArchivoPrivado(const std::string& ruta, std::string_view contenido,
                        std::string_view nombre) {
    const std::wstring destino = Ancho(ruta);
    windows::SoloUsuario seguridad;
    if (!seguridad.Prepara()) FalloArchivo("crear", nombre, ruta, ::GetLastError());
    Temporal t(destino, &seguridad.atributos);
    if (t.f.h == INVALID_HANDLE_VALUE) FalloArchivo("crear", nombre, ruta, ::GetLastError());
    auto abandona = [&](DWORD codigo) {
        t.f.cierra();
        t.borra();
        FalloArchivo("crear", nombre, ruta, codigo);
    };
    if (DWORD e = escribeTodo(t.f.h, contenido)) abandona(e);
    if (!t.f.cierra()) abandona(::GetLastError());
    // Without MOVEFILE_REPLACE_EXISTING the rename fails when a key is
    // already there; the file keeps its own access list when renamed.
    if (!::MoveFileExW(t.ruta.c_str(), destino.c_str(), MOVEFILE_WRITE_THROUGH)) {
        const DWORD e = ::GetLastError();
        t.borra();
        if (e == ERROR_ALREADY_EXISTS || e == ERROR_FILE_EXISTS) return false;
        FalloArchivo("crear", nombre, ruta, e);
    }
    ::SetFileAttributesW(destino.c_str(), FILE_ATTRIBUTE_NORMAL);
    return true;
}

} // namespace plataforma
