#pragma once
#include <optional>
#include <string>
#include <string_view>

// The two encodings a settings file or store comes in: UTF-8 as written
// here and by today's editors, Windows-1252 as Windows programs and older
// editors save a file ("ANSI"). Texts in the program are UTF-8.
namespace mktv5::codificacion {

enum class Codificacion { Utf8, Windows1252 };

// UTF-8 when the bytes are valid UTF-8 (ASCII included), else Windows-1252,
// which takes any bytes.
Codificacion Detecta(std::string_view bytes);

// A UTF-16 text with its byte order mark, as Windows saves "Unicode"; its
// bytes would read as Windows-1252 and lines added to it would break it.
bool EsUtf16(std::string_view bytes);

// Bytes in that encoding as UTF-8 text. Every byte of Windows-1252 has its
// character (the five unassigned ones the C1 control of the same number),
// so a text decoded and encoded again gives the same bytes.
std::string Decodifica(std::string_view bytes, Codificacion c);

// The first piece of a UTF-8 text that the encoding cannot hold: a
// character Windows-1252 lacks, or a byte that is not part of valid UTF-8
// (a piece of one byte). Empty when the whole text fits.
std::string_view SinCabida(std::string_view texto, Codificacion c);

// A UTF-8 text in that encoding; nothing when SinCabida finds a piece.
std::optional<std::string> Codifica(std::string_view texto, Codificacion c);

// The character's number, "U+00F3", of the UTF-8 piece SinCabida gave;
// for a stray byte, its value, "0xF3".
std::string NombreDe(std::string_view pieza);

} // namespace mktv5::codificacion
