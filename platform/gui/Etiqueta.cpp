#include "platform/gui/Etiqueta.h"

#include <algorithm>
#include <utility>

#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPointer>

#include "platform/gui/CopiaEnVentana.h"
#include "platform/gui/Texto.h"

namespace plataforma {

namespace {
constexpr size_t MaximoPendientes = 32;
bool EsCifra(char c) { return c >= '0' && c <= '9'; }
} // namespace

Etiqueta::Etiqueta(QWidget* padre) : QLabel(padre) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // No desktop has a safe area; asking for it is most of what finding the
    // text's place costs, and that is asked at every pass.
    setAttribute(Qt::WA_ContentsMarginsRespectsSafeArea, false);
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
    if (SoloCifras(texto)) return;
    caption_ = texto;
    Atrasa(false);
    mostrado_ = ConSaltosDeLinea(texto);
    const bool antes = !renglones_.Vacio();
    FijaOpaca();
    if (!PorPiezas() || !renglones_.Prepara(mostrado_, font(), Zona().width(), cambios_)) {
        renglones_.Vacia();
        PonTexto(true);
        return;
    }
    if (!antes || testAttribute(Qt::WA_UpdatesDisabled)) {
        PonTexto(true);
        return;
    }
    // QLabel keeps the text for its readers and sizes, but would repaint
    // the whole label: only the pieces that changed are repainted.
    PonTexto(false);
    AnotaCambios();
}

bool Etiqueta::SoloCifras(const std::string& texto) {
    // A progress count: the same caption but for some digits. Only those
    // pieces are laid out again; QLabel gets the text later (Sincroniza).
    if (renglones_.Vacio() || texto.size() != caption_.size()) return false;
    cifras_.clear();
    size_t n = 0;  // digits so far
    for (size_t i = 0; i < texto.size(); ++i) {
        const bool cifra = EsCifra(caption_[i]);
        if (texto[i] != caption_[i]) {
            if (!cifra || !EsCifra(texto[i])) return false;
            cifras_.emplace_back(n, texto[i]);
        }
        n += cifra;
    }
    // Each digit of the caption must be a digit's piece; the same caption
    // again goes the whole way, and gives QLabel its text.
    if (n != renglones_.Cifras() || cifras_.empty() || !renglones_.CambiaCifras(cifras_, cambios_)) return false;
    caption_ = texto;
    Atrasa(true);
    if (QAccessible::isActive()) Sincroniza();  // a screen reader reads the text now
    AnotaCambios();
    return true;
}

void Etiqueta::AnotaCambios() {
    // Repainted at the next pass of the event loop, as an update would be.
    if (cambios_.empty()) return;
    if (pendiente_.empty()) Anota();
    pendiente_.insert(pendiente_.end(), cambios_.begin(), cambios_.end());
    if (pendiente_.size() > MaximoPendientes) {  // captions without a pass between them
        QRect todo;
        for (const QRect& r : pendiente_) todo |= r;
        pendiente_.assign(1, todo);
    }
}

void Etiqueta::PonTexto(bool repinta) {
    if (!repinta) setAttribute(Qt::WA_UpdatesDisabled, true);
    setText(mostrado_);
    if (!repinta) setAttribute(Qt::WA_UpdatesDisabled, false);
    mostrado_ = text();  // the same text kept QLabel's own: share that one
}

void Etiqueta::Sincroniza() {
    if (!atrasada_) return;
    Atrasa(false);
    mostrado_ = ConSaltosDeLinea(caption_);
    PonTexto(false);
}

void Etiqueta::Reprepara() {
    Sincroniza();
    if (!PorPiezas() || !renglones_.Prepara(mostrado_, font(), Zona().width(), cambios_)) renglones_.Vacia();
}

void Etiqueta::Atrasa(bool atrasada) {
    if (atrasada == atrasada_) return;
    atrasada_ = atrasada;
    auto& a = Atrasadas();
    if (atrasada)
        a.push_back(this);
    else
        a.erase(std::remove(a.begin(), a.end(), this), a.end());
}

QColor Etiqueta::Tinta() const {
    // No frame to draw (PorPiezas asks for none); the text in the colour
    // of the label's state, as QLabel draws it (palette() gives the state's).
    return palette().color(foregroundRole());
}

QColor Etiqueta::Fondo() const { return parentWidget()->palette().color(QPalette::Window); }

// QLabel holds the very text given to it (shared, not copied), unless
// something else gave it another: then QLabel draws that.
bool Etiqueta::DeLasPiezas() const {
    return !renglones_.Vacio() && PorPiezas() && text().constData() == mostrado_.constData();
}

void Etiqueta::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    const bool opaca = testAttribute(Qt::WA_OpaquePaintEvent);
    // Opaque, it paints its window's background itself.
    if (opaca) p.fillRect(e->rect(), Fondo());
    if (!DeLasPiezas()) {
        p.end();
        Sincroniza();
        QLabel::paintEvent(e);
        return;
    }
    if (const QImage* destino = DestinoDe(p)) formato_ = destino->format();
    p.setPen(Tinta());
    renglones_.Dibuja(p, Zona().topLeft(), e->region());
}

bool Etiqueta::event(QEvent* e) {
    if (e->type() != PintaAhora()) return QLabel::event(e);
    avisada_ = false;
    Pinta();
    Sincroniza();  // the loop is idle: the text's readers see the caption
    return true;
}

void Etiqueta::Pinta() {
    Olvida();
    // A caption set while painting waits for the next pass.
    pintando_.swap(pendiente_);
    if (!pintando_.empty() && !Copia(pintando_)) {
        if (!DeLasPiezas()) renglones_.Vacia();  // QLabel draws it now, and the next captions
        const QPoint origen = Zona().topLeft();
        QRegion cambios;
        for (const QRect& r : pintando_) cambios += r.translated(origen);
        repaint(cambios);
    }
    pintando_.clear();
}

// No event is posted for a caption: a pass finds the label in this list,
// without waking the loop through the system.
std::vector<Etiqueta*>& Etiqueta::Pendientes() {
    static std::vector<Etiqueta*> etiquetas;
    return etiquetas;
}

std::vector<Etiqueta*>& Etiqueta::Atrasadas() {
    static std::vector<Etiqueta*> etiquetas;
    return etiquetas;
}

void Etiqueta::Anota() {
    // Hooked once for each dispatcher: a new one comes only after the old
    // one is gone (a new application object).
    static QPointer<QAbstractEventDispatcher> enganchado;
    if (!enganchado) {
        if (QAbstractEventDispatcher* despachador = QAbstractEventDispatcher::instance()) {
            QObject::connect(despachador, &QAbstractEventDispatcher::aboutToBlock, &AvisaPendientes);
            enganchado = despachador;
        }
    }
    Pendientes().push_back(this);
}

void Etiqueta::Olvida() {
    auto& p = Pendientes();
    p.erase(std::remove(p.begin(), p.end(), this), p.end());
}

Etiqueta::~Etiqueta() {
    Olvida();
    Atrasa(false);
}

void Etiqueta::PintaPendientes() {
    // A repaint may run code that sets another caption: one at a time.
    while (!Pendientes().empty()) Pendientes().front()->Pinta();
}

void Etiqueta::AvisaPendientes() {
    // Not painted inside the dispatcher's signal: a posted event wakes the
    // loop, which repaints at its next pass as for any other event.
    // Labels whose QLabel text is behind get theirs then too.
    for (const auto* lista : {&Pendientes(), &Atrasadas()})
        for (Etiqueta* e : *lista)
            if (!e->avisada_) {
                e->avisada_ = true;
                QCoreApplication::postEvent(e, new QEvent(PintaAhora()));
            }
}

bool Etiqueta::Copia(const std::vector<QRect>& cambios) {
    if (!DeLasPiezas() || formato_ == QImage::Format_Invalid || !testAttribute(Qt::WA_OpaquePaintEvent))
        return false;
    const QPoint origen = Zona().topLeft();
    renglones_.EmpiezaEstampas(Tinta(), Fondo(), formato_);
    trozos_.clear();
    for (const QRect& cambio : cambios) {
        const QRect r = cambio.translated(origen) & rect();  // as a paint event would be clipped
        if (r.isEmpty()) continue;
        // Where strips overlap, each image holds all that is drawn there.
        const QImage& estampa = renglones_.Estampa(r.translated(-origen));
        if (estampa.isNull()) return false;
        trozos_.emplace_back(r, &estampa);
    }
    return CopiaEnVentana(*this, trozos_);
}

QEvent::Type Etiqueta::PintaAhora() {
    static const auto tipo = static_cast<QEvent::Type>(QEvent::registerEventType());
    return tipo;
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
