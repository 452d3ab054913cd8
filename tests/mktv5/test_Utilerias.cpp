/*
 * Checks how Utilerias encrypts and decrypts stored credentials with a 32-byte key kept in a file.
 * The fixture points the module at a key file in a temporary folder; the first Encripta creates
 * that file, and later calls on whichever object read it again. The path is shared by the whole
 * module, so changing it midway also affects objects that already exist. The remaining tests feed
 * altered values, foreign or damaged keys and loose file permissions, and expect a specific error
 * with the key file left as it was.
 */
#include "components/Utilerias.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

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
    // Built from d, so it must stay declared after it: members are initialised in declaration
    // order.
    std::string clave = d / "mktv5.key";
    plataforma::Ref<Utilerias> c = prueba::Crea<Utilerias>("Utilerias");

    void SetUp() override { mktv5::FijaArchivoClave(clave); }
    void TearDown() override { mktv5::FijaArchivoClave(""); }

    // Expects DesEncripta to refuse the value with the common message prefix. When plano is given,
    // the message must not reveal it; an empty plano skips that check, because find on an empty
    // string matches at position 0 and would fail it.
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

// A space counts as unprintable here, so a text that passes has no blanks, control characters or
// bytes outside ASCII.
bool imprimible(const std::string& t) {
    for (unsigned char ch : t)
        if (ch <= ' ' || ch > '~') return false;
    return true;
}

} // namespace

TEST(UtileriasClave, ElArchivoDeClaveEstaJuntoALaBiblioteca) {
    EXPECT_EQ(mktv5::RutaArchivoClave(),
              plataforma::CarpetaEjecutable() + plataforma::SeparadorCarpeta + "mktv5.key");
}

TEST_F(UtileriasTest, CifraYDescifraElMismoTexto) {
    for (std::string texto : {"", "root", "contraseña😀", "con = y espacios  "}) {
        std::string cifrado = c->Encripta(texto);
        EXPECT_TRUE(cifrado.starts_with("v1:")) << cifrado;
        EXPECT_TRUE(imprimible(cifrado)) << cifrado;
        // Searching for an empty text would match at once, so that case looks for the byte 01,
        // which the printable check above has already ruled out.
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
    // Decrypting in both directions between the two objects, with the file's bytes unchanged,
    // shows that the key was read again and not generated anew.
    EXPECT_EQ(otro->DesEncripta(cifrado), "secreto");
    EXPECT_EQ(c->DesEncripta(otro->Encripta("más")), "más");
    EXPECT_EQ(LeeArchivo(clave), bytes);
}

TEST_F(UtileriasTest, UnValorAlteradoNoSeDescifra) {
    std::string cifrado = c->Encripta("contraseña😀");
    std::string cambiado = cifrado;
    // Position 10 lies beyond the three characters of the prefix. Writing A, or B where an A
    // already stands, guarantees that the value really changes.
    cambiado[10] = cambiado[10] == 'A' ? 'B' : 'A';
    const std::string casos[] = {
        cambiado,
        cifrado.substr(0, cifrado.size() - 4),  // truncated
        cifrado.substr(3),                      // no prefix
        "v2:" + cifrado.substr(3),
        cifrado + "AAAA",
        cifrado.substr(0, 10) + " " + cifrado.substr(10),  // a blank inside
        "v1:",
        "v1:!!!!",
        "",
        "contraseña😀",  // a plain text stored by hand
    };
    // The searched word leaves out the emoji, so a message quoting just the readable part of the
    // password would also be caught.
    for (const auto& v : casos) EsNoDescifrable(v, "contraseña");
}

// A value edited by hand in the store may keep blanks around it.
TEST_F(UtileriasTest, BlancosAlrededorDelValorNoCuentan) {
    std::string cifrado = c->Encripta("contraseña😀");
    // Spaces, tabs and line ends are dropped at both ends only; the table of altered values shows
    // that a blank inside is refused.
    for (const std::string& v : {" " + cifrado, cifrado + "  ", "\t" + cifrado + "\r", " \t" + cifrado + "\r\n",
                                 cifrado + "\n"})
        EXPECT_EQ(c->DesEncripta(v), "contraseña😀") << v;
}

TEST_F(UtileriasTest, UnValorDeOtraClaveNoSeDescifra) {
    std::string cifrado = c->Encripta("contraseña😀");
    CarpetaTemporal otra;
    mktv5::FijaArchivoClave(otra / "mktv5.key");
    // This call makes the second key file exist, so the failure below comes from a different key
    // and not from an absent one.
    c->Encripta("x");  // the other installation's own key
    EsNoDescifrable(cifrado, "contraseña");
}

TEST_F(UtileriasTest, SinArchivoDeClaveNoSeDescifraNiSeCreaUna) {
    CarpetaTemporal otra;
    std::string cifrado = c->Encripta("secreto");
    mktv5::FijaArchivoClave(otra / "mktv5.key");
    EsNoDescifrable(cifrado, "secreto");
    // Encripta creates an absent key, but DesEncripta must not: a new key could not open a value
    // encrypted earlier.
    EXPECT_TRUE(otra.Nombres().empty());
}

// A damaged key file is an error, and it is never replaced by a new key.
TEST_F(UtileriasTest, UnArchivoDeClaveDeOtroTamanoEsUnError) {
    std::string cifrado = c->Encripta("secreto");
    // An empty file counts as damaged, not as absent, so even Encripta has to fail instead of
    // filling it. 31 and 33 sit on both sides of the required 32.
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

// Like a private key: a key file that group or others may read is an error
// that says how to mend it, and neither key nor file is touched.
TEST_F(UtileriasTest, UnArchivoDeClaveQueLeenOtrosEsUnError) {
    std::string cifrado = c->Encripta("secreto");
    const std::string k = *LeeArchivo(clave);
    // A key of one's own read by the group: root's test gives it to another owner.
    if (::geteuid() == 0) {
        // Root's key may be read by its group, so under root the 0640 round would be accepted if
        // the file kept its owner.
        ASSERT_EQ(::chown(clave.c_str(), 65534, 65534), 0);
    }
    for (mode_t permisos : {0644, 0640, 0604, 0660}) {
        ASSERT_EQ(::chmod(clave.c_str(), permisos), 0);
        char texto[8];
        // Pads to four octal digits, the form the message uses: 0644 is shown as 0644, not 644.
        std::snprintf(texto, sizeof texto, "%04o", static_cast<unsigned>(permisos));
        auto e = prueba::ErrorDe([&] { c->DesEncripta(cifrado); });
        EXPECT_EQ(e.Number(), err::ErrorAccesoArchivo);
        EXPECT_EQ(e.Description(), "El archivo de clave " + clave + " lo pueden leer otros usuarios (permisos " +
                                       texto + "), y con él se descifran las credenciales guardadas: deje que "
                                       "solo lo lea su dueño con la orden «chmod 600 " + clave +
                                       "» y vuelva a abrir el programa.");
        EXPECT_EQ(prueba::ErrorDe([&] { c->Encripta("x"); }).Number(), err::ErrorAccesoArchivo);
        EXPECT_EQ(LeeArchivo(clave), k);
        EXPECT_EQ(prueba::Permisos(clave), permisos);
    }
    ASSERT_EQ(::chmod(clave.c_str(), 0600), 0);
    EXPECT_EQ(c->DesEncripta(cifrado), "secreto");
    // Reading is all that decryption needs, so a key its owner cannot write is accepted too.
    ASSERT_EQ(::chmod(clave.c_str(), 0400), 0);
    EXPECT_EQ(c->DesEncripta(cifrado), "secreto");
}

// For an ordinary owner, a permission for group or others is enough to refuse the key. Owner 0 may
// also grant the group reading: 0640 passes, while 0660 fails for the group's write bit and 0641
// for the others' execute bit.
TEST(UtileriasClave, QuienPuedeLeerElArchivoDeClave) {
    struct Caso {
        mode_t modo;
        uid_t dueno;
        bool bien;
    } casos[] = {
        {0600, 1000, true},  {0400, 1000, true},  {0644, 1000, false}, {0640, 1000, false},
        {0604, 1000, false}, {0660, 1000, false}, {0602, 1000, false}, {0620, 1000, false},
        // The package's key: root's, read by the operators' group.
        {0640, 0, true},     {0440, 0, true},     {0600, 0, true},     {0660, 0, false},
        {0644, 0, false},    {0641, 0, false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(mktv5::ClaveBienGuardada(c.modo, c.dueno), c.bien) << std::oct << c.modo << std::dec << " " << c.dueno;
}
