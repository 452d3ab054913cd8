/*
 * Ends the process, and makes an error that escapes an event handler end it too, after a message
 * box. One static record holds the test switch and the end's status, which stays empty outside
 * test mode because the process exits first. In test mode End throws, EjecutaManejador stops the
 * exception, and CompruebaFin throws it again in the callers beneath.
 */
#include "platform/gui/Fin.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/Error.h"
#include "platform/QueHacer.h"
#include "platform/gui/MsgBox.h"

namespace plataforma {

namespace {
struct EstadoDeFin {
    bool prueba = false;
    // Empty until an end is recorded, so a status of 0 still counts as ended.
    std::optional<int> estado;
};
EstadoDeFin& fin() {
    static EstadoDeFin f;
    return f;
}

} // namespace

void End(int estado) {
    if (!fin().prueba) {
        std::fflush(nullptr);
        std::_Exit(estado);
    }
    // The first status stays: End(3) followed by End(1) during the unwinding still throws and
    // reports 3.
    if (!fin().estado) fin().estado = estado;
    CierraCajasPendientes();
    throw FinDelProceso{*fin().estado};
}

void FijaModoPruebaFin(bool prueba) { fin().prueba = prueba; }
bool ProcesoTerminado() { return fin().estado.has_value(); }
std::optional<int> EstadoFin() { return fin().estado; }
void ReiniciaFin() { fin().estado.reset(); }

void CompruebaFin() {
    if (fin().estado) throw FinDelProceso{*fin().estado};
}

void InformaError(const Error& e) {
    std::string texto = "Se ha producido el error nº " + std::to_string(e.Number()) + ":\r\n" + e.Description();
    // Where it came from and what to do, when that is known: the driver's
    // text alone tells an operator neither.
    std::string anexo;
    for (const std::string& linea : {LineaDeProcedencia(e.Donde()), QueHacer(e, EntornoDe(e))})
        if (!linea.empty()) anexo += linea + "\r\n";
    if (!anexo.empty()) texto += "\r\n\r\n" + anexo.substr(0, anexo.size() - 2);
    MsgBox(texto + "\r\n\r\nEl programa se cerrará.", vb::Critical | vb::OKOnly, "Error en tiempo de ejecución");
    End(EstadoDeError);
}

void EjecutaManejador(const std::function<void()>& manejador) {
    if (ProcesoTerminado()) return;
    try {
        // In test mode InformaError throws FinDelProceso out of the inner catches, and only an
        // enclosing try can receive that.
        try {
            manejador();
        } catch (const FinDelProceso&) {
            // Passed on as it is, or the catch-all below would report the end as an unknown error.
            throw;
        } catch (const Error& e) {
            InformaError(e);
        } catch (const std::bad_alloc&) {
            InformaError(Error(7, "Memoria insuficiente"));
        } catch (const std::exception& e) {
            InformaError(Error(51, std::string("Error interno: ") + e.what()));
        } catch (...) {
            InformaError(Error(51, "Error interno de tipo desconocido"));
        }
    } catch (const FinDelProceso&) {
        // recorded by End; the handler simply stops here
    } catch (...) {
        // The report itself failed: end without another box.
        if (!fin().prueba) {
            std::fflush(nullptr);
            std::_Exit(EstadoDeError);
        }
        if (!fin().estado) fin().estado = EstadoDeError;
    }
}

} // namespace plataforma
