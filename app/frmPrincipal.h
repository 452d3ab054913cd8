#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "VentanaPropia.h"  // the target's own part, beside its back end (qt/, windows/)
#include "app/Conexiones.h"
#include "app/EstadoSalida.h"
#include "components/BasesDD.h"
#include "copy/CopiaVentas.h"
#include "platform/Ref.h"

// The main window. Carga runs the start-up (Form_Load) before it is shown;
// Muestra shows it centred and active. Unloading it ends the process. The
// handlers are the same on every target (Manejadores.cpp); the target's own
// part lays the window out and raises its events.
class frmPrincipal : public VentanaPropia, public VentanaCopia {
public:
    frmPrincipal();
    ~frmPrincipal() override;
    frmPrincipal(const frmPrincipal&) = delete;
    frmPrincipal& operator=(const frmPrincipal&) = delete;

    void Carga();
    void Muestra();

    // Controls (tab order: mkeFecha(0), mkeFecha(1), cmdProceder).
    Control<plataforma::Etiqueta> Label3;
    Boton cmdProceder;
    Control<plataforma::Etiqueta> Label1;
    Control<plataforma::Etiqueta> Label2;
    Control<plataforma::Etiqueta> Label4;
    plataforma::MaskEdBox& mkeFecha(int16_t Index) { return *mkeFecha_.at(Index); }

    // State of the window.
    std::string RutaIni;
    bool PrimeraVez = false;
    // Never empty when read: a BasesDD is made straight from its class.
    plataforma::Ref<mktv5::BasesDD>& BaseEspejo();

    // Handlers, each called as its event's entry would call it.
    void Form_Load();
    void Form_Activate();
    void Form_Unload(int16_t& Cancel);
    void Unload();
    void PreparaFechas();
    void mkeFecha_GotFocus(int16_t Index);
    void mkeFecha_KeyDown(int16_t Index, int16_t& KeyCode, int16_t& Shift);
    void mkeFecha_KeyPress(int16_t Index, int16_t& KeyAscii);
    void cmdProceder_Click();

    // What the copy uses of the window.
    std::string TextoFecha(int indice) override;
    void Label1Caption(const std::string& texto) override;
    void Label1Visible(bool visible) override;
    void DoEvents() override;
    void AvisaError(const std::string& titulo, const std::string& texto) override;

private:
    // What differs per target in the shared handlers.
    void Pitido();
    void Enabled(bool valor);

    std::array<Control<plataforma::MaskEdBox>, 2> mkeFecha_;
    plataforma::Ref<mktv5::BasesDD> BaseEspejo_;
    // What the exit status will tell (see EstadoSalida.h).
    int estadoAlSalir_ = estado_salida::Terminado;
    bool copiando_ = false;
};
