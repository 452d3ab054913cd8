/*
 * Builds a window with a label, two masked boxes and a button, then checks its geometry, keyboard
 * focus and label text. Posted keys wait in the thread's queue until DoEvents dispatches them, so
 * it must run before focus or clicks are read. The Tab chain follows the order in which SetUp
 * creates the controls, passing over the label.
 */
#include "platform/windows/gui/Ventana.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/Error.h"
#include "platform/Teclado.h"
#include "platform/windows/gui/MaskEdBox.h"

using namespace plataforma;
using win32::Px;

// The main window's pieces on Win32, laid out as the main window is: the
// window's border and size, the controls in twips, the dialog keys through
// DoEvents (Tab along the chain, Alt+P on the button).
namespace {
// Global because the window procedure is a plain function that cannot see the fixture; SetUp
// zeroes it for each test.
int clics = 0;

LRESULT CALLBACK procedimiento(HWND h, UINT m, WPARAM w, LPARAM l) {
    // 3 is the identifier SetUp gives the button; WM_COMMAND carries it in the low word and the
    // notification in the high word.
    if (m == WM_COMMAND && LOWORD(w) == 3 && HIWORD(w) == BN_CLICKED) ++clics;
    return DefWindowProcW(h, m, w, l);
}

class VentanaWin32 : public ::testing::Test {
protected:
    void SetUp() override {
        try {
            ventana = win32::CreaVentana(L"PruebaVentana", procedimiento, "Copiar ventas a espejo", Px(6135),
                                         Px(4785), nullptr);
        } catch (const Error&) {
            GTEST_SKIP() << "sin pantalla donde crear ventanas";
        }
        etiqueta = win32::CreaEtiqueta(ventana, 1, Px(480), Px(1440), Px(1170), Px(240), "Fecha inicial:");
        fecha0 = std::make_unique<MaskEdBox>(ventana, 4, Px(2280), Px(1440), Px(1575), Px(375));
        fecha1 = std::make_unique<MaskEdBox>(ventana, 5, Px(2280), Px(2160), Px(1575), Px(375));
        boton = win32::CreaBoton(ventana, 3, Px(4440), Px(3960), Px(1215), Px(615), "&Proceder");
        ShowWindow(ventana, SW_SHOW);
        SetForegroundWindow(ventana);
        // Handles the messages left by showing and activating the window before a test starts
        // counting or moving the focus.
        win32::DoEvents();
        clics = 0;
    }
    void TearDown() override {
        fecha0.reset();
        fecha1.reset();
        if (ventana) DestroyWindow(ventana);
    }
    HWND ventana = nullptr, etiqueta = nullptr, boton = nullptr;
    std::unique_ptr<MaskEdBox> fecha0, fecha1;
};

TEST_F(VentanaWin32, BordeFijoYTamanoEnTwips) {
    RECT r{};
    GetClientRect(ventana, &r);
    // At 15 twips per pixel, 6135 gives 409 and 4785 gives 319; likewise the button's 4440, 3960
    // and 1215 give 296, 264 and 81. These figures assume a 96 dpi screen.
    EXPECT_EQ(r.right, 409);
    EXPECT_EQ(r.bottom, 319);
    const LONG estilo = GetWindowLongW(ventana, GWL_STYLE);
    EXPECT_TRUE(estilo & WS_SYSMENU);
    // Fails if even one of the three styles is present.
    EXPECT_FALSE(estilo & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    wchar_t titulo[64] = {};
    GetWindowTextW(ventana, titulo, 64);
    EXPECT_STREQ(titulo, L"Copiar ventas a espejo");
    GetWindowRect(boton, &r);
    // GetWindowRect answers in screen coordinates; the rectangle is converted to the window's
    // client area as two points, its opposite corners.
    MapWindowPoints(nullptr, ventana, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 296);
    EXPECT_EQ(r.top, 264);
    EXPECT_EQ(r.right - r.left, 81);
    // centred on the work area
    RECT trabajo{}, v{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &trabajo, 0);
    GetWindowRect(ventana, &v);
    // Halving an odd sum drops half a pixel, hence the tolerance of one.
    EXPECT_LE(std::abs((v.left + v.right) / 2 - (trabajo.left + trabajo.right) / 2), 1);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(etiqueta, WM_GETFONT, 0, 0)), win32::FuenteDeDialogo());
}

TEST_F(VentanaWin32, TabulaPorLaCadenaYAltPPulsaElBoton) {
    fecha0->SetFocus();
    const HWND cadena[] = {fecha1->Control(), boton, fecha0->Control()};
    for (HWND siguiente : cadena) {
        PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 1);
        win32::DoEvents();
        EXPECT_EQ(GetFocus(), siguiente);
    }
    // Bit 29 of the last argument says Alt is held down, and 'p' matches the mnemonic in
    // "&Proceder".
    PostMessageW(GetFocus(), WM_SYSCHAR, 'p', 1 | (1 << 29));
    win32::DoEvents();
    EXPECT_EQ(clics, 1);
}

// What the utility sends for Down, Up and Enter moves the focus along the
// chain, and the box that gets it hears of it.
TEST_F(VentanaWin32, SendKeysMueveElFoco) {
    win32::PreparaInterfaz();
    int focos = 0;
    fecha1->GotFocus = [&] { ++focos; };
    fecha0->SetFocus();
    EnviaTeclas("{TAB}");
    EXPECT_EQ(GetFocus(), fecha1->Control());
    EXPECT_EQ(focos, 1);
    EnviaTeclas("+{TAB}");
    EXPECT_EQ(GetFocus(), fecha0->Control());
    // Two tabs from fecha0 pass through fecha1 and end on the button.
    EnviaTeclas("\t\t");
    EXPECT_EQ(GetFocus(), boton);
    EXPECT_THROW(EnviaTeclas("{ENTER}"), Error);
    win32::Habilita(ventana, false);
    EXPECT_FALSE(IsWindowEnabled(ventana));
    // Disabling the parent blocks input to its children but leaves their own enabled flag set,
    // which is what IsWindowEnabled reads.
    EXPECT_TRUE(IsWindowEnabled(fecha0->Control()));
    win32::Habilita(ventana, true);
    EXPECT_TRUE(IsWindowEnabled(ventana));
}

TEST_F(VentanaWin32, UnaEtiquetaSeAjustaASuTexto) {
    win32::AjustaAlTexto(etiqueta);
    RECT r{};
    GetWindowRect(etiqueta, &r);
    MapWindowPoints(nullptr, ventana, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, Px(480));
    EXPECT_EQ(r.top, Px(1440));
    HDC dc = GetDC(etiqueta);
    // A fresh device context holds the system font, so measuring without this would give another
    // size than the label's.
    SelectObject(dc, win32::FuenteDeDialogo());
    SIZE s{};
    GetTextExtentPoint32W(dc, L"Fecha inicial:", 14, &s);
    ReleaseDC(etiqueta, dc);
    EXPECT_EQ(r.right - r.left, s.cx);
    EXPECT_EQ(r.bottom - r.top, s.cy);
}

TEST_F(VentanaWin32, LosSaltosDeLineaDeUnaEtiqueta) {
    win32::FijaTexto(etiqueta, "uno\rdos\r\ntres");
    wchar_t t[32] = {};
    GetWindowTextW(etiqueta, t, 32);
    // The lone \r grows into \r\n, while the pair already there is not doubled.
    EXPECT_STREQ(t, L"uno\r\ndos\r\ntres");
}

} // namespace
