/*
 * Exercises the helpers that act on whole windows: sent keys, focus, beeps, pending events,
 * enabling and centring. The tests use real windows and judge them by what can be observed, such
 * as the focused widget, grabbed pixels or counted clicks. Those that send keys or move the focus
 * activate their window first, since focusWidget() follows the active window.
 */
#include "platform/gui/Interfaz.h"

#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include "platform/Error.h"
#include "platform/Teclado.h"
#include "tests/apoyo/Ventanas.h"

using namespace plataforma;

namespace {
class InterfazPrueba : public prueba::PruebaVentana {};

// Each step starts where the previous one left the focus. The chain is a, b, boton and round
// again: the label takes no focus and the disabled box is skipped. So "+{TAB}" from a wraps back
// to boton, and "{TAB}{TAB}" from b passes boton and ends on a.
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
    // A key name that EnviaTeclas does not accept raises an error instead of being ignored.
    try {
        EnviaTeclas("{F4}");
        ADD_FAILURE() << "sin error";
    } catch (const Error& e) {
        EXPECT_EQ(e.Number(), err::ArgumentoNoValido);
    }
}

// A focus that the keys moved shows its ring, as after a real Tab.
TEST_F(InterfazPrueba, EnviaTeclasMuestraElAnilloDelFoco) {
    // The same button is pictured after a real Tab, after a sent one and after a plain setFocus.
    // Each picture gets a window of its own, so the way the focus arrived is the one difference
    // between them.
    QImage tab, enviado, puesto;
    for (QImage* imagen : {&tab, &enviado, &puesto}) {
        QWidget v;
        auto* l = new QVBoxLayout(&v);
        auto* caja = new QLineEdit;
        auto* boton = new QPushButton("b");
        l->addWidget(caja);
        l->addWidget(boton);
        v.show();
        ASSERT_TRUE(prueba::Activa(v));
        caja->setFocus();
        if (imagen == &tab) QTest::keyClick(caja, Qt::Key_Tab);
        else if (imagen == &enviado) EnviaTeclas("{TAB}");
        else boton->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), boton);
        *imagen = boton->grab().toImage();
    }
    EXPECT_EQ(enviado, tab);
    // Without this, the equality above would also hold in a style that draws no ring at all.
    EXPECT_NE(puesto, tab);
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
    // A queued call waits for an event pass even on the same thread, so the flag can only be set
    // from within DoEvents.
    QMetaObject::invokeMethod(qApp, [&] { atendido = true; }, Qt::QueuedConnection);
    DoEvents();
    EXPECT_TRUE(atendido);
}

// The darkest colour of a picture: the core of its text.
QRgb masOscuro(const QImage& imagen) {
    // Smoothed edges are lighter than the stroke's core, so the darkest pixel gives the text
    // colour itself when dark text lies on a light ground. The search starts from white, which is
    // also the result for an empty image.
    const QImage i = imagen.convertToFormat(QImage::Format_RGB32);
    QRgb oscuro = qRgb(255, 255, 255);
    for (int y = 0; y < i.height(); ++y)
        for (int x = 0; x < i.width(); ++x)
            if (qGray(i.pixel(x, y)) < qGray(oscuro)) oscuro = i.pixel(x, y);
    return oscuro;
}

TEST_F(InterfazPrueba, VentanaDeshabilitadaNoTomaEntradaYNoSeApaga) {
    QWidget v;
    auto* l = new QVBoxLayout(&v);
    auto* etiqueta = new QLabel("Ticket 1523");
    auto* caja = new QLineEdit;
    auto* boton = new QPushButton("&Proceder");
    for (QWidget* w : std::initializer_list<QWidget*>{etiqueta, caja, boton}) l->addWidget(w);
    int pulsaciones = 0;
    QObject::connect(boton, &QPushButton::clicked, [&] { ++pulsaciones; });
    v.show();
    ASSERT_TRUE(prueba::Activa(v));
    boton->setFocus();  // a box with the focus would blink between two pictures
    const QImage antes = v.grab().toImage();
    // Taken from the Active group and before disabling: the label must keep this colour
    // afterwards, not the greyed one of the Disabled group.
    const QRgb texto = v.palette().color(QPalette::Active, QPalette::WindowText).rgb();
    EXPECT_EQ(masOscuro(etiqueta->grab().toImage()), texto);

    Habilita(v, false);
    EXPECT_FALSE(Habilitada(v));
    EXPECT_EQ(v.grab().toImage(), antes);
    EXPECT_EQ(masOscuro(etiqueta->grab().toImage()), texto);
    // Every way in is tried while the window is disabled: typing, mouse, space bar, access key and
    // Tab. Text, click count, focus and picture must all stay as they were.
    QTest::keyClicks(caja, "12");
    QTest::mouseClick(caja, Qt::LeftButton);
    QTest::mouseClick(boton, Qt::LeftButton);
    QTest::keyClick(boton, Qt::Key_Space);
    QTest::keyClick(&v, Qt::Key_P, Qt::AltModifier);
    EXPECT_FALSE(boton->isDown());  // the access key's click starts by pressing it down
    QTest::keyClick(boton, Qt::Key_Tab);
    EXPECT_EQ(caja->text(), "");
    EXPECT_EQ(pulsaciones, 0);
    EXPECT_EQ(QApplication::focusWidget(), boton);
    EXPECT_THROW(FijaFoco(*caja), Error);
    EXPECT_EQ(v.grab().toImage(), antes);

    Habilita(v, true);
    EXPECT_TRUE(Habilitada(v));
    QTest::keyClicks(caja, "12");
    EXPECT_EQ(caja->text(), "12");
    QTest::mouseClick(boton, Qt::LeftButton);
    QTest::keyClick(&v, Qt::Key_P, Qt::AltModifier);
    // Two clicks are due, one from the mouse and one from Alt+P. The access key presses the button
    // down and releases it a moment later, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pulsaciones == 2; }));
}

TEST_F(InterfazPrueba, CentraElMarco) {
    QWidget v;
    v.resize(200, 100);
    CentraEnPantalla(v);
    v.show();
    // The frame's size is known only once the window system has shown the window, so the centre is
    // measured after that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    EXPECT_EQ(v.frameGeometry().center(), v.screen()->availableGeometry().center());
}

TEST_F(InterfazPrueba, FocoAUnControlInvisibleEsError) {
    // Never shown, so it cannot take the focus even though it is enabled.
    QLineEdit suelto;
    EXPECT_THROW(FijaFoco(suelto), Error);
}

} // namespace
