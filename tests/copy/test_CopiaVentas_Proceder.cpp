// The copy as the operator starts it: the real main window, the Proceed
// button, the real message boxes answered here.
#include <gtest/gtest.h>

#include <set>

#include <unistd.h>

#include "frmPrincipal.h"
#include "platform/gui/Fin.h"
#include "startup/modComun.h"
#include "tests/apoyo/Ventanas.h"
#include "tests/apoyo/FixturaVentas.h"

using namespace prueba;

namespace {

// Shares its order with EnMarzo, and with the filters in the lost-connection test: the same index
// picks a table and its condition.
const char* const TablasVentas[] = {"tickets", "ticketsdetalle", "historicoalmacen"};

// Tickets of February, March and April, three lines each with their stock rows.
std::string Ventas() {
    // Ticket i gets Venta 300 - i, so sorting by Venta reverses the Ids. Its lines and their stock
    // rows share the Ids i * 10 + j: ticket 2 owns 21 to 23 and ticket 7 owns 71 to 73.
    std::string sql;
    // The dates sit on both sides of each limit of the March range: 28 February and 1 April must
    // stay out, while 1 and 31 March must be copied.
    const char* fechas[] = {"2010-02-28", "2010-03-01", "2010-03-05", "2010-03-15", "2010-03-20",
                            "2010-03-25", "2010-03-31", "2010-04-01"};
    for (int i = 1; i <= 8; ++i) {
        sql += Ticket(i, 300 - i, fechas[i - 1]);
        for (int j = 1; j <= 3; ++j) sql += Linea(i * 10 + j, i, i * 10 + j) + Stock(i * 10 + j);
    }
    return sql;
}
// Tickets 2 to 7 are the March ones.
const std::string EnMarzo[] = {"Id BETWEEN 2 AND 7", "IdTicket BETWEEN 2 AND 7", "Id BETWEEN 21 AND 73"};

// What the window shows each time the copy lets events in.
struct Vistazo {
    bool etiquetaVisible;
    bool ventanaHabilitada;
    std::string leyenda;
};

// The real window with a hook in DoEvents, which lets a test look at it, or interfere, in the
// middle of a copy.
class VentanaMirada : public frmPrincipal {
public:
    std::function<void()> AlDejarPasar;
    void DoEvents() override {
        // The hook runs before the events are handled, so it sees the window just as the copy left
        // it.
        if (AlDejarPasar) AlDejarPasar();
        frmPrincipal::DoEvents();
    }
};

// Gives each test its own pair of databases, with rows in the origin only. A test calls Procede
// and then compares the mirror with the origin.
class CopiaVentasProceder : public PruebaVentana {
protected:
    BaseTemporal origen{"cv_origen"}, espejo{"cv_espejo"};
    std::vector<Vistazo> vistazos;
    // Optional reaction to each recorded glimpse; the lost-connection test uses it to act at a
    // chosen ticket.
    std::function<void(const Vistazo&)> alVistazo;

    void SetUp() override {
        PruebaVentana::SetUp();
        origen.Ejecuta(EsquemaVentas);
        espejo.Ejecuta(EsquemaVentas);
        origen.Ejecuta(Ventas());
    }

    // The window as the start-up leaves it (component objects, both
    // connections' data, the date boxes prepared), shown, the range typed
    // in; then Proceed.
    void Procede(VentanaMirada& f, const std::function<void()>& ajustes = {}) {
        // The origin's connection is shared through modComun, while the mirror's belongs to the
        // window, so the window must exist before this is called.
        modComun::ObjLibMKRA = UtileriaReal();
        modComun::BaseOrigen = BaseReal(origen.Nombre());
        f.BaseEspejo() = BaseReal(espejo.Nombre());
        // Runs once both connection objects exist and before Proceed is clicked, so a test can
        // spoil a database name or an account and have the copy meet it.
        if (ajustes) ajustes();
        f.PreparaFechas();
        f.Muestra();
        // A failure here leaves only this helper, not the calling test, which goes on to its own
        // checks.
        ASSERT_TRUE(Activa(f));
        f.mkeFecha(0).Text("01/03/2010");
        f.mkeFecha(1).Text("31/03/2010");
        // Events handled while the label is hidden and the window enabled are outside the copy and
        // are not recorded. A half-way state, such as a visible label on an enabled window, is
        // recorded, so the tests can catch it.
        f.AlDejarPasar = [&] {
            const bool visible = Visible(De(*f.Label1));
            if (!visible && Habilitada(f)) return;
            vistazos.push_back({visible, Habilitada(f), f.Label1->Caption()});
            if (alVistazo) alVistazo(vistazos.back());
        };
        // The message boxes open during this click, so each test creates its Respondedor, with the
        // answers in order, before calling Procede.
        Clic(f.cmdProceder);
    }

    // Reads through the fixture's own connection, which still works when the window's connection
    // to the mirror was misconfigured or killed.
    std::vector<std::string> Espejo(const std::string& tabla) {
        return Filas(espejo.Mysql(), espejo.Nombre(), tabla);
    }
};

TEST_F(CopiaVentasProceder, CopiaElRangoConLaLeyendaYTerminaElPrograma) {
    // One answer for each expected box, in order: the confirmation, then the closing notice.
    Respondedor r({"Sí", "Aceptar"});
    VentanaMirada f;
    Procede(f);

    ASSERT_EQ(r.Titulos(), (std::vector<std::string>{"Proceder", "Fin"}));
    EXPECT_EQ(r.Cajas()[1].texto, "Proceso terminado");
    EXPECT_EQ(r.Cajas()[1].icono, Icono::Informacion);
    EXPECT_TRUE(plataforma::ProcesoTerminado());
    EXPECT_EQ(plataforma::EstadoFin(), 0);
    for (int t = 0; t < 3; ++t)
        EXPECT_EQ(Espejo(TablasVentas[t]), Filas(origen.Mysql(), origen.Nombre(), TablasVentas[t], EnMarzo[t]))
            << TablasVentas[t];

    // During the copy: the window disabled, the label visible with each
    // ticket's caption in Venta order (Ids run the other way).
    std::vector<std::string> leyendas;
    // The same caption can be seen at several glimpses, so consecutive repeats are collapsed and
    // empty captions skipped. What remains is one entry per ticket, in the order shown.
    for (auto& v : vistazos) {
        EXPECT_TRUE(v.etiquetaVisible);
        EXPECT_FALSE(v.ventanaHabilitada);
        if (!v.leyenda.empty() && (leyendas.empty() || leyendas.back() != v.leyenda)) leyendas.push_back(v.leyenda);
    }
    // Ticket 7 comes first: its Venta is 300 - 7 = 293 and its date is the seventh in the list, 31
    // March. Ticket 2, with Venta 298, closes the list. The total is 6 because tickets 1 and 8 lie
    // outside the range.
    EXPECT_EQ(leyendas, (std::vector<std::string>{
                            "Ticket 293\rFecha: 31/mar/2010\r1 de 6", "Ticket 294\rFecha: 25/mar/2010\r2 de 6",
                            "Ticket 295\rFecha: 20/mar/2010\r3 de 6", "Ticket 296\rFecha: 15/mar/2010\r4 de 6",
                            "Ticket 297\rFecha: 05/mar/2010\r5 de 6", "Ticket 298\rFecha: 01/mar/2010\r6 de 6"}));
    EXPECT_FALSE(Visible(De(*f.Label1)));
    EXPECT_EQ(f.Label1->Caption(), "");
}

TEST_F(CopiaVentasProceder, OrigenQueNoConectaSeAvisaAntesDelFin) {
    Respondedor r({"Sí", "Aceptar", "Aceptar"});
    VentanaMirada f;
    // Only the database name is changed, so the server is reached and answers with error 1049,
    // unknown database.
    Procede(f, [] { modComun::BaseOrigen->BaseDatos("no_existe_tarvelo"); });

    // The connection error doesn't replace the closing notice: both appear, hence the third
    // answer.
    ASSERT_EQ(r.Titulos(), (std::vector<std::string>{"Proceder", "Error de conexión", "Fin"}));
    const CajaMensaje& aviso = r.Cajas()[1];
    EXPECT_EQ(aviso.icono, Icono::Critico);
    EXPECT_EQ(aviso.botones, (std::vector<std::string>{"Aceptar"}));
    EXPECT_NE(aviso.texto.find("ORIGEN"), std::string::npos) << aviso.texto;
    EXPECT_NE(aviso.texto.find("no_existe_tarvelo"), std::string::npos) << aviso.texto;
    // The notice quotes connection data to help the operator, but the password must not be among
    // it.
    EXPECT_EQ(aviso.texto.find(Servidor().clave), std::string::npos) << aviso.texto;
    EXPECT_NE(aviso.texto.find("(error 1049)\n\nEl servidor no tiene esa base de datos: escriba el nombre correcto "
                               "en «Base de datos» de la sección [Origen] del archivo de configuración"),
              std::string::npos)
        << aviso.texto;
    EXPECT_EQ(plataforma::EstadoFin(), 3);  // nothing was copied
    for (auto t : TablasVentas) EXPECT_TRUE(Espejo(t).empty()) << t;
    EXPECT_FALSE(Visible(De(*f.Label1)));
}

// A table missing from one database: the report names that database, its
// server and name, and says what to do.
TEST_F(CopiaVentasProceder, ElInformeDiceDeQueBaseVieneElError) {
    // One missing table: the side the report must name, the database to drop it from, and the
    // advice expected for that side.
    struct Caso {
        const char* base;
        BaseTemporal* donde;
        const char* tabla;
        const char* queHacer;
    };
    const Caso casos[] = {
        {"ESPEJO", &espejo, "historicoalmacen",
         "El espejo debe tener las tablas tickets, ticketsdetalle e historicoalmacen con las mismas columnas "
         "que el origen: créelas con el SHOW CREATE TABLE de cada tabla del origen."},
        {"ORIGEN", &origen, "ticketsdetalle", "Compruebe que «Base de datos» de la sección [Origen] del archivo"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.base);
        // Clears what the previous case left behind, since each pass ends the program and checks
        // the exit status again.
        LimpiaEstado();
        c.donde->Ejecuta(std::string("DROP TABLE ") + c.tabla);
        Respondedor r({"Sí", "Aceptar"});
        VentanaMirada f;
        Procede(f);
        ASSERT_EQ(r.Titulos(), (std::vector<std::string>{"Proceder", "Error en tiempo de ejecución"}));
        const std::string& texto = r.Cajas()[1].texto;
        // 1146 is MySQL's number for a table that doesn't exist.
        EXPECT_TRUE(texto.starts_with("Se ha producido el error nº 1146:\n")) << texto;
        // Built from the live server and database names, so the match proves that the report
        // identifies the failing side and not merely some database.
        const std::string procedencia = std::string("\n\nBase de datos ") + c.base + " (servidor «" +
                                        Servidor().servidor + "», base de datos «" + c.donde->Nombre() + "»).\n" +
                                        c.queHacer;
        EXPECT_NE(texto.find(procedencia), std::string::npos) << texto;
        EXPECT_TRUE(texto.ends_with("\n\nEl programa se cerrará.")) << texto;
        EXPECT_EQ(plataforma::EstadoFin(), 1);
        // Removes the tables that are left, along with any rows in them, so that the full schema
        // can be created again for the next case.
        c.donde->Ejecuta("DROP TABLE IF EXISTS tickets, ticketsdetalle, historicoalmacen");
        c.donde->Ejecuta(EsquemaVentas);
        // Recreating the origin emptied it, so its tickets are inserted again. The mirror is meant
        // to start empty.
        if (c.donde == &origen) origen.Ejecuta(Ventas());
    }
}

// A mirror whose database name was left blank connects to no database: its
// first query is refused, and the report says where the name goes.
TEST_F(CopiaVentasProceder, BaseDelEspejoEnBlanco) {
    Respondedor r({"Sí", "Aceptar"});
    VentanaMirada f;
    Procede(f, [&] { f.BaseEspejo()->BaseDatos(""); });
    // The title is the run-time error's, not the connection error's: connecting without a database
    // is accepted, and 1046, no database selected, comes only with a query.
    ASSERT_EQ(r.Titulos(), (std::vector<std::string>{"Proceder", "Error en tiempo de ejecución"}));
    const std::string& texto = r.Cajas()[1].texto;
    EXPECT_TRUE(texto.starts_with("Se ha producido el error nº 1046:\n")) << texto;
    EXPECT_NE(texto.find("\n\nBase de datos ESPEJO (servidor «" + Servidor().servidor +
                         "», base de datos «»).\nEscriba el nombre de la base de datos en «Base de datos» de la "
                         "sección [Espejo] del archivo de configuración "),
              std::string::npos)
        << texto;
    for (auto t : TablasVentas) EXPECT_TRUE(Espejo(t).empty()) << t;
}

// A mirror account that may read but not insert: the first insert is refused,
// and the report says which privileges the account needs.
TEST_F(CopiaVentasProceder, EspejoSinPermisoDeInsertar) {
    auto admin = Conecta();
    // The process id keeps test runs going at the same time on one server from sharing, or
    // dropping, each other's account.
    const std::string cuenta = "cv_lectora_" + std::to_string(::getpid());
    const std::string quien = "'" + cuenta + "'@'" + Servidor().servidor + "'";
    // An earlier run that was cut short may have left an account of this name, which would make
    // CREATE USER fail.
    Ejecuta(admin.get(), "DROP USER IF EXISTS " + quien);
    Ejecuta(admin.get(), "CREATE USER " + quien + " IDENTIFIED BY 'lee'");
    // With SELECT alone the account can connect and read the mirror, so the copy gets as far as
    // its first INSERT, refused with 1142.
    Ejecuta(admin.get(), "GRANT SELECT ON `" + espejo.Nombre() + "`.* TO " + quien);
    Respondedor r({"Sí", "Aceptar"});
    VentanaMirada f;
    Procede(f, [&] {
        f.BaseEspejo()->Usuario(cuenta);
        f.BaseEspejo()->Contrasena("lee");
    });
    // Dropped before the assertions, because a failed ASSERT would leave the test and the account
    // would stay on the server.
    Ejecuta(admin.get(), "DROP USER " + quien);
    ASSERT_EQ(r.Titulos(), (std::vector<std::string>{"Proceder", "Error en tiempo de ejecución"}));
    const std::string& texto = r.Cajas()[1].texto;
    EXPECT_TRUE(texto.starts_with("Se ha producido el error nº 1142:\n")) << texto;
    EXPECT_NE(texto.find("\n\nBase de datos ESPEJO (servidor «" + Servidor().servidor + "», base de datos «" +
                         espejo.Nombre() + "»).\nLa cuenta necesita permiso de SELECT en el origen y de SELECT e "
                         "INSERT en el espejo"),
              std::string::npos)
        << texto;
}

// The mirror's session killed while the fourth ticket's caption shows: the
// platform's error report, the program ends, the window stays disabled;
// the next start completes the copy.
TEST_F(CopiaVentasProceder, ConexionDelEspejoPerdidaTerminaConElInformeDeError) {
    // A separate connection issues the KILL, so it is independent of both the copy's sessions and
    // the fixture's.
    auto vigilante = Conecta();
    // The fixture's own session also uses the mirror database. Its id is excluded below so that
    // the mirror can still be read after the kill.
    const std::string propia = std::to_string(mysql_thread_id(espejo.Mysql()));
    int matadas = 0;
    alVistazo = [&](const Vistazo& v) {
        // Acts once, at the fourth ticket only. The leading \r ties the match to the start of the
        // caption's counter line.
        if (matadas || v.leyenda.find("\r4 de 6") == std::string::npos) return;
        for (auto& fila : Consulta(vigilante.get(), "SELECT ID FROM information_schema.PROCESSLIST WHERE DB='" +
                                                        espejo.Nombre() + "' AND ID<>" + propia)) {
            Ejecuta(vigilante.get(), "KILL " + *fila[0]);
            ++matadas;
        }
    };
    {
        Respondedor r({"Sí", "Aceptar"});
        VentanaMirada f;
        Procede(f);
        // Exactly one session was found, so the copy held a single connection to the mirror.
        EXPECT_EQ(matadas, 1);
        ASSERT_EQ(r.Titulos(), (std::vector<std::string>{"Proceder", "Error en tiempo de ejecución"}));
        EXPECT_EQ(r.Cajas()[1].icono, Icono::Critico);
        // Which database, and that running the range again completes the copy.
        const std::string& texto = r.Cajas()[1].texto;
        EXPECT_NE(texto.find("\n\nBase de datos ESPEJO (servidor «" + Servidor().servidor + "», base de datos «" +
                             espejo.Nombre() + "»).\nSe perdió la conexión con el servidor: cuando vuelva a "
                             "responder, las filas ya copiadas se quedan en el espejo; copie otra vez el mismo "
                             "rango de fechas y la copia se completará.\n\nEl programa se cerrará."),
                  std::string::npos)
            << texto;
        EXPECT_EQ(plataforma::EstadoFin(), 1);
        // Unlike a finished copy, a failed one leaves the window disabled and the label on the
        // ticket that was in progress.
        EXPECT_FALSE(Habilitada(f));
        EXPECT_TRUE(Visible(De(*f.Label1)));
        EXPECT_NE(f.Label1->Caption().find("\r4 de 6"), std::string::npos);
    }
    // Whole rows of the first three tickets (7, 6, 5 in Venta order), nothing more.
    const std::string antes[] = {"Id IN (5,6,7)", "IdTicket IN (5,6,7)", "Id BETWEEN 51 AND 73"};
    for (int t = 0; t < 3; ++t)
        EXPECT_EQ(Espejo(TablasVentas[t]), Filas(origen.Mysql(), origen.Nombre(), TablasVentas[t], antes[t]))
            << TablasVentas[t];

    // The second start needs a clean slate: the recorded end of the program is reset, old glimpses
    // are dropped, and the hook that kills sessions is removed.
    LimpiaEstado();
    vistazos.clear();
    alVistazo = nullptr;
    Respondedor r({"Sí", "Aceptar"});
    VentanaMirada f;
    Procede(f);
    ASSERT_EQ(r.Titulos(), (std::vector<std::string>{"Proceder", "Fin"}));
    // The mirror already held tickets 5 to 7. Equality with the origin's March rows shows that the
    // missing ones were added and the existing ones neither duplicated nor changed.
    for (int t = 0; t < 3; ++t)
        EXPECT_EQ(Espejo(TablasVentas[t]), Filas(origen.Mysql(), origen.Nombre(), TablasVentas[t], EnMarzo[t]))
            << TablasVentas[t];
}

} // namespace
