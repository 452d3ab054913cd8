#include "mktv5/Filas.h"

#include <cstddef>
#include <cstring>

#include "mktv5/Enlaces.h"
#include "mktv5/Mysql.h"

namespace mktv5 {

using plataforma::Eleva;

namespace {
// A name as it was (the same query again) is left as it is.
void asigna(std::string& s, const char* p, size_t n) {
    if (s.size() != n || (n && std::memcmp(s.data(), p, n) != 0)) s.assign(p, n);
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
    auto& [desde, area, b, largo, nulo, truncado] = filas.area;
    celdas.clear();
    filas.cuantas = 0;
    // The names are assigned in place: the same query again reuses them.
    columnas.resize(n);
    desde.resize(n);
    size_t total = 0;
    for (unsigned i = 0; i < n; ++i) {
        Columna& c = columnas[i];
        asigna(c.nombre, f[i].name, f[i].name_length);
        if (f[i].org_name && f[i].org_name_length)
            asigna(c.nombreReal, f[i].org_name, f[i].org_name_length);
        else
            asigna(c.nombreReal, c.nombre.data(), c.nombre.size());
        c.tipo = TipoDe(f[i]);
        c.declarado = TipoColumnaDe(f[i]);
        desde[i] = total;
        total += (TamDeBuffer(c.tipo, f[i]) + 7) & ~size_t{7};
    }

    // One buffer for the row; std::max_align_t keeps MYSQL_TIME and numbers aligned.
    area.resize((total + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t) + 1);
    auto* base = reinterpret_cast<unsigned char*>(area.data());
    b.resize(n);
    largo.resize(n);
    nulo.resize(n);
    truncado.resize(n);
    for (unsigned i = 0; i < n; ++i) {
        const Tipo& t = columnas[i].tipo;
        b[i] = Enlace(TipoDeBuffer(t), base + desde[i], TamDeBuffer(t, f[i]), t.sinSigno, &largo[i], &nulo[i],
                      &truncado[i]);
    }
    if (mysql_stmt_bind_result(st, b.data())) ElevaDe(st);

    const auto esperadas = mysql_stmt_num_rows(st);
    celdas.reserve(static_cast<size_t>(esperadas) * n);
    for (;;) {
        int r = mysql_stmt_fetch(st);
        if (r == MYSQL_NO_DATA) break;
        if (r == 1) ElevaDe(st);
        for (unsigned i = 0; i < n; ++i) {
            const Tipo& t = columnas[i].tipo;
            const unsigned char* v = base + desde[i];
            if (nulo[i]) {
                celdas.emplace_back();
                continue;
            }
            if (truncado[i]) {
                // Longer than the longest the server announced: fetch it whole.
                if (!EsTexto(t.clase))
                    Eleva(plataforma::err::BaseDeDatos,
                          "El valor de la columna «" + columnas[i].nombre + "» no cabe en su tipo.");
                std::string s(largo[i], '\0');
                unsigned long l = 0;
                MYSQL_BIND c = Enlace(b[i].buffer_type, s.data(), s.size(), false, &l);
                if (mysql_stmt_fetch_column(st, &c, i, 0)) ElevaDe(st);
                celdas.emplace_back(std::move(s));
                continue;
            }
            switch (t.clase) {
            case Clase::Entero: {
                int64_t x;
                std::memcpy(&x, v, 8);
                if (t.sinSigno)
                    celdas.emplace_back(static_cast<uint64_t>(x));
                else
                    celdas.emplace_back(x);
                break;
            }
            case Clase::Real4: {
                float x;
                std::memcpy(&x, v, 4);
                celdas.emplace_back(x);
                break;
            }
            case Clase::Real8: {
                double x;
                std::memcpy(&x, v, 8);
                celdas.emplace_back(x);
                break;
            }
            case Clase::Tiempo:
                celdas.emplace_back(DeMysql(*reinterpret_cast<const MYSQL_TIME*>(v), t.campo));
                break;
            case Clase::Bits:
                celdas.emplace_back(DeBits(v, largo[i] < 8 ? largo[i] : 8));
                break;
            default:
                celdas.emplace_back(std::string(reinterpret_cast<const char*>(v), largo[i]));
                break;
            }
        }
        ++filas.cuantas;
    }
}

} // namespace mktv5
