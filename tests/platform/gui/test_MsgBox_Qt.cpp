// What only the Qt box has to get right itself: its keys and its width
// under a window manager (on Win32 the system's box does both).
#include "platform/gui/MsgBox.h"

#include <QFontMetrics>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "tests/apoyo/Ventanas.h"

using namespace plataforma;

namespace {
class MsgBoxQt : public prueba::PruebaVentana {};

// Once the next box is up and active, a key on its focused button, as the
// keyboard sends it. A box the key leaves open is closed with its default button
// and *sinRespuesta set.
void PulsaEnLaCaja(Qt::Key tecla, Qt::KeyboardModifiers mods, bool* sinRespuesta) {
    auto* reloj = new QTimer;
    auto pulsada = std::make_shared<QPointer<QMessageBox>>();
    auto vueltas = std::make_shared<int>(-1);
    QObject::connect(reloj, &QTimer::timeout, [=] {
        if (*vueltas >= 0) {
            if (!*pulsada || !(*pulsada)->isVisible()) {
                reloj->deleteLater();
            } else if (++*vueltas > 400) {  // its press animation is long over
                *sinRespuesta = true;
                (*pulsada)->defaultButton()->click();
            }
            return;
        }
        auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Keys go to the active window; a box is active a moment after it shows.
        if (!caja || !caja->isVisible() || !caja->isActiveWindow()) return;
        *pulsada = caja;
        *vueltas = 0;
        QTest::keyClick(caja->focusWidget() ? caja->focusWidget() : caja, tecla, mods);
    });
    reloj->start(5);
}

TEST_F(MsgBoxQt, LasTeclasDeLosBotones) {
    constexpr int SiNo = vb::YesNo | vb::Question | vb::DefaultButton2;
    const std::tuple<const char*, int, Qt::Key, Qt::KeyboardModifiers, int> casos[] = {
        {"S", SiNo, Qt::Key_S, Qt::NoModifier, vb::Yes},
        {"Alt+S", SiNo, Qt::Key_S, Qt::AltModifier, vb::Yes},
        {"N", SiNo, Qt::Key_N, Qt::NoModifier, vb::No},
        {"Alt+N", vb::YesNo, Qt::Key_N, Qt::AltModifier, vb::No},
        {"Escape", vb::YesNo, Qt::Key_Escape, Qt::NoModifier, vb::No},
        {"Intro en No", SiNo, Qt::Key_Return, Qt::NoModifier, vb::No},
        {"Intro en Sí", vb::YesNo, Qt::Key_Return, Qt::NoModifier, vb::Yes},
        {"Intro en Aceptar", vb::Information, Qt::Key_Return, Qt::NoModifier, vb::OK},
        {"Escape en Aceptar", vb::Critical, Qt::Key_Escape, Qt::NoModifier, vb::OK},
    };
    for (const auto& [nombre, botones, tecla, mods, respuesta] : casos) {
        SCOPED_TRACE(nombre);
        bool sinRespuesta = false;
        PulsaEnLaCaja(tecla, mods, &sinRespuesta);
        EXPECT_EQ(MsgBox("texto", botones, "T"), respuesta);
        EXPECT_FALSE(sinRespuesta);
    }
}

// A window manager's title bar draws the title bold beside its icon and
// buttons (openbox's default: "sans 8 bold", buttons about 20 px each):
// the box is wide enough that no title is cut.
TEST_F(MsgBoxQt, ElTituloCabeEnteroEnLaBarra) {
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
