#pragma once
// A start-up that succeeds: a settings file beside the test program naming a
// point-of-sale installation of its own, and origin and mirror databases on
// the test server (empty sales tables) when asked for.
#include <memory>
#include <string>

#include "tests/apoyo/BaseDePrueba.h"
#include "tests/apoyo/Ventanas.h"

namespace prueba {

class Inicio {
public:
    // conBases: the two databases on the test server; without them the
    // connection data point to a closed port.
    explicit Inicio(bool conBases = false, const std::string& baseOrigen = "ventas_tpv",
                    const std::string& baseEspejo = "ventas_espejo");
    ~Inicio();
    const std::string& RutaIni() const { return rutaIni_; }
    const std::string& CarpetaTarvelo() const { return tarvelo_.Ruta(); }
    BaseTemporal* Origen() const { return origen_.get(); }
    BaseTemporal* Espejo() const { return espejo_.get(); }
    // Replaces the settings file.
    void EscribeIni(const std::string& texto) const;

private:
    std::string rutaIni_;
    CarpetaTemporal tarvelo_;
    std::unique_ptr<BaseTemporal> origen_, espejo_;
};

} // namespace prueba
