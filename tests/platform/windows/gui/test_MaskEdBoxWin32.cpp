/*
 * Drives a box masked ##/##/#### with window messages and checks the text shown, the selection and
 * the callbacks. The fixture puts two boxes on one parent window, so that focus can move between
 * them. SendMessageW returns only after the control has handled the message, so results are read
 * at once, with no message loop.
 */
#include "platform/windows/gui/MaskEdBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using plataforma::MaskEdBox;

// The Win32 face of the masked edit box over a real EDIT control: what
// reaches it as window messages reaches the rules, and what they give back
// is what the control shows. The rules themselves are tested on their own.
namespace {
class MaskEdBoxWin32 : public ::testing::Test {
protected:
    void SetUp() override {
        ventana = CreateWindowExW(0, L"STATIC", L"prueba", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
        // A skip in SetUp still runs TearDown, which therefore has to cope with a null window and
        // empty boxes.
        if (!ventana) GTEST_SKIP() << "sin pantalla donde crear ventanas";
        caja = std::make_unique<MaskEdBox>(ventana, 10, 10, 10, 105, 25);
        otra = std::make_unique<MaskEdBox>(ventana, 11, 10, 50, 105, 25);
        caja->Mask("##/##/####");
        caja->SelStart(0);
    }
    void TearDown() override {
        // The boxes go first, because destroying the parent would also destroy the child controls
        // they hold.
        caja.reset();
        otra.reset();
        if (ventana) DestroyWindow(ventana);
    }
    // A key as TranslateMessage would bring it: WM_KEYDOWN, then its WM_CHAR.
    void pulsa(WPARAM tecla, wchar_t c = 0) {
        // Nothing here goes through TranslateMessage, so the WM_CHAR is sent by hand; keys without
        // a character, such as VK_HOME, leave c at 0.
        SendMessageW(caja->Control(), WM_KEYDOWN, tecla, 1);
        if (c) SendMessageW(caja->Control(), WM_CHAR, c, 1);
    }
    void teclea(const wchar_t* texto) {
        // VkKeyScanW puts the virtual key in its low byte and the shift state in the high one,
        // which is dropped.
        for (; *texto; ++texto) pulsa(static_cast<WPARAM>(VkKeyScanW(*texto) & 0xFF), *texto);
    }
    std::wstring mostrado() const {
        wchar_t b[64] = {};
        GetWindowTextW(caja->Control(), b, 64);
        return b;
    }
    DWORD cursor() const {
        DWORD i = 0, f = 0;
        SendMessageW(caja->Control(), EM_GETSEL, reinterpret_cast<WPARAM>(&i), reinterpret_cast<LPARAM>(&f));
        return f;
    }
    HWND ventana = nullptr;
    std::unique_ptr<MaskEdBox> caja, otra;
};

TEST_F(MaskEdBoxWin32, LoTecleadoPasaPorLaMascara) {
    EXPECT_EQ(mostrado(), L"__/__/____");
    teclea(L"0503");
    EXPECT_EQ(mostrado(), L"05/03/____");
    EXPECT_EQ(caja->Text(), "05/03/____");
    // The four digits fill positions 0, 1, 3 and 4; the caret then steps over the slash at 5 and
    // waits at 6.
    EXPECT_EQ(cursor(), 6u);
    pulsa(VK_BACK, L'\b');
    EXPECT_EQ(mostrado(), L"05/0_/____");
    pulsa(VK_HOME);
    pulsa(VK_DELETE);
    // Deleting blanks a position without pulling the later digits left, so the 5 stays in position
    // 1.
    EXPECT_EQ(mostrado(), L"_5/0_/____");
    EXPECT_EQ(cursor(), 0u);
    caja->Text("31/12/1999");
    EXPECT_EQ(mostrado(), L"31/12/1999");
    caja->SelStart(3);
    caja->SelLength(2);
    DWORD i = 0, f = 0;
    SendMessageW(caja->Control(), EM_GETSEL, reinterpret_cast<WPARAM>(&i), reinterpret_cast<LPARAM>(&f));
    EXPECT_EQ(i, 3u);
    EXPECT_EQ(f, 5u);
    EXPECT_EQ(caja->SelStart(), 3);
    EXPECT_EQ(caja->SelLength(), 2);
}

TEST_F(MaskEdBoxWin32, LosEventosDanLaTeclaPorReferencia) {
    std::vector<int> bajadas, pulsaciones;
    caja->KeyDown = [&](int16_t& k, int16_t&) {
        bajadas.push_back(k);
        // The caret stands at 4 after "12/7"; a plain Left could not take it to 0, so reaching 0
        // proves the replaced key was used.
        if (k == VK_LEFT) k = VK_HOME;
    };
    caja->KeyPress = [&](int16_t& a) {
        // Recorded before the change below, so the list keeps '5' although the box shows 7.
        pulsaciones.push_back(a);
        if (a == '5') a = '7';
        if (a == VK_RETURN) a = 0;
    };
    teclea(L"125");
    EXPECT_EQ(mostrado(), L"12/7_/____");
    pulsa(VK_LEFT);
    EXPECT_EQ(cursor(), 0u);
    pulsa(VK_RETURN, L'\r');
    EXPECT_EQ(bajadas, (std::vector<int>{'1', '2', '5', VK_LEFT, VK_RETURN}));
    EXPECT_EQ(pulsaciones, (std::vector<int>{'1', '2', '5', '\r'}));
    EXPECT_EQ(mostrado(), L"12/7_/____");
}

TEST_F(MaskEdBoxWin32, IntroYEscapeSonDeLaCajaEnUnDialogo) {
    MSG m{};
    m.hwnd = caja->Control();
    m.message = WM_KEYDOWN;
    m.wParam = VK_RETURN;
    // DLGC_WANTMESSAGE keeps the key for the control; without it, the dialog handling would take
    // Enter for the default button.
    EXPECT_TRUE(SendMessageW(caja->Control(), WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&m)) &
                DLGC_WANTMESSAGE);
    m.wParam = VK_TAB;
    EXPECT_FALSE(SendMessageW(caja->Control(), WM_GETDLGCODE, VK_TAB, reinterpret_cast<LPARAM>(&m)) &
                 DLGC_WANTMESSAGE);
}

TEST_F(MaskEdBoxWin32, PegarYCortarPasanPorLaMascara) {
    ASSERT_TRUE(OpenClipboard(ventana));
    EmptyClipboard();
    const wchar_t texto[] = L"1/2/2011";
    HGLOBAL d = GlobalAlloc(GMEM_MOVEABLE, sizeof texto);
    memcpy(GlobalLock(d), texto, sizeof texto);
    GlobalUnlock(d);
    // Once this succeeds the system owns the memory block, so the test must not free it.
    SetClipboardData(CF_UNICODETEXT, d);
    CloseClipboard();
    SendMessageW(caja->Control(), WM_PASTE, 0, 0);
    // A pasted slash closes its group early: "1/" leaves "1_/" and the next digit starts at
    // position 3.
    EXPECT_EQ(mostrado(), L"1_/2_/2011");
    caja->SelStart(3);
    caja->SelLength(2);
    SendMessageW(caja->Control(), WM_CUT, 0, 0);
    EXPECT_EQ(mostrado(), L"1_/__/2011");
    SendMessageW(caja->Control(), WM_UNDO, 0, 0);
    // Undo must change nothing, since the control's own undo knows nothing of the mask.
    EXPECT_EQ(mostrado(), L"1_/__/2011");
}

TEST_F(MaskEdBoxWin32, GotFocusAlMoverElFocoDentro) {
    ShowWindow(ventana, SW_SHOW);
    SetForegroundWindow(ventana);
    int veces = 0;
    otra->GotFocus = [&] { ++veces; };
    otra->SetFocus();
    EXPECT_EQ(veces, 1);
    otra->SetFocus();  // already there: no new event
    EXPECT_EQ(veces, 1);
    caja->SetFocus();
    // Calls the system function directly, so the event cannot depend on the box's own SetFocus
    // method.
    SetFocus(otra->Control());  // from a box of the same window
    EXPECT_EQ(veces, 2);
}

} // namespace
