/*
 * Checks CopiaVentas, which copies the tickets of a date range, with their lines and stock rows,
 * from an origin database to a mirror, adding the rows whose Id the mirror lacks. One group runs
 * it on in-memory fakes that write their calls to a shared log, so order and clause text can be
 * compared exactly. The other runs it on temporary databases of a real server and compares table
 * contents. Both cover failed connections and errors halfway, where the state left behind is part
 * of the check. A listening socket shows whether a connection was tried, and a second session
 * kills the mirror's to break a run.
 */
#include <gtest/gtest.h>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <climits>
#include <set>
#include <thread>

#include "copy/CopiaVentas.h"
#include "copy/Posicion.h"
#include "tests/apoyo/BasesDDGrabadora.h"
#include "tests/apoyo/FixturaVentas.h"

using namespace prueba;
using plataforma::Valor;

namespace {

// The order is fixed: copiados and donde in the tests below are read with the same index, so a
// change here means changing both.
const char* const TablasVentas[] = {"tickets", "ticketsdetalle", "historicoalmacen"};

// {1, 2, 3} gives "1,2,3". An empty list gives NULL, because IN () is a syntax error in MySQL
// while IN (NULL) is valid and matches no row.
std::string Lista(const std::vector<int>& ids) {
    std::string s;
    for (int i : ids) s += (s.empty() ? "" : ",") + std::to_string(i);
    return s.empty() ? "NULL" : s;
}

// An origin and a mirror database with the point-of-sale tables.
struct DosBases {
    BaseTemporal origen{"cv_origen"}, espejo{"cv_espejo"};
    DosBases() {
        origen.Ejecuta(EsquemaVentas);
        espejo.Ejecuta(EsquemaVentas);
    }
    // Makes new connection objects on each call, so a second run finds only what the first left in
    // the databases.
    void Copia(VentanaPrueba& v) {
        auto o = BaseReal(origen.Nombre());
        auto e = BaseReal(espejo.Nombre());
        auto u = UtileriaReal();
        CopiaVentas(v, o, e, u);
    }
};

// ---- the sequence of calls, through the recording fake ----

FilaMemoria T(int id, int venta, int anio, int mes, int dia) {
    // Id has to come first: Ids() and the tests that replace [0].second reach it by position.
    return {{"Id", Valor(id)}, {"Venta", Valor(venta)},
            {"Fecha", Valor(plataforma::FechaHora{plataforma::FechaHora::Clase::Fecha, anio, mes, dia})}};
}
// idKardex is a Valor and not an int so that a line can carry Null, written Valor().
FilaMemoria D(int id, int idTicket, Valor idKardex) {
    return {{"Id", Valor(id)}, {"IdTicket", Valor(idTicket)}, {"IdKardex", idKardex}};
}
FilaMemoria H(int id) { return {{"Id", Valor(id)}}; }

// Holds all that CopiaVentas needs, as fakes that share the log r, so calls on different objects
// keep their relative order. The tests fill the tables after construction and the fakes still see
// the rows, so these members must outlive the run. r stands before ventana because members are
// initialised in declaration order. o and e are plain pointers to objects owned by origen and
// espejo, kept to reach the fakes' own switches such as conectaBien.
struct Grabacion {
    Registro r;
    Tablas tOrigen, tEspejo;
    plataforma::Ref<mktv5::BasesDD> origen, espejo;
    plataforma::Ref<mktv5::libMKRA> mkra;
    VentanaGrabadora ventana{r};
    BasesDDGrabadora* o;
    BasesDDGrabadora* e;
    Grabacion() {
        auto bo = std::make_shared<BasesDDGrabadora>("Origen", r, tOrigen);
        auto be = std::make_shared<BasesDDGrabadora>("Espejo", r, tEspejo);
        bo->baseDatos = "origen";
        be->baseDatos = "espejo";
        o = bo.get();
        e = be.get();
        origen = plataforma::Ref<mktv5::BasesDD>(std::shared_ptr<mktv5::BasesDD>(bo));
        espejo = plataforma::Ref<mktv5::BasesDD>(std::shared_ptr<mktv5::BasesDD>(be));
        mkra = plataforma::Ref<mktv5::libMKRA>(std::make_shared<LibMKRAFechas>(r));
    }
    void Copia() { CopiaVentas(ventana, origen, espejo, mkra); }
};

// Keeps the stored order, so the result also shows in which order rows were added.
std::vector<int> Ids(const std::vector<FilaMemoria>& filas) {
    std::vector<int> v;
    for (auto& f : filas) v.push_back(static_cast<int>(f[0].second.Entero()));
    return v;
}

TEST(CopiaVentasSecuencia, ClausulasInsercionesYOchoCierresPorBaseOrigen) {
    Grabacion g;
    // Storage order is the opposite of Venta order, so 11 (Venta 1) must come before 10 (Venta 2);
    // 12 falls on 1 April, one day past the range.
    g.tOrigen["tickets"] = {T(10, 2, 2010, 3, 5), T(11, 1, 2010, 3, 31), T(12, 3, 2010, 4, 1)};
    // One line for each outcome: 100 brings stock 7 along, 101 has no IdKardex, 102 is already in
    // the mirror, and 103 points to stock 9, which neither base has.
    g.tOrigen["ticketsdetalle"] = {D(100, 10, Valor(7)), D(101, 10, Valor()), D(102, 11, Valor(8)),
                                   D(103, 11, Valor(9))};
    g.tOrigen["historicoalmacen"] = {H(7), H(8)};
    g.tEspejo["tickets"] = {T(11, 1, 2010, 3, 31)};
    g.tEspejo["ticketsdetalle"] = {D(102, 11, Valor(8))};
    g.tEspejo["historicoalmacen"] = {H(8)};
    g.Copia();

    const std::string rango = "tickets WHERE Fecha>='2010-03-01' AND Fecha<='2010-03-31' ORDER BY Venta";
    // A new row has to be opened before CopiaRegistro can fill it, and Update then stores it, so
    // an insertion is these three calls in this order.
    auto inserta = [](const std::string& origen, const std::string& destino) {
        return std::vector<std::string>{"AddNew[" + destino + "]",
                                        "Espejo.CopiaRegistro(" + origen + "," + destino + ",'')",
                                        "Update[" + destino + "]"};
    };
    std::vector<std::string> esperado = {
        "Label1.Caption=",
        "Label1.Visible=-1",
        "Origen.AbreConexion(origen,-1,-1,0)=-1",
        "Espejo.AbreConexion(espejo,-1,-1,0)=-1",
        "FechaSQL(01/03/2010)",
        "FechaSQL(31/03/2010)",
        "Origen.AbreConsulta(origen," + rango + ",*,0)=-1",
        "Label1.Caption=Ticket 1\rFecha: 31/mar/2010\r1 de 2",
        "DoEvents",
        "Espejo.AbreConsulta(espejo,tickets WHERE Id=11 LIMIT 1,*,0)=-1",
        "Origen.AbreConsulta(origen,ticketsdetalle WHERE IdTicket=11,*,0)=-1",
        "Espejo.AbreConsulta(espejo,ticketsdetalle WHERE Id=102 LIMIT 1,*,0)=-1",
        "Espejo.AbreConsulta(espejo,historicoalmacen WHERE Id=8 LIMIT 1,*,0)=-1",
        "Espejo.AbreConsulta(espejo,ticketsdetalle WHERE Id=103 LIMIT 1,*,0)=0",
    };
    auto mas = [&](std::vector<std::string> v) { esperado.insert(esperado.end(), v.begin(), v.end()); };
    mas(inserta("origen:ticketsdetalle WHERE IdTicket=11", "espejo:ticketsdetalle WHERE Id=103 LIMIT 1"));
    // Stock 9 is missing in the origin as well as in the mirror, so there is nothing to insert and
    // the run goes on with the next ticket.
    mas({"Espejo.AbreConsulta(espejo,historicoalmacen WHERE Id=9 LIMIT 1,*,0)=0",
         "Origen.AbreConsulta(origen,historicoalmacen WHERE Id=9 LIMIT 1,*,0)=0",
         "Label1.Caption=Ticket 2\rFecha: 05/mar/2010\r2 de 2",
         "DoEvents",
         "Espejo.AbreConsulta(espejo,tickets WHERE Id=10 LIMIT 1,*,0)=0"});
    // The source is the range query itself, standing on the current ticket, and the target is the
    // empty result of the lookup by Id just before.
    mas(inserta("origen:" + rango, "espejo:tickets WHERE Id=10 LIMIT 1"));
    mas({"Origen.AbreConsulta(origen,ticketsdetalle WHERE IdTicket=10,*,0)=-1",
         "Espejo.AbreConsulta(espejo,ticketsdetalle WHERE Id=100 LIMIT 1,*,0)=0"});
    mas(inserta("origen:ticketsdetalle WHERE IdTicket=10", "espejo:ticketsdetalle WHERE Id=100 LIMIT 1"));
    mas({"Espejo.AbreConsulta(espejo,historicoalmacen WHERE Id=7 LIMIT 1,*,0)=0",
         "Origen.AbreConsulta(origen,historicoalmacen WHERE Id=7 LIMIT 1,*,0)=-1"});
    mas(inserta("origen:historicoalmacen WHERE Id=7 LIMIT 1", "espejo:historicoalmacen WHERE Id=7 LIMIT 1"));
    // The line without IdKardex is copied and no stock query follows it.
    mas({"Espejo.AbreConsulta(espejo,ticketsdetalle WHERE Id=101 LIMIT 1,*,0)=0"});
    mas(inserta("origen:ticketsdetalle WHERE IdTicket=10", "espejo:ticketsdetalle WHERE Id=101 LIMIT 1"));
    mas({"Origen.CierraConsulta(origen:historicoalmacen WHERE Id=7 LIMIT 1)",
         "Origen.CierraConsulta(espejo:historicoalmacen WHERE Id=7 LIMIT 1)",
         "Origen.CierraConsulta(origen:ticketsdetalle WHERE IdTicket=10)",
         "Origen.CierraConsulta(espejo:ticketsdetalle WHERE Id=101 LIMIT 1)",
         "Origen.CierraConsulta(origen:" + rango + ")",
         "Origen.CierraConsulta(espejo:tickets WHERE Id=10 LIMIT 1)",
         "Origen.CierraConexion(origen)",
         "Origen.CierraConexion(espejo)",
         "Label1.Caption=",
         "Label1.Visible=0"});
    // The whole log is compared, so an extra, missing or displaced call fails the test.
    EXPECT_EQ(g.r, esperado);
    // Rows already in the mirror come first and the added ones follow in copying order: 11 was
    // there, 10 came after.
    EXPECT_EQ(Ids(g.tEspejo["tickets"]), (std::vector<int>{11, 10}));
    EXPECT_EQ(Ids(g.tEspejo["ticketsdetalle"]), (std::vector<int>{102, 103, 100, 101}));
    EXPECT_EQ(Ids(g.tEspejo["historicoalmacen"]), (std::vector<int>{8, 7}));
}

// BIGINT UNSIGNED Ids past INT64's range go into the clauses as their digits.
TEST(CopiaVentasSecuencia, IdsSinSignoHastaElMaximoVanComoSusCifras) {
    // These are 2^64 - 1, 2^63 and 2^64 - 2. A signed 64-bit conversion would turn the first into
    // -1, and the clause would look for Id=-1.
    const Valor maximo(uint64_t{18446744073709551615u}), mitad(uint64_t{9223372036854775808u}),
        kardex(uint64_t{18446744073709551614u});
    Grabacion g;
    // T takes an int, so the Id goes in as 0 and is replaced by the unsigned value afterwards.
    auto ticket = T(0, 7, 2010, 3, 5);
    ticket[0].second = maximo;
    g.tOrigen["tickets"] = {ticket};
    g.tOrigen["ticketsdetalle"] = {{{"Id", mitad}, {"IdTicket", maximo}, {"IdKardex", kardex}}};
    g.tOrigen["historicoalmacen"] = {{{"Id", kardex}}};
    g.Copia();
    // Looks just for clauses that carry these Ids; the full sequence is fixed by the test above.
    for (const char* consulta : {"Espejo.AbreConsulta(espejo,tickets WHERE Id=18446744073709551615 LIMIT 1,*,0)=0",
                                 "Origen.AbreConsulta(origen,ticketsdetalle WHERE IdTicket=18446744073709551615,*,0)=-1",
                                 "Espejo.AbreConsulta(espejo,ticketsdetalle WHERE Id=9223372036854775808 LIMIT 1,*,0)=0",
                                 "Origen.AbreConsulta(origen,historicoalmacen WHERE Id=18446744073709551614 LIMIT 1,*,0)=-1"})
        EXPECT_NE(std::find(g.r.begin(), g.r.end(), consulta), g.r.end()) << consulta;
    // Comparing whole rows shows that the Ids also reach the mirror unchanged, not just the
    // clauses.
    EXPECT_EQ(g.tEspejo["tickets"], g.tOrigen["tickets"]);
    EXPECT_EQ(g.tEspejo["ticketsdetalle"], g.tOrigen["ticketsdetalle"]);
    EXPECT_EQ(g.tEspejo["historicoalmacen"], g.tOrigen["historicoalmacen"]);
}

// A failed connection: the operator is told, then the eight closings, on
// holders never filled as well, and the label off.
TEST(CopiaVentasSecuencia, ConexionFallidaAvisaYCierraTodo) {
    struct Caso {
        bool origenBien;
        // The AbreConexion calls expected before the run gives up: one if the origin fails, since
        // the mirror is then not tried, and two if the mirror fails.
        std::vector<std::string> conexiones;
        // What the log shows when the origin's connection is closed: "vacío" if it did not open.
        const char* conexionOrigen;
        const char* nombre;
    };
    for (const Caso& c : {Caso{false, {"Origen.AbreConexion(origen,-1,-1,0)=0"}, "vacío", "ORIGEN"},
                          Caso{true,
                               {"Origen.AbreConexion(origen,-1,-1,0)=-1", "Espejo.AbreConexion(espejo,-1,-1,0)=0"},
                               "origen", "ESPEJO"}}) {
        SCOPED_TRACE(c.nombre);
        Grabacion g;
        g.tOrigen["tickets"] = {T(10, 2, 2010, 3, 5)};
        g.o->conectaBien = c.origenBien;
        // Set in both cases; in the first it makes no difference, because no attempt on the mirror
        // is expected.
        g.e->conectaBien = false;
        g.Copia();
        std::vector<std::string> esperado = {"Label1.Caption=", "Label1.Visible=-1"};
        esperado.insert(esperado.end(), c.conexiones.begin(), c.conexiones.end());
        esperado.push_back("AvisaError(Error de conexión)");
        for (int i = 0; i < 6; ++i) esperado.push_back("Origen.CierraConsulta(vacío)");
        esperado.push_back(std::string("Origen.CierraConexion(") + c.conexionOrigen + ")");
        // The mirror connects in neither case, so its holder is empty here.
        esperado.push_back("Origen.CierraConexion(vacío)");
        esperado.push_back("Label1.Caption=");
        esperado.push_back("Label1.Visible=0");
        EXPECT_EQ(g.r, esperado);
        const std::string& aviso = g.ventana.ultimoAviso;
        EXPECT_NE(aviso.find(std::string("base de datos ") + c.nombre), std::string::npos) << aviso;
        EXPECT_NE(aviso.find(std::string("Base de datos: ") + (c.origenBien ? "espejo" : "origen")),
                  std::string::npos)
            << aviso;
        EXPECT_NE(aviso.find("Servidor: srv"), std::string::npos) << aviso;
        EXPECT_NE(aviso.find("Puerto: 3306"), std::string::npos) << aviso;
        EXPECT_NE(aviso.find("Can't connect to server on 'srv' (111) (error 2002)"), std::string::npos) << aviso;
        EXPECT_EQ(aviso.find("secreta"), std::string::npos) << aviso;
        // The origin does have a ticket, so an empty mirror shows that the run stopped before
        // copying.
        EXPECT_TRUE(g.tEspejo["tickets"].empty());
    }
}

// An error halfway (here a ticket without Id) leaves the run where it
// stopped: nothing closed, the label as it was.
TEST(CopiaVentasSecuencia, ErrorAMitadNoCierraNiApagaLaEtiqueta) {
    Grabacion g;
    // The first ticket is complete, so the test can show that what was copied before the error
    // stays.
    g.tOrigen["tickets"] = {T(10, 1, 2010, 3, 5), T(11, 2, 2010, 3, 6)};
    g.tOrigen["tickets"][1][0].second = Valor();
    try {
        g.Copia();
        FAIL() << "sin error";
    } catch (const plataforma::Error& e) {
        EXPECT_EQ(e.Number(), plataforma::err::UsoNoValidoDeNull);
    }
    // The caption and DoEvents come before the Id is used, so they end the log; a closing or a
    // change to the label would stand after them.
    EXPECT_EQ(g.r.back(), "DoEvents");
    EXPECT_EQ(g.r[g.r.size() - 2], "Label1.Caption=Ticket 2\rFecha: 06/mar/2010\r2 de 2");
    EXPECT_EQ(Ids(g.tEspejo["tickets"]), (std::vector<int>{10}));
}

TEST(CopiaVentasPosicion, PasarDelMaximoDeUnLongEsDesbordamiento) {
    // INT32_MAX - 1 can still be raised to 2147483647, but one step more must raise the error and
    // not wrap round to a negative number.
    EXPECT_EQ(copia::SiguientePosicion(1), 2);
    EXPECT_EQ(copia::SiguientePosicion(INT32_MAX - 1), INT32_MAX);
    try {
        copia::SiguientePosicion(INT32_MAX);
        FAIL() << "sin error";
    } catch (const plataforma::Error& e) {
        EXPECT_EQ(e.Number(), plataforma::err::Desbordamiento);
    }
}

// ---- the real server ----

// Tickets of February, March and April; lines and their stock rows; one
// stock row (29) that no line points to.
std::vector<std::string> Marzo() {
    return {Ticket(1, 101, "2010-03-01"), Ticket(2, 102, "2010-03-15"), Ticket(3, 103, "2010-03-31"),
            Ticket(4, 100, "2010-02-28"), Ticket(5, 104, "2010-04-01"),
            Linea(11, 1, 21), Linea(12, 1, 22), Linea(13, 2, 23), Linea(14, 3, 24), Linea(15, 4, 25),
            Linea(16, 5, 26),
            Stock(21), Stock(22), Stock(23), Stock(24), Stock(25), Stock(26), Stock(29)};
}
// The first list is taken by value, so the caller's stays as it was; the statements of b run after
// those of a.
std::vector<std::string> Con(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The statements that fill each database, the two dates as typed in the window, and what the copy
// must add.
struct Escenario {
    const char* nombre;
    std::vector<std::string> origen, espejo;
    std::string desde, hasta;
    // Ids of the origin rows the mirror gains; the mirror's own rows stay as they were.
    std::vector<int> tickets, lineas, stock;
    // Further runs are held to the same expectation as the first, so a repeat may add no
    // duplicates.
    int corridas = 1;
};

TEST(CopiaVentas, Escenarios) {
    const std::vector<Escenario> escenarios = {
        {"rango sin tickets", Marzo(), {}, "01/01/2011", "31/01/2011", {}, {}, {}},
        {"inicio después del fin", Marzo(), {}, "31/03/2010", "01/03/2010", {}, {}, {}},
        // The first and last day count; outside tickets and stock row 29 stay out.
        {"tickets en los dos bordes", Marzo(), {}, "01/03/2010", "31/03/2010", {1, 2, 3}, {11, 12, 13, 14},
         {21, 22, 23, 24}},
        {"un solo día", Marzo(), {}, "15/03/2010", "15/03/2010", {2}, {13}, {23}},
        {"el mismo rango dos veces", Marzo(), {}, "01/03/2010", "31/03/2010", {1, 2, 3}, {11, 12, 13, 14},
         {21, 22, 23, 24}, 2},
        {"ticket en el espejo sin sus líneas", Marzo(), {Ticket(2, 102, "2010-03-15")}, "01/03/2010",
         "31/03/2010", {1, 3}, {11, 12, 13, 14}, {21, 22, 23, 24}},
        {"línea en el espejo sin su stock", Marzo(), {Ticket(2, 102, "2010-03-15"), Linea(13, 2, 23)},
         "01/03/2010", "31/03/2010", {1, 3}, {11, 12, 14}, {21, 22, 23, 24}},
        {"dos líneas con el mismo IdKardex", Con(Marzo(), {Linea(17, 2, 23)}), {}, "01/03/2010", "31/03/2010",
         {1, 2, 3}, {11, 12, 13, 14, 17}, {21, 22, 23, 24}},
        {"stock en ninguna base", Con(Marzo(), {Linea(18, 3, 99)}), {}, "01/03/2010", "31/03/2010", {1, 2, 3},
         {11, 12, 13, 14, 18}, {21, 22, 23, 24}},
        {"IdKardex NULL", Con(Marzo(), {Linea(19, 1, std::nullopt)}), {}, "01/03/2010", "31/03/2010",
         {1, 2, 3}, {11, 12, 13, 14, 19}, {21, 22, 23, 24}},
        {"mismo Id con otro contenido en el espejo", Marzo(),
         {Ticket(1, 101, "2010-03-01", true), Linea(12, 1, 22, true), Stock(24, true)}, "01/03/2010",
         "31/03/2010", {2, 3}, {11, 13, 14}, {21, 22, 23}},
        {"filas del espejo sin contraparte", Marzo(),
         {Ticket(90, 150, "2010-03-10"), Linea(91, 90, 92), Stock(92), Stock(29, true)}, "01/03/2010",
         "31/03/2010", {1, 2, 3}, {11, 12, 13, 14}, {21, 22, 23, 24}},
    };
    for (const auto& e : escenarios) {
        SCOPED_TRACE(e.nombre);
        // New databases for each scenario, so rows of one cannot satisfy or spoil the next.
        DosBases b;
        for (auto& s : e.origen) b.origen.Ejecuta(s);
        for (auto& s : e.espejo) b.espejo.Ejecuta(s);
        // The expectation is worked out before the copy runs: the mirror's present rows plus the
        // origin rows with the listed Ids. The origin is recorded as well, since the copy must
        // leave it unchanged.
        std::vector<std::vector<std::string>> origenAntes, esperado;
        const std::vector<int>* copiados[] = {&e.tickets, &e.lineas, &e.stock};
        for (int t = 0; t < 3; ++t) {
            origenAntes.push_back(Filas(b.origen.Mysql(), b.origen.Nombre(), TablasVentas[t]));
            auto filas = Filas(b.espejo.Mysql(), b.espejo.Nombre(), TablasVentas[t]);
            auto nuevas = Filas(b.origen.Mysql(), b.origen.Nombre(), TablasVentas[t],
                                "Id IN (" + Lista(*copiados[t]) + ")");
            // Fails if a listed Id is not in the origin, which would otherwise shorten the
            // expectation without notice.
            ASSERT_EQ(nuevas.size(), copiados[t]->size());
            filas.insert(filas.end(), nuevas.begin(), nuevas.end());
            std::sort(filas.begin(), filas.end(), [](const std::string& x, const std::string& y) {
                // Ordered by Id, the first column: hex of its decimal digits.
                auto id = [](const std::string& s) { return s.substr(0, s.find('|')); };
                // Length decides before text: Id 9 is "39" and Id 11 is "3131", and a plain text
                // comparison would put 11 first.
                return id(x).size() != id(y).size() ? id(x).size() < id(y).size() : id(x) < id(y);
            });
            esperado.push_back(filas);
        }
        for (int corrida = 1; corrida <= e.corridas; ++corrida) {
            SCOPED_TRACE("corrida " + std::to_string(corrida));
            VentanaPrueba v;
            v.textos[0] = e.desde;
            v.textos[1] = e.hasta;
            b.Copia(v);
            EXPECT_TRUE(v.avisos.empty());
            EXPECT_FALSE(v.visible);
            ASSERT_FALSE(v.leyendas.empty());
            EXPECT_EQ(v.leyendas.back(), "");
            // Two of the captions are the blanks at the start and the end. Three tickets give 5
            // captions and 3 passes of DoEvents; no tickets give 2 and 0.
            EXPECT_EQ(v.visibleEnDoEvents.size(), v.leyendas.size() - 2);
            for (int t = 0; t < 3; ++t) {
                SCOPED_TRACE(TablasVentas[t]);
                EXPECT_EQ(Filas(b.espejo.Mysql(), b.espejo.Nombre(), TablasVentas[t]), esperado[t]);
                EXPECT_EQ(Filas(b.origen.Mysql(), b.origen.Nombre(), TablasVentas[t]), origenAntes[t]);
            }
        }
    }
}

// The caption of the third of 120 tickets in Venta order (the Ids run the
// other way), under a Spanish locale; the label shown during the run only.
TEST(CopiaVentas, LeyendaDeAvanceEnEspanol) {
    DosBases b;
    std::string sql;
    // i = 2 gives Id 4998, Venta 1523 and 5 March, while the others fall between 20 and 27 March.
    // Sorting by Id or by date instead of Venta would therefore put another ticket third.
    for (int i = 0; i < 120; ++i)
        sql += Ticket(5000 - i, 1521 + i, i == 2 ? "2010-03-05" : "2010-03-2" + std::to_string(i % 8));
    b.origen.Ejecuta(sql);
    VentanaPrueba v;
    b.Copia(v);
    // 120 tickets plus the opening and closing blanks, so leyendas[n] belongs to ticket number n.
    ASSERT_EQ(v.leyendas.size(), 122u);
    EXPECT_EQ(v.leyendas.front(), "");
    EXPECT_EQ(v.leyendas[3], "Ticket 1523\rFecha: 05/mar/2010\r3 de 120");
    EXPECT_EQ(v.leyendas[1].substr(0, 12), "Ticket 1521\r");
    EXPECT_EQ(v.leyendas[120].substr(0, 12), "Ticket 1640\r");
    // The tail is 11 characters long, carriage return included.
    EXPECT_EQ(v.leyendas[120].substr(v.leyendas[120].size() - 11), "\r120 de 120");
    EXPECT_EQ(v.leyendas.back(), "");
    EXPECT_EQ(v.visibleEnDoEvents, std::vector<bool>(120, true));
    EXPECT_FALSE(v.visible);
    EXPECT_EQ(Escalar(b.espejo.Mysql(), "SELECT COUNT(*) FROM tickets"), "120");
}

#ifdef _WIN32
using Enchufe = SOCKET;
// Windows and POSIX mark a failed socket differently; this name lets Escucha use one test for
// both.
const Enchufe SinEnchufe = INVALID_SOCKET;
void Cierra(Enchufe s) { ::closesocket(s); }
// Winsock counts its users: one more for the listener's own lifetime.
struct Winsock {
    Winsock() {
        WSADATA d;
        ::WSAStartup(MAKEWORD(2, 2), &d);
    }
    ~Winsock() { ::WSACleanup(); }
};
#else
using Enchufe = int;
const Enchufe SinEnchufe = -1;
void Cierra(Enchufe s) { ::close(s); }
// Empty, so that Escucha can hold the same member on both systems.
struct Winsock {};
#endif

// A listening socket that counts who knocks: shows whether the mirror
// connection was attempted at all.
class Escucha {
public:
    // The port is left at 0, so the system picks a free one and getsockname reads it back.
    // Listening starts before the thread does, so accept gets a socket that is ready.
    Escucha() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t n = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
        puerto_ = ntohs(a.sin_port);
        ::listen(fd_, 8);
        hilo_ = std::thread([this] {
            for (;;) {
                Enchufe c = ::accept(fd_, nullptr, nullptr);
                // fin_ is looked at after accept returns, so the destructor's own connection ends
                // the loop without being counted.
                if (c == SinEnchufe || fin_) {
                    if (c != SinEnchufe) Cierra(c);
                    return;
                }
                ++llamadas_;
                Cierra(c);
            }
        });
    }
    ~Escucha() {
        // accept blocks, so fin_ is raised first and a connection to the own port then wakes the
        // thread. The listening socket is closed after join, when the thread no longer uses it.
        fin_ = true;
        Enchufe c = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(puerto_));
        ::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
        hilo_.join();
        Cierra(c);
        Cierra(fd_);
    }
    int Puerto() const { return puerto_; }
    int Llamadas() const { return llamadas_; }

private:
    // Declared first, so that Winsock is started before the constructor opens a socket and
    // released after the destructor has closed the last one.
    Winsock winsock_;
    Enchufe fd_ = SinEnchufe;
    int puerto_ = 0;
    // This flag and the counter are written by one thread and read by another, hence atomic.
    std::atomic<bool> fin_{false};
    std::atomic<int> llamadas_{0};
    std::thread hilo_;
};

TEST(CopiaVentas, OrigenQueNoConectaAvisaYNoIntentaElEspejo) {
    DosBases b;
    for (auto& s : Marzo()) b.origen.Ejecuta(s);
    Escucha escucha;
    auto o = BaseReal(b.origen.Nombre());
    o->Contrasena("clave-equivocada-7Q");
    auto e = BaseReal(b.espejo.Nombre());
    // Points the mirror at the listener, so an attempt to connect would be counted there.
    e->Servidor("127.0.0.1");
    e->Puerto(escucha.Puerto());
    auto u = UtileriaReal();
    VentanaPrueba v;
    CopiaVentas(v, o, e, u);

    EXPECT_EQ(escucha.Llamadas(), 0);
    ASSERT_EQ(v.avisos.size(), 1u);
    EXPECT_EQ(v.avisos[0].first, "Error de conexión");
    const std::string& t = v.avisos[0].second;
    auto d = Servidor();
    for (std::string parte : {std::string("ORIGEN"), "Servidor: " + d.servidor,
                              "Puerto: " + std::to_string(d.puerto), "Base de datos: " + b.origen.Nombre(),
                              o->UltimoFallo().Description()})
        EXPECT_NE(t.find(parte), std::string::npos) << parte << " en " << t;
    // find("") succeeds in any text, so an empty description would let the loop above pass without
    // proving anything.
    EXPECT_FALSE(o->UltimoFallo().Description().empty());
    // The password used for the attempt must not appear in what the operator reads.
    EXPECT_EQ(t.find("clave-equivocada-7Q"), std::string::npos) << t;
    EXPECT_EQ(t.find("ESPEJO"), std::string::npos) << t;
    // Just the opening and closing blanks: the run ended before a ticket could be shown.
    EXPECT_EQ(v.leyendas, (std::vector<std::string>{"", ""}));
    EXPECT_FALSE(v.visible);
    EXPECT_TRUE(v.visibleEnDoEvents.empty());
}

TEST(CopiaVentas, EspejoQueNoConectaAvisaYNoCopiaNada) {
    DosBases b;
    for (auto& s : Marzo()) b.origen.Ejecuta(s);
    auto o = BaseReal(b.origen.Nombre());
    auto e = BaseReal(b.espejo.Nombre());
    // The origin keeps its good password, so the run gets past the first connection and stops at
    // the second.
    e->Contrasena("otra-clave-mala-3K");
    auto u = UtileriaReal();
    VentanaPrueba v;
    CopiaVentas(v, o, e, u);

    ASSERT_EQ(v.avisos.size(), 1u);
    const std::string& t = v.avisos[0].second;
    for (std::string parte : {std::string("ESPEJO"), "Base de datos: " + b.espejo.Nombre(),
                              "Puerto: " + std::to_string(Servidor().puerto), e->UltimoFallo().Description()})
        EXPECT_NE(t.find(parte), std::string::npos) << parte << " en " << t;
    EXPECT_EQ(t.find("otra-clave-mala-3K"), std::string::npos) << t;
    EXPECT_EQ(t.find("ORIGEN"), std::string::npos) << t;
    // The origin holds March's tickets, so empty mirror tables show that nothing was copied.
    for (auto tabla : TablasVentas)
        EXPECT_TRUE(Filas(b.espejo.Mysql(), b.espejo.Nombre(), tabla).empty()) << tabla;
    EXPECT_EQ(v.leyendas, (std::vector<std::string>{"", ""}));
    EXPECT_FALSE(v.visible);
}

// The mirror's session is killed from a second connection while the
// fourth ticket's caption shows: the error goes up, what was stored is
// whole, and a second run ends where one clean run ends.
TEST(CopiaVentas, ConexionDelEspejoPerdidaAMitad) {
    DosBases b;
    BaseTemporal limpio("cv_limpio");
    limpio.Ejecuta(EsquemaVentas);
    std::string sql;
    // Ticket i has three lines numbered i * 10 + j, and their stock rows bear the same numbers:
    // ticket 2 has 21, 22 and 23.
    for (int i = 1; i <= 8; ++i) {
        sql += Ticket(i, 200 + i, "2010-03-1" + std::to_string(i));
        for (int j = 1; j <= 3; ++j) sql += Linea(i * 10 + j, i, i * 10 + j) + Stock(i * 10 + j);
    }
    b.origen.Ejecuta(sql);

    auto vigilante = Conecta();
    // The fixture has a session of its own on the mirror. It is left out of the KILL because the
    // tables are read through it afterwards.
    const std::string propia = std::to_string(mysql_thread_id(b.espejo.Mysql()));
    VentanaPrueba v;
    int matadas = 0;
    // The fourth pass comes when the caption of ticket 4 is up but its row has not yet been looked
    // up in the mirror, so the break falls between two tickets.
    v.alDoEvents = [&](int pasada) {
        if (pasada != 4) return;
        for (auto& f : Consulta(vigilante.get(), "SELECT ID FROM information_schema.PROCESSLIST WHERE DB='" +
                                                     b.espejo.Nombre() + "' AND ID<>" + propia)) {
            Ejecuta(vigilante.get(), "KILL " + *f[0]);
            ++matadas;
        }
    };
    try {
        b.Copia(v);
        FAIL() << "la copia terminó sin error";
    } catch (const plataforma::Error& e) {
        EXPECT_NE(e.Number(), 0);
        EXPECT_FALSE(e.Description().empty());
        std::cout << "error tras perder el espejo: " << e.Number() << " " << e.Description() << "\n";
    }
    // A single match means that the session killed was the copy's.
    EXPECT_EQ(matadas, 1);
    // The error skips the closing steps, so the label stays on with the caption of Venta 204.
    EXPECT_TRUE(v.visible);
    EXPECT_EQ(v.leyendas.back().substr(0, 12), "Ticket 204\rF");

    // Whole rows of the first three tickets, nothing of the fourth.
    const std::string donde[] = {"Id IN (1,2,3)", "IdTicket IN (1,2,3)", "Id IN (11,12,13,21,22,23,31,32,33)"};
    // The mirror's full table is compared with a filtered origin: three tickets, nine lines and
    // nine stock rows. A stray row of ticket 4 would fail as well as a missing one.
    for (int t = 0; t < 3; ++t)
        EXPECT_EQ(Filas(b.espejo.Mysql(), b.espejo.Nombre(), TablasVentas[t]),
                  Filas(b.origen.Mysql(), b.origen.Nombre(), TablasVentas[t], donde[t]))
            << TablasVentas[t];

    // Connects anew, finds the first three tickets in place and has to add the other five with
    // their rows.
    VentanaPrueba otra;
    b.Copia(otra);
    VentanaPrueba deUnaVez;
    {
        // Written out because DosBases::Copia writes to its own mirror, and this run has to fill
        // limpio.
        auto o = BaseReal(b.origen.Nombre());
        auto e = BaseReal(limpio.Nombre());
        auto u = UtileriaReal();
        CopiaVentas(deUnaVez, o, e, u);
    }
    for (auto tabla : TablasVentas) {
        auto filas = Filas(b.espejo.Mysql(), b.espejo.Nombre(), tabla);
        EXPECT_EQ(filas, Filas(limpio.Mysql(), limpio.Nombre(), tabla)) << tabla;
        // 8 tickets with 3 lines each make 24 lines and 24 stock rows; the count rules out two
        // tables that are equal but incomplete.
        EXPECT_EQ(filas.size(), std::string(tabla) == "tickets" ? 8u : 24u) << tabla;
    }
}

} // namespace
