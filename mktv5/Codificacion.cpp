/*
 * Converts settings text between UTF-8 and Windows-1252 and says which of the two some bytes are
 * in. Everything rests on largo, which measures one UTF-8 sequence at a time: Detecta, SinCabida
 * and Codifica step through the text by its result, and a 0 means the bytes there are not UTF-8.
 * Codifica runs SinCabida first, so its own loop meets nothing it cannot convert. The functions
 * share no state beyond the constant table deC1.
 */
#include "mktv5/Codificacion.h"

#include <cstdio>
#include <optional>

namespace mktv5::codificacion {

namespace {

// Windows-1252 bytes 0x80..0x9F; the rest of 0x80..0xFF are Latin-1.
constexpr char32_t deC1[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Length of the valid UTF-8 sequence at t[i], 0 when there is none: no
// overlong forms, no surrogates, nothing beyond U+10FFFF.
size_t largo(std::string_view t, size_t i) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(t[i + k]); };
    auto sigue = [&](size_t k, unsigned char de = 0x80, unsigned char a = 0xBF) {
        // The size is checked before the byte is read, so a sequence cut off by the end of the
        // text counts as invalid.
        return i + k < t.size() && b(k) >= de && b(k) <= a;
    };
    const unsigned char c = b(0);
    if (c < 0x80) return 1;
    // C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (c >= 0xC2 && c <= 0xDF) return sigue(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        // The second byte alone rules out the bad ranges: after E0 anything below A0 would be
        // overlong, and after ED anything above 9F would be a surrogate.
        const bool segundo = c == 0xE0 ? sigue(1, 0xA0) : c == 0xED ? sigue(1, 0x80, 0x9F) : sigue(1);
        return segundo && sigue(2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        const bool segundo = c == 0xF0 ? sigue(1, 0x90) : c == 0xF4 ? sigue(1, 0x80, 0x8F) : sigue(1);
        return segundo && sigue(2) && sigue(3) ? 4 : 0;
    }
    return 0;
}

// The character of a valid sequence of n bytes at t[i].
char32_t caracter(std::string_view t, size_t i, size_t n) {
    auto b = [&](size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(t[i + k])); };
    if (n == 1) return b(0);
    // The mask drops the length bits of the first byte. For C3 B3, n is 2 and the mask 0x1F,
    // leaving 3; then (3 << 6) | 0x33 gives U+00F3.
    char32_t r = b(0) & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) r = (r << 6) | (b(k) & 0x3F);
    return r;
}

// The Windows-1252 byte of a character, or -1 when it has none.
int byte1252(char32_t c) {
    // U+0080 to U+009F must go through the table: U+0081 is in it and gives 0x81, but U+0080 is
    // not and gives -1.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (int k = 0; k < 32; ++k)
        if (deC1[k] == c) return 0x80 + k;
    return -1;
}

// Has no four-byte form: Decodifica passes single bytes or entries of deC1, the highest being
// U+2122. U+20AC comes out as E2 82 AC.
void anadeUtf8(std::string& r, char32_t c) {
    if (c < 0x80) {
        r += static_cast<char>(c);
    } else if (c < 0x800) {
        r += static_cast<char>(0xC0 | (c >> 6));
        r += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        r += static_cast<char>(0xE0 | (c >> 12));
        r += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        r += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

Codificacion Detecta(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
        size_t n = largo(bytes, i);
        if (n == 0) return Codificacion::Windows1252;
        i += n;
    }
    return Codificacion::Utf8;
}

bool EsUtf16(std::string_view bytes) {
    return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

std::string Decodifica(std::string_view bytes, Codificacion c) {
    if (c == Codificacion::Utf8) return std::string(bytes);
    std::string r;
    r.reserve(bytes.size() + bytes.size() / 8);
    for (char ch : bytes) {
        auto b = static_cast<unsigned char>(ch);
        anadeUtf8(r, b >= 0x80 && b < 0xA0 ? deC1[b - 0x80] : b);
    }
    return r;
}

std::string_view SinCabida(std::string_view texto, Codificacion c) {
    for (size_t i = 0; i < texto.size();) {
        size_t n = largo(texto, i);
        if (n == 0) return texto.substr(i, 1);
        if (c == Codificacion::Windows1252 && byte1252(caracter(texto, i, n)) < 0)
            return texto.substr(i, n);
        i += n;
    }
    return {};
}

std::optional<std::string> Codifica(std::string_view texto, Codificacion c) {
    if (!SinCabida(texto, c).empty()) return std::nullopt;
    if (c == Codificacion::Utf8) return std::string(texto);
    std::string r;
    r.reserve(texto.size());
    for (size_t i = 0; i < texto.size();) {
        size_t n = largo(texto, i);
        // Neither n can be 0 nor the byte -1 here, since SinCabida found nothing; a 0 would keep
        // this loop from ending.
        r += static_cast<char>(byte1252(caracter(texto, i, n)));
        i += n;
    }
    return r;
}

std::string NombreDe(std::string_view pieza) {
    char r[16];
    if (pieza.empty()) return {};
    if (size_t n = largo(pieza, 0); n == pieza.size())
        std::snprintf(r, sizeof r, "U+%04X", static_cast<unsigned>(caracter(pieza, 0, n)));
    else
        std::snprintf(r, sizeof r, "0x%02X", static_cast<unsigned>(static_cast<unsigned char>(pieza[0])));
    return r;
}

} // namespace mktv5::codificacion
