/*
 * Loads the connection settings of the origin and mirror databases from the settings file,
 * completing the file as it goes. AsignaConexiones handles "Origen" before "Espejo", because the
 * mirror's defaults are the values the origin has just received. Each key passes through
 * LeeDatoIni, which writes a missing one by way of EscribeYRelee.
 */
#include "settings/Configuracion.h"

#include <strings.h>

#include "platform/Automatizacion.h"
#include "settings/Conversion.h"

using configuracion::QuitaEspacios;

namespace {
// Marks a deliberately empty setting. A blank value counts as missing, so without the mark it
// would be written again at each reading.
const std::string Vacio = "DATO VACÍO";

// Key names match without regard to case in the file, so "passw" is the
// same key and must not be written either.
bool EsClaveDeContrasena(const std::string& clave) {
    return ::strcasecmp(clave.c_str(), "Passw") == 0;
}
} // namespace

std::string EscribeYRelee(mktv5::libMKRA& lib, const std::string& RutaIni, const std::string& seccion,
                          const std::string& clave, const std::string& valor) {
    lib.EscribeIni(seccion, clave, valor, RutaIni);
    std::string leido = QuitaEspacios(lib.LeeIni(seccion, clave, RutaIni));
    return leido.empty() ? QuitaEspacios(valor) : leido;
}

std::string LeeDatoIni(mktv5::libMKRA& lib, const std::string& RutaIni, const std::string& seccion,
                       const std::string& clave, std::string defecto) {
    if (QuitaEspacios(defecto).empty()) defecto = Vacio;
    std::string valor = QuitaEspacios(lib.LeeIni(seccion, clave, RutaIni));
    if (valor.empty()) {
        // The password's default is used without touching the file. An empty default has become
        // the mark by now, and the test below turns it back into empty text.
        valor = EsClaveDeContrasena(clave) ? QuitaEspacios(defecto)
                                           : EscribeYRelee(lib, RutaIni, seccion, clave, defecto);
    }
    if (valor == Vacio) valor.clear();
    return valor;
}

namespace {
void AsignaSeccion(mktv5::libMKRA& lib, const std::string& RutaIni, const std::string& seccion,
                   const mktv5::BasesDD& origen, mktv5::BasesDD& destino) {
    // Defaults always come from the origin, read again for each key, so the
    // mirror inherits what "Origen" has just set.
    destino.BaseDatos(LeeDatoIni(lib, RutaIni, seccion, "Base de datos", origen.BaseDatos()));
    destino.Contrasena(LeeDatoIni(lib, RutaIni, seccion, "Passw", origen.Contrasena()));
    // A port that is not an integer raises here, with the database name and password already
    // stored and the server and user not yet.
    destino.Puerto(configuracion::PuertoDelArchivo(
        LeeDatoIni(lib, RutaIni, seccion, "Puerto", std::to_string(origen.Puerto())), seccion,
        "Puerto", RutaIni));
    destino.Servidor(LeeDatoIni(lib, RutaIni, seccion, "Servidor", origen.Servidor()));
    destino.Usuario(LeeDatoIni(lib, RutaIni, seccion, "Usuario", origen.Usuario()));
}
} // namespace

void AsignaConexiones(mktv5::libMKRA& lib, const std::string& RutaIni, mktv5::BasesDD& BaseOrigen,
                      plataforma::Ref<mktv5::BasesDD>& BaseEspejo) {
    // Origin and destination are the same object, so a key missing from the file keeps its current
    // value.
    AsignaSeccion(lib, RutaIni, "Origen", BaseOrigen, BaseOrigen);
    if (BaseEspejo.Vacio())
        BaseEspejo = plataforma::Como<mktv5::BasesDD>(
            plataforma::CreaObjetoDeClase("mktv5", "BasesDD"));
    AsignaSeccion(lib, RutaIni, "Espejo", BaseOrigen, *BaseEspejo);
}
