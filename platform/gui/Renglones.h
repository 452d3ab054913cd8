#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QRegion>
#include <QStaticText>
#include <QString>
#include <QStringView>

#include <array>
#include <functional>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/gui/ClaveEstampa.h"

class QPainter;

namespace plataforma {

// The lines of a plain-text caption, each made of pieces laid out once and
// kept: a digit alone, or a run of other characters. A caption that changes
// a few digits at a time (a progress count) is drawn from text already
// shaped, and only the pieces that changed need repainting.
class Renglones {
public:
    // Lays out `texto` (lines broken by '\n') in `fuente`. False when a line
    // does not fit in `ancho` pixels: then nothing is laid out. Otherwise
    // `cambios` gets where, from the origin, the drawing changed: a strip
    // of a line for each run of changed pieces (strips of two lines may
    // share a row of pixels).
    bool Prepara(const QString& texto, const QFont& fuente, int ancho, std::vector<QRect>& cambios);
    void Vacia();
    bool Vacio() const { return renglones_.empty(); }
    // How many digits the text laid out has.
    size_t Cifras() const { return lugares_.size(); }
    // The same text with some digits replaced, each given as its ordinal
    // among the text's digits (ascending) and its new digit: only those
    // pieces are laid out again, and `cambios` gets what Prepara would.
    // False, with nothing changed, when a new digit is not as wide as the
    // old one (the pieces after it would move): then Prepara is needed.
    bool CambiaCifras(const std::vector<std::pair<size_t, char>>& cifras, std::vector<QRect>& cambios);

    // Draws the lines from `origen`, skipping pieces outside `zona`.
    void Dibuja(QPainter& p, QPoint origen, const QRegion& zona) const;

    // Kept images follow: images from before another call may be gone.
    void EmpiezaEstampas(QColor tinta, QColor fondo, QImage::Format formato);
    // The pixels of `rect` (from the origin) as Dibuja draws them over the
    // background in the ink EmpiezaEstampas gave, in its format; null for
    // a rectangle too large to keep. Drawn once for each content and kept:
    // the digits of a progress count come back again and again, and
    // copying their pixels costs far less than drawing glyphs.
    const QImage& Estampa(const QRect& rect);

private:
    struct Pieza {
        QStaticText texto;
        qreal ancho = 0;
        QRectF tinta;  // where its ink lies, from its top left
        const QString* clave = nullptr;  // its text, as the store keys it
        uint32_t numero = 0;  // its own among the font's pieces, for the kept images' keys
    };
    struct Trozo {
        const Pieza* pieza;
        qreal x;
        QRect franja;  // its pixels, from the origin
    };
    using Renglon = std::vector<Trozo>;

    const Pieza* PiezaDe(QStringView texto);
    const Pieza* Cifra(QChar c);  // of a digit, '0' to '9'
    void CambiaFuente(const QFont& fuente);
    // The pixels of some ink, with room for antialiasing.
    static QRect Franja(const QRectF& tinta);

    template <class F>
    void PiezasEn(const QRect& rect, F&& f) const;

    QFont fuente_;
    std::map<QString, Pieza, std::less<>> piezas_;
    std::array<const Pieza*, 10> digitos_{};  // the ten digits, found without a search
    std::vector<Renglon> renglones_, anteriores_;
    std::vector<QRect> extensiones_;  // all the strips of each line
    std::vector<int> arriba_;  // each line's top, as the platform's text layout places it
    std::vector<std::pair<size_t, size_t>> lugares_;  // each digit's line and piece, in the text's order
    qreal interlinea_ = 0;
    qreal altoExacto_ = 0;

    // Keyed by the rectangle and the pieces in it, with their places.
    std::unordered_map<ClaveEstampa, QImage, HashClaveEstampa> estampas_;
    ClaveEstampa clave_;
    QColor tintaEstampas_, fondoEstampas_;
    QImage::Format formatoEstampas_ = QImage::Format_Invalid;
};

} // namespace plataforma
