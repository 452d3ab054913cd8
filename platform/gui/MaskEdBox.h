#pragma once
#include <QLineEdit>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Teclado.h"
#include "platform/mascara/EdicionConMascara.h"

namespace plataforma {

// The masked edit box (MSMask.MaskEdBox) in the form the date boxes need:
// the Qt face of the box's rules (platform/mascara/EdicionConMascara.h),
// which keep the mask, the text, the cursor and the selection and act on
// the editing keys. Qt's own input mask stays set as well, for what comes
// in other ways than keys (a paste with the mouse, the context menu).
//
// Events, raised before the box acts on the key: KeyDown, once for every key
// that goes down (an Alt key before an access key acts on it), with its code
// (CodigoDeTecla.h) and the shift state (1 Shift, 2 Ctrl, 4 Alt; AltGr is
// Ctrl+Alt); then, for a key that gives a
// character, KeyPress with its code. A key set to 0 is swallowed; a changed
// key is the one the box acts on. GotFocus after the focus moved to the box
// inside its window; the window becoming active again (after another
// program, a message box or a popup) raises none. Each event runs as a
// handler entry (EjecutaManejador).
class MaskEdBox : public QLineEdit, public ControlTexto {
public:
    explicit MaskEdBox(QWidget* padre = nullptr);

    std::string Format() const { return formato_; }
    void Format(const std::string& formato);
    std::string Mask() const { return reglas_.Mascara(); }
    void Mask(const std::string& mascara);

    std::string Text() const override;
    // A text that does not fit the mask raises error 380.
    void Text(const std::string& texto);
    int32_t SelStart() const;
    void SelStart(int32_t inicio) override;
    int32_t SelLength() const;
    void SelLength(int32_t largo) override;
    void SetFocus();

    std::function<void()> GotFocus;
    std::function<void(int16_t& KeyCode, int16_t& Shift)> KeyDown;
    std::function<void(int16_t& KeyAscii)> KeyPress;

protected:
    bool event(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void bajada(const QKeyEvent* e, int16_t& codigo);
    void procesaTecla(QKeyEvent* e);
    // The rules take the line edit's state before they act, and give it back.
    void lee() const;
    void escribe();

    std::string formato_;
    mutable EdicionConMascara reglas_;
};

} // namespace plataforma
