#include "settings/Configuracion.h"

#include <strings.h>

#include "platform/Automatizacion.h"
#include "settings/Conversion.h"
#include "startup/modComun.h"

using configuracion::QuitaEspacios;

namespace {
const std::string Vacio = "DATO VACÍO";

// Key names match without regard to case in the file, so "passw" is the
// same key and must not be written either.
bool EsClaveDeContrasena(const std::string& clave) {
    return ::strcasecmp(clave.c_str(), "Passw") == 0;
}
} // namespace

std::string LeeDatoIni(std::string& RutaIni, const std::string& seccion, const std::string& clave,
                       std::string defecto) {
    auto& lib = modComun::ObjLibMKRA;
    if (QuitaEspacios(defecto).empty()) defecto = Vacio;
    std::string valor = QuitaEspacios(lib->LeeIni(seccion, clave, RutaIni));
    if (valor.empty()) {
        if (EsClaveDeContrasena(clave)) {
            valor = QuitaEspacios(defecto);
        } else {
            lib->EscribeIni(seccion, clave, defecto, RutaIni);
            valor = QuitaEspacios(lib->LeeIni(seccion, clave, RutaIni));
            // Written but not read back: use what the write should have given,
            // rather than writing again.
            if (valor.empty()) valor = QuitaEspacios(defecto);
        }
    }
    if (valor == Vacio) valor.clear();
    return valor;
}

namespace {
void AsignaSeccion(std::string& RutaIni, const std::string& seccion, mktv5::BasesDD& destino) {
    // Defaults always come from the origin, read again for each key, so the
    // mirror inherits what "Origen" has just set.
    auto& origen = modComun::BaseOrigen;
    destino.BaseDatos(LeeDatoIni(RutaIni, seccion, "Base de datos", origen->BaseDatos()));
    destino.Contrasena(LeeDatoIni(RutaIni, seccion, "Passw", origen->Contrasena()));
    destino.Puerto(configuracion::PuertoDelArchivo(
        LeeDatoIni(RutaIni, seccion, "Puerto", std::to_string(origen->Puerto())), seccion,
        "Puerto", RutaIni));
    destino.Servidor(LeeDatoIni(RutaIni, seccion, "Servidor", origen->Servidor()));
    destino.Usuario(LeeDatoIni(RutaIni, seccion, "Usuario", origen->Usuario()));
}
} // namespace

void AsignaConexiones(std::string& RutaIni, plataforma::Ref<mktv5::BasesDD>& BaseEspejo) {
    AsignaSeccion(RutaIni, "Origen", *modComun::BaseOrigen);
    if (BaseEspejo.Vacio())
        BaseEspejo = plataforma::Como<mktv5::BasesDD>(
            plataforma::CreaObjetoDeClase("mktv5", "BasesDD"));
    AsignaSeccion(RutaIni, "Espejo", *BaseEspejo);
}
