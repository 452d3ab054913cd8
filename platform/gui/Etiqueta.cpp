#include "platform/gui/Etiqueta.h"

#include <QEvent>
#include <QPainter>
#include <QPaintEngine>
#include <QPaintEvent>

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
    const bool opaca = testAttribute(Qt::WA_OpaquePaintEvent);
    if (renglones_.Vacio() || !PorPiezas() || text() != mostrado_) {
        // Opaque, it paints its window's background itself.
        if (opaca) p.fillRect(e->rect(), parentWidget()->palette().brush(QPalette::Window));
        p.end();
        QLabel::paintEvent(e);
        return;
    }
    // No frame to draw (PorPiezas asks for none); the text in the colour
    // of the label's state, as QLabel draws it (palette() gives the state's).
    const QColor tinta = palette().color(foregroundRole());
    const QPoint origen = Zona().topLeft();
    const QImage* destino = DestinoDe(p);
    if (opaca && destino) {
        const QColor fondo = parentWidget()->palette().color(QPalette::Window);
        QRegion resto;
        for (const QRect& r : e->region()) {
            const QImage& estampa = renglones_.Estampa(r.translated(-origen), tinta, fondo, destino->format());
            if (estampa.isNull())
                resto += r;
            else
                p.drawImage(r.topLeft(), estampa);
        }
        if (resto.isEmpty()) return;
        p.setClipRegion(resto);
        p.fillRect(resto.boundingRect(), fondo);
        p.setPen(tinta);
        renglones_.Dibuja(p, origen, resto);
        return;
    }
    if (opaca) p.fillRect(e->rect(), parentWidget()->palette().brush(QPalette::Window));
    p.setPen(tinta);
    renglones_.Dibuja(p, origen, e->region());
}

const QImage* Etiqueta::DestinoDe(QPainter& p) {
    // Kept pixels are copied only into an image of one pixel per pixel,
    // which is what the raster back end paints a widget into.
    QPaintEngine* motor = p.paintEngine();
    if (!motor || motor->type() != QPaintEngine::Raster) return nullptr;
    QPaintDevice* d = motor->paintDevice();
    if (!d || d->devType() != QInternal::Image || d->devicePixelRatio() != 1) return nullptr;
    return static_cast<const QImage*>(d);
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
