/*
 * Converts text between UTF-8 and UTF-16 in one pass each way, keeping no state. Input that does
 * not decode is replaced by U+FFFD and the pass goes on, so neither direction reports failure.
 */
#include "platform/mascara/Utf16.h"

namespace plataforma {

std::u16string Utf16(std::string_view s) {
    std::u16string r;
    r.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits tell how many continuation bytes follow; -1 marks a byte that
        // cannot start a character. For 0xE2, 0xE2 >> 4 is 14, so two follow.
        int resto = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        char32_t c = resto <= 0 ? b : resto == 1 ? b & 0x1F : resto == 2 ? b & 0x0F : b & 0x07;
        bool bien = resto >= 0;
        for (int k = 1; bien && k <= resto; ++k) {
            if (i + k >= s.size()) {
                bien = false;
                break;
            }
            const auto t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80) bien = false;
            else c = (c << 6) | (t & 0x3F);
        }
        // Overlong forms, surrogates and what lies beyond Unicode are no UTF-8.
        static constexpr char32_t minimo[] = {0, 0x80, 0x800, 0x10000};
        // bien is tested first, so a resto of -1 never indexes minimo. The bytes C0 80 decode to
        // 0, below 0x80, and are refused.
        if (bien && (c < minimo[static_cast<size_t>(resto)] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) bien = false;
        if (!bien) {
            r += u'\uFFFD';
            // Only one byte is skipped, so a good character after a broken sequence survives: E2
            // 41 gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            c -= 0x10000;
            // U+1F600 less 0x10000 is 0xF600: its top ten bits give D83D, its low ten DE00.
            r += static_cast<char16_t>(0xD800 + (c >> 10));
            r += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            r += static_cast<char16_t>(c);
        }
        i += static_cast<size_t>(resto) + 1;
    }
    return r;
}

std::string Utf8(std::u16string_view s) {
    std::string r;
    r.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;  // a lone half of a pair
        if (c < 0x80) {
            r += static_cast<char>(c);
        } else if (c < 0x800) {
            r += static_cast<char>(0xC0 | (c >> 6));
            r += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            r += static_cast<char>(0xE0 | (c >> 12));
            r += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            r += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            r += static_cast<char>(0xF0 | (c >> 18));
            r += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            r += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            r += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return r;
}

} // namespace plataforma
