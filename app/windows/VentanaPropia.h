#pragma once
// The Win32 part of the main window (app/frmPrincipal.h): the window, the
// controls it owns, and its window procedure, which raises its events.
#include <windows.h>

#include <memory>

#include "platform/windows/gui/Etiqueta.h"
#include "platform/windows/gui/MaskEdBox.h"

template <class T>
using Control = std::unique_ptr<T>;
using Boton = HWND;

class VentanaPropia {
public:
    HWND Ventana() const { return hwnd_; }

protected:
    VentanaPropia() = default;
    ~VentanaPropia() = default;
    static LRESULT CALLBACK procedimiento(HWND h, UINT m, WPARAM w, LPARAM l);
    LRESULT atiende(UINT m, WPARAM w, LPARAM l);

    HWND hwnd_ = nullptr;
    HBRUSH fondoLabel3_ = nullptr;
    HWND focoAlVolver_ = nullptr;  // the control that had the focus when another window took it
};
