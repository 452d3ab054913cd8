/*
 * Exercises the start-up routine that fills eight shared component holders, and the routine that
 * empties them. One test follows the normal path and releases twice; the other withdraws the
 * classes beforehand and reads the resulting boxes. The holders are globals of modComun, so both
 * tests look at them through one helper that reports which are full.
 */
#include "startup/modComun.h"

#include "platform/Automatizacion.h"
#include "platform/gui/Fin.h"
#include "tests/apoyo/Inicio.h"

namespace {
class ModComun : public prueba::PruebaVentana {};

// The order matters: entry i is matched against the i-th alert box.
const char* const Clases[] = {"libMKRA", "BasesDD", "DeAyudaTv", "DeArchivos",
                              "DeEquipo", "DeMonedas", "DelRegistro", "Utilerias"};

std::vector<bool> llenos() {
    using namespace modComun;
    return {!ObjLibMKRA.Vacio(),   !BaseOrigen.Vacio(),  !ObjDeAyudaTv.Vacio(),   !ObjDeArchivos.Vacio(),
            !ObjDeEquipo.Vacio(),  !ObjDeMonedas.Vacio(), !ObjDelRegistro.Vacio(), !ObjUtilerias.Vacio()};
}

TEST_F(ModComun, IniciaEntornoCreaLosOchoYLiberaObjetosLosVacia) {
    prueba::Inicio inicio;
    prueba::Respondedor r;
    EXPECT_TRUE(modComun::IniciaEntorno(inicio.RutaIni()));
    EXPECT_TRUE(r.Cajas().empty());
    EXPECT_EQ(llenos(), std::vector<bool>(8, true));
    modComun::LiberaObjetos();
    EXPECT_EQ(llenos(), std::vector<bool>(8, false));
    modComun::LiberaObjetos();  // empty holders stay empty
    EXPECT_EQ(llenos(), std::vector<bool>(8, false));
}

// Every creation fails: one "Alerta" each, in creation order; the first use
// of an empty holder is then the error report.
TEST_F(ModComun, SinNingunaClaseUnaAlertaPorCadaUnaEnOrden) {
    for (const char* c : Clases) plataforma::RetiraClase(std::string("mktv5.") + c);
    prueba::Inicio inicio;
    prueba::Respondedor r;
    // The wrapper turns the error raised by using an empty holder into a final box and an end
    // state of 1, which the checks below read.
    plataforma::EjecutaManejador([&] { modComun::IniciaEntorno(inicio.RutaIni()); });
    // Eight creation alerts plus one run-time error box.
    ASSERT_EQ(r.Cajas().size(), 9u);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(r.Cajas()[i].titulo, "Alerta");
        const std::string nombre = std::string("\"mktv5.") + Clases[i] + "\"";
        // Only the text after the first line break is compared, so for i = 0 it is: Intentanto
        // crear "mktv5.libMKRA".
        EXPECT_EQ(r.Cajas()[i].texto.substr(r.Cajas()[i].texto.find('\n') + 1), "Intentanto crear " + nombre);
    }
    EXPECT_EQ(r.Cajas()[8].titulo, "Error en tiempo de ejecución");
    EXPECT_EQ(plataforma::EstadoFin(), 1);
    EXPECT_EQ(llenos(), std::vector<bool>(8, false));
}

} // namespace
