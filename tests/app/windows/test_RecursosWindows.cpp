// The program's resources as Windows reads them from copiaventas.exe beside
// the test: its icon at the sizes the desktop asks for, and its version in
// Spanish.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::wstring Programa() {
    std::wstring r(MAX_PATH, L'\0');
    r.resize(::GetModuleFileNameW(nullptr, r.data(), static_cast<DWORD>(r.size())));
    return r.substr(0, r.find_last_of(L'\\') + 1) + L"copiaventas.exe";
}

struct Modulo {
    HMODULE h = ::LoadLibraryExW(Programa().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ~Modulo() {
        if (h) ::FreeLibrary(h);
    }
};

// The icon's colours, top row first, one BGRA quad a pixel.
std::vector<RGBQUAD> Colores(HICON icono, int lado) {
    ICONINFO info{};
    if (!::GetIconInfo(icono, &info)) return {};
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), lado, -lado, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<RGBQUAD> p(static_cast<size_t>(lado) * lado);
    HDC dc = ::GetDC(nullptr);
    const int filas = ::GetDIBits(dc, info.hbmColor, 0, lado, p.data(), &bi, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, dc);
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    if (filas != lado) p.clear();
    return p;
}

std::wstring Valor(const std::vector<char>& version, const wchar_t* nombre) {
    void* v = nullptr;
    UINT largo = 0;
    const std::wstring ruta = std::wstring(L"\\StringFileInfo\\0c0a04b0\\") + nombre;
    if (!::VerQueryValueW(version.data(), ruta.c_str(), &v, &largo) || largo == 0) return L"(falta)";
    return static_cast<const wchar_t*>(v);
}

} // namespace

// Resource 1, the one the window class loads: at each size the image drawn
// for that size (app/iconos), a transparent corner and the dark outline of
// the first drawer.
TEST(RecursosWindows, ElIconoDelProgramaEnCadaTamano) {
    Modulo m;
    ASSERT_NE(m.h, nullptr) << ::GetLastError();
    for (int lado : {16, 32, 48}) {
        SCOPED_TRACE(lado);
        HICON icono = static_cast<HICON>(::LoadImageW(m.h, MAKEINTRESOURCEW(1), IMAGE_ICON, lado, lado, 0));
        ASSERT_NE(icono, nullptr) << ::GetLastError();
        const auto p = Colores(icono, lado);
        ::DestroyIcon(icono);
        ASSERT_EQ(p.size(), static_cast<size_t>(lado) * lado);
        EXPECT_EQ(p[0].rgbReserved, 0);  // the corner is transparent
        if (lado == 32) {
            const RGBQUAD& borde = p[3 * 32 + 3];  // #1A2A3A in copiaventas.xpm
            EXPECT_EQ(borde.rgbRed, 0x1A);
            EXPECT_EQ(borde.rgbGreen, 0x2A);
            EXPECT_EQ(borde.rgbBlue, 0x3A);
            EXPECT_EQ(borde.rgbReserved, 0xFF);
        }
    }
}

TEST(RecursosWindows, LaVersionDelProyectoEnEspanol) {
    const std::wstring programa = Programa();
    const DWORD n = ::GetFileVersionInfoSizeW(programa.c_str(), nullptr);
    ASSERT_GT(n, 0u) << ::GetLastError();
    std::vector<char> version(n);
    ASSERT_TRUE(::GetFileVersionInfoW(programa.c_str(), 0, n, version.data()));

    VS_FIXEDFILEINFO* fijo = nullptr;
    UINT largo = 0;
    ASSERT_TRUE(::VerQueryValueW(version.data(), L"\\", reinterpret_cast<void**>(&fijo), &largo));
    EXPECT_EQ(HIWORD(fijo->dwFileVersionMS), CV_VERSION_MAYOR);
    EXPECT_EQ(LOWORD(fijo->dwFileVersionMS), CV_VERSION_MENOR);
    EXPECT_EQ(HIWORD(fijo->dwFileVersionLS), CV_VERSION_PARCHE);
    EXPECT_EQ(fijo->dwProductVersionMS, fijo->dwFileVersionMS);
    EXPECT_EQ(fijo->dwFileType, static_cast<DWORD>(VFT_APP));

    WORD* traduccion = nullptr;
    ASSERT_TRUE(::VerQueryValueW(version.data(), L"\\VarFileInfo\\Translation",
                                 reinterpret_cast<void**>(&traduccion), &largo));
    ASSERT_GE(largo, 4u);
    EXPECT_EQ(traduccion[0], 0x0C0A);  // Spanish (Spain)
    EXPECT_EQ(traduccion[1], 1200);    // Unicode

    EXPECT_EQ(Valor(version, L"ProductVersion"), CV_VERSION);
    EXPECT_EQ(Valor(version, L"FileVersion"), CV_VERSION);
    EXPECT_EQ(Valor(version, L"FileDescription"), L"Copiar ventas a espejo");
    EXPECT_EQ(Valor(version, L"OriginalFilename"), L"copiaventas.exe");
}
