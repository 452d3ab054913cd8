// The window's part of the copy alone: the progress caption set and one
// pass of the event loop, as the copy does for each ticket, in the main
// window as the copy leaves it (shown, disabled). Prints the time a pass
// takes with the caches warm, and with them emptied before each pass (as
// the database work between two tickets, and a busy machine, leave them).
// Wall-clock times scatter on a shared machine; the instructions of the
// passes alone do not:
//   valgrind --tool=callgrind --collect-atstart=no build/bin/bench_Leyenda N
// counts only the N passes ("Collected" / N); with --cache-sim=yes and the
// argument --fria, the passes after an emptied cache.
// QT_QPA_PLATFORM chooses the platform (offscreen unless set; xcb on Xvfb).
#include <QApplication>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#define RUNNING_ON_VALGRIND 0
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/ApoyoBench.h"
#include "bench/VentanaDeBench.h"
#include "frmPrincipal.h"
#include "platform/gui/Interfaz.h"
#include "startup/modComun.h"
#include "tests/apoyo/FixturaVentas.h"

using bench::VaciaCaches;

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    plataforma::PreparaDibujo();  // as the program does
    QApplication app(argc, argv);
    plataforma::PreparaInterfaz(app);
    int pasadas = 2000;
    bool soloFria = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--fria") == 0)
            soloFria = true;
        else
            pasadas = std::max(1, std::atoi(argv[i]));
    }

    modComun::ObjLibMKRA = prueba::UtileriaReal();
    frmPrincipal ventana;
    bench::ComoLaDejaLaCopia(ventana);
    const int total = 10000;
    auto pasa = [&](int i) {
        ventana.Label1Caption("Ticket " + std::to_string(100000 + i) + "\rFecha: 05/mar/2010\r" +
                              std::to_string(i) + " de " + std::to_string(total));
        ventana.DoEvents();
    };
    for (int i = 1; i <= 200; ++i) pasa(i);  // the pieces laid out, the caches filled

    using Reloj = std::chrono::steady_clock;
    auto segundos = [](Reloj::time_point desde) {
        return std::chrono::duration<double>(Reloj::now() - desde).count();
    };
    int n = 200;
    double caliente = 0;
    if (!soloFria) {
        CALLGRIND_TOGGLE_COLLECT;
        const auto t0 = Reloj::now();
        for (int i = 0; i < pasadas; ++i) pasa(n++);
        caliente = segundos(t0);
        CALLGRIND_TOGGLE_COLLECT;
    }
    double fria = 0;
    if (soloFria || !RUNNING_ON_VALGRIND) {
        for (int i = 0; i < pasadas; ++i) {
            VaciaCaches();
            CALLGRIND_TOGGLE_COLLECT;
            const auto t0 = Reloj::now();
            pasa(n++);
            fria += segundos(t0);
            CALLGRIND_TOGGLE_COLLECT;
        }
    }
    std::printf("%d pasadas (leyenda y DoEvents) en %s: %.1f us por pasada; con las caches vaciadas antes de cada "
                "una: %.1f us\n",
                pasadas, qgetenv("QT_QPA_PLATFORM").constData(), caliente / pasadas * 1e6, fria / pasadas * 1e6);
    plataforma::Habilita(ventana, true);
    modComun::LiberaObjetos();
    return 0;
}
