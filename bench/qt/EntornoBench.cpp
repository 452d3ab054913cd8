/*
 * Runs a bench under Qt and Linux: it starts the application object, reads the process's own CPU
 * time and peak memory, and can keep the bench and a database server on separate cores. Aplicacion
 * owns the QApplication for its whole life. NucleosAparte narrows the affinity masks when built
 * and puts the saved ones back when destroyed, so the split lasts as long as the object.
 */
#include "bench/EntornoBench.h"

#include <sched.h>
#include <sys/resource.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "frmPrincipal.h"
#include "platform/gui/Interfaz.h"

namespace bench {

struct Aplicacion::Datos {
    // QApplication keeps the reference to argc, so the caller's variable must outlive this object.
    Datos(int& argc, char** argv) : app(argc, argv) {}
    QApplication app;
};

Aplicacion::Aplicacion(int& argc, char** argv) {
    // Qt reads the variable while QApplication is constructed, so it is set first; a value already
    // present wins.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    plataforma::PreparaDibujo();  // as the program does
    datos_ = std::make_unique<Datos>(argc, argv);
    plataforma::PreparaInterfaz(datos_->app);
}

Aplicacion::~Aplicacion() = default;

void Habilita(frmPrincipal& ventana, bool valor) { plataforma::Habilita(ventana, valor); }

Procesador CpuSegundos() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return {s(r.ru_utime), s(r.ru_stime)};
}

long PicoKB() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    // Linux gives this in kilobytes; it is a high-water mark and does not fall when memory is
    // freed.
    return r.ru_maxrss;
}

namespace {
std::vector<pid_t> Hilos(long pid) {
    std::vector<pid_t> hilos;
    std::error_code ec;
    // With `ec`, a process that is gone gives an empty list instead of an exception.
    for (const auto& e : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec))
        hilos.push_back(static_cast<pid_t>(std::atol(e.path().filename().c_str())));
    return hilos;
}
} // namespace

struct NucleosAparte::Datos {
    long pid = 0;
    cpu_set_t delServidor{}, propios{};
};

NucleosAparte::NucleosAparte(long pid) : descripcion_("nucleos como los reparte el sistema") {
    if (pid <= 0) return;
    const std::vector<pid_t> hilos = Hilos(pid);
    cpu_set_t todos, delServidor;
    CPU_ZERO(&todos);
    CPU_ZERO(&delServidor);
    if (hilos.empty() || sched_getaffinity(0, sizeof todos, &todos) != 0 || CPU_COUNT(&todos) < 2 ||
        sched_getaffinity(static_cast<pid_t>(pid), sizeof delServidor, &delServidor) != 0) {
        descripcion_ += " (no se pudo apartar el servidor)";
        return;
    }
    // With cores 0 to 3 allowed, `ultimo` ends as 3 and `resto` keeps 0 to 2.
    int ultimo = 0;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &todos)) ultimo = c;
    cpu_set_t resto = todos, uno;
    CPU_CLR(ultimo, &resto);
    CPU_ZERO(&uno);
    CPU_SET(ultimo, &uno);
    // Threads the server starts later are started by these, and inherit it.
    for (pid_t h : hilos) sched_setaffinity(h, sizeof resto, &resto);
    sched_setaffinity(0, sizeof uno, &uno);
    // Filled only on this path: a null datos_ tells the destructor there is nothing to restore.
    datos_ = std::make_unique<Datos>();
    datos_->pid = pid;
    datos_->delServidor = delServidor;
    datos_->propios = todos;
    descripcion_ = "la copia y su piso en el nucleo " + std::to_string(ultimo) + ", el servidor (proceso " +
                   std::to_string(pid) + ") en los otros " + std::to_string(CPU_COUNT(&resto));
}

NucleosAparte::~NucleosAparte() {
    if (!datos_) return;
    // The threads are listed afresh, so those started meanwhile get the saved mask too.
    for (pid_t h : Hilos(datos_->pid)) sched_setaffinity(h, sizeof datos_->delServidor, &datos_->delServidor);
    sched_setaffinity(0, sizeof datos_->propios, &datos_->propios);
}

} // namespace bench
