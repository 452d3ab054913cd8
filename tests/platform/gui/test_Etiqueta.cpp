#include "platform/gui/Etiqueta.h"

#include <QEventLoop>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "platform/gui/Interfaz.h"
#include "platform/gui/Renglones.h"
#include "tests/apoyo/Ventanas.h"

namespace {
TEST(EtiquetaPrueba, RetornoDeCarroEsSaltoDeLinea) {
    const std::pair<const char*, const char*> casos[] = {
        {"a\rb", "a\nb"}, {"a\r\nb", "a\nb"}, {"\r\r", "\n\n"}, {"x\r\n\ry\r", "x\n\ny\n"}, {"sin", "sin"}, {"", ""},
    };
    for (const auto& [caption, mostrado] : casos) {
        plataforma::Etiqueta e;
        e.Caption(caption);
        EXPECT_EQ(e.Caption(), caption);
        EXPECT_EQ(e.text().toStdString(), mostrado);
    }
}

// A window with the label and, below it, a plain QLabel of the same size:
// after each caption and one pass of the event loop, what the screen shows
// of the two must be the same, pixel for pixel.
struct Gemelas {
    QWidget ventana;
    plataforma::Etiqueta* etiqueta = new plataforma::Etiqueta(&ventana);
    QLabel* comun = new QLabel(&ventana);
    QImage antes;

    explicit Gemelas(const QString& familia = QStringLiteral("MS Sans Serif"), qreal puntos = 9.75) {
        QFont fuente(familia);
        fuente.setPointSizeF(puntos);
        ventana.setFont(fuente);
        ventana.setFixedSize(409, 200);
        etiqueta->setGeometry(32, 20, 345, 57);
        etiqueta->setWordWrap(true);
        comun->setTextFormat(Qt::PlainText);
        comun->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        comun->setWordWrap(true);
        comun->setGeometry(32, 120, 345, 57);
    }
    void Muestra() {
        ventana.show();
        for (int i = 0; i < 10; ++i) plataforma::DoEvents();
    }
    // Something of its own over each of the two, at the same place: a
    // sibling above it, or a child of its own.
    void Encima(const QRect& donde, bool dentro = false) {
        for (QWidget* w : {static_cast<QWidget*>(etiqueta), static_cast<QWidget*>(comun)}) {
            auto* encima = new QLabel(QStringLiteral("encima"), dentro ? w : &ventana);
            encima->setGeometry(dentro ? donde : donde.translated(w->pos()));
        }
    }
    // Shown at one pass (DoEvents), or by a loop that runs until it idles.
    void Compara(const char* leyenda, bool enBucle = false) {
        SCOPED_TRACE(leyenda);
        etiqueta->Caption(leyenda);
        comun->setText(QString::fromUtf8(leyenda).replace('\r', '\n'));
        if (enBucle) {
            QEventLoop bucle;
            QTimer::singleShot(50, &bucle, &QEventLoop::quit);
            bucle.exec();
        } else {
            plataforma::DoEvents();
        }
        const QImage pantalla = ventana.screen()->grabWindow(ventana.winId()).toImage();
        const QImage vista = pantalla.copy(etiqueta->geometry());
        EXPECT_TRUE(vista == pantalla.copy(comun->geometry()));
        EXPECT_FALSE(vista == antes);
        antes = vista;
    }
};

// Caption after caption: the same as a plain QLabel shows, whether the new
// caption repainted a few digits (also several apart on one line, a carry
// through several, a wide digit where a narrow one was), whole
// lines, more or fewer lines, or a line too wide for the label; also when a
// caption comes back (its pixels kept from before), when only the event
// loop shows it, after many captions
// with no pass between them, in a disabled window, and after the window's
// colour changed.
TEST(EtiquetaPrueba, CadaLeyendaSeVeEnSuPasadaComoEnUnaEtiquetaComun) {
    for (const bool habilitada : {true, false}) {
        SCOPED_TRACE(habilitada ? "habilitada" : "deshabilitada");
        Gemelas g;
        g.Muestra();
        g.ventana.setEnabled(habilitada);

        const char* const leyendas[] = {
            "Ticket 100123\rFecha: 05/mar/2010\r3 de 120",
            "Ticket 100124\rFecha: 05/mar/2010\r4 de 120",
            "Ticket 100125\rFecha: 06/mar/2010\r5 de 120",
            "Ticket 100126\rFecha: 07/mar/2011\r6 de 121",
            "Ticket 100128\rFecha: 07/mar/2011\r8 de 121",
            "Ticket 100121\rFecha: 07/mar/2011\r1 de 121",
            "Ticket 100199\rFecha: 07/mar/2011\r9 de 121",
            "Ticket 100200\rFecha: 17/mar/2011\r1 de 191",
            "Ticket 99\rFecha: 16/abr/2011\r99 de 120",
            "Ticket 100\rFecha: 16/abr/2011\r100 de 120",
            "Ticket 7\rx",
            "",
            "Ticket 1\rFecha: 31/dic/2010\r1 de 2",
            "Una línea mucho más larga que la etiqueta, que se parte en renglones como en una etiqueta común",
            "Ticket 2\rFecha: 31/dic/2010\r2 de 2",
        };
        for (const char* leyenda : leyendas) g.Compara(leyenda);
        // Without DoEvents: a loop repaints it once it has nothing else to do.
        g.Compara(leyendas[2], true);
        g.Compara(leyendas[1], true);
        for (int vuelta = 0; vuelta < 2; ++vuelta)
            for (const char* leyenda : {leyendas[0], leyendas[1], leyendas[2], leyendas[1]}) g.Compara(leyenda);
        // Many captions before one pass: the pass shows the last.
        for (int k = 10; k < 60; ++k)
            g.etiqueta->Caption("Ticket 1\rFecha: 31/dic/2010\r" + std::to_string(k) + " de 120");
        g.Compara("Ticket 1\rFecha: 31/dic/2010\r60 de 120");
        // A window of another colour: the label paints that colour under it.
        QPalette paleta = g.ventana.palette();
        paleta.setColor(QPalette::Window, QColor(255, 255, 224));
        g.ventana.setPalette(paleta);
        g.Compara("Ticket 3\rFecha: 31/dic/2010\r3 de 2");
        g.Compara(leyendas[0]);
        g.Compara(leyendas[1]);
        g.Compara(leyendas[0]);
    }
}

// In a font whose digits' ink differs in width, a wide digit followed by a
// narrow one in its place leaves none of its pixels behind.
TEST(EtiquetaPrueba, UnaCifraAnchaNoDejaRastroBajoUnaEstrecha) {
    Gemelas g(QStringLiteral("DejaVu Serif"), 20);
    g.Muestra();
    for (const char* leyenda : {"Ticket 40\r4 de 9", "Ticket 11\r1 de 9", "Ticket 41\r4 de 9", "Ticket 14\r1 de 9"})
        g.Compara(leyenda);
}

// A count repainted by its digits alone still gives QLabel its text: once
// the loop idles, and before QLabel itself draws it (here, right-aligned).
TEST(EtiquetaPrueba, ElTextoDeQLabelAlcanzaALaLeyenda) {
    Gemelas g;
    g.Muestra();
    g.Compara("Ticket 1\rFecha: 31/dic/2010\r1 de 20");
    g.Compara("Ticket 2\rFecha: 31/dic/2010\r2 de 20");
    EXPECT_EQ(g.etiqueta->Caption(), "Ticket 2\rFecha: 31/dic/2010\r2 de 20");
    g.Compara("Ticket 3\rFecha: 31/dic/2010\r3 de 20", true);
    EXPECT_EQ(g.etiqueta->text().toStdString(), "Ticket 3\nFecha: 31/dic/2010\n3 de 20");

    g.Compara("Ticket 4\rFecha: 31/dic/2010\r4 de 20");
    g.etiqueta->Caption("Ticket 5\rFecha: 31/dic/2010\r5 de 20");
    g.comun->setText(QStringLiteral("Ticket 5\nFecha: 31/dic/2010\n5 de 20"));
    for (QLabel* l : {static_cast<QLabel*>(g.etiqueta), g.comun}) l->setAlignment(Qt::AlignRight | Qt::AlignTop);
    plataforma::DoEvents();
    const QImage pantalla = g.ventana.screen()->grabWindow(g.ventana.winId()).toImage();
    EXPECT_TRUE(pantalla.copy(g.etiqueta->geometry()) == pantalla.copy(g.comun->geometry()));
    EXPECT_EQ(g.etiqueta->text().toStdString(), "Ticket 5\nFecha: 31/dic/2010\n5 de 20");
}

// A kept image is the pixels of its rectangle as the whole caption draws
// them: rectangles of one size over the same pieces, a pixel apart, each
// get their own.
TEST(EtiquetaPrueba, CadaEstampaEsSuRectanguloDelDibujo) {
    QFont fuente(QStringLiteral("DejaVu Serif"));
    fuente.setPointSizeF(20);
    plataforma::Renglones r;
    std::vector<QRect> cambios;
    ASSERT_TRUE(r.Prepara(QStringLiteral("1234 de 56\n78"), fuente, 400, cambios));
    const QColor tinta(Qt::black), fondo(255, 255, 224);
    const QPoint origen(10, 10);
    QImage todo(420, 120, QImage::Format_RGB32);
    todo.fill(fondo);
    {
        QPainter p(&todo);
        p.setFont(fuente);
        p.setPen(tinta);
        r.Dibuja(p, origen, QRegion(todo.rect()));
    }
    r.EmpiezaEstampas(tinta, fondo, QImage::Format_RGB32);
    for (const QRect& rect : {QRect(0, 0, 12, 24), QRect(1, 0, 12, 24), QRect(2, 0, 12, 24), QRect(1, 1, 12, 24),
                              QRect(14, 20, 12, 24), QRect(15, 20, 12, 24), QRect(0, 0, 12, 24)}) {
        SCOPED_TRACE(rect.x() * 100 + rect.y());
        const QImage& estampa = r.Estampa(rect);
        ASSERT_FALSE(estampa.isNull());
        EXPECT_TRUE(estampa == todo.copy(rect.translated(origen)));
    }
}

// A widget lying over the label (a sibling, or a child of its own) stays
// over it while the count goes on; a window narrower than the label cuts
// the label off at its edge.
TEST(EtiquetaPrueba, LoQueEstaEncimaSigueEncima) {
    enum Caso { Hermano, Hijo, Recortada };
    for (const Caso caso : {Hermano, Hijo, Recortada}) {
        SCOPED_TRACE(caso);
        Gemelas g;
        if (caso == Recortada)
            g.ventana.setFixedSize(80, 200);  // the count's digits lie beyond its edge
        else
            g.Encima(QRect(0, 30, 60, 20), caso == Hijo);
        g.Muestra();
        for (const char* leyenda :
             {"Ticket 1\rFecha: 31/dic/2010\r1 de 20", "Ticket 2\rFecha: 31/dic/2010\r2 de 20",
              "Ticket 3\rFecha: 31/dic/2010\r3 de 20", "Ticket 2\rFecha: 31/dic/2010\r2 de 20"})
            g.Compara(leyenda);
    }
}
} // namespace
