/*
 * Puts an EDIT control under the command of the mask rules in reglas_. Messages enter through
 * procedimiento, which finds the object in the window's user data, and atiende decides what
 * becomes of them. An edit follows a fixed order: lee takes the control's text and selection to
 * the rules, the rules act, and escribe shows their result. What atiende does not finish goes on
 * to the control's own procedure.
 */
#include "platform/windows/gui/MaskEdBox.h"

#include "platform/Error.h"
#include "platform/gui/Fin.h"
#include "platform/windows/gui/Ventana.h"

namespace plataforma {

namespace {
// The bits add up: Shift and Ctrl held together give 1 | 2 = 3. GetKeyState is negative while the
// key is down.
int16_t estadoShift() {
    return static_cast<int16_t>((GetKeyState(VK_SHIFT) < 0 ? 1 : 0) | (GetKeyState(VK_CONTROL) < 0 ? 2 : 0) |
                                (GetKeyState(VK_MENU) < 0 ? 4 : 0));
}

std::u16string textoDe(HWND h) {
    // One place more than the length, for the terminator GetWindowTextW writes; the resize then
    // cuts to the count copied, which leaves it out.
    std::wstring t(static_cast<size_t>(GetWindowTextLengthW(h)) + 1, L'\0');
    t.resize(static_cast<size_t>(GetWindowTextW(h, t.data(), static_cast<int>(t.size()))));
    return {t.begin(), t.end()};
}
} // namespace

MaskEdBox::MaskEdBox(HWND padre, int id, int izquierda, int arriba, int ancho, int alto) {
    hwnd_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                            izquierda, arriba, ancho, alto, padre,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (!hwnd_) Eleva(err::NoSePuedeCrearObjeto, "No se puede crear la caja de fecha (CreateWindowExW)");
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(win32::FuenteDeDialogo()), FALSE);
    // The object goes into the user data before the procedure changes: from the change on,
    // procedimiento uses that pointer for each message without testing it.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    procOriginal_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MaskEdBox::procedimiento)));
}

MaskEdBox::~MaskEdBox() {
    // A parent window destroys its children, so the control may be gone already. Otherwise the
    // procedure goes back first and the pointer is cleared after it, so the messages DestroyWindow
    // sends do not reach procedimiento with a null object.
    if (!IsWindow(hwnd_)) return;
    SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procOriginal_));
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
}

void MaskEdBox::Mask(const std::string& mascara) {
    reglas_.Mascara(mascara);
    escribe();
}

// The control's selection has no direction: when it is still the one the
// rules left, theirs (with its cursor end) stands.
void MaskEdBox::lee() const {
    DWORD inicio = 0, fin = 0;
    SendMessageW(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&inicio), reinterpret_cast<LPARAM>(&fin));
    const int a = reglas_.Ancla(), c = reglas_.Cursor();
    // EM_GETSEL gives the lower end first: anchor 5 and cursor 2 come back as 2 and 5. That still
    // matches, so the rules are given 5 and 2 again and the cursor stays at the left end.
    const bool igual = static_cast<int>(inicio) == (a < c ? a : c) && static_cast<int>(fin) == (a < c ? c : a);
    if (igual) reglas_.Sincroniza(textoDe(hwnd_), a, c);
    else reglas_.Sincroniza(textoDe(hwnd_), static_cast<int>(inicio), static_cast<int>(fin));
}

void MaskEdBox::escribe() {
    const std::u16string& t = reglas_.Texto();
    // Setting the text moves the control's selection, so it is done only when the text differs,
    // and the selection is set after it.
    if (textoDe(hwnd_) != t) SetWindowTextW(hwnd_, std::wstring(t.begin(), t.end()).c_str());
    SendMessageW(hwnd_, EM_SETSEL, static_cast<WPARAM>(reglas_.Ancla()), static_cast<LPARAM>(reglas_.Cursor()));
}

void MaskEdBox::SetFocus() {
    CompruebaFin();
    if (GetFocus() == hwnd_) return;
    // WM_SETFOCUS is handled inside ::SetFocus, before it returns, so the flag is up exactly while
    // atiende needs it.
    focoPedido_ = true;
    ::SetFocus(hwnd_);
    focoPedido_ = false;
}

LRESULT CALLBACK MaskEdBox::procedimiento(HWND h, UINT m, WPARAM w, LPARAM l) {
    auto* caja = reinterpret_cast<MaskEdBox*>(GetWindowLongPtrW(h, GWLP_USERDATA));
    return caja->atiende(m, w, l);
}

LRESULT MaskEdBox::original(UINT m, WPARAM w, LPARAM l) { return CallWindowProcW(procOriginal_, hwnd_, m, w, l); }

// true: the key is done with; false: the control acts on it.
bool MaskEdBox::teclaBajada(WPARAM tecla) {
    // The handler may change 'codigo' and 'shift' through references; the values from before it
    // are kept because the rules compare the key and use the unchanged shift state. 'hecha' starts
    // as true, so a handler entry that does not get as far as the rules leaves the key consumed.
    const auto original = static_cast<int16_t>(tecla);
    int16_t codigo = original;
    int16_t shift = estadoShift();
    const int16_t shiftOriginal = shift;
    bool hecha = true;
    EjecutaManejador([&] {
        if (KeyDown) KeyDown(codigo, shift);
        // The message loop has already posted this key's WM_CHAR when WM_KEYDOWN arrives, so
        // swallowing the key here does not stop the character; the flag tells caracter about it.
        teclaCambiada_ = codigo != original;
        lee();
        hecha = reglas_.TrasKeyDown(original, codigo, shiftOriginal);
        if (hecha) escribe();
    });
    return hecha;
}

bool MaskEdBox::caracter(WPARAM c) {
    const auto original = static_cast<int16_t>(c);
    int16_t ascii = original;
    bool hecho = true;
    EjecutaManejador([&] {
        if (KeyPress) KeyPress(ascii);
        lee();
        hecho = reglas_.TrasKeyPress(original, ascii, teclaCambiada_);
        if (hecho) escribe();
    });
    teclaCambiada_ = false;
    return hecho;
}

LRESULT MaskEdBox::atiende(UINT m, WPARAM w, LPARAM l) {
    switch (m) {
    case WM_GETDLGCODE: {
        // IsDialogMessageW passes the key's message in 'l'; MueveFoco asks with 0, hence the null
        // test.
        LRESULT r = original(m, w, l);
        // Enter and Escape are the box's keys (the utility turns Enter into
        // a Tab), not the dialog's default and cancel buttons.
        if (const auto* msg = reinterpret_cast<const MSG*>(l);
            msg && (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) &&
            (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
            r |= DLGC_WANTMESSAGE;
        return r;
    }
    case WM_KEYDOWN:
        if (teclaBajada(w)) return 0;
        break;
    case WM_CHAR:
        if (caracter(w)) return 0;
        // A control character the rules leave (Ctrl+C and the like) goes to
        // the control; one that would change the text comes back as
        // WM_PASTE, WM_CUT, WM_CLEAR or WM_UNDO below.
        break;
    case WM_PASTE: {
        std::u16string pegado;
        if (OpenClipboard(hwnd_)) {
            if (HANDLE d = GetClipboardData(CF_UNICODETEXT))
                if (const auto* p = static_cast<const char16_t*>(GlobalLock(d))) {
                    // Copies up to the first null character, and before the unlock, after which
                    // the pointer is no longer valid. With no Unicode text to be had, 'pegado'
                    // stays empty.
                    pegado = p;
                    GlobalUnlock(d);
                }
            CloseClipboard();
        }
        lee();
        reglas_.Pega(pegado);
        escribe();
        return 0;
    }
    case WM_CUT:
        // The control copies while the selection still exists; the rules then do the deleting, as
        // for WM_CLEAR.
        original(WM_COPY, 0, 0);
        [[fallthrough]];
    case WM_CLEAR:
        lee();
        reglas_.BorraSeleccion();
        escribe();
        return 0;
    case EM_UNDO:
    case WM_UNDO:
        return 0;  // the control's undo knows nothing of the mask
    case WM_SETFOCUS: {
        const LRESULT r = original(m, w, l);
        const auto de = reinterpret_cast<HWND>(w);
        const HWND raiz = GetAncestor(hwnd_, GA_ROOT);
        // From the window itself is its coming back: WM_ACTIVATE's default focuses it first.
        if (focoPedido_ || (de && de != raiz && GetAncestor(de, GA_ROOT) == raiz))
            EjecutaManejador([this] {
                if (GotFocus) GotFocus();
            });
        return r;
    }
    default: break;
    }
    return original(m, w, l);
}

} // namespace plataforma
