/*
 * Turns the value held in a Valor's variant into text, a whole number, digits or a date. Texto and
 * Entero each visit the variant with a local struct that has one overload for each alternative,
 * while Cifras and Fecha pick out the alternatives they can use directly. A conversion that cannot
 * be made leaves through Eleva, so a returned result is a real one.
 */
#include "platform/Valor.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace plataforma {

namespace {
[[noreturn]] void nulo() { Eleva(err::UsoNoValidoDeNull, "Uso no válido de Null"); }

// Two digits at least, not at most: 7 gives "07" and a TIME's 123 hours give "123".
std::string dos(int n) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", n);
    return b;
}

std::string textoFecha(const FechaHora& f) {
    char b[64];
    std::string s;
    if (f.clase != FechaHora::Clase::Hora) {
        std::snprintf(b, sizeof b, "%04d-%02d-%02d", f.anio, f.mes, f.dia);
        s = b;
    }
    // A value with both parts passes this test and the one above, and gets a space between them:
    // "2024-03-05 07:08:09".
    if (f.clase != FechaHora::Clase::Fecha) {
        if (!s.empty()) s += ' ';
        if (f.negativo) s += '-';
        s += dos(f.hora) + ":" + dos(f.minuto) + ":" + dos(f.segundo);
        // Padded to six places because it is a fraction: 5000 gives ".005000".
        if (f.microsegundo) {
            std::snprintf(b, sizeof b, ".%06u", f.microsegundo);
            s += b;
        }
    }
    return s;
}
} // namespace

std::string Valor::Texto() const {
    struct V {
        std::string operator()(Nulo) const { nulo(); }
        std::string operator()(int64_t v) const { return std::to_string(v); }
        std::string operator()(uint64_t v) const { return std::to_string(v); }
        std::string operator()(double v) const {
            char b[64];
            // The shortest text that reads back as the same double, so 0.1 gives "0.1". No
            // terminator is written; r.ptr marks the end.
            auto r = std::to_chars(b, b + sizeof b, v);
            return std::string(b, r.ptr);
        }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(const FechaHora& v) const { return textoFecha(v); }
    };
    return std::visit(V{}, d_);
}

int64_t Valor::Entero() const {
    struct V {
        int64_t operator()(Nulo) const { nulo(); }
        int64_t operator()(int64_t v) const { return v; }
        int64_t operator()(uint64_t v) const {
            // Checked before the cast, which would turn a larger value negative.
            if (v > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                Eleva(err::Desbordamiento, "Desbordamiento");
            return static_cast<int64_t>(v);
        }
        int64_t operator()(double v) const {
            // Written as a negation so that NaN, which fails both comparisons, raises too. The
            // upper bound is 2^63, itself out of range.
            if (!(v >= -9.2233720368547758e18 && v < 9.2233720368547758e18))
                Eleva(err::Desbordamiento, "Desbordamiento");
            // Halves go away from zero: 2.5 gives 3, -2.5 gives -3.
            return static_cast<int64_t>(std::llround(v));
        }
        int64_t operator()(const std::string& s) const {
            int64_t v = 0;
            auto r = std::from_chars(s.data(), s.data() + s.size(), v);
            if (r.ec == std::errc::result_out_of_range)
                Eleva(err::Desbordamiento, "Desbordamiento");
            // The whole text must be used up: "12a", "12.5", " 12" and "+12" all end here.
            if (r.ec != std::errc() || r.ptr != s.data() + s.size() || s.empty())
                Eleva(err::TiposNoCoinciden, "No coinciden los tipos");
            return v;
        }
        int64_t operator()(const FechaHora&) const {
            Eleva(err::TiposNoCoinciden, "No coinciden los tipos");
        }
    };
    return std::visit(V{}, d_);
}

std::string Valor::Cifras() const {
    if (auto v = std::get_if<uint64_t>(&d_)) return std::to_string(*v);
    // Tried as unsigned first, so "18446744073709551615" passes although Entero would overflow.
    // Leading zeros go: "007" gives "7". What does not parse falls to Entero, which raises the
    // fitting error.
    if (auto t = std::get_if<std::string>(&d_); t && !t->empty() && (*t)[0] != '-') {
        uint64_t v = 0;
        auto r = std::from_chars(t->data(), t->data() + t->size(), v);
        if (r.ec == std::errc() && r.ptr == t->data() + t->size()) return std::to_string(v);
    }
    return std::to_string(Entero());
}

FechaHora Valor::Fecha() const {
    // Tested first, or Null would raise the type error below.
    if (EsNulo()) nulo();
    if (auto f = std::get_if<FechaHora>(&d_)) return *f;
    Eleva(err::TiposNoCoinciden, "No coinciden los tipos");
}

} // namespace plataforma
