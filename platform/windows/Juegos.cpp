#include "platform/Juegos.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "platform/windows/Texto.h"

namespace plataforma {

namespace {
// The connector's encoding names that are no "CPnnnn", and their code pages.
struct Pagina {
    const char* nombre;
    UINT pagina;
};
constexpr Pagina paginas[] = {
    {"LATIN1", 1252},     {"LATIN2", 28592},   {"LATIN5", 28599},   {"LATIN7", 28603},
    {"GREEK", 28597},     {"HEBREW", 28598},   {"KOI8R", 20866},    {"KOI8U", 21866},
    {"ASCII", 20127},     {"SJIS", 932},       {"UJIS", 20932},     {"EUCJP-MS", 20932},
    {"EUC-JP-MS", 20932}, {"GBK", 936},        {"GB2312", 936},     {"BIG5", 950},
    {"EUCKR", 949},       {"TIS620", 874},     {"MACINTOSH", 10000},
    {"ISO-8859-1", 28591}, {"ISO-8859-2", 28592}, {"ISO-8859-7", 28597}, {"ISO-8859-8", 28598},
    {"ISO-8859-9", 28599}, {"ISO-8859-13", 28603}, {"ISO-8859-15", 28605},
};

UINT paginaDe(const std::string& nombre) {
    if ((nombre.starts_with("CP") || nombre.starts_with("cp")) && nombre.size() > 2) {
        char* fin = nullptr;
        const unsigned long n = std::strtoul(nombre.c_str() + 2, &fin, 10);
        if (fin && *fin == '\0') return static_cast<UINT>(n);
    }
    for (const auto& p : paginas)
        if (_stricmp(p.nombre, nombre.c_str()) == 0) return p.pagina;
    return 0;
}

// The Windows-125x and 874 tables give a byte they have no character for
// as the control character of the same number; the ISO sets have those
// controls for real.
bool sinGemelo(UINT pagina, wchar_t c) {
    return (pagina == 874 || (pagina >= 1250 && pagina <= 1258)) && c >= 0x80 && c <= 0x9F;
}

// One character's bytes: one, or two after a lead byte of a double-byte set.
size_t largoDe(UINT pagina, std::string_view bytes, size_t i) {
    return ::IsDBCSLeadByteEx(pagina, static_cast<BYTE>(bytes[i])) && i + 1 < bytes.size() ? 2 : 1;
}
} // namespace

std::optional<std::string> AUtf8Desde(std::string_view bytes, const std::string& codificacion) {
    const UINT pagina = paginaDe(codificacion);
    if (pagina == 0 || !::IsValidCodePage(pagina)) return std::nullopt;
    // Character by character, so that a byte with no twin becomes "?" and
    // the rest still reads.
    std::wstring w;
    for (size_t i = 0; i < bytes.size();) {
        const size_t largo = largoDe(pagina, bytes, i);
        wchar_t c[4];
        const int n = ::MultiByteToWideChar(pagina, MB_ERR_INVALID_CHARS, bytes.data() + i,
                                            static_cast<int>(largo), c, 4);
        if (n <= 0 || (n == 1 && (c[0] == 0xFFFD || sinGemelo(pagina, c[0])))) w += L'?';
        else w.append(c, static_cast<size_t>(n));
        i += largo;
    }
    return windows::Estrecho(w);
}

} // namespace plataforma
