/*
 * Swallows the input events of chosen windows with a single event filter on the application, which
 * exists only while its list of windows has entries. BloqueaEntrada adds and removes windows and
 * creates or deletes the filter with them; the filter then checks each input event's receiver
 * against the list. The shared state is the one pointer behind filtro(), with no lock, so calls
 * belong on the GUI thread.
 */
#include "platform/gui/Bloqueo.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace plataforma {

namespace {
// Types not listed, such as painting, focus and closing, go through, so a blocked window still
// redraws.
bool esEntrada(QEvent::Type tipo) {
    switch (tipo) {
    case QEvent::KeyPress: case QEvent::KeyRelease: case QEvent::ShortcutOverride: case QEvent::Shortcut:
    case QEvent::MouseButtonPress: case QEvent::MouseButtonRelease: case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: case QEvent::Wheel: case QEvent::ContextMenu: case QEvent::Enter:
    case QEvent::HoverEnter: case QEvent::HoverMove: case QEvent::TouchBegin: case QEvent::TouchUpdate:
    case QEvent::TouchEnd: case QEvent::TabletPress: case QEvent::TabletMove: case QEvent::TabletRelease:
    case QEvent::DragEnter: case QEvent::DragMove: case QEvent::Drop: case QEvent::InputMethod:
    case QEvent::NativeGesture: case QEvent::Gesture:
        return true;
    default:
        return false;
    }
}

// Installed on the application while some window is blocked: it sees every
// event before its widget or window does.
class Filtro : public QObject {
public:
    // A destroyed window turns its entry null; it is skipped until the next unblocking call drops
    // it.
    std::vector<QPointer<QWidget>> ventanas;

    bool bloqueada(const QObject* objeto) const {
        const QWidget* ventana = nullptr;
        // A control counts through its top-level window. A dialog is its own window, so blocking
        // its parent does not block it.
        if (objeto->isWidgetType()) ventana = static_cast<const QWidget*>(objeto)->window();
        for (const auto& v : ventanas)
            if (v && (v == ventana || v->windowHandle() == objeto)) return true;
        return false;
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override {
        if (!esEntrada(e->type()) || !bloqueada(objeto)) return false;
        // Taken by the control, so it triggers no shortcut either.
        if (e->type() == QEvent::ShortcutOverride) e->accept();
        return true;
    }
};

Filtro*& filtro() {
    static Filtro* f = nullptr;
    return f;
}
} // namespace

void BloqueaEntrada(QWidget& ventana, bool bloquear) {
    Filtro*& f = filtro();
    if (bloquear) {
        // Blocking is not counted: however many times a window is blocked, one unblocking frees
        // it.
        if (EntradaBloqueada(ventana)) return;
        if (!f) {
            f = new Filtro;
            qApp->installEventFilter(f);
        }
        f->ventanas.emplace_back(&ventana);
        return;
    }
    if (!f) return;
    // Dead entries go too, or they would keep the filter installed with nothing left to block.
    std::erase_if(f->ventanas, [&](const QPointer<QWidget>& v) { return !v || v == &ventana; });
    if (f->ventanas.empty()) {
        delete f;  // removes itself from the application
        f = nullptr;
    }
}

bool EntradaBloqueada(const QWidget& ventana) {
    const Filtro* f = filtro();
    // No filter means that no window is blocked.
    return f && std::any_of(f->ventanas.begin(), f->ventanas.end(),
                            [&](const QPointer<QWidget>& v) { return v == &ventana; });
}

} // namespace plataforma
