/*
 * Chooses the button for each box and records it, independently of the window system that shows
 * the box.
 */
#include <algorithm>

#include "tests/apoyo/Ventanas.h"

namespace prueba {

std::vector<std::string> Respondedor::Titulos() const {
    std::vector<std::string> t;
    for (const auto& c : cajas_) t.push_back(c.titulo);
    return t;
}

std::string Respondedor::Anota(CajaMensaje c) {
    std::string pulsar = c.porDefecto;
    // The number of boxes recorded so far is the index of the next answer: the third box takes
    // respuestas_[2].
    if (cajas_.size() < respuestas_.size()) {
        const std::string& quiero = respuestas_[cajas_.size()];
        if (std::find(c.botones.begin(), c.botones.end(), quiero) != c.botones.end()) pulsar = quiero;
        else c.pulsado = "(no existe: " + quiero + ")";
    }
    if (pulsar.empty() && !c.botones.empty()) pulsar = c.botones.front();
    // A pulsado already filled in reports a missing button and is kept, though pulsar still names
    // the one to press.
    if (c.pulsado.empty()) c.pulsado = pulsar;
    cajas_.push_back(std::move(c));
    if (AlMostrarse) AlMostrarse(cajas_.back());
    return pulsar;
}

} // namespace prueba
