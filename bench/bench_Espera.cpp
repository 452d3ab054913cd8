// The window's pass hidden behind the mirror's lookup: one ticket's caption
// and event-loop pass in the main window (shown, disabled, as the copy
// leaves it) and the lookup "tickets WHERE Id=n LIMIT 1" through BasesDD,
// one after the other (AbreConsulta) and with the pass run while the
// server works on the lookup (AbreConsultaMientras), in turns. The caches
// are emptied before each turn, untimed, as the rest of a ticket's database
// work leaves them for the window. Prints the medians and the per-turn ratio.
// Needs the private server (scripts/servidor-mariadb start DIR; . DIR/entorno).
#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/ApoyoBench.h"
#include "bench/Medianas.h"
#include "bench/VentanaDeBench.h"
#include "frmPrincipal.h"
#include "platform/gui/Interfaz.h"
#include "startup/modComun.h"
#include "tests/apoyo/BaseDePrueba.h"
#include "tests/apoyo/FixturaVentas.h"

using bench::Micros;
using bench::VaciaCaches;
using mktv5::BasesDD;

int main(int argc, char** argv) try {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    plataforma::PreparaDibujo();  // as the program does
    QApplication app(argc, argv);
    plataforma::PreparaInterfaz(app);
    const int vueltas = argc > 1 ? std::max(10, std::atoi(argv[1])) : 4000, calentamiento = 200;

    prueba::BaseTemporal base("bench_espera");
    base.Ejecuta("CREATE TABLE tickets (Id INT PRIMARY KEY, Venta INT, Total DECIMAL(12,2), Nota VARCHAR(60))");
    std::string filas;
    for (int i = 1; i <= vueltas + calentamiento; ++i)
        filas += (filas.empty() ? "" : ",") + std::string("(") + std::to_string(i) + "," + std::to_string(100000 + i) +
                 ",12.50,'venta de mostrador')";
    base.Ejecuta("INSERT INTO tickets VALUES " + filas);

    BasesDD::RefConexion cn;
    auto bdd = bench::ConectaBasesDD(base.Nombre(), cn);
    bool encontrado = false;

    modComun::ObjLibMKRA = prueba::UtileriaReal();
    frmPrincipal ventana;
    bench::ComoLaDejaLaCopia(ventana);
    std::string leyenda;
    int n = 0;
    // The next ticket's caption, as the copy builds it.
    const auto siguiente = [&] {
        ++n;
        leyenda = "Ticket " + std::to_string(100000 + n) + "\rFecha: 05/mar/2010\r" + std::to_string(n) + " de " +
                  std::to_string(2 * (vueltas + calentamiento));
    };
    const std::function<void()> pasada = [&] {
        ventana.Label1Caption(leyenda);
        ventana.DoEvents();
    };

    std::vector<double> seguidas, solapadas;
    BasesDD::RefRecordset rs;
    for (int i = 0; i < vueltas + calentamiento; ++i) {
        const std::string clausula = "tickets WHERE Id=" + std::to_string(i + 1) + " LIMIT 1";
        double t[2] = {};
        for (int k = 0; k < 2; ++k) {
            const bool solapa = (i + k) % 2 == 1;  // each side first in turn
            siguiente();
            VaciaCaches();
            t[solapa] = Micros([&] {
                if (solapa) {
                    bdd->AbreConsultaMientras(rs, cn, clausula, "*", pasada, encontrado);
                } else {
                    pasada();
                    bdd->AbreConsulta(rs, cn, clausula, "*", false, encontrado);
                }
            });
            if (!encontrado) {
                std::fprintf(stderr, "bench_Espera: %s no encontró su fila\n", clausula.c_str());
                return 1;
            }
        }
        if (i < calentamiento) continue;
        seguidas.push_back(t[0]);
        solapadas.push_back(t[1]);
    }
    // The pass alone, the same way, for the share of it hidden.
    std::vector<double> solo;
    for (int i = 0; i < vueltas; ++i) {
        siguiente();
        VaciaCaches();
        solo.push_back(Micros(pasada));
    }
    const double a = bench::Mediana(seguidas), b = bench::Mediana(solapadas), p = bench::Mediana(solo);
    std::printf("%d vueltas, cachés vaciadas antes de cada una (%s)\n", vueltas, qgetenv("QT_QPA_PLATFORM").constData());
    std::printf("leyenda y DoEvents, luego la consulta: %.1f us (mediana)\n", a);
    std::printf("leyenda y DoEvents mientras el servidor responde: %.1f us (mediana)\n", b);
    std::printf("leyenda y DoEvents solos: %.1f us; de ellos quedan ocultos %.1f us\n", p, a - b);
    std::printf("razón por vuelta (mientras / luego): %.3f\n", bench::RazonPareada(solapadas, seguidas));
    plataforma::Habilita(ventana, true);
    bdd->CierraConsulta(rs);
    bdd->CierraConexion(cn);
    modComun::LiberaObjetos();
    return 0;
} catch (const std::exception& e) {
    std::fprintf(stderr, "bench_Espera: %s\n"
                         "Arranque el servidor privado (scripts/servidor-mariadb start DIR) y cargue DIR/entorno.\n",
                 e.what());
    return 1;
}
