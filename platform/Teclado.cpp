/*
 * Passes SendKeys text to whatever handler has been installed, and interprets such text as a run
 * of focus moves. Until a handler is set, or after an empty one is, the keys are dropped silently.
 */
#include "platform/Teclado.h"

#include "platform/Error.h"

namespace plataforma {

namespace {
std::function<void(const std::string&)>& envio() {
    static std::function<void(const std::string&)> f;
    return f;
}
} // namespace

void EnviaTeclas(const std::string& teclas) {
    if (envio()) envio()(teclas);
}

void FijaEnvioTeclas(std::function<void(const std::string&)> f) { envio() = std::move(f); }

// Only the keys the components send.
void RecorreTeclas(const std::string& teclas, const std::function<void(bool adelante)>& mueveFoco) {
    for (size_t i = 0; i < teclas.size();) {
        if (teclas.compare(i, 6, "+{TAB}") == 0) {
            mueveFoco(false);
            i += 6;
        } else if (teclas.compare(i, 5, "{TAB}") == 0) {
            mueveFoco(true);
            i += 5;
        } else if (teclas[i] == '\t') {
            mueveFoco(true);
            i += 1;
        } else {
            // Keys are handled as they are met, so "{TAB}x" moves the focus once before raising
            // the error, whose text quotes the remainder, "x".
            Eleva(err::ArgumentoNoValido, "SendKeys no admite la tecla \"" + teclas.substr(i) + "\"");
        }
    }
}

} // namespace plataforma
