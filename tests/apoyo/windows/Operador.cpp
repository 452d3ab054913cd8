// What the operator does in the window tests on Win32: keys and clicks
// through the system's input queue, the focus, another window to take the
// activation.
#include <vector>

#include "platform/gui/Fin.h"
#include "platform/windows/gui/Ventana.h"
#include "tests/apoyo/Ventanas.h"

namespace prueba {

namespace {
INPUT tecla(WORD vk, bool sube) {
    INPUT i{};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = vk;
    i.ki.dwFlags = sube ? KEYEVENTF_KEYUP : 0;
    return i;
}

// Into the system's input queue; then the program's own loop takes it,
// dialog keys included. An end reached meanwhile is the test's to look at.
void entra(std::vector<INPUT> v) {
    SendInput(static_cast<UINT>(v.size()), v.data(), sizeof(INPUT));
    try {
        plataforma::win32::DoEvents();
    } catch (const plataforma::FinDelProceso&) {
    }
}

// A key down and up, inside the modifiers.
void envia(WORD vk, std::initializer_list<WORD> modificadores) {
    std::vector<INPUT> v;
    for (WORD m : modificadores) v.push_back(tecla(m, false));
    v.push_back(tecla(vk, false));
    v.push_back(tecla(vk, true));
    for (WORD m : modificadores) v.push_back(tecla(m, true));
    entra(std::move(v));
}
} // namespace

void Pulsa(Tecla t, bool mayusculas) {
    const WORD teclas[] = {VK_TAB, VK_RETURN, VK_UP, VK_DOWN, VK_LEFT, VK_DELETE};
    const WORD vk = teclas[static_cast<int>(t)];
    if (mayusculas) envia(vk, {VK_SHIFT});
    else envia(vk, {});
}

void Teclea(const char* texto) {
    for (const char* c = texto; *c; ++c) {
        const SHORT k = VkKeyScanW(static_cast<wchar_t>(*c));
        if (k & 0x100) envia(LOBYTE(k), {VK_SHIFT});
        else envia(LOBYTE(k), {});
    }
}

void PulsaAlt(char letra) { envia(LOBYTE(VkKeyScanW(static_cast<wchar_t>(letra))), {VK_MENU}); }

void ClicEn(Control control) {
    RECT r{};
    GetWindowRect(control, &r);
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    std::vector<INPUT> v(2);
    for (INPUT& i : v) i.type = INPUT_MOUSE;
    v[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    v[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    entra(std::move(v));
}

void DaFoco(Control control) { SetFocus(control); }

OtraVentana::OtraVentana()
    : ventana_(CreateWindowExW(0, L"STATIC", L"otra", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr)) {}
OtraVentana::~OtraVentana() { DestroyWindow(ventana_); }

bool OtraVentana::Activa() {
    SetForegroundWindow(ventana_);
    SetActiveWindow(ventana_);
    return EsperaA([this] { return GetActiveWindow() == ventana_; });
}

} // namespace prueba
