#include "platform/gui/MsgBox.h"

#include <windows.h>

#include <vector>

#include "platform/gui/Fin.h"
#include "platform/windows/Texto.h"

namespace plataforma {

namespace {
// A character 13 alone breaks the line as 13 10 does.
std::string conSaltos(const std::string& t) {
    std::string r;
    for (size_t i = 0; i < t.size(); ++i) {
        r += t[i];
        if (t[i] == '\r' && (i + 1 == t.size() || t[i + 1] != '\n')) r += '\n';
    }
    return r;
}

HWND ventanaActiva() {
    HWND h = GetActiveWindow();
    return h && IsWindowEnabled(h) ? h : nullptr;
}
} // namespace

// The flags and the answers are the system's own numbers: Yes/No with the
// system's buttons ("Sí" and "No", S and N as access keys in Spanish).
int MsgBox(const std::string& texto, int botones, const std::string& titulo) {
    CompruebaFin();
    const UINT tipo = static_cast<UINT>(botones & (MB_TYPEMASK | MB_ICONMASK | MB_DEFMASK)) | MB_SETFOREGROUND;
    const int r = MessageBoxW(ventanaActiva(), windows::Ancho(conSaltos(texto)).c_str(),
                              windows::Ancho(titulo).c_str(), tipo);
    // The process may have ended while the box let events in.
    CompruebaFin();
    if ((botones & 0x7) == vb::YesNo) return r == IDYES ? vb::Yes : vb::No;
    return vb::OK;
}

void CierraCajasPendientes() {
    std::vector<HWND> cajas;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND h, LPARAM l) -> BOOL {
            wchar_t clase[16] = {};
            GetClassNameW(h, clase, 16);
            if (IsWindowVisible(h) && std::wstring_view(clase) == L"#32770")
                reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&cajas));
    for (HWND h : cajas) EndDialog(h, 0);
}

} // namespace plataforma
