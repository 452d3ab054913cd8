/*
 * Interprets column descriptions that differ between servers. EXTRA is cut into words that are
 * compared whole and without regard to case, while a collation number is looked up in the
 * connector before falling back on a known range.
 */
#include "mktv5/FamiliasServidor.h"

#include <cctype>

namespace mktv5 {

namespace {

constexpr unsigned JuegoBinario = 63;

bool igual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The cast matters: toupper is undefined for a negative char, which a byte above 127 can be.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// MariaDB joins the words of EXTRA with ", ", MySQL with a space.
template <class F>
bool algunaPalabra(std::string_view extra, F&& es) {
    size_t i = 0;
    while (i < extra.size()) {
        while (i < extra.size() && (extra[i] == ' ' || extra[i] == ',')) ++i;
        size_t f = i;
        while (f < extra.size() && extra[f] != ' ' && extra[f] != ',') ++f;
        // The word is empty only when separators end the text. "VIRTUAL, INVISIBLE" gives
        // "VIRTUAL" and then "INVISIBLE".
        if (f > i && es(extra.substr(i, f - i))) return true;
        i = f;
    }
    return false;
}

} // namespace

bool EsGenerada(std::string_view extra) {
    // "STORED GENERATED" matches on its first word. "DEFAULT_GENERATED" stays one word, since an
    // underscore does not separate, and matches none.
    return algunaPalabra(extra, [](std::string_view p) {
        return igual(p, "VIRTUAL") || igual(p, "STORED") || igual(p, "PERSISTENT");
    });
}

bool EsInvisible(std::string_view extra) {
    return algunaPalabra(extra, [](std::string_view p) { return igual(p, "INVISIBLE"); });
}

bool SonBytes(enum_field_types tipo, unsigned juego) {
    return juego == JuegoBinario && tipo != MYSQL_TYPE_JSON;
}

std::optional<std::string> JuegoDeCaracteres(unsigned juego) {
    if (const MARIADB_CHARSET_INFO* c = mariadb_get_charset_by_nr(juego); c && c->csname) return c->csname;
    // MySQL 8's collations past the connector's list are all utf8mb4 ones
    // (utf8mb4_0900_bin and the languages added in 8.0.30).
    if (juego >= 255 && juego <= 323) return "utf8mb4";
    return std::nullopt;
}

} // namespace mktv5
