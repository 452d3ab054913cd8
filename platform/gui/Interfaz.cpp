/*
 * Carries the program's form-style calls over to Qt: start-up settings, beep, event pass, focus,
 * enabling and centring. DoEvents, MueveFoco, FijaFoco and Habilita may let handlers run, and
 * EjecutaManejador keeps a handler's end from travelling through Qt. They therefore finish with
 * CompruebaFin, which throws that end again in their caller.
 */
#include "platform/gui/Interfaz.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>
#include <QWidget>

#include "platform/Error.h"
#include "platform/Teclado.h"
#include "platform/gui/Bloqueo.h"
#include "platform/gui/Etiqueta.h"
#include "platform/gui/Fin.h"

namespace plataforma {

namespace {
int& pitidos() {
    static int n = 0;
    return n;
}

// Walks Qt's circular focus chain, skipping other windows' widgets and those a Tab cannot stop at.
// `desde` is tested last, so a lone tab stop gives itself; null means the full circle found none.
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

void centra(QWidget& ventana) {
    QScreen* pantalla = ventana.screen() ? ventana.screen() : QGuiApplication::primaryScreen();
    if (!pantalla) return;
    QRect marco = ventana.frameGeometry();
    // The frame is centred, not the contents: a 400x300 frame in a 1920x1040 area at 0,0 goes to
    // 760,370.
    marco.moveCenter(pantalla->availableGeometry().center());
    ventana.move(marco.topLeft());
}

// Watches a window until its frame is known, then centres it and goes.
class CentradoConMarco : public QObject {
public:
    static constexpr const char* Nombre = "plataforma_CentradoConMarco";
    // The window owns its watcher, so the reference cannot outlive the window.
    explicit CentradoConMarco(QWidget& ventana) : QObject(&ventana), ventana_(ventana) { setObjectName(Nombre); }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        const auto t = e->type();
        if ((t == QEvent::Move || t == QEvent::Resize || t == QEvent::Show || t == QEvent::WindowActivate) &&
            ventana_.frameGeometry() != ventana_.geometry()) {
            // Unhooked before centring, whose move would bring another Move event here; deletion
            // waits because this method is still running.
            ventana_.removeEventFilter(this);
            deleteLater();
            centra(ventana_);
        }
        return false;
    }

private:
    QWidget& ventana_;
};

} // namespace

void PreparaDibujo() {
    // What the operator sets for these stays as set.
    for (const char* variable : {"QT_XCB_NO_MITSHM", "QT_NO_GLIB"})
        if (!qEnvironmentVariableIsSet(variable)) qputenv(variable, "1");
}

void PreparaInterfaz(QApplication& app) {
    auto* qt = new QTranslator(&app);
    if (qt->load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(qt);
    FijaEnvioTeclas([](const std::string& teclas) { RecorreTeclas(teclas, MueveFoco); });
}

void Beep() {
    ++pitidos();
    QApplication::beep();
}
int Pitidos() { return pitidos(); }
void ReiniciaPitidos() { pitidos() = 0; }

void DoEvents() {
    QCoreApplication::processEvents();
    // Painted once the queue is empty, as on Windows.
    Etiqueta::PintaPendientes();
    CompruebaFin();
}

void MueveFoco(bool adelante) {
    QWidget* ventana = QApplication::activeWindow();
    QWidget* actual = QApplication::focusWidget();
    if (!ventana && actual) ventana = actual->window();
    if (!ventana) return;
    // Without a focused control in this window the walk starts at the window itself.
    if (!actual || actual->window() != ventana) actual = ventana;
    if (QWidget* w = siguienteControl(actual, ventana, adelante)) {
        // A move by the keys shows the focus ring, as a real Tab would.
        ventana->setAttribute(Qt::WA_KeyboardFocusChange);
        w->setFocus(adelante ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    }
    // setFocus delivers the focus events before it returns, so a GotFocus handler may already have
    // ended the process.
    CompruebaFin();
}

void FijaFoco(QWidget& control) {
    if (!control.isVisible() || !control.isEnabled() || !Habilitada(*control.window()))
        Eleva(err::ArgumentoNoValido,
              "No se puede mover el enfoque a un control invisible o desactivado");
    control.setFocus(Qt::OtherFocusReason);
    CompruebaFin();
}

void Habilita(QWidget& ventana, bool valor) {
    BloqueaEntrada(ventana, !valor);
    CompruebaFin();
}

// Both are asked because a window blocked through Habilita can still be enabled for Qt.
bool Habilitada(const QWidget& ventana) { return ventana.isEnabled() && !EntradaBloqueada(ventana); }

// Repeated calls before the frame is known share one watcher, found by its object name. A
// frameless window gets none: its frame would never differ from its contents, so the watcher would
// never leave.
void CentraEnPantalla(QWidget& ventana) {
    centra(ventana);
    // Under a window manager the frame comes some time after the window is
    // shown: it is centred again once its size is known.
    if (ventana.frameGeometry() == ventana.geometry() && !(ventana.windowFlags() & Qt::FramelessWindowHint) &&
        !ventana.findChild<QObject*>(CentradoConMarco::Nombre, Qt::FindDirectChildrenOnly))
        ventana.installEventFilter(new CentradoConMarco(ventana));
}

} // namespace plataforma
