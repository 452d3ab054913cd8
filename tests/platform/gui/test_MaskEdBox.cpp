/*
 * Drives a masked edit box with key and mouse events and checks its text, cursor, selection and
 * the handlers it calls. A key goes first to KeyDown and then, if it types a character, to
 * KeyPress. Both get their code by reference, and the value they leave there decides what the box
 * does. GotFocus follows focus changes between the controls of one window. The fixture gives each
 * test an active window with the masked caja focused at its first place and a second box, otra, to
 * move to.
 */
#include "platform/gui/MaskEdBox.h"

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "platform/Error.h"
#include "platform/gui/MsgBox.h"
#include "tests/apoyo/Ventanas.h"

using plataforma::MaskEdBox;

namespace {
class MaskEdBoxPrueba : public prueba::PruebaVentana {
protected:
    // The window has to be active before caja can really hold the focus. Only caja gets a mask, so
    // the empty text of otra is "" and not a row of placeholders.
    void SetUp() override {
        PruebaVentana::SetUp();
        ventana = std::make_unique<QWidget>();
        auto* l = new QVBoxLayout(ventana.get());
        caja = new MaskEdBox;
        otra = new MaskEdBox;
        l->addWidget(caja);
        l->addWidget(otra);
        ventana->show();
        ASSERT_TRUE(prueba::Activa(*ventana));
        caja->Mask("##/##/####");
        caja->setFocus();
        caja->SelStart(0);
    }
    // Sends the keys straight to caja, whichever widget has the focus.
    void teclea(const QString& texto) {
        for (QChar c : texto) QTest::keyClick(caja, c.toLatin1());
    }
    std::unique_ptr<QWidget> ventana;
    MaskEdBox* caja = nullptr;
    MaskEdBox* otra = nullptr;
};

TEST_F(MaskEdBoxPrueba, TextoConLiteralesEIndicadores) {
    // Digits step over the slashes by themselves. The mask has eight places, so of "0503201099"
    // the last two digits are dropped. Letters are refused without moving the cursor, so in "ab05"
    // the 05 still lands in the first two places.
    const std::pair<const char*, const char*> casos[] = {
        {"", "__/__/____"},
        {"050320", "05/03/20__"},
        {"05032010", "05/03/2010"},
        {"0503201099", "05/03/2010"},
        {"ab05", "05/__/____"},
    };
    for (const auto& [tecleado, texto] : casos) {
        SCOPED_TRACE(tecleado);
        // The blank form of the mask clears what the previous case typed; the cursor is then put
        // back by hand so that typing starts at the first place.
        caja->Text("__/__/____");
        caja->SelStart(0);
        teclea(tecleado);
        EXPECT_EQ(caja->Text(), texto);
    }
}

TEST_F(MaskEdBoxPrueba, AsignarTexto) {
    caja->Text("31/12/1999");
    EXPECT_EQ(caja->Text(), "31/12/1999");
    caja->Text("05/03/20__");
    EXPECT_EQ(caja->Text(), "05/03/20__");
    // One case for each way to miss the mask: wrong literals, one character short, letters in
    // digit places, and one character too many. An assigned text must fit in full, placeholders
    // included, whereas typed characters that do not fit are just dropped.
    for (const char* malo : {"31-12-1999", "3/12/1999", "ab/cd/efgh", "31/12/19999"}) {
        SCOPED_TRACE(malo);
        try {
            caja->Text(malo);
            ADD_FAILURE() << "sin error";
        } catch (const plataforma::Error& e) {
            EXPECT_EQ(e.Number(), 380);
        }
    }
    // With no mask any text is accepted, even letters that the mask above would refuse.
    caja->Mask("");
    caja->Text("libre");
    EXPECT_EQ(caja->Text(), "libre");
}

TEST_F(MaskEdBoxPrueba, FormatoYMascaraSeGuardan) {
    // The format is stored beside the mask and does not change it.
    caja->Format("dd/mm/yyyy");
    EXPECT_EQ(caja->Format(), "dd/mm/yyyy");
    EXPECT_EQ(caja->Mask(), "##/##/####");
}

TEST_F(MaskEdBoxPrueba, SeleccionDelTexto) {
    caja->Text("05/03/2010");
    caja->SelStart(0);
    caja->SelLength(10);
    EXPECT_EQ(caja->selectedText(), "05/03/2010");
    EXPECT_EQ(caja->SelStart(), 0);
    EXPECT_EQ(caja->SelLength(), 10);
    // The length counts from the start set just before it: start 3 and length 2 cover positions 3
    // and 4, the "03" of 05/03/2010.
    caja->SelStart(3);
    caja->SelLength(2);
    EXPECT_EQ(caja->selectedText(), "03");
}

// One key and what the handlers must receive for it. The shift value adds up 1 for Shift, 2 for
// Ctrl and 4 for Alt.
struct CasoTecla {
    Qt::Key tecla;
    const char* texto;  // what the key types
    Qt::KeyboardModifiers mods;
    int16_t codigo, shift, ascii;  // ascii -1: no KeyPress
};

TEST_F(MaskEdBoxPrueba, CodigosDeLosEventos) {
    // The code names the key, not the character: "!" reports '1', the key it shares, and a keypad
    // 5 gives 101 where the main one gives 53. KeyPress gets the Latin-1 value instead, such as
    // 0xF1 for ñ. Delete carries a text in Qt but must cause no KeyPress, and neither does €,
    // which Latin-1 lacks. AltGr counts as Ctrl and Alt together, 2 + 4 = 6.
    const CasoTecla casos[] = {
        {Qt::Key_5, "5", Qt::NoModifier, 53, 0, '5'},
        {Qt::Key_5, "5", Qt::KeypadModifier, 101, 0, '5'},
        {Qt::Key_A, "a", Qt::NoModifier, 65, 0, 'a'},
        {Qt::Key_Up, "", Qt::ShiftModifier, 38, 1, -1},
        {Qt::Key_Return, "\r", Qt::NoModifier, 13, 0, 13},
        {Qt::Key_Enter, "\r", Qt::KeypadModifier, 13, 0, 13},
        {Qt::Key_Backspace, "\b", Qt::NoModifier, 8, 0, 8},
        {Qt::Key_Escape, "\x1b", Qt::NoModifier, 27, 0, 27},
        {Qt::Key_Up, "", Qt::NoModifier, 38, 0, -1},
        {Qt::Key_Down, "", Qt::NoModifier, 40, 0, -1},
        {Qt::Key_Left, "", Qt::ControlModifier, 37, 2, -1},
        {Qt::Key_Delete, "\x7f", Qt::NoModifier, 46, 0, -1},
        {Qt::Key_F2, "", Qt::NoModifier, 113, 0, -1},
        // keys of the US and the Spanish layouts
        {Qt::Key_Apostrophe, "'", Qt::NoModifier, 0xDE, 0, '\''},
        {Qt::Key_QuoteDbl, "\"", Qt::ShiftModifier, 0xDE, 1, '"'},
        {Qt::Key_Exclam, "!", Qt::ShiftModifier, '1', 1, '!'},
        {Qt::Key_Ntilde, "ñ", Qt::NoModifier, 0xC0, 0, 0xF1},
        {Qt::Key_Ccedilla, "ç", Qt::NoModifier, 0xBF, 0, 0xE7},
        {Qt::Key_exclamdown, "¡", Qt::NoModifier, 0xDD, 0, 0xA1},
        {Qt::Key_masculine, "º", Qt::NoModifier, 0xDC, 0, 0xBA},
        {Qt::Key_Less, "<", Qt::NoModifier, 0xE2, 0, '<'},
        {Qt::Key_Dead_Acute, "", Qt::NoModifier, 0xDE, 0, -1},
        {Qt::Key_Plus, "+", Qt::KeypadModifier, 0x6B, 0, '+'},
        {Qt::Key_Asterisk, "*", Qt::KeypadModifier, 0x6A, 0, '*'},
        {Qt::Key_At, "@", Qt::GroupSwitchModifier, '2', 6, '@'},  // AltGr is Ctrl+Alt
        {Qt::Key_Menu, "", Qt::NoModifier, 0x5D, 0, -1},
        {Qt::Key_AltGr, "", Qt::NoModifier, 0x12, 6, -1},
        {Qt::Key_Super_L, "", Qt::NoModifier, 0x5B, 0, -1},
        {Qt::Key_Print, "", Qt::NoModifier, 0x2C, 0, -1},
        // a key without a number of its own
        {static_cast<Qt::Key>(0x20AC), "€", Qt::NoModifier, 0xFF, 0, -1},
        {Qt::Key_unknown, "", Qt::NoModifier, 0xFF, 0, -1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QString::fromUtf8(c.texto).toStdString() + " " + std::to_string(c.codigo));
        std::vector<std::pair<int16_t, int16_t>> bajadas;
        std::vector<int16_t> pulsaciones;
        // Set anew in each round because they write into that round's own vectors.
        caja->KeyDown = [&](int16_t& k, int16_t& s) { bajadas.emplace_back(k, s); };
        caja->KeyPress = [&](int16_t& a) { pulsaciones.push_back(a); };
        // Built by hand so that key, text and modifiers are exactly those of the case. The release
        // is sent too, and must not count as a second KeyDown.
        QKeyEvent bajada(QEvent::KeyPress, c.tecla, c.mods, QString::fromUtf8(c.texto));
        QApplication::sendEvent(caja, &bajada);
        QKeyEvent subida(QEvent::KeyRelease, c.tecla, c.mods, QString::fromUtf8(c.texto));
        QApplication::sendEvent(caja, &subida);
        ASSERT_EQ(bajadas.size(), 1u);
        EXPECT_EQ(bajadas[0].first, c.codigo);
        EXPECT_EQ(bajadas[0].second, c.shift);
        if (c.ascii < 0) EXPECT_TRUE(pulsaciones.empty());
        else EXPECT_EQ(pulsaciones, std::vector<int16_t>{c.ascii});
    }
}

// A key Qt takes for an access key reaches KeyDown too, before the access
// key acts; any Alt key reaches it once, also when it moved the focus away.
TEST_F(MaskEdBoxPrueba, LasTeclasConAltLleganUnaVez) {
    // A button in the same window gives Alt+P something to act on; Alt+X has no such target.
    auto* boton = new QPushButton("&Proceder");
    ventana->layout()->addWidget(boton);
    boton->show();
    int pulsado = 0;
    QObject::connect(boton, &QPushButton::clicked, [&] { ++pulsado; });
    std::vector<std::pair<const MaskEdBox*, int16_t>> bajadas;
    // Both boxes record into one list together with who received the key, so a key delivered again
    // to otra after the focus moved would show up there. Shift is 4 for the Alt key itself as
    // well.
    for (MaskEdBox* c : {caja, otra})
        c->KeyDown = [&bajadas, c, this](int16_t& k, int16_t& s) {
            EXPECT_EQ(s, 4);
            bajadas.emplace_back(c, k);
            if (c == caja && k == 40) otra->SetFocus();
        };
    const std::tuple<const char*, Qt::Key, int16_t, bool> casos[] = {
        {"Alt+P, tecla de acceso", Qt::Key_P, 'P', true},
        {"Alt+X", Qt::Key_X, 'X', false},
        {"Alt+Abajo, que se lleva el foco", Qt::Key_Down, 40, false},
    };
    for (const auto& [nombre, tecla, codigo, acceso] : casos) {
        SCOPED_TRACE(nombre);
        caja->SetFocus();
        bajadas.clear();
        pulsado = 0;
        QTest::keyClick(caja, tecla, Qt::AltModifier);
        using Bajada = std::pair<const MaskEdBox*, int16_t>;
        // keyClick with a modifier presses Alt first, hence code 18 before the key's own. Both
        // belong to caja, even for Alt+Down, whose handler gives the focus to otra halfway.
        EXPECT_EQ(bajadas, (std::vector<Bajada>{{caja, 18}, {caja, codigo}}));
        EXPECT_TRUE(QTest::qWaitFor([&] { return pulsado == (acceso ? 1 : 0); }));
        EXPECT_EQ(otra->Text(), "");
    }
}

TEST_F(MaskEdBoxPrueba, LaTeclaCambiadaEsLaQueActua) {
    struct Caso {
        const char* nombre;
        std::function<void(int16_t&)> bajada, pulsacion;
        Qt::Key tecla;
        const char* texto;
        int cursor;
    };
    // Code 0 cancels the key and another code replaces it: Left (37) turned into 36 acts as Home
    // and goes to 0. Backspace from cursor 3 steps over the slash at 2 and blanks the digit at 1,
    // so "12/" becomes "1_/" with the cursor at 1. Delete turned into 8 does the same, while a
    // plain Delete at 3 finds only a placeholder and changes nothing.
    const Caso casos[] = {
        {"carácter anulado", nullptr, [](int16_t& a) { a = 0; }, Qt::Key_5, "__/__/____", 0},
        {"carácter cambiado", nullptr, [](int16_t& a) { a = '7'; }, Qt::Key_5, "7_/__/____", 1},
        {"retroceso anulado", nullptr, [](int16_t& a) { if (a == 8) a = 0; }, Qt::Key_Backspace, "12/__/____", 3},
        {"flecha anulada", [](int16_t& k) { k = 0; }, nullptr, Qt::Key_Left, "12/__/____", 3},
        {"flecha cambiada", [](int16_t& k) { if (k == 37) k = 36; }, nullptr, Qt::Key_Left, "12/__/____", 0},
        {"supr anulado", [](int16_t& k) { k = 0; }, nullptr, Qt::Key_Delete, "12/__/____", 3},
        {"supr cambiado", [](int16_t& k) { if (k == 46) k = 8; }, nullptr, Qt::Key_Delete, "1_/__/____", 1},
        {"retroceso", nullptr, nullptr, Qt::Key_Backspace, "1_/__/____", 1},
        {"supr", nullptr, nullptr, Qt::Key_Delete, "12/__/____", 3},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Cleared first, because a case without a handler must not run with the one left by the
        // case before.
        caja->KeyDown = nullptr;
        caja->KeyPress = nullptr;
        // The digit cases start from an empty mask at 0, the others just past the first slash,
        // where deleting backwards has a literal to cross.
        caja->Text(std::string(c.tecla == Qt::Key_5 ? "__/__/____" : "12/__/____"));
        caja->SelStart(c.tecla == Qt::Key_5 ? 0 : 3);
        if (c.bajada) caja->KeyDown = [&](int16_t& k, int16_t&) { c.bajada(k); };
        if (c.pulsacion) caja->KeyPress = [&](int16_t& a) { c.pulsacion(a); };
        QTest::keyClick(caja, c.tecla);
        EXPECT_EQ(caja->Text(), c.texto);
        EXPECT_EQ(caja->cursorPosition(), c.cursor);
    }
}

TEST_F(MaskEdBoxPrueba, GotFocusConElFocoYaDentro) {
    int veces = 0;
    bool teniaFoco = false;
    // Asks for the focus from inside the handler: GotFocus has to run before SetFocus returns,
    // with the focus already in place.
    otra->GotFocus = [&] {
        ++veces;
        teniaFoco = otra->hasFocus();
    };
    otra->SetFocus();
    EXPECT_EQ(veces, 1);
    EXPECT_TRUE(teniaFoco);
    otra->SetFocus();  // already there: no new event
    EXPECT_EQ(veces, 1);
}

// The focus handler runs once per focus change inside the window: the
// window coming back (from another window or a message box) is none, and
// what was typed stays where it was.
TEST_F(MaskEdBoxPrueba, GotFocusSoloPorCambiosDentroDeLaVentana) {
    std::vector<const MaskEdBox*> focos;
    for (MaskEdBox* c : {caja, otra}) c->GotFocus = [&focos, c] { focos.push_back(c); };
    // Half the date is typed now and half after the interruptions. The second half completes it
    // only if coming back left the cursor where it was.
    teclea("0503");
    QWidget ajena;
    ajena.show();
    // Leaves for another window and returns, which takes the focus away from caja and gives it
    // back without a change inside the window.
    ASSERT_TRUE(prueba::Activa(ajena));
    ASSERT_TRUE(prueba::Activa(*ventana));
    {
        prueba::Respondedor r;
        plataforma::MsgBox("espera", plataforma::vb::OKOnly, "T");
        ASSERT_EQ(r.Cajas().size(), 1u);
    }
    ASSERT_TRUE(prueba::Activa(*ventana));
    EXPECT_EQ(QApplication::focusWidget(), caja);
    EXPECT_TRUE(focos.empty());
    teclea("2010");
    EXPECT_EQ(caja->Text(), "05/03/2010");

    // Tab goes to otra, the click returns to caja, and Shift+Tab wraps backwards from caja, the
    // first in the chain, to otra again. SetFocus on the box that already has the focus adds
    // nothing, so three calls are expected from four actions.
    QTest::keyClick(caja, Qt::Key_Tab);
    otra->SetFocus();  // already there
    QTest::mouseClick(caja, Qt::LeftButton);
    QTest::keyClick(caja, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focos, (std::vector<const MaskEdBox*>{otra, caja, otra}));
}

} // namespace
