#pragma once
// Medians of timings taken in turns.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace bench {

// The middle value; of an even count, the upper of the two in the middle.
inline double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The per-turn ratios a[i] / b[i]: both sides of one turn share the
// machine's momentary load, which separate medians do not cancel.
inline std::vector<double> Razones(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> r(a.size());
    for (size_t i = 0; i < a.size(); ++i) r[i] = a[i] / b[i];
    return r;
}
// Their median.
inline double RazonPareada(const std::vector<double>& a, const std::vector<double>& b) {
    return Mediana(Razones(a, b));
}

// The values a quarter and three quarters of the way up: how far the
// rounds scatter around their median.
struct Cuartiles {
    double bajo, alto;
};
inline Cuartiles CuartilesDe(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t u = v.size() - 1;
    return {v[u / 4], v[u - u / 4]};
}

} // namespace bench
