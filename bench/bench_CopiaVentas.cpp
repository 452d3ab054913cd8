// The sales copy against its round-trip floor: 10,000 tickets of three
// lines, copied into an empty mirror and then copied again, each run timed
// beside the same statements sent one by one through plain connector calls.
// Needs the private server (scripts/servidor-mariadb start DIR; . DIR/entorno).
#include <mysql.h>
#include <sys/resource.h>

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/frmPrincipal.h"
#include "copy/CopiaVentas.h"
#include "platform/gui/Interfaz.h"
#include "startup/modComun.h"
#include "tests/comun/BaseDePrueba.h"
#include "tests/copy/FixturaVentas.h"

using namespace prueba;

namespace {

int Tickets = 10000;  // a first argument changes it, for quick looks
constexpr int LineasPorTicket = 3;

long PicoKB() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss;
}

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

// ---- the floor: the copy's statements, straight through the connector ----

struct Resultado {
    MYSQL_RES* r = nullptr;
    explicit Resultado(MYSQL* m, const std::string& sql) {
        if (mysql_real_query(m, sql.data(), sql.size()) != 0 || !(r = mysql_store_result(m))) {
            std::fprintf(stderr, "SQL: %s\n", mysql_error(m));
            std::exit(1);
        }
    }
    ~Resultado() { mysql_free_result(r); }
    Resultado(const Resultado&) = delete;
    Resultado& operator=(const Resultado&) = delete;
};

class Piso {
public:
    Piso(const std::string& origen, const std::string& espejo) : o_(Conecta(origen)), e_(Conecta(espejo)) {}

    void Corre() {
        Resultado tickets(o_.get(), "SELECT * FROM tickets WHERE Fecha>='2010-01-01' AND Fecha<='2010-12-31' "
                                    "ORDER BY Venta");
        int id = Indice(tickets.r, "Id");
        while (MYSQL_ROW t = mysql_fetch_row(tickets.r)) {
            std::string idTicket = t[id];
            if (!Hay(e_.get(), "SELECT * FROM tickets WHERE Id=" + idTicket + " LIMIT 1"))
                Inserta(tickets.r, t, "tickets");
            Resultado lineas(o_.get(), "SELECT * FROM ticketsdetalle WHERE IdTicket=" + idTicket);
            int idLinea = Indice(lineas.r, "Id"), kardex = Indice(lineas.r, "IdKardex");
            while (MYSQL_ROW l = mysql_fetch_row(lineas.r)) {
                if (!Hay(e_.get(), std::string("SELECT * FROM ticketsdetalle WHERE Id=") + l[idLinea] + " LIMIT 1"))
                    Inserta(lineas.r, l, "ticketsdetalle");
                if (!l[kardex]) continue;
                std::string almacen = std::string("SELECT * FROM historicoalmacen WHERE Id=") + l[kardex] + " LIMIT 1";
                if (Hay(e_.get(), almacen)) continue;
                Resultado stock(o_.get(), almacen);
                if (MYSQL_ROW s = mysql_fetch_row(stock.r)) Inserta(stock.r, s, "historicoalmacen");
            }
        }
    }

private:
    static int Indice(MYSQL_RES* r, const char* nombre) {
        MYSQL_FIELD* f = mysql_fetch_fields(r);
        for (unsigned i = 0; i < mysql_num_fields(r); ++i)
            if (std::string(f[i].name) == nombre) return static_cast<int>(i);
        std::exit(1);
    }
    static bool Hay(MYSQL* m, const std::string& sql) {
        Resultado r(m, sql);
        return mysql_num_rows(r.r) > 0;
    }
    void Inserta(MYSQL_RES* r, MYSQL_ROW fila, const char* tabla) {
        unsigned long* largos = mysql_fetch_lengths(r);
        std::string sql = std::string("INSERT INTO ") + tabla + " VALUES (";
        std::vector<char> buf;
        for (unsigned i = 0; i < mysql_num_fields(r); ++i) {
            if (i) sql += ',';
            if (!fila[i]) {
                sql += "NULL";
                continue;
            }
            buf.resize(largos[i] * 2 + 1);
            unsigned long n = mysql_real_escape_string(e_.get(), buf.data(), fila[i], largos[i]);
            sql += '\'';
            sql.append(buf.data(), n);
            sql += '\'';
        }
        sql += ')';
        if (mysql_real_query(e_.get(), sql.data(), sql.size()) != 0) {
            std::fprintf(stderr, "INSERT: %s\n", mysql_error(e_.get()));
            std::exit(1);
        }
    }
    Mysql o_, e_;
};

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    plataforma::PreparaInterfaz(app);
    if (argc > 1) Tickets = std::max(1, std::atoi(argv[1]));

    // The main window as the start-up leaves it, shown, the year 2010 typed
    // in; the copy runs as the Proceed command runs it, the window disabled.
    // Made before the sales are loaded, so the peak memory after the load
    // holds the window already.
    modComun::ObjLibMKRA = UtileriaReal();
    frmPrincipal ventana;
    ventana.PreparaFechas();
    ventana.Muestra();
    plataforma::DoEvents();
    ventana.mkeFecha(0).Text("01/01/2010");
    ventana.mkeFecha(1).Text("31/12/2010");
    auto& BaseOrigen = modComun::BaseOrigen;
    auto& BaseEspejo = ventana.BaseEspejo();
    auto& mkra = modComun::ObjLibMKRA;
    auto copia = [&] {
        plataforma::Habilita(ventana, false);
        CopiaVentas(ventana, BaseOrigen, BaseEspejo, mkra);
        plataforma::Habilita(ventana, true);
    };
    BaseTemporal origen("bench_origen"), espejoCopia("bench_espejo"), espejoPiso("bench_piso");
    for (auto* b : {&origen, &espejoCopia, &espejoPiso}) b->Ejecuta(EsquemaVentas);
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

    auto piso = [&] { Piso(origen.Nombre(), espejoPiso.Nombre()).Corre(); };

    // The first run into empty mirrors: best of two, both sides.
    auto vacia = [](BaseTemporal& b) {
        b.Ejecuta("TRUNCATE tickets; TRUNCATE ticketsdetalle; TRUNCATE historicoalmacen");
    };
    double piso1 = 1e9, copia1 = 1e9;
    for (int i = 0; i < 2; ++i) {
        vacia(espejoPiso);
        vacia(espejoCopia);
        piso1 = std::min(piso1, Segundos(piso));
        copia1 = std::min(copia1, Segundos(copia));
    }
    const long picoPrimera = PicoKB();
    // The second run inserts nothing: best of three, both sides.
    VentanaMuda muda;
    auto copiaMuda = [&] { CopiaVentas(muda, BaseOrigen, BaseEspejo, mkra); };
    double piso2 = 1e9, copia2 = 1e9, muda2 = 1e9;
    for (int i = 0; i < 3; ++i) {
        piso2 = std::min(piso2, Segundos(piso));
        copia2 = std::min(copia2, Segundos(copia));
        muda2 = std::min(muda2, Segundos(copiaMuda));
    }
    const long picoFin = PicoKB();

    auto cuenta = [](BaseTemporal& b, const char* t) {
        return *Escalar(b.Mysql(), std::string("SELECT COUNT(*) FROM ") + t);
    };
    std::printf("tickets %d, lineas %d; espejo: %s tickets, %s lineas, %s stock\n", Tickets,
                Tickets * LineasPorTicket, cuenta(espejoCopia, "tickets").c_str(),
                cuenta(espejoCopia, "ticketsdetalle").c_str(), cuenta(espejoCopia, "historicoalmacen").c_str());
    std::printf("primera corrida (espejo vacio): copia %.3f s, piso %.3f s, razon %.3f\n", copia1, piso1,
                copia1 / piso1);
    std::printf("segunda corrida (nada que copiar): copia %.3f s, piso %.3f s, razon %.3f\n", copia2, piso2,
                copia2 / piso2);
    std::printf("segunda corrida sin ventana (leyenda y DoEvents vacios): copia %.3f s, razon %.3f\n", muda2,
                muda2 / piso2);
    std::printf("memoria pico: %ld KB tras cargar, %ld KB tras la primera, %ld KB al final (%.2f KB por ticket)\n",
                picoInicio, picoPrimera, picoFin, double(picoFin - picoInicio) / Tickets);
    modComun::LiberaObjetos();
    return 0;
}
