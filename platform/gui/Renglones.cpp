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

bool EsDigito(QChar c) { return c >= u'0' && c <= u'9'; }

// As QRect::intersects, in line: it runs for every piece of every lookup.
bool Cruzan(const QRect& a, const QRect& b) {
    return a.width() > 0 && a.height() > 0 && b.width() > 0 && b.height() > 0 && a.x() < b.x() + b.width() &&
           b.x() < a.x() + a.width() && a.y() < b.y() + b.height() && b.y() < a.y() + a.height();
}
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
        // Across, as far as the text may reach; down, only as far as its
        // glyphs do, so a strip of one line reaches no other line's pieces.
        const QRectF ancha = fm.boundingRect(t), ajustada = fm.tightBoundingRect(t);
        if (!ajustada.isEmpty())
            p.tinta = QRectF(QPointF(ancha.left(), fm.ascent() + ajustada.top()),
                             QPointF(ancha.right(), fm.ascent() + ajustada.bottom()));
        p.numero = static_cast<uint32_t>(piezas_.size());
        it = piezas_.emplace(t, std::move(p)).first;
        it->second.clave = &it->first;
    }
    return &it->second;
}

const Renglones::Pieza* Renglones::Cifra(QChar c) {
    const Pieza*& d = digitos_[c.unicode() - u'0'];
    if (!d) d = PiezaDe(QStringView(&c, 1));
    return d;
}

void Renglones::Vacia() {
    renglones_.clear();
    anteriores_.clear();
    lugares_.clear();
    extensiones_.clear();
}

bool Renglones::Prepara(const QString& texto, const QFont& fuente, int ancho, std::vector<QRect>& cambios) {
    bool todo = false;
    if (fuente != fuente_ || piezas_.size() > MaximoPiezas) {
        CambiaFuente(fuente);
        todo = true;
    }
    std::swap(renglones_, anteriores_);
    lugares_.clear();
    size_t n = 0;
    bool cabe = true;
    const QStringView todoElTexto(texto);
    for (qsizetype inicio = 0;;) {
        const qsizetype fin = todoElTexto.indexOf(u'\n', inicio);
        const QStringView linea = todoElTexto.mid(inicio, fin < 0 ? -1 : fin - inicio);
        if (renglones_.size() <= n) renglones_.emplace_back();
        const Renglon* antes = n < anteriores_.size() ? &anteriores_[n] : nullptr;
        Renglon& r = renglones_[n++];
        r.clear();
        qreal x = 0;
        for (qsizetype i = 0; i < linea.size();) {
            qsizetype j = i + 1;
            const Pieza* p;
            if (EsDigito(linea[i])) {
                p = Cifra(linea[i]);
                lugares_.emplace_back(n - 1, r.size());
            } else {
                while (j < linea.size() && !EsDigito(linea[j])) ++j;
                // The words of a caption come back where they were: no search.
                const QStringView palabras = linea.mid(i, j - i);
                const Pieza* previa = antes && r.size() < antes->size() ? (*antes)[r.size()].pieza : nullptr;
                p = previa && *previa->clave == palabras ? previa : PiezaDe(palabras);
            }
            r.push_back({p, x, {}});
            x += p->ancho;
            i = j;
        }
        cabe = cabe && x <= ancho;
        if (fin < 0) break;
        inicio = fin + 1;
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
    extensiones_.assign(renglones_.size(), QRect());
    for (size_t i = 0; i < renglones_.size(); ++i)
        for (size_t k = 0; k < renglones_[i].size(); ++k) {
            Trozo& t = renglones_[i][k];
            // The same piece in the same place as before keeps its strip.
            const Trozo* antes =
                !todo && i < anteriores_.size() && k < anteriores_[i].size() ? &anteriores_[i][k] : nullptr;
            t.franja = antes && antes->pieza == t.pieza && antes->x == t.x
                           ? antes->franja
                           : Franja(t.pieza->tinta.translated(t.x, arriba_[i]));
            extensiones_[i] |= t.franja;
        }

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
        QRectF tinta;  // of the run so far
        auto cierra = [&] {
            if (!tinta.isNull()) cambios.push_back(Franja(tinta));
            tinta = QRectF();
        };
        for (size_t k = 0; k < std::max(ahora.size(), antes.size()); ++k) {
            const Trozo* a = k < ahora.size() ? &ahora[k] : nullptr;
            const Trozo* b = k < antes.size() ? &antes[k] : nullptr;
            if (a && b && a->pieza == b->pieza && a->x == b->x) {
                cierra();
                continue;
            }
            for (const Trozo* t : {a, b})
                if (t) tinta |= t->pieza->tinta.translated(t->x, arriba_[i]);
        }
        cierra();
    }
    arriba_.resize(renglones_.size());
    return true;
}

bool Renglones::CambiaCifras(const std::vector<std::pair<size_t, char>>& cifras, std::vector<QRect>& cambios) {
    for (const auto& [n, c] : cifras) {
        if (n >= lugares_.size() || c < '0' || c > '9') return false;
        const auto [i, k] = lugares_[n];
        if (Cifra(QChar(c))->ancho != renglones_[i][k].pieza->ancho) return false;
    }
    // As Prepara does: each run of changed pieces of a line in one strip,
    // over the old digits' ink and the new ones'.
    cambios.clear();
    QRectF tinta;
    size_t linea = 0, siguiente = 0;
    for (const auto& [n, c] : cifras) {
        const auto [i, k] = lugares_[n];
        if ((i != linea || k != siguiente) && !tinta.isNull()) {
            cambios.push_back(Franja(tinta));
            tinta = QRectF();
        }
        Trozo& t = renglones_[i][k];
        const Pieza* nueva = Cifra(QChar(c));
        tinta |= nueva->tinta.translated(t.x, arriba_[i]);
        tinta |= t.pieza->tinta.translated(t.x, arriba_[i]);
        t.pieza = nueva;
        t.franja = Franja(nueva->tinta.translated(t.x, arriba_[i]));
        extensiones_[i] |= t.franja;
        linea = i;
        siguiente = k + 1;
    }
    if (!tinta.isNull()) cambios.push_back(Franja(tinta));
    return true;
}

QRect Renglones::Franja(const QRectF& tinta) {
    if (tinta.isNull()) return {};
    const int x0 = static_cast<int>(std::floor(tinta.left())) - MargenTinta;
    const int y0 = static_cast<int>(std::floor(tinta.top())) - MargenTinta;
    const int x1 = static_cast<int>(std::ceil(tinta.right())) + MargenTinta;
    const int y1 = static_cast<int>(std::ceil(tinta.bottom())) + MargenTinta;
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

template <class F>
void Renglones::PiezasEn(const QRect& rect, F&& f) const {
    // A glyph may reach past its line: every line whose strips reach the
    // rectangle is looked at.
    for (size_t i = 0; i < renglones_.size(); ++i)
        if (Cruzan(rect, extensiones_[i]))
            for (const Trozo& t : renglones_[i])
                if (Cruzan(rect, t.franja)) f(t, arriba_[i]);
}

void Renglones::Dibuja(QPainter& p, QPoint origen, const QRegion& zona) const {
    const QRegion enOrigen = zona.translated(-origen);
    PiezasEn(enOrigen.boundingRect(), [&](const Trozo& t, int y) {
        if (enOrigen.intersects(t.franja)) p.drawStaticText(QPointF(origen.x() + t.x, origen.y() + y), t.pieza->texto);
    });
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
    clave_.rect = rect;
    clave_.piezas = 0;
    bool cabe = true;
    PiezasEn(rect, [&](const Trozo& t, int y) { cabe = cabe && clave_.Anade(t.pieza->numero, t.x, y); });
    if (!cabe) return ninguna;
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
