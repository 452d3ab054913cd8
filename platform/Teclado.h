#pragma once
#include <functional>
#include <string>

#include "platform/Objeto.h"

namespace plataforma {

// SendKeys: "{TAB}" or a character 9 moves the focus on, "+{TAB}" back.
// The window layer installs the one that acts on its widgets.
void EnviaTeclas(const std::string& teclas);
void FijaEnvioTeclas(std::function<void(const std::string&)> envio);
// What each window layer's SendKeys does with the text: the focus moves for
// each key in turn; a key other than those raises error 5.
void RecorreTeclas(const std::string& teclas, const std::function<void(bool adelante)>& mueveFoco);

// What the utility component needs of a text box.
class ControlTexto : public Objeto {
public:
    virtual std::string Text() const = 0;
    virtual void SelStart(int32_t inicio) = 0;
    virtual void SelLength(int32_t largo) = 0;
};

// Key codes of KeyDown and character codes of KeyPress.
namespace tecla {
constexpr short Tab = 9;
constexpr short Enter = 13;
constexpr short Arriba = 38;
constexpr short Abajo = 40;
} // namespace tecla

} // namespace plataforma
