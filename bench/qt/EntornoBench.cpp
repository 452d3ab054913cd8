#include "bench/EntornoBench.h"

#include <sys/resource.h>

#include <QApplication>

#include <cstdlib>

#include "frmPrincipal.h"
#include "platform/gui/Interfaz.h"

namespace bench {

struct Aplicacion::Datos {
    Datos(int& argc, char** argv) : app(argc, argv) {}
    QApplication app;
};

Aplicacion::Aplicacion(int& argc, char** argv) {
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
    return r.ru_maxrss;
}

} // namespace bench
