#pragma once
#include <windows.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "app/Conexiones.h"
#include "app/EstadoSalida.h"
#include "components/BasesDD.h"
#include "copy/CopiaVentas.h"
#include "platform/Ref.h"
#include "platform/windows/gui/Etiqueta.h"
#include "platform/windows/gui/MaskEdBox.h"

// The main window on Win32. Carga runs the start-up (Form_Load) before it
// is shown; Muestra shows it centred and active. Unloading it ends the
// process.
class frmPrincipal : public VentanaCopia {
public:
    frmPrincipal();
    ~frmPrincipal() override;
    frmPrincipal(const frmPrincipal&) = delete;
    frmPrincipal& operator=(const frmPrincipal&) = delete;

    void Carga();
    void Muestra();
    HWND Ventana() const { return hwnd_; }

    // Controls (tab order: mkeFecha(0), mkeFecha(1), cmdProceder).
    std::unique_ptr<plataforma::Etiqueta> Label3;
    HWND cmdProceder = nullptr;
    std::unique_ptr<plataforma::Etiqueta> Label1;
    std::unique_ptr<plataforma::Etiqueta> Label2;
    std::unique_ptr<plataforma::Etiqueta> Label4;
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
    static LRESULT CALLBACK procedimiento(HWND h, UINT m, WPARAM w, LPARAM l);
    LRESULT atiende(UINT m, WPARAM w, LPARAM l);
    // What differs per target in the shared handlers.
    void Pitido();
    void Enabled(bool valor);

    HWND hwnd_ = nullptr;
    HBRUSH fondoLabel3_ = nullptr;
    HWND focoAlVolver_ = nullptr;  // the control that had the focus when another window took it
    std::array<std::unique_ptr<plataforma::MaskEdBox>, 2> mkeFecha_;
    plataforma::Ref<mktv5::BasesDD> BaseEspejo_;
    // What the exit status will tell (see EstadoSalida.h).
    int estadoAlSalir_ = estado_salida::Terminado;
    bool copiando_ = false;
};
