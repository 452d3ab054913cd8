#include "components/Utilerias.h"

#include <gtest/gtest.h>

#include "mktv5/Utilerias.h"
#include "platform/Proceso.h"
#include "tests/apoyo/Componentes.h"

using mktv5::Utilerias;
using prueba::CarpetaTemporal;
using prueba::LeeArchivo;
namespace err = plataforma::err;

namespace {

// Each test keeps its key in a folder of its own.
class UtileriasTest : public ::testing::Test {
protected:
    CarpetaTemporal d;
    std::string clave = d / "mktv5.key";
    plataforma::Ref<Utilerias> c = prueba::Crea<Utilerias>("Utilerias");

    void SetUp() override { mktv5::FijaArchivoClave(clave); }
    void TearDown() override { mktv5::FijaArchivoClave(""); }

    void EsNoDescifrable(const std::string& valor, const std::string& plano = "") {
        auto e = prueba::ErrorDe([&] { c->DesEncripta(valor); });
        EXPECT_EQ(e.Number(), err::ClaveNoDescifrable) << valor;
        EXPECT_TRUE(e.Description().starts_with(
            "No se puede descifrar la credencial guardada en el almacén de configuración de "
            "Tarvelo: "))
            << e.Description();
        if (!plano.empty()) {
            EXPECT_EQ(e.Description().find(plano), std::string::npos);
        }
    }
};

bool imprimible(const std::string& t) {
    for (unsigned char ch : t)
        if (ch <= ' ' || ch > '~') return false;
    return true;
}

} // namespace

TEST(UtileriasClave, ElArchivoDeClaveEstaJuntoALaBiblioteca) {
    EXPECT_EQ(mktv5::RutaArchivoClave(), plataforma::CarpetaEjecutable() + "/mktv5.key");
}

TEST_F(UtileriasTest, CifraYDescifraElMismoTexto) {
    for (std::string texto : {"", "root", "contraseña😀", "con = y espacios  "}) {
        std::string cifrado = c->Encripta(texto);
        EXPECT_TRUE(cifrado.starts_with("v1:")) << cifrado;
        EXPECT_TRUE(imprimible(cifrado)) << cifrado;
        EXPECT_EQ(cifrado.find(texto.empty() ? "\x01" : texto), std::string::npos);
        EXPECT_NE(c->Encripta(texto), cifrado);  // a fresh nonce each time
        EXPECT_EQ(c->DesEncripta(cifrado), texto);
    }
}

TEST_F(UtileriasTest, LaClaveSeCreaSoloParaElDuenoYSeReutiliza) {
    EXPECT_FALSE(std::filesystem::exists(clave));
    std::string cifrado = c->Encripta("secreto");
    ASSERT_TRUE(std::filesystem::exists(clave));
    EXPECT_EQ(prueba::Permisos(clave), 0600u);
    const std::string bytes = LeeArchivo(clave).value_or("");
    EXPECT_EQ(bytes.size(), 32u);
    EXPECT_EQ(d.Nombres(), (std::set<std::string>{"mktv5.key"}));  // no temporary left

    // Another object, and later calls, use the same key.
    auto otro = prueba::Crea<Utilerias>("Utilerias");
    EXPECT_EQ(otro->DesEncripta(cifrado), "secreto");
    EXPECT_EQ(c->DesEncripta(otro->Encripta("más")), "más");
    EXPECT_EQ(LeeArchivo(clave), bytes);
}

TEST_F(UtileriasTest, UnValorAlteradoNoSeDescifra) {
    std::string cifrado = c->Encripta("contraseña😀");
    std::string cambiado = cifrado;
    cambiado[10] = cambiado[10] == 'A' ? 'B' : 'A';
    const std::string casos[] = {
        cambiado,
        cifrado.substr(0, cifrado.size() - 4),  // truncated
        cifrado.substr(3),                      // no prefix
        "v2:" + cifrado.substr(3),
        cifrado + "AAAA",
        " " + cifrado,
        "v1:",
        "v1:!!!!",
        "",
        "contraseña😀",  // a plain text stored by hand
    };
    for (const auto& v : casos) EsNoDescifrable(v, "contraseña");
}

TEST_F(UtileriasTest, UnValorDeOtraClaveNoSeDescifra) {
    std::string cifrado = c->Encripta("contraseña😀");
    CarpetaTemporal otra;
    mktv5::FijaArchivoClave(otra / "mktv5.key");
    c->Encripta("x");  // the other installation's own key
    EsNoDescifrable(cifrado, "contraseña");
}

TEST_F(UtileriasTest, SinArchivoDeClaveNoSeDescifraNiSeCreaUna) {
    CarpetaTemporal otra;
    std::string cifrado = c->Encripta("secreto");
    mktv5::FijaArchivoClave(otra / "mktv5.key");
    EsNoDescifrable(cifrado, "secreto");
    EXPECT_TRUE(otra.Nombres().empty());
}

// A damaged key file is an error, and it is never replaced by a new key.
TEST_F(UtileriasTest, UnArchivoDeClaveDeOtroTamanoEsUnError) {
    std::string cifrado = c->Encripta("secreto");
    for (size_t largo : {0u, 31u, 33u}) {
        std::string malo(largo, 'k');
        prueba::EscribeArchivo(clave, malo);
        for (auto llamada : {std::function<void()>([&] { c->Encripta("x"); }),
                             std::function<void()>([&] { c->DesEncripta(cifrado); })}) {
            auto e = prueba::ErrorDe(llamada);
            EXPECT_EQ(e.Number(), err::ErrorAccesoArchivo);
            EXPECT_EQ(e.Description(),
                      "El archivo de clave " + clave +
                          " está dañado: debe tener 32 bytes. Póngalo de nuevo desde una copia de "
                          "seguridad; si no la tiene, bórrelo y escriba de nuevo las credenciales "
                          "cifradas del almacén de Tarvelo.");
        }
        EXPECT_EQ(LeeArchivo(clave), malo);
    }
}
