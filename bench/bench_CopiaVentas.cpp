// The sales copy against its round-trip floor: 10,000 tickets of three
// lines, copied into an empty mirror and then copied again, each run timed
// beside the same statements sent one by one through plain connector calls
// (binary protocol, as exact values need; the text protocol shown beside).
// Needs the private server (scripts/servidor-mariadb start DIR; . DIR/entorno).
#include <mysql.h>
#include <sys/resource.h>

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frmPrincipal.h"
#include "copy/CopiaVentas.h"
#include "platform/gui/Interfaz.h"
#include "startup/modComun.h"
#include "tests/apoyo/BaseDePrueba.h"
#include "tests/apoyo/FixturaVentas.h"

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

// The real window, with the time the copy spends in it added up.
class VentanaCronometrada : public VentanaCopia {
public:
    explicit VentanaCronometrada(VentanaCopia& v) : v_(v) {}
    double segundos = 0;
    std::string TextoFecha(int i) override { return v_.TextoFecha(i); }
    void Label1Caption(const std::string& t) override { mide([&] { v_.Label1Caption(t); }); }
    void Label1Visible(bool b) override { mide([&] { v_.Label1Visible(b); }); }
    void DoEvents() override { mide([&] { v_.DoEvents(); }); }
    void AvisaError(const std::string& titulo, const std::string& texto) override { v_.AvisaError(titulo, texto); }

private:
    template <class F>
    void mide(F f) {
        auto t0 = std::chrono::steady_clock::now();
        f();
        segundos += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    VentanaCopia& v_;
};

// ---- the floors: the copy's statements, straight through the connector ----

[[noreturn]] void Falla(const char* que, const char* error) {
    std::fprintf(stderr, "%s: %s\n", que, error);
    std::exit(1);
}

struct CierraSentencia {
    void operator()(MYSQL_STMT* s) const { mysql_stmt_close(s); }
};
using Sentencia = std::unique_ptr<MYSQL_STMT, CierraSentencia>;
struct CierraResultado {
    void operator()(MYSQL_RES* r) const { mysql_free_result(r); }
};

// A query in the binary protocol, as exact values need it: its rows stored,
// each fetched into buffers that serve as the parameters of an INSERT as they are.
class ConsultaBinaria {
public:
    // Prepared and run in one round trip, the statement closed afterwards.
    ConsultaBinaria(MYSQL* m, const std::string& sql) : propia_(mysql_stmt_init(m)), st_(propia_.get()) {
        my_bool si = 1;
        mysql_stmt_attr_set(st_, STMT_ATTR_UPDATE_MAX_LENGTH, &si);
        if (mariadb_stmt_execute_direct(st_, sql.data(), sql.size()) || mysql_stmt_store_result(st_))
            Falla("SELECT", mysql_stmt_error(st_));
        Enlaza();
    }
    // A statement prepared beforehand, run with one whole-number parameter.
    ConsultaBinaria(MYSQL_STMT* preparada, long long parametro) : st_(preparada) {
        MYSQL_BIND p{};
        p.buffer_type = MYSQL_TYPE_LONGLONG;
        p.buffer = &parametro;
        if (mysql_stmt_bind_param(st_, &p) || mysql_stmt_execute(st_) || mysql_stmt_store_result(st_))
            Falla("SELECT", mysql_stmt_error(st_));
        Enlaza();
    }
    ~ConsultaBinaria() {
        if (!propia_) mysql_stmt_free_result(st_);
    }
    ConsultaBinaria(const ConsultaBinaria&) = delete;
    ConsultaBinaria& operator=(const ConsultaBinaria&) = delete;

    static Sentencia Prepara(MYSQL* m, const std::string& sql) {
        Sentencia st(mysql_stmt_init(m));
        my_bool si = 1;
        mysql_stmt_attr_set(st.get(), STMT_ATTR_UPDATE_MAX_LENGTH, &si);
        if (mysql_stmt_prepare(st.get(), sql.data(), sql.size())) Falla("PREPARE", mysql_stmt_error(st.get()));
        return st;
    }

    bool Hay() const { return mysql_stmt_num_rows(st_) > 0; }
    bool Siguiente() { return mysql_stmt_fetch(st_) == 0; }
    int Indice(const char* nombre) const {
        for (unsigned i = 0; i < n_; ++i)
            if (nombres_[i] == nombre) return static_cast<int>(i);
        Falla("columna", nombre);
    }
    bool Nulo(int i) const { return nulo_[static_cast<size_t>(i)]; }
    long long Entero(int i) const {
        long long v;
        std::memcpy(&v, datos_[static_cast<size_t>(i)].data(), sizeof v);
        return v;
    }
    unsigned Columnas() const { return n_; }
    MYSQL_BIND* Valores() { return b_.data(); }

private:
    void Enlaza() {
        std::unique_ptr<MYSQL_RES, CierraResultado> meta(mysql_stmt_result_metadata(st_));
        n_ = mysql_num_fields(meta.get());
        MYSQL_FIELD* f = mysql_fetch_fields(meta.get());
        b_.resize(n_);
        largo_.resize(n_);
        nulo_.resize(n_);
        datos_.resize(n_);
        for (unsigned i = 0; i < n_; ++i) {
            nombres_.emplace_back(f[i].name);
            enum_field_types t;
            size_t tam;
            switch (f[i].type) {
            case MYSQL_TYPE_TINY: case MYSQL_TYPE_SHORT: case MYSQL_TYPE_LONG: case MYSQL_TYPE_INT24:
            case MYSQL_TYPE_LONGLONG: case MYSQL_TYPE_YEAR: t = MYSQL_TYPE_LONGLONG; tam = 8; break;
            case MYSQL_TYPE_FLOAT: t = MYSQL_TYPE_FLOAT; tam = 4; break;
            case MYSQL_TYPE_DOUBLE: t = MYSQL_TYPE_DOUBLE; tam = 8; break;
            case MYSQL_TYPE_DATE: case MYSQL_TYPE_DATETIME: case MYSQL_TYPE_TIMESTAMP: case MYSQL_TYPE_TIME:
                t = f[i].type; tam = sizeof(MYSQL_TIME); break;
            default:
                t = f[i].charsetnr == 63 ? MYSQL_TYPE_BLOB : MYSQL_TYPE_STRING;
                tam = std::max<size_t>(1, f[i].max_length);
            }
            datos_[i].resize(tam);
            b_[i].buffer_type = t;
            b_[i].buffer = datos_[i].data();
            b_[i].buffer_length = tam;
            b_[i].is_unsigned = (f[i].flags & UNSIGNED_FLAG) != 0;
            b_[i].length = &largo_[i];
            b_[i].is_null = &nulo_[i];
        }
        if (mysql_stmt_bind_result(st_, b_.data())) Falla("bind", mysql_stmt_error(st_));
    }

    Sentencia propia_;
    MYSQL_STMT* st_;
    unsigned n_ = 0;
    std::vector<std::string> nombres_;
    std::vector<MYSQL_BIND> b_;
    std::vector<unsigned long> largo_;
    std::vector<my_bool> nulo_;
    std::vector<std::vector<unsigned char>> datos_;
};

// The floor in the binary protocol: each SELECT of the copy prepared once
// per connection and run with its Id as parameter, each INSERT prepared once
// per table and run with the fetched row as its parameters.
class PisoBinario {
public:
    PisoBinario(const std::string& origen, const std::string& espejo) : o_(Conecta(origen)), e_(Conecta(espejo)) {
        ticketEspejo_ = ConsultaBinaria::Prepara(e_.get(), "SELECT * FROM tickets WHERE Id=? LIMIT 1");
        lineas_ = ConsultaBinaria::Prepara(o_.get(), "SELECT * FROM ticketsdetalle WHERE IdTicket=?");
        lineaEspejo_ = ConsultaBinaria::Prepara(e_.get(), "SELECT * FROM ticketsdetalle WHERE Id=? LIMIT 1");
        stockEspejo_ = ConsultaBinaria::Prepara(e_.get(), "SELECT * FROM historicoalmacen WHERE Id=? LIMIT 1");
        stockOrigen_ = ConsultaBinaria::Prepara(o_.get(), "SELECT * FROM historicoalmacen WHERE Id=? LIMIT 1");
    }

    void Corre() {
        ConsultaBinaria tickets(o_.get(), "SELECT * FROM tickets WHERE Fecha>='2010-01-01' AND "
                                          "Fecha<='2010-12-31' ORDER BY Venta");
        const int id = tickets.Indice("Id");
        while (tickets.Siguiente()) {
            const long long idTicket = tickets.Entero(id);
            if (!ConsultaBinaria(ticketEspejo_.get(), idTicket).Hay()) Inserta("tickets", tickets);
            ConsultaBinaria lineas(lineas_.get(), idTicket);
            const int idLinea = lineas.Indice("Id"), kardex = lineas.Indice("IdKardex");
            while (lineas.Siguiente()) {
                if (!ConsultaBinaria(lineaEspejo_.get(), lineas.Entero(idLinea)).Hay())
                    Inserta("ticketsdetalle", lineas);
                if (lineas.Nulo(kardex)) continue;
                if (ConsultaBinaria(stockEspejo_.get(), lineas.Entero(kardex)).Hay()) continue;
                ConsultaBinaria stock(stockOrigen_.get(), lineas.Entero(kardex));
                if (stock.Siguiente()) Inserta("historicoalmacen", stock);
            }
        }
    }

private:
    void Inserta(const std::string& tabla, ConsultaBinaria& fila) {
        Sentencia& st = inserciones_[tabla];
        if (!st) {
            std::string sql = "INSERT INTO " + tabla + " VALUES (";
            for (unsigned i = 0; i < fila.Columnas(); ++i) sql += i ? ",?" : "?";
            sql += ')';
            st.reset(mysql_stmt_init(e_.get()));
            if (mysql_stmt_prepare(st.get(), sql.data(), sql.size())) Falla("PREPARE", mysql_stmt_error(st.get()));
        }
        if (mysql_stmt_bind_param(st.get(), fila.Valores()) || mysql_stmt_execute(st.get()))
            Falla("INSERT", mysql_stmt_error(st.get()));
    }
    Mysql o_, e_;  // first: closed after the statements
    Sentencia ticketEspejo_, lineas_, lineaEspejo_, stockEspejo_, stockOrigen_;
    std::map<std::string, Sentencia> inserciones_;
};

// The same in the text protocol, for comparison only: cheaper per round
// trip here, but its FLOAT texts are not exact, so a copy cannot use it.
struct Resultado {
    MYSQL_RES* r = nullptr;
    explicit Resultado(MYSQL* m, const std::string& sql) {
        if (mysql_real_query(m, sql.data(), sql.size()) != 0 || !(r = mysql_store_result(m)))
            Falla("SELECT", mysql_error(m));
    }
    ~Resultado() { mysql_free_result(r); }
    Resultado(const Resultado&) = delete;
    Resultado& operator=(const Resultado&) = delete;
};

class PisoTexto {
public:
    PisoTexto(const std::string& origen, const std::string& espejo) : o_(Conecta(origen)), e_(Conecta(espejo)) {}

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
        Falla("columna", nombre);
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
        if (mysql_real_query(e_.get(), sql.data(), sql.size()) != 0) Falla("INSERT", mysql_error(e_.get()));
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
    VentanaCronometrada cronometrada(ventana);
    auto copia = [&] {
        plataforma::Habilita(ventana, false);
        try {
            CopiaVentas(cronometrada, BaseOrigen, BaseEspejo, mkra);
        } catch (const plataforma::Error& e) {
            std::fprintf(stderr, "error %d en la copia (%s): %s\n", e.Number(), ventana.Label1->Caption().c_str(),
                         e.Description().c_str());
            std::exit(1);
        }
        plataforma::Habilita(ventana, true);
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

    auto binario = [&] { PisoBinario(origen.Nombre(), espejoBinario.Nombre()).Corre(); };
    auto texto = [&] { PisoTexto(origen.Nombre(), espejoTexto.Nombre()).Corre(); };
    VentanaMuda muda;
    auto copiaMuda = [&] { CopiaVentas(muda, BaseOrigen, BaseEspejo, mkra); };

    // The sides alternate, so drift in the server touches all; best times.
    // The server's statement counters of each side's last run show that the
    // copy and its floor send the same statements.
    auto vigia = Conecta();
    auto contadores = [&] {
        std::map<std::string, long long> c;
        for (auto& f : Consulta(vigia.get(), "SHOW GLOBAL STATUS WHERE Variable_name IN ('Com_select',"
                                             "'Com_insert','Com_stmt_prepare','Com_stmt_execute','Com_stmt_close')"))
            c[*f[0]] = std::stoll(*f[1]);
        return c;
    };
    struct Lado {
        double segundos = 1e9;
        std::map<std::string, long long> sentencias;
    };
    struct Tiempos {
        Lado copia, binario, texto, muda;
    } primera, segunda;
    int corridasConVentana = 0;
    auto mide = [&](Lado& lado, const std::function<void()>& f) {
        if (&lado == &primera.copia || &lado == &segunda.copia) ++corridasConVentana;
        auto antes = contadores();
        lado.segundos = std::min(lado.segundos, Segundos(f));
        auto despues = contadores();
        for (auto& [k, v] : despues) lado.sentencias[k] = v - antes[k];
    };
    auto vacia = [](BaseTemporal& b) {
        b.Ejecuta("TRUNCATE tickets; TRUNCATE ticketsdetalle; TRUNCATE historicoalmacen");
    };
    for (int i = 0; i < 2; ++i) {  // into empty mirrors
        for (auto* b : {&espejoCopia, &espejoBinario, &espejoTexto}) vacia(*b);
        if (i == 0) {
            mide(primera.binario, binario);
            mide(primera.copia, copia);
            mide(primera.texto, texto);
        } else {  // the other order: what runs first after the truncations pays for them
            mide(primera.copia, copia);
            mide(primera.binario, binario);
        }
    }
    const long picoPrimera = PicoKB();
    for (int i = 0; i < 3; ++i) {  // the same range again: nothing to insert
        if (i % 2) mide(segunda.copia, copia);
        mide(segunda.binario, binario);
        if (i % 2 == 0) mide(segunda.copia, copia);
        if (i == 0) mide(segunda.texto, texto);
        mide(segunda.muda, copiaMuda);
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
        std::printf("%s: copia %.3f s, piso %.3f s, razon %.3f   (protocolo de texto %.3f s, razon %.3f)\n", que,
                    t.copia.segundos, t.binario.segundos, t.copia.segundos / t.binario.segundos, t.texto.segundos,
                    t.copia.segundos / t.texto.segundos);
        std::printf("    sentencias de la copia:%s\n    sentencias del piso:  %s\n", cuentas(t.copia).c_str(),
                    cuentas(t.binario).c_str());
    };
    linea("primera corrida (espejo vacio)   ", primera);
    linea("segunda corrida (nada que copiar)", segunda);
    std::printf("segunda corrida sin ventana (leyenda y DoEvents vacios): %.3f s, razon %.3f\n",
                segunda.muda.segundos, segunda.muda.segundos / segunda.binario.segundos);
    std::printf("la ventana dentro de la copia (leyenda y DoEvents): %.1f us por ticket; sola: %.1f us por ticket\n",
                cronometrada.segundos / corridasConVentana / Tickets * 1e6, soloVentana / Tickets * 1e6);
    std::printf("memoria pico: %ld KB tras cargar, %ld KB tras la primera, %ld KB al final (%.2f KB por ticket)\n",
                picoInicio, picoPrimera, picoFin, double(picoFin - picoInicio) / Tickets);
    std::printf("objetivo: razon <= 1.15 en las dos corridas\n");
    modComun::LiberaObjetos();
    return 0;
}
