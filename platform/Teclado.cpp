#include "platform/Teclado.h"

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

} // namespace plataforma
