#include "platform/Archivo.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/Error.h"
#include "platform/LecturaEntera.h"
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

// A new file beside the target with a unique name, holding the content
// whole, closed. The security attributes, when given, are its access list.
// A failure, here or in Abandona, removes it and raises the error of
// `accion` (escribir, crear) on the target.
struct Temporal {
    std::wstring ruta;
    const char* accion;
    std::string_view nombre;
    const std::string& destino;

    Temporal(const std::string& destino_, SECURITY_ATTRIBUTES* seguridad, std::string_view contenido,
             const char* accion_, std::string_view nombre_)
        : accion(accion_), nombre(nombre_), destino(destino_) {
        Manejador f;
        const std::wstring base = Ancho(destino) + L".";
        for (int intento = 0; intento < 100 && f.h == INVALID_HANDLE_VALUE; ++intento) {
            ruta = base + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                   std::to_wstring(::GetTickCount64() + static_cast<ULONGLONG>(intento)) + L".tmp";
            f.h = ::CreateFileW(ruta.c_str(), GENERIC_WRITE, 0, seguridad, CREATE_NEW,
                                FILE_ATTRIBUTE_TEMPORARY, nullptr);
            if (f.h == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) break;
        }
        if (f.h == INVALID_HANDLE_VALUE) FalloArchivo(accion, nombre, destino, ::GetLastError());
        if (DWORD e = escribeTodo(f.h, contenido)) {
            f.cierra();
            Abandona(e);
        }
        if (!f.cierra()) Abandona(::GetLastError());
    }
    [[noreturn]] void Abandona(DWORD codigo) const {
        ::DeleteFileW(ruta.c_str());
        FalloArchivo(accion, nombre, destino, codigo);
    }
};

EstadoArchivo estadoDe(DWORD atributos) {
    EstadoArchivo e;
    e.carpeta = (atributos & FILE_ATTRIBUTE_DIRECTORY) != 0;
    e.normal = !e.carpeta && !(atributos & FILE_ATTRIBUTE_DEVICE);
    if (e.carpeta) e.clase = "una carpeta";
    else if (!e.normal) e.clase = "un dispositivo";
    return e;
}
} // namespace

void BorraMemoria(void* p, size_t n) noexcept { ::SecureZeroMemory(p, n); }

std::optional<EstadoArchivo> EstadoDe(const std::string& ruta) {
    const DWORD a = ::GetFileAttributesW(Ancho(ruta).c_str());
    if (a == INVALID_FILE_ATTRIBUTES) return std::nullopt;
    return estadoDe(a);
}

std::optional<std::string> LeeArchivo(const std::string& ruta, std::string_view nombre,
                                      size_t maximo, const Comprobacion& comprueba) {
    const std::wstring ancha = Ancho(ruta);
    // A folder cannot be opened as a file: it is seen, and checked, first.
    const DWORD atributos = ::GetFileAttributesW(ancha.c_str());
    if (atributos != INVALID_FILE_ATTRIBUTES && (atributos & FILE_ATTRIBUTE_DIRECTORY) && comprueba)
        comprueba(ruta, estadoDe(atributos));
    Manejador f;
    f.h = ::CreateFileW(ancha.c_str(), GENERIC_READ,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f.h == INVALID_HANDLE_VALUE) {
        const DWORD e = ::GetLastError();
        if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) return std::nullopt;
        FalloArchivo("leer", nombre, ruta, e);
    }
    if (comprueba) {
        EstadoArchivo e = estadoDe(atributos == INVALID_FILE_ATTRIBUTES ? 0 : atributos);
        if (::GetFileType(f.h) != FILE_TYPE_DISK) {
            e.normal = false;
            e.clase = "un dispositivo";
        }
        comprueba(ruta, e);
    }
    LARGE_INTEGER tamano{};
    ::GetFileSizeEx(f.h, &tamano);
    const size_t previsto = tamano.QuadPart > 0 ? static_cast<size_t>(tamano.QuadPart) : 0;
    return LeeHastaElFin(previsto, maximo, [&](char* p, size_t n) {
        DWORD leido = 0;
        if (!::ReadFile(f.h, p, static_cast<DWORD>(std::min<size_t>(n, 1u << 30)), &leido, nullptr))
            FalloArchivo("leer", nombre, ruta, ::GetLastError());
        return static_cast<size_t>(leido);
    });
}

void ReemplazaArchivo(const std::string& ruta, std::string_view contenido, std::string_view nombre,
                      const Comprobacion& comprueba) {
    const std::wstring destino = Ancho(ruta);
    const DWORD atributos = ::GetFileAttributesW(destino.c_str());
    const bool existe = atributos != INVALID_FILE_ATTRIBUTES;
    if (existe && comprueba) comprueba(ruta, estadoDe(atributos));
    // A file marked read-only stays so, though it could be replaced.
    if (existe && (atributos & FILE_ATTRIBUTE_READONLY))
        FalloArchivo("escribir", nombre, ruta, ERROR_ACCESS_DENIED);
    if (existe && (atributos & FILE_ATTRIBUTE_DIRECTORY))
        FalloArchivo("escribir", nombre, ruta, ERROR_ACCESS_DENIED);

    const Temporal t(ruta, nullptr, contenido, "escribir", nombre);
    // ReplaceFileW gives the new file the old one's attributes and access
    // list; a file that is not there yet is simply renamed into place.
    const bool hecho =
        existe ? ::ReplaceFileW(destino.c_str(), t.ruta.c_str(), nullptr,
                                REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
               : ::MoveFileExW(t.ruta.c_str(), destino.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!hecho) t.Abandona(::GetLastError());
    // Again by hand, for the systems whose ReplaceFileW does not (Wine).
    ::SetFileAttributesW(destino.c_str(), existe ? atributos : FILE_ATTRIBUTE_NORMAL);
}

bool CreaArchivoPrivado(const std::string& ruta, std::string_view contenido,
                        std::string_view nombre) {
    const std::wstring destino = Ancho(ruta);
    windows::SoloUsuario seguridad;
    if (!seguridad.Prepara()) FalloArchivo("crear", nombre, ruta, ::GetLastError());
    const Temporal t(ruta, &seguridad.atributos, contenido, "crear", nombre);
    // Without MOVEFILE_REPLACE_EXISTING the rename fails when a key is
    // already there; the file keeps its own access list when renamed.
    if (!::MoveFileExW(t.ruta.c_str(), destino.c_str(), MOVEFILE_WRITE_THROUGH)) {
        const DWORD e = ::GetLastError();
        if (e != ERROR_ALREADY_EXISTS && e != ERROR_FILE_EXISTS) t.Abandona(e);
        ::DeleteFileW(t.ruta.c_str());
        return false;
    }
    ::SetFileAttributesW(destino.c_str(), FILE_ATTRIBUTE_NORMAL);
    return true;
}

} // namespace plataforma
