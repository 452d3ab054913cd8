#include "platform/gui/Renglones.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace plataforma {

namespace {
// Captions that change more than digits would grow the store without end.
constexpr size_t MaximoPiezas = 256;
// Room around the whole caption for a glyph that reaches past its advance.
constexpr int Margen = 2;
// Room around a glyph's ink for its antialiasing.
constexpr int MargenTinta = 1;
// Kept images: enough for every digit at every place of a progress count
// and its neighbours; a larger rectangle (a whole exposed caption) is drawn.
constexpr size_t MaximoEstampas = 2048;
constexpr int AreaMaximaEstampa = 64 * 64;

template <class T>
void Anade(std::string& clave, const T& valor) {
    clave.append(reinterpret_cast<const char*>(&valor), sizeof valor);
}

bool EsDigito(QChar c) { return c >= u'0' && c <= u'9'; }
} // namespace

void Renglones::CambiaFuente(const QFont& fuente) {
    fuente_ = fuente;
    estampas_.clear();  // their keys name the pieces
    piezas_.clear();
    digitos_.fill(nullptr);
    renglones_.clear();
    anteriores_.clear();
    arriba_.clear();
    const QFontMetricsF fm(fuente);
    altoExacto_ = fm.height();
    alto_ = static_cast<int>(std::ceil(altoExacto_));
    interlinea_ = fm.leading();
}

const Renglones::Pieza* Renglones::PiezaDe(QStringView texto) {
    auto it = piezas_.find(texto);
    if (it == piezas_.end()) {
        Pieza p;
        const QString t = texto.toString();
        p.texto.setText(t);
        p.texto.setTextFormat(Qt::PlainText);
        p.texto.prepare(QTransform(), fuente_);
        const QFontMetricsF fm(fuente_);
        p.ancho = fm.horizontalAdvance(t);
        const QRectF tinta = fm.boundingRect(t);
        p.tinta = {tinta.left(), tinta.right()};
        it = piezas_.emplace(t, std::move(p)).first;
    }
    return &it->second;
}

void Renglones::Vacia() {
    renglones_.clear();
    anteriores_.clear();
}

bool Renglones::Prepara(const QString& texto, const QFont& fuente, int ancho, std::vector<QRect>& cambios) {
    bool todo = false;
    if (fuente != fuente_ || piezas_.size() > MaximoPiezas) {
        CambiaFuente(fuente);
        todo = true;
    }
    std::swap(renglones_, anteriores_);
    size_t n = 0;
    bool cabe = true;
    for (QStringView linea : QStringView(texto).split(u'\n')) {
        if (renglones_.size() <= n) renglones_.emplace_back();
        Renglon& r = renglones_[n++];
        r.clear();
        qreal x = 0;
        for (qsizetype i = 0; i < linea.size();) {
            qsizetype j = i + 1;
            const Pieza* p;
            if (EsDigito(linea[i])) {
                const Pieza*& d = digitos_[linea[i].unicode() - u'0'];
                if (!d) d = PiezaDe(linea.mid(i, 1));
                p = d;
            } else {
                while (j < linea.size() && !EsDigito(linea[j])) ++j;
                p = PiezaDe(linea.mid(i, j - i));
            }
            r.push_back({p, x, {}});
            x += p->ancho;
            i = j;
        }
        cabe = cabe && x <= ancho;
    }
    renglones_.resize(n);
    if (!cabe) {
        Vacia();
        return false;
    }

    // Each line's top as the platform's text drawing places it: the
    // leading between lines, each line on a whole pixel; also for lines
    // the previous caption had beyond these.
    const size_t lineas = std::max(renglones_.size(), todo ? 0 : anteriores_.size());
    arriba_.resize(lineas);
    qreal alto = -interlinea_;
    for (size_t i = 0; i < lineas; ++i) {
        alto = std::ceil(alto + interlinea_);
        arriba_[i] = static_cast<int>(alto);
        alto += altoExacto_;
    }
    for (size_t i = 0; i < renglones_.size(); ++i)
        for (Trozo& t : renglones_[i])
            t.franja = Franja(t.x + t.pieza->tinta.first, t.x + t.pieza->tinta.second, arriba_[i]);

    cambios.clear();
    if (todo) {
        cambios.emplace_back(-Margen, 0, ancho + 2 * Margen, static_cast<int>(std::ceil(alto)) + 1);
        return true;
    }
    // Per line, each run of pieces that differ from the previous caption's
    // (another piece, or the same one moved) in one rectangle: a count that
    // goes on by one repaints its last digit alone.
    static const Renglon vacio;
    for (size_t i = 0; i < lineas; ++i) {
        const Renglon& ahora = i < renglones_.size() ? renglones_[i] : vacio;
        const Renglon& antes = i < anteriores_.size() ? anteriores_[i] : vacio;
        qreal desde = 0, hasta = 0;
        bool abierto = false;
        auto cierra = [&] {
            if (abierto) cambios.push_back(Franja(desde, hasta, arriba_[i]));
            abierto = false;
        };
        for (size_t k = 0; k < std::max(ahora.size(), antes.size()); ++k) {
            const Trozo* a = k < ahora.size() ? &ahora[k] : nullptr;
            const Trozo* b = k < antes.size() ? &antes[k] : nullptr;
            if (a && b && a->pieza == b->pieza && a->x == b->x) {
                cierra();
                continue;
            }
            for (const Trozo* t : {a, b}) {
                if (!t) continue;
                const qreal izquierda = t->x + t->pieza->tinta.first, derecha = t->x + t->pieza->tinta.second;
                desde = abierto ? std::min(desde, izquierda) : izquierda;
                hasta = abierto ? std::max(hasta, derecha) : derecha;
                abierto = true;
            }
        }
        cierra();
    }
    arriba_.resize(renglones_.size());
    return true;
}

QRect Renglones::Franja(qreal desde, qreal hasta, int arriba) const {
    const int x0 = static_cast<int>(std::floor(desde)) - MargenTinta;
    return QRect(x0, arriba, static_cast<int>(std::ceil(hasta)) + MargenTinta - x0, alto_ + 1);
}

template <class F>
void Renglones::PiezasEn(const QRect& rect, F&& f) const {
    for (size_t i = 0; i < renglones_.size(); ++i) {
        const int y = arriba_[i];
        if (y > rect.bottom() || y + alto_ < rect.top()) continue;
        for (const Trozo& t : renglones_[i])
            if (rect.intersects(t.franja)) f(t, y);
    }
}

void Renglones::Dibuja(QPainter& p, QPoint origen, const QRegion& zona) const {
    const QRect caja = zona.boundingRect();
    for (size_t i = 0; i < renglones_.size(); ++i) {
        const int y = origen.y() + arriba_[i];
        if (y > caja.bottom() || y + alto_ < caja.top()) continue;
        for (const Trozo& t : renglones_[i]) {
            if (zona.intersects(t.franja.translated(origen)))
                p.drawStaticText(QPointF(origen.x() + t.x, y), t.pieza->texto);
        }
    }
}

void Renglones::EmpiezaEstampas(QColor tinta, QColor fondo, QImage::Format formato) {
    if (tinta == tintaEstampas_ && fondo == fondoEstampas_ && formato == formatoEstampas_ &&
        estampas_.size() < MaximoEstampas)
        return;
    estampas_.clear();
    tintaEstampas_ = tinta;
    fondoEstampas_ = fondo;
    formatoEstampas_ = formato;
}

const QImage& Renglones::Estampa(const QRect& rect) {
    static const QImage ninguna;
    if (rect.width() * rect.height() > AreaMaximaEstampa) return ninguna;
    clave_.clear();
    Anade(clave_, rect);
    PiezasEn(rect, [&](const Trozo& t, int y) {
        Anade(clave_, t.pieza);
        Anade(clave_, t.x);
        Anade(clave_, y);
    });
    auto it = estampas_.find(clave_);
    if (it != estampas_.end()) return it->second;

    QImage imagen(rect.size(), formatoEstampas_);
    imagen.fill(fondoEstampas_);
    {
        QPainter p(&imagen);
        p.setFont(fuente_);
        p.setPen(tintaEstampas_);
        // Moved by whole pixels only, so each glyph falls on the same
        // fraction of a pixel as when drawn in place.
        PiezasEn(rect, [&](const Trozo& t, int y) {
            p.drawStaticText(QPointF(t.x - rect.x(), y - rect.y()), t.pieza->texto);
        });
    }
    return estampas_.emplace(clave_, std::move(imagen)).first->second;
}

} // namespace plataforma
