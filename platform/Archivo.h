#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace plataforma {

// Whole files named by UTF-8 paths. 'nombre' says in the error texts what
// the file is ("el archivo", "el archivo de clave"): a failure raises the
// file-access error "No se puede <leer|escribir|crear> <nombre> <ruta>:
// <the system's reason>", naming the file.

// The line end of this platform's text files: what a new text file gets.
// A file already there keeps its own.
constexpr std::string_view FinDeLinea() {
#ifdef _WIN32
    return "\r\n";
#else
    return "\n";
#endif
}

// What is at a path, for the checks a caller makes before using it.
struct EstadoArchivo {
    bool carpeta = false;
    bool normal = true;    // a plain file
    std::string clase;     // what it is when not: "una carpeta", "una tubería (FIFO)", ...
    uint32_t permisos = 0; // POSIX permission bits (07777); 0 on Windows, which has access lists
    int64_t dueno = -1;    // POSIX owner; -1 on Windows
};
// Called with the path (links followed) and what is there before it is
// read or replaced; it raises an error to refuse it.
using Comprobacion = std::function<void(const std::string& ruta, const EstadoArchivo& estado)>;

// What is there, following links; nothing when nothing is.
std::optional<EstadoArchivo> EstadoDe(const std::string& ruta);

// Up to 'maximo' bytes of the file; nothing when it or a folder on its path
// does not exist. The file is opened without waiting (a FIFO does not
// block) and checked before anything is read. The bytes go straight into
// the result, and a buffer outgrown is wiped before it is freed, so a
// secret leaves no copy behind once the caller wipes the result.
std::optional<std::string> LeeArchivo(const std::string& ruta, std::string_view nombre,
                                      size_t maximo = static_cast<size_t>(-1),
                                      const Comprobacion& comprueba = {});

// Writes a temporary file beside the target and puts it in place in one
// step, keeping the old file's permissions (attributes and access list on
// Windows), so a crash leaves the old or the new file, never half of one.
// A file that is there is checked first; one marked read-only is refused.
// Symbolic links are followed, also to a file not there yet. A new file is
// never writable by group or others.
void ReemplazaArchivo(const std::string& ruta, std::string_view contenido, std::string_view nombre,
                      const Comprobacion& comprueba = {});

// Creates the file whole, readable and writable by the current user only.
// False, leaving it untouched, when the file already exists, so two
// processes never replace each other's file.
bool CreaArchivoPrivado(const std::string& ruta, std::string_view contenido,
                        std::string_view nombre);

} // namespace plataforma
