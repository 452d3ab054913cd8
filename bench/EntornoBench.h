#pragma once
#include <memory>

class frmPrincipal;

namespace bench {

// What the copy benchmark does differently on each target: the application
// object and its interface set-up (Qt, offscreen unless QT_QPA_PLATFORM
// says otherwise; or Win32), the window disabled as the Proceed command
// disables it, and the process's peak memory.
class Aplicacion {
public:
    Aplicacion(int& argc, char** argv);
    ~Aplicacion();
    Aplicacion(const Aplicacion&) = delete;
    Aplicacion& operator=(const Aplicacion&) = delete;

private:
    struct Datos;
    std::unique_ptr<Datos> datos_;
};

void Habilita(frmPrincipal& ventana, bool valor);

// User and system time of the process so far, in seconds.
struct Procesador {
    double usuario = 0, sistema = 0;
    double total() const { return usuario + sistema; }
};
Procesador CpuSegundos();

// Peak resident memory of the process so far, in KB.
long PicoKB();

} // namespace bench
