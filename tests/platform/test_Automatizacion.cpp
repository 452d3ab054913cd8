/*
 * Creates component objects by a "library.Class" name and directly from library and class, and
 * checks their class or the error raised. The two ways differ in one thing: a class withdrawn with
 * RetiraClase is refused by name but still created directly. Withdrawn classes and the components
 * folder are settings shared by the whole process, so the fixture puts both back after a test.
 */
#include "platform/Automatizacion.h"

#include <gtest/gtest.h>

#include "platform/Biblioteca.h"

#include "components/BasesDD.h"
#include "components/DeArchivos.h"
#include "components/DeAyudaTv.h"
#include "components/DeEquipo.h"
#include "components/DeMonedas.h"
#include "components/DelRegistro.h"
#include "components/Utilerias.h"
#include "components/libMKRA.h"
#include "tests/apoyo/Componentes.h"

using plataforma::Como;
using plataforma::CreaObjetoDeClase;
using plataforma::CreaObjetoPorNombre;
using plataforma::Objeto;
namespace err = plataforma::err;

namespace {

// Each class of the library, and a check that an object is of it.
template <class T>
bool es(const std::shared_ptr<Objeto>& o) {
    // An object of another class does not give false here: Como raises TiposNoCoinciden, and the
    // test fails on that exception.
    return !Como<T>(o).Vacio();
}
// The creation test and the one without the library both walk this table, so a class added here is
// covered by the two.
const std::pair<const char*, bool (*)(const std::shared_ptr<Objeto>&)> clases[] = {
    {"libMKRA", es<mktv5::libMKRA>},         {"BasesDD", es<mktv5::BasesDD>},
    {"DeAyudaTv", es<mktv5::DeAyudaTv>},     {"DeArchivos", es<mktv5::DeArchivos>},
    {"DeEquipo", es<mktv5::DeEquipo>},       {"DeMonedas", es<mktv5::DeMonedas>},
    {"DelRegistro", es<mktv5::DelRegistro>}, {"Utilerias", es<mktv5::Utilerias>},
};

// Compares the start of the description, with the name quoted as the caller wrote it; the cause
// that follows is for the test to check.
void noSeCrea(const std::function<void()>& crea, const std::string& nombre) {
    auto e = prueba::ErrorDe(crea);
    EXPECT_EQ(e.Number(), err::NoSePuedeCrearObjeto) << nombre;
    EXPECT_TRUE(e.Description().starts_with("No se puede crear el objeto \"" +
                                            nombre + "\""))
        << e.Description();
}

class AutomatizacionTest : public ::testing::Test {
protected:
    // Runs even when a test stops at a failed ASSERT, so a withdrawn class or a changed folder
    // cannot make later tests fail.
    void TearDown() override {
        plataforma::RestauraClases();
        plataforma::FijaCarpetaComponentes("");
    }
};

} // namespace

TEST_F(AutomatizacionTest, CadaClaseSeCreaPorSuNombre) {
    for (const auto& [clase, deSuClase] : clases) {
        auto o = CreaObjetoPorNombre(std::string("mktv5.") + clase);
        ASSERT_TRUE(o) << clase;
        EXPECT_TRUE(deSuClase(o)) << clase;
        EXPECT_TRUE(deSuClase(CreaObjetoDeClase("mktv5", clase))) << clase;
    }
    // Names match without regard to case.
    EXPECT_TRUE(es<mktv5::libMKRA>(CreaObjetoPorNombre("mktv5.LIBMKRA")));
}

TEST_F(AutomatizacionTest, UnObjetoDeOtraClaseNoSeConvierte) {
    auto e = prueba::ErrorDe([] { Como<mktv5::DelRegistro>(CreaObjetoPorNombre("mktv5.libMKRA")); });
    EXPECT_EQ(e.Number(), err::TiposNoCoinciden);
}

TEST_F(AutomatizacionTest, UnaClaseOBibliotecaDesconocidaNoSeCrea) {
    // An unknown class or library, a name with no dot or with nothing on one side of it, and a
    // path in the library part end in the same error.
    for (std::string nombre : {"mktv5.NoExiste", "mktv5.Componentes", "otra.libMKRA", "mktv5",
                               ".libMKRA", "mktv5.", "../mktv5.libMKRA"})
        noSeCrea([&] { CreaObjetoPorNombre(nombre); }, nombre);
    // Library and class given apart appear in the message joined by a dot.
    noSeCrea([] { CreaObjetoDeClase("mktv5", "NoExiste"); }, "mktv5.NoExiste");
    noSeCrea([] { CreaObjetoDeClase("otra", "BasesDD"); }, "otra.BasesDD");
    // The library's file as this system names it (libmktv5.so, mktv5.dll).
    auto e = prueba::ErrorDe([] { CreaObjetoDeClase("mktv5", "NoExiste"); });
    EXPECT_NE(e.Description().find("la biblioteca de componentes " + plataforma::biblioteca::Archivo("mktv5") +
                                   " no tiene la clase NoExiste"),
              std::string::npos)
        << e.Description();
}

TEST_F(AutomatizacionTest, UnaClaseRetiradaSoloSeCreaDirectamente) {
    plataforma::RetiraClase("mktv5.DeMonedas");
    // The class was withdrawn under one spelling; the other must be refused too, as names match
    // without regard to case.
    for (std::string nombre : {"mktv5.DeMonedas", "mktv5.demonedas"}) {
        noSeCrea([&] { CreaObjetoPorNombre(nombre); }, nombre);
        auto e = prueba::ErrorDe([&] { CreaObjetoPorNombre(nombre); });
        EXPECT_NE(e.Description().find("la clase no está registrada"), std::string::npos);
    }
    EXPECT_TRUE(es<mktv5::DeMonedas>(CreaObjetoDeClase("mktv5", "DeMonedas")));
    EXPECT_TRUE(es<mktv5::DeEquipo>(CreaObjetoPorNombre("mktv5.DeEquipo")));

    plataforma::RestauraClases();
    EXPECT_TRUE(es<mktv5::DeMonedas>(CreaObjetoPorNombre("mktv5.DeMonedas")));
}

TEST_F(AutomatizacionTest, SinLaBibliotecaNadaSeCrea) {
    prueba::CarpetaTemporal vacia;
    // Must take effect even if the library was already used by an earlier test in this process.
    plataforma::FijaCarpetaComponentes(vacia.Ruta());
    for (const auto& [clase, _] : clases) {
        std::string nombre = std::string("mktv5.") + clase;
        noSeCrea([&] { CreaObjetoPorNombre(nombre); }, nombre);
        noSeCrea([&] { CreaObjetoDeClase("mktv5", clase); }, nombre);
    }
    auto e = prueba::ErrorDe([] { CreaObjetoDeClase("mktv5", "BasesDD"); });
    // The library's file and the folder it was looked for in.
    EXPECT_NE(e.Description().find(" " + plataforma::biblioteca::Archivo("mktv5") + ", "),
              std::string::npos)
        << e.Description();
    EXPECT_NE(e.Description().find(vacia.Ruta()), std::string::npos) << e.Description();

    // Done here and not left to TearDown, to check that a failed load does not keep the library
    // from being found later.
    plataforma::FijaCarpetaComponentes("");
    EXPECT_TRUE(es<mktv5::BasesDD>(CreaObjetoDeClase("mktv5", "BasesDD")));
}
