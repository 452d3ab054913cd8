// The copy as the operator starts it: the real main window on the offscreen
// platform, the Proceed button, the real message boxes answered here.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTimer>

#include <set>

#include "app/frmPrincipal.h"
#include "platform/gui/Fin.h"
#include "platform/gui/Interfaz.h"
#include "startup/modComun.h"
#include "tests/apoyo/Ventanas.h"
#include "tests/apoyo/FixturaVentas.h"

using namespace prueba;

namespace {

const char* const TablasVentas[] = {"tickets", "ticketsdetalle", "historicoalmacen"};

// Tickets of February, March and April, three lines each with their stock rows.
std::string Ventas() {
    std::string sql;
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

// What the window shows at every pass of the event loop while the copy runs.
struct Vistazo {
    bool etiquetaVisible;
    bool ventanaHabilitada;
    std::string leyenda;
};

class CopiaVentasProceder : public PruebaVentana {
protected:
    BaseTemporal origen{"cv_origen"}, espejo{"cv_espejo"};
    std::vector<Vistazo> vistazos;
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
    void Procede(frmPrincipal& f, const std::function<void()>& ajustes = {}) {
        modComun::ObjLibMKRA = UtileriaReal();
        modComun::BaseOrigen = BaseReal(origen.Nombre());
        f.BaseEspejo() = BaseReal(espejo.Nombre());
        if (ajustes) ajustes();
        f.PreparaFechas();
        f.Muestra();
        ASSERT_TRUE(Activa(f));
        f.mkeFecha(0).Text("01/03/2010");
        f.mkeFecha(1).Text("31/03/2010");
        QTimer mirador;
        QObject::connect(&mirador, &QTimer::timeout, [&] {
            if (!f.Label1->isVisible() && plataforma::Habilitada(f)) return;
            vistazos.push_back({f.Label1->isVisible(), plataforma::Habilitada(f), f.Label1->Caption()});
            if (alVistazo) alVistazo(vistazos.back());
        });
        mirador.start(0);
        f.cmdProceder->click();
    }

    std::vector<std::string> Espejo(const std::string& tabla) {
        return Filas(espejo.Mysql(), espejo.Nombre(), tabla);
    }
};

TEST_F(CopiaVentasProceder, CopiaElRangoConLaLeyendaYTerminaElPrograma) {
    Respondedor r({"Sí", "Aceptar"});
    frmPrincipal f;
    Procede(f);

    ASSERT_EQ(r.Titulos(), (std::vector<std::string>{"Proceder", "Fin"}));
    EXPECT_EQ(r.Cajas()[1].texto, "Proceso terminado");
    EXPECT_EQ(r.Cajas()[1].icono, QMessageBox::Information);
    EXPECT_TRUE(plataforma::ProcesoTerminado());
    EXPECT_EQ(plataforma::EstadoFin(), 0);
    for (int t = 0; t < 3; ++t)
        EXPECT_EQ(Espejo(TablasVentas[t]), Filas(origen.Mysql(), origen.Nombre(), TablasVentas[t], EnMarzo[t]))
            << TablasVentas[t];

    // During the copy: the window disabled, the label visible with each
    // ticket's caption in Venta order (Ids run the other way).
    std::vector<std::string> leyendas;
    for (auto& v : vistazos) {
        EXPECT_TRUE(v.etiquetaVisible);
        EXPECT_FALSE(v.ventanaHabilitada);
        if (!v.leyenda.empty() && (leyendas.empty() || leyendas.back() != v.leyenda)) leyendas.push_back(v.leyenda);
    }
    EXPECT_EQ(leyendas, (std::vector<std::string>{
                            "Ticket 293\rFecha: 31/mar/2010\r1 de 6", "Ticket 294\rFecha: 25/mar/2010\r2 de 6",
                            "Ticket 295\rFecha: 20/mar/2010\r3 de 6", "Ticket 296\rFecha: 15/mar/2010\r4 de 6",
                            "Ticket 297\rFecha: 05/mar/2010\r5 de 6", "Ticket 298\rFecha: 01/mar/2010\r6 de 6"}));
    EXPECT_FALSE(f.Label1->isVisible());
    EXPECT_EQ(f.Label1->Caption(), "");
}

TEST_F(CopiaVentasProceder, OrigenQueNoConectaSeAvisaAntesDelFin) {
    Respondedor r({"Sí", "Aceptar", "Aceptar"});
    frmPrincipal f;
    Procede(f, [] { modComun::BaseOrigen->BaseDatos("no_existe_tarvelo"); });

    ASSERT_EQ(r.Titulos(), (std::vector<std::string>{"Proceder", "Error de conexión", "Fin"}));
    const CajaMensaje& aviso = r.Cajas()[1];
    EXPECT_EQ(aviso.icono, QMessageBox::Critical);
    EXPECT_EQ(aviso.botones, (std::vector<std::string>{"Aceptar"}));
    EXPECT_NE(aviso.texto.find("ORIGEN"), std::string::npos) << aviso.texto;
    EXPECT_NE(aviso.texto.find("no_existe_tarvelo"), std::string::npos) << aviso.texto;
    EXPECT_EQ(aviso.texto.find(Servidor().clave), std::string::npos) << aviso.texto;
    EXPECT_EQ(plataforma::EstadoFin(), 0);
    for (auto t : TablasVentas) EXPECT_TRUE(Espejo(t).empty()) << t;
    EXPECT_FALSE(f.Label1->isVisible());
}

// The mirror's session killed while the fourth ticket's caption shows: the
// platform's error report, the program ends, the window stays disabled;
// the next start completes the copy.
TEST_F(CopiaVentasProceder, ConexionDelEspejoPerdidaTerminaConElInformeDeError) {
    auto vigilante = Conecta();
    const std::string propia = std::to_string(mysql_thread_id(espejo.Mysql()));
    int matadas = 0;
    alVistazo = [&](const Vistazo& v) {
        if (matadas || v.leyenda.find("\r4 de 6") == std::string::npos) return;
        for (auto& fila : Consulta(vigilante.get(), "SELECT ID FROM information_schema.PROCESSLIST WHERE DB='" +
                                                        espejo.Nombre() + "' AND ID<>" + propia)) {
            Ejecuta(vigilante.get(), "KILL " + *fila[0]);
            ++matadas;
        }
    };
    {
        Respondedor r({"Sí", "Aceptar"});
        frmPrincipal f;
        Procede(f);
        EXPECT_EQ(matadas, 1);
        ASSERT_EQ(r.Titulos(), (std::vector<std::string>{"Proceder", "Error en tiempo de ejecución"}));
        EXPECT_EQ(r.Cajas()[1].icono, QMessageBox::Critical);
        std::cout << "informe: " << r.Cajas()[1].texto << "\n";
        EXPECT_EQ(plataforma::EstadoFin(), 1);
        EXPECT_FALSE(plataforma::Habilitada(f));
        EXPECT_TRUE(f.Label1->isVisible());
        EXPECT_NE(f.Label1->Caption().find("\r4 de 6"), std::string::npos);
    }
    // Whole rows of the first three tickets (7, 6, 5 in Venta order), nothing more.
    const std::string antes[] = {"Id IN (5,6,7)", "IdTicket IN (5,6,7)", "Id BETWEEN 51 AND 73"};
    for (int t = 0; t < 3; ++t)
        EXPECT_EQ(Espejo(TablasVentas[t]), Filas(origen.Mysql(), origen.Nombre(), TablasVentas[t], antes[t]))
            << TablasVentas[t];

    LimpiaEstado();
    vistazos.clear();
    alVistazo = nullptr;
    Respondedor r({"Sí", "Aceptar"});
    frmPrincipal f;
    Procede(f);
    ASSERT_EQ(r.Titulos(), (std::vector<std::string>{"Proceder", "Fin"}));
    for (int t = 0; t < 3; ++t)
        EXPECT_EQ(Espejo(TablasVentas[t]), Filas(origen.Mysql(), origen.Nombre(), TablasVentas[t], EnMarzo[t]))
            << TablasVentas[t];
}

} // namespace
