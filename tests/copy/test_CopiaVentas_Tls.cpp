// The copy through an account that requires TLS, with a recording proxy in
// the way to both databases: the rows arrive whole, and nothing of the SQL
// or of the sales can be read off the wire. And a mirror server that asks
// for the password in clear: the operator reads why nothing was copied.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/apoyo/Archivos.h"
#include "tests/apoyo/CarpetaTemporal.h"
#include "tests/apoyo/FixturaVentas.h"
#include "tests/apoyo/ProgramaPython.h"

using namespace prueba;

TEST(CopiaVentasTls, CuentaQueExigeTlsCopiaYNadaSeLeeEnElCamino) {
    // The account name comes from the environment. ASSERT_NE ends the test when it is missing,
    // before the null pointer could reach Usuario.
    const char* usuario = std::getenv("CV_MARIADB_USUARIO_TLS");
    ASSERT_NE(usuario, nullptr) << "ejecute las pruebas con scripts/test";
    BaseTemporal origen{"cv_origen_tls"}, espejo{"cv_espejo_tls"};
    origen.Ejecuta(EsquemaVentas);
    espejo.Ejecuta(EsquemaVentas);
    // Two tickets, two detail lines and two stock rows, so each of the three tables compared below
    // must end with 2 rows.
    origen.Ejecuta(Ticket(1, 101, "2010-03-01") + Ticket(2, 102, "2010-03-15") + Linea(11, 1, 21) +
                   Linea(12, 2, 22) + Stock(21) + Stock(22));

    CarpetaTemporal carpeta;
    const std::string captura = carpeta / "captura";
    ProgramaPython proxy("proxy_grabador.py", {std::to_string(Servidor().puerto), captura});
    auto o = BaseReal(origen.Nombre());
    auto e = BaseReal(espejo.Nombre());
    // Only o and e go through the proxy. The checks below read with origen.Mysql() and
    // espejo.Mysql() instead.
    for (auto* b : {&o, &e}) {
        (*b)->Usuario(usuario);
        (*b)->Puerto(proxy.Puerto());
    }
    VentanaPrueba v;
    auto u = UtileriaReal();
    CopiaVentas(v, o, e, u);
    EXPECT_TRUE(v.avisos.empty()) << v.avisos.front().second;

    for (const char* tabla : {"tickets", "ticketsdetalle", "historicoalmacen"}) {
        EXPECT_EQ(Filas(espejo.Mysql(), espejo.Nombre(), tabla), Filas(origen.Mysql(), origen.Nombre(), tabla))
            << tabla;
        // Two empty tables would also be equal, so the count shows that rows really arrived.
        EXPECT_EQ(Filas(espejo.Mysql(), espejo.Nombre(), tabla).size(), 2u) << tabla;
    }
    // A capture that is missing becomes an empty text, and the size check fails on it. Without
    // that check, the searches below would succeed on nothing.
    const std::string capturado = LeeArchivo(captura).value_or("");
    EXPECT_GT(capturado.size(), 2000u) << "the proxy carried both sessions";
    for (const char* legible : {"tickets", "SELECT", "INSERT", "Fecha", "Núñez", "Pagó con tarjeta", "ART11",
                                "Café molido", "mostrador", "cv_origen_tls", usuario})
        EXPECT_EQ(capturado.find(legible), std::string::npos) << legible;
}

TEST(CopiaVentasTls, EspejoQuePideLaClaveEnClaroAvisaConElMotivo) {
    BaseTemporal origen{"cv_origen_claro"}, espejo{"cv_espejo_claro"};
    origen.Ejecuta(EsquemaVentas);
    espejo.Ejecuta(EsquemaVentas);
    origen.Ejecuta(Ticket(1, 101, "2010-03-01"));
    CarpetaTemporal carpeta;
    const std::string captura = carpeta / "captura";
    ProgramaPython falso("servidor_falso.py", {"clear", captura});
    auto o = BaseReal(origen.Nombre());
    auto e = BaseReal(espejo.Nombre());
    // Only the mirror is sent to the fake server. The origin stays on the real one, so the warning
    // has to name ESPEJO.
    e->Puerto(falso.Puerto());
    e->Contrasena("Clave-Del-Espejo-5150");
    VentanaPrueba v;
    auto u = UtileriaReal();
    CopiaVentas(v, o, e, u);

    // An assertion that stops the test, because avisos[0] is read next.
    ASSERT_EQ(v.avisos.size(), 1u);
    EXPECT_EQ(v.avisos[0].first, "Error de conexión");
    const std::string& texto = v.avisos[0].second;
    EXPECT_NE(texto.find("ESPEJO"), std::string::npos) << texto;
    EXPECT_NE(texto.find("pide iniciar la sesión con un método que no protege la contraseña"), std::string::npos)
        << texto;
    EXPECT_EQ(Filas(espejo.Mysql(), espejo.Nombre(), "tickets").size(), 0u);
    const std::string capturado = LeeArchivo(captura).value_or("");
    // Finding the user name proves that the login reached the capture, which gives meaning to not
    // finding the password in it.
    EXPECT_NE(capturado.find(Servidor().usuario), std::string::npos) << "the fake server saw the login";
    EXPECT_EQ(capturado.find("Clave-Del-Espejo-5150"), std::string::npos);
}
