#include "frmPrincipal.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>

#include "app/copiaventas.xpm"
#include "platform/gui/Fin.h"
#include "platform/gui/Interfaz.h"
#include "platform/gui/MarcoFijo.h"

using namespace plataforma;

namespace {
// Twips to pixels at 96 dots per inch.
constexpr int px(int twips) { return twips / 15; }

void coloca(QWidget& w, int izquierda, int arriba, int ancho, int alto) {
    w.setGeometry(px(izquierda), px(arriba), px(ancho), px(alto));
}
} // namespace

VentanaPropia::VentanaPropia()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {}

bool VentanaPropia::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        auto* ventana = static_cast<frmPrincipal*>(this);
        EjecutaManejador([ventana] { ventana->Form_Activate(); });
    }
    return QWidget::event(e);
}

void VentanaPropia::closeEvent(QCloseEvent* e) {
    // An unload always goes through: it ends the process. In test mode the
    // window stays as it was, so it can be looked at.
    e->ignore();
    auto* ventana = static_cast<frmPrincipal*>(this);
    EjecutaManejador([ventana] { ventana->Unload(); });
}

frmPrincipal::frmPrincipal()
    : Label3(new Etiqueta(this)),
      cmdProceder(new QPushButton(QStringLiteral("&Proceder"), this)),
      Label1(new Etiqueta(this)),
      Label2(new Etiqueta(this)),
      Label4(new Etiqueta(this)),
      mkeFecha_{new MaskEdBox(this), new MaskEdBox(this)} {
    setWindowTitle(QStringLiteral("Copiar ventas a espejo"));
    setWindowIcon(QIcon(QPixmap(icono_copiaventas)));
    QFont fuente(QStringLiteral("MS Sans Serif"));
    fuente.setPointSizeF(9.75);
    fuente.setWeight(QFont::Normal);
    setFont(fuente);
    setFixedSize(px(6135), px(4785));

    coloca(*Label3, 480, 120, 5175, 1095);
    Label3->setWordWrap(true);
    Label3->setAutoFillBackground(true);
    QPalette paleta = Label3->palette();
    paleta.setColor(QPalette::Window, QColor(224, 243, 254));
    Label3->setPalette(paleta);

    coloca(*cmdProceder, 4440, 3960, 1215, 615);
    // A focused command button takes Enter and shows itself as the default.
    cmdProceder->setAutoDefault(true);

    coloca(*Label1, 480, 3000, 5175, 855);
    Label1->setWordWrap(true);
    Label1->setFixedSize(Label1->size());  // a new caption asks no layout of the window
    Label1->hide();

    coloca(*mkeFecha_[0], 2280, 1440, 1575, 375);

    // These two size themselves to their text.
    Label2->Caption("Fecha inicial:");
    coloca(*Label2, 480, 1440, 1170, 240);
    Label2->adjustSize();
    Label4->Caption("Fecha final:");
    coloca(*Label4, 480, 2280, 1020, 240);
    Label4->adjustSize();

    coloca(*mkeFecha_[1], 2280, 2160, 1575, 375);

    // Labels take no focus: the chain is the boxes, then the button.
    setTabOrder(mkeFecha_[0], mkeFecha_[1]);
    setTabOrder(mkeFecha_[1], cmdProceder);

    for (int16_t i = 0; i < 2; ++i) {
        MaskEdBox& caja = *mkeFecha_[i];
        caja.GotFocus = [this, i] { mkeFecha_GotFocus(i); };
        caja.KeyDown = [this, i](int16_t& KeyCode, int16_t& Shift) { mkeFecha_KeyDown(i, KeyCode, Shift); };
        caja.KeyPress = [this, i](int16_t& KeyAscii) { mkeFecha_KeyPress(i, KeyAscii); };
    }
    QObject::connect(cmdProceder, &QPushButton::clicked, this,
                     [this] { EjecutaManejador([this] { cmdProceder_Click(); }); });
}

frmPrincipal::~frmPrincipal() = default;

void frmPrincipal::Carga() {
    EjecutaManejador([this] { Form_Load(); });
}

void frmPrincipal::Muestra() {
    CentraEnPantalla(*this);
    FijaMarco(*this);
    show();
    CentraEnPantalla(*this);
    activateWindow();
    raise();
}

void frmPrincipal::Label1Visible(bool visible) { Label1->setVisible(visible); }

void frmPrincipal::DoEvents() { plataforma::DoEvents(); }

void frmPrincipal::Pitido() { Beep(); }

void frmPrincipal::Enabled(bool valor) { Habilita(*this, valor); }
