#include "mktv5/Cabida.h"

#include <initializer_list>
#include <string_view>

namespace mktv5 {

namespace {

constexpr unsigned JuegoBinario = 63;
constexpr unsigned SinDecimalesFijos = 31;  // FLOAT and DOUBLE without (M,D)

enum class Familia { Entero, Anio, Real, Decimal, Bits, Fecha, Hora, FechaHora, Texto, Enum, Set, Json, Geometria, Otra };

// How a text column is bounded: CHAR and VARCHAR by characters, the BLOB
// and TEXT types by bytes.
enum class Limite { Caracteres, Bytes };

Familia familiaDe(const TipoColumna& t) {
    switch (t.tipo) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_LONGLONG: return Familia::Entero;
    case MYSQL_TYPE_YEAR: return Familia::Anio;
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE: return Familia::Real;
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL: return Familia::Decimal;
    case MYSQL_TYPE_BIT: return Familia::Bits;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE: return Familia::Fecha;
    case MYSQL_TYPE_TIME: return Familia::Hora;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP: return Familia::FechaHora;
    case MYSQL_TYPE_JSON: return Familia::Json;
    case MYSQL_TYPE_GEOMETRY: return Familia::Geometria;
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_VARCHAR:
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_ENUM:
    case MYSQL_TYPE_SET:
        if (t.tipo == MYSQL_TYPE_ENUM || (t.banderas & ENUM_FLAG)) return Familia::Enum;
        if (t.tipo == MYSQL_TYPE_SET || (t.banderas & SET_FLAG)) return Familia::Set;
        return Familia::Texto;
    default: return Familia::Otra;
    }
}

bool esBlob(enum_field_types t) {
    return t == MYSQL_TYPE_TINY_BLOB || t == MYSQL_TYPE_BLOB || t == MYSQL_TYPE_MEDIUM_BLOB ||
           t == MYSQL_TYPE_LONG_BLOB;
}
bool esFijo(const TipoColumna& t) { return t.tipo == MYSQL_TYPE_STRING && familiaDe(t) == Familia::Texto; }
bool esBinario(const TipoColumna& t) { return t.juego == JuegoBinario && (t.banderas & BINARY_FLAG); }

struct Juego {
    std::string_view nombre;  // empty: unknown to the connector
    unsigned minimo = 1, maximo = 1;  // bytes a character takes
};

Juego juegoDe(unsigned numero) {
    if (const MARIADB_CHARSET_INFO* c = mariadb_get_charset_by_nr(numero); c && c->csname)
        return {c->csname, c->char_minlen ? c->char_minlen : 1, c->char_maxlen ? c->char_maxlen : 1};
    return {};
}

// Whether every character of `origen` is one of `espejo`'s.
bool tieneSusCaracteres(unsigned origen, unsigned espejo) {
    if (origen == espejo) return true;
    const Juego o = juegoDe(origen), e = juegoDe(espejo);
    if (o.nombre.empty() || e.nombre.empty()) return false;
    if (o.nombre == e.nombre) return true;  // another collation of the same set
    if (origen == JuegoBinario || espejo == JuegoBinario) return false;  // bytes need not be characters
    auto es = [](std::string_view n, std::initializer_list<std::string_view> l) {
        for (auto x : l)
            if (n == x) return true;
        return false;
    };
    if (es(e.nombre, {"utf8mb4", "utf16", "utf16le", "utf32"})) return true;  // all of Unicode
    if (es(e.nombre, {"utf8mb3", "utf8", "ucs2"}))  // the Basic Multilingual Plane
        return !es(o.nombre, {"utf8mb4", "utf16", "utf16le", "utf32", "gb18030"});
    return o.nombre == "ascii";  // every other set has ASCII's characters
}

struct Texto {
    Limite limite;
    unsigned long cuanto;  // characters or bytes
};

Texto textoDe(const TipoColumna& t) {
    if (t.tipo == MYSQL_TYPE_JSON) return {Limite::Bytes, 0xFFFFFFFFul};
    const Juego j = juegoDe(t.juego);
    if (esBlob(t.tipo)) return {Limite::Bytes, t.largo};
    return {Limite::Caracteres, t.largo / (j.maximo ? j.maximo : 1)};
}

// Whether every text `origen` holds fits in `espejo`'s bound.
bool cabeTexto(const TipoColumna& origen, const TipoColumna& espejo) {
    // MySQL marks JSON as bytes; its values are utf8mb4 text.
    const unsigned jo = origen.tipo == MYSQL_TYPE_JSON ? 45 : origen.juego;
    const unsigned je = espejo.tipo == MYSQL_TYPE_JSON ? 45 : espejo.juego;
    // Bytes keep a text's bytes, which the metadata counts in full.
    if (je == JuegoBinario && jo != JuegoBinario) return origen.tipo != MYSQL_TYPE_JSON && origen.largo <= espejo.largo;
    if (!tieneSusCaracteres(jo, je)) return false;
    const Texto o = textoDe(origen), e = textoDe(espejo);
    const Juego a = juegoDe(jo), b = juegoDe(je);
    const bool mismoJuego = jo == je || (!a.nombre.empty() && a.nombre == b.nombre);
    // The most characters an origin value may have.
    const unsigned long caracteres = o.limite == Limite::Caracteres ? o.cuanto : o.cuanto / (a.minimo ? a.minimo : 1);
    if (e.limite == Limite::Caracteres) return caracteres <= e.cuanto;
    // Bytes: in the same set, as many as the origin's; otherwise each character at its longest.
    const unsigned long long bytes =
        mismoJuego ? (o.limite == Limite::Bytes ? o.cuanto : static_cast<unsigned long long>(origen.largo))
                   : static_cast<unsigned long long>(caracteres) * (b.maximo ? b.maximo : 1);
    return bytes <= e.cuanto;
}

unsigned bytesDeEntero(enum_field_types t) {
    switch (t) {
    case MYSQL_TYPE_TINY: return 1;
    case MYSQL_TYPE_SHORT: return 2;
    case MYSQL_TYPE_INT24: return 3;
    case MYSQL_TYPE_LONG: return 4;
    default: return 8;
    }
}

bool sinSigno(const TipoColumna& t) { return (t.banderas & UNSIGNED_FLAG) != 0; }

// A DECIMAL's digits in all, from its display length (a sign and a point
// take one each).
unsigned long digitosDe(const TipoColumna& t) {
    unsigned long d = t.largo;
    if (t.decimales > 0 && d > 0) --d;
    if (!sinSigno(t) && d > 0) --d;
    return d;
}

bool cabeReal(const TipoColumna& o, const TipoColumna& e) {
    if (o.tipo == MYSQL_TYPE_DOUBLE && e.tipo == MYSQL_TYPE_FLOAT) return false;
    if (e.decimales >= SinDecimalesFijos) return true;
    if (o.decimales >= SinDecimalesFijos) return false;
    return o.decimales <= e.decimales && o.largo - o.decimales <= e.largo - e.decimales;
}

} // namespace

bool Cabe(const TipoColumna& o, const TipoColumna& e) {
    if (o.tipo == e.tipo && o.largo == e.largo && o.decimales == e.decimales && o.juego == e.juego &&
        sinSigno(o) == sinSigno(e) && familiaDe(o) == familiaDe(e))
        return true;
    const Familia fo = familiaDe(o), fe = familiaDe(e);
    if (sinSigno(e) && !sinSigno(o) && (fe == Familia::Entero || fe == Familia::Real || fe == Familia::Decimal))
        return false;  // no room for the negatives
    switch (fe) {
    case Familia::Entero: {
        if (fo != Familia::Entero) return false;
        const unsigned bo = bytesDeEntero(o.tipo), be = bytesDeEntero(e.tipo);
        return sinSigno(o) && !sinSigno(e) ? be > bo : be >= bo;
    }
    case Familia::Real: return fo == Familia::Real && cabeReal(o, e);
    case Familia::Decimal:
        return fo == Familia::Decimal && o.decimales <= e.decimales &&
               digitosDe(o) - o.decimales <= digitosDe(e) - e.decimales;
    case Familia::Bits: return fo == Familia::Bits && o.largo <= e.largo;
    case Familia::Fecha: return fo == Familia::Fecha;
    case Familia::Hora: return fo == Familia::Hora && o.decimales <= e.decimales;
    case Familia::FechaHora:
        if (fo == Familia::Fecha) return true;
        // TIMESTAMP's range is narrower than DATETIME's.
        if (e.tipo == MYSQL_TYPE_TIMESTAMP && o.tipo != MYSQL_TYPE_TIMESTAMP) return false;
        return fo == Familia::FechaHora && o.decimales <= e.decimales;
    case Familia::Texto:
        if (fo != Familia::Texto && fo != Familia::Enum && fo != Familia::Set && fo != Familia::Json) return false;
        if (esFijo(e)) {
            // CHAR drops trailing spaces and BINARY pads with zeros: only
            // values that were so already come back the same.
            if (!esFijo(o)) return false;
            if (esBinario(e)) return esBinario(o) && o.largo == e.largo;
        }
        return cabeTexto(o, e);
    // The members are not in the metadata: only their length and set of characters.
    case Familia::Enum:
    case Familia::Set: return fo == fe && cabeTexto(o, e);
    case Familia::Json: return fo == Familia::Json;
    case Familia::Anio:
    case Familia::Geometria:
    case Familia::Otra: return fo == fe && o.tipo == e.tipo;
    }
    return false;
}

std::string NombreDeTipo(const TipoColumna& t) {
    const bool binario = esBinario(t);
    auto n = [](unsigned long v) { return std::to_string(v); };
    std::string s;
    switch (t.tipo) {
    case MYSQL_TYPE_TINY: s = "TINYINT"; break;
    case MYSQL_TYPE_SHORT: s = "SMALLINT"; break;
    case MYSQL_TYPE_INT24: s = "MEDIUMINT"; break;
    case MYSQL_TYPE_LONG: s = "INT"; break;
    case MYSQL_TYPE_LONGLONG: s = "BIGINT"; break;
    case MYSQL_TYPE_YEAR: return "YEAR";
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
        s = t.tipo == MYSQL_TYPE_FLOAT ? "FLOAT" : "DOUBLE";
        if (t.decimales < SinDecimalesFijos) s += "(" + n(t.largo) + "," + n(t.decimales) + ")";
        break;
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL: s = "DECIMAL(" + n(digitosDe(t)) + "," + n(t.decimales) + ")"; break;
    case MYSQL_TYPE_BIT: return "BIT(" + n(t.largo) + ")";
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE: return "DATE";
    case MYSQL_TYPE_TIME:
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        s = t.tipo == MYSQL_TYPE_TIME ? "TIME" : t.tipo == MYSQL_TYPE_DATETIME ? "DATETIME" : "TIMESTAMP";
        return t.decimales ? s + "(" + n(t.decimales) + ")" : s;
    case MYSQL_TYPE_JSON: return "JSON";
    case MYSQL_TYPE_GEOMETRY: return "GEOMETRY";
    default:
        switch (familiaDe(t)) {
        case Familia::Enum:
        case Familia::Set:
            s = familiaDe(t) == Familia::Enum ? "ENUM" : "SET";
            s += " de hasta " + n(textoDe(t).cuanto) + " caracteres";
            break;
        case Familia::Texto:
            if (esBlob(t.tipo)) {
                // Named by its bytes, which the metadata gives times the longest character.
                const unsigned long m = juegoDe(t.juego).maximo;
                s = t.largo <= 255ul * m ? "TINY" : t.largo <= 65535ul * m ? "" : t.largo <= 16777215ul * m ? "MEDIUM" : "LONG";
                s += binario ? "BLOB" : "TEXT";
            } else {
                s = std::string(t.tipo == MYSQL_TYPE_STRING ? (binario ? "BINARY" : "CHAR") : (binario ? "VARBINARY" : "VARCHAR")) +
                    "(" + n(textoDe(t).cuanto) + ")";
            }
            break;
        default: return "tipo nº " + n(t.tipo);
        }
        if (!binario) {
            const Juego j = juegoDe(t.juego);
            s += " CHARACTER SET " + (j.nombre.empty() ? "nº " + n(t.juego) : std::string(j.nombre));
        }
        return s;
    }
    if (sinSigno(t)) s += " UNSIGNED";
    return s;
}

} // namespace mktv5
