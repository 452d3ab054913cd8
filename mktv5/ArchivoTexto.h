#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mktv5/Codificacion.h"
#include "platform/Archivo.h"

// Line-based text files that people also edit by hand (the settings file
// and the Tarvelo store): every line we do not change is written back
// byte for byte, and a change replaces the file in one step. Lines hold the
// file's own bytes; names and values go in and out as UTF-8.
namespace mktv5::archivo {

struct Linea {
    std::string texto;  // without its line ending
    std::string fin;    // "\n", "\r\n", or "" for a last line without one
    // A line may hold a password: wiped when released. (Without move
    // operations, a vector that grows copies its lines and wipes the old.)
    ~Linea();
};

struct Texto {
    std::string bom;  // a UTF-8 byte order mark at the start, kept as it was
    codificacion::Codificacion codificacion = codificacion::Codificacion::Utf8;
    std::vector<Linea> lineas;

    // Bytes of a line (or part of one) as UTF-8 text.
    std::string Decodifica(std::string_view bytes) const;
    // A UTF-8 text in the file's encoding. A text it cannot hold raises the
    // invalid-argument error, naming the character and what to do.
    std::string Codifica(std::string_view texto, std::string_view que, const std::string& ruta) const;

    // The line ending the file already uses; the platform's
    // (plataforma::FinDeLinea) for a new file.
    std::string FinHabitual() const;
    // Puts a line before position pos (lineas.size() appends).
    void Inserta(size_t pos, std::string linea);
    std::string Une() const;
};

// A missing file (or folder) reads as an empty text; any other failure,
// and a path that is no plain file (a FIFO, a device), raises the
// file-access error with the path and the reason. A file in UTF-16, or
// with a NUL byte, raises the invalid-argument error, saying what to do.
Texto Lee(const std::string& ruta);

// Raises the file-access error unless the state is that of a plain file.
void CompruebaArchivoNormal(const std::string& ruta, const plataforma::EstadoArchivo& estado);

// Writes a temporary file beside the target and renames it over the old
// one, keeping its permissions and owner, so a crash leaves the old or the
// new file, never half of one. A new file is never writable by group or
// others. A symbolic link is followed, not replaced, also when what it
// points to does not exist yet.
void Reemplaza(const std::string& ruta, const std::string& contenido);
// The same with the text's lines joined; the joined copy is wiped after.
void Reemplaza(const std::string& ruta, const Texto& texto);

// Raises the invalid-argument error when a text would break the line
// layout (a line break or a NUL byte in it).
void CompruebaUnaLinea(std::string_view texto, std::string_view que, const std::string& ruta);

// Key lines ("name=value"), as the settings file and the store hold them.
// The name of a key line as UTF-8, without the spaces around it; nothing
// for a line that holds no key: blank, without "=", or a comment (starting,
// spaces aside, with one of `comentarios`).
std::optional<std::string> NombreDeClave(const Texto& t, std::string_view linea,
                                         std::string_view comentarios);
// The value of a key line, as UTF-8.
std::string ValorDeClave(const Texto& t, std::string_view linea);
// A new value (in the file's bytes) for a key line, its name kept as written.
void CambiaValor(std::string& linea, std::string_view valor);

// Spaces and tabs off both ends.
std::string_view Recorta(std::string_view t);

// Names as the classic profile functions compare them: letters of either
// case are equal, ASCII and the accented Latin letters (á, Ñ, ...) alike.
bool MismoNombre(std::string_view a, std::string_view b);

} // namespace mktv5::archivo
