/*
 * Checks what a message box shows and what MsgBox returns. A prueba::Respondedor made before the
 * MsgBox call presses a button, since the box is modal and the call would otherwise wait, and
 * keeps a record of the box in Cajas() for the checks that follow.
 */
#include "platform/gui/MsgBox.h"

#include "tests/apoyo/Ventanas.h"

using namespace plataforma;

namespace {
class MsgBoxPrueba : public prueba::PruebaVentana {};

struct CasoCaja {
    int botones;
    const char* respuesta;
    int esperada;
    prueba::Icono icono;
    std::vector<std::string> textos;
    const char* porDefecto;
};

TEST_F(MsgBoxPrueba, BotonesIconoYRespuesta) {
    // The button pressed decides the result, not the default: with DefaultButton2 the default is
    // No, yet pressing Sí returns vb::Yes.
    const CasoCaja casos[] = {
        {vb::Critical | vb::OKOnly, "Aceptar", vb::OK, prueba::Icono::Critico, {"Aceptar"}, "Aceptar"},
        {vb::Information, "Aceptar", vb::OK, prueba::Icono::Informacion, {"Aceptar"}, "Aceptar"},
        {vb::YesNo | vb::Question | vb::DefaultButton2, "Sí", vb::Yes, prueba::Icono::Pregunta, {"Sí", "No"}, "No"},
        {vb::YesNo | vb::Question | vb::DefaultButton2, "No", vb::No, prueba::Icono::Pregunta, {"Sí", "No"}, "No"},
        {vb::YesNo | vb::Question, "No", vb::No, prueba::Icono::Pregunta, {"Sí", "No"}, "Sí"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.botones);
        prueba::Respondedor r({c.respuesta});
        EXPECT_EQ(MsgBox("texto", c.botones, "Título"), c.esperada);
        ASSERT_EQ(r.Cajas().size(), 1u);
        const auto& caja = r.Cajas()[0];
        EXPECT_EQ(caja.titulo, "Título");
        EXPECT_EQ(caja.icono, c.icono);
        EXPECT_EQ(caja.botones, c.textos);
        EXPECT_EQ(caja.porDefecto, c.porDefecto);
        EXPECT_TRUE(caja.modal);
    }
}

TEST_F(MsgBoxPrueba, RetornoDeCarroEsSaltoDeLinea) {
    prueba::Respondedor r;
    MsgBox("uno\r\ndos\rtres", vb::OKOnly, "T");
    ASSERT_EQ(r.Cajas().size(), 1u);
    // "\r\n" is one break, not two, and a lone '\r' is one as well.
    EXPECT_EQ(r.Cajas()[0].texto, "uno\ndos\ntres");
    EXPECT_EQ(r.Cajas()[0].pulsado, "Aceptar");
}

} // namespace
