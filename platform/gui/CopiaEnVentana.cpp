#include "platform/gui/CopiaEnVentana.h"

#include <QBackingStore>
#include <QRegion>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstring>

namespace plataforma {

namespace {

// A sibling above `w` that overlaps it would be painted over by the
// repaint cycle, and not by a copy.
bool Cubierto(const QWidget& w) {
    const QWidget* padre = w.parentWidget();
    if (!padre) return false;
    bool encima = false;
    for (const QObject* o : padre->children()) {
        if (o == &w) {
            encima = true;
            continue;
        }
        const auto* h = qobject_cast<const QWidget*>(o);
        if (encima && h && !h->isWindow() && h->isVisible() && h->geometry().intersects(w.geometry())) return true;
    }
    return false;
}

// A widget of its own is painted over the label by the repaint cycle too.
bool ConHijos(const QWidget& w) {
    for (const QObject* o : w.children()) {
        const auto* h = qobject_cast<const QWidget*>(o);
        if (h && !h->isWindow() && h->isVisible()) return true;
    }
    return false;
}

// The region of the pieces, in the window. Strips one above another, with
// rows between them, are already the region's own bands: the general union
// is most of what building one costs.
QRegion RegionDe(const std::vector<std::pair<QRect, const QImage*>>& trozos, QPoint desplazamiento,
                 std::vector<QRect>& rects) {
    rects.clear();
    bool bandas = true;
    for (const auto& t : trozos) {
        const QRect r = t.first.translated(desplazamiento);
        if (r.isEmpty()) continue;
        bandas = bandas && (rects.empty() || r.top() > rects.back().bottom() + 1);
        rects.push_back(r);
    }
    QRegion region;
    if (bandas) {
        region.setRects(rects.data(), static_cast<int>(rects.size()));
    } else {
        for (const QRect& r : rects) region += r;
    }
    return region;
}

} // namespace

bool CopiaEnVentana(QWidget& w, const std::vector<std::pair<QRect, const QImage*>>& trozos) {
    QWidget* ventana = w.window();
    QWindow* nativa = ventana->windowHandle();
    QBackingStore* almacen = ventana->backingStore();
    if (!nativa || !nativa->isExposed() || !almacen || !w.isVisible() || !w.updatesEnabled() ||
        !w.testAttribute(Qt::WA_OpaquePaintEvent) || Cubierto(w) || ConHijos(w))
        return false;
    const QPoint desplazamiento = w.mapTo(ventana, QPoint());
    for (const auto& [r, imagen] : trozos)
        if (!imagen || imagen->size() != r.size()) return false;
    static std::vector<QRect> rects;  // kept, so that a pass allocates nothing for them
    const QRegion region = RegionDe(trozos, desplazamiento, rects);  // in the window
    if (region.isEmpty()) return true;
    // Right in its window and inside it, nothing clips it; deeper, its
    // parents may (regions cost more than this check).
    const bool entera = w.parentWidget() == ventana && ventana->rect().contains(w.geometry());
    if (!entera && !(region.translated(-desplazamiento) - w.visibleRegion()).isEmpty()) return false;
    if (!QRect(QPoint(), almacen->size()).contains(region.boundingRect())) return false;

    almacen->beginPaint(region);
    QPaintDevice* d = almacen->paintDevice();
    auto* destino = d && d->devType() == QInternal::Image ? static_cast<QImage*>(d) : nullptr;
    const bool sirve = destino && destino->devicePixelRatio() == 1 && destino->depth() % 8 == 0 &&
                       std::all_of(trozos.begin(), trozos.end(),
                                   [&](const auto& t) { return t.second->format() == destino->format(); });
    if (sirve) {
        const size_t bytes = static_cast<size_t>(destino->depth() / 8);
        const auto linea = static_cast<size_t>(destino->bytesPerLine());
        uchar* pixeles = destino->bits();
        for (const auto& [r, imagen] : trozos) {
            const QPoint en = r.topLeft() + desplazamiento;
            uchar* a = pixeles + static_cast<size_t>(en.y()) * linea + static_cast<size_t>(en.x()) * bytes;
            const uchar* de = imagen->constBits();
            const auto suya = static_cast<size_t>(imagen->bytesPerLine());
            for (int y = 0; y < r.height(); ++y, a += linea, de += suya)
                std::memcpy(a, de, static_cast<size_t>(r.width()) * bytes);
        }
    }
    almacen->endPaint();
    if (sirve) almacen->flush(region, nativa);
    return sirve;
}

} // namespace plataforma
