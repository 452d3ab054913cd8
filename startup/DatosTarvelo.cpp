/*
 * Finds the point-of-sale installation named in the settings file, completes its store and copies
 * the connection data into BaseOrigen. CargaDatosTarvelo takes the folder from RutaDeTarvelo and
 * has ObjDelRegistro look for the store there; an empty answer ends the load with a message.
 * Otherwise BaseOrigen first receives defaults, missing entries are written to the store, and the
 * store is then read back over those defaults. All of it works through the holders of modComun, so
 * they must be filled first.
 */
#include "startup/DatosTarvelo.h"

#include "platform/Error.h"
#include "platform/Proceso.h"
#include "platform/gui/MsgBox.h"
#include "settings/Configuracion.h"
#include "settings/Conversion.h"
#include "startup/modComun.h"

using configuracion::QuitaEspacios;

namespace modComun {

namespace {
const std::string SeccionConexion = "Conexión";
const std::string ClaveRuta = "Ruta de Tarvelo";

// The installation's folder from the settings file, written with the
// executable's folder when missing. "DATO VACÍO" means nothing here.
std::string RutaDeTarvelo(const std::string& RutaIni, const std::string& carpetaExe) {
    std::string ruta = QuitaEspacios(ObjLibMKRA->LeeIni(SeccionConexion, ClaveRuta, RutaIni));
    // An entry of spaces alone trims to empty and so counts as missing too.
    if (ruta.empty()) ruta = EscribeYRelee(*ObjLibMKRA, RutaIni, SeccionConexion, ClaveRuta, carpetaExe);
    return ruta;
}

bool Falta(const std::string& valor) { return QuitaEspacios(valor).empty(); }

// A stored credential, deciphered; when it does not decipher, the error
// report names the entry.
std::string Descifrada(const std::string& entrada) {
    return plataforma::Anotando([&](plataforma::Procedencia& donde) { donde.entrada = entrada; },
                                [&] { return ObjUtilerias->DesEncripta(ObjDelRegistro->DatosTrv(entrada)); });
}
} // namespace

bool CargaDatosTarvelo(const std::string& RutaIni) {
    const std::string carpetaExe = plataforma::CarpetaEjecutable();
    plataforma::CambiaCarpeta(carpetaExe);
    plataforma::CambiaUnidad(carpetaExe);

    const std::string ruta = RutaDeTarvelo(RutaIni, carpetaExe);
    const std::string registro = ObjDelRegistro->BuscarRegistroTrv(ruta);
    if (registro.empty()) {
        plataforma::MsgBox("En el archivo de configuración (" + RutaIni + ")" + "\r" +
                               "de este programa debe indicarse la ruta correcta de Tarvelo" +
                               "\r" + "Ruta indicada e incorrecta: " + ruta,
                           plataforma::vb::Critical | plataforma::vb::OKOnly, "Atención");
        return false;
    }

    // Set before the store is completed, because the missing port, user and password are written
    // from BaseOrigen.
    BaseOrigen->Puerto(3306);
    BaseOrigen->Contrasena(COPIAVENTAS_CLAVE_DEFECTO);
    BaseOrigen->Usuario(COPIAVENTAS_USUARIO_DEFECTO);

    // Fill in what the store lacks; an entry that passes is left alone.
    if (ObjLibMKRA->mkVal(ObjDelRegistro->DatosTrv("MySQLPuerto")) == 0)
        ObjDelRegistro->GuardaDatosTrv("MySQLPuerto", BaseOrigen->Puerto());
    // The server has no default in the code: it comes from the store's own "servidor" entry.
    if (Falta(ObjDelRegistro->DatosTrv("MySQLServer")))
        ObjDelRegistro->GuardaDatosTrv("MySQLServer", ObjDelRegistro->DatosTrv("servidor"));
    // Enciphered on the way in, since Descifrada deciphers this entry and the password when
    // loading.
    if (Falta(ObjDelRegistro->DatosTrv("MySQLUsuario")))
        ObjDelRegistro->GuardaDatosTrv("MySQLUsuario", ObjUtilerias->Encripta(BaseOrigen->Usuario()));
    if (Falta(ObjDelRegistro->DatosTrv("MySQLPassword")))
        ObjDelRegistro->GuardaDatosTrv("MySQLPassword",
                                       ObjUtilerias->Encripta(BaseOrigen->Contrasena()));

    // Loaded as stored, spaces included.
    BaseOrigen->Contrasena(Descifrada("MySQLPassword"));
    BaseOrigen->Usuario(Descifrada("MySQLUsuario"));
    // The mkVal test above replaces only an entry that it reads as 0. Another text that is no
    // whole number raises error 13 here, naming the store file.
    BaseOrigen->Puerto(configuracion::PuertoDelRegistro(ObjDelRegistro->DatosTrv("MySQLPuerto"),
                                                        "MySQLPuerto", registro));
    BaseOrigen->Servidor(ObjDelRegistro->DatosTrv("MySQLServer"));
    return true;
}

} // namespace modComun
