#pragma once
// What the benches share: caches emptied between timed passes, a timer,
// and a BasesDD session on the private server.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "components/BasesDD.h"
#include "mktv5/Componentes.h"
#include "tests/apoyo/BasesDDDePrueba.h"

namespace bench {

// Walks more than the last-level cache of a common processor.
inline void VaciaCaches() {
    static std::vector<char> otra(16 << 20);
    for (size_t i = 0; i < otra.size(); i += 64) ++otra[i];
}

template <class F>
double Micros(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

// A BasesDD on the private server's database `base`, and its session in
// `cn`; ends the process, saying why, when it cannot connect.
inline std::shared_ptr<mktv5::BasesDD> ConectaBasesDD(const std::string& base, mktv5::BasesDD::RefConexion& cn) {
    std::shared_ptr<plataforma::Objeto> obj(mktv5::NuevoBasesDD());
    auto bdd = std::dynamic_pointer_cast<mktv5::BasesDD>(obj);
    prueba::ApuntaAlServidor(*bdd, base);
    bool exito = false;
    bdd->AbreConexion(cn, base, true, true, false, exito);
    if (!exito) {
        std::fprintf(stderr, "AbreConexion: %s\n", bdd->UltimoFallo().Description().c_str());
        std::exit(1);
    }
    return bdd;
}

} // namespace bench
