#include <gtest/gtest.h>
#include <mysql.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "components/BasesDD.h"
#include "mktv5/Componentes.h"
#include "mktv5/ConexionMySQL.h"
#include "platform/Automatizacion.h"
#include "tests/apoyo/BaseDePrueba.h"
#include "tests/apoyo/BasesDDDePrueba.h"

using mktv5::BasesDD;
using plataforma::Ref;
using plataforma::Valor;
using RefRecordset = BasesDD::RefRecordset;
using RefConexion = BasesDD::RefConexion;

namespace {

Ref<BasesDD> NuevaBase() {
    std::shared_ptr<plataforma::Objeto> o(mktv5::NuevoBasesDD());
    return plataforma::Como<BasesDD>(o);
}

Ref<BasesDD> BaseDePrueba(const std::string& base) {
    auto b = NuevaBase();
    prueba::ApuntaAlServidor(*b, base);
    return b;
}

RefConexion Conecta(BasesDD& b) {
    RefConexion cn;
    bool exito = false;
    b.AbreConexion(cn, b.BaseDatos(), true, true, false, exito);
    EXPECT_TRUE(exito) << b.UltimoFallo().Number() << " " << b.UltimoFallo().Description();
    return cn;
}

bool Consulta(BasesDD& b, RefRecordset& rs, RefConexion& cn, const std::string& clausula,
              const std::string& campos = "*") {
    bool encontrado = false;
    b.AbreConsulta(rs, cn, clausula, campos, false, encontrado);
    return encontrado;
}

// What a description raised by the server says for `sql`, straight from the connector.
std::pair<unsigned, std::string> ErrorDirecto(MYSQL* m, const std::string& sql) {
    SCOPED_TRACE(sql);
    MYSQL_STMT* st = mysql_stmt_init(m);
    int r = mariadb_stmt_execute_direct(st, sql.data(), sql.size());
    std::pair<unsigned, std::string> e{mysql_stmt_errno(st), mysql_stmt_error(st)};
    mysql_stmt_close(st);
    EXPECT_NE(r, 0);
    return e;
}

// The bytes of a FLOAT or DOUBLE column through the binary protocol, row by row
// ("NULL" for null): text and numeric comparison both hide the sign of zero.
std::vector<std::string> BitsDeReales(MYSQL* m, const std::string& sql, bool doble) {
    MYSQL_STMT* st = mysql_stmt_init(m);
    std::vector<std::string> filas;
    if (mysql_stmt_prepare(st, sql.data(), sql.size()) || mysql_stmt_execute(st)) {
        ADD_FAILURE() << mysql_stmt_error(st);
        mysql_stmt_close(st);
        return filas;
    }
    unsigned char buf[8] = {};
    my_bool nulo = 0;
    MYSQL_BIND b{};
    b.buffer_type = doble ? MYSQL_TYPE_DOUBLE : MYSQL_TYPE_FLOAT;
    b.buffer = buf;
    b.is_null = &nulo;
    mysql_stmt_bind_result(st, &b);
    while (mysql_stmt_fetch(st) == 0) {
        if (nulo) {
            filas.push_back("NULL");
            continue;
        }
        std::string h;
        char x[3];
        for (int i = 0; i < (doble ? 8 : 4); ++i) {
            std::snprintf(x, sizeof x, "%02x", buf[i]);
            h += x;
        }
        filas.push_back(h);
    }
    mysql_stmt_close(st);
    return filas;
}

std::string Texto(const std::optional<std::string>& v) { return v ? *v : "NULL"; }

class BasesDDPrueba : public ::testing::Test {
protected:
    prueba::BaseTemporal origen{"bdd_origen"}, espejo{"bdd_espejo"};
    Ref<BasesDD> bo = BaseDePrueba(origen.Nombre()), be = BaseDePrueba(espejo.Nombre());
    RefConexion co, ce;

    void SetUp() override {
        co = Conecta(*bo);
        ce = Conecta(*be);
        ASSERT_FALSE(co.Vacio());
        ASSERT_FALSE(ce.Vacio());
    }
    void TearDown() override {
        bo->CierraConexion(co);
        bo->CierraConexion(ce);
    }

    // The query on the origin fails with the very number and text the server
    // gives for it.
    void RechazadaComoEnElServidor(RefRecordset& rs, const std::string& clausula) {
        auto [numero, mensaje] = ErrorDirecto(origen.Mysql(), "SELECT * FROM " + clausula);
        try {
            Consulta(*bo, rs, co, clausula);
            ADD_FAILURE() << "la consulta no falló";
        } catch (const plataforma::Error& e) {
            EXPECT_EQ(e.Number(), static_cast<int32_t>(numero));
            EXPECT_EQ(e.Description(), mensaje);
        }
    }

    // The server ends the origin connection, whose id is in `rs`; the next
    // query must say it was lost.
    void PerdidaAlConsultar(RefRecordset& rs, const std::string& clausula, const std::string& campos) {
        prueba::Ejecuta(origen.Mysql(), "KILL " + rs->Fields()("id").Value().Texto());
        try {
            Consulta(*bo, rs, co, clausula, campos);
            ADD_FAILURE() << "la conexión perdida no se notó";
        } catch (const plataforma::Error& e) {
            EXPECT_TRUE(e.Number() == 2006 || e.Number() == 2013 || e.Number() == 1927) << e.Number();
            EXPECT_FALSE(e.Description().empty());
        }
    }

    // Copies every origin row of `tabla` that the mirror lacks, as the sales
    // copy does: existence query, AddNew, CopiaRegistro, Update. Returns how many.
    int Copia(const std::string& tabla) {
        RefRecordset ro, re;
        Consulta(*bo, ro, co, tabla + " ORDER BY Id");
        int copiadas = 0;
        while (!ro->Eof()) {
            if (!Consulta(*be, re, ce, tabla + " WHERE Id=" + ro->Fields()("Id").Value().Texto() + " LIMIT 1")) {
                re->AddNew();
                be->CopiaRegistro(ro, re, "");
                re->Update();
                ++copiadas;
            }
            ro->MoveNext();
        }
        bo->CierraConsulta(ro);
        bo->CierraConsulta(re);
        return copiadas;
    }

    // Rows of `tabla` whose `expr` differs between origin and mirror, NULL-safe.
    long Diferentes(const std::string& tabla, const std::string& expr) {
        auto columna = [&](const std::string& lado) {
            std::string e = expr;
            for (size_t p; (p = e.find("{}")) != std::string::npos;) e.replace(p, 2, lado + ".v");
            return e;
        };
        std::string sql = "SELECT COUNT(*) FROM `" + origen.Nombre() + "`." + tabla + " o LEFT JOIN `" +
                          espejo.Nombre() + "`." + tabla + " e USING (Id) WHERE e.Id IS NULL OR NOT (" +
                          columna("o") + " <=> " + columna("e") + ")";
        return std::stol(Texto(prueba::Escalar(origen.Mysql(), sql)));
    }
};

// ---- values copied exactly, type by type

struct CasoTipo {
    std::string tipo;
    std::vector<std::string> valores;  // SQL literals; a NULL row is added to each
    enum { Texto, Float, Double } comparacion = Texto;
};

TEST_F(BasesDDPrueba, CopiaCadaTipoByteAByte) {
    std::string modo = Texto(prueba::Escalar(origen.Mysql(), "SELECT @@GLOBAL.sql_mode"));
    bool fechaCero = modo.find("NO_ZERO_DATE") == std::string::npos;
    std::vector<std::string> fechas = {"'1000-01-01'", "'9999-12-31'", "'2024-02-29'"};
    std::vector<std::string> marcas = {"'1970-01-01 00:00:01.000000'", "'2038-01-19 03:14:07.999999'",
                                       "'2010-03-05 10:20:30.000001'"};
    if (fechaCero) {
        fechas.push_back("'0000-00-00'");
        marcas.push_back("'0000-00-00 00:00:00'");
    }
    const std::string largo = "REPEAT(x'00FF10', 70000)";  // past any small first buffer

    const std::vector<CasoTipo> casos = {
        {"FLOAT", {"1.234567", "-0e0", "0", "1e-45", "3.4028234663852886e38", "-3.4028234663852886e38"}, CasoTipo::Float},
        {"DOUBLE", {"1.2345678901234567", "-0e0", "4.9e-324", "1.7976931348623157e308", "-2.2250738585072014e-308"},
         CasoTipo::Double},
        {"DECIMAL(65,30)",
         {"99999999999999999999999999999999999.999999999999999999999999999999",
          "-99999999999999999999999999999999999.999999999999999999999999999999",
          "0.000000000000000000000000000001", "0"}},
        {"DECIMAL(10,2) UNSIGNED", {"12345678.90", "0.01"}},
        {"TINYINT", {"-128", "127", "0"}},
        {"TINYINT UNSIGNED", {"255"}},
        {"SMALLINT", {"-32768", "32767"}},
        {"MEDIUMINT", {"-8388608", "8388607"}},
        {"MEDIUMINT UNSIGNED", {"16777215"}},
        {"INT", {"-2147483648", "2147483647"}},
        {"INT UNSIGNED", {"4294967295"}},
        {"BIGINT", {"-9223372036854775808", "9223372036854775807"}},
        {"BIGINT UNSIGNED", {"18446744073709551615", "0"}},
        {"DATE", fechas},
        {"TIME", {"'-838:59:59'", "'838:59:59'", "'00:00:00'"}},
        {"TIME(6)", {"'-838:59:59.000000'", "'838:59:59.999999'", "'-00:00:00.000001'", "'23:59:59.5'"}},
        {"DATETIME(6)", {"'1000-01-01 00:00:00.000000'", "'9999-12-31 23:59:59.999999'", "'2020-01-01 00:00:00.000001'"}},
        {"DATETIME", {"'2010-03-05 23:59:59'"}},
        {"TIMESTAMP(6) NULL", marcas},
        {"YEAR", {"1901", "2155", "0"}},
        {"BIT(1)", {"b'0'", "b'1'"}},
        {"BIT(64)", {"b'1111111111111111111111111111111111111111111111111111111111111111'", "b'0'",
                     "b'1000000000000000000000000000000000000000000000000000000000000001'"}},
        {"BIT(12)", {"b'101000000001'"}},
        {"BINARY(4)", {"x'00000000'", "x'00'", "''", "x'FF00FF01'"}},
        {"VARBINARY(16)", {"x'00'", "''", "x'0001000200'"}},
        {"BLOB", {"''", "x'000000'", "x'FF00FE'"}},
        {"LONGBLOB", {largo, "x'00'"}},
        {"CHAR(10)", {"'a  '", "'😀'", "''", "'  b'"}},
        {"VARCHAR(20)", {"'a  '", "'😀 '", "''", "' '"}},
        {"TEXT", {"'😀  '", "''", "CONCAT('a', CHAR(0 USING utf8mb4), 'b')", "REPEAT('ñ😀', 10000)"}},
        {"VARCHAR(10) CHARACTER SET latin1", {"'ñáü€ '", "''"}},
        {"ENUM('a','b','😀')", {"'a'", "'😀'"}},
        {"SET('x','y','z')", {"'x,z'", "''", "'x,y,z'"}},
        {"JSON", {"'{\"a\": [1, 2.5, \"😀\"], \"b\": null}'", "'[]'", "'\"\"'"}},
    };

    for (size_t n = 0; n < casos.size(); ++n) {
        const auto& c = casos[n];
        SCOPED_TRACE(c.tipo);
        std::string tabla = "t" + std::to_string(n);
        std::string crea = "CREATE TABLE " + tabla + " (Id INT PRIMARY KEY, v " + c.tipo + ")";
        origen.Ejecuta(crea);
        espejo.Ejecuta(crea);
        std::string filas;
        for (size_t i = 0; i < c.valores.size(); ++i)
            filas += "(" + std::to_string(i + 1) + "," + c.valores[i] + "),";
        origen.Ejecuta("INSERT INTO " + tabla + " VALUES " + filas + "(0, NULL)");

        EXPECT_EQ(Copia(tabla), static_cast<int>(c.valores.size() + 1));
        if (c.comparacion == CasoTipo::Texto) {
            EXPECT_EQ(Diferentes(tabla, "HEX(CONCAT({}))"), 0);
        } else {
            EXPECT_EQ(Diferentes(tabla, "{}"), 0);
            std::string sql = "SELECT v FROM " + tabla + " ORDER BY Id";
            bool doble = c.comparacion == CasoTipo::Double;
            EXPECT_EQ(BitsDeReales(espejo.Mysql(), sql, doble), BitsDeReales(origen.Mysql(), sql, doble));
        }
        EXPECT_EQ(Texto(prueba::Escalar(espejo.Mysql(), "SELECT COUNT(*) FROM " + tabla + " WHERE v IS NULL")), "1");
    }
}

// ---- what the program reads through Fields

TEST_F(BasesDDPrueba, LeeLosValoresConSuTipo) {
    origen.Ejecuta(
        "CREATE TABLE v (Id INT PRIMARY KEY, e INT, g BIGINT UNSIGNED, f FLOAT, d DOUBLE, m DECIMAL(12,4),"
        " s VARCHAR(10), vacio VARCHAR(10), nulo VARCHAR(10), bin VARBINARY(4), fe DATE, h TIME(6),"
        " fh DATETIME(6), ts TIMESTAMP NULL, y YEAR, b BIT(9));"
        "INSERT INTO v VALUES (7, -5, 18446744073709551615, 1.5, 0.1, -12.3400, 'ñ😀 ', '', NULL,"
        " x'00FF', '2010-03-05', '-838:59:59.000001', '2010-03-05 10:20:30.000001',"
        " '2038-01-19 03:14:07', 2024, b'100000001')");
    using FH = plataforma::FechaHora;
    struct Caso {
        const char* campo;
        Valor esperado;
    };
    const Caso casos[] = {
        {"Id", Valor(int64_t{7})},
        {"E", Valor(int64_t{-5})},  // names without regard to case
        {"g", Valor(uint64_t{18446744073709551615u})},
        {"f", Valor(1.5)},
        {"d", Valor(0.1)},
        {"m", Valor("-12.3400")},
        {"s", Valor("ñ😀 ")},
        {"vacio", Valor("")},
        {"nulo", Valor()},
        {"bin", Valor(std::string("\0\xFF", 2))},
        {"fe", Valor(FH{FH::Clase::Fecha, 2010, 3, 5, 0, 0, 0, 0, false})},
        {"h", Valor(FH{FH::Clase::Hora, 0, 0, 0, 838, 59, 59, 1, true})},
        {"fh", Valor(FH{FH::Clase::FechaHora, 2010, 3, 5, 10, 20, 30, 1, false})},
        {"ts", Valor(FH{FH::Clase::FechaHora, 2038, 1, 19, 3, 14, 7, 0, false})},
        {"y", Valor(int64_t{2024})},
        {"b", Valor(uint64_t{257})},
    };
    RefRecordset rs;
    ASSERT_TRUE(Consulta(*bo, rs, co, "v WHERE Id=7 LIMIT 1"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        EXPECT_EQ(rs->Fields()(c.campo).Value(), c.esperado);
    }
    EXPECT_TRUE(rs->Fields()("nulo").Value().EsNulo());
    EXPECT_EQ(rs->Fields().Item(0).Name(), "Id");
    EXPECT_EQ(rs->Fields().Count(), 16);
    try {
        rs->Fields()("NoExiste");
        ADD_FAILURE() << "un campo inexistente no falla";
    } catch (const plataforma::Error& e) {
        EXPECT_EQ(e.Number(), 3265);
        EXPECT_NE(e.Description().find("NoExiste"), std::string::npos);
    }
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    EXPECT_THROW(rs->Fields()("Id").Value(), plataforma::Error);
}

// ---- mirror tables that differ from the origin's

TEST_F(BasesDDPrueba, CopiaPorNombreConOtroOrdenDefectoYColumnaGenerada) {
    origen.Ejecuta(
        "CREATE TABLE ticketsdetalle (Id INT PRIMARY KEY, IdTicket INT, Cantidad DECIMAL(10,3),"
        " Precio DOUBLE, Doble DOUBLE AS (Precio * 2) VIRTUAL, Nombre VARCHAR(20));"
        "INSERT INTO ticketsdetalle (Id, IdTicket, Cantidad, Precio, Nombre) VALUES"
        " (1, 10, 1.5, 2.25, 'uno'), (2, 10, NULL, 3, NULL)");
    espejo.Ejecuta(
        "CREATE TABLE ticketsdetalle (nombre VARCHAR(20), Nota VARCHAR(10) NOT NULL DEFAULT 'espejo',"
        " Doble DOUBLE AS (Precio * 2) STORED, precio DOUBLE, IDTICKET INT, cantidad DECIMAL(10,3),"
        " Id INT PRIMARY KEY)");
    EXPECT_EQ(Copia("ticketsdetalle"), 2);
    auto filas = prueba::Consulta(espejo.Mysql(),
                                  "SELECT Id, IdTicket, Cantidad, Precio, Doble, Nombre, Nota FROM ticketsdetalle ORDER BY Id");
    ASSERT_EQ(filas.size(), 2u);
    EXPECT_EQ(filas[0], (prueba::Fila{"1", "10", "1.500", "2.25", "4.5", "uno", "espejo"}));
    EXPECT_EQ(filas[1], (prueba::Fila{"2", "10", std::nullopt, "3", "6", std::nullopt, "espejo"}));
    EXPECT_EQ(Copia("ticketsdetalle"), 0);  // a second run finds everything
}

TEST_F(BasesDDPrueba, ColumnaQueFaltaEnElEspejoNoInsertaNada) {
    origen.Ejecuta("CREATE TABLE tickets (Id INT PRIMARY KEY, Venta INT, Sobra INT);"
                   "INSERT INTO tickets VALUES (1, 100, 5)");
    espejo.Ejecuta("CREATE TABLE tickets (Id INT PRIMARY KEY, Venta INT)");
    RefRecordset ro, re;
    ASSERT_TRUE(Consulta(*bo, ro, co, "tickets"));
    ASSERT_FALSE(Consulta(*be, re, ce, "tickets WHERE Id=1 LIMIT 1"));
    re->AddNew();
    try {
        be->CopiaRegistro(ro, re, "");
        ADD_FAILURE() << "la columna que falta no se notó";
    } catch (const plataforma::Error& e) {
        EXPECT_NE(e.Description().find("«tickets»"), std::string::npos) << e.Description();
        EXPECT_NE(e.Description().find("«Sobra»"), std::string::npos) << e.Description();
    }
    EXPECT_EQ(Texto(prueba::Escalar(espejo.Mysql(), "SELECT COUNT(*) FROM tickets")), "0");
}

TEST_F(BasesDDPrueba, IdCeroEnAutoIncrementSigueSiendoCero) {
    const char* crea = "CREATE TABLE historicoalmacen (Id INT AUTO_INCREMENT PRIMARY KEY, Cantidad INT)";
    origen.Ejecuta(std::string("SET SESSION sql_mode=CONCAT(@@sql_mode, ',NO_AUTO_VALUE_ON_ZERO');") + crea +
                   "; INSERT INTO historicoalmacen VALUES (0, 7), (5, 8)");
    espejo.Ejecuta(crea);
    EXPECT_EQ(Copia("historicoalmacen"), 2);
    auto filas = prueba::Consulta(espejo.Mysql(), "SELECT Id, Cantidad FROM historicoalmacen ORDER BY Id");
    EXPECT_EQ(filas, (std::vector<prueba::Fila>{{"0", "7"}, {"5", "8"}}));
}

// ---- queries

TEST_F(BasesDDPrueba, EncontradoYRecordCount) {
    origen.Ejecuta("CREATE TABLE tickets (Id INT PRIMARY KEY, Venta INT);"
                   "INSERT INTO tickets VALUES (1, 10), (2, 20), (3, 30), (4, 40)");
    struct Caso {
        const char* clausula;
        int filas;
    };
    const Caso casos[] = {
        {"tickets WHERE Id=99 LIMIT 1", 0},
        {"tickets WHERE Id=2 LIMIT 1", 1},
        {"tickets ORDER BY Venta DESC", 4},
        {"tickets WHERE Id=3 LIMIT 1", 1},
        {"tickets WHERE Id<0", 0},
    };
    RefRecordset rs;  // one holder, refilled by each query
    for (const auto& c : casos) {
        SCOPED_TRACE(c.clausula);
        bool encontrado = c.filas == 0;  // the flag is set, whatever it held
        bo->AbreConsulta(rs, co, c.clausula, "*", false, encontrado);
        EXPECT_EQ(encontrado, c.filas > 0);
        EXPECT_EQ(rs->RecordCount(), c.filas);
        int vistas = 0;
        for (; !rs->Eof(); rs->MoveNext()) ++vistas;
        EXPECT_EQ(vistas, c.filas);
    }
    ASSERT_TRUE(Consulta(*bo, rs, co, "tickets ORDER BY Venta DESC"));
    EXPECT_EQ(rs->Fields()("Venta").Value(), Valor(int64_t{40}));  // stands on the first row
}

TEST_F(BasesDDPrueba, ConsultaRechazadaLlevaNumeroYMensajeDelServidor) {
    origen.Ejecuta("CREATE TABLE ticketsdetalle (Id INT PRIMARY KEY, IdKardex INT)");
    const char* clausulas[] = {
        "historicoalmacen WHERE Id= LIMIT 1",  // an IdKardex without value
        "noexiste WHERE Id=1 LIMIT 1",
        "ticketsdetalle WHERE Columna=1",
    };
    for (const char* c : clausulas) {
        SCOPED_TRACE(c);
        RefRecordset rs;
        RechazadaComoEnElServidor(rs, c);
        EXPECT_TRUE(rs.Vacio());
    }
    // the connection is still good
    RefRecordset rs;
    EXPECT_FALSE(Consulta(*bo, rs, co, "ticketsdetalle WHERE Id=1 LIMIT 1"));
}

TEST_F(BasesDDPrueba, InsercionRechazadaLlevaElErrorDelServidor) {
    espejo.Ejecuta("CREATE TABLE tickets (Id INT PRIMARY KEY, Venta INT NOT NULL);"
                   "INSERT INTO tickets VALUES (1, 10)");
    origen.Ejecuta("CREATE TABLE tickets (Id INT PRIMARY KEY, Venta INT);"
                   "INSERT INTO tickets VALUES (1, 11), (2, NULL), (3, 30)");
    RefRecordset ro, re;
    ASSERT_TRUE(Consulta(*bo, ro, co, "tickets ORDER BY Id"));
    const unsigned esperados[] = {1062, 1048, 0};  // duplicate key, NULL into NOT NULL, stored
    for (unsigned numero : esperados) {
        Consulta(*be, re, ce, "tickets WHERE Id=-1 LIMIT 1");
        re->AddNew();
        be->CopiaRegistro(ro, re, "");
        try {
            re->Update();
            EXPECT_EQ(numero, 0u);
        } catch (const plataforma::Error& e) {
            EXPECT_EQ(static_cast<unsigned>(e.Number()), numero) << e.Description();
            EXPECT_FALSE(e.Description().empty());
        }
        ro->MoveNext();
    }
    auto filas = prueba::Consulta(espejo.Mysql(), "SELECT Id, Venta FROM tickets ORDER BY Id");
    EXPECT_EQ(filas, (std::vector<prueba::Fila>{{"1", "10"}, {"3", "30"}}));
}

TEST_F(BasesDDPrueba, ConexionPerdidaEsUnError) {
    RefRecordset rs;
    ASSERT_TRUE(Consulta(*bo, rs, co, "DUAL", "CONNECTION_ID() AS id"));
    PerdidaAlConsultar(rs, "DUAL", "1 AS uno");
}

TEST_F(BasesDDPrueba, AjustesDeLaSesion) {
    RefRecordset rs;
    ASSERT_TRUE(Consulta(*bo, rs, co, "DUAL",
                         "@@time_zone AS zona, @@sql_mode AS modo, @@character_set_client AS cliente,"
                         " @@character_set_results AS resultados, @@autocommit AS auto"));
    EXPECT_EQ(rs->Fields()("zona").Value().Texto(), "+00:00");
    std::string modo = rs->Fields()("modo").Value().Texto();
    EXPECT_NE(modo.find("STRICT_TRANS_TABLES"), std::string::npos) << modo;
    EXPECT_NE(modo.find("NO_AUTO_VALUE_ON_ZERO"), std::string::npos) << modo;
    std::string global = Texto(prueba::Escalar(origen.Mysql(), "SELECT @@GLOBAL.sql_mode"));
    for (size_t p = 0, f; p < global.size(); p = f + 1) {  // the server's own modes are kept
        f = global.find(',', p);
        if (f == std::string::npos) f = global.size();
        EXPECT_NE(modo.find(global.substr(p, f - p)), std::string::npos) << modo;
    }
    EXPECT_EQ(rs->Fields()("cliente").Value().Texto(), "utf8mb4");
    EXPECT_EQ(rs->Fields()("resultados").Value().Texto(), "utf8mb4");
    EXPECT_EQ(rs->Fields()("auto").Value().Entero(), 1);
}

// ---- statements kept on the connection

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

TEST_F(BasesDDPrueba, ConsultaGuardadaSigueAlDiaConLaTabla) {
    origen.Ejecuta("CREATE TABLE tickets (Id INT PRIMARY KEY, Nota MEDIUMTEXT CHARACTER SET utf8mb4);"
                   "INSERT INTO tickets VALUES (1, 'a')");
    espejo.Ejecuta("CREATE TABLE tickets (Id INT PRIMARY KEY, Nota TEXT, Otra TEXT)");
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

// ---- closing

TEST_F(BasesDDPrueba, CerrarPorCualquierObjetoYSinLlenarNoHaceNada) {
    origen.Ejecuta("CREATE TABLE tickets (Id INT PRIMARY KEY); INSERT INTO tickets VALUES (1)");
    auto otra = NuevaBase();  // never connected: closes all the same
    RefRecordset vacio;
    RefConexion sinAbrir;
    otra->CierraConsulta(vacio);
    otra->CierraConexion(sinAbrir);
    EXPECT_TRUE(vacio.Vacio());

    RefRecordset rs;
    ASSERT_TRUE(Consulta(*bo, rs, co, "tickets WHERE Id=1 LIMIT 1"));
    RefRecordset destino;
    Consulta(*bo, destino, co, "tickets WHERE Id=2 LIMIT 1");
    otra->CierraConsulta(rs);
    otra->CierraConsulta(rs);  // twice is harmless
    auto cerrado = [](auto&& hacer) {
        try {
            hacer();
            ADD_FAILURE() << "se usó un objeto cerrado";
        } catch (const plataforma::Error& e) {
            EXPECT_EQ(e.Number(), 3704);
            EXPECT_NE(e.Description().find("cerrada"), std::string::npos) << e.Description();
        }
    };
    cerrado([&] { rs->Eof(); });
    cerrado([&] { rs->Fields(); });
    cerrado([&] { rs->MoveNext(); });

    destino->AddNew();
    otra->CierraConexion(co);
    cerrado([&] { destino->Update(); });
    cerrado([&] { Consulta(*bo, rs, co, "tickets"); });
    otra->CierraConexion(co);
    EXPECT_EQ(Texto(prueba::Escalar(origen.Mysql(), "SELECT COUNT(*) FROM tickets")), "1");
}

// ---- connecting

TEST(BasesDD, ValoresInicialesYPropiedades) {
    auto b = plataforma::Como<BasesDD>(plataforma::CreaObjetoDeClase("mktv5", "BasesDD"));
    EXPECT_EQ(b->BaseDatos(), "");
    EXPECT_EQ(b->Servidor(), "");
    EXPECT_EQ(b->Usuario(), "");
    EXPECT_EQ(b->Contrasena(), "");
    EXPECT_EQ(b->Puerto(), 3306);
    b->BaseDatos("ventas");
    b->Servidor("caja1");
    b->Usuario("ñandú");
    b->Contrasena(" x y ");
    b->Puerto(3307);
    EXPECT_EQ(b->BaseDatos(), "ventas");
    EXPECT_EQ(b->Servidor(), "caja1");
    EXPECT_EQ(b->Usuario(), "ñandú");
    EXPECT_EQ(b->Contrasena(), " x y ");
    EXPECT_EQ(b->Puerto(), 3307);
}

int PuertoCerrado() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t l = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &l);
    ::close(s);
    return ntohs(a.sin_port);
}

TEST(BasesDD, ConexionFallidaDevuelveFalsoConElMotivo) {
    prueba::BaseTemporal base("bdd_conexion");
    auto d = prueba::Servidor();
    const std::string claveMala = "ClaveEquivocada_71";
    struct Caso {
        const char* que;
        int puerto;
        std::string clave, base;
        std::vector<int32_t> numeros;
        const char* motivo;
    };
    const Caso casos[] = {
        {"puerto cerrado", PuertoCerrado(), d.clave, base.Nombre(), {2002, 2003}, "127.0.0.1"},
        {"contraseña equivocada", d.puerto, claveMala, base.Nombre(), {1045}, "Access denied"},
        {"base desconocida", d.puerto, d.clave, "no_existe_bdd", {1049}, "no_existe_bdd"},
        {"puerto fuera de rango", 70000, d.clave, base.Nombre(), {5}, "70000"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        auto b = BaseDePrueba(c.base);
        b->Puerto(c.puerto);
        b->Contrasena(c.clave);
        RefConexion cn;
        bool exito = true;
        EXPECT_NO_THROW(b->AbreConexion(cn, c.base, true, true, false, exito));
        EXPECT_FALSE(exito);
        EXPECT_TRUE(cn.Vacio());
        auto e = b->UltimoFallo();
        EXPECT_NE(std::find(c.numeros.begin(), c.numeros.end(), e.Number()), c.numeros.end()) << e.Number();
        EXPECT_NE(e.Description().find(c.motivo), std::string::npos) << e.Description();
        EXPECT_EQ(e.Description().find(c.clave), std::string::npos) << e.Description();
    }
}

// A server that accepts the connection and never answers: the connect
// timeout ends the wait (without it this test would hang).
TEST(BasesDD, ServidorMudoNoCuelga) {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(s, 4), 0);
    socklen_t l = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &l);

    auto b = BaseDePrueba("");
    b->Puerto(ntohs(a.sin_port));
    RefConexion cn;
    bool exito = true;
    b->AbreConexion(cn, "", true, true, false, exito);
    ::close(s);
    EXPECT_FALSE(exito);
    EXPECT_NE(b->UltimoFallo().Number(), 0);
    EXPECT_FALSE(b->UltimoFallo().Description().empty());
}

} // namespace
