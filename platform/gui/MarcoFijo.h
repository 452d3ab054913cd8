#pragma once

class QWidget;

namespace plataforma {

// Asks the window manager for a fixed frame: a title bar with its close
// button, moving allowed, no resizing, minimizing or maximizing. Call it on
// a window of fixed size before it is first shown; off X11 it does nothing.
void FijaMarco(QWidget& ventana);

} // namespace plataforma
