#pragma once
#include <Qt>

#include <cstdint>

namespace plataforma {

// Windows virtual-key numbers, as KeyDown gives them, for Qt's keys.
// Letters, digits, function keys and the editing and moving keys have their
// own; a punctuation key has the one of its key on the US layout, a key the
// Spanish layout adds (ñ, ç, ¡, º, <) the one it has there; a symbol typed
// with Shift has its key's. Every other key gets NingunCodigo, which Windows
// too gives a key it has no number for: a key never goes unreported.
constexpr int16_t NingunCodigo = 0xFF;

int16_t CodigoDeTeclaQt(int teclaQt, Qt::KeyboardModifiers modificadores);

// The other way, for a key a handler changed: Qt::Key_unknown for a number
// without a key (NingunCodigo among them).
int TeclaQtDeCodigo(int16_t codigo);

} // namespace plataforma
