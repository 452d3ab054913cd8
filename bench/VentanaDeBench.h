#pragma once
// The main window as the benches of its pass use it.
#include "frmPrincipal.h"
#include "platform/gui/Interfaz.h"

namespace bench {

// Shown, its first events handled, disabled as the Proceed command leaves
// it, the caption visible.
inline void ComoLaDejaLaCopia(frmPrincipal& ventana) {
    ventana.PreparaFechas();
    ventana.Muestra();
    for (int i = 0; i < 20; ++i) plataforma::DoEvents();
    plataforma::Habilita(ventana, false);
    ventana.Label1Visible(true);
}

} // namespace bench
