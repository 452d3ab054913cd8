#pragma once
#include <string>

class QApplication;
class QWidget;

namespace plataforma {

// Once per run, before the QApplication: on X the window's contents go
// to the server as plain image requests instead of shared memory, whose
// reuse makes each repaint wait for the server to finish drawing the
// previous one (a round trip for every caption during a copy).
void PreparaDibujo();

// Once per run, after the QApplication: Qt's own Spanish texts (when the
// translation is installed) and SendKeys acting on the active window.
void PreparaInterfaz(QApplication& app);

// The system beep. Pitidos counts them since the start or the last
// ReiniciaPitidos, so a test can hear one.
void Beep();
int Pitidos();
void ReiniciaPitidos();

// DoEvents: one pass over the pending events.
void DoEvents();

// The focus to the next (or previous) control of the active window's tab
// chain, as a Tab (or Shift+Tab) would move it.
void MueveFoco(bool adelante);

// control.SetFocus.
void FijaFoco(QWidget& control);

// Form.Enabled = valor.
void Habilita(QWidget& ventana, bool valor);

// Places a window in the centre of its screen.
void CentraEnPantalla(QWidget& ventana);

} // namespace plataforma
