/*
 * Builds and shows the alert for a component object that could not be created; CreaObjeto calls
 * AvisaAlerta from its catch block.
 */
#include "startup/DeConexionRemota.h"

#include "platform/gui/MsgBox.h"

namespace DeConexionRemota {

std::string TextoAlerta(const plataforma::Error& error, const std::string& clase,
                        const std::string& biblioteca) {
    // Class "Utilerias" of library "mktv5" reads "mktv5.Utilerias", the name CreaObjeto asked for.
    return "Error nº " + std::to_string(error.Number()) + ", " + error.Description() + "\r\n" +
           "Intentanto crear \"" + biblioteca + "." + clase + "\"";
}

void AvisaAlerta(const plataforma::Error& error, const std::string& clase,
                 const std::string& biblioteca) {
    plataforma::MsgBox(TextoAlerta(error, clase, biblioteca), plataforma::vb::Critical | plataforma::vb::OKOnly,
                       "Alerta");
}

} // namespace DeConexionRemota
