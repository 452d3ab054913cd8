/*
 * Checks calendar dates under the Gregorian leap-year rule: the parser demands the exact
 * ten-character shape, then asks the month table whether the day exists.
 */
#include "platform/Fecha.h"

namespace plataforma {

bool EsBisiesto(int a) { return (a % 4 == 0 && a % 100 != 0) || a % 400 == 0; }

// A month out of range has 0 days, so the parser's day check refuses it without a month test of
// its own.
int DiasDelMes(int m, int a) {
    static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12) return 0;
    return m == 2 && EsBisiesto(a) ? 29 : dias[m - 1];
}

std::optional<FechaDMA> LeeFechaDMA(std::string_view t) {
    if (t.size() != 10 || t[2] != '/' || t[5] != '/') return std::nullopt;
    auto num = [&](size_t desde, size_t largo) -> int {
        int v = 0;
        for (size_t i = desde; i < desde + largo; ++i) {
            if (t[i] < '0' || t[i] > '9') return -1;
            v = v * 10 + (t[i] - '0');
        }
        return v;
    };
    // A non-digit gives -1, which the next check refuses.
    FechaDMA f{num(0, 2), num(3, 2), num(6, 4)};
    if (f.dia < 1 || f.mes < 1 || f.anio < 1) return std::nullopt;
    if (f.dia > DiasDelMes(f.mes, f.anio)) return std::nullopt;
    return f;
}

bool EsFecha(std::string_view texto) { return LeeFechaDMA(texto).has_value(); }

} // namespace plataforma
