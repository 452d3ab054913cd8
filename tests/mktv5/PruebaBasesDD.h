#pragma once
// What the tests of the database access class share: objects made as the
// program makes them, pointed at the test server, and a fixture with an
// origin and a mirror database.
#include <gtest/gtest.h>
#include <mysql.h>

#include <optional>
#include <string>
#include <utility>

#include "components/BasesDD.h"
#include "mktv5/Componentes.h"
#include "platform/Automatizacion.h"
#include "tests/apoyo/BaseDePrueba.h"
#include "tests/apoyo/BasesDDDePrueba.h"

namespace pruebabdd {

using mktv5::BasesDD;
using plataforma::Ref;
using plataforma::Valor;
using RefRecordset = BasesDD::RefRecordset;
using RefConexion = BasesDD::RefConexion;

inline Ref<BasesDD> NuevaBase() {
    std::shared_ptr<plataforma::Objeto> o(mktv5::NuevoBasesDD());
    return plataforma::Como<BasesDD>(o);
}

inline Ref<BasesDD> BaseDePrueba(const std::string& base) {
    auto b = NuevaBase();
    prueba::ApuntaAlServidor(*b, base);
    return b;
}

inline RefConexion Conecta(BasesDD& b) {
    RefConexion cn;
    bool exito = false;
    b.AbreConexion(cn, b.BaseDatos(), true, true, false, exito);
    EXPECT_TRUE(exito) << b.UltimoFallo().Number() << " " << b.UltimoFallo().Description();
    return cn;
}

inline bool Consulta(BasesDD& b, RefRecordset& rs, RefConexion& cn, const std::string& clausula,
              const std::string& campos = "*") {
    bool encontrado = false;
    b.AbreConsulta(rs, cn, clausula, campos, false, encontrado);
    return encontrado;
}

// What a description raised by the server says for `sql`, straight from the connector.
inline std::pair<unsigned, std::string> ErrorDirecto(MYSQL* m, const std::string& sql) {
    SCOPED_TRACE(sql);
    MYSQL_STMT* st = mysql_stmt_init(m);
    int r = mariadb_stmt_execute_direct(st, sql.data(), sql.size());
    std::pair<unsigned, std::string> e{mysql_stmt_errno(st), mysql_stmt_error(st)};
    mysql_stmt_close(st);
    EXPECT_NE(r, 0);
    return e;
}

inline std::string Texto(const std::optional<std::string>& v) { return v ? *v : "NULL"; }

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

} // namespace pruebabdd
