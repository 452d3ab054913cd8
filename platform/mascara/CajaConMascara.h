#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Teclado.h"
#include "platform/mascara/EdicionConMascara.h"

namespace plataforma {

// What the masked edit box's faces (platform/gui, platform/windows/gui)
// share: its properties, which the box's rules keep, and its events, which
// each face raises as its window system tells it of keys and the focus.
// Before the rules act, the face gives them its control's text, cursor and
// selection (lee); after, it takes theirs back (escribe).
class CajaConMascara : public ControlTexto {
public:
    std::string Format() const { return formato_; }
    void Format(const std::string& formato) { formato_ = formato; }
    std::string Mask() const { return reglas_.Mascara(); }

    std::string Text() const override;
    // A text that does not fit the mask raises error 380.
    void Text(const std::string& texto);
    int32_t SelStart() const;
    void SelStart(int32_t inicio) override;
    int32_t SelLength() const;
    void SelLength(int32_t largo) override;

    std::function<void()> GotFocus;
    std::function<void(int16_t& KeyCode, int16_t& Shift)> KeyDown;
    std::function<void(int16_t& KeyAscii)> KeyPress;

protected:
    virtual void lee() const = 0;
    virtual void escribe() = 0;

    mutable EdicionConMascara reglas_;

private:
    std::string formato_;
};

} // namespace plataforma
