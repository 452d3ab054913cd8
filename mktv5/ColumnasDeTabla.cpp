/*
 * Reads a table's columns from information_schema through a prepared statement and sums them up as
 * the generated ones and, when some column is invisible, the full quoted list. Driver failures are
 * raised with the statement's own error, and a row that cannot be read whole is raised too, so a
 * partial list is never returned.
 */
#include "mktv5/ColumnasDeTabla.h"

#include "mktv5/Enlaces.h"
#include "mktv5/FamiliasServidor.h"
#include "mktv5/Mysql.h"

namespace mktv5 {

std::string EntreComillas(const std::string& nombre) {
    std::string s = "`";
    for (char c : nombre) {
        // A name such as a`b becomes `a``b`, so a backquote inside it cannot end the quoting.
        if (c == '`') s += '`';
        s += c;
    }
    return s + '`';
}

ColumnasDeTabla LeeColumnas(MYSQL* m, const std::string& tabla) {
    static constexpr char sql[] =
        "SELECT COLUMN_NAME, EXTRA FROM information_schema.COLUMNS"
        " WHERE TABLE_SCHEMA=DATABASE() AND TABLE_NAME=? ORDER BY ORDINAL_POSITION";
    SentenciaPtr st(mysql_stmt_init(m));
    if (!st) ElevaDe(m);
    if (mysql_stmt_prepare(st.get(), sql, sizeof sql - 1)) ElevaDe(st.get());

    MYSQL_BIND p = EnlaceDeTexto(tabla);
    if (mysql_stmt_bind_param(st.get(), &p) || mysql_stmt_execute(st.get())) ElevaDe(st.get());

    // A column name never exceeds 64 characters, nor EXTRA a few words.
    char nombre[1024], extra[1024];
    // Each fetch writes into these variables through the bindings below, so they must outlive the
    // loop.
    unsigned long largoNombre = 0, largoExtra = 0;
    my_bool nombreNulo = 0, extraNulo = 0, nombreCortado = 0, extraCortado = 0;
    MYSQL_BIND r[2] = {
        Enlace(MYSQL_TYPE_STRING, nombre, sizeof nombre, false, &largoNombre, &nombreNulo, &nombreCortado),
        Enlace(MYSQL_TYPE_STRING, extra, sizeof extra, false, &largoExtra, &extraNulo, &extraCortado)};
    if (mysql_stmt_bind_result(st.get(), r)) ElevaDe(st.get());

    ColumnasDeTabla c;
    bool invisibles = false;
    for (;;) {
        int f = mysql_stmt_fetch(st.get());
        if (f == MYSQL_NO_DATA) break;
        if (f == 1) ElevaDe(st.get());
        // A cut name would still look like a valid one, so truncation is an error.
        if (f == MYSQL_DATA_TRUNCATED || nombreNulo)
            plataforma::Eleva(plataforma::err::BaseDeDatos,
                              "information_schema describe de forma no válida las columnas de la tabla «" +
                                  tabla + "».");
        std::string columna(nombre, largoNombre);
        const std::string_view e = extraNulo ? std::string_view() : std::string_view(extra, largoExtra);
        if (EsGenerada(e)) c.generadas.push_back(columna);
        invisibles = invisibles || EsInvisible(e);
        if (!c.todas.empty()) c.todas += ',';
        c.todas += EntreComillas(columna);
    }
    // The list is built for every row because an invisible column may turn up as late as the last
    // one.
    if (!invisibles) c.todas.clear();
    return c;
}

} // namespace mktv5
