/*
 * Drives a masked text edit key by key, with no window, and compares its text, cursor and
 * selection. A key goes in two steps: TrasKeyDown acts on arrows, Inicio, Fin and Suprimir, then
 * TrasKeyPress on characters, backspace among them. Both take the key as pressed and as a handler
 * left it, and the second is the one that acts. Their result says whether the edit took the key;
 * the rest is the control's. Sincroniza sets text, anchor and cursor together, as the control
 * would hand them over.
 */
#include "platform/mascara/EdicionConMascara.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Error.h"

using plataforma::EdicionConMascara;

namespace {
// Windows virtual-key numbers.
constexpr int16_t Retroceso = 8, Intro = 13, Fin = 35, Inicio = 36, Izquierda = 37, Arriba = 38,
                  Derecha = 39, Suprimir = 46, TeclaC = 67, Shift = 1, Ctrl = 2;

class EdicionConMascaraPrueba : public ::testing::Test {
protected:
    // The mask has ten places with literals at 2 and 5, so the cursor runs from 0 to 10.
    void SetUp() override {
        caja.Mascara("##/##/####");
        caja.SelStart(0);
    }
    // A key that goes down without a handler changing it; a character key
    // brings its character as the keyboard would.
    bool tecla(int16_t codigo, int16_t shift = 0) { return caja.TrasKeyDown(codigo, codigo, shift); }
    // The character doubles as its key code, so the text must not hold one whose number is an
    // editing key: '%' is 37, which TrasKeyDown would take for Izquierda.
    void teclea(const std::u16string& texto) {
        for (char16_t c : texto) {
            const auto k = static_cast<int16_t>(c);
            caja.TrasKeyDown(k, k, 0);
            caja.TrasKeyPress(k, k, false);
        }
    }
    // The text goes first because assigning it moves the cursor: after "31/12/1999" it stands at
    // 10.
    void pon(const std::string& texto, int cursor) {
        caja.Text(texto);
        caja.SelStart(cursor);
    }
    EdicionConMascara caja;
};

TEST_F(EdicionConMascaraPrueba, TextoConLiteralesEIndicadores) {
    // In "5/3/2010" the first slash jumps from 1 to 3 and the second from 4 to 6, leaving blanks
    // behind. In "05/03/2010" the cursor is already at 3 when the slash comes, and it must not
    // jump again. Digits past the last place are dropped.
    const std::pair<const char16_t*, const char*> casos[] = {
        {u"", "__/__/____"},
        {u"050320", "05/03/20__"},
        {u"05032010", "05/03/2010"},
        {u"0503201099", "05/03/2010"},
        {u"ab05", "05/__/____"},
        // a literal typed jumps to the next one of its kind
        {u"5/3/2010", "5_/3_/2010"},
        {u"05/03/2010", "05/03/2010"},
        {u"-", "__/__/____"},
    };
    for (const auto& [tecleado, texto] : casos) {
        SCOPED_TRACE(texto);
        pon("__/__/____", 0);
        teclea(tecleado);
        EXPECT_EQ(caja.Text(), texto);
    }
}

TEST_F(EdicionConMascaraPrueba, ElCursorSaltaLosLiterales) {
    teclea(u"05");
    // Place 2 holds the slash, so the cursor goes from 1 straight to 3, and back from 3 to 1.
    EXPECT_EQ(caja.Cursor(), 3);
    EXPECT_TRUE(tecla(Izquierda));
    EXPECT_EQ(caja.Cursor(), 1);
    EXPECT_TRUE(tecla(Derecha));
    EXPECT_EQ(caja.Cursor(), 3);
    EXPECT_TRUE(tecla(Fin));
    EXPECT_EQ(caja.Cursor(), 10);
    EXPECT_TRUE(tecla(Derecha));
    EXPECT_EQ(caja.Cursor(), 10);
    EXPECT_TRUE(tecla(Inicio));
    EXPECT_EQ(caja.Cursor(), 0);
    EXPECT_TRUE(tecla(Izquierda));
    EXPECT_EQ(caja.Cursor(), 0);
    // On a literal a character goes to the place after it.
    caja.SelStart(2);
    teclea(u"7");
    EXPECT_EQ(caja.Text(), "05/7_/____");
    EXPECT_EQ(caja.Cursor(), 4);
}

TEST_F(EdicionConMascaraPrueba, AsignarTexto) {
    caja.Text("31/12/1999");
    EXPECT_EQ(caja.Text(), "31/12/1999");
    EXPECT_EQ(caja.Cursor(), 10);
    caja.Text("05/03/20__");
    EXPECT_EQ(caja.Text(), "05/03/20__");
    // Wrong separators, a missing digit, letters, one character too many, nothing: assignment is
    // strict where typing is lenient. It must fail without having changed a part of the text.
    for (const char* malo : {"31-12-1999", "3/12/1999", "ab/cd/efgh", "31/12/19999", ""}) {
        SCOPED_TRACE(malo);
        try {
            caja.Text(malo);
            ADD_FAILURE() << "sin error";
        } catch (const plataforma::Error& e) {
            EXPECT_EQ(e.Number(), 380);
            EXPECT_NE(e.Description().find("##/##/####"), std::string::npos) << e.Description();
        }
        EXPECT_EQ(caja.Text(), "05/03/20__");
    }
}

TEST_F(EdicionConMascaraPrueba, ClasesDeLaMascara) {
    struct Caso {
        const char* mascara;
        const char16_t* tecleado;
        const char* texto;
    };
    const Caso casos[] = {
        {"?\?-##", u"a1b22", "a_-12"},
        {"AA", u"_x5", "x5"},
        {"aa", u"_x", "_x"},
        {"&&&", u"a ñ", "a ñ"},
        {"\\#9\\?", u"7", "#7?"},
        {"(###)", u"12", "(12_)"},
        {"?\?", u"ñÉ", "ñÉ"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mascara);
        // A new mask also starts the text afresh, so nothing typed in one case reaches the next.
        caja.Mascara(c.mascara);
        EXPECT_EQ(caja.Mascara(), c.mascara);
        caja.SelStart(0);
        teclea(c.tecleado);
        EXPECT_EQ(caja.Text(), c.texto);
    }
}

TEST_F(EdicionConMascaraPrueba, SeleccionDelTexto) {
    caja.Text("05/03/2010");
    caja.SelStart(0);
    caja.SelLength(10);
    EXPECT_EQ(caja.SelStart(), 0);
    EXPECT_EQ(caja.SelLength(), 10);
    caja.SelStart(3);
    caja.SelLength(2);
    EXPECT_EQ(caja.SelStart(), 3);
    EXPECT_EQ(caja.SelLength(), 2);
    // out of range: clamped to the text
    caja.SelStart(20);
    EXPECT_EQ(caja.SelStart(), 10);
    caja.SelStart(-1);
    caja.SelLength(99);
    EXPECT_EQ(caja.SelStart(), 0);
    EXPECT_EQ(caja.SelLength(), 10);
    caja.SelLength(-3);
    EXPECT_EQ(caja.SelLength(), 0);
    // on a literal: past it, the way the cursor moved
    caja.SelStart(0);
    caja.SelStart(2);
    EXPECT_EQ(caja.SelStart(), 3);
    // The direction comes from the old position, so it has to be set first: coming from 10, the
    // slash at 5 gives 4, not 6.
    caja.SelStart(10);
    caja.SelStart(5);
    EXPECT_EQ(caja.SelStart(), 4);
}

// What each editing key does to the text, the cursor and the selection,
// from "12/34/____" with the cursor or the selection given.
TEST_F(EdicionConMascaraPrueba, TeclasDeEdicion) {
    struct Caso {
        const char* nombre;
        // The fixed and the moving end of the selection; equal means none. The cursor may lie
        // before the anchor: 4 and 1 delete the same places as 1 and 4, and SelStart is 1 either
        // way.
        int ancla, cursor;
        std::function<void()> hace;
        const char* texto;
        int selInicio, selLargo;
    };
    // Deleting blanks the places and keeps the literals, so the text stays ten long. Shift with
    // Derecha twice from 0 moves the cursor to 1 and then over the slash to 3, hence a length of
    // 3.
    const Caso casos[] = {
        {"retroceso salta el literal", 3, 3, [&] { teclea(u"\b"); }, "1_/34/____", 1, 0},
        {"retroceso al principio", 0, 0, [&] { teclea(u"\b"); }, "12/34/____", 0, 0},
        {"suprimir no mueve nada", 0, 0, [&] { tecla(Suprimir); }, "_2/34/____", 0, 0},
        {"suprimir sobre un literal", 2, 2, [&] { tecla(Suprimir); }, "12/34/____", 2, 0},
        {"suprimir al final", 10, 10, [&] { tecla(Suprimir); }, "12/34/____", 10, 0},
        {"suprimir la selección", 1, 4, [&] { tecla(Suprimir); }, "1_/_4/____", 1, 0},
        {"retroceso con selección", 4, 1, [&] { teclea(u"\b"); }, "1_/_4/____", 1, 0},
        {"escribir sobre la selección", 0, 5, [&] { teclea(u"9"); }, "9_/__/____", 1, 0},
        {"lo que no cabe borra la selección", 0, 5, [&] { teclea(u"x"); }, "__/__/____", 0, 0},
        {"mayúsculas y flecha derecha seleccionan", 0, 0,
         [&] { tecla(Derecha, Shift); tecla(Derecha, Shift); }, "12/34/____", 0, 3},
        {"y la izquierda deshace", 0, 3, [&] { tecla(Izquierda, Shift); }, "12/34/____", 0, 1},
        {"mayúsculas y fin", 3, 3, [&] { tecla(Fin, Shift); }, "12/34/____", 3, 7},
        {"mayúsculas e inicio", 4, 4, [&] { tecla(Inicio, Shift); }, "12/34/____", 0, 4},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // SelLength turns a negative length into 0, so a cursor before its anchor could not be set
        // up with it.
        caja.Sincroniza(u"12/34/____", c.ancla, c.cursor);
        c.hace();
        EXPECT_EQ(caja.Text(), c.texto);
        EXPECT_EQ(caja.SelStart(), c.selInicio);
        EXPECT_EQ(caja.SelLength(), c.selLargo);
    }
}

TEST_F(EdicionConMascaraPrueba, TeclasQueNoSonDeLaCaja) {
    pon("12/34/____", 3);
    EXPECT_FALSE(tecla(Arriba));
    EXPECT_FALSE(tecla(Izquierda, Ctrl));  // word moves: the control's
    EXPECT_FALSE(tecla(Suprimir, Shift));  // cut: the control's, through Pega/BorraSeleccion
    EXPECT_FALSE(tecla(TeclaC, Ctrl));
    caja.Sincroniza(caja.Texto(), 1, 4);  // an arrow over a selection
    EXPECT_FALSE(tecla(Izquierda));
    EXPECT_FALSE(tecla(Derecha));
    EXPECT_TRUE(tecla(Derecha, Shift));
    // The shifted arrow moved the cursor; back at 3, the last check shows that the characters
    // below leave it alone.
    caja.SelStart(3);
    EXPECT_FALSE(caja.TrasKeyPress(3, 3, false));  // Ctrl+C's character
    EXPECT_FALSE(caja.TrasKeyPress(Intro, Intro, false));
    EXPECT_EQ(caja.Text(), "12/34/____");
    EXPECT_EQ(caja.Cursor(), 3);
}

TEST_F(EdicionConMascaraPrueba, LaTeclaCambiadaEsLaQueActua) {
    struct Caso {
        const char* nombre;
        int16_t codigo;       // the key that went down
        int16_t caracter;     // its character, 0 none
        int16_t codigoDado;   // what KeyDown left
        int16_t caracterDado; // what KeyPress left
        const char* texto;
        int cursor;
    };
    // Suprimir turned into Retroceso at 3 blanks place 1, not 3. Clearing the key code does not
    // stop its character: with 0 left by KeyDown the '5' is still written, while 0 left by
    // KeyPress cancels it.
    const Caso casos[] = {
        {"carácter anulado", '5', '5', '5', 0, "12/__/____", 3},
        {"carácter cambiado", '5', '5', '5', '7', "12/7_/____", 4},
        {"tecla anulada, su carácter llega", '5', '5', 0, '5', "12/5_/____", 4},
        {"retroceso anulado", Retroceso, 8, Retroceso, 0, "12/__/____", 3},
        {"flecha anulada", Izquierda, 0, 0, 0, "12/__/____", 3},
        {"flecha cambiada", Izquierda, 0, Inicio, 0, "12/__/____", 0},
        {"supr anulado", Suprimir, 0, 0, 0, "12/__/____", 3},
        {"supr cambiado por retroceso", Suprimir, 0, Retroceso, 0, "1_/__/____", 1},
        {"cambiada por una tecla sin acción", Izquierda, 0, Arriba, 0, "12/__/____", 3},
        {"intro cambiado por un dígito", Intro, Intro, Intro, '8', "12/8_/____", 4},
        {"retroceso", Retroceso, 8, Retroceso, 8, "1_/__/____", 1},
        {"supr", Suprimir, 0, Suprimir, 0, "12/__/____", 3},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        pon("12/__/____", 3);
        const bool propia = caja.TrasKeyDown(c.codigo, c.codigoDado, 0);
        if (c.caracter) {
            EXPECT_TRUE(caja.TrasKeyPress(c.caracter, c.caracterDado, c.codigoDado != c.codigo));
        } else {
            // Arriba by itself is not taken, but Izquierda changed into Arriba is, though it does
            // nothing.
            EXPECT_TRUE(propia);
        }
        EXPECT_EQ(caja.Text(), c.texto);
        EXPECT_EQ(caja.Cursor(), c.cursor);
    }
}

TEST_F(EdicionConMascaraPrueba, PegarYCortar) {
    pon("__/__/____", 0);
    caja.Pega(u"05032010");
    EXPECT_EQ(caja.Text(), "05/03/2010");
    EXPECT_EQ(caja.Cursor(), 10);
    caja.Sincroniza(u"05/03/2010", 0, 10);
    // A paste follows the rules of typing: its slashes jump, so "1/2/2011" leaves the second place
    // of day and month blank.
    caja.Pega(u"1/2/2011");
    EXPECT_EQ(caja.Text(), "1_/2_/2011");
    caja.Sincroniza(caja.Texto(), 3, 5);
    caja.BorraSeleccion();
    EXPECT_EQ(caja.Text(), "1_/__/2011");
    EXPECT_EQ(caja.Cursor(), 3);
    // what the control hands over that does not fit the mask is left out
    caja.Sincroniza(u"1-2", 0, 1);
    EXPECT_EQ(caja.Text(), "1_/__/2011");
}

TEST_F(EdicionConMascaraPrueba, SinMascaraTomaCualquierTexto) {
    caja.Mascara("");
    EXPECT_FALSE(caja.ConMascara());
    EXPECT_EQ(caja.Text(), "");
    caja.Text("libre");
    EXPECT_EQ(caja.Text(), "libre");
    caja.SelStart(5);
    // Without a mask, deleting shortens the text instead of blanking it: "libre" loses two
    // characters, then "lib" takes the 'x'.
    teclea(u"\b\bx");
    EXPECT_EQ(caja.Text(), "libx");
    tecla(Inicio);
    tecla(Suprimir);
    teclea(u"ñ");
    EXPECT_EQ(caja.Text(), "ñibx");
    EXPECT_EQ(caja.Cursor(), 1);
    caja.Text("año");
    EXPECT_EQ(caja.Text(), "año");
    caja.SelStart(0);
    caja.SelLength(99);
    // Lengths count characters, not bytes: "año" is 3, though its UTF-8 form has 4 bytes.
    EXPECT_EQ(caja.SelLength(), 3);
}

} // namespace
