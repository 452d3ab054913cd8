/*
 * Each property call first has lee load the control's state into reglas_; the setters then finish
 * with escribe.
 */
#include "platform/mascara/CajaConMascara.h"

namespace plataforma {

std::string CajaConMascara::Text() const {
    lee();
    return reglas_.Text();
}

void CajaConMascara::Text(const std::string& texto) {
    lee();
    // When this raises, escribe is not reached, so nothing is written to the control.
    reglas_.Text(texto);
    escribe();
}

int32_t CajaConMascara::SelStart() const {
    lee();
    return reglas_.SelStart();
}

void CajaConMascara::SelStart(int32_t inicio) {
    lee();
    reglas_.SelStart(inicio);
    escribe();
}

int32_t CajaConMascara::SelLength() const {
    lee();
    return reglas_.SelLength();
}

void CajaConMascara::SelLength(int32_t largo) {
    lee();
    reglas_.SelLength(largo);
    escribe();
}

} // namespace plataforma
