// The statements a session keeps, seen through BasesDD against the test server.
#include <gtest/gtest.h>
#include <mysql.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mktv5/CacheConsultas.h"
#include "mktv5/ConexionMySQL.h"
#include "mktv5/MismosBytes.h"
#include "tests/mktv5/PruebaBasesDD.h"

using namespace pruebabdd;

namespace {

// How many prepared SELECTs the connection keeps.
size_t Guardadas(RefConexion& cn) { return dynamic_cast<mktv5::ConexionMySQL&>(*cn).estado->Consultas().Guardadas(); }

// The Ids a clause gives through BasesDD, in order.
std::vector<std::string> IdsPorBasesDD(BasesDD& b, RefConexion& cn, const std::string& clausula) {
    RefRecordset rs;
    Consulta(b, rs, cn, clausula);
    std::vector<std::string> ids;
    for (; !rs->Eof(); rs->MoveNext()) ids.push_back(rs->Fields()("Id").Value().Texto());
    return ids;
}

// The same through the text protocol, the query as written.
std::vector<std::string> IdsPorTexto(MYSQL* m, const std::string& clausula) {
    std::vector<std::string> ids;
    for (const auto& f : prueba::Consulta(m, "SELECT Id FROM " + clausula)) ids.push_back(Texto(f[0]));
    return ids;
}

// Names are compared in place a word at a time, the last word overlapping
// the one before: a byte changed anywhere, or another length, is another name.
TEST(MismosBytes, CualquierByteDistintoCuenta) {
    for (size_t n : {0, 1, 7, 8, 9, 15, 16, 17, 64}) {
        const std::string a(n, 'x');
        EXPECT_TRUE(mktv5::MismosBytes(a.data(), n, std::string(a).data(), n)) << n;
        if (n) {
            EXPECT_FALSE(mktv5::MismosBytes(a.data(), n, a.data(), n - 1)) << n;
        }
        for (size_t i = 0; i < n; ++i) {
            std::string b = a;
            b[i] = 'y';
            EXPECT_FALSE(mktv5::MismosBytes(a.data(), n, b.data(), n)) << n << " " << i;
        }
    }
}

TEST_F(BasesDDPrueba, ConsultaRepetidaConOtrosIdsDaSusFilas) {
    origen.Ejecuta("CREATE TABLE tickets (Id INT PRIMARY KEY, Venta INT, Nota VARCHAR(20));"
                   "INSERT INTO tickets VALUES (1, 10, 'uno'), (2, 20, NULL), (3, 30, 'tres tres tres'), (-4, 40, '')");
    struct Caso {
        int id;
        std::optional<Valor> venta, nota;  // nullopt: no row
    };
    const Caso casos[] = {
        {3, Valor(int64_t{30}), Valor("tres tres tres")}, {1, Valor(int64_t{10}), Valor("uno")},
        {99, std::nullopt, std::nullopt},                 {2, Valor(int64_t{20}), Valor()},
        {-4, Valor(int64_t{40}), Valor("")},              {0, std::nullopt, std::nullopt},
        {3, Valor(int64_t{30}), Valor("tres tres tres")},
    };
    RefRecordset rs;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.id);
        bool encontrado = !c.venta;
        bo->AbreConsulta(rs, co, "tickets WHERE Id=" + std::to_string(c.id) + " LIMIT 1", "*", false,
                         encontrado);
        EXPECT_EQ(encontrado, c.venta.has_value());
        EXPECT_EQ(rs->RecordCount(), c.venta ? 1 : 0);
        if (!c.venta) continue;
        EXPECT_EQ(rs->Fields()("Id").Value(), Valor(int64_t{c.id}));
        EXPECT_EQ(rs->Fields()("Venta").Value(), *c.venta);
        EXPECT_EQ(rs->Fields()("Nota").Value(), *c.nota);
    }
    EXPECT_EQ(Guardadas(co), 1u);  // one statement served every Id
    bo->CierraConexion(co);
    EXPECT_EQ(dynamic_cast<mktv5::ConexionMySQL&>(*co).estado->Consultas().Guardadas(), 0u);
}

// Holders refilled in turn on other tables: the recordset a holder lets go
// of serves the next query with other columns and rows, inserts into its new
// table, and one that someone else still holds keeps its rows.
TEST_F(BasesDDPrueba, RecordsetSueltoSirveAOtraConsultaYElRetenidoNoCambia) {
    const std::string esquema = "CREATE TABLE tickets (Id INT PRIMARY KEY, Venta INT, Nota VARCHAR(40));"
                                "CREATE TABLE lineas (Id INT PRIMARY KEY, IdTicket INT, Cantidad DOUBLE);";
    origen.Ejecuta(esquema + "INSERT INTO tickets VALUES (1, 10, 'uno'), (2, 20, NULL), (3, 30, 'tres tres tres');"
                             "INSERT INTO lineas VALUES (11, 1, 1.5), (12, 1, 2.5), (31, 3, -1)");
    espejo.Ejecuta(esquema);
    RefRecordset ticket, lineas, destino, retenido;
    for (int id = 1; id <= 3; ++id) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(Consulta(*bo, ticket, co, "tickets WHERE Id=" + std::to_string(id)));
        if (id == 2) retenido = ticket;
        EXPECT_EQ(Consulta(*bo, lineas, co, "lineas WHERE IdTicket=" + std::to_string(id)), id != 2);
        EXPECT_EQ(lineas->RecordCount(), id == 1 ? 2 : id == 3 ? 1 : 0);
        EXPECT_EQ(lineas->Fields().Count(), 3);
        for (; !lineas->Eof(); lineas->MoveNext()) {
            EXPECT_EQ(lineas->Fields()("IdTicket").Value(), Valor(int64_t{id}));
            if (!Consulta(*be, destino, ce, "lineas WHERE Id=" + lineas->Fields()("Id").Value().Texto() + " LIMIT 1")) {
                destino->AddNew();
                be->CopiaRegistro(lineas, destino, "");
                destino->Update();
            }
        }
        EXPECT_EQ(ticket->Fields()("Venta").Value(), Valor(int64_t{id * 10}));
        if (!Consulta(*be, destino, ce, "tickets WHERE Id=" + std::to_string(id) + " LIMIT 1")) {
            destino->AddNew();
            be->CopiaRegistro(ticket, destino, "");
            destino->Update();
        }
    }
    EXPECT_EQ(retenido->RecordCount(), 1);
    EXPECT_EQ(retenido->Fields().Count(), 3);
    EXPECT_EQ(retenido->Fields()("Id").Value(), Valor(int64_t{2}));
    EXPECT_EQ(retenido->Fields()("Nota").Value(), Valor());
    for (const char* t : {"tickets", "lineas"}) {
        const std::string todo = std::string("SELECT * FROM ") + t + " ORDER BY Id";
        EXPECT_EQ(prueba::Consulta(espejo.Mysql(), todo), prueba::Consulta(origen.Mysql(), todo)) << t;
    }
}

// More tables than the session keeps let-go recordsets for, each read in
// turn into a holder of its own: every result comes whole in a recordset
// that last held another table's or another Id's rows (more or fewer
// columns, a longer text before a shorter one, a value before a NULL).
TEST_F(BasesDDPrueba, RecordsetsSueltosDeOtrasTablasNoDejanNadaDeSusFilas) {
    const size_t tablas = mktv5::CacheConsultas::Libres + 2;
    std::string sql;
    for (size_t t = 1; t <= tablas; ++t) {
        const std::string nombre = "t" + std::to_string(t);
        sql += "CREATE TABLE " + nombre + " (Id INT PRIMARY KEY";
        for (size_t c = 1; c <= t; ++c) sql += ", C" + std::to_string(t) + "_" + std::to_string(c) + " VARCHAR(200)";
        sql += "); INSERT INTO " + nombre + " VALUES ";
        for (int id = 1; id <= 3; ++id) {
            sql += std::string(id > 1 ? ", " : "") + "(" + std::to_string(id);
            for (size_t c = 1; c <= t; ++c) {
                if ((id + c) % 3 == 0) sql += ", NULL";
                else sql += ", REPEAT('" + std::string(1, static_cast<char>('a' + c)) + "', " +
                            std::to_string((4 - id) * 40 + c) + ")";
            }
            sql += ")";
        }
        sql += ";";
    }
    origen.Ejecuta(sql);
    // Names, then each row's values; NULL as such.
    auto porBasesDD = [&](RefRecordset& rs, const std::string& clausula) {
        Consulta(*bo, rs, co, clausula);
        std::string s;
        const int32_t n = rs->Fields().Count();
        for (int32_t i = 0; i < n; ++i) s += (i ? "," : "") + rs->Fields().Item(i).Name();
        for (; !rs->Eof(); rs->MoveNext())
            for (int32_t i = 0; i < n; ++i) {
                const Valor v = rs->Fields().Item(i).Value();
                s += " " + (v.EsNulo() ? std::string("NULL") : v.Texto());
            }
        return s;
    };
    auto porTexto = [&](const std::string& clausula) {
        MYSQL* m = origen.Mysql();
        const std::string q = "SELECT * FROM " + clausula;
        EXPECT_EQ(mysql_real_query(m, q.data(), q.size()), 0) << mysql_error(m);
        std::unique_ptr<MYSQL_RES, void (*)(MYSQL_RES*)> r(mysql_store_result(m), mysql_free_result);
        std::string s;
        const unsigned n = mysql_num_fields(r.get());
        const MYSQL_FIELD* f = mysql_fetch_fields(r.get());
        for (unsigned i = 0; i < n; ++i) s += (i ? "," : "") + std::string(f[i].name, f[i].name_length);
        while (MYSQL_ROW fila = mysql_fetch_row(r.get()))
            for (unsigned i = 0; i < n; ++i) s += " " + std::string(fila[i] ? fila[i] : "NULL");
        return s;
    };
    std::vector<RefRecordset> holders(tablas);
    for (int id = 1; id <= 3; ++id)
        for (size_t t = 0; t < tablas; ++t) {
            // Forwards, then backwards: each table comes after another each time.
            const size_t k = id == 2 ? tablas - 1 - t : t;
            const std::string clausula = "t" + std::to_string(k + 1) + " WHERE Id=" + std::to_string(id);
            SCOPED_TRACE(clausula);
            EXPECT_EQ(porBasesDD(holders[k], clausula), porTexto(clausula));
            // The same holder again, another Id: one row, then none.
            RefRecordset& otro = holders[(k + 1) % tablas];
            const std::string varias = "t" + std::to_string(k + 1) + " WHERE Id>=" + std::to_string(id);
            EXPECT_EQ(porBasesDD(otro, varias), porTexto(varias));
            EXPECT_EQ(porBasesDD(otro, clausula + " AND Id=9"), porTexto(clausula + " AND Id=9"));
        }
}

// A row added to a recordset that has rows goes after them and is the one
// read, even when the recordset kept the room of a longer result before.
TEST_F(BasesDDPrueba, FilaNuevaTrasLasLeidasNoTomaLoQueQuedoDeOtraLectura) {
    const std::string esquema = "CREATE TABLE t (Id INT PRIMARY KEY, Nota VARCHAR(40));";
    espejo.Ejecuta(esquema + "INSERT INTO t VALUES (1, 'uno uno uno uno'), (2, 'dos dos dos dos'), (3, NULL)");
    origen.Ejecuta(esquema + "INSERT INTO t VALUES (7, 'siete siete siete')");
    RefRecordset fuente, destino;
    ASSERT_TRUE(Consulta(*bo, fuente, co, "t WHERE Id=7"));
    // Three rows, then a holder refilled twice: the first recordset comes back with one row.
    ASSERT_TRUE(Consulta(*be, destino, ce, "t WHERE Id>=1"));
    ASSERT_TRUE(Consulta(*be, destino, ce, "t WHERE Id=2"));
    ASSERT_TRUE(Consulta(*be, destino, ce, "t WHERE Id=1"));
    destino->AddNew();
    be->CopiaRegistro(fuente, destino, "");
    destino->Update();
    EXPECT_EQ(destino->RecordCount(), 2);
    EXPECT_EQ(destino->Fields()("Id").Value(), Valor(int64_t{7}));
    EXPECT_EQ(destino->Fields()("Nota").Value(), Valor("siete siete siete"));
    destino->MoveNext();
    EXPECT_TRUE(destino->Eof());
    EXPECT_EQ(prueba::Consulta(espejo.Mysql(), "SELECT Id FROM t WHERE Nota='siete siete siete'").size(), 1u);
}

// Every clause gives the rows the text protocol gives for it as written,
// the first time and again from the kept statement.
TEST_F(BasesDDPrueba, ParametrosDanLoMismoQueElTextoTalCual) {
    origen.Ejecuta(
        "CREATE TABLE tickets (Id INT PRIMARY KEY, Fecha DATETIME, Dia DATE, Nombre VARCHAR(20) CHARACTER SET latin1,"
        " Codigo VARCHAR(10), Total DECIMAL(10,2), Grande BIGINT UNSIGNED, Medida FLOAT);"
        "INSERT INTO tickets VALUES"
        " (1, '2024-01-31 00:00:00', '2024-01-31', 'ñandú', '5', 5.00, 0, 0.5),"
        " (2, '2024-01-31 23:59:59', '2024-02-01', 'Ñandú ', '05', 4.99, 18446744073709551615, 5),"
        " (3, '2024-02-01 00:00:00', '2024-02-29', 'nandu', '5abc', 5.01, 9223372036854775808, 1e30),"
        " (4, '2024-01-30 23:59:59', NULL, NULL, 'x', -5, 7, -0.5),"
        " (5, '2024-02-01 12:00:00', '2023-12-31', 'O''Brien', '', 0, 1, NULL)");
    const char* clausulas[] = {
        "tickets WHERE Fecha>='2024-01-31' AND Fecha<='2024-02-01' ORDER BY Id",
        "tickets WHERE Fecha>='2024-01-31 00:00:00' AND Fecha<='2024-01-31 23:59:59' ORDER BY Id",
        "tickets WHERE Dia>='2024-02-01' AND Dia<'2024-03-01' ORDER BY Id",
        "tickets WHERE Fecha>20240131 ORDER BY Id",
        "tickets WHERE Nombre='ÑANDÚ' ORDER BY Id",
        "tickets WHERE Nombre='O''Brien'",
        "tickets WHERE Codigo=5 ORDER BY Id",
        "tickets WHERE Codigo='05' OR Codigo='x' ORDER BY Id",
        "tickets WHERE Total=5 OR Total<-4 ORDER BY Id",
        "tickets WHERE Total>'4.995' ORDER BY Id",
        "tickets WHERE Grande>-1 AND Grande>=9223372036854775807 ORDER BY Id",
        "tickets WHERE Grande=18446744073709551615",
        "tickets WHERE Medida>=5 OR Medida=-0.5 ORDER BY Id",
        "tickets WHERE Id<>3 AND Id!=1 AND NOT Id<=>4 ORDER BY Id",
        "tickets WHERE Fecha<'2024-02-01' ORDER BY Id LIMIT 2",
    };
    for (int vuelta = 0; vuelta < 2; ++vuelta)
        for (const char* c : clausulas) {
            SCOPED_TRACE(c);
            EXPECT_EQ(IdsPorBasesDD(*bo, co, c), IdsPorTexto(origen.Mysql(), c));
        }
}

// Column names, then each row's values, of a query through BasesDD...
std::string NombresYValores(BasesDD& b, RefConexion& cn, const std::string& clausula, const std::string& campos) {
    RefRecordset rs;
    Consulta(b, rs, cn, clausula, campos);
    std::string s;
    const int32_t n = rs->Fields().Count();
    for (int32_t i = 0; i < n; ++i) s += (i ? "," : "") + rs->Fields().Item(i).Name();
    for (; !rs->Eof(); rs->MoveNext()) {
        s += " |";
        for (int32_t i = 0; i < n; ++i) s += " " + rs->Fields().Item(i).Value().Texto();
    }
    return s;
}

// ...and through the text protocol, the query as written.
std::string NombresYValoresPorTexto(MYSQL* m, const std::string& clausula, const std::string& campos) {
    const std::string sql = "SELECT " + campos + " FROM " + clausula;
    EXPECT_EQ(mysql_real_query(m, sql.data(), sql.size()), 0) << mysql_error(m);
    std::unique_ptr<MYSQL_RES, void (*)(MYSQL_RES*)> r(mysql_store_result(m), mysql_free_result);
    if (!r) return mysql_error(m);
    std::string s;
    const unsigned n = mysql_num_fields(r.get());
    const MYSQL_FIELD* f = mysql_fetch_fields(r.get());
    for (unsigned i = 0; i < n; ++i) s += (i ? "," : "") + std::string(f[i].name, f[i].name_length);
    while (MYSQL_ROW fila = mysql_fetch_row(r.get())) {
        s += " |";
        for (unsigned i = 0; i < n; ++i) s += " " + std::string(fila[i] ? fila[i] : "");
    }
    return s;
}

// Whatever the kept statement's parameters, a query comes back with the
// names and values it has as written, the first time and from the cache.
TEST_F(BasesDDPrueba, ConsultaGuardadaDaLosNombresYValoresDelTexto) {
    origen.Ejecuta("CREATE TABLE tickets (Id INT PRIMARY KEY, Nota VARCHAR(10));"
                   "INSERT INTO tickets VALUES (1, 'uno'), (2, 'dos')");
    struct Caso {
        const char* clausula;
        const char* campos = "*";
    };
    const Caso casos[] = {
        {"(VALUES (1=1, 'a'='a', 2<3)) AS v"},
        {"(VALUES (1=1), (1=2)) AS v"},
        {"(values (5>=5, 'x'<>'y')) AS v"},
        {"tickets, (VALUES (7=7)) AS v WHERE Id=1"},
        {"tickets WHERE Id IN (VALUES (1), (2)) AND Nota='dos'"},
        {"tickets WHERE Id=2 LIMIT 1"},
        {"tickets WHERE Nota='uno'", "Id, Id=1, Nota='uno', Nota"},
        {"DUAL WHERE 1=1", "1=1, 'a'<'b'"},
    };
    for (int vuelta = 0; vuelta < 2; ++vuelta)
        for (const auto& c : casos) {
            SCOPED_TRACE(c.clausula);
            EXPECT_EQ(NombresYValores(*bo, co, c.clausula, c.campos),
                      NombresYValoresPorTexto(origen.Mysql(), c.clausula, c.campos));
        }
}

TEST_F(BasesDDPrueba, ConsultaGuardadaSigueAlDiaConLaTabla) {
    origen.Ejecuta("CREATE TABLE tickets (Id INT PRIMARY KEY, Nota MEDIUMTEXT CHARACTER SET utf8mb4);"
                   "INSERT INTO tickets VALUES (1, 'a')");
    espejo.Ejecuta("CREATE TABLE tickets (Id INT PRIMARY KEY, Nota TEXT, Otra MEDIUMTEXT)");
    // The column names, then each row's Id and the length of its last column.
    auto lee = [&](int id) {
        RefRecordset rs;
        if (!Consulta(*bo, rs, co, "tickets WHERE Id>=" + std::to_string(id) + " ORDER BY Id")) return std::string("-");
        std::string s;
        const int32_t n = rs->Fields().Count();
        for (int32_t i = 0; i < n; ++i) s += rs->Fields().Item(i).Name() + (i + 1 < n ? "," : "");
        for (; !rs->Eof(); rs->MoveNext())
            s += " " + rs->Fields()("Id").Value().Texto() + ":" +
                 std::to_string(rs->Fields().Item(n - 1).Value().Texto().size());
        return s;
    };
    EXPECT_EQ(lee(1), "Id,Nota 1:1");
    // Rows longer than any before, then shorter ones: each result whole.
    origen.Ejecuta("INSERT INTO tickets VALUES (2, REPEAT('ñ', 70000)), (3, 'bb')");
    EXPECT_EQ(lee(1), "Id,Nota 1:1 2:140000 3:2");
    EXPECT_EQ(lee(3), "Id,Nota 3:2");
    EXPECT_EQ(lee(4), "-");
    EXPECT_EQ(Guardadas(co), 1u);

    // A column renamed, then one more: the names and columns of now.
    origen.Ejecuta("ALTER TABLE tickets CHANGE Nota Otra MEDIUMTEXT CHARACTER SET utf8mb4");
    RefRecordset ro, re;
    ASSERT_TRUE(Consulta(*bo, ro, co, "tickets WHERE Id>=3 ORDER BY Id"));
    EXPECT_EQ(ro->Fields().Item(1).Name(), "Otra");
    ASSERT_FALSE(Consulta(*be, re, ce, "tickets WHERE Id=3 LIMIT 1"));
    re->AddNew();
    be->CopiaRegistro(ro, re, "");
    re->Update();
    EXPECT_EQ(prueba::Consulta(espejo.Mysql(), "SELECT Id, Nota, Otra FROM tickets"),
              (std::vector<prueba::Fila>{{"3", std::nullopt, "bb"}}));
    EXPECT_EQ(lee(3), "Id,Otra 3:2");
    origen.Ejecuta("ALTER TABLE tickets ADD Fecha DATE FIRST");
    EXPECT_EQ(lee(3), "Fecha,Id,Otra 3:2");
    EXPECT_EQ(lee(2), "Fecha,Id,Otra 2:140000 3:2");
}

// A column retyped under the kept statement, the same name and count: its
// values are read as the type it has now, never as the one it had.
TEST_F(BasesDDPrueba, ConsultaGuardadaLeeLasColumnasConSuTipoDeAhora) {
    origen.Ejecuta("CREATE TABLE tickets (Id INT PRIMARY KEY, Nota VARCHAR(10) CHARACTER SET latin1, Cantidad INT,"
                   " Grande BIGINT); INSERT INTO tickets VALUES (1, 'ñandú', 2, 7)");
    struct Paso {
        const char* cambio;  // what changes before the query runs again
        Valor nota, cantidad, grande;
    };
    const Paso pasos[] = {
        {"", Valor("ñandú"), Valor(int64_t{2}), Valor(int64_t{7})},
        {"ALTER TABLE tickets MODIFY Nota VARCHAR(10) CHARACTER SET utf8mb4", Valor("ñandú"), Valor(int64_t{2}),
         Valor(int64_t{7})},
        {"ALTER TABLE tickets MODIFY Cantidad DOUBLE; UPDATE tickets SET Cantidad=2.5", Valor("ñandú"), Valor(2.5),
         Valor(int64_t{7})},
        {"ALTER TABLE tickets MODIFY Grande BIGINT UNSIGNED; UPDATE tickets SET Grande=18446744073709551615",
         Valor("ñandú"), Valor(2.5), Valor(uint64_t{18446744073709551615u})},
        {"ALTER TABLE tickets MODIFY Nota VARBINARY(10)", Valor("ñandú"), Valor(2.5),
         Valor(uint64_t{18446744073709551615u})},
    };
    RefRecordset rs;
    for (const auto& p : pasos) {
        SCOPED_TRACE(p.cambio);
        if (*p.cambio) origen.Ejecuta(p.cambio);
        ASSERT_TRUE(Consulta(*bo, rs, co, "tickets WHERE Id=1"));
        EXPECT_EQ(rs->Fields()("Nota").Value(), p.nota);
        EXPECT_EQ(rs->Fields()("Cantidad").Value(), p.cantidad);
        EXPECT_EQ(rs->Fields()("Grande").Value(), p.grande);
    }
    EXPECT_EQ(Guardadas(co), 1u);
}

// A lookup that finds nothing lays the retyped columns out without reading
// a row. The recordset it filled, taken again by the same query, reads the
// row where its columns are now, not where an earlier read of the
// statement put them (that recordset still held elsewhere).
TEST_F(BasesDDPrueba, FilaTrasUnaConsultaVaciaSeLeeConLosTiposDeAhora) {
    origen.Ejecuta("CREATE TABLE tickets (Id INT PRIMARY KEY, Cantidad INT); INSERT INTO tickets VALUES (1, 2)");
    RefRecordset rs;
    ASSERT_TRUE(Consulta(*bo, rs, co, "tickets WHERE Id=1"));
    const RefRecordset antes = rs;  // never let go of, so never taken again
    EXPECT_EQ(rs->Fields()("Cantidad").Value(), Valor(int64_t{2}));
    origen.Ejecuta("ALTER TABLE tickets MODIFY Cantidad DOUBLE; UPDATE tickets SET Cantidad=2.5");
    ASSERT_FALSE(Consulta(*bo, rs, co, "tickets WHERE Id=2"));
    ASSERT_FALSE(Consulta(*bo, rs, co, "tickets WHERE Id=3"));  // lets go of the one that found nothing
    ASSERT_TRUE(Consulta(*bo, rs, co, "tickets WHERE Id=1"));
    EXPECT_EQ(rs->Fields()("Cantidad").Value(), Valor(2.5));
    EXPECT_EQ(antes->Fields()("Cantidad").Value(), Valor(int64_t{2}));
    EXPECT_EQ(Guardadas(co), 1u);
}

TEST_F(BasesDDPrueba, ConsultaGuardadaRechazadaLlevaNumeroYMensajeDelServidor) {
    origen.Ejecuta("CREATE TABLE ticketsdetalle (Id INT PRIMARY KEY, IdKardex INT)");
    // The server quotes the text it was given, literals included.
    const char* clausulas[] = {
        "ticketsdetalle WHERE Id='ab' AND AND IdKardex=7",
        "ticketsdetalle WHERE Id=1 AND Nada='x'",
        "noexiste WHERE Id=2 LIMIT 1",
    };
    for (int vuelta = 0; vuelta < 2; ++vuelta)
        for (const char* c : clausulas) {
            SCOPED_TRACE(c);
            RefRecordset rs;
            RechazadaComoEnElServidor(rs, c);
        }
    EXPECT_EQ(Guardadas(co), 0u);
    // A kept statement whose table went away: the server's own words again.
    origen.Ejecuta("CREATE TABLE tickets (Id INT PRIMARY KEY)");
    RefRecordset rs;
    EXPECT_FALSE(Consulta(*bo, rs, co, "tickets WHERE Id=1 LIMIT 1"));
    EXPECT_EQ(Guardadas(co), 1u);
    origen.Ejecuta("DROP TABLE tickets");
    RechazadaComoEnElServidor(rs, "tickets WHERE Id=2 LIMIT 1");
    EXPECT_EQ(Guardadas(co), 0u);
    origen.Ejecuta("CREATE TABLE tickets (Id INT PRIMARY KEY); INSERT INTO tickets VALUES (2)");
    EXPECT_TRUE(Consulta(*bo, rs, co, "tickets WHERE Id=2 LIMIT 1"));
}

TEST_F(BasesDDPrueba, ConsultasGuardadasTienenLimite) {
    origen.Ejecuta("CREATE TABLE tickets (Id INT PRIMARY KEY, Venta INT); INSERT INTO tickets VALUES (1, 10)");
    const size_t limite = mktv5::CacheConsultas::Limite;
    RefRecordset rs;
    for (size_t i = 0; i < limite + 8; ++i) {
        SCOPED_TRACE(i);
        // Another text each time: LIMIT's number stays in it.
        EXPECT_TRUE(Consulta(*bo, rs, co, "tickets WHERE Id=1 LIMIT " + std::to_string(i + 1)));
        EXPECT_EQ(Guardadas(co), std::min(i + 1, limite));
    }
    EXPECT_TRUE(Consulta(*bo, rs, co, "tickets WHERE Id=1 LIMIT 1"));  // closed earlier, prepared again
    EXPECT_EQ(rs->Fields()("Venta").Value(), Valor(int64_t{10}));
    EXPECT_EQ(Guardadas(co), limite);
}

TEST_F(BasesDDPrueba, ConexionPerdidaConConsultaGuardadaEsUnError) {
    RefRecordset rs;
    ASSERT_TRUE(Consulta(*bo, rs, co, "DUAL WHERE 1=1", "CONNECTION_ID() AS id"));
    ASSERT_EQ(Guardadas(co), 1u);
    PerdidaAlConsultar(rs, "DUAL WHERE 1=2", "CONNECTION_ID() AS id");
}

} // namespace
