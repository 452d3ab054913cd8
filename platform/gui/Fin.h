#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/Error.h"

namespace plataforma {

// End: the process ends at once with `estado`. In production it flushes and
// exits. In test mode it records the status, closes any message box that is
// waiting further down the stack and throws FinDelProceso, which unwinds to
// the handler entry (EjecutaManejador); from then on no handler runs and every
// point that let events in (a message box, DoEvents, a focus move) throws it
// again, so nothing after the end ever runs.
[[noreturn]] void End(int estado);

// Not a std::exception: no handler of the program may take it for an error.
struct FinDelProceso {
    int estado = 0;
};

// Test mode switch and what it recorded.
void FijaModoPruebaFin(bool prueba);
bool ProcesoTerminado();
std::optional<int> EstadoFin();  // the status End was given, if it was called
void ReiniciaFin();              // for the next test: the process runs again

// Throws FinDelProceso when the process ended while events were let in.
void CompruebaFin();

// The entry of every event handler: runs `manejador` unless the process has
// ended; an error no one caught is reported (number and description, in a
// message box) and the process ends with a non-zero status. Nothing thrown
// leaves this function, so no exception crosses the event loop.
void EjecutaManejador(const std::function<void()>& manejador);

// The platform's error report: a message box with the error's number and
// description, where it came from and what to do when known; then
// End(EstadoDeError).
constexpr int EstadoDeError = 1;
[[noreturn]] void InformaError(const Error& e);

} // namespace plataforma
