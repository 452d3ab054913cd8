// The main window on either target: what the start-up, the close and the
// Proceed command do with it. What only Qt's widgets show (geometry, fonts,
// images, keys as Qt delivers them) is in test_frmPrincipal_Qt.cpp.
#include "frmPrincipal.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/Automatizacion.h"
#include "platform/Biblioteca.h"
#include "platform/Fecha.h"
#include "platform/Proceso.h"
#include "platform/gui/Fin.h"
#include "startup/modComun.h"
#include "tests/apoyo/Anotador.h"
#include "tests/apoyo/Inicio.h"

using namespace plataforma;
using prueba::CajaMensaje;

namespace {

class Ventana : public prueba::PruebaVentana {
protected:
    static prueba::Control foco() { return prueba::Foco(); }
};

// ---- composing the paths and the summary

TEST(RutaIni, CarpetaSeparadorNombreYExtension) {
    const std::tuple<const char*, const char*, const char*> casos[] = {
        {"/opt/tpv", "copiaventas", "/opt/tpv/copiaventas.ini"},
        {"/", "copiaventas", "//copiaventas.ini"},
        {"/opt/mi tpv", "copia.ventas", "/opt/mi tpv/copia.ventas.ini"},
    };
    for (const auto& [carpeta, nombre, ruta] : casos) EXPECT_EQ(ComponeRutaIni(carpeta, nombre), ruta);
}

TEST(Resumen, TresLineasConSusEspacios) {
    const std::tuple<const char*, const char*, const char*, const char*> casos[] = {
        {"srv", "tpv", "espejo", " Servidor: srv\r  Base de datos ORIGEN: tpv\r  Base de datos ESPEJO: espejo"},
        {"", "", "", " Servidor: \r  Base de datos ORIGEN: \r  Base de datos ESPEJO: "},
        {" a ", "b c", "", " Servidor:  a \r  Base de datos ORIGEN: b c\r  Base de datos ESPEJO: "},
    };
    for (const auto& [s, o, e, texto] : casos) EXPECT_EQ(ResumenConexiones(s, o, e), texto);
}

// ---- a normal start

TEST_F(Ventana, ArranqueNormal) {
    prueba::Inicio inicio;
    prueba::Respondedor r;
    frmPrincipal f;
    ASSERT_TRUE(prueba::CargaYMuestra(f));
    EXPECT_TRUE(r.Cajas().empty()) << r.Cajas()[0].titulo << ": " << r.Cajas()[0].texto;
    EXPECT_FALSE(ProcesoTerminado());

    EXPECT_EQ(prueba::Mostrado(prueba::De(f)), "Copiar ventas a espejo");
    EXPECT_EQ(foco(), prueba::De(f.mkeFecha(0)));
    EXPECT_EQ(f.RutaIni, inicio.RutaIni());
    EXPECT_EQ(std::filesystem::current_path().string(), CarpetaEjecutable());
    EXPECT_FALSE(f.PrimeraVez);
}

// Enter or an arrow key that moves the focus onto the button shows its
// focus ring as a real Tab does; Enter on the button gives the command.
TEST_F(Ventana, IntroYFlechasLlevanAlBotonConSuAnilloEIntroLoPulsa) {
    using prueba::Tecla;
    const std::pair<const char*, Tecla> casos[] = {{"Tab", Tecla::Tab}, {"Intro", Tecla::Intro}, {"Abajo", Tecla::Abajo}};
    std::optional<prueba::Imagen> conAnillo, sinAnillo;
    for (const auto& [nombre, tecla] : casos) {
        SCOPED_TRACE(nombre);
        prueba::LimpiaEstado();
        prueba::Inicio inicio;
        prueba::Respondedor r({"No"});
        frmPrincipal f;
        ASSERT_TRUE(prueba::CargaYMuestra(f));
        f.mkeFecha(0).Text("05/03/2010");
        f.mkeFecha(1).Text("06/03/2010");
        if (!sinAnillo) sinAnillo = prueba::Foto(f.cmdProceder);
        f.mkeFecha(1).SetFocus();
        prueba::Pulsa(tecla);
        ASSERT_EQ(foco(), f.cmdProceder);
        const prueba::Imagen imagen = prueba::Foto(f.cmdProceder);
        if (!conAnillo) conAnillo = imagen;
        EXPECT_EQ(imagen, conAnillo);
        EXPECT_NE(imagen, sinAnillo);
        prueba::Pulsa(Tecla::Intro);
        EXPECT_EQ(r.Titulos(), std::vector<std::string>{"Proceder"});
        EXPECT_FALSE(ProcesoTerminado());
    }
}

TEST_F(Ventana, ElResumenDeConexiones) {
    struct Caso {
        const char* nombre;
        std::string origen, espejo, servidor;
    };
    const Caso casos[] = {
        {"con nombres", "ventas_tpv", "ventas_espejo", "127.0.0.1"},
        {"vacíos", "DATO VACÍO", "DATO VACÍO", "DATO VACÍO"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        prueba::LimpiaEstado();
        prueba::Inicio inicio(false, c.origen, c.espejo);
        inicio.EscribeIni("[Conexión]\nRuta de Tarvelo=" + inicio.CarpetaTarvelo() +
                          "\n[Origen]\nBase de datos=" + c.origen + "\nPuerto=1\nServidor=" + c.servidor +
                          "\nUsuario=nadie\n[Espejo]\nBase de datos=" + c.espejo + "\n");
        prueba::Respondedor r;
        frmPrincipal f;
        ASSERT_TRUE(prueba::CargaYMuestra(f));
        auto valor = [](const std::string& v) { return v == "DATO VACÍO" ? std::string() : v; };
        const std::string esperado = " Servidor: " + valor(c.servidor) + "\r  Base de datos ORIGEN: " +
                                     valor(c.origen) + "\r  Base de datos ESPEJO: " + valor(c.espejo);
        EXPECT_EQ(f.Label3->Caption(), esperado);
        std::string mostrado = esperado;
        std::replace(mostrado.begin(), mostrado.end(), '\r', '\n');
        EXPECT_EQ(prueba::Mostrado(prueba::De(*f.Label3)), mostrado);
        EXPECT_TRUE(r.Cajas().empty());
    }
}

TEST_F(Ventana, TabYMayusTabDanLaVuelta) {
    prueba::Inicio inicio;
    prueba::Respondedor r;
    frmPrincipal f;
    ASSERT_TRUE(prueba::CargaYMuestra(f));
    const prueba::Control adelante[] = {prueba::De(f.mkeFecha(1)), f.cmdProceder, prueba::De(f.mkeFecha(0)), prueba::De(f.mkeFecha(1))};
    for (prueba::Control w : adelante) {
        prueba::Pulsa(prueba::Tecla::Tab);
        EXPECT_EQ(foco(), w);
    }
    const prueba::Control atras[] = {prueba::De(f.mkeFecha(0)), f.cmdProceder, prueba::De(f.mkeFecha(1)), prueba::De(f.mkeFecha(0))};
    for (prueba::Control w : atras) {
        prueba::Pulsa(prueba::Tecla::Tab, true);
        EXPECT_EQ(foco(), w);
    }
    EXPECT_TRUE(r.Cajas().empty());
}

TEST_F(Ventana, SoloLaPrimeraActivacionMueveElFoco) {
    prueba::Inicio inicio;
    prueba::Respondedor r;
    frmPrincipal f;
    f.Carga();
    ASSERT_FALSE(ProcesoTerminado());
    auto anotador = prueba::Anota(modComun::ObjLibMKRA);
    ASSERT_EQ(foco(), nullptr);
    f.Muestra();
    ASSERT_TRUE(prueba::Activa(f));
    EXPECT_EQ(foco(), prueba::De(f.mkeFecha(0)));
    ASSERT_EQ(anotador->Llamadas.size(), 1u);
    EXPECT_EQ(anotador->Llamadas[0], prueba::LibMKRAAnotador::ResaltaDe(&f.mkeFecha(0)));

    prueba::DaFoco(f.cmdProceder);
    prueba::OtraVentana otra;
    ASSERT_TRUE(otra.Activa());
    ASSERT_TRUE(prueba::Activa(f));
    EXPECT_EQ(foco(), f.cmdProceder);
    EXPECT_EQ(anotador->Llamadas.size(), 1u);
}

// ---- failed creations

struct CasoAlerta {
    const char* nombre;
    std::vector<std::string> retiradas;
    std::vector<std::string> alertas;  // classes named, in order
    bool informe;                      // the error report follows, no window
};

std::string TextoAlerta(const std::string& clase) {
    return "Error nº 429, No se puede crear el objeto \"mktv5." + clase +
           "\": la clase no está registrada\nIntentanto crear \"mktv5." + clase + "\"";
}

TEST_F(Ventana, UnaAlertaPorClaseQueFalta) {
    const CasoAlerta casos[] = {
        {"DeMonedas", {"mktv5.DeMonedas"}, {"DeMonedas"}, false},
        {"las cuatro que nadie llama",
         {"mktv5.DeMonedas", "mktv5.DeAyudaTv", "mktv5.DeEquipo", "mktv5.DeArchivos"},
         {"DeAyudaTv", "DeArchivos", "DeEquipo", "DeMonedas"},
         false},
        {"libMKRA", {"mktv5.libMKRA"}, {"libMKRA"}, true},
        {"BasesDD", {"mktv5.BasesDD"}, {"BasesDD", "BasesDD"}, true},
        {"DelRegistro", {"mktv5.DelRegistro"}, {"DelRegistro"}, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        prueba::LimpiaEstado();
        for (const auto& n : c.retiradas) RetiraClase(n);
        prueba::Inicio inicio;
        prueba::Respondedor r;
        frmPrincipal f;
        const bool mostrada = prueba::CargaYMuestra(f);
        const size_t esperadas = c.alertas.size() + (c.informe ? 1 : 0);
        ASSERT_EQ(r.Cajas().size(), esperadas);
        for (size_t i = 0; i < c.alertas.size(); ++i) {
            const CajaMensaje& caja = r.Cajas()[i];
            EXPECT_EQ(caja.titulo, "Alerta");
            EXPECT_EQ(caja.texto, TextoAlerta(c.alertas[i]));
            EXPECT_EQ(caja.icono, prueba::Icono::Critico);
            EXPECT_EQ(caja.botones, std::vector<std::string>{"Aceptar"});
        }
        if (c.informe) {
            EXPECT_FALSE(mostrada);
            EXPECT_FALSE(prueba::Visible(prueba::De(f)));
            EXPECT_EQ(r.Cajas().back().titulo, "Error en tiempo de ejecución");
            EXPECT_NE(r.Cajas().back().texto.find("nº 91:"), std::string::npos) << r.Cajas().back().texto;
            EXPECT_EQ(EstadoFin(), 1);
        } else {
            EXPECT_TRUE(mostrada);
            EXPECT_FALSE(ProcesoTerminado());
            EXPECT_EQ(foco(), prueba::De(f.mkeFecha(0)));
            EXPECT_EQ(f.Label3->Caption().substr(0, 11), " Servidor: ");
        }
    }
}

TEST_F(Ventana, SinBibliotecaElInformeVaPrimero) {
    prueba::CarpetaTemporal vacia;
    FijaCarpetaComponentes(vacia.Ruta());
    prueba::Inicio inicio;
    prueba::Respondedor r;
    frmPrincipal f;
    EXPECT_FALSE(prueba::CargaYMuestra(f));
    ASSERT_EQ(r.Cajas().size(), 1u);
    EXPECT_EQ(r.Cajas()[0].titulo, "Error en tiempo de ejecución");
    EXPECT_EQ(r.Cajas()[0].icono, prueba::Icono::Critico);
    // The library by its file name and where it must lie, then what to do.
    const std::string Biblioteca = biblioteca::Archivo("mktv5");
    const std::string& texto = r.Cajas()[0].texto;
    const std::string principio = "Se ha producido el error nº 429:\nNo se puede crear el objeto \"mktv5.BasesDD\": no se "
                               "puede cargar la biblioteca de componentes " + Biblioteca + ", que debe estar en la "
                               "carpeta del programa, " + vacia.Ruta() + " (";
    EXPECT_EQ(texto.substr(0, principio.size()), principio);
    const std::string final = ")\n\nInstale de nuevo el programa: la biblioteca de componentes " + Biblioteca + " debe "
                              "estar en la carpeta del programa.\n\nEl programa se cerrará.";
    EXPECT_TRUE(texto.ends_with(final)) << texto;
    EXPECT_EQ(texto.find("ActiveX"), std::string::npos);
    EXPECT_EQ(EstadoFin(), 1);
    EXPECT_FALSE(prueba::Visible(prueba::De(f)));
}

TEST_F(Ventana, SinInstalacionTerminaSinMostrarse) {
    prueba::Inicio inicio;
    prueba::CarpetaTemporal otra;
    inicio.EscribeIni("[Conexión]\nRuta de Tarvelo=" + otra.Ruta() + "\n");
    prueba::Respondedor r;
    frmPrincipal f;
    EXPECT_FALSE(prueba::CargaYMuestra(f));
    EXPECT_EQ(r.Titulos(), std::vector<std::string>{"Atención"});
    EXPECT_EQ(EstadoFin(), 2);  // not the status of a finished run
    EXPECT_FALSE(prueba::Visible(prueba::De(f)));
    // Neither the boxes were prepared nor the summary written.
    EXPECT_EQ(f.mkeFecha(0).Mask(), "");
    EXPECT_EQ(f.Label3->Caption(), "");
    EXPECT_TRUE(modComun::ObjLibMKRA.Vacio());
}

// ---- the end

template <class T>
void Vigila(plataforma::Ref<T>& holder, const std::string& nombre, std::vector<std::string>& liberados) {
    std::shared_ptr<T> real = holder.compartido();
    ASSERT_TRUE(real);
    T* p = real.get();
    holder = plataforma::Ref<T>(std::shared_ptr<T>(p, [real, nombre, &liberados](T*) mutable {
        liberados.push_back(nombre);
        real.reset();
    }));
}

TEST_F(Ventana, CerrarLaVentanaLiberaEnOrdenYTermina) {
    prueba::Inicio inicio;
    prueba::Respondedor r;
    frmPrincipal f;
    ASSERT_TRUE(prueba::CargaYMuestra(f));
    std::vector<std::string> liberados;
    using namespace modComun;
    Vigila(ObjLibMKRA, "libMKRA", liberados);
    Vigila(BaseOrigen, "BasesDD", liberados);
    Vigila(ObjDeAyudaTv, "DeAyudaTv", liberados);
    Vigila(ObjDeArchivos, "DeArchivos", liberados);
    Vigila(ObjDeEquipo, "DeEquipo", liberados);
    Vigila(ObjDeMonedas, "DeMonedas", liberados);
    Vigila(ObjDelRegistro, "DelRegistro", liberados);
    Vigila(ObjUtilerias, "Utilerias", liberados);
    // Watched without a reference of its own: reading the holder after the
    // close would make a new object and hide a release.
    const std::weak_ptr<mktv5::BasesDD> espejo = f.BaseEspejo().compartido();
    prueba::Cierra(f);
    EXPECT_EQ(liberados, (std::vector<std::string>{"libMKRA", "BasesDD", "DeAyudaTv", "DeArchivos",
                                                   "DeEquipo", "DeMonedas", "DelRegistro", "Utilerias"}));
    EXPECT_TRUE(r.Cajas().empty());
    EXPECT_EQ(EstadoFin(), 0);
    EXPECT_FALSE(espejo.expired());  // the mirror object goes with the process
    // Nothing runs after the end: a range that passes asks nothing.
    f.mkeFecha(0).Text("05/03/2010");
    f.mkeFecha(1).Text("06/03/2010");
    prueba::Clic(f.cmdProceder);
    EXPECT_TRUE(r.Cajas().empty());
}

TEST_F(Ventana, BaseEspejoSeHaceSolaAlLeerla) {
    frmPrincipal f;
    EXPECT_FALSE(f.BaseEspejo().Vacio());
    mktv5::BasesDD* primera = f.BaseEspejo().get();
    EXPECT_EQ(f.BaseEspejo().get(), primera);
    f.BaseEspejo().Libera();
    EXPECT_FALSE(f.BaseEspejo().Vacio());
}

} // namespace

// ---- the date range and the Proceed command

namespace fechas {
using Llamada = prueba::LibMKRAAnotador::Llamada;
using prueba::LibMKRAAnotador;

const plataforma::ControlTexto* caja(frmPrincipal& f, int i) { return &f.mkeFecha(static_cast<int16_t>(i)); }

TEST_F(Ventana, PreparaFechasFormatoYMascaraCajaPorCaja) {
    prueba::Inicio inicio;
    prueba::Respondedor r;
    frmPrincipal f;
    ASSERT_TRUE(prueba::CargaYMuestra(f));
    for (int16_t i = 0; i < 2; ++i) {
        EXPECT_EQ(f.mkeFecha(i).Format(), modComun::ObjLibMKRA->FormatoFecha());
        EXPECT_EQ(f.mkeFecha(i).Mask(), modComun::ObjLibMKRA->MascaraFecha());
        EXPECT_EQ(f.mkeFecha(i).Text(), "__/__/____");
    }
    auto a = prueba::Anota(modComun::ObjLibMKRA);
    a->Numera = true;
    f.PreparaFechas();
    std::vector<std::string> llamadas;
    for (const auto& l : a->Llamadas) llamadas.push_back(l.que);
    EXPECT_EQ(llamadas, (std::vector<std::string>{"FormatoFecha", "MascaraFecha", "FormatoFecha", "MascaraFecha"}));
    EXPECT_EQ(f.mkeFecha(0).Format(), "F1");
    EXPECT_EQ(f.mkeFecha(0).Mask(), "M2");
    EXPECT_EQ(f.mkeFecha(1).Format(), "F3");
    EXPECT_EQ(f.mkeFecha(1).Mask(), "M4");
}

// The date test of the command, against the utility's query date: every
// text that passes gives a date there.
TEST_F(Ventana, LaPruebaDeFechaYFechaSQLCoinciden) {
    auto mkra = Como<mktv5::libMKRA>(CreaObjetoPorNombre("mktv5.libMKRA"));
    const std::tuple<const char*, bool, const char*> casos[] = {
        {"05/03/2010", true, "2010-03-05"}, {"29/02/2012", true, "2012-02-29"},
        {"31/12/9999", true, "9999-12-31"}, {"01/01/0001", true, "0001-01-01"},
        {"29/02/2011", false, ""},          {"31/04/2010", false, ""},
        {"00/01/2010", false, ""},          {"05/13/2010", false, ""},
        {"05/03/20__", false, ""},          {"__/__/____", false, ""},
        {"", false, ""},                    {"5/3/2010", false, ""},
    };
    for (const auto& [texto, pasa, sql] : casos) {
        SCOPED_TRACE(texto);
        EXPECT_EQ(EsFecha(texto), pasa);
        if (pasa) {
            EXPECT_EQ(mkra->FechaSQL(texto), sql);
        }
    }
}

TEST_F(Ventana, NoDejaTodoComoEstaba) {
    prueba::Inicio inicio;
    prueba::Respondedor r({"No", "No"});
    frmPrincipal f;
    ASSERT_TRUE(prueba::CargaYMuestra(f));
    f.mkeFecha(0).Text("10/03/2010");
    f.mkeFecha(1).Text("05/03/2010");  // later start than end: passes
    prueba::Clic(f.cmdProceder);
    ASSERT_EQ(r.Cajas().size(), 1u);
    const CajaMensaje& caja = r.Cajas()[0];
    EXPECT_EQ(caja.titulo, "Proceder");
    EXPECT_EQ(caja.texto, "¿Desea proceder a copiar información de ventas?");
    EXPECT_EQ(caja.icono, prueba::Icono::Pregunta);
    EXPECT_EQ(caja.botones, (std::vector<std::string>{"Sí", "No"}));
    EXPECT_EQ(caja.porDefecto, "No");
    EXPECT_TRUE(caja.modal);
    EXPECT_TRUE(prueba::Habilitada(f));
    EXPECT_FALSE(prueba::Visible(prueba::De(*f.Label1)));
    EXPECT_EQ(f.mkeFecha(0).Text(), "10/03/2010");
    EXPECT_EQ(f.mkeFecha(1).Text(), "05/03/2010");
    EXPECT_FALSE(ProcesoTerminado());
    EXPECT_FALSE(modComun::ObjLibMKRA.Vacio());
}

// Proceed through the access key (on Qt the button's click then comes from
// its own press animation).
TEST_F(Ventana, LaTeclaDeAccesoPregunta) {
    prueba::Inicio inicio;
    prueba::Respondedor r({"No"});
    frmPrincipal f;
    ASSERT_TRUE(prueba::CargaYMuestra(f));
    f.mkeFecha(0).Text("10/03/2010");
    f.mkeFecha(1).Text("05/03/2010");
    ASSERT_TRUE(prueba::Activa(f));
    prueba::PulsaAlt('p');
    EXPECT_TRUE(prueba::EsperaA([&] { return r.Cajas().size() == 1; }));
    EXPECT_EQ(r.Titulos(), (std::vector<std::string>{"Proceder"}));
    EXPECT_FALSE(ProcesoTerminado());
}

// What the copy sees of the window while it runs.
class VentanaObservada : public frmPrincipal {
public:
    std::vector<bool> habilitada;
    bool cierraAlEmpezar = false;  // a close request waiting once the copy has begun
    void Label1Visible(bool visible) override {
        habilitada.push_back(prueba::Habilitada(*this));
        if (visible && cierraAlEmpezar) prueba::Encola([this] { prueba::Cierra(*this); });
        frmPrincipal::Label1Visible(visible);
    }
    void DoEvents() override {
        habilitada.push_back(prueba::Habilitada(*this));
        frmPrincipal::DoEvents();
    }
};

TEST_F(Ventana, SiCopiaConLaVentanaApagadaYTermina) {
    const std::pair<const char*, const char*> rangos[] = {
        {"05/03/2010", "06/03/2010"},
        {"10/03/2010", "05/03/2010"},  // start after end: nothing to copy
    };
    for (const auto& [desde, hasta] : rangos) {
        SCOPED_TRACE(desde);
        prueba::LimpiaEstado();
        prueba::Inicio inicio(true);
        prueba::Respondedor r({"Sí", "Aceptar"});
        std::vector<bool> habilitadaEnCaja;
        VentanaObservada f;
        r.AlMostrarse = [&](const CajaMensaje&) { habilitadaEnCaja.push_back(prueba::Habilitada(f)); };
        ASSERT_TRUE(prueba::CargaYMuestra(f));
        auto a = prueba::Anota(modComun::ObjLibMKRA);
        f.mkeFecha(0).Text(desde);
        f.mkeFecha(1).Text(hasta);
        prueba::Clic(f.cmdProceder);
        ASSERT_EQ(r.Titulos(), (std::vector<std::string>{"Proceder", "Fin"}));
        EXPECT_EQ(a->Llamadas, std::vector<Llamada>{});  // no focus moved into a box on the way
        const CajaMensaje& fin = r.Cajas()[1];
        EXPECT_EQ(fin.texto, "Proceso terminado");
        EXPECT_EQ(fin.icono, prueba::Icono::Informacion);
        EXPECT_EQ(fin.botones, std::vector<std::string>{"Aceptar"});
        EXPECT_EQ(habilitadaEnCaja, (std::vector<bool>{true, true}));
        ASSERT_FALSE(f.habilitada.empty());
        EXPECT_EQ(f.habilitada, std::vector<bool>(f.habilitada.size(), false));
        EXPECT_EQ(EstadoFin(), 0);
        EXPECT_TRUE(modComun::ObjLibMKRA.Vacio());
        EXPECT_TRUE(modComun::BaseOrigen.Vacio());
        EXPECT_EQ(prueba::Escalar(inicio.Espejo()->Mysql(), "SELECT COUNT(*) FROM tickets"), "0");
    }
}

// The darkest colour of a picture: the core of its text.
uint32_t masOscuro(const prueba::Imagen& imagen) {
    auto gris = [](uint32_t c) { return ((c >> 16 & 0xFF) * 11 + (c >> 8 & 0xFF) * 16 + (c & 0xFF) * 5) / 32; };
    uint32_t oscuro = 0xFFFFFF;
    for (uint32_t c : imagen.pixeles)
        if (gris(c) < gris(oscuro)) oscuro = c;
    return oscuro;
}

// While the copy lets events in, the operator types and clicks into the
// window: nothing reaches it, and the progress keeps the text colour.
class VentanaTocada : public frmPrincipal {
public:
    std::vector<uint32_t> colorDelProgreso;
    void DoEvents() override {
        if (!Label1->Caption().empty()) colorDelProgreso.push_back(masOscuro(prueba::Foto(prueba::De(*Label1))));
        prueba::Teclea("1");
        prueba::ClicEn(prueba::De(mkeFecha(1)));
        prueba::Pulsa(prueba::Tecla::Suprimir);
        prueba::ClicEn(cmdProceder);
        prueba::PulsaAlt('p');
        frmPrincipal::DoEvents();
    }
};

TEST_F(Ventana, DuranteLaCopiaNadaEntraYElProgresoSeLee) {
    prueba::Inicio inicio(true);
    inicio.Origen()->Ejecuta("INSERT INTO tickets VALUES (1, '2010-03-05', 1523), (2, '2010-03-06', 1524)");
    prueba::Respondedor r({"Sí", "Aceptar"});
    VentanaTocada f;
    ASSERT_TRUE(prueba::CargaYMuestra(f));
    f.mkeFecha(0).Text("05/03/2010");
    f.mkeFecha(1).Text("06/03/2010");
    f.mkeFecha(1).SetFocus();
    auto a = prueba::Anota(modComun::ObjLibMKRA);
    prueba::Clic(f.cmdProceder);
    EXPECT_EQ(r.Titulos(), (std::vector<std::string>{"Proceder", "Fin"}));
    EXPECT_EQ(a->Llamadas, std::vector<prueba::LibMKRAAnotador::Llamada>{});
    EXPECT_EQ(f.mkeFecha(0).Text(), "05/03/2010");
    EXPECT_EQ(f.mkeFecha(1).Text(), "06/03/2010");
    EXPECT_EQ(f.colorDelProgreso, std::vector<uint32_t>(2, prueba::ColorDelTexto(f)));
    EXPECT_EQ(prueba::Escalar(inicio.Espejo()->Mysql(), "SELECT COUNT(*) FROM tickets"), "2");
}

// A close request while the copy lets events in ends the process there.
TEST_F(Ventana, CerrarDuranteLaCopiaTerminaAhi) {
    prueba::Inicio inicio(true);
    inicio.Origen()->Ejecuta("INSERT INTO tickets VALUES (1, '2010-03-05', 1523)");
    prueba::Respondedor r({"Sí"});
    VentanaObservada f;
    f.cierraAlEmpezar = true;
    ASSERT_TRUE(prueba::CargaYMuestra(f));
    f.mkeFecha(0).Text("05/03/2010");
    f.mkeFecha(1).Text("06/03/2010");
    prueba::Clic(f.cmdProceder);
    EXPECT_EQ(r.Titulos(), std::vector<std::string>{"Proceder"});
    EXPECT_EQ(EstadoFin(), 4);  // the copy did not finish
    EXPECT_TRUE(modComun::ObjLibMKRA.Vacio());
    // Nothing ran after the end: the ticket's insert, enabling the window.
    EXPECT_EQ(prueba::Escalar(inicio.Espejo()->Mysql(), "SELECT COUNT(*) FROM tickets"), "0");
    EXPECT_FALSE(prueba::Habilitada(f));
}

TEST_F(Ventana, CadaTeclaLlegaUnaVezALaUtilidad) {
    prueba::Inicio inicio;
    prueba::Respondedor r;
    frmPrincipal f;
    ASSERT_TRUE(prueba::CargaYMuestra(f));
    ASSERT_EQ(foco(), prueba::De(f.mkeFecha(0)));
    auto a = prueba::Anota(modComun::ObjLibMKRA);
    std::vector<Llamada> esperadas;
    auto digitos = [&](const char* texto) {
        for (const char* c = texto; *c; ++c) {
            esperadas.push_back(LibMKRAAnotador::TeclasDe(*c, *c));
            esperadas.push_back(LibMKRAAnotador::EnterDe(*c, *c));
        }
        prueba::Teclea(texto);
    };

    prueba::Teclea("a");  // a letter the mask refuses
    esperadas.push_back(LibMKRAAnotador::TeclasDe('A', 'A'));
    esperadas.push_back(LibMKRAAnotador::EnterDe('a', 'a'));
    EXPECT_EQ(f.mkeFecha(0).Text(), "__/__/____");
    digitos("05032010");
    EXPECT_EQ(f.mkeFecha(0).Text(), "05/03/2010");

    prueba::Pulsa(prueba::Tecla::Intro);  // Enter moves on; the box does not act on it
    esperadas.push_back(LibMKRAAnotador::TeclasDe(13, 13));
    esperadas.push_back(LibMKRAAnotador::EnterDe(13, 0));
    esperadas.push_back(LibMKRAAnotador::ResaltaDe(caja(f, 1)));
    EXPECT_EQ(foco(), prueba::De(f.mkeFecha(1)));
    EXPECT_EQ(f.mkeFecha(0).Text(), "05/03/2010");

    digitos("10032010");
    EXPECT_EQ(f.mkeFecha(1).Text(), "10/03/2010");

    prueba::Pulsa(prueba::Tecla::Arriba);  // back to the start box, its text selected
    esperadas.push_back(LibMKRAAnotador::TeclasDe(38, 0));
    esperadas.push_back(LibMKRAAnotador::ResaltaDe(caja(f, 0)));
    EXPECT_EQ(foco(), prueba::De(f.mkeFecha(0)));
    EXPECT_EQ(f.mkeFecha(0).SelStart(), 0);
    EXPECT_EQ(f.mkeFecha(0).SelLength(), 10);

    prueba::Pulsa(prueba::Tecla::Abajo);
    esperadas.push_back(LibMKRAAnotador::TeclasDe(40, 0));
    esperadas.push_back(LibMKRAAnotador::ResaltaDe(caja(f, 1)));
    EXPECT_EQ(foco(), prueba::De(f.mkeFecha(1)));

    prueba::Pulsa(prueba::Tecla::Izquierda);  // a key the utility leaves alone: the box moves its cursor
    esperadas.push_back(LibMKRAAnotador::TeclasDe(37, 37));
    EXPECT_EQ(f.mkeFecha(1).SelLength(), 0);

    prueba::Pulsa(prueba::Tecla::Intro);
    esperadas.push_back(LibMKRAAnotador::TeclasDe(13, 13));
    esperadas.push_back(LibMKRAAnotador::EnterDe(13, 0));
    EXPECT_EQ(foco(), f.cmdProceder);

    prueba::ClicEn(prueba::De(f.mkeFecha(0)));  // the operator's own focus move
    esperadas.push_back(LibMKRAAnotador::ResaltaDe(caja(f, 0)));
    EXPECT_EQ(foco(), prueba::De(f.mkeFecha(0)));

    EXPECT_EQ(a->Llamadas, esperadas);
    EXPECT_TRUE(r.Cajas().empty());
}

} // namespace fechas
