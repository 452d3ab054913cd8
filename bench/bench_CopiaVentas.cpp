// The sales copy against its round-trip floor: 10,000 tickets of three
// lines, copied into an empty mirror and then copied again, each run timed
// beside the same statements sent one by one through plain connector calls
// (binary protocol, as exact values need; the text protocol shown beside),
// in rounds that alternate the two, each run from a server at rest, the
// bench on a core of its own and the server on the others (--juntos leaves
// the cores to the scheduler).
// Needs the private server (scripts/servidor-mariadb start DIR; . DIR/entorno).
// The Windows build runs it under Wine: bench/copia-windows [TICKETS].
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench/EntornoBench.h"
#include "bench/Medianas.h"
#include "bench/PisosCopia.h"
#include "frmPrincipal.h"
#include "copy/CopiaVentas.h"
#include "startup/modComun.h"
#include "tests/apoyo/BaseDePrueba.h"
#include "tests/apoyo/FixturaVentas.h"

using namespace prueba;
using bench::PicoKB;

namespace {

int Tickets = 10000;  // a first number as argument changes it, for quick looks
constexpr int LineasPorTicket = 3;
// The target: the copy in its window costs at most this much over its floor.
constexpr double Objetivo = 1.05;
// Single rounds on a shared machine scatter by about +-0.1: the median of
// three moved by more than the margin from one run of the bench to the next.
// A second number changes both, for quick looks.
int RondasPrimera = 9, RondasSegunda = 9;

double Segundos(const std::function<void()>& f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The same calls with nothing behind them: what the window's part costs.
class VentanaMuda : public VentanaCopia {
public:
    std::string TextoFecha(int i) override { return i == 0 ? "01/01/2010" : "31/12/2010"; }
    void Label1Caption(const std::string&) override {}
    void Label1Visible(bool) override {}
    void DoEvents() override {}
    void AvisaError(const std::string& titulo, const std::string& texto) override {
        std::fprintf(stderr, "%s: %s\n", titulo.c_str(), texto.c_str());
        std::exit(1);
    }
};

// The real window, with the time the copy spends in it added up.
class VentanaCronometrada : public VentanaCopia {
public:
    explicit VentanaCronometrada(VentanaCopia& v) : v_(v) {}
    double leyendas = 0, pasadas = 0;  // seconds in captions, and in passes of the event loop
    std::string TextoFecha(int i) override { return v_.TextoFecha(i); }
    void Label1Caption(const std::string& t) override { mide(leyendas, [&] { v_.Label1Caption(t); }); }
    void Label1Visible(bool b) override { mide(leyendas, [&] { v_.Label1Visible(b); }); }
    void DoEvents() override { mide(pasadas, [&] { v_.DoEvents(); }); }
    void AvisaError(const std::string& titulo, const std::string& texto) override { v_.AvisaError(titulo, texto); }

private:
    template <class F>
    static void mide(double& segundos, F f) {
        auto t0 = std::chrono::steady_clock::now();
        f();
        segundos += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    VentanaCopia& v_;
};

} // namespace

int main(int argc, char** argv) {
    bench::Aplicacion aplicacion(argc, argv);
    bool juntos = false;  // --juntos: the cores as the scheduler gives them
    for (int i = 1, n = 0; i < argc; ++i) {
        if (std::string(argv[i]) == "--juntos")
            juntos = true;
        else if (n++ == 0)
            Tickets = std::max(1, std::atoi(argv[i]));
        else
            RondasPrimera = RondasSegunda = std::max(1, std::atoi(argv[i]));
    }

    // The main window as the start-up leaves it, shown, the year 2010 typed
    // in; the copy runs as the Proceed command runs it, the window disabled.
    // Made before the sales are loaded, so the peak memory after the load
    // holds the window already.
    modComun::ObjLibMKRA = UtileriaReal();
    frmPrincipal ventana;
    ventana.PreparaFechas();
    ventana.Muestra();
    ventana.DoEvents();
    ventana.mkeFecha(0).Text("01/01/2010");
    ventana.mkeFecha(1).Text("31/12/2010");
    auto& BaseOrigen = modComun::BaseOrigen;
    auto& BaseEspejo = ventana.BaseEspejo();
    auto& mkra = modComun::ObjLibMKRA;
    VentanaCronometrada cronometrada(ventana);
    auto copia = [&] {
        bench::Habilita(ventana, false);
        try {
            CopiaVentas(cronometrada, BaseOrigen, BaseEspejo, mkra);
        } catch (const plataforma::Error& e) {
            std::fprintf(stderr, "error %d en la copia (%s): %s\n", e.Number(), ventana.Label1->Caption().c_str(),
                         e.Description().c_str());
            std::exit(1);
        }
        bench::Habilita(ventana, true);
    };
    BaseTemporal origen("bench_origen"), espejoCopia("bench_espejo"), espejoBinario("bench_binario"),
        espejoTexto("bench_texto");
    for (auto* b : {&origen, &espejoCopia, &espejoBinario, &espejoTexto}) b->Ejecuta(EsquemaVentas);
    std::string sql;
    for (int i = 1; i <= Tickets; ++i) {
        char fecha[32];
        int dia = (i - 1) % 365;  // spread over 2010
        static const int finMes[] = {31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
        int mes = 0;
        while (dia >= finMes[mes]) ++mes;
        std::snprintf(fecha, sizeof fecha, "2010-%02d-%02d", mes + 1, dia - (mes ? finMes[mes - 1] : 0) + 1);
        sql += Ticket(i, 100000 + i, fecha);
        for (int j = 0; j < LineasPorTicket; ++j) {
            int l = i * LineasPorTicket + j;
            sql += Linea(l, i, l) + Stock(l);
        }
        if (i % 500 == 0 || i == Tickets) {
            origen.Ejecuta(sql);
            sql.clear();
        }
    }
    modComun::BaseOrigen = BaseReal(origen.Nombre());
    ventana.BaseEspejo() = BaseReal(espejoCopia.Nombre());
    const long picoInicio = PicoKB();

    auto binario = [&] { CorrePisoBinario(origen.Nombre(), espejoBinario.Nombre()); };
    auto texto = [&] { CorrePisoTexto(origen.Nombre(), espejoTexto.Nombre()); };
    VentanaMuda muda;
    auto copiaMuda = [&] { CopiaVentas(muda, BaseOrigen, BaseEspejo, mkra); };

    // Rounds that alternate the sides, so drift in the machine touches both;
    // each round gives a ratio, and the median of those is the figure (best
    // times beside it). The server's statement counters of each side's last
    // run show that the copy and its floor send the same statements.
    auto vigia = Conecta();
    auto estado = [&](const std::string& donde) {
        std::map<std::string, long long> c;
        for (auto& f : Consulta(vigia.get(), "SHOW GLOBAL STATUS WHERE Variable_name IN (" + donde + ")"))
            c[*f[0]] = std::stoll(*f[1]);
        return c;
    };
    auto contadores = [&] {
        return estado("'Com_select','Com_insert','Com_stmt_prepare','Com_stmt_execute','Com_stmt_close'");
    };
    // The server's own process id, from its pid file: the private server
    // runs on this machine.
    long pidServidor = 0;
    if (!juntos)
        if (FILE* f = std::fopen(Escalar(vigia.get(), "SELECT @@GLOBAL.pid_file")->c_str(), "r")) {
            if (std::fscanf(f, "%ld", &pidServidor) != 1) pidServidor = 0;
            std::fclose(f);
        }
    const bench::NucleosAparte nucleos(pidServidor);
    // Each run starts with the server at rest: what earlier runs left dirty
    // is written out first, so that no run pays for another's writes.
    const std::string sucias = *Escalar(vigia.get(), "SELECT @@GLOBAL.innodb_max_dirty_pages_pct");
    double enReposo = 0;
    auto reposa = [&] {
        enReposo += Segundos([&] {
            Ejecuta(vigia.get(), "SET GLOBAL innodb_max_dirty_pages_pct=0");
            for (int i = 0; i < 1200; ++i) {  // two minutes at most
                auto c = estado("'Innodb_buffer_pool_pages_dirty','Innodb_history_list_length'");
                if (c["Innodb_buffer_pool_pages_dirty"] == 0 && c["Innodb_history_list_length"] == 0) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            Ejecuta(vigia.get(), "SET GLOBAL innodb_max_dirty_pages_pct=" + sucias);
        });
    };
    struct Lado {
        std::vector<double> segundos;
        bench::Procesador cpu{1e9, 1e9};  // the process's own user and system time, best run
        std::map<std::string, long long> sentencias;
        double mejor() const { return *std::min_element(segundos.begin(), segundos.end()); }
    };
    struct Tiempos {
        Lado copia, binario, texto, muda;
    } primera, segunda;
    int corridasConVentana = 0;
    auto mide = [&](Lado& lado, const std::function<void()>& f) {
        if (&lado == &primera.copia || &lado == &segunda.copia) ++corridasConVentana;
        reposa();
        auto antes = contadores();
        const bench::Procesador cpu0 = bench::CpuSegundos();
        lado.segundos.push_back(Segundos(f));
        const bench::Procesador cpu1 = bench::CpuSegundos();
        const bench::Procesador gastado{cpu1.usuario - cpu0.usuario, cpu1.sistema - cpu0.sistema};
        if (gastado.total() < lado.cpu.total()) lado.cpu = gastado;
        auto despues = contadores();
        for (auto& [k, v] : despues) lado.sentencias[k] = v - antes[k];
    };
    auto vacia = [](BaseTemporal& b) {
        b.Ejecuta("TRUNCATE tickets; TRUNCATE ticketsdetalle; TRUNCATE historicoalmacen");
    };
    // The first run of each kind finds the server still turning to it, and
    // the copy went first there (the first round of first runs came out
    // about 0.05 above the others): an untimed run of the floor takes that
    // turn, and the copy's own first-time costs stay in its first round.
    auto calienta = [&] {
        reposa();
        binario();
    };
    calienta();
    for (int i = 0; i < RondasPrimera; ++i) {  // into empty mirrors
        for (auto* b : {&espejoCopia, &espejoBinario, &espejoTexto}) vacia(*b);
        if (i % 2) mide(primera.binario, binario);
        mide(primera.copia, copia);
        if (i % 2 == 0) mide(primera.binario, binario);
        if (i == 0) mide(primera.texto, texto);
    }
    const long picoPrimera = PicoKB();
    calienta();
    for (int i = 0; i < RondasSegunda; ++i) {  // the same range again: nothing to insert
        if (i % 2) mide(segunda.binario, binario);
        mide(segunda.copia, copia);
        if (i % 2 == 0) mide(segunda.binario, binario);
        if (i == 0) mide(segunda.texto, texto);
        if (i < 3) mide(segunda.muda, copiaMuda);
    }
    const long picoFin = PicoKB();
    // The window's part alone: a caption and one pass of the event loop a ticket.
    ventana.Label1Visible(true);
    const double soloVentana = Segundos([&] {
        for (int i = 1; i <= Tickets; ++i) {
            ventana.Label1Caption("Ticket " + std::to_string(100000 + i) + "\rFecha: 05/mar/2010\r" +
                                  std::to_string(i) + " de " + std::to_string(Tickets));
            ventana.DoEvents();
        }
    });
    ventana.Label1Visible(false);

    // The copy and the binary floor leave the same mirror, byte for byte.
    bool iguales = true;
    for (const char* t : {"tickets", "ticketsdetalle", "historicoalmacen"})
        iguales = iguales && Filas(espejoCopia.Mysql(), espejoCopia.Nombre(), t) ==
                                 Filas(espejoBinario.Mysql(), espejoBinario.Nombre(), t);
    auto cuenta = [](BaseTemporal& b, const char* t) {
        return *Escalar(b.Mysql(), std::string("SELECT COUNT(*) FROM ") + t);
    };
    std::printf("tickets %d, lineas %d; espejo: %s tickets, %s lineas, %s stock; igual al del piso: %s\n",
                Tickets, Tickets * LineasPorTicket, cuenta(espejoCopia, "tickets").c_str(),
                cuenta(espejoCopia, "ticketsdetalle").c_str(), cuenta(espejoCopia, "historicoalmacen").c_str(),
                iguales ? "si" : "NO");
    auto cuentas = [](const Lado& l) {
        std::string t;
        for (auto& [k, v] : l.sentencias) t += " " + k.substr(4) + "=" + std::to_string(v);
        return t;
    };
    auto linea = [&](const char* que, const Tiempos& t) {
        std::string rondas;
        for (size_t i = 0; i < t.copia.segundos.size(); ++i) {
            char r[64];
            std::snprintf(r, sizeof r, " %.3f (%.2f/%.2f s)", t.copia.segundos[i] / t.binario.segundos[i],
                          t.copia.segundos[i], t.binario.segundos[i]);
            rondas += r;
        }
        const auto razones = bench::Razones(t.copia.segundos, t.binario.segundos);
        const auto cuartiles = bench::CuartilesDe(razones);
        std::printf("%s: mediana de las razones %.3f (objetivo <= %.2f; cuartiles %.3f a %.3f); mejores tiempos: "
                    "copia %.3f s, piso %.3f s, razon %.3f   (protocolo de texto %.3f s, razon %.3f)\n",
                    que, bench::Mediana(razones), Objetivo, cuartiles.bajo, cuartiles.alto, t.copia.mejor(),
                    t.binario.mejor(), t.copia.mejor() / t.binario.mejor(), t.texto.mejor(),
                    t.copia.mejor() / t.texto.mejor());
        std::printf("    razon por ronda (copia/piso):%s\n", rondas.c_str());
        std::printf("    tiempo de procesador de este proceso: copia %.3f s (sistema %.3f), piso %.3f s (sistema %.3f); "
                    "%.1f us por ticket de mas (sistema %.1f)\n",
                    t.copia.cpu.total(), t.copia.cpu.sistema, t.binario.cpu.total(), t.binario.cpu.sistema,
                    (t.copia.cpu.total() - t.binario.cpu.total()) / Tickets * 1e6,
                    (t.copia.cpu.sistema - t.binario.cpu.sistema) / Tickets * 1e6);
        std::printf("    sentencias de la copia:%s\n    sentencias del piso:  %s\n", cuentas(t.copia).c_str(),
                    cuentas(t.binario).c_str());
    };
    linea("primera corrida (espejo vacio)   ", primera);
    linea("segunda corrida (nada que copiar)", segunda);
    std::printf("segunda corrida sin ventana (leyenda y DoEvents vacios): %.3f s, razon %.3f; procesador %.3f s\n",
                segunda.muda.mejor(), segunda.muda.mejor() / segunda.binario.mejor(), segunda.muda.cpu.total());
    std::printf("espera del servidor en reposo antes de cada corrida: %.1f s en total\n", enReposo);
    std::printf("%s\n", nucleos.Descripcion().c_str());
    const double porTicket = 1e6 / corridasConVentana / Tickets;
    std::printf("la ventana dentro de la copia (leyenda y DoEvents): %.1f us por ticket (leyenda %.1f, DoEvents %.1f); "
                "sola: %.1f us por ticket\n",
                (cronometrada.leyendas + cronometrada.pasadas) * porTicket, cronometrada.leyendas * porTicket,
                cronometrada.pasadas * porTicket, soloVentana / Tickets * 1e6);
    std::printf("memoria pico: %ld KB tras cargar, %ld KB tras la primera, %ld KB al final (%.2f KB por ticket)\n",
                picoInicio, picoPrimera, picoFin, double(picoFin - picoInicio) / Tickets);
    std::printf("objetivo: mediana de las razones <= %.2f en las dos corridas\n", Objetivo);
    modComun::LiberaObjetos();
    return 0;
}
