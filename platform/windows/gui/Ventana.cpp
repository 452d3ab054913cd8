/*
 * Creates the program's windows and controls and runs the message loops behind them. Child
 * controls are made through one helper, which gives them the dialog font and turns lone carriage
 * returns into line breaks. Bucle and DoEvents treat a message alike: input for a disabled window
 * is dropped, the dialog keys get the next chance, and only what remains is dispatched.
 * PreparaInterfaz ties sent keys to MueveFoco, so it has to run before keys are sent.
 */
#include "platform/windows/gui/Ventana.h"

#include "platform/Error.h"
#include "platform/Teclado.h"
#include "platform/gui/Fin.h"
#include "platform/windows/Texto.h"

namespace plataforma::win32 {

namespace {
HINSTANCE instancia() { return GetModuleHandleW(nullptr); }

// "a\rb" becomes "a\r\nb", while "a\r\nb" stays as it is. Going byte by byte does not harm UTF-8,
// where byte 13 is never part of a longer character.
std::wstring conSaltos(const std::string& t) {
    std::string r;
    for (size_t i = 0; i < t.size(); ++i) {
        r += t[i];
        if (t[i] == '\r' && (i + 1 == t.size() || t[i + 1] != '\n')) r += '\n';
    }
    return windows::Ancho(r);
}

HWND control(const wchar_t* clase, DWORD estilo, HWND padre, int id, int x, int y, int w, int h,
             const std::string& texto) {
    // For a child window the menu parameter carries the control's identifier.
    HWND c = CreateWindowExW(0, clase, conSaltos(texto).c_str(), WS_CHILD | WS_VISIBLE | estilo, x, y, w, h,
                             padre, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instancia(), nullptr);
    if (!c) Eleva(err::NoSePuedeCrearObjeto, "No se puede crear un control de la ventana (CreateWindowExW)");
    SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(FuenteDeDialogo()), FALSE);
    return c;
}

// The window the dialog keys act in: the active top-level one.
bool teclaDeDialogo(MSG& m) {
    HWND activa = GetActiveWindow();
    return activa && IsDialogMessageW(activa, &m);
}

// Keys and clicks for a disabled window (a copy running) go nowhere: its
// access keys and the control that kept the focus would take them all the same.
bool aVentanaDeshabilitada(const MSG& m) {
    // The key range includes the Alt combinations, so access keys are stopped too; painting and
    // timers still pass. The test climbs to the top-level window because a child of a disabled
    // window still counts as enabled itself.
    const bool entrada = (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) ||
                         (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST);
    return entrada && m.hwnd && !IsWindowEnabled(GetAncestor(m.hwnd, GA_ROOT));
}
} // namespace

// The size is in hundredths of a point: 975 * 96 / 7200 = 13. The minus sign asks for character
// height rather than cell height. The font is made at the first call and shared by the controls,
// so no caller may delete it.
HFONT FuenteDeDialogo() {
    // 9.75 points at 96 dots per inch: 13 pixels of character height.
    static HFONT f = CreateFontW(-MulDiv(975, 96, 7200), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                 DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
    return f;
}

HWND CreaVentana(const wchar_t* clase, WNDPROC procedimiento, const std::string& titulo, int ancho, int alto,
                 void* datos) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = procedimiento;
    wc.hInstance = instancia();
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A system colour serves as a class brush when its index is given plus one.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.hIcon = LoadIconW(instancia(), MAKEINTRESOURCEW(1));
    wc.lpszClassName = clase;
    RegisterClassExW(&wc);  // a second window of the class finds it registered
    // Fixed single border: no WS_THICKFRAME, no minimize or maximize box.
    const DWORD estilo = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    const DWORD extendido = WS_EX_CONTROLPARENT;
    // CreateWindowExW wants the outer size. The adjustment adds frame and caption around the
    // client area, which makes left and top negative, so the size is taken as differences.
    RECT r{0, 0, ancho, alto};
    AdjustWindowRectEx(&r, estilo, FALSE, extendido);
    HWND h = CreateWindowExW(extendido, clase, windows::Ancho(titulo).c_str(), estilo, CW_USEDEFAULT,
                             CW_USEDEFAULT, r.right - r.left, r.bottom - r.top, nullptr, nullptr, instancia(),
                             datos);
    if (!h) Eleva(err::NoSePuedeCrearObjeto, "No se puede crear la ventana (CreateWindowExW)");
    SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(FuenteDeDialogo()), FALSE);
    Centra(h);
    return h;
}

HWND CreaEtiqueta(HWND padre, int id, int izquierda, int arriba, int ancho, int alto,
                  const std::string& texto) {
    return control(L"STATIC", SS_LEFT | SS_NOPREFIX, padre, id, izquierda, arriba, ancho, alto, texto);
}

HWND CreaBoton(HWND padre, int id, int izquierda, int arriba, int ancho, int alto, const std::string& texto) {
    return control(L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, padre, id, izquierda, arriba, ancho, alto, texto);
}

void AjustaAlTexto(HWND etiqueta) {
    const int largo = GetWindowTextLengthW(etiqueta);
    std::wstring t(static_cast<size_t>(largo) + 1, L'\0');
    t.resize(static_cast<size_t>(GetWindowTextW(etiqueta, t.data(), largo + 1)));
    HDC dc = GetDC(etiqueta);
    // The text has to be measured in the label's own font, since a fresh device context holds
    // another one. DT_CALCRECT only fills in the rectangle and draws nothing; the earlier font
    // goes back before the context is released.
    const HGDIOBJ antes = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(etiqueta, WM_GETFONT, 0, 0)));
    RECT r{0, 0, 0, 0};
    DrawTextW(dc, t.c_str(), static_cast<int>(t.size()), &r, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
    SelectObject(dc, antes);
    ReleaseDC(etiqueta, dc);
    SetWindowPos(etiqueta, nullptr, 0, 0, r.right, r.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FijaTexto(HWND c, const std::string& texto) { SetWindowTextW(c, conSaltos(texto).c_str()); }

void Centra(HWND ventana) {
    RECT trabajo{}, r{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &trabajo, 0);
    GetWindowRect(ventana, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    // A 400 by 300 window in a work area of 1920 by 1040 starting at 0,0 lands at 760,370. The
    // area's own left and top are added because a taskbar at the left or top shifts them.
    SetWindowPos(ventana, nullptr, trabajo.left + (trabajo.right - trabajo.left - w) / 2,
                 trabajo.top + (trabajo.bottom - trabajo.top - h) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void PreparaInterfaz() {
    FijaEnvioTeclas([](const std::string& teclas) { RecorreTeclas(teclas, MueveFoco); });
}

void MueveFoco(bool adelante) {
    CompruebaFin();
    HWND ventana = GetActiveWindow();
    if (!ventana) return;
    // The last argument asks for the previous control, so it is the reverse of 'adelante'. The
    // search wraps around at the ends of the tab chain.
    if (HWND siguiente = GetNextDlgTabItem(ventana, GetFocus(), adelante ? FALSE : TRUE)) {
        // As a Tab through the dialog keys: the focus ring shows, and the push
        // button that takes the focus becomes the default one.
        SendMessageW(ventana, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
        SetFocus(siguiente);
        // Each direct child tells through WM_GETDLGCODE whether it is a default or a plain push
        // button. The old default loses its heavy border and the newly focused button gains it;
        // controls of other kinds match neither test.
        for (HWND h = GetWindow(ventana, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
            const LRESULT codigo = SendMessageW(h, WM_GETDLGCODE, 0, 0);
            if (h != siguiente && (codigo & DLGC_DEFPUSHBUTTON)) SendMessageW(h, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
            if (h == siguiente && (codigo & DLGC_UNDEFPUSHBUTTON)) SendMessageW(h, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        }
    }
}

void Habilita(HWND ventana, bool valor) { EnableWindow(ventana, valor ? TRUE : FALSE); }

void DoEvents() {
    CompruebaFin();
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            // PM_REMOVE has taken the quit message off the queue, so without posting it again
            // Bucle would go on waiting. The break matters as well: the next PeekMessageW would
            // fetch the same message over and over.
            PostQuitMessage(static_cast<int>(m.wParam));  // for the loop further down
            break;
        }
        // The disabled test comes first because IsDialogMessageW acts on a key as soon as it is
        // asked.
        if (!aVentanaDeshabilitada(m) && !teclaDeDialogo(m)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
    }
    // The process may have ended in a handler that ran meanwhile.
    CompruebaFin();
}

int Bucle() {
    MSG m;
    // GetMessageW gives 0 for WM_QUIT and -1 on an error; both end the loop. After WM_QUIT, wParam
    // is the exit code given to PostQuitMessage.
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        if (!aVentanaDeshabilitada(m) && !teclaDeDialogo(m)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
    }
    return static_cast<int>(m.wParam);
}

} // namespace plataforma::win32
