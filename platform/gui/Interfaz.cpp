#include "platform/gui/Interfaz.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>
#include <QWidget>

#include "platform/Error.h"
#include "platform/Teclado.h"
#include "platform/gui/Fin.h"

namespace plataforma {

namespace {
int& pitidos() {
    static int n = 0;
    return n;
}

QWidget* siguienteControl(QWidget* desde, QWidget* ventana, bool adelante) {
    QWidget* w = desde;
    do {
        w = adelante ? w->nextInFocusChain() : w->previousInFocusChain();
        if (w->window() == ventana && w->isVisibleTo(ventana) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            return w;
    } while (w != desde);
    return nullptr;
}

// SendKeys: only the keys the components send.
void enviaTeclas(const std::string& teclas) {
    for (size_t i = 0; i < teclas.size();) {
        if (teclas.compare(i, 6, "+{TAB}") == 0) {
            MueveFoco(false);
            i += 6;
        } else if (teclas.compare(i, 5, "{TAB}") == 0) {
            MueveFoco(true);
            i += 5;
        } else if (teclas[i] == '\t') {
            MueveFoco(true);
            i += 1;
        } else {
            Eleva(err::ArgumentoNoValido, "SendKeys no admite la tecla \"" + teclas.substr(i) + "\"");
        }
    }
}
} // namespace

void PreparaDibujo() { qputenv("QT_XCB_NO_MITSHM", "1"); }

void PreparaInterfaz(QApplication& app) {
    auto* qt = new QTranslator(&app);
    if (qt->load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(qt);
    FijaEnvioTeclas(enviaTeclas);
}

void Beep() {
    ++pitidos();
    QApplication::beep();
}
int Pitidos() { return pitidos(); }
void ReiniciaPitidos() { pitidos() = 0; }

void DoEvents() {
    QCoreApplication::processEvents();
    CompruebaFin();
}

void MueveFoco(bool adelante) {
    QWidget* ventana = QApplication::activeWindow();
    QWidget* actual = QApplication::focusWidget();
    if (!ventana && actual) ventana = actual->window();
    if (!ventana) return;
    if (!actual || actual->window() != ventana) actual = ventana;
    if (QWidget* w = siguienteControl(actual, ventana, adelante))
        w->setFocus(adelante ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    CompruebaFin();
}

void FijaFoco(QWidget& control) {
    if (!control.isVisible() || !control.isEnabled())
        Eleva(err::ArgumentoNoValido,
              "No se puede mover el enfoque a un control invisible o desactivado");
    control.setFocus(Qt::OtherFocusReason);
    CompruebaFin();
}

void Habilita(QWidget& ventana, bool valor) {
    ventana.setEnabled(valor);
    CompruebaFin();
}

void CentraEnPantalla(QWidget& ventana) {
    QScreen* pantalla = ventana.screen() ? ventana.screen() : QGuiApplication::primaryScreen();
    if (!pantalla) return;
    // Before it is shown the frame is not known yet; the caller centres
    // again once it is.
    QRect marco = ventana.frameGeometry();
    marco.moveCenter(pantalla->availableGeometry().center());
    ventana.move(marco.topLeft());
}

} // namespace plataforma
