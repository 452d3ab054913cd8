#pragma once

class QWidget;

namespace plataforma {

// A window that takes no input: no key, click, wheel, shortcut or drop
// reaches it or its controls, and its controls keep their look and their
// focus (a disabled Qt widget greys out and gives up the focus).
void BloqueaEntrada(QWidget& ventana, bool bloquear);
bool EntradaBloqueada(const QWidget& ventana);

} // namespace plataforma
