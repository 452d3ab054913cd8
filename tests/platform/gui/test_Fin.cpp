/*
 * Checks how a handler run by EjecutaManejador comes to its end. An exception that nothing catches
 * becomes one error box and exit status 1, while End stores its argument as the status and
 * abandons the code that called it. That ended state outlives the handler and keeps later ones
 * from running, so the loops here call ReiniciaFin at the start of each round.
 */
#include "platform/gui/Fin.h"

#include <new>
#include <stdexcept>

#include "platform/Error.h"
#include "platform/gui/MsgBox.h"
#include "tests/apoyo/Ventanas.h"

using namespace plataforma;

namespace {
class FinPrueba : public prueba::PruebaVentana {};

// The number is held as text because it is spliced into the expected message, sign included.
struct CasoError {
    const char* nombre;
    std::function<void()> lanza;
    std::string numero, descripcion;
};

TEST_F(FinPrueba, ErrorNoAtrapadoSeInformaYTermina) {
    const CasoError casos[] = {
        {"Error", [] { Eleva(91, "Variable de objeto o bloque With no establecido"); }, "91",
         "Variable de objeto o bloque With no establecido"},
        {"negativo", [] { Eleva(-2147467259, "Error no especificado"); }, "-2147467259", "Error no especificado"},
        {"std::exception", [] { throw std::runtime_error("algo"); }, "51", "Error interno: algo"},
        {"bad_alloc", [] { throw std::bad_alloc(); }, "7", "Memoria insuficiente"},
        {"otro", [] { throw 5; }, "51", "Error interno de tipo desconocido"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ReiniciaFin();
        // Must exist before the handler runs: the box opens inside EjecutaManejador, and its
        // contents are read from here afterwards.
        prueba::Respondedor r;
        bool despues = false;
        EjecutaManejador([&] {
            c.lanza();
            despues = true;
        });
        EXPECT_FALSE(despues);
        ASSERT_EQ(r.Cajas().size(), 1u);
        EXPECT_EQ(r.Cajas()[0].titulo, "Error en tiempo de ejecución");
        EXPECT_EQ(r.Cajas()[0].texto,
                  "Se ha producido el error nº " + c.numero + ":\n" + c.descripcion + "\n\nEl programa se cerrará.");
        EXPECT_EQ(r.Cajas()[0].icono, prueba::Icono::Critico);
        EXPECT_EQ(r.Cajas()[0].botones, std::vector<std::string>{"Aceptar"});
        EXPECT_TRUE(ProcesoTerminado());
        EXPECT_EQ(EstadoFin(), 1);
    }
}

TEST_F(FinPrueba, TrasElFinNingunManejadorCorre) {
    // Status 0 ends the program too, so the next handler is held back by the end itself and not by
    // a nonzero status.
    EjecutaManejador([] { End(0); });
    EXPECT_EQ(EstadoFin(), 0);
    bool corrio = false;
    EjecutaManejador([&] { corrio = true; });
    EXPECT_FALSE(corrio);
    EXPECT_THROW(CompruebaFin(), FinDelProceso);
}

// The end reached from inside a box's or DoEvents' event pass: the box
// closes, and the code that waited on it does not go on.
TEST_F(FinPrueba, FinDentroDeUnPasoDeEventosNoDejaSeguir) {
    const std::function<void()> esperas[] = {
        [] { MsgBox("espera", vb::OKOnly, "T"); },
        [] { prueba::DoEvents(); },
    };
    for (const auto& espera : esperas) {
        ReiniciaFin();
        bool despues = false;
        EjecutaManejador([&] {
            // Queued, so the inner handler runs only while espera passes events, nested in the
            // outer one. Its End(4) stops at the inner EjecutaManejador, so the wait itself has to
            // break off the outer handler.
            prueba::Encola([] { EjecutaManejador([] { End(4); }); });
            espera();
            despues = true;
        });
        EXPECT_FALSE(despues);
        EXPECT_EQ(EstadoFin(), 4);
        EXPECT_FALSE(prueba::HayCaja());
    }
}

} // namespace
