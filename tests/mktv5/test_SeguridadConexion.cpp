// What a connection lets out: server names, login methods and TLS, against
// a fake server that asks for the password in clear, the test server with
// TLS, and a recording proxy between them.
#include <gtest/gtest.h>
#include <errmsg.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "components/BasesDD.h"
#include "mktv5/Componentes.h"
#include "mktv5/SeguridadConexion.h"
#include "platform/Automatizacion.h"
#include "tests/apoyo/Archivos.h"
#include "tests/apoyo/BaseDePrueba.h"
#include "tests/apoyo/BasesDDDePrueba.h"
#include "tests/apoyo/CarpetaTemporal.h"
#include "tests/apoyo/ProgramaPython.h"

using mktv5::BasesDD;
using plataforma::Ref;

namespace {

const std::string Clave = "Clave-Secreta-TPV-9876";

Ref<BasesDD> NuevaBase() {
    std::shared_ptr<plataforma::Objeto> o(mktv5::NuevoBasesDD());
    return plataforma::Como<BasesDD>(o);
}

Ref<BasesDD> BaseEn(int puerto, const std::string& usuario = "cajero") {
    auto b = NuevaBase();
    b->Servidor("127.0.0.1");
    b->Puerto(puerto);
    b->Usuario(usuario);
    b->Contrasena(Clave);
    return b;
}

bool Abre(BasesDD& b, BasesDD::RefConexion& cn) {
    bool exito = true;
    b.AbreConexion(cn, b.BaseDatos(), true, true, false, exito);
    return exito;
}

bool Contiene(const std::string& captura, const std::string& texto) {
    return captura.find(texto) != std::string::npos;
}

// A fake server in one mode, with its capture.
struct Falso {
    prueba::CarpetaTemporal carpeta;
    std::string captura = carpeta / "captura";
    prueba::ProgramaPython programa;
    explicit Falso(const std::string& modo, std::vector<std::string> mas = {})
        : programa("servidor_falso.py", [&] {
              std::vector<std::string> a{modo, captura};
              a.insert(a.end(), mas.begin(), mas.end());
              return a;
          }()) {}
    std::string Capturado() const { return prueba::LeeArchivo(captura).value_or(""); }
};

} // namespace

TEST(SeguridadConexion, MetodosDeAcceso) {
    struct Caso {
        const char* metodo;
        bool permitido;
    } casos[] = {
        {"mysql_native_password", true}, {"caching_sha2_password", true}, {"sha256_password", true},
        {"client_ed25519", true},        {"parsec", true},                {"mysql_clear_password", false},
        {"dialog", false},               {"mysql_old_password", false},   {"auth_gssapi_client", false},
        {"", false},                     {"MYSQL_NATIVE_PASSWORD", false}, {"mysql_native_password ", false},
    };
    for (const auto& c : casos) EXPECT_EQ(mktv5::seguridad::MetodoPermitido(c.metodo), c.permitido) << c.metodo;
}

TEST(SeguridadConexion, NombresDeServidor) {
    struct Caso {
        std::string servidor;
        const char* problema;  // a piece of the reason; "" when the name is good
    } casos[] = {
        {"127.0.0.1", ""},
        {"servidor-caja", ""},
        {"CAJA_1.tienda.local", ""},
        {"tienda.example.com.", ""},
        {"::1", ""},
        {"fe80::1:2ff:fe3a:4b5c", ""},
        {"::ffff:192.168.1.10", ""},
        {"", ""},
        {"host=127.0.0.1;port=3306", "«=»"},
        {"caja1;caja2", "«;»"},
        {"caja 1", "un espacio"},
        {" 127.0.0.1", "un espacio"},
        {"caja\t1", "un tabulador"},
        {"caja\x01", "carácter de control (\\x01)"},
        {std::string("caja\0.evil", 10), "un carácter nulo"},
        {"cañada", "no son ASCII"},
        {"[::1]", "«[»"},
        {"127.0.0.1:3306", "no es una dirección IPv6"},
        {"caja..tienda", "dos puntos seguidos"},
        {".caja", "dos puntos seguidos"},
        {std::string(64, 'a') + ".com", "más de 63"},
        {"user@host", "«@»"},
        {"/var/run/mysqld.sock", "«/»"},
    };
    for (const auto& c : casos) {
        std::string p = mktv5::seguridad::ProblemaDeServidor(c.servidor);
        if (*c.problema == '\0')
            EXPECT_EQ(p, "") << c.servidor;
        else
            EXPECT_NE(p.find(c.problema), std::string::npos) << c.servidor << " → " << p;
    }
}

// A name the connector would read as options fails without any connection
// attempt, and says which settings to correct.
TEST(SeguridadConexion, ServidorNoValidoEsConexionFallidaConSuMotivo) {
    prueba::CarpetaTemporal carpeta;
    const std::string captura = carpeta / "captura";
    prueba::ProgramaPython proxy("proxy_grabador.py", {std::to_string(prueba::Servidor().puerto), captura});
    auto b = BaseEn(proxy.Puerto());
    b->Servidor("host=127.0.0.1;port=" + std::to_string(proxy.Puerto()));
    BasesDD::RefConexion cn;
    EXPECT_FALSE(Abre(*b, cn));
    auto f = b->UltimoFallo();
    EXPECT_EQ(f.Number(), CR_UNKNOWN_HOST);
    EXPECT_NE(f.Description().find("«host=127.0.0.1;port="), std::string::npos) << f.Description();
    EXPECT_NE(f.Description().find("«Servidor»"), std::string::npos);
    EXPECT_NE(f.Description().find("«MySQLServer»"), std::string::npos);
    EXPECT_EQ(prueba::LeeArchivo(captura).value_or(""), "");

    b->Servidor(std::string("127.0.0.1\0.x", 12));
    EXPECT_FALSE(Abre(*b, cn));
    EXPECT_NE(b->UltimoFallo().Description().find("«127.0.0.1\\x00.x»"), std::string::npos)
        << b->UltimoFallo().Description();
}

// A server that accepts the first answer and then asks for the password in
// clear (mysql_clear_password, or dialog as PAM does) gets nothing it can
// read, and the operator reads why the connection failed.
TEST(SeguridadConexion, ServidorQuePideLaClaveEnClaroNoLaRecibe) {
    for (const char* modo : {"clear", "dialog"}) {
        Falso falso(modo);
        auto b = BaseEn(falso.programa.Puerto());
        BasesDD::RefConexion cn;
        EXPECT_FALSE(Abre(*b, cn)) << modo;
        auto f = b->UltimoFallo();
        EXPECT_EQ(f.Number(), CR_PLUGIN_NOT_ALLOWED) << modo;
        EXPECT_NE(f.Description().find("no protege la contraseña"), std::string::npos) << f.Description();
        EXPECT_NE(f.Description().find("mysql_native_password"), std::string::npos);
        EXPECT_EQ(f.Description().find(Clave), std::string::npos);
        const std::string capturado = falso.Capturado();
        EXPECT_TRUE(Contiene(capturado, "cajero")) << modo << ": the capture records the login";
        EXPECT_FALSE(Contiene(capturado, Clave)) << modo;
    }
}

// Without TLS, caching_sha2_password gets the server's RSA key and sends
// the password only under it: the fake server, holding the private key,
// reads it back; the wire shows nothing.
TEST(SeguridadConexion, CachingSha2SinTlsUsaLaClavePublicaDelServidor) {
    prueba::CarpetaTemporal claves;
    const std::string privada = claves / "privada.pem", publica = claves / "publica.pem";
    ASSERT_EQ(std::system(("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out " + privada +
                           " 2>/dev/null && openssl pkey -in " + privada + " -pubout -out " + publica)
                              .c_str()),
              0);
    Falso falso("sha2", {publica});
    auto b = BaseEn(falso.programa.Puerto());
    BasesDD::RefConexion cn;
    EXPECT_FALSE(Abre(*b, cn));
    EXPECT_EQ(b->UltimoFallo().Number(), 1045) << b->UltimoFallo().Description();
    const std::string capturado = falso.Capturado();
    EXPECT_FALSE(Contiene(capturado, Clave));

    // The last packet: 256 bytes under the key, after the request for it (02).
    ASSERT_GT(capturado.size(), 4u + 256u + 5u);
    const std::string cifrado = capturado.substr(capturado.size() - 256);
    EXPECT_EQ(capturado.substr(capturado.size() - 256 - 4 - 5, 5), std::string("\x01\x00\x00\x03\x02", 5));
    prueba::EscribeArchivo(claves / "cifrado", cifrado);
    ASSERT_EQ(std::system(("openssl pkeyutl -decrypt -inkey " + privada + " -pkeyopt rsa_padding_mode:oaep -in " +
                           claves / "cifrado" + " -out " + claves / "descifrado")
                              .c_str()),
              0);
    std::string claro = prueba::LeeArchivo(claves / "descifrado").value_or("");
    const std::string reto = "abcdefghijklmnopqrst";
    for (size_t i = 0; i < claro.size(); ++i) claro[i] = static_cast<char>(claro[i] ^ reto[i % reto.size()]);
    EXPECT_EQ(claro, Clave + '\0');
}

// TLS is used when offered, never demanded: a server without it still
// takes the login.
TEST(SeguridadConexion, ServidorSinTlsConecta) {
    Falso falso("acepta");
    auto b = BaseEn(falso.programa.Puerto());
    BasesDD::RefConexion cn;
    EXPECT_TRUE(Abre(*b, cn)) << b->UltimoFallo().Description();
    b->CierraConexion(cn);
    EXPECT_FALSE(Contiene(falso.Capturado(), Clave));
}

// A server that offers TLS but cannot set it up (an old one, whose TLS
// versions this client no longer takes) is reached without TLS, as before.
TEST(SeguridadConexion, ServidorConTlsQueNoSeEstableceConectaSinTls) {
    Falso falso("tlsroto");
    auto b = BaseEn(falso.programa.Puerto());
    BasesDD::RefConexion cn;
    EXPECT_TRUE(Abre(*b, cn)) << b->UltimoFallo().Description();
    b->CierraConexion(cn);
    const std::string capturado = falso.Capturado();
    // First the TLS request (a 32-byte packet), then a login in the open.
    EXPECT_EQ(capturado.substr(0, 4), std::string("\x20\x00\x00\x01", 4));
    EXPECT_TRUE(Contiene(capturado, "cajero"));
    EXPECT_FALSE(Contiene(capturado, Clave));
}

// Against the test server, which offers TLS: an account REQUIRE SSL logs in,
// the session is encrypted, and a recording proxy on the way sees neither
// the SQL nor the rows.
TEST(SeguridadConexion, ConTlsNiSqlNiFilasCruzanLegibles) {
    prueba::BaseTemporal base("cv_tls");
    base.Ejecuta("CREATE TABLE tabla_reservada (Id INT PRIMARY KEY, Nota VARCHAR(40));"
                 "INSERT INTO tabla_reservada VALUES (1, 'Importe-Visible-31415')");
    prueba::CarpetaTemporal carpeta;
    const std::string captura = carpeta / "captura";
    prueba::ProgramaPython proxy("proxy_grabador.py", {std::to_string(prueba::Servidor().puerto), captura});

    const char* tls = std::getenv("CV_MARIADB_USUARIO_TLS");
    ASSERT_NE(tls, nullptr) << "ejecute las pruebas con scripts/test";
    auto b = BaseEn(proxy.Puerto(), tls);
    b->Contrasena(prueba::Servidor().clave);
    b->BaseDatos(base.Nombre());
    BasesDD::RefConexion cn;
    ASSERT_TRUE(Abre(*b, cn)) << b->UltimoFallo().Description();

    BasesDD::RefRecordset rs;
    bool encontrado = false;
    b->AbreConsulta(rs, cn, "information_schema.SESSION_STATUS WHERE VARIABLE_NAME='Ssl_cipher'", "*", false,
                    encontrado);
    ASSERT_TRUE(encontrado);
    EXPECT_NE(rs->Fields()("VARIABLE_VALUE").Value().Texto(), "");
    b->AbreConsulta(rs, cn, "tabla_reservada WHERE Id=1", "*", false, encontrado);
    ASSERT_TRUE(encontrado);
    EXPECT_EQ(rs->Fields()("Nota").Value().Texto(), "Importe-Visible-31415");
    b->CierraConsulta(rs);
    b->CierraConexion(cn);

    const std::string capturado = prueba::LeeArchivo(captura).value_or("");
    EXPECT_GT(capturado.size(), 1000u) << "the proxy carried the session";
    for (const char* legible : {"tabla_reservada", "Importe-Visible", "SELECT", "time_zone", tls})
        EXPECT_FALSE(Contiene(capturado, legible)) << legible;
}

// The same account without TLS would be refused: the server requires it.
TEST(SeguridadConexion, CuentaRequireSslSinTlsEsRechazada) {
    const char* tls = std::getenv("CV_MARIADB_USUARIO_TLS");
    ASSERT_NE(tls, nullptr);
    auto d = prueba::Servidor();
    prueba::Mysql m(mysql_init(nullptr));
    EXPECT_EQ(mysql_real_connect(m.get(), d.servidor.c_str(), tls, d.clave.c_str(), nullptr, d.puerto, nullptr, 0),
              nullptr);
    EXPECT_EQ(mysql_errno(m.get()), 1045u);
}

// The permitted methods are the ones real servers use: an account of the
// test server on client_ed25519 logs in (and on TLS, as the server offers it).
TEST(SeguridadConexion, CuentaEd25519Conecta) {
    auto m = prueba::Conecta();
    if (prueba::Escalar(m.get(), "SELECT COUNT(*) FROM information_schema.PLUGINS WHERE PLUGIN_NAME='ed25519'") == "0")
        prueba::Ejecuta(m.get(), "INSTALL SONAME 'auth_ed25519'");
    const std::string usuario = "cv_ed25519_" + std::to_string(::getpid());
    prueba::Ejecuta(m.get(), "CREATE USER '" + usuario + "'@'127.0.0.1' IDENTIFIED VIA ed25519 USING PASSWORD('" +
                                 Clave + "')");
    auto b = BaseEn(prueba::Servidor().puerto, usuario);
    BasesDD::RefConexion cn;
    EXPECT_TRUE(Abre(*b, cn)) << b->UltimoFallo().Description();
    b->CierraConexion(cn);
    b->Contrasena("otra");
    EXPECT_FALSE(Abre(*b, cn));
    EXPECT_EQ(b->UltimoFallo().Number(), 1045);
    prueba::Ejecuta(m.get(), "DROP USER '" + usuario + "'@'127.0.0.1'");
}
