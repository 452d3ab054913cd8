// The cost of BasesDD's two hot operations in the sales copy, each against the
// same statement issued straight through the connector in the same run:
//   existence query: AbreConsulta "tickets WHERE Id=n LIMIT 1" (a row found, and none),
//                    against a statement prepared once and executed with each Id, and
//                    also against preparing it every time and the text protocol
//   insert:          AddNew + CopiaRegistro + Update of one ticket row
// The sides alternate, so drift in the server affects all; medians.
#include <mysql.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/ApoyoBench.h"
#include "bench/Medianas.h"
#include "components/BasesDD.h"
#include "mktv5/Componentes.h"
#include "mktv5/ConexionMySQL.h"
#include "mktv5/Mysql.h"
#include "tests/apoyo/BaseDePrueba.h"
#include "tests/apoyo/BasesDDDePrueba.h"

namespace {

using mktv5::BasesDD;

using Sentencia = mktv5::SentenciaPtr;

// Ends the process with status 1, so code after a failed check never runs and callers can go on as
// if the call had succeeded.
[[noreturn]] void Falla(const std::string& que, const char* porque) {
    std::fprintf(stderr, "bench_BasesDD: %s: %s\n", que.c_str(), porque);
    std::exit(1);
}

// A ticket row shaped like the point of sale's: the columns and their C values.
struct Columna {
    // The order of this table is shared by the CREATE TABLE text, the INSERT, the generated rows
    // and the binds, which all walk it by index. Id must stay at index 0 and Moneda at 18, because
    // FilaNumero treats those two positions specially.
    const char* nombre;
    const char* sql;
    // The type of the C buffer bound for the value, not the column's own type: Estado is a TINYINT
    // but travels from a long long, and the server converts it.
    enum_field_types c;
};
const std::vector<Columna> columnas = {
    {"Id", "INT PRIMARY KEY", MYSQL_TYPE_LONGLONG},
    {"Venta", "INT", MYSQL_TYPE_LONGLONG},
    {"Fecha", "DATETIME", MYSQL_TYPE_DATETIME},
    {"Caja", "SMALLINT", MYSQL_TYPE_LONGLONG},
    {"Cajero", "VARCHAR(30)", MYSQL_TYPE_STRING},
    {"Cliente", "INT", MYSQL_TYPE_LONGLONG},
    {"Subtotal", "DECIMAL(12,2)", MYSQL_TYPE_NEWDECIMAL},
    {"Impuesto", "DECIMAL(12,2)", MYSQL_TYPE_NEWDECIMAL},
    {"Total", "DECIMAL(12,2)", MYSQL_TYPE_NEWDECIMAL},
    {"Pago", "DECIMAL(12,2)", MYSQL_TYPE_NEWDECIMAL},
    {"Cambio", "DECIMAL(12,2)", MYSQL_TYPE_NEWDECIMAL},
    {"Estado", "TINYINT", MYSQL_TYPE_LONGLONG},
    {"Notas", "VARCHAR(100)", MYSQL_TYPE_STRING},
    {"Factura", "VARCHAR(20)", MYSQL_TYPE_STRING},
    {"Descuento", "DOUBLE", MYSQL_TYPE_DOUBLE},
    {"Puntos", "FLOAT", MYSQL_TYPE_FLOAT},
    {"Hora", "TIME", MYSQL_TYPE_TIME},
    {"Creado", "TIMESTAMP NULL", MYSQL_TYPE_DATETIME},
    {"Moneda", "CHAR(3)", MYSQL_TYPE_STRING},
    {"Terminal", "VARCHAR(40)", MYSQL_TYPE_STRING},
};

// One value with room for each kind of C buffer. Only the member that the column's `c` selects is
// filled and bound; the others keep their zeros.
struct Dato {
    long long i = 0;
    double d = 0;
    float f = 0;
    MYSQL_TIME t{};
    std::string s;
};
using Fila = std::vector<Dato>;

// The row depends on n alone. That is what lets the insert bench rebuild row n for the connector's
// side while BasesDD copies the same row out of `tickets`.
Fila FilaNumero(int n) {
    Fila f(columnas.size());
    for (size_t c = 0; c < columnas.size(); ++c) {
        Dato& d = f[c];
        switch (columnas[c].c) {
        // Id is n itself, so it is unique; the other integers stay between 0 and 99, which fits
        // even the TINYINT. For n = 5, Caja (index 3) gets (35 + 3) % 100 = 38.
        case MYSQL_TYPE_LONGLONG: d.i = c == 0 ? n : (n * 7 + static_cast<int>(c)) % 100; break;
        case MYSQL_TYPE_DOUBLE: d.d = n / 7.0; break;
        case MYSQL_TYPE_FLOAT: d.f = static_cast<float>(n) / 3.0f; break;
        // Adding 10 keeps the fraction at two digits, as DECIMAL(12,2) holds it: n = 95 gives
        // "95.15".
        case MYSQL_TYPE_NEWDECIMAL: d.s = std::to_string(n % 9999) + "." + std::to_string(10 + n % 90); break;
        case MYSQL_TYPE_TIME:
            d.t.hour = n % 24;
            d.t.minute = n % 60;
            d.t.time_type = MYSQL_TIMESTAMP_TIME;
            break;
        case MYSQL_TYPE_DATETIME:
            d.t.year = 2010;
            d.t.month = 1 + n % 12;
            // Days stop at 28 so that every month accepts them: n = 30 gives 3 July 2010, 06:00.
            d.t.day = 1 + n % 28;
            d.t.hour = n % 24;
            d.t.time_type = MYSQL_TIMESTAMP_DATETIME;
            break;
        default: d.s = std::string(columnas[c].nombre) + " ñ " + std::to_string(n); break;
        }
    }
    // Moneda is CHAR(3), too short for the text the default case has just put there.
    f[18].s = "MXN";
    return f;
}

// The binds point into `f` and copy nothing, so the row must outlive the execute and its strings
// must not change in between. The vector starts zeroed, which leaves the null indicators unset: no
// value is sent as NULL.
std::vector<MYSQL_BIND> Enlaces(Fila& f) {
    std::vector<MYSQL_BIND> b(columnas.size());
    for (size_t c = 0; c < columnas.size(); ++c) {
        b[c].buffer_type = columnas[c].c;
        switch (columnas[c].c) {
        case MYSQL_TYPE_LONGLONG: b[c].buffer = &f[c].i; break;
        case MYSQL_TYPE_DOUBLE: b[c].buffer = &f[c].d; break;
        case MYSQL_TYPE_FLOAT: b[c].buffer = &f[c].f; break;
        case MYSQL_TYPE_TIME:
        case MYSQL_TYPE_DATETIME: b[c].buffer = &f[c].t; break;
        default:
            b[c].buffer = f[c].s.data();
            // No separate length pointer is set, so this is the number of bytes sent.
            b[c].buffer_length = f[c].s.size();
            break;
        }
    }
    return b;
}

// Builds "INSERT INTO `t` (`Id`,`Venta`,...) VALUES (?,?,...)", one marker per column in table
// order, the order in which Enlaces lays out its binds. The table name is joined into the text
// because a marker cannot stand for an identifier.
std::string Insercion(const std::string& tabla) {
    std::string sql = "INSERT INTO `" + tabla + "` (", valores;
    for (size_t c = 0; c < columnas.size(); ++c) {
        sql += std::string(c ? "," : "") + "`" + columnas[c].nombre + "`";
        valores += c ? ",?" : "?";
    }
    return sql + ") VALUES (" + valores + ")";
}

// The statement belongs to the session `m` and has to be released before that session is closed.
Sentencia Prepara(MYSQL* m, const std::string& sql) {
    Sentencia st(mysql_stmt_init(m));
    if (mysql_stmt_prepare(st.get(), sql.data(), sql.size())) Falla(sql, mysql_stmt_error(st.get()));
    return st;
}

// Binds again for each row, since every row has its own buffers; that work counts in the
// connector's time.
void InsertaDirecto(MYSQL_STMT* st, Fila& f) {
    auto b = Enlaces(f);
    if (mysql_stmt_bind_param(st, b.data()) || mysql_stmt_execute(st)) Falla("inserción", mysql_stmt_error(st));
}

// Stores the executed statement's rows, binds by the metadata, fetches every row.
int LeeFilas(MYSQL_STMT* st) {
    // Buffering the whole result comes first: it is what lets max_length be known when the buffers
    // are sized below.
    if (mysql_stmt_store_result(st)) Falla("store_result", mysql_stmt_error(st));
    MYSQL_RES* meta = mysql_stmt_result_metadata(st);
    unsigned n = mysql_num_fields(meta);
    MYSQL_FIELD* campos = mysql_fetch_fields(meta);
    std::vector<MYSQL_BIND> b(n);
    std::vector<std::vector<char>> buf(n);
    std::vector<unsigned long> largo(n);
    std::vector<my_bool> nulo(n);
    for (unsigned i = 0; i < n; ++i) {
        // max_length is filled in only if the caller set STMT_ATTR_UPDATE_MAX_LENGTH before this
        // result was stored. The minimum leaves room for dates and numbers, and for a result with
        // no rows. A buffer too short would make the fetch report truncation, which is not 0 and
        // would end the count early.
        buf[i].resize(std::max<size_t>(campos[i].max_length, sizeof(MYSQL_TIME)));
        b[i].buffer_type = campos[i].type;
        b[i].buffer = buf[i].data();
        b[i].buffer_length = buf[i].size();
        b[i].length = &largo[i];
        b[i].is_null = &nulo[i];
    }
    mysql_stmt_bind_result(st, b.data());
    int filas = 0;
    while (mysql_stmt_fetch(st) == 0) ++filas;
    // Frees the column descriptions only; the buffered rows stay with the statement.
    mysql_free_result(meta);
    return filas;
}

// The existence query through the connector, prepared and executed at once.
int ConsultaDirecta(MYSQL* m, const std::string& sql) {
    Sentencia st(mysql_stmt_init(m));
    my_bool si = 1;
    mysql_stmt_attr_set(st.get(), STMT_ATTR_UPDATE_MAX_LENGTH, &si);
    if (mariadb_stmt_execute_direct(st.get(), sql.data(), sql.size())) Falla(sql, mysql_stmt_error(st.get()));
    return LeeFilas(st.get());
}

// The same on a statement prepared once ("... WHERE Id=? LIMIT 1"), executed with the Id.
int ConsultaPreparada(MYSQL_STMT* st, long long id) {
    MYSQL_BIND p{};
    p.buffer_type = MYSQL_TYPE_LONGLONG;
    p.buffer = &id;
    if (mysql_stmt_bind_param(st, &p) || mysql_stmt_execute(st)) Falla("consulta preparada", mysql_stmt_error(st));
    int filas = LeeFilas(st);
    // Drops the buffered rows so that the same statement can be executed again with the next Id.
    mysql_stmt_free_result(st);
    return filas;
}

// The same through the text protocol, for reference.
int ConsultaTexto(MYSQL* m, const std::string& sql) {
    if (mysql_real_query(m, sql.data(), sql.size())) Falla(sql, mysql_error(m));
    // Brings all the rows to the client, which also leaves the session free for its next command.
    MYSQL_RES* r = mysql_store_result(m);
    int filas = 0;
    while (mysql_fetch_row(r)) ++filas;
    mysql_free_result(r);
    return filas;
}

using bench::Micros;


// A ratio above 1.15 only adds a mark to the line; the exit status does not change.
void Informa(const char* que, const std::vector<double>& nuestro, const std::vector<double>& directo) {
    double razon = bench::RazonPareada(nuestro, directo);
    std::printf("%-34s BasesDD %7.1f µs   conector %7.1f µs   razón %.3f%s\n", que, bench::Mediana(nuestro),
                bench::Mediana(directo), razon, razon <= 1.15 ? "" : "   SUPERA 1,15");
}

// Another reference for the same operation, on a line of its own.
void InformaOtra(const char* que, const std::vector<double>& nuestro, const std::vector<double>& otra) {
    std::printf("%-34s   %-28s %7.1f µs   razón %.3f\n", "", que, bench::Mediana(otra),
                bench::RazonPareada(nuestro, otra));
}

} // namespace

// The test server from the environment (scripts/servidor-mariadb), a database of the run's own.
int main(int argc, char** argv) try {
    // An argument below 200, or one that is not a number, becomes 200 rounds.
    const int vueltas = argc > 1 ? std::max(200, std::atoi(argv[1])) : 3000;
    const int calentamiento = vueltas / 20;
    prueba::BaseTemporal base("bench_bdd");
    std::string crea;
    for (size_t c = 0; c < columnas.size(); ++c) crea += std::string(c ? "," : "") + columnas[c].nombre + " " + columnas[c].sql;
    for (const char* t : {"tickets", "espejo_bdd", "espejo_directo"})
        base.Ejecuta(std::string("CREATE TABLE ") + t + " (" + crea + ")");
    {
        // Loads Ids 1 to `vueltas` without gaps; the queries and the inserts below both count on
        // that range.
        auto st = Prepara(base.Mysql(), Insercion("tickets"));
        for (int n = 1; n <= vueltas; ++n) {
            auto f = FilaNumero(n);
            InsertaDirecto(st.get(), f);
        }
    }

    BasesDD::RefConexion cn;
    auto bdd = bench::ConectaBasesDD(base.Nombre(), cn);
    bool encontrado = false;
    // The plain calls go through BasesDD's own session: sessions differ from
    // one another by more than the component costs.
    MYSQL* directo = dynamic_cast<mktv5::ConexionMySQL&>(*cn).estado->Mysql();
    const std::string todos = "*";

    // Existence queries: a row found, then none.
    Sentencia preparada = Prepara(directo, "SELECT * FROM tickets WHERE Id=? LIMIT 1");
    my_bool si1 = 1;
    mysql_stmt_attr_set(preparada.get(), STMT_ATTR_UPDATE_MAX_LENGTH, &si1);
    for (bool hay : {true, false}) {
        std::vector<double> nuestro, conector, cadaVez, texto;
        BasesDD::RefRecordset rs;
        for (int i = 0; i < vueltas + calentamiento; ++i) {
            // The multiplier scatters the Ids instead of walking the key in order: with 3000
            // rounds, i = 1 asks for Id 1920 and i = 2 for 839. For the misses, every Id lies
            // above the last one loaded.
            int id = hay ? 1 + (i * 7919) % vueltas : vueltas + 1 + i;
            std::string clausula = "tickets WHERE Id=" + std::to_string(id) + " LIMIT 1";
            std::string sql = "SELECT * FROM " + clausula;
            double t[4] = {};
            auto lado = [&](int k) {
                switch (k) {
                case 0:
                    t[0] = Micros([&] { bdd->AbreConsulta(rs, cn, clausula, todos, false, encontrado); });
                    break;
                case 1: t[1] = Micros([&] { ConsultaPreparada(preparada.get(), id); }); break;
                case 2: t[2] = Micros([&] { ConsultaDirecta(directo, sql); }); break;
                default: t[3] = Micros([&] { ConsultaTexto(directo, sql); }); break;
                }
            };
            // Round 1, for instance, runs sides 1, 2, 3, 0.
            for (int k = 0; k < 4; ++k) lado((i + k) % 4);  // each in every position in turn
            // Only AbreConsulta sets `encontrado`. The check stands outside the timings and covers
            // the warm-up rounds too.
            if (encontrado != hay) Falla(clausula, "resultado inesperado");
            if (i < calentamiento) continue;
            nuestro.push_back(t[0]);
            conector.push_back(t[1]);
            cadaVez.push_back(t[2]);
            texto.push_back(t[3]);
        }
        Informa(hay ? "consulta de existencia (1 fila)" : "consulta de existencia (0 filas)", nuestro, conector);
        InformaOtra("preparándola cada vez", nuestro, cadaVez);
        InformaOtra("protocolo de texto", nuestro, texto);
    }
    // Released here because it lives in the session that CierraConexion ends below.
    preparada.reset();

    // Inserts: the origin rows one by one into two mirror tables.
    {
        BasesDD::RefRecordset origen, destino;
        const std::string vacio;
        // Ordered by Id so that the current record in round n is the row FilaNumero(n) builds, and
        // both sides insert the same values.
        bdd->AbreConsulta(origen, cn, "tickets ORDER BY Id", todos, false, encontrado);
        // Ids start at 1, so this opens with no rows and serves only as the target for AddNew.
        bdd->AbreConsulta(destino, cn, "espejo_bdd WHERE Id=0 LIMIT 1", todos, false, encontrado);
        auto st = Prepara(directo, Insercion("espejo_directo"));
        std::vector<double> nuestro, conector;
        for (int n = 1; n <= vueltas; ++n) {
            // Built before either side is timed, so making the row is charged to neither.
            auto f = FilaNumero(n);
            double a = 0, b = 0;
            auto nuestra = [&] {
                a = Micros([&] {
                    destino->AddNew();
                    bdd->CopiaRegistro(origen, destino, vacio);
                    destino->Update();
                });
            };
            auto suya = [&] { b = Micros([&] { InsertaDirecto(st.get(), f); }); };
            // Odd rounds start with BasesDD, even ones with the connector.
            if (n % 2) { nuestra(); suya(); } else { suya(); nuestra(); }
            // Moves on only after both sides are done, outside the timings, and before the warm-up
            // `continue`; skipping it there would leave the origin behind n.
            origen->MoveNext();
            // Here the warm-up comes out of the rounds instead of being added: of 3000 rows, the
            // first 150 are inserted but not counted, leaving 2850 samples.
            if (n <= calentamiento) continue;
            nuestro.push_back(a);
            conector.push_back(b);
        }
        Informa("AddNew + CopiaRegistro + Update", nuestro, conector);
        bdd->CierraConsulta(origen);
        bdd->CierraConsulta(destino);
    }
    // Comes last: the recordsets are closed and the direct insert statement has gone with its
    // block.
    bdd->CierraConexion(cn);
    std::printf("(%d vueltas cada una; medianas; objetivo: razón ≤ 1,15)\n", vueltas);
    return 0;
} catch (const std::exception& e) {
    // The fixtures' own failures: no server in the environment, SQL refused.
    std::fprintf(stderr, "bench_BasesDD: %s\n"
                         "Arranque el servidor privado (scripts/servidor-mariadb start DIR) y cargue DIR/entorno.\n",
                 e.what());
    return 1;
}
