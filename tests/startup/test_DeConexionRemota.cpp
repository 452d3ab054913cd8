/*
 * Checks that creating a component by class and library name either fills a typed holder silently
 * or returns false, shows one critical box and leaves the holder as it was. The responder has to
 * exist before the call under test, since the boxes shown are read back from it afterwards. A
 * separate test builds the alert text directly from an error and the two names, with no window
 * fixture.
 */
#include "startup/DeConexionRemota.h"

#include "components/BasesDD.h"
#include "components/DeMonedas.h"
#include "components/libMKRA.h"
#include "platform/Biblioteca.h"
#include "platform/gui/Fin.h"
#include "tests/apoyo/Ventanas.h"

using DeConexionRemota::CreaObjeto;
using plataforma::Ref;

namespace {
class CreaObjetoPrueba : public prueba::PruebaVentana {};

TEST_F(CreaObjetoPrueba, CreaPorNombreSinAvisar) {
    prueba::Respondedor r;
    Ref<mktv5::DeMonedas> monedas;
    EXPECT_TRUE(CreaObjeto(monedas, "DeMonedas", "mktv5"));
    EXPECT_FALSE(monedas.Vacio());
    Ref<mktv5::BasesDD> base;
    EXPECT_TRUE(CreaObjeto(base, "BasesDD", "mktv5"));
    EXPECT_FALSE(base.Vacio());
    EXPECT_TRUE(r.Cajas().empty());
}

struct CasoFallo {
    const char* nombre;
    const char* clase;
    const char* biblioteca;
    // When true, the loop withdraws the class first, so creation fails even though the holder's
    // type matches.
    bool retirada;
    // Owns its text because one case splices in the library file path obtained at run time.
    std::string texto;
};

// The holder keeps what it had: nothing, or the object it held.
TEST_F(CreaObjetoPrueba, FalloAvisaYNoTocaElContenedor) {
    const CasoFallo casos[] = {
        {"clase retirada", "libMKRA", "mktv5", true,
         "Error nº 429, No se puede crear el objeto \"mktv5.libMKRA\": la clase no "
         "está registrada\nIntentanto crear \"mktv5.libMKRA\""},
        {"clase de otro tipo", "DeMonedas", "mktv5", false,
         "Error nº 13, No coinciden los tipos\nIntentanto crear \"mktv5.DeMonedas\""},
        {"clase que no existe", "NoHay", "mktv5", false,
         "Error nº 429, No se puede crear el objeto \"mktv5.NoHay\": la biblioteca de "
         "componentes " + plataforma::biblioteca::Archivo("mktv5") +
             " no tiene la clase NoHay\nIntentanto crear \"mktv5.NoHay\""},
    };
    for (bool lleno : {false, true}) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.nombre) + (lleno ? ", lleno" : ", vacío"));
            prueba::LimpiaEstado();
            if (c.retirada) plataforma::RetiraClase(std::string(c.biblioteca) + "." + c.clase);
            Ref<mktv5::libMKRA> objeto;
            if (lleno) objeto = plataforma::Como<mktv5::libMKRA>(plataforma::CreaObjetoDeClase("mktv5", "libMKRA"));
            // Comparing raw pointers covers both passes: an empty holder must stay empty, and a
            // full one must keep the same object, not an equal replacement.
            mktv5::libMKRA* antes = objeto.get();
            prueba::Respondedor r;
            EXPECT_FALSE(CreaObjeto(objeto, c.clase, c.biblioteca));
            EXPECT_EQ(objeto.get(), antes);
            // Must be fatal: the checks below index the first box, which would be out of range if
            // none was shown.
            ASSERT_EQ(r.Cajas().size(), 1u);
            EXPECT_EQ(r.Cajas()[0].titulo, "Alerta");
            EXPECT_EQ(r.Cajas()[0].texto, c.texto);
            EXPECT_EQ(r.Cajas()[0].icono, prueba::Icono::Critico);
            EXPECT_EQ(r.Cajas()[0].botones, std::vector<std::string>{"Aceptar"});
            EXPECT_FALSE(plataforma::ProcesoTerminado());
        }
    }
}

TEST(TextoAlerta, PiezasJuntas) {
    // Here the two lines are joined by \r\n, while the box texts above are compared with a plain
    // \n. Empty pieces keep their punctuation, so number 0 with three empty strings still gives
    // the comma, the quotes and the dot.
    const std::tuple<int, const char*, const char*, const char*, std::string> casos[] = {
        {429, "No se puede", "DeMonedas", "mktv5", "Error nº 429, No se puede\r\nIntentanto crear \"mktv5.DeMonedas\""},
        {-2147221005, "Cadena de clase no válida", "X", "lib",
         "Error nº -2147221005, Cadena de clase no válida\r\nIntentanto crear \"lib.X\""},
        {0, "", "", "", "Error nº 0, \r\nIntentanto crear \".\""},
    };
    for (const auto& [numero, descripcion, clase, biblioteca, texto] : casos)
        EXPECT_EQ(DeConexionRemota::TextoAlerta(plataforma::Error(numero, descripcion), clase, biblioteca), texto);
}

} // namespace
