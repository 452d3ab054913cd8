// The caller's work run while the server answers a query, against the test server.
#include <gtest/gtest.h>
#include <mysql.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "mktv5/ConexionMySQL.h"
#include "mktv5/Espera.h"
#include "tests/mktv5/PruebaBasesDD.h"

using namespace pruebabdd;

namespace {

struct Solapa {
    const char* biblioteca;
    bool solapable;
};

// Schannel's records would reach the non-blocking reads undeciphered.
TEST(Espera, SoloSinSchannelSeEsperaAparte) {
    for (const Solapa& c : {Solapa{"OpenSSL 3.0.15 3 Sep 2024", true}, Solapa{"GnuTLS 3.7.9", true},
                            Solapa{"Off", true}, Solapa{"Schannel", false}})
        EXPECT_EQ(mktv5::EsperaSolapable(c.biblioteca), c.solapable) << c.biblioteca;
}

class EsperaPrueba : public ::testing::Test {
protected:
    prueba::BaseTemporal base{"espera"};
    Ref<BasesDD> b = BaseDePrueba(base.Nombre());
    RefConexion cn;

    void SetUp() override {
        base.Ejecuta("CREATE TABLE t (Id INT PRIMARY KEY, Nombre VARCHAR(40)); "
                     "INSERT INTO t VALUES (1, 'uno'), (2, 'dos')");
        cn = Conecta(*b);
        ASSERT_FALSE(cn.Vacio());
    }
    void TearDown() override { b->CierraConexion(cn); }

    // The clause's first row's Nombre, through the query with `mientras`.
    std::string NombreMientras(const std::string& clausula, const std::function<void()>& mientras) {
        RefRecordset rs;
        bool encontrado = false;
        b->AbreConsultaMientras(rs, cn, clausula, "*", mientras, encontrado);
        return encontrado ? rs->Fields()("Nombre").Value().Texto() : "(nada)";
    }
};

// The task runs while the server holds the query: a table locked by
// another session keeps the lookup waiting, and only the task, seeing the
// lookup wait, lets the lock go.
TEST_F(EsperaPrueba, LaTareaCorreMientrasElServidorTieneLaConsulta) {
    if (!mktv5::EsperaSolapable()) GTEST_SKIP() << "este conector no espera aparte";
    NombreMientras("t WHERE Id=1 LIMIT 1", [] {});  // prepared and kept: the wait is the execution's
    // A task that never ran would leave the lookup waiting for good.
    prueba::Ejecuta(dynamic_cast<mktv5::ConexionMySQL&>(*cn).estado->Mysql(), "SET SESSION lock_wait_timeout=20");
    const auto bloqueo = prueba::Conecta(base.Nombre());
    prueba::Ejecuta(bloqueo.get(), "LOCK TABLES t WRITE");
    const std::string espera = "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB='" + base.Nombre() +
                               "' AND STATE LIKE '%lock%' AND ID<>CONNECTION_ID()";
    int vueltas = 0;
    bool vista = false;
    const std::string nombre = NombreMientras("t WHERE Id=2 LIMIT 1", [&] {
        ++vueltas;
        for (int i = 0; i < 200 && !vista; ++i) {
            vista = *prueba::Escalar(base.Mysql(), espera) != "0";
            if (!vista) usleep(50 * 1000);
        }
        prueba::Ejecuta(bloqueo.get(), "UNLOCK TABLES");
    });
    EXPECT_TRUE(vista) << "la tarea corrió sin la consulta en el servidor";
    EXPECT_EQ(vueltas, 1);
    EXPECT_EQ(nombre, "dos");
}

struct Camino {
    const char* nombre;
    std::string clausula;
    bool falla;  // the query raises
};

// However the query goes (a kept statement, as written, rejected by the
// server or before reaching it), the task runs once, before the caller has
// the rows or the error.
TEST_F(EsperaPrueba, LaTareaCorreUnaVezEnCadaCamino) {
    for (const Camino& c : {Camino{"sentencia guardada", "t WHERE Id=2 LIMIT 1", false},
                            Camino{"la misma otra vez", "t WHERE Id=2 LIMIT 1", false},
                            Camino{"tal como se escribió", "t WHERE Id IN (SELECT 2)", false},
                            Camino{"rechazada por el servidor", "t WHERE NoExiste=2", true},
                            Camino{"tabla que no existe", "nada WHERE Id=2", true}}) {
        SCOPED_TRACE(c.nombre);
        int vueltas = 0;
        try {
            EXPECT_EQ(NombreMientras(c.clausula, [&] { ++vueltas; }), "dos");
            EXPECT_FALSE(c.falla);
        } catch (const plataforma::Error& e) {
            EXPECT_TRUE(c.falla) << e.Description();
        }
        EXPECT_EQ(vueltas, 1);
    }
}

// What the task raises goes up with the holder as it was, and the same
// query then reads its row on the same connection.
TEST_F(EsperaPrueba, LoQueLaTareaElevaSubeYLaConexionSigue) {
    RefRecordset rs;
    bool encontrado = false;
    b->AbreConsulta(rs, cn, "t WHERE Id=1 LIMIT 1", "*", false, encontrado);
    for (int vez = 0; vez < 2; ++vez) {  // the second: on the statement the first kept
        EXPECT_THROW(b->AbreConsultaMientras(rs, cn, "t WHERE Id=2 LIMIT 1", "*",
                                             [] { throw std::runtime_error("fin"); }, encontrado),
                     std::runtime_error);
        EXPECT_EQ(rs->Fields()("Nombre").Value().Texto(), "uno");
    }
    EXPECT_EQ(NombreMientras("t WHERE Id=2 LIMIT 1", [] {}), "dos");
    EXPECT_EQ(NombreMientras("t WHERE Id=1 LIMIT 1", [] {}), "uno");
}

} // namespace
