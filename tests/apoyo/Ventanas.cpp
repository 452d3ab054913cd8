/*
 * Drives the program's windows and message boxes through Qt, from inside the test process. The
 * timer in Vigia finds an open modal box, copies it into a CajaMensaje, and clicks the button that
 * Respondedor::Anota names. This works while the program waits on the box, because the box runs an
 * event loop that keeps the timer firing. The other functions treat controls as QWidget pointers,
 * and the keyboard helpers pick their target through destino.
 */
#include "tests/apoyo/Ventanas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include "frmPrincipal.h"
#include "platform/Automatizacion.h"
#include "platform/gui/Fin.h"
#include "platform/gui/Interfaz.h"
#include "startup/modComun.h"

namespace prueba {

namespace {
// "&Aceptar" becomes "Aceptar", so button texts match the answers as tests write them.
std::string sinAmpersand(QString t) { return t.remove(QChar('&')).toStdString(); }

Icono icono(QMessageBox::Icon i) {
    switch (i) {
    case QMessageBox::Information: return Icono::Informacion;
    case QMessageBox::Warning: return Icono::Aviso;
    case QMessageBox::Critical: return Icono::Critico;
    case QMessageBox::Question: return Icono::Pregunta;
    default: return Icono::Ninguno;
    }
}
} // namespace

// Looks for an unanswered box every few milliseconds of the event loop.
class Respondedor::Vigia {
public:
    explicit Vigia(Respondedor& r) {
        QObject::connect(&reloj_, &QTimer::timeout, [&r] { revisa(r); });
        reloj_.start(5);
    }

private:
    static void revisa(Respondedor& r) {
        auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caja || !caja->isVisible() || caja->property("prueba_respondida").toBool()) return;
        // Marked before Anota runs: AlMostrarse may let events in, and the next tick would
        // otherwise record and answer the same box again. The mark sits on the box itself, so a
        // second Respondedor sees it too.
        caja->setProperty("prueba_respondida", true);
        CajaMensaje c;
        c.titulo = caja->windowTitle().toStdString();
        c.texto = caja->text().toStdString();
        c.icono = icono(caja->icon());
        c.modal = caja->isModal();
        c.ancho = caja->width();
        // buttons() is not in the order shown: left to right is.
        std::vector<std::pair<int, std::string>> orden;
        for (QAbstractButton* b : caja->buttons()) orden.emplace_back(b->x(), sinAmpersand(b->text()));
        // Pairs sort by x first: "No" at 200 and "Sí" at 110 come out as "Sí", "No".
        std::sort(orden.begin(), orden.end());
        for (auto& [x, t] : orden) c.botones.push_back(t);
        if (caja->defaultButton()) c.porDefecto = sinAmpersand(caja->defaultButton()->text());
        const std::string pulsar = r.Anota(std::move(c));
        for (QAbstractButton* b : caja->buttons())
            if (sinAmpersand(b->text()) == pulsar) return b->click();
        // Reached when no button has that text, as with the empty string for a box without
        // buttons; closing the box lets the waiting code go on.
        caja->done(0);
    }

    QTimer reloj_;
};

// vigia_ is the last member declared, so it is built after the vectors it fills and destroyed
// before them.
Respondedor::Respondedor(std::vector<std::string> respuestas)
    : respuestas_(std::move(respuestas)), vigia_(std::make_unique<Vigia>(*this)) {}

// Defined here because deleting through unique_ptr needs Vigia complete, and the header only
// declares it.
Respondedor::~Respondedor() = default;

void LimpiaEstado() {
    plataforma::ReiniciaFin();
    plataforma::ReiniciaPitidos();
    plataforma::RestauraClases();
    plataforma::FijaCarpetaComponentes("");
    modComun::LiberaObjetos();
}

void PruebaVentana::SetUp() { LimpiaEstado(); }
void PruebaVentana::TearDown() { LimpiaEstado(); }

Control De(frmPrincipal& ventana) { return &ventana; }
Control De(plataforma::MaskEdBox& caja) { return &caja; }
Control De(plataforma::Etiqueta& etiqueta) { return &etiqueta; }

bool Activa(QWidget& ventana) {
    if (ventana.isActiveWindow()) return true;
    ventana.activateWindow();
    return QTest::qWaitForWindowActive(&ventana);
}
// The cast picks the QWidget overload; without it this function would call itself without end.
bool Activa(frmPrincipal& ventana) { return Activa(static_cast<QWidget&>(ventana)); }

bool CargaYMuestra(frmPrincipal& ventana) {
    ventana.Carga();
    // In test mode the process end leaves this code running, so it has to be asked for before the
    // window is shown.
    if (plataforma::ProcesoTerminado()) return false;
    ventana.Muestra();
    if (!QTest::qWaitForWindowExposed(&ventana)) return false;
    return Activa(ventana);
}

Control Foco() { return QApplication::focusWidget(); }
bool Visible(Control control) { return control->isVisible(); }

// Windows give their title and labels their text; any other control fails the test and yields an
// empty string.
std::string Mostrado(Control control) {
    if (control->isWindow()) return control->windowTitle().toStdString();
    if (auto* l = qobject_cast<QLabel*>(control)) return l->text().toStdString();
    ADD_FAILURE() << "sin texto que mostrar";
    return {};
}
bool Habilitada(frmPrincipal& ventana) { return plataforma::Habilitada(ventana); }

void Clic(Control boton) {
    auto* b = qobject_cast<QAbstractButton*>(boton);
    // ASSERT_TRUE returns from this helper only, so the calling test carries on after the failure
    // is recorded.
    ASSERT_TRUE(b) << "no es un botón";
    b->click();
}

void Cierra(frmPrincipal& ventana) { ventana.close(); }

void Encola(std::function<void()> accion) {
    // Queued, so accion never runs inside this call. A test can queue a step first and then open a
    // modal box, whose event loop will run it.
    QMetaObject::invokeMethod(qApp, std::move(accion), Qt::QueuedConnection);
}

bool HayCaja() { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; }
void DoEvents() { plataforma::DoEvents(); }

// The limit is 30000 ms, but the wait ends as soon as condicion holds.
bool EsperaA(const std::function<bool()>& condicion) { return QTest::qWaitFor(condicion, 30000); }

namespace {
// Where the keyboard sends a key: the focused widget, or the active window
// when none has the focus; nowhere when no window is active.
QWidget* destino() {
    return QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
}
} // namespace

void Pulsa(Tecla tecla, bool mayusculas) {
    // Indexed by the value of Tecla, so both lists must keep the same order: Tecla::Arriba is 2,
    // which gives Qt::Key_Up.
    const Qt::Key teclas[] = {Qt::Key_Tab, Qt::Key_Return, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Delete};
    if (QWidget* w = destino())
        QTest::keyClick(w, teclas[static_cast<int>(tecla)], mayusculas ? Qt::ShiftModifier : Qt::NoModifier);
}

void Teclea(const char* texto) {
    // The target is looked up again for each character, since a key may move the focus or close
    // the window. Text goes byte by byte, so it should be plain ASCII.
    for (const char* c = texto; *c; ++c)
        if (QWidget* w = destino()) QTest::keyClick(w, *c);
}

void PulsaAlt(char letra) {
    // letra must be a lower-case letter from a to z: 'c' lies 2 after 'a', which gives Qt::Key_C.
    if (QWidget* w = destino()) QTest::keyClick(w, static_cast<Qt::Key>(Qt::Key_A + (letra - 'a')), Qt::AltModifier);
}

void ClicEn(Control control) { QTest::mouseClick(control, Qt::LeftButton); }
void DaFoco(Control control) { control->setFocus(); }

Imagen Foto(Control control) {
    const QImage i = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
    Imagen f{i.width(), i.height(), {}};
    // Rows run from the top, so the pixel at (x, y) is at index y * ancho + x; the mask drops the
    // alpha byte.
    for (int y = 0; y < i.height(); ++y)
        for (int x = 0; x < i.width(); ++x) f.pixeles.push_back(i.pixel(x, y) & 0xFFFFFF);
    return f;
}

uint32_t ColorDelTexto(frmPrincipal& ventana) {
    return ventana.palette().color(QPalette::Active, QPalette::WindowText).rgb() & 0xFFFFFF;
}

// The widget has no parent to delete it, so the destructor does.
OtraVentana::OtraVentana() : ventana_(new QWidget) { ventana_->show(); }
OtraVentana::~OtraVentana() { delete ventana_; }
bool OtraVentana::Activa() { return prueba::Activa(*ventana_); }

} // namespace prueba
