#pragma once
#include <QString>

class QMessageBox;

namespace plataforma {

// The width a window's title bar needs to show `titulo` whole: the title in
// a bold face of the application's font (window managers draw titles bold,
// openbox's default is smaller) and room for the bar's icon and buttons.
int AnchoParaTitulo(const QString& titulo);

// Makes the box at least that wide: Qt's own allowance (the title in the
// box's font and 50 pixels) is short of what a window manager takes, and
// the title bar then cuts the title.
void DejaSitioAlTitulo(QMessageBox& caja);

} // namespace plataforma
