#pragma once
// A BasesDD pointed at the test server, the way start-up fills it.
#include <string>

#include "components/BasesDD.h"
#include "tests/apoyo/BaseDePrueba.h"

namespace prueba {

inline void ApuntaAlServidor(mktv5::BasesDD& b, const std::string& base,
                             const DatosServidor& d = Servidor()) {
    b.Servidor(d.servidor);
    b.Puerto(d.puerto);
    b.Usuario(d.usuario);
    b.Contrasena(d.clave);
    b.BaseDatos(base);
}

} // namespace prueba
