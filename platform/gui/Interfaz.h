#pragma once
#include <string>

class QApplication;
class QWidget;

namespace plataforma {

// Once per run, before the QApplication: on X the window's contents go
// to the server as plain image requests instead of shared memory, whose
// reuse makes each repaint wait for the server to finish drawing the
// previous one (a round trip for every caption during a copy); and the
// event loop is Qt's own, not glib's, whose every pass costs more than the
// caption it repaints.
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

// control.SetFocus; a control of a disabled window cannot take it.
void FijaFoco(QWidget& control);

// Form.Enabled = valor. A disabled window takes no input, but its controls
// keep their colours and the focus stays where it was, as on the platform
// the program was written for.
void Habilita(QWidget& ventana, bool valor);
// Form.Enabled.
bool Habilitada(const QWidget& ventana);

// Places a window, with its frame, in the centre of its screen. Called
// before and after it is shown; where the frame comes later (under a window
// manager), the window is centred again once the frame is known.
void CentraEnPantalla(QWidget& ventana);

} // namespace plataforma
