// The main window as only Qt's widgets show it: geometry, fonts, the icon,
// the focus ring, colours, and keys and clicks as Qt delivers them. On
// Win32 the same ground is in tests/platform/windows/gui.
#include "frmPrincipal.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QScreen>
#include <QTest>

#include <memory>
#include <set>

#include "platform/Automatizacion.h"
#include "platform/gui/Fin.h"
#include "platform/gui/Interfaz.h"
#include "startup/modComun.h"
#include "tests/apoyo/Anotador.h"
#include "tests/apoyo/Inicio.h"

using namespace plataforma;
using prueba::CajaMensaje;
using Llamada = prueba::LibMKRAAnotador::Llamada;
using prueba::LibMKRAAnotador;

namespace {

// Asks QApplication for the focus, so a test sees the widget that would receive the next key and
// not merely what the program requested.
class VentanaQt : public prueba::PruebaVentana {
protected:
    QWidget* foco() const { return QApplication::focusWidget(); }
    static void pulsa(Qt::Key tecla, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), tecla, mods);
    }
};

// Turns a case's box number, 0 or 1, into the ControlTexto address that ResaltaDe takes when the
// expected call is built.
const plataforma::ControlTexto* caja(frmPrincipal& f, int i) { return &f.mkeFecha(static_cast<int16_t>(i)); }

TEST_F(VentanaQt, MarcoTamanoYFuente) {
    prueba::Inicio inicio;
    prueba::Respondedor r;
    frmPrincipal f;
    ASSERT_TRUE(prueba::CargaYMuestra(f));
    EXPECT_EQ(f.windowTitle(), "Copiar ventas a espejo");
    EXPECT_EQ(f.size(), QSize(409, 319));
    // Minimum and maximum both equal to the current size keep the window from being resized.
    EXPECT_EQ(f.minimumSize(), QSize(409, 319));
    EXPECT_EQ(f.maximumSize(), QSize(409, 319));
    const Qt::WindowFlags flags = f.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    // Compares the whole frame, title bar included, with the screen area that panels leave free,
    // so the window must already be shown.
    EXPECT_EQ(f.frameGeometry().center(), f.screen()->availableGeometry().center());
    EXPECT_EQ(f.font().family(), "MS Sans Serif");
    EXPECT_DOUBLE_EQ(f.font().pointSizeF(), 9.75);
    EXPECT_EQ(f.font().weight(), QFont::Normal);
    EXPECT_TRUE(r.Cajas().empty());
}

TEST_F(VentanaQt, IconoPropio) {
    frmPrincipal f;
    const QIcon icono = f.windowIcon();
    // QIcon::pixmap does not scale an image up, so the 32 by 32 size has to exist before the loop
    // reads that many pixels.
    ASSERT_TRUE(icono.availableSizes().contains(QSize(32, 32)));
    QImage imagen = icono.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    std::set<QRgb> colores;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) colores.insert(imagen.pixel(x, y));
    // The set counts distinct ARGB values: more than two rules out a blank or two-tone picture,
    // and 256 is the upper limit.
    EXPECT_LE(colores.size(), 256u);
    EXPECT_GT(colores.size(), 2u);
}

struct Control {
    const char* nombre;
    QWidget* w;
    // Left, top, width and height relative to the parent: cmdProceder starts at 296 and is 81
    // wide, so it ends at 377, as Label3 does with 32 + 345.
    QRect rect;
    bool visible;
};

TEST_F(VentanaQt, ControlesEnSuSitio) {
    prueba::Inicio inicio;
    prueba::Respondedor r;
    frmPrincipal f;
    ASSERT_TRUE(prueba::CargaYMuestra(f));
    const Control controles[] = {
        {"Label3", f.Label3, {32, 8, 345, 73}, true},
        {"cmdProceder", f.cmdProceder, {296, 264, 81, 41}, true},
        {"Label1", f.Label1, {32, 200, 345, 57}, false},
        {"mkeFecha(0)", &f.mkeFecha(0), {152, 96, 105, 25}, true},
        {"mkeFecha(1)", &f.mkeFecha(1), {152, 144, 105, 25}, true},
    };
    for (const auto& c : controles) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(c.w->geometry(), c.rect);
        // isVisible() also needs the window itself to be shown, which is why CargaYMuestra comes
        // first; Label1 is expected hidden until a copy runs.
        EXPECT_EQ(c.w->isVisible(), c.visible);
        EXPECT_EQ(c.w->parentWidget(), &f);
    }
    // These two size themselves to their text.
    EXPECT_EQ(f.Label2->pos(), QPoint(32, 96));
    EXPECT_EQ(f.Label2->size(), f.Label2->sizeHint());
    EXPECT_EQ(f.Label4->pos(), QPoint(32, 152));
    EXPECT_EQ(f.Label4->size(), f.Label4->sizeHint());

    EXPECT_EQ(f.cmdProceder->text(), "&Proceder");
    // Qt derives Alt+P from the ampersand in the text.
    EXPECT_EQ(f.cmdProceder->shortcut(), QKeySequence("Alt+P"));
    EXPECT_EQ(f.Label2->Caption(), "Fecha inicial:");
    EXPECT_EQ(f.Label4->Caption(), "Fecha final:");
    EXPECT_EQ(f.Label1->Caption(), "");
    // Without autoFillBackground the label would not fill itself with its palette's Window colour,
    // so both are checked.
    EXPECT_TRUE(f.Label3->autoFillBackground());
    EXPECT_EQ(f.Label3->palette().color(QPalette::Window), QColor(224, 243, 254));
    for (QLabel* l : {static_cast<QLabel*>(f.Label1), static_cast<QLabel*>(f.Label2),
                      static_cast<QLabel*>(f.Label3), static_cast<QLabel*>(f.Label4)}) {
        EXPECT_EQ(l->focusPolicy(), Qt::NoFocus);
        EXPECT_TRUE(l->font() == f.font());
    }
}

struct CasoFechaMala {
    const char* nombre;
    const char* inicio;
    const char* fin;
    int falla;  // the box that gets the focus
};

// Runs the cases through one window, so each also shows that the previous refusal left it usable.
// When both dates are bad the first box wins: in "fin imposible" 29/02/2011 fails because 2011 is
// not a leap year, so box 0 is expected although 30/02/2012 is impossible too.
TEST_F(VentanaQt, FechaQueNoPasaPitaYLlevaElFoco) {
    const CasoFechaMala casos[] = {
        {"ambas en blanco", "__/__/____", "__/__/____", 0},
        {"inicio a medias", "05/03/20__", "06/03/2010", 0},
        {"inicio imposible", "31/02/2010", "06/03/2010", 0},
        {"fin en blanco", "05/03/2010", "__/__/____", 1},
        {"fin a medias", "05/03/2010", "05/03/20__", 1},
        {"fin imposible", "29/02/2011", "30/02/2012", 0},
        {"fin sin año", "29/02/2012", "01/01/____", 1},
    };
    prueba::Inicio inicio;
    prueba::Respondedor r;
    frmPrincipal f;
    ASSERT_TRUE(prueba::CargaYMuestra(f));
    auto a = prueba::Anota(modComun::ObjLibMKRA);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        f.mkeFecha(0).Text(c.inicio);
        f.mkeFecha(1).Text(c.fin);
        // Reset after the boxes are filled, so that what is counted comes from the click.
        ReiniciaPitidos();
        a->Llamadas.clear();
        QTest::mouseClick(f.cmdProceder, Qt::LeftButton);  // the click takes the focus too
        EXPECT_EQ(Pitidos(), 1);
        // Finding the focus here shows that the click's handler moved it off the button.
        EXPECT_EQ(foco(), &f.mkeFecha(static_cast<int16_t>(c.falla)));
        EXPECT_EQ(a->Llamadas, std::vector<Llamada>{LibMKRAAnotador::ResaltaDe(caja(f, c.falla))});
        // The rejected text stays as typed, for the user to correct.
        EXPECT_EQ(f.mkeFecha(0).Text(), c.inicio);
        EXPECT_EQ(f.mkeFecha(1).Text(), c.fin);
        EXPECT_TRUE(Habilitada(f));
        EXPECT_TRUE(r.Cajas().empty());
        EXPECT_FALSE(ProcesoTerminado());
    }
}

} // namespace
