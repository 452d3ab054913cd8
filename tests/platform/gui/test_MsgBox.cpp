#include "platform/gui/MsgBox.h"

#include <QFontMetrics>

#include "tests/apoyo/Ventanas.h"

using namespace plataforma;

namespace {
class MsgBoxPrueba : public prueba::PruebaVentana {};

struct CasoCaja {
    int botones;
    const char* respuesta;
    int esperada;
    QMessageBox::Icon icono;
    std::vector<std::string> textos;
    const char* porDefecto;
};

TEST_F(MsgBoxPrueba, BotonesIconoYRespuesta) {
    const CasoCaja casos[] = {
        {vb::Critical | vb::OKOnly, "Aceptar", vb::OK, QMessageBox::Critical, {"Aceptar"}, "Aceptar"},
        {vb::Information, "Aceptar", vb::OK, QMessageBox::Information, {"Aceptar"}, "Aceptar"},
        {vb::YesNo | vb::Question | vb::DefaultButton2, "Sí", vb::Yes, QMessageBox::Question, {"Sí", "No"}, "No"},
        {vb::YesNo | vb::Question | vb::DefaultButton2, "No", vb::No, QMessageBox::Question, {"Sí", "No"}, "No"},
        {vb::YesNo | vb::Question, "No", vb::No, QMessageBox::Question, {"Sí", "No"}, "Sí"},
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
    EXPECT_EQ(r.Cajas()[0].texto, "uno\ndos\ntres");
    EXPECT_EQ(r.Cajas()[0].pulsado, "Aceptar");
}

} // namespace

namespace {
// A window manager's title bar draws the title bold beside its icon and
// buttons (openbox's default: "sans 8 bold", buttons about 20 px each):
// the box is wide enough that no title is cut.
TEST_F(MsgBoxPrueba, ElTituloCabeEnteroEnLaBarra) {
    QFont barra(QStringLiteral("Sans"));
    barra.setPointSize(8);
    barra.setBold(true);
    const QFontMetrics m(barra);
    for (const char* titulo : {"Error en tiempo de ejecución", "Error de conexión", "Fin", "Atención"}) {
        SCOPED_TRACE(titulo);
        prueba::Respondedor r;
        MsgBox("Proceso terminado", vb::Critical | vb::OKOnly, titulo);
        ASSERT_EQ(r.Cajas().size(), 1u);
        EXPECT_GE(r.Cajas()[0].ancho, m.horizontalAdvance(QString::fromUtf8(titulo)) + 4 * 20 + 2 * 8);
    }
}
} // namespace
