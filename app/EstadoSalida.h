#pragma once

// The program's exit status tells how the run ended, so that whoever starts
// it (a script, a scheduler) can tell a finished copy from one that did not
// happen. Status 1 is the platform's error report (plataforma::EstadoDeError).
namespace estado_salida {
constexpr int Terminado = 0;          // the copy finished, or the window was closed without one
constexpr int SinInstalacion = 2;     // the start stopped at "Atención"
constexpr int SinConexion = 3;        // a database could not be opened; nothing was copied
constexpr int CopiaInterrumpida = 4;  // a close request ended the copy
} // namespace estado_salida
