#include "platform/Archivo.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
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

EstadoArchivo estadoDe(DWORD atributos) {
    EstadoArchivo e;
    e.carpeta = (atributos & FILE_ATTRIBUTE_DIRECTORY) != 0;
    e.normal = !e.carpeta && !(atributos & FILE_ATTRIBUTE_DEVICE);
    if (e.carpeta) e.clase = "una carpeta";
    else if (!e.normal) e.clase = "un dispositivo";
    return e;
}

// Wipes a buffer that may hold a secret, on every way out.
struct BorraAlSalir {
    std::string& s;
    ~BorraAlSalir() { ::SecureZeroMemory(s.data(), s.size()); }
};
} // namespace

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
    std::string contenido(std::max<size_t>(1, std::min(maximo, previsto + 1)), '\0');
    BorraAlSalir borra{contenido};
    size_t usado = 0;
    for (;;) {
        if (usado == contenido.size()) {  // the file grew meanwhile
            if (usado >= maximo) break;
            std::string mayor(std::min(maximo, contenido.size() * 2), '\0');
            std::memcpy(mayor.data(), contenido.data(), usado);
            contenido.swap(mayor);
            ::SecureZeroMemory(mayor.data(), mayor.size());
        }
        DWORD leido = 0;
        const DWORD pedir = static_cast<DWORD>(std::min<size_t>(contenido.size() - usado, 1u << 30));
        if (!::ReadFile(f.h, contenido.data() + usado, pedir, &leido, nullptr))
            FalloArchivo("leer", nombre, ruta, ::GetLastError());
        if (leido == 0) break;
        usado += leido;
    }
    contenido.resize(usado);
    std::string r;
    r.swap(contenido);  // the buffer itself, not a copy; nothing left to wipe
    return r;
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
