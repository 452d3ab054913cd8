#pragma once
#include <windows.h>

#include <string>

namespace plataforma {

// A label (VB Label) on Win32: a STATIC control whose Caption shows each
// character 13 as a line break and reads back as it was given.
class Etiqueta {
public:
    explicit Etiqueta(HWND control) : hwnd_(control) {}

    HWND Control() const { return hwnd_; }
    std::string Caption() const { return caption_; }
    void Caption(const std::string& texto);
    void Visible(bool visible) { ShowWindow(hwnd_, visible ? SW_SHOW : SW_HIDE); }

private:
    HWND hwnd_;
    std::string caption_;
};

} // namespace plataforma
