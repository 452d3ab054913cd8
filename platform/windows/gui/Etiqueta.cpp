#include "platform/windows/gui/Etiqueta.h"

#include "platform/windows/gui/Ventana.h"

namespace plataforma {

void Etiqueta::Caption(const std::string& texto) {
    if (texto == caption_) return;  // a progress caption set again repaints nothing
    caption_ = texto;
    win32::FijaTexto(hwnd_, texto);
}

} // namespace plataforma
