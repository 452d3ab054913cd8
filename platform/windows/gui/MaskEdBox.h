#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Teclado.h"
#include "platform/mascara/EdicionConMascara.h"

namespace plataforma {

// The masked edit box (MSMask.MaskEdBox) on Win32: an EDIT control,
// subclassed, as the face of the box's rules
// (platform/mascara/EdicionConMascara.h), which keep the mask, the text,
// the cursor and the selection and act on the editing keys; the control
// draws, takes clicks, and moves by words itself.
//
// Events, raised before the box acts on the key, each as a handler entry
// (EjecutaManejador): KeyDown with the key's virtual-key code and the shift
// state (1 Shift, 2 Ctrl, 4 Alt) for every key that goes down; KeyPress with
// the character of WM_CHAR. A key set to 0 is swallowed; a changed key is
// the one the box acts on. Enter and Escape reach the box through a dialog
// loop (IsDialogMessageW) too. GotFocus when the focus moved to the box from
// inside its window or by SetFocus; the window becoming active again raises
// none.
class MaskEdBox : public ControlTexto {
public:
    // The control in `padre`, in pixels of its client area.
    MaskEdBox(HWND padre, int id, int izquierda, int arriba, int ancho, int alto);
    ~MaskEdBox() override;
    MaskEdBox(const MaskEdBox&) = delete;
    MaskEdBox& operator=(const MaskEdBox&) = delete;

    HWND Control() const { return hwnd_; }

    std::string Format() const { return formato_; }
    void Format(const std::string& formato) { formato_ = formato; }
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

private:
    static LRESULT CALLBACK procedimiento(HWND h, UINT m, WPARAM w, LPARAM l);
    LRESULT atiende(UINT m, WPARAM w, LPARAM l);
    LRESULT original(UINT m, WPARAM w, LPARAM l);
    bool teclaBajada(WPARAM tecla);
    bool caracter(WPARAM c);
    void lee() const;
    void escribe();

    HWND hwnd_ = nullptr;
    WNDPROC procOriginal_ = nullptr;
    std::string formato_;
    mutable EdicionConMascara reglas_;
    bool teclaCambiada_ = false;  // KeyDown changed the key whose character comes next
    bool focoPedido_ = false;     // SetFocus is moving the focus here
};

} // namespace plataforma
