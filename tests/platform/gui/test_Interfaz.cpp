#include "platform/gui/Interfaz.h"

#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/Error.h"
#include "platform/Teclado.h"
#include "tests/apoyo/Ventanas.h"

using namespace plataforma;

namespace {
class InterfazPrueba : public prueba::PruebaVentana {};

TEST_F(InterfazPrueba, EnviaTeclasMueveElFocoPorLaCadena) {
    QWidget v;
    auto* l = new QVBoxLayout(&v);
    auto* a = new QLineEdit;
    auto* etiqueta = new QLabel("x");
    auto* b = new QLineEdit;
    auto* apagado = new QLineEdit;
    auto* boton = new QPushButton("b");
    for (QWidget* w : std::initializer_list<QWidget*>{a, etiqueta, b, apagado, boton}) l->addWidget(w);
    apagado->setEnabled(false);
    v.show();
    ASSERT_TRUE(prueba::Activa(v));
    a->setFocus();
    const std::pair<const char*, QWidget*> pasos[] = {
        {"{TAB}", b}, {"{TAB}", boton}, {"\t", a}, {"+{TAB}", boton}, {"+{TAB}", b}, {"{TAB}{TAB}", a},
    };
    for (const auto& [teclas, destino] : pasos) {
        SCOPED_TRACE(teclas);
        EnviaTeclas(teclas);
        EXPECT_EQ(QApplication::focusWidget(), destino);
    }
    try {
        EnviaTeclas("{F4}");
        ADD_FAILURE() << "sin error";
    } catch (const Error& e) {
        EXPECT_EQ(e.Number(), err::ArgumentoNoValido);
    }
}

TEST_F(InterfazPrueba, PitidosSeCuentan) {
    EXPECT_EQ(Pitidos(), 0);
    Beep();
    Beep();
    EXPECT_EQ(Pitidos(), 2);
    ReiniciaPitidos();
    EXPECT_EQ(Pitidos(), 0);
}

TEST_F(InterfazPrueba, DoEventsAtiendeLoPendiente) {
    bool atendido = false;
    QMetaObject::invokeMethod(qApp, [&] { atendido = true; }, Qt::QueuedConnection);
    DoEvents();
    EXPECT_TRUE(atendido);
}

TEST_F(InterfazPrueba, HabilitaYCentra) {
    QWidget v;
    v.resize(200, 100);
    CentraEnPantalla(v);
    v.show();
    CentraEnPantalla(v);
    Habilita(v, false);
    EXPECT_FALSE(v.isEnabled());
    Habilita(v, true);
    EXPECT_TRUE(v.isEnabled());
    EXPECT_EQ(v.frameGeometry().center(), v.screen()->availableGeometry().center());
}

TEST_F(InterfazPrueba, FocoAUnControlInvisibleEsError) {
    QLineEdit suelto;
    EXPECT_THROW(FijaFoco(suelto), Error);
}

} // namespace
