#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/mascara/CajaConMascara.h"

namespace plataforma {

// The masked edit box (MSMask.MaskEdBox) on Win32: an EDIT control,
// subclassed, as the face (platform/mascara/CajaConMascara.h) of the box's rules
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
class MaskEdBox : public CajaConMascara {
public:
    // The control in `padre`, in pixels of its client area.
    MaskEdBox(HWND padre, int id, int izquierda, int arriba, int ancho, int alto);
    ~MaskEdBox() override;
    MaskEdBox(const MaskEdBox&) = delete;
    MaskEdBox& operator=(const MaskEdBox&) = delete;

    HWND Control() const { return hwnd_; }

    using CajaConMascara::Mask;
    void Mask(const std::string& mascara);
    void SetFocus();

private:
    static LRESULT CALLBACK procedimiento(HWND h, UINT m, WPARAM w, LPARAM l);
    LRESULT atiende(UINT m, WPARAM w, LPARAM l);
    LRESULT original(UINT m, WPARAM w, LPARAM l);
    bool teclaBajada(WPARAM tecla);
    bool caracter(WPARAM c);
    void lee() const override;
    void escribe() override;

    HWND hwnd_ = nullptr;
    WNDPROC procOriginal_ = nullptr;
    bool teclaCambiada_ = false;  // KeyDown changed the key whose character comes next
    bool focoPedido_ = false;     // SetFocus is moving the focus here
};

} // namespace plataforma
