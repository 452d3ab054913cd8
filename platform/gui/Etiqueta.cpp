#include "platform/gui/Etiqueta.h"

#include <QEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QStyleOption>

#include "platform/gui/Texto.h"

namespace plataforma {

Etiqueta::Etiqueta(QWidget* padre) : QLabel(padre) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

bool Etiqueta::PorPiezas() const {
    return textFormat() == Qt::PlainText && alignment() == (Qt::AlignLeft | Qt::AlignTop) &&
           layoutDirection() == Qt::LeftToRight && frameWidth() == 0 && indent() <= 0 && !buddy() &&
           !(textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard));
}

bool Etiqueta::SobreFondoLiso() const {
    const QWidget* ventana = parentWidget();
    if (!ventana || !ventana->isWindow() || ventana->autoFillBackground() ||
        ventana->testAttribute(Qt::WA_StyledBackground) || autoFillBackground() ||
        testAttribute(Qt::WA_StyledBackground))
        return false;
    const QBrush& fondo = ventana->palette().brush(QPalette::Window);
    return fondo.style() == Qt::SolidPattern && fondo.isOpaque();
}

void Etiqueta::FijaOpaca() { setAttribute(Qt::WA_OpaquePaintEvent, PorPiezas() && SobreFondoLiso()); }

QRect Etiqueta::Zona() const { return contentsRect().adjusted(margin(), margin(), -margin(), -margin()); }

void Etiqueta::Caption(const std::string& texto) {
    caption_ = texto;
    mostrado_ = ConSaltosDeLinea(texto);
    const bool antes = !renglones_.Vacio();
    FijaOpaca();
    QRegion cambios;
    if (!PorPiezas() || !renglones_.Prepara(mostrado_, font(), Zona().width(), cambios)) {
        renglones_.Vacia();
        setText(mostrado_);
        return;
    }
    if (!antes || testAttribute(Qt::WA_UpdatesDisabled)) {
        setText(mostrado_);
        return;
    }
    // QLabel keeps the text for its readers and sizes, but would repaint
    // the whole label: only the pieces that changed are repainted.
    setAttribute(Qt::WA_UpdatesDisabled, true);
    setText(mostrado_);
    setAttribute(Qt::WA_UpdatesDisabled, false);
    update(cambios.translated(Zona().topLeft()));
}

void Etiqueta::Reprepara() {
    QRegion cambios;
    if (!PorPiezas() || !renglones_.Prepara(mostrado_, font(), Zona().width(), cambios)) renglones_.Vacia();
}

void Etiqueta::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    // Opaque, it paints its window's background itself.
    if (testAttribute(Qt::WA_OpaquePaintEvent))
        p.fillRect(e->rect(), parentWidget()->palette().brush(QPalette::Window));
    if (renglones_.Vacio() || !PorPiezas() || text() != mostrado_) {
        p.end();
        QLabel::paintEvent(e);
        return;
    }
    QStyleOption opcion;
    opcion.initFrom(this);
    // No frame to draw (PorPiezas asks for none); the text in the colour
    // the style gives a label's text in the label's state.
    p.setPen(opcion.palette.color(foregroundRole()));
    renglones_.Dibuja(p, Zona().topLeft(), e->region());
}

void Etiqueta::changeEvent(QEvent* e) {
    QLabel::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange ||
        e->type() == QEvent::LayoutDirectionChange)
        Reprepara();
    if (e->type() == QEvent::ParentChange || e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange)
        FijaOpaca();
}

void Etiqueta::resizeEvent(QResizeEvent* e) {
    QLabel::resizeEvent(e);
    Reprepara();
}

} // namespace plataforma
