#pragma once
#include <memory>
#include <string>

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

// This thread on one core and the local server's threads (process `pid`)
// on the others, until the object goes; then both get their cores back.
// Left to the scheduler, a server thread woken on the client's core takes
// the client's caches, as often or as seldom as the machine's load makes
// it happen. Where it cannot be done, nothing is changed.
class NucleosAparte {
public:
    explicit NucleosAparte(long pid);
    ~NucleosAparte();
    NucleosAparte(const NucleosAparte&) = delete;
    NucleosAparte& operator=(const NucleosAparte&) = delete;
    // What was done, for the report.
    const std::string& Descripcion() const { return descripcion_; }

private:
    struct Datos;
    std::unique_ptr<Datos> datos_;
    std::string descripcion_;
};

} // namespace bench
