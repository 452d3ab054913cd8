/*
 * Sorts the server's column types into a few classes and converts values between the connector's
 * buffers, the cells a row keeps and the values the program reads. The Tipo that TipoDe builds
 * steers the rest: TipoDeBuffer picks the fetch buffer from it, and AValor takes from it the
 * character set that decodes a text. Dates and times come in through DeMysql and go out through
 * AMysql, which have to agree on how a TIME's hours are split.
 */
#include "mktv5/TiposMySQL.h"

#include "mktv5/FamiliasServidor.h"
#include "mktv5/TextoUtf8.h"

namespace mktv5 {

using plataforma::FechaHora;
using plataforma::Valor;

namespace {
constexpr unsigned JuegoBinario = 63;
constexpr unsigned JuegoUtf8mb4 = 45;  // utf8mb4_general_ci
} // namespace

Tipo TipoDe(const MYSQL_FIELD& f) {
    Tipo t;
    t.campo = f.type;
    t.sinSigno = (f.flags & UNSIGNED_FLAG) != 0;
    switch (f.type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONGLONG:
        t.clase = Clase::Entero;
        break;
    case MYSQL_TYPE_YEAR:
        t.clase = Clase::Entero;
        // Overrides the flag copied above, so a YEAR counts as signed whatever the server says.
        t.sinSigno = false;  // read as a plain number
        break;
    case MYSQL_TYPE_FLOAT:
        t.clase = Clase::Real4;
        break;
    case MYSQL_TYPE_DOUBLE:
        t.clase = Clase::Real8;
        break;
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        t.clase = Clase::Decimal;
        break;
    case MYSQL_TYPE_NEWDATE:
        // Folded into DATE because campo goes on to choose the buffer type and the case in DeMysql
        // and AMysql; there NEWDATE would fall to the default and be taken for a date with time.
        t.campo = MYSQL_TYPE_DATE;
        t.clase = Clase::Tiempo;
        break;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_TIME:
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        t.clase = Clase::Tiempo;
        break;
    case MYSQL_TYPE_BIT:
        t.clase = Clase::Bits;
        break;
    default:  // strings, BLOBs, ENUM, SET, JSON, GEOMETRY
        // The class comes first because the character set depends on it: 63 on a text column
        // becomes 45, while on a binary one it stays 63.
        t.clase = SonBytes(f.type, f.charsetnr) ? Clase::Binario : Clase::Texto;
        // MySQL's JSON says binary and is utf8mb4 text.
        t.juego = t.clase == Clase::Texto && f.charsetnr == JuegoBinario ? JuegoUtf8mb4 : f.charsetnr;
        break;
    }
    return t;
}

// Must agree with TamDeBuffer on sizes: integers of every width land in 8 bytes, FLOAT in 4.
// DECIMAL is fetched as text, so no digit is lost to rounding.
enum_field_types TipoDeBuffer(const Tipo& t) {
    switch (t.clase) {
    case Clase::Entero: return MYSQL_TYPE_LONGLONG;
    case Clase::Real4: return MYSQL_TYPE_FLOAT;
    case Clase::Real8: return MYSQL_TYPE_DOUBLE;
    case Clase::Tiempo: return t.campo;
    case Clase::Bits:
    case Clase::Binario: return MYSQL_TYPE_BLOB;
    case Clase::Decimal:
    case Clase::Texto: return MYSQL_TYPE_STRING;
    }
    return MYSQL_TYPE_STRING;
}

// Bits is left out although it lands in a BLOB buffer: TamDeBuffer gives it a fixed 8 bytes, not
// the longest length announced.
bool EsTexto(Clase c) { return c == Clase::Decimal || c == Clase::Texto || c == Clase::Binario; }

Tiempo DeMysql(const MYSQL_TIME& m, enum_field_types tipo) {
    Tiempo t;
    t.anio = static_cast<uint16_t>(m.year);
    t.mes = static_cast<uint8_t>(m.month);
    t.dia = static_cast<uint8_t>(m.day);
    t.hora = m.hour;
    t.minuto = static_cast<uint8_t>(m.minute);
    t.segundo = static_cast<uint8_t>(m.second);
    t.microsegundo = static_cast<uint32_t>(m.second_part);
    t.negativo = m.neg != 0;
    switch (tipo) {
    case MYSQL_TYPE_DATE: t.clase = FechaHora::Clase::Fecha; break;
    case MYSQL_TYPE_TIME:
        t.clase = FechaHora::Clase::Hora;
        // Day 1, hour 2 gives 2 + 1 * 24 = 26 hours.
        t.hora = m.hour + m.day * 24;  // a TIME's days are hours past 24
        t.anio = t.mes = t.dia = 0;
        break;
    default: t.clase = FechaHora::Clase::FechaHora; break;
    }
    return t;
}

MYSQL_TIME AMysql(const Tiempo& t, enum_field_types tipo) {
    MYSQL_TIME m{};
    m.year = t.anio;
    m.month = t.mes;
    m.day = t.dia;
    m.hour = t.hora;
    m.minute = t.minuto;
    m.second = t.segundo;
    m.second_part = t.microsegundo;
    m.neg = t.negativo;
    switch (tipo) {
    case MYSQL_TYPE_DATE: m.time_type = MYSQL_TIMESTAMP_DATE; break;
    case MYSQL_TYPE_TIME:
        // The protocol carries hours past 24 as days.
        m.time_type = MYSQL_TIMESTAMP_TIME;
        // 838 hours go out as day 34, hour 22, the split that DeMysql undoes.
        m.day = t.hora / 24;
        m.hour = t.hora % 24;
        break;
    default: m.time_type = MYSQL_TIMESTAMP_DATETIME; break;
    }
    return m;
}

// Each byte pushes the earlier ones up by 8 bits: 01 02 gives 258. No bytes give 0, and past 8
// bytes the first ones would be shifted out.
uint64_t DeBits(const unsigned char* b, unsigned long n) {
    uint64_t v = 0;
    for (unsigned long i = 0; i < n; ++i) v = (v << 8) | b[i];
    return v;
}

// Text leaves early because decoding needs the column's character set, which the visitor does not
// get. Binary and DECIMAL strings go through the visitor with their bytes untouched, and a NULL
// cell becomes an empty Valor.
Valor AValor(const Celda& c, const Tipo& t) {
    if (auto* s = std::get_if<std::string>(&c); s && t.clase == Clase::Texto) return Valor(AUtf8(*s, t.juego));
    struct V {
        Valor operator()(std::monostate) const { return Valor(); }
        Valor operator()(int64_t v) const { return Valor(v); }
        Valor operator()(uint64_t v) const { return Valor(v); }
        Valor operator()(float v) const { return Valor(static_cast<double>(v)); }
        Valor operator()(double v) const { return Valor(v); }
        Valor operator()(const std::string& v) const { return Valor(v); }
        Valor operator()(const Tiempo& t) const {
            FechaHora f;
            f.clase = t.clase;
            f.anio = t.anio;
            f.mes = t.mes;
            f.dia = t.dia;
            f.hora = static_cast<int>(t.hora);
            f.minuto = t.minuto;
            f.segundo = t.segundo;
            f.microsegundo = t.microsegundo;
            f.negativo = t.negativo;
            return Valor(f);
        }
    };
    return std::visit(V{}, c);
}

} // namespace mktv5
