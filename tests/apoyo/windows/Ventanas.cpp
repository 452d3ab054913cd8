// The window-test helpers on Win32: the real MessageBoxW boxes, seen and
// answered from a thread timer, which the box's own modal loop (or
// DoEvents) runs as it waits.
#include "tests/apoyo/Ventanas.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "frmPrincipal.h"
#include "platform/Automatizacion.h"
#include "platform/gui/Fin.h"
#include "platform/windows/Texto.h"
#include "platform/windows/gui/Ventana.h"
#include "startup/modComun.h"

namespace prueba {

namespace {
std::wstring clase(HWND h) {
    wchar_t c[32] = {};
    GetClassNameW(h, c, 32);
    return c;
}

std::string texto(HWND h) {
    std::wstring t(static_cast<size_t>(GetWindowTextLengthW(h)) + 1, L'\0');
    t.resize(static_cast<size_t>(GetWindowTextW(h, t.data(), static_cast<int>(t.size()))));
    return plataforma::windows::Estrecho(t);
}

std::string sinAmpersand(std::string t) {
    std::erase(t, '&');
    return t;
}

std::string conSaltosSimples(const std::string& t) {
    std::string r;
    for (size_t i = 0; i < t.size(); ++i)
        if (!(t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n')) r += t[i];
    return r;
}

std::vector<HWND> hijas(HWND padre) {
    std::vector<HWND> v;
    EnumChildWindows(
        padre,
        [](HWND h, LPARAM l) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&v));
    return v;
}

// The message boxes of this thread that are up.
std::vector<HWND> cajas() {
    std::vector<HWND> v;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND h, LPARAM l) -> BOOL {
            if (IsWindowVisible(h) && clase(h) == L"#32770") reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&v));
    return v;
}

// The system's icons, which MessageBoxW shows as they are loaded here.
Icono icono(HICON i) {
    const std::pair<const wchar_t*, Icono> iconos[] = {{IDI_HAND, Icono::Critico},
                                                       {IDI_QUESTION, Icono::Pregunta},
                                                       {IDI_EXCLAMATION, Icono::Aviso},
                                                       {IDI_ASTERISK, Icono::Informacion}};
    for (const auto& [id, ic] : iconos)
        if (i && i == LoadIconW(nullptr, id)) return ic;
    return Icono::Ninguno;
}

// Messages of the thread, as DoEvents passes them but without its check of
// the end: the helpers wait, they do not end anything.
void bombea() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

bool esperaA(const std::function<bool()>& condicion) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condicion()) {
        if (std::chrono::steady_clock::now() > limite) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        bombea();
    }
    return true;
}

constexpr UINT MensajeEncolado = WM_APP + 1;

LRESULT CALLBACK procEncolado(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m != MensajeEncolado) return DefWindowProcW(h, m, w, l);
    std::unique_ptr<std::function<void()>> accion(reinterpret_cast<std::function<void()>*>(l));
    (*accion)();
    return 0;
}

HWND ventanaEncolado() {
    static HWND h = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = procEncolado;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"PruebaEncolado";
        RegisterClassW(&wc);
        return CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance,
                               nullptr);
    }();
    return h;
}
} // namespace

// Every 5 ms of a message loop: an unanswered box that is up is read and
// answered with a click on its button.
class Respondedor::Vigia {
    static constexpr const wchar_t* Respondida = L"prueba_respondida";

public:
    explicit Vigia(Respondedor& r) : r_(r), reloj_(SetTimer(nullptr, 0, 5, revisa)) { vivos().push_back(this); }
    ~Vigia() {
        KillTimer(nullptr, reloj_);
        std::erase(vivos(), this);
    }
    Vigia(const Vigia&) = delete;
    Vigia& operator=(const Vigia&) = delete;

private:
    static std::vector<Vigia*>& vivos() {
        static std::vector<Vigia*> v;
        return v;
    }
    static void CALLBACK revisa(HWND, UINT, UINT_PTR, DWORD) {
        if (vivos().empty()) return;
        for (HWND caja : cajas()) {
            // The mark goes with the box.
            if (GetPropW(caja, Respondida)) continue;
            SetPropW(caja, Respondida, reinterpret_cast<HANDLE>(1));
            vivos().back()->responde(caja);
        }
    }

    void responde(HWND caja) {
        CajaMensaje c;
        c.titulo = texto(caja);
        RECT r{};
        GetWindowRect(caja, &r);
        c.ancho = r.right - r.left;
        const HWND dueno = GetWindow(caja, GW_OWNER);
        c.modal = !dueno || !IsWindowEnabled(dueno);
        std::vector<std::pair<LONG, HWND>> botones;
        for (HWND h : hijas(caja)) {
            const LONG estilo = GetWindowLongW(h, GWL_STYLE);
            if (!(estilo & WS_VISIBLE)) continue;
            if (clase(h) == L"Button") {
                RECT b{};
                GetWindowRect(h, &b);
                botones.emplace_back(b.left, h);
                // The dialog marks its default button with this style.
                if ((estilo & BS_TYPEMASK) == BS_DEFPUSHBUTTON) c.porDefecto = sinAmpersand(texto(h));
            } else if (clase(h) == L"Static") {
                if ((estilo & SS_TYPEMASK) == SS_ICON)
                    c.icono = icono(reinterpret_cast<HICON>(SendMessageW(h, STM_GETICON, 0, 0)));
                else if (GetWindowTextLengthW(h) > 0)
                    c.texto = conSaltosSimples(texto(h));
            }
        }
        std::sort(botones.begin(), botones.end());
        for (const auto& [x, h] : botones) c.botones.push_back(sinAmpersand(texto(h)));
        const std::string pulsar = r_.Anota(std::move(c));
        for (const auto& [x, h] : botones)
            if (sinAmpersand(texto(h)) == pulsar) {
                SendMessageW(h, BM_CLICK, 0, 0);
                return;
            }
        EndDialog(caja, 0);
    }

    Respondedor& r_;
    UINT_PTR reloj_;
};

Respondedor::Respondedor(std::vector<std::string> respuestas)
    : respuestas_(std::move(respuestas)), vigia_(std::make_unique<Vigia>(*this)) {}

Respondedor::~Respondedor() = default;

void LimpiaEstado() {
    plataforma::ReiniciaFin();
    plataforma::RestauraClases();
    plataforma::FijaCarpetaComponentes("");
    modComun::LiberaObjetos();
}

void PruebaVentana::SetUp() { LimpiaEstado(); }
void PruebaVentana::TearDown() { LimpiaEstado(); }

Control De(frmPrincipal& ventana) { return ventana.Ventana(); }
Control De(plataforma::MaskEdBox& caja) { return caja.Control(); }
Control De(plataforma::Etiqueta& etiqueta) { return etiqueta.Control(); }

bool Activa(frmPrincipal& ventana) {
    HWND h = ventana.Ventana();
    if (GetActiveWindow() != h) {
        SetForegroundWindow(h);
        SetActiveWindow(h);
    }
    return esperaA([h] { return GetActiveWindow() == h; });
}

bool CargaYMuestra(frmPrincipal& ventana) {
    ventana.Carga();
    if (plataforma::ProcesoTerminado()) return false;
    ventana.Muestra();
    if (!esperaA([&] { return IsWindowVisible(ventana.Ventana()) != FALSE; })) return false;
    return Activa(ventana);
}

Control Foco() { return GetFocus(); }
bool Visible(Control control) { return IsWindowVisible(control) != FALSE; }
std::string Mostrado(Control control) { return conSaltosSimples(texto(control)); }
// A box disables its owner while it is up; Form.Enabled stays as it was.
bool Habilitada(frmPrincipal& ventana) {
    const HWND h = ventana.Ventana();
    if (IsWindowEnabled(h)) return true;
    const std::vector<HWND> encima = cajas();
    return std::any_of(encima.begin(), encima.end(), [h](HWND c) { return GetWindow(c, GW_OWNER) == h; });
}
void Clic(Control boton) { SendMessageW(boton, BM_CLICK, 0, 0); }
// What the title bar's close button ends in, and what the system's end-task
// sends even to a disabled window.
void Cierra(frmPrincipal& ventana) { SendMessageW(ventana.Ventana(), WM_CLOSE, 0, 0); }

void Encola(std::function<void()> accion) {
    PostMessageW(ventanaEncolado(), MensajeEncolado, 0,
                 reinterpret_cast<LPARAM>(new std::function<void()>(std::move(accion))));
}

bool HayCaja() { return !cajas().empty(); }
void DoEvents() { plataforma::win32::DoEvents(); }

bool EsperaA(const std::function<bool()>& condicion) { return esperaA(condicion); }

// What the control paints of itself into a picture of the test's own.
Imagen Foto(Control control) {
    RECT r{};
    GetClientRect(control, &r);
    Imagen f{r.right, r.bottom, {}};
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = f.ancho;
    bi.bmiHeader.biHeight = -f.alto;  // top row first
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    HDC pantalla = GetDC(control);
    HDC dc = CreateCompatibleDC(pantalla);
    void* bits = nullptr;
    HBITMAP mapa = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ antes = SelectObject(dc, mapa);
    PrintWindow(control, dc, PW_CLIENTONLY);
    GdiFlush();
    const auto* p = static_cast<const uint32_t*>(bits);
    for (int i = 0; i < f.ancho * f.alto; ++i) f.pixeles.push_back(p[i] & 0xFFFFFF);
    SelectObject(dc, antes);
    DeleteObject(mapa);
    DeleteDC(dc);
    ReleaseDC(control, pantalla);
    return f;
}

uint32_t ColorDelTexto(frmPrincipal&) {
    const COLORREF c = GetSysColor(COLOR_WINDOWTEXT);
    return (static_cast<uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

} // namespace prueba
