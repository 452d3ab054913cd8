#include "platform/windows/Sistema.h"

#include <windows.h>

#include "platform/windows/Texto.h"

namespace plataforma::windows {

namespace {
std::wstring dato(LCTYPE que) {
    wchar_t b[128];
    const int n = ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, que, b, 128);
    return n > 1 ? std::wstring(b, static_cast<size_t>(n - 1)) : std::wstring();
}

bool esMarca(wchar_t c) {
    return !::IsCharAlphaNumericW(c) && c != L' ' && c != L'\'' && c != L'\t';
}
} // namespace

Regional LeeRegional() {
    Regional r;
    for (int m = 0; m < 12; ++m) {
        std::wstring nombre = dato(static_cast<LCTYPE>(LOCALE_SABBREVMONTHNAME1 + m));
        // Some locale data writes the abbreviation with its period ("mar."):
        // a date in the caption wants the bare abbreviation.
        if (!nombre.empty() && nombre.back() == L'.') nombre.pop_back();
        r.meses[static_cast<size_t>(m)] = Estrecho(nombre);
    }
    // The separator is the first mark between the fields of the short date.
    for (wchar_t c : dato(LOCALE_SSHORTDATE)) {
        if (!esMarca(c)) continue;
        r.separador = Estrecho(std::wstring(1, c));
        break;
    }
    return r;
}

void Pitido() { ::MessageBeep(MB_OK); }

} // namespace plataforma::windows
