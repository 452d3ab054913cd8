#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The Windows back end's whole files. The component library's own file
// code is POSIX so far; this is what it is to call on Windows.
namespace plataforma {

// Whole files named by UTF-8 paths. 'nombre' says in the error texts what
// the file is ("el archivo", "el archivo de clave"): a failure raises the
// file-access error "No se puede <leer|escribir|crear> <nombre> <ruta>:
// <the system's reason>".

// Up to 'maximo' bytes of the file; nothing when it or a folder on its path
// does not exist. The bytes are read straight into the result, so a secret
// leaves no copy behind when 'maximo' bounds it.
std::optional<std::string> LeeArchivo(const std::string& ruta, std::string_view nombre,
                                      size_t maximo = static_cast<size_t>(-1));

// A file (not a folder) is there, following links.
bool EsArchivo(const std::string& ruta);

// Writes a temporary file beside the target and puts it in place in one
// step, keeping the old file's permissions (attributes and access list on
// Windows), so a crash leaves the old or the new file, never half of one.
// A file marked read-only is refused; a symbolic link is followed.
void ReemplazaArchivo(const std::string& ruta, std::string_view contenido, std::string_view nombre);

// Creates the file whole, readable and writable by the current user only.
// False, leaving it untouched, when the file already exists, so two
// processes never replace each other's file.
bool CreaArchivoPrivado(const std::string& ruta, std::string_view contenido,
                        std::string_view nombre);

} // namespace plataforma
