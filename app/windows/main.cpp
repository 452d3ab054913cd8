#include <memory>

#include "frmPrincipal.h"
#include "platform/Proceso.h"
#include "platform/gui/Fin.h"
#include "platform/windows/gui/Ventana.h"

// Starting the program loads the main window; its load step is the start-up.
int main() {
    plataforma::ProtegeMemoria();  // before any password is read
    plataforma::win32::PreparaInterfaz();
    std::unique_ptr<frmPrincipal> ventana;
    // Making the window calls the system, which can refuse.
    plataforma::EjecutaManejador([&] { ventana = std::make_unique<frmPrincipal>(); });
    ventana->Carga();
    ventana->Muestra();
    return plataforma::win32::Bucle();
}
