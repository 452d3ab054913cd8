#include "platform/gui/Etiqueta.h"

#include <QImage>
#include <QScreen>
#include <QWidget>

#include "platform/gui/Interfaz.h"
#include "tests/apoyo/Ventanas.h"

namespace {
TEST(EtiquetaPrueba, RetornoDeCarroEsSaltoDeLinea) {
    const std::pair<const char*, const char*> casos[] = {
        {"a\rb", "a\nb"}, {"a\r\nb", "a\nb"}, {"\r\r", "\n\n"}, {"sin", "sin"}, {"", ""},
    };
    for (const auto& [caption, mostrado] : casos) {
        plataforma::Etiqueta e;
        e.Caption(caption);
        EXPECT_EQ(e.Caption(), caption);
        EXPECT_EQ(e.text().toStdString(), mostrado);
    }
}

// Caption after caption, each followed by one pass of the event loop: what
// the screen shows of the label is, pixel for pixel, what a plain QLabel
// shows with the same text, whether the new caption repainted a few digits
// (also several apart on one line), whole lines, more or fewer lines, or a
// line too wide for the label; also when a caption comes back (its pixels
// kept from before), in a disabled window, and after the window's colour
// changed.
TEST(EtiquetaPrueba, CadaLeyendaSeVeEnSuPasadaComoEnUnaEtiquetaComun) {
    for (const bool habilitada : {true, false}) {
        SCOPED_TRACE(habilitada ? "habilitada" : "deshabilitada");
        QWidget ventana;
        QFont fuente(QStringLiteral("MS Sans Serif"));
        fuente.setPointSizeF(9.75);
        ventana.setFont(fuente);
        ventana.setFixedSize(409, 200);
        auto* etiqueta = new plataforma::Etiqueta(&ventana);
        etiqueta->setGeometry(32, 20, 345, 57);
        etiqueta->setWordWrap(true);
        auto* comun = new QLabel(&ventana);
        comun->setTextFormat(Qt::PlainText);
        comun->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        comun->setWordWrap(true);
        comun->setGeometry(32, 120, 345, 57);
        ventana.show();
        for (int i = 0; i < 10; ++i) plataforma::DoEvents();
        ventana.setEnabled(habilitada);

        const char* const leyendas[] = {
            "Ticket 100123\rFecha: 05/mar/2010\r3 de 120",
            "Ticket 100124\rFecha: 05/mar/2010\r4 de 120",
            "Ticket 100125\rFecha: 06/mar/2010\r5 de 120",
            "Ticket 100126\rFecha: 07/mar/2011\r6 de 121",
            "Ticket 99\rFecha: 16/abr/2011\r99 de 120",
            "Ticket 100\rFecha: 16/abr/2011\r100 de 120",
            "Ticket 7\rx",
            "",
            "Ticket 1\rFecha: 31/dic/2010\r1 de 2",
            "Una línea mucho más larga que la etiqueta, que se parte en renglones como en una etiqueta común",
            "Ticket 2\rFecha: 31/dic/2010\r2 de 2",
        };
        QImage antes;
        auto muestra = [&](const char* leyenda) {
            SCOPED_TRACE(leyenda);
            etiqueta->Caption(leyenda);
            comun->setText(QString::fromUtf8(leyenda).replace('\r', '\n'));
            plataforma::DoEvents();
            const QImage pantalla = ventana.screen()->grabWindow(ventana.winId()).toImage();
            const QImage vista = pantalla.copy(etiqueta->geometry());
            EXPECT_TRUE(vista == pantalla.copy(comun->geometry()));
            EXPECT_FALSE(vista == antes);
            antes = vista;
        };
        for (const char* leyenda : leyendas) muestra(leyenda);
        for (int vuelta = 0; vuelta < 2; ++vuelta)
            for (const char* leyenda : {leyendas[0], leyendas[1], leyendas[2], leyendas[1]}) muestra(leyenda);
        // A window of another colour: the label paints that colour under it.
        QPalette paleta = ventana.palette();
        paleta.setColor(QPalette::Window, QColor(255, 255, 224));
        ventana.setPalette(paleta);
        muestra("Ticket 3\rFecha: 31/dic/2010\r3 de 2");
        muestra(leyendas[0]);
        muestra(leyendas[1]);
        muestra(leyendas[0]);
    }
}
} // namespace
