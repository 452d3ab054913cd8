/*
 * Holds the component objects shared by the rest of the program, creates them at start-up and
 * empties their holders on release. IniciaEntorno fills the holders one by one and then passes
 * control to CargaDatosTarvelo, whose result it returns; the results of the single creations are
 * not looked at.
 */
#include "startup/modComun.h"

#include "startup/DatosTarvelo.h"
#include "startup/DeConexionRemota.h"

namespace modComun {

plataforma::Ref<mktv5::libMKRA> ObjLibMKRA;
plataforma::Ref<mktv5::BasesDD> BaseOrigen;
plataforma::Ref<mktv5::DeAyudaTv> ObjDeAyudaTv;
plataforma::Ref<mktv5::DeArchivos> ObjDeArchivos;
plataforma::Ref<mktv5::DeEquipo> ObjDeEquipo;
plataforma::Ref<mktv5::DeMonedas> ObjDeMonedas;
plataforma::Ref<mktv5::DelRegistro> ObjDelRegistro;
plataforma::Ref<mktv5::Utilerias> ObjUtilerias;

bool IniciaEntorno(const std::string& RutaIni) {
    using DeConexionRemota::CreaObjeto;
    // A failed creation has told the operator; start-up goes on.
    CreaObjeto(ObjLibMKRA, "libMKRA", "mktv5");
    CreaObjeto(BaseOrigen, "BasesDD", "mktv5");
    CreaObjeto(ObjDeAyudaTv, "DeAyudaTv", "mktv5");
    CreaObjeto(ObjDeArchivos, "DeArchivos", "mktv5");
    CreaObjeto(ObjDeEquipo, "DeEquipo", "mktv5");
    CreaObjeto(ObjDeMonedas, "DeMonedas", "mktv5");
    CreaObjeto(ObjDelRegistro, "DelRegistro", "mktv5");
    CreaObjeto(ObjUtilerias, "Utilerias", "mktv5");
    // Must come last: it works through ObjLibMKRA, ObjDelRegistro, ObjUtilerias and BaseOrigen,
    // all created above.
    return CargaDatosTarvelo(RutaIni);
}

void LiberaObjetos() {
    ObjLibMKRA.Libera();
    BaseOrigen.Libera();
    ObjDeAyudaTv.Libera();
    ObjDeArchivos.Libera();
    ObjDeEquipo.Libera();
    ObjDeMonedas.Libera();
    ObjDelRegistro.Libera();
    ObjUtilerias.Libera();
}

} // namespace modComun
