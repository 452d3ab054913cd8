// The main window's handlers, the same on every target; the window's own
// back end (qt/ or windows/) lays it out and raises its events.
#include "frmPrincipal.h"

#include "platform/Automatizacion.h"
#include "platform/Fecha.h"
#include "platform/Proceso.h"
#include "platform/gui/Fin.h"
#include "platform/gui/MsgBox.h"
#include "settings/Configuracion.h"
#include "startup/DeConexionRemota.h"
#include "startup/modComun.h"

using namespace plataforma;

std::string ComponeRutaIni(const std::string& carpeta, const std::string& nombreBase) {
    return carpeta + SeparadorCarpeta + nombreBase + ".ini";
}

std::string ResumenConexiones(const std::string& servidorOrigen, const std::string& baseOrigen,
                              const std::string& baseEspejo) {
    return " Servidor: " + servidorOrigen + "\r" + "  Base de datos ORIGEN: " + baseOrigen + "\r" +
           "  Base de datos ESPEJO: " + baseEspejo;
}

Ref<mktv5::BasesDD>& frmPrincipal::BaseEspejo() {
    // The first call makes the object and later calls return the same one, so Form_Load, the copy
    // and the summary share one BasesDD.
    if (BaseEspejo_.Vacio()) BaseEspejo_ = Como<mktv5::BasesDD>(CreaObjetoDeClase("mktv5", "BasesDD"));
    return BaseEspejo_;
}

void frmPrincipal::Form_Load() {
    PrimeraVez = true;
    CambiaCarpeta(CarpetaEjecutable());
    CambiaUnidad(CarpetaEjecutable());
    RutaIni = ComponeRutaIni(CarpetaEjecutable(), NombreBaseEjecutable());
    DeConexionRemota::CreaObjeto(BaseEspejo(), "BasesDD", "mktv5");
    if (!modComun::IniciaEntorno(RutaIni)) {
        // Set before Unload, because Form_Unload hands this value to End.
        estadoAlSalir_ = estado_salida::SinInstalacion;
        Unload();
    }
    AsignaConexiones(*modComun::ObjLibMKRA, RutaIni, *modComun::BaseOrigen, BaseEspejo());
    PreparaFechas();
    Label3->Caption(ResumenConexiones(modComun::BaseOrigen->Servidor(), modComun::BaseOrigen->BaseDatos(),
                                      BaseEspejo()->BaseDatos()));
}

void frmPrincipal::Form_Activate() {
    // Activation comes again each time the operator returns to the window. Only the first one
    // after Form_Load moves the focus to the first date; later ones leave it where it was.
    if (PrimeraVez) {
        PrimeraVez = false;
        mkeFecha(0).SetFocus();
    }
}

void frmPrincipal::Form_Unload(int16_t&) {
    modComun::LiberaObjetos();
    // An unload that arrives while copiando_ is true came from a close during the copy, so status
    // 4 takes precedence over whatever estadoAlSalir_ holds.
    End(copiando_ ? estado_salida::CopiaInterrumpida : estadoAlSalir_);
}

void frmPrincipal::Unload() {
    // The handler gets a local that is not read afterwards, so nothing it wrote there could stop
    // the unload.
    int16_t Cancel = 0;
    Form_Unload(Cancel);
}

void frmPrincipal::PreparaFechas() {
    for (int16_t i = 0; i < 2; ++i) {
        mkeFecha(i).Format(modComun::ObjLibMKRA->FormatoFecha());
        mkeFecha(i).Mask(modComun::ObjLibMKRA->MascaraFecha());
    }
}

void frmPrincipal::mkeFecha_GotFocus(int16_t Index) { modComun::ObjLibMKRA->Resalta(mkeFecha(Index)); }

void frmPrincipal::mkeFecha_KeyDown(int16_t, int16_t& KeyCode, int16_t&) {
    modComun::ObjLibMKRA->Teclas(KeyCode);
}

void frmPrincipal::mkeFecha_KeyPress(int16_t, int16_t& KeyAscii) {
    modComun::ObjLibMKRA->Enter(KeyAscii, "9");
}

void frmPrincipal::cmdProceder_Click() {
    for (int16_t i = 0; i < 2; ++i) {
        // The boxes are checked in order and the first bad one ends the click. With a valid
        // initial date and an invalid final one, it beeps, puts the focus on box 1 and copies
        // nothing.
        if (!EsFecha(mkeFecha(i).Text())) {
            Pitido();
            mkeFecha(i).SetFocus();
            return;
        }
    }
    // No is the default button, so a stray Enter does not start the copy.
    if (MsgBox("¿Desea proceder a copiar información de ventas?", vb::YesNo | vb::Question | vb::DefaultButton2,
               "Proceder") == vb::No)
        return;
    Enabled(false);
    // True only while CopiaVentas runs. It is cleared before the Unload below, so a run that
    // reaches its end reports 0 or 3 and not the 4 of an interrupted copy.
    copiando_ = true;
    if (!CopiaVentas(*this, modComun::BaseOrigen, BaseEspejo(), modComun::ObjLibMKRA))
        estadoAlSalir_ = estado_salida::SinConexion;
    copiando_ = false;
    Enabled(true);
    MsgBox("Proceso terminado", vb::Information | vb::OKOnly, "Fin");
    Unload();
}

// mkeFecha goes through at(), so an index other than 0 or 1 throws instead of reading past the
// array.
std::string frmPrincipal::TextoFecha(int indice) { return mkeFecha(static_cast<int16_t>(indice)).Text(); }

void frmPrincipal::Label1Caption(const std::string& texto) { Label1->Caption(texto); }

void frmPrincipal::AvisaError(const std::string& titulo, const std::string& texto) {
    MsgBox(texto, vb::Critical | vb::OKOnly, titulo);
}
