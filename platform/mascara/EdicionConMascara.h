#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plataforma {

// The masked edit box's rules, the same on every target: the mask, the text
// with its literals and prompts, the cursor and the selection, and what the
// editing keys do to them. A window face keeps its control in step with it.
// Positions count UTF-16 units, as the controls count them.
//
// Mask: '#' and '9' take a digit, '?' a letter, 'A' and 'a' a letter or
// digit, '&' and 'C' any printable character, '\' makes the next character
// a literal; every other character stands as a literal. An empty place
// shows the prompt '_'. Text gives the literals and prompts too
// ("05/03/20__", "__/__/____" when nothing was typed). Without a mask the
// box takes any text.
class EdicionConMascara {
public:
    static constexpr char16_t Indicador = u'_';

    // A new mask empties the box to its literals and prompts.
    void Mascara(const std::string& mascara);
    const std::string& Mascara() const { return mascara_; }
    bool ConMascara() const { return !lugares_.empty(); }

    std::string Text() const;
    // A text that does not fit the mask raises error 380.
    void Text(const std::string& texto);
    const std::u16string& Texto() const { return texto_; }

    int32_t SelStart() const;
    // Moves the cursor there, clamped to the text; on a literal it goes on
    // past it the way it moved.
    void SelStart(int32_t inicio);
    int32_t SelLength() const;
    void SelLength(int32_t largo);
    int Cursor() const { return cursor_; }
    int Ancla() const { return ancla_; }

    // What the control did by itself (a click, a paste it masked itself):
    // the rules go on from there. A text of another length than the mask's
    // is no text of this box and is ignored.
    void Sincroniza(const std::u16string& texto, int ancla, int cursor);

    // The key events hand the key over by reference: a handler that sets it
    // to 0 swallows it, one that changes it has the box act on the new one.
    // After KeyDown gave `codigo` for the key `original` (a Windows
    // virtual-key number) with the shift state (1 Shift, 2 Ctrl, 4 Alt):
    // the box acts on the key. false: the key came back as it went and is
    // not these rules' (copying, word moves), so the control acts on it.
    // These rules' keys: Home, End and the arrows left and right, with Shift
    // selecting (an arrow without Shift over a selection is the control's:
    // each system drops a selection its own way), and Delete; Backspace too when a handler put it in place of
    // another key (it otherwise acts with its character).
    bool TrasKeyDown(int16_t original, int16_t codigo, int16_t shift);
    // After KeyPress gave `caracter` for `original`; `teclaCambiada` when
    // KeyDown changed the key that brought it. Character 8 deletes
    // backwards, a printable one is typed; false for a control character
    // that came as it went (the control's own: Ctrl+C and the like).
    bool TrasKeyPress(int16_t original, int16_t caracter, bool teclaCambiada);

    // A pasted text, typed character by character into its places.
    void Pega(const std::u16string& texto);
    // Cut or cleared: the selection goes back to prompts.
    void BorraSeleccion();

private:
    enum class Clase { Literal, Digito, Letra, LetraOIndicador, Alfanumerico, AlfanumericoOIndicador,
                       Imprimible, ImprimibleOIndicador };
    struct Lugar {
        Clase clase;
        char16_t literal;
    };

    bool actuaTecla(int16_t codigo, int16_t shift);
    bool actuaCaracter(char16_t c);
    bool vale(char16_t c, const Lugar& l) const;
    bool cabe(const std::u16string& texto) const;
    int largo() const { return static_cast<int>(texto_.size()); }
    int inicioSel() const { return cursor_ < ancla_ ? cursor_ : ancla_; }
    int finSel() const { return cursor_ < ancla_ ? ancla_ : cursor_; }
    int siguienteLibre(int pos) const;
    int anteriorLibre(int pos) const;
    void mueve(int pos, bool marca);
    void retrocede();
    void suprime();
    void quitaSeleccion();
    void inserta(char16_t c);
    std::u16string vacio(int desde, int cuantos) const;

    std::string mascara_;
    std::vector<Lugar> lugares_;
    std::u16string texto_;
    int cursor_ = 0;
    int ancla_ = 0;
};

} // namespace plataforma
