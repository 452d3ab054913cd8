#include "mktv5/ConsultaParametrizada.h"

#include <charconv>

namespace mktv5 {

namespace {

bool cifra(unsigned char c) { return c >= '0' && c <= '9'; }
// Bytes past ASCII are a name's whatever the locale says of them.
bool letra(unsigned char c) {
    return cifra(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' || c >= 0x80;
}
bool espacio(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Whether the word is `clave` (in capitals) in any case; the server folds
// only ASCII letters in its keywords.
bool esPalabra(std::string_view w, std::string_view clave) {
    if (w.size() != clave.size()) return false;
    for (size_t i = 0; i < w.size(); ++i) {
        const auto c = static_cast<unsigned char>(w[i]);
        if ((c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c) != static_cast<unsigned char>(clave[i])) return false;
    }
    return true;
}

bool utf8Valido(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        size_t n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 9;
        if (n == 9 || (n == 1 && c < 0xC2) || i + n >= s.size()) return false;
        uint32_t v = n ? c & (0x3F >> n) : c;
        for (size_t k = 1; k <= n; ++k) {
            auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            v = (v << 6) | (d & 0x3F);
        }
        if ((n == 2 && (v < 0x800 || (v >= 0xD800 && v <= 0xDFFF))) || (n == 3 && (v < 0x10000 || v > 0x10FFFF)))
            return false;
        i += n + 1;
    }
    return true;
}

// Reads one part of the query token by token, copying it; with `toma`, the
// literals it may take become ?s.
class Lector {
public:
    Lector(std::string_view s, bool toma, ConsultaParametrizada& c) : s_(s), toma_(toma), c_(c) {}

    bool Lee() {
        while (i_ < s_.size()) {
            const auto c = static_cast<unsigned char>(s_[i_]);
            if (espacio(static_cast<char>(c))) {
                ++i_;
                continue;  // a comparison still stands across blanks
            }
            const char sig = i_ + 1 < s_.size() ? s_[i_ + 1] : '\0';
            if (c < 0x20 || c == 0x7F || c == '"' || c == '\\' || c == '#' || c == ';' || c == '?' ||
                c == '{' || c == '}' || (c == '/' && sig == '*') || (c == '-' && sig == '-'))
                return false;
            bool comparacion = false;
            if (c == '\'') {
                if (!texto()) return false;
            } else if (c == '`') {
                size_t f = i_ + 1;
                for (;; ++f) {
                    if (f >= s_.size()) return false;
                    if (s_[f] == '`') {
                        if (f + 1 < s_.size() && s_[f + 1] == '`') ++f;
                        else break;
                    }
                }
                i_ = f + 1;
            } else if (cifra(c) ||
                       ((c == '-' || c == '+') && comparacion_ && cifra(static_cast<unsigned char>(sig)))) {
                numero();
            } else if (letra(c)) {
                size_t f = i_;
                while (f < s_.size() && letra(static_cast<unsigned char>(s_[f]))) ++f;
                // A subquery and a VALUES constructor name their columns after
                // their expressions' text, which a ? would change.
                if (toma_) {
                    const auto w = s_.substr(i_, f - i_);
                    if (esPalabra(w, "SELECT") || esPalabra(w, "VALUES")) return false;
                }
                i_ = f;
            } else {
                i_ += operador(static_cast<char>(c), sig, comparacion);
            }
            comparacion_ = comparacion;
        }
        c_.sql.append(s_, hecho_, s_.size() - hecho_);
        return true;
    }

private:
    // How long the operator starting with c, sig is (1 for any other
    // character), and whether it compares: <=> <= >= <> != = < > do;
    // << >> := && || and the rest do not.
    size_t operador(char c, char sig, bool& comparacion) const {
        switch (c) {
        case '<':
            comparacion = sig != '<';
            if (sig == '=' && i_ + 2 < s_.size() && s_[i_ + 2] == '>') return 3;
            return sig == '=' || sig == '>' || sig == '<' ? 2 : 1;
        case '>':
            comparacion = sig != '>';
            return sig == '=' || sig == '>' ? 2 : 1;
        case '=': comparacion = true; return 1;
        case '!': comparacion = sig == '='; return sig == '=' ? 2 : 1;
        case ':': return sig == '=' ? 2 : 1;
        case '&':
        case '|': return sig == c ? 2 : 1;
        default: return 1;
        }
    }

    // Whether the comparison ends right after a literal that ends at `p`.
    bool terminaEn(size_t p) const {
        while (p < s_.size() && espacio(s_[p])) ++p;
        if (p == s_.size() || s_[p] == ')' || s_[p] == ',') return true;
        size_t f = p;
        while (f < s_.size() && letra(static_cast<unsigned char>(s_[f]))) ++f;
        const auto w = s_.substr(p, f - p);
        switch (w.size()) {
        case 2: return esPalabra(w, "OR");
        case 3: return esPalabra(w, "AND") || esPalabra(w, "XOR");
        case 5: return esPalabra(w, "LIMIT") || esPalabra(w, "ORDER") || esPalabra(w, "GROUP");
        case 6: return esPalabra(w, "HAVING");
        default: return false;
        }
    }

    // The literal from `desde` to `f` becomes a ?; the text before it goes as written.
    void toma(size_t desde, size_t f, Literal v) {
        c_.sql.append(s_, hecho_, desde - hecho_);
        c_.sql += '?';
        c_.literales.push_back(std::move(v));
        c_.tramos.emplace_back(desde, f);
        hecho_ = f;
    }

    bool texto() {
        std::string valor;
        size_t f = i_ + 1;
        for (;;) {
            // The run up to the next quote or backslash goes in whole.
            const size_t q = s_.find_first_of("'\\", f);
            if (q == std::string_view::npos) return false;
            valor.append(s_, f, q - f);
            f = q;
            if (s_[f] == '\\') return false;  // its meaning hangs on the server's sql_mode
            if (f + 1 < s_.size() && s_[f + 1] == '\'') {
                valor += '\'';
                f += 2;
                continue;
            }
            break;
        }
        // '' may mean NULL on the server (EMPTY_STRING_IS_NULL); a parameter never does.
        if (toma_ && comparacion_ && !valor.empty() && utf8Valido(valor) && terminaEn(f + 1))
            toma(i_, f + 1, std::move(valor));
        i_ = f + 1;
        return true;
    }

    void numero() {
        size_t desde = i_, f = i_;
        if (s_[f] == '-' || s_[f] == '+') ++f;
        size_t cifras = f;
        while (f < s_.size() && cifra(static_cast<unsigned char>(s_[f]))) ++f;
        bool entero = f < s_.size() ? !letra(static_cast<unsigned char>(s_[f])) && s_[f] != '.' : true;
        if (!entero) {  // 1.5, 1e3, 0x1F, 2abc (a name): copied whole
            while (f < s_.size() && (letra(static_cast<unsigned char>(s_[f])) || s_[f] == '.')) ++f;
        }
        if (entero && toma_ && comparacion_ && f - cifras <= 20 && terminaEn(f)) {
            // from_chars takes a '-' but no '+'; past 64 bits stays as written
            const char* p = s_.data() + (s_[desde] == '+' ? cifras : desde);
            int64_t conSigno = 0;
            uint64_t sinSigno = 0;
            if (auto r = std::from_chars(p, s_.data() + f, conSigno); r.ec == std::errc() && r.ptr == s_.data() + f)
                toma(desde, f, conSigno);
            else if (auto r = std::from_chars(p, s_.data() + f, sinSigno);
                     *p != '-' && r.ec == std::errc() && r.ptr == s_.data() + f)
                toma(desde, f, sinSigno);  // a BIGINT UNSIGNED Id
        }
        i_ = f;
    }

    std::string_view s_;
    bool toma_;
    ConsultaParametrizada& c_;
    size_t i_ = 0;
    size_t hecho_ = 0;          // what is before it is in c_.sql
    bool comparacion_ = false;  // the last token was a comparison operator
};

} // namespace

bool Parametriza(std::string_view campos, std::string_view clausula, ConsultaParametrizada& c) {
    c.sql.assign("SELECT ");
    c.literales.clear();
    c.tramos.clear();
    if (!Lector(campos, false, c).Lee()) return false;
    c.sql += " FROM ";
    return Lector(clausula, true, c).Lee();
}

bool Parametrizador::Lee(std::string_view campos, std::string_view clausula, ConsultaParametrizada& c) {
    for (size_t k = 0; k < usadas_; ++k) {
        const Forma& f = formas_[k];
        const std::string_view antes(f.clausula);
        const size_t resto = antes.size() - f.hasta;
        if (clausula.size() <= f.desde + resto || clausula.size() - f.desde - resto > 18 || campos != f.campos ||
            clausula.substr(0, f.desde) != antes.substr(0, f.desde) ||
            clausula.substr(clausula.size() - resto) != antes.substr(f.hasta))
            continue;
        const size_t hasta = clausula.size() - resto;
        int64_t v = 0;
        size_t i = f.desde;
        for (; i < hasta && cifra(static_cast<unsigned char>(clausula[i])); ++i) v = v * 10 + (clausula[i] - '0');
        if (i != hasta) continue;
        c.sql.assign(f.sql);
        c.literales.assign(1, v);
        c.tramos.assign(1, {f.desde, hasta});
        return true;
    }
    if (!Parametriza(campos, clausula, c)) return false;
    if (c.literales.size() == 1 && std::holds_alternative<int64_t>(c.literales[0]) &&
        cifra(static_cast<unsigned char>(clausula[c.tramos[0].first]))) {
        Forma& f = formas_[siguiente_];
        f.campos.assign(campos);
        f.clausula.assign(clausula);
        f.sql.assign(c.sql);
        f.desde = c.tramos[0].first;
        f.hasta = c.tramos[0].second;
        siguiente_ = (siguiente_ + 1) % Formas;
        if (usadas_ < Formas) ++usadas_;
    }
    return true;
}

} // namespace mktv5
