/*
 * Builds the main window from Win32 controls and turns its messages into calls to the shared
 * handlers. The constructor passes its own pointer to the window, procedimiento stores it at
 * WM_NCCREATE, and from then on each message finds its object through it and goes to atiende.
 * Handlers raised by the window's messages run inside EjecutaManejador. Messages that atiende does
 * not finish itself go on to DefWindowProcW. Carga must come before Muestra, so that the start-up
 * has run when the first activation arrives.
 */
#include "frmPrincipal.h"

#include "platform/gui/Fin.h"
#include "platform/windows/Sistema.h"
#include "platform/windows/gui/Ventana.h"

using namespace plataforma;
using win32::Px;

namespace {
// WM_COMMAND carries these in its low word. They do not set the tab order, which follows the order
// of creation.
constexpr int IdLabel3 = 1, IdProceder = 2, IdLabel1 = 3, IdFecha0 = 4, IdLabel2 = 5, IdLabel4 = 6,
              IdFecha1 = 7;
constexpr COLORREF ColorLabel3 = RGB(224, 243, 254);

HWND etiqueta(HWND padre, int id, int izquierda, int arriba, int ancho, int alto, const std::string& texto = {}) {
    return win32::CreaEtiqueta(padre, id, Px(izquierda), Px(arriba), Px(ancho), Px(alto), texto);
}
} // namespace

frmPrincipal::frmPrincipal() {
    // hwnd_ stays null until this call returns, so the messages sent during creation get the
    // default treatment in procedimiento.
    hwnd_ = win32::CreaVentana(L"frmPrincipal", procedimiento, "Copiar ventas a espejo", Px(6135), Px(4785), this);
    fondoLabel3_ = CreateSolidBrush(ColorLabel3);
    // Created in tab order: the chain is the boxes, then the button; labels
    // take no focus.
    Label3 = std::make_unique<Etiqueta>(etiqueta(hwnd_, IdLabel3, 480, 120, 5175, 1095));
    mkeFecha_[0] = std::make_unique<MaskEdBox>(hwnd_, IdFecha0, Px(2280), Px(1440), Px(1575), Px(375));
    mkeFecha_[1] = std::make_unique<MaskEdBox>(hwnd_, IdFecha1, Px(2280), Px(2160), Px(1575), Px(375));
    cmdProceder = win32::CreaBoton(hwnd_, IdProceder, Px(4440), Px(3960), Px(1215), Px(615), "&Proceder");
    Label1 = std::make_unique<Etiqueta>(etiqueta(hwnd_, IdLabel1, 480, 3000, 5175, 855));
    Label1->Visible(false);
    // These two size themselves to their text.
    Label2 = std::make_unique<Etiqueta>(etiqueta(hwnd_, IdLabel2, 480, 1440, 1170, 240));
    Label2->Caption("Fecha inicial:");
    win32::AjustaAlTexto(Label2->Control());
    Label4 = std::make_unique<Etiqueta>(etiqueta(hwnd_, IdLabel4, 480, 2280, 1020, 240));
    Label4->Caption("Fecha final:");
    win32::AjustaAlTexto(Label4->Control());

    for (int16_t i = 0; i < 2; ++i) {
        MaskEdBox& caja = *mkeFecha_[i];
        // The index is captured by value, since the loop variable is gone by the time the events
        // arrive.
        caja.GotFocus = [this, i] { mkeFecha_GotFocus(i); };
        caja.KeyDown = [this, i](int16_t& KeyCode, int16_t& Shift) { mkeFecha_KeyDown(i, KeyCode, Shift); };
        caja.KeyPress = [this, i](int16_t& KeyAscii) { mkeFecha_KeyPress(i, KeyAscii); };
    }
}

frmPrincipal::~frmPrincipal() {
    // The boxes go first, while their parent window still exists. Clearing the stored pointer
    // before DestroyWindow sends the messages of the destruction to the default procedure and not
    // to an object being taken apart. The brush goes last, as the window paints with it.
    mkeFecha_ = {};
    if (hwnd_) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
    if (fondoLabel3_) DeleteObject(fondoLabel3_);
}

void frmPrincipal::Carga() {
    EjecutaManejador([this] { Form_Load(); });
}

void frmPrincipal::Muestra() {
    win32::Centra(hwnd_);
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
    SetActiveWindow(hwnd_);
}

void frmPrincipal::Label1Visible(bool visible) { Label1->Visible(visible); }

void frmPrincipal::DoEvents() { win32::DoEvents(); }

void frmPrincipal::Pitido() { windows::Pitido(); }

void frmPrincipal::Enabled(bool valor) { win32::Habilita(hwnd_, valor); }

LRESULT CALLBACK VentanaPropia::procedimiento(HWND h, UINT m, WPARAM w, LPARAM l) {
    // The first message to carry the creation parameters. Any that come earlier find a zero
    // pointer and take the default path below.
    if (m == WM_NCCREATE) {
        auto* crea = reinterpret_cast<CREATESTRUCTW*>(l);
        SetWindowLongPtrW(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(crea->lpCreateParams));
    }
    auto* ventana = reinterpret_cast<frmPrincipal*>(GetWindowLongPtrW(h, GWLP_USERDATA));
    if (!ventana || !ventana->hwnd_) return DefWindowProcW(h, m, w, l);
    return ventana->atiende(m, w, l);
}

LRESULT VentanaPropia::atiende(UINT m, WPARAM w, LPARAM l) {
    auto& ventana = static_cast<frmPrincipal&>(*this);
    switch (m) {
    case WM_ACTIVATE: {
        if (LOWORD(w) == WA_INACTIVE) {
            // Remembered here because Windows does not restore the focus to a child control by
            // itself when the window is activated again.
            focoAlVolver_ = GetFocus();
            break;
        }
        // The default puts the focus on the window itself: it goes first, so
        // that the focus lands where the handler (or the operator) left it.
        const LRESULT r = DefWindowProcW(hwnd_, m, w, l);
        // IsChild rejects a remembered handle that is the window itself or no longer one of its
        // controls. Form_Activate runs after this, so on the first activation its choice of the
        // first date wins.
        if (focoAlVolver_ && IsChild(hwnd_, focoAlVolver_)) SetFocus(focoAlVolver_);
        EjecutaManejador([&ventana] { ventana.Form_Activate(); });
        return r;
    }
    case WM_COMMAND:
        // The low word is the control and the high word its notification, so other notifications
        // of the button pass through.
        if (LOWORD(w) == IdProceder && HIWORD(w) == BN_CLICKED) {
            EjecutaManejador([&ventana] { ventana.cmdProceder_Click(); });
            return 0;
        }
        break;
    case DM_GETDEFID:
        // The dialog loop's Enter presses the button that has the focus.
        if (GetFocus() == ventana.cmdProceder) return MAKELRESULT(IdProceder, DC_HASDEFID);
        break;
    case WM_CTLCOLORSTATIC:
        // The message comes for every static control, with its handle in l. The background colour
        // fills behind the letters and the returned brush the rest of the label, so both must
        // match.
        if (reinterpret_cast<HWND>(l) == ventana.Label3->Control()) {
            SetBkColor(reinterpret_cast<HDC>(w), ColorLabel3);
            return reinterpret_cast<LRESULT>(fondoLabel3_);
        }
        break;
    case WM_CLOSE:
        // An unload always goes through: it ends the process.
        EjecutaManejador([&ventana] { ventana.Unload(); });
        // Returning without the default matters: DefWindowProcW would answer WM_CLOSE by
        // destroying the window.
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd_, m, w, l);
}
