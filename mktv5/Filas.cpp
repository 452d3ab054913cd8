#include "mktv5/Filas.h"

#include <cstddef>
#include <cstring>
#include <string_view>

#include "mktv5/Disposicion.h"
#include "mktv5/Enlaces.h"
#include "mktv5/MismosBytes.h"
#include "mktv5/Mysql.h"

namespace mktv5 {

using plataforma::Eleva;

namespace {
// A name as it was (the same query again) is left as it is; asked for twice
// a column on every read, so the compare is inlined. Whether it changed.
[[gnu::always_inline]] inline bool asigna(std::string& s, const char* p, size_t n) {
    if (MismosBytes(s.data(), s.size(), p, n)) return false;
    s.assign(p, n);
    return true;
}

// The bytes as the cell's text, in the string it holds when it holds one.
std::string& texto(Celda& c, std::string_view bytes) {
    if (auto* s = std::get_if<std::string>(&c)) {
        s->clear();  // then append: a copy into the room, with less to check than assign
        s->append(bytes);
        return *s;
    }
    return c.emplace<std::string>(bytes);
}

// The column's names and types from `f`; whether its type is the one it
// had (never for a column new to the recordset). `renombrada` is set when
// a name changed.
bool alDia(Columna& c, const MYSQL_FIELD& f, bool conocida, bool& renombrada) {
    renombrada |= asigna(c.nombre, f.name, f.name_length);
    if (f.org_name && f.org_name_length)
        renombrada |= asigna(c.nombreReal, f.org_name, f.org_name_length);
    else
        renombrada |= asigna(c.nombreReal, c.nombre.data(), c.nombre.size());
    const TipoColumna declarado = TipoColumnaDe(f);
    // The Tipo is read from the declared type's fields alone.
    if (conocida && declarado == c.declarado) return true;
    c.declarado = declarado;
    c.tipo = TipoDe(f);
    return false;
}

// One buffer for the row, each column where its type and this result's
// longest value fit, and the binds that point into it.
void disponer(const MYSQL_FIELD* f, const std::vector<Columna>& columnas, AreaDeLectura& a) {
    const size_t n = columnas.size();
    a.cabe.clear();  // until the binds below are the columns'
    a.desde.resize(n);
    size_t total = 0;
    for (size_t i = 0; i < n; ++i) {
        a.desde[i] = total;
        total += (TamDeBuffer(columnas[i].tipo, f[i]) + 7) & ~size_t{7};
    }
    // std::max_align_t keeps MYSQL_TIME and numbers aligned.
    a.datos.resize((total + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t) + 1);
    auto* base = reinterpret_cast<unsigned char*>(a.datos.data());
    a.enlaces.resize(n);
    a.largo.resize(n);
    a.nulo.resize(n);
    a.truncado.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Tipo& t = columnas[i].tipo;
        a.enlaces[i] = Enlace(TipoDeBuffer(t), base + a.desde[i], TamDeBuffer(t, f[i]), t.sinSigno, &a.largo[i],
                              &a.nulo[i], &a.truncado[i]);
    }
}
} // namespace

void LeeFilas(MYSQL_STMT* st, Filas& filas) {
    const unsigned n = mysql_stmt_field_count(st);
    if (n == 0) Eleva(plataforma::err::BaseDeDatos, "La consulta no devolvió columnas.");
    // A reused statement keeps the longest lengths of its earlier results:
    // this result's buffers are sized by this result alone.
    if (MYSQL_FIELD* g = CamposDe(st))
        for (unsigned i = 0; i < n; ++i) g[i].max_length = 0;
    if (mysql_stmt_store_result(st)) ElevaDe(st);
    const MYSQL_FIELD* f = CamposDe(st);
    if (!f) ElevaDe(st);

    auto& columnas = filas.columnas;
    auto& celdas = filas.celdas;
    AreaDeLectura& a = filas.area;
    filas.cuantas = 0;
    // The same columns again keep their names, types and binds: only a
    // value longer than its column's room lays the row out anew. Columns
    // are compared only after a read that laid them all out; a type read
    // anew drops the binds at once, so a read that stops short never keeps stale ones.
    const size_t conocidas = a.cabe.size() == columnas.size() ? columnas.size() : 0;
    bool igual = conocidas == n;
    bool otras = columnas.size() != n;  // columns not those of the last read
    const uint64_t antes = filas.disposicion;
    filas.disposicion = 0;  // a read that stops short matches nothing kept
    columnas.resize(n);
    for (unsigned i = 0; i < n; ++i) {
        if (!alDia(columnas[i], f[i], i < conocidas, otras)) {
            a.cabe.clear();
            otras = true;
        }
        igual = igual && a.cabe.size() == n && TamDeBuffer(columnas[i].tipo, f[i]) <= a.cabe[i];
    }
    filas.disposicion = otras || antes == 0 ? NumeroDeDisposicion(columnas) : antes;
    if (!igual) {
        disponer(f, columnas, a);
        for (unsigned i = 0; i < n; ++i) a.cabe.push_back(a.enlaces[i].buffer_length);
    }
    // A lookup that finds nothing, as most of a first copy's do, fetches
    // nothing: the connector is given the binds only when there are rows.
    const auto guardadas = static_cast<size_t>(mysql_stmt_num_rows(st));
    if (guardadas == 0) return;
    if (mysql_stmt_bind_result(st, a.enlaces.data())) ElevaDe(st);
    auto* base = reinterpret_cast<unsigned char*>(a.datos.data());
    const auto& desde = a.desde;
    const auto& b = a.enlaces;
    const auto& largo = a.largo;
    const auto& nulo = a.nulo;
    const auto& truncado = a.truncado;

    // Cells past the rows read keep their room: a text lands in a string
    // that held one before, so the same query again allocates nothing.
    const size_t esperadas = guardadas * n;
    if (celdas.size() < esperadas) celdas.resize(esperadas);
    for (;;) {
        int r = mysql_stmt_fetch(st);
        if (r == MYSQL_NO_DATA) break;
        if (r == 1) ElevaDe(st);
        const size_t fila = filas.cuantas * n;
        if (celdas.size() < fila + n) celdas.resize(fila + n);
        for (unsigned i = 0; i < n; ++i) {
            const Tipo& t = columnas[i].tipo;
            const unsigned char* v = base + desde[i];
            Celda& celda = celdas[fila + i];
            if (nulo[i]) {
                celda = std::monostate();
                continue;
            }
            if (truncado[i]) {
                // Longer than the longest the server announced: fetch it whole.
                if (!EsTexto(t.clase))
                    Eleva(plataforma::err::BaseDeDatos,
                          "El valor de la columna «" + columnas[i].nombre + "» no cabe en su tipo.");
                std::string& s = texto(celda, {});
                s.resize(largo[i]);
                unsigned long l = 0;
                MYSQL_BIND c = Enlace(b[i].buffer_type, s.data(), s.size(), false, &l);
                if (mysql_stmt_fetch_column(st, &c, i, 0)) ElevaDe(st);
                continue;
            }
            switch (t.clase) {
            case Clase::Entero: {
                int64_t x;
                std::memcpy(&x, v, 8);
                if (t.sinSigno)
                    celda = static_cast<uint64_t>(x);
                else
                    celda = x;
                break;
            }
            case Clase::Real4: {
                float x;
                std::memcpy(&x, v, 4);
                celda = x;
                break;
            }
            case Clase::Real8: {
                double x;
                std::memcpy(&x, v, 8);
                celda = x;
                break;
            }
            case Clase::Tiempo:
                celda = DeMysql(*reinterpret_cast<const MYSQL_TIME*>(v), t.campo);
                break;
            case Clase::Bits:
                celda = DeBits(v, largo[i] < 8 ? largo[i] : 8);
                break;
            default:
                texto(celda, {reinterpret_cast<const char*>(v), largo[i]});
                break;
            }
        }
        ++filas.cuantas;
    }
}

} // namespace mktv5
