#pragma once
#include <QLineEdit>

#include <cstdint>
#include <string>

#include "platform/mascara/CajaConMascara.h"

namespace plataforma {

// The masked edit box (MSMask.MaskEdBox) in the form the date boxes need:
// the Qt face (platform/mascara/CajaConMascara.h) of the box's rules
// (platform/mascara/EdicionConMascara.h),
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
class MaskEdBox : public QLineEdit, public CajaConMascara {
public:
    explicit MaskEdBox(QWidget* padre = nullptr);

    using CajaConMascara::Mask;
    void Mask(const std::string& mascara);
    void SetFocus();

protected:
    bool event(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void bajada(const QKeyEvent* e, int16_t& codigo);
    void procesaTecla(QKeyEvent* e);
    // The rules take the line edit's state before they act, and give it back.
    void lee() const override;
    void escribe() override;
};

} // namespace plataforma
