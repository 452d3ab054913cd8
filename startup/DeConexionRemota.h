#pragma once
#include <string>

#include "platform/Automatizacion.h"
#include "platform/Error.h"
#include "platform/Ref.h"

namespace DeConexionRemota {

// The "Alerta" text of a failed creation.
std::string TextoAlerta(const plataforma::Error& error, const std::string& clase,
                        const std::string& biblioteca);
// Shows it and waits for the operator.
void AvisaAlerta(const plataforma::Error& error, const std::string& clase,
                 const std::string& biblioteca);

// Creates "biblioteca.clase" into the holder. On failure the operator is
// told and the holder keeps what it held.
template <class T>
bool CreaObjeto(plataforma::Ref<T>& objeto, const std::string& clase, const std::string& biblioteca) {
    bool creado = true;
    try {
        objeto = plataforma::Como<T>(plataforma::CreaObjetoPorNombre(biblioteca + "." + clase));
    } catch (const plataforma::Error& e) {
        creado = false;
        AvisaAlerta(e, clase, biblioteca);
    }
    return creado;
}

} // namespace DeConexionRemota
