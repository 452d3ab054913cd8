// This test runs from a folder of its own (see CMakeLists), so the
// point-of-sale installation "beside the executable" is its file alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "frmPrincipal.h"
#include "platform/Automatizacion.h"
#include "platform/Biblioteca.h"
#include "platform/Error.h"
#include "platform/Proceso.h"
#include "platform/Ruta.h"
#include "platform/gui/Fin.h"
#include "startup/DatosTarvelo.h"
#include "startup/modComun.h"
#include "tests/apoyo/Ventanas.h"
#include "tests/apoyo/Grabadores.h"

using prueba::EscribeArchivo;
using prueba::LeeArchivo;

namespace {

struct Datos {
    std::string servidor, usuario, contrasena;
    int32_t puerto;
    bool operator==(const Datos&) const = default;
};
Datos De(mktv5::BasesDD& b) { return {b.Servidor(), b.Usuario(), b.Contrasena(), b.Puerto()}; }

const std::string Sep(1, plataforma::SeparadorCarpeta);
const std::string UsuarioDefecto = COPIAVENTAS_USUARIO_DEFECTO;
const std::string ClaveDefecto = COPIAVENTAS_CLAVE_DEFECTO;

class DatosTarvelo : public prueba::PruebaVentana {
protected:
    void SetUp() override {
        PruebaVentana::SetUp();
        // The component library stays in the build's bin folder.
        plataforma::FijaCarpetaComponentes(CARPETA_COMPONENTES);
        Exe = plataforma::CarpetaEjecutable();
        JuntoAlPrograma = Exe + Sep + "tarvelo.conf";
        std::filesystem::remove(JuntoAlPrograma);
        RutaIni = carpeta_ / "copiaventas.ini";
        Otra = carpeta_ / "tarvelo";
        std::filesystem::create_directory(Otra);
        cifra_ = prueba::Crea<mktv5::Utilerias>("Utilerias");
        std::filesystem::current_path("/");
    }
    void TearDown() override {
        std::filesystem::remove(JuntoAlPrograma);
        PruebaVentana::TearDown();
    }
    const std::vector<prueba::CajaMensaje>& Mensajes() const { return respondedor_->Cajas(); }
    // A new answerer, with nothing recorded yet.
    void OlvidaMensajes() { respondedor_ = std::make_unique<prueba::Respondedor>(); }

    // The settings file names the other folder as the installation.
    void ApuntaAOtra(const std::string& espacios = "") {
        EscribeArchivo(RutaIni, "[Conexión]\nRuta de Tarvelo=" + espacios + Otra + espacios + "\n");
    }
    std::string Cifra(const std::string& t) { return cifra_->Encripta(t); }
    std::string Descifra(const std::string& t) { return cifra_->DesEncripta(t); }

    // The store file against what it should hold, line by line; "{cifrado:x}"
    // stands for a value that deciphers to x and is not x itself.
    void CompruebaAlmacen(const std::string& ruta, const std::string& esperado) {
        if (esperado.find("{cifrado:") == std::string::npos) {
            EXPECT_EQ(LeeArchivo(ruta), esperado);
            return;
        }
        std::istringstream real(LeeArchivo(ruta).value_or("")), espera(esperado);
        std::string r, e;
        int n = 0;
        while (std::getline(espera, e)) {
            ++n;
            ASSERT_TRUE(std::getline(real, r)) << "falta la línea " << n << ": " << e;
            auto marca = e.find("{cifrado:");
            if (marca == std::string::npos) {
                EXPECT_EQ(r, e) << "línea " << n;
                continue;
            }
            const std::string plano = e.substr(marca + 9, e.size() - marca - 10);
            ASSERT_EQ(r.substr(0, marca), e.substr(0, marca)) << "línea " << n;
            const std::string valor = r.substr(marca);
            EXPECT_NE(valor, plano) << "línea " << n << " en claro";
            EXPECT_EQ(Descifra(valor), plano) << "línea " << n;
        }
        EXPECT_FALSE(std::getline(real, r)) << "línea de más: " << r;
    }

    std::string Exe, JuntoAlPrograma, RutaIni, Otra;
    prueba::CarpetaTemporal carpeta_;

private:
    plataforma::Ref<mktv5::Utilerias> cifra_;
    std::unique_ptr<prueba::Respondedor> respondedor_ = std::make_unique<prueba::Respondedor>();
};

std::string Atencion(const std::string& rutaIni, const std::string& carpeta) {
    return "En el archivo de configuración (" + rutaIni + ")\nde este programa debe indicarse la "
           "ruta correcta de Tarvelo\nRuta indicada e incorrecta: " + carpeta;
}

} // namespace

// No settings file and the installation beside the executable: the folder is
// written and start-up goes on, without a message.
TEST_F(DatosTarvelo, SinArchivoYLaInstalacionJuntoAlPrograma) {
    EscribeArchivo(JuntoAlPrograma, "servidor=caja1\n");
    ASSERT_TRUE(modComun::IniciaEntorno(RutaIni));
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_EQ(LeeArchivo(RutaIni), prueba::ComoArchivoNuevo("[Conexión]\nRuta de Tarvelo=" + Exe + "\n"));
    EXPECT_EQ(std::filesystem::current_path().string(), Exe);
    EXPECT_EQ(De(*modComun::BaseOrigen), (Datos{"caja1", UsuarioDefecto, ClaveDefecto, 3306}));
}

// No settings file and the installation elsewhere: the message names the
// executable's folder, nothing else is touched, and once the operator puts
// the right folder in the file the next start finds it.
TEST_F(DatosTarvelo, SinArchivoYLaInstalacionEnOtraCarpeta) {
    const std::string almacen = Otra + Sep + "tarvelo.conf";
    EscribeArchivo(almacen, "servidor=caja2\n");
    EXPECT_FALSE(modComun::IniciaEntorno(RutaIni));
    ASSERT_EQ(Mensajes().size(), 1u);
    EXPECT_EQ(Mensajes()[0].titulo, "Atención");
    EXPECT_EQ(Mensajes()[0].texto, Atencion(RutaIni, Exe));
    EXPECT_EQ(Mensajes()[0].icono, prueba::Icono::Critico);
    EXPECT_EQ(Mensajes()[0].botones, std::vector<std::string>{"Aceptar"});
    EXPECT_EQ(LeeArchivo(RutaIni), prueba::ComoArchivoNuevo("[Conexión]\nRuta de Tarvelo=" + Exe + "\n"));
    EXPECT_EQ(LeeArchivo(almacen), "servidor=caja2\n");
    auto nuevo = prueba::Crea<mktv5::BasesDD>("BasesDD");
    EXPECT_EQ(De(*modComun::BaseOrigen), De(*nuevo));

    modComun::LiberaObjetos();
    OlvidaMensajes();
    ApuntaAOtra();
    ASSERT_TRUE(modComun::IniciaEntorno(RutaIni));
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_EQ(modComun::BaseOrigen->Servidor(), "caja2");
    EXPECT_EQ(LeeArchivo(RutaIni), "[Conexión]\nRuta de Tarvelo=" + Otra + "\n");
}

// The folder is used, and shown, without its surrounding spaces; the marker
// of the settings file means nothing here.
TEST_F(DatosTarvelo, RutaDeTarveloLeidaSinEspacios) {
    EscribeArchivo(Otra + Sep + "tarvelo.conf", "servidor=caja3\n");
    ApuntaAOtra("   ");
    ASSERT_TRUE(modComun::IniciaEntorno(RutaIni));
    EXPECT_EQ(modComun::BaseOrigen->Servidor(), "caja3");
    modComun::LiberaObjetos();

    struct Caso {
        std::string linea, carpeta;
    } casos[] = {{"  " + Otra + "/nada  ", Otra + "/nada"}, {" DATO VACÍO ", "DATO VACÍO"}};
    for (const auto& c : casos) {
        OlvidaMensajes();
        const std::string antes = "[Conexión]\nRuta de Tarvelo=" + c.linea + "\n";
        EscribeArchivo(RutaIni, antes);
        EXPECT_FALSE(modComun::IniciaEntorno(RutaIni));
        ASSERT_EQ(Mensajes().size(), 1u);
        EXPECT_EQ(Mensajes()[0].texto, Atencion(RutaIni, c.carpeta));
        EXPECT_EQ(LeeArchivo(RutaIni), antes);
        modComun::LiberaObjetos();
    }
}

// The store before and after one start, and what BaseOrigen then holds.
TEST_F(DatosTarvelo, EntradasDelAlmacen) {
    const std::string almacen = Otra + Sep + "tarvelo.conf";
    const std::string usuario = "MySQLUsuario=" + Cifra("cajero") + "\n";
    const std::string clave = "MySQLPassword=" + Cifra("clave1") + "\n";
    const std::string resto = "MySQLServer=caja1\n" + usuario + clave;
    const Datos cajero{"caja1", "cajero", "clave1", 3306};
    const std::string rellenos =
        "MySQLUsuario={cifrado:" + UsuarioDefecto + "}\nMySQLPassword={cifrado:" + ClaveDefecto + "}\n";
    const Datos porDefecto{"caja1", UsuarioDefecto, ClaveDefecto, 3306};
    struct Caso {
        std::string nombre, antes, despues;
        Datos origen;
    } casos[] = {
        {"vacío salvo servidor", "servidor=caja1\n",
         "servidor=caja1\nMySQLPuerto=3306\nMySQLServer=caja1\n" + rellenos, porDefecto},
        {"MySQLPuerto de 0", "MySQLPuerto=0\n" + resto, "MySQLPuerto=3306\n" + resto, cajero},
        {"MySQLPuerto que no es número", "MySQLPuerto=abc\n" + resto, "MySQLPuerto=3306\n" + resto, cajero},
        {"MySQLPuerto que empieza por 0", "MySQLPuerto=0abc\n" + resto, "MySQLPuerto=3306\n" + resto, cajero},
        {"MySQLPuerto en blanco", "MySQLPuerto=  \n" + resto, "MySQLPuerto=3306\n" + resto, cajero},
        {"MySQLServer y servidor en blanco", "MySQLPuerto=3306\nMySQLServer=\nservidor=  \n" + usuario + clave,
         "MySQLPuerto=3306\nMySQLServer=  \nservidor=  \n" + usuario + clave, {"  ", "cajero", "clave1", 3306}},
        {"entradas de solo espacios",
         "MySQLPuerto=3306\nMySQLServer=   \nMySQLUsuario=  \nMySQLPassword= \nservidor=caja1\n",
         "MySQLPuerto=3306\nMySQLServer=caja1\n" + rellenos + "servidor=caja1\n", porDefecto},
        {"todo en regla no se reescribe, y los espacios se cargan",
         "# caja 5\r\nMySQLPuerto=3307\r\nMySQLServer=  caja5  \r\nMySQLUsuario=" + Cifra("cajero") +
             "\r\nMySQLPassword=" + Cifra("clave1") + "\r\nservidor=otra\r\n",
         "", {"  caja5  ", "cajero", "clave1", 3307}},
        {"MySQLPuerto con espacios", "MySQLPuerto= 3308 \n" + resto, "MySQLPuerto= 3308 \n" + resto,
         {"caja1", "cajero", "clave1", 3308}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        OlvidaMensajes();
        ApuntaAOtra();
        EscribeArchivo(almacen, c.antes);
        ASSERT_TRUE(modComun::IniciaEntorno(RutaIni));
        EXPECT_TRUE(Mensajes().empty());
        CompruebaAlmacen(almacen, c.despues.empty() ? c.antes : c.despues);
        EXPECT_EQ(De(*modComun::BaseOrigen), c.origen);
        modComun::LiberaObjetos();
    }
}

// A blank "MySQLServer" from a blank "servidor" is filled in again at the
// next start, once "servidor" has a value.
TEST_F(DatosTarvelo, MySQLServerEnBlancoSeRellenaEnElSiguienteArranque) {
    const std::string almacen = Otra + Sep + "tarvelo.conf";
    ApuntaAOtra();
    EscribeArchivo(almacen, "servidor=\n");
    ASSERT_TRUE(modComun::IniciaEntorno(RutaIni));
    EXPECT_EQ(modComun::BaseOrigen->Servidor(), "");
    modComun::LiberaObjetos();

    auto texto = LeeArchivo(almacen).value_or("");
    EscribeArchivo(almacen, "servidor=caja7" + texto.substr(std::string("servidor=").size()));
    ASSERT_TRUE(modComun::IniciaEntorno(RutaIni));
    EXPECT_EQ(modComun::BaseOrigen->Servidor(), "caja7");
    EXPECT_NE(LeeArchivo(almacen).value_or("").find("\nMySQLServer=caja7\n"), std::string::npos);
}

// A "MySQLPuerto" that passes the number test but is no 32-bit integer: the
// error names the key, the store file and the text.
TEST_F(DatosTarvelo, MySQLPuertoQueNoConvierte) {
    const std::string almacen = Otra + Sep + "tarvelo.conf";
    struct Caso {
        std::string valor;
        int32_t numero;
        std::string dice;
    } casos[] = {{"3306abc", 13, "tiene \"3306abc\", que no es un número entero."},
                 {"99999999999", 6, "tiene \"99999999999\", un número fuera del intervalo"},
                 {"3306.5", 13, "tiene \"3306.5\", que no es un número entero."}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        ApuntaAOtra();
        const std::string antes = "MySQLPuerto=" + c.valor + "\nservidor=caja1\n";
        EscribeArchivo(almacen, antes);
        try {
            modComun::IniciaEntorno(RutaIni);
            ADD_FAILURE() << "no hubo error";
        } catch (const plataforma::Error& e) {
            EXPECT_EQ(e.Number(), c.numero);
            EXPECT_EQ(e.Description().rfind("La clave \"MySQLPuerto\" del registro de Tarvelo (" +
                                                almacen + ") " + c.dice, 0),
                      0u) << e.Description();
        }
        EXPECT_EQ(LeeArchivo(almacen).value_or("").find(antes), 0u);
        modComun::LiberaObjetos();
    }
}

namespace {
// The holders filled by hand, with recording wrappers of the real utility
// and store objects, to see each call in its order.
struct Grabados {
    std::shared_ptr<prueba::LibMKRAGrabadora> lib = std::make_shared<prueba::LibMKRAGrabadora>();
    std::shared_ptr<prueba::DelRegistroGrabador> registro =
        std::make_shared<prueba::DelRegistroGrabador>();
    Grabados() {
        modComun::ObjLibMKRA = std::shared_ptr<mktv5::libMKRA>(lib);
        modComun::ObjDelRegistro = std::shared_ptr<mktv5::DelRegistro>(registro);
        modComun::BaseOrigen = prueba::Crea<mktv5::BasesDD>("BasesDD");
        modComun::ObjUtilerias = prueba::Crea<mktv5::Utilerias>("Utilerias");
    }
};
} // namespace

// Every test of the store with a fresh read, then the load, in their order.
TEST_F(DatosTarvelo, OrdenDeLasLlamadasAlAlmacen) {
    const std::string almacen = Otra + Sep + "tarvelo.conf";
    const std::vector<std::string> carga = {"Datos MySQLPassword", "Datos MySQLUsuario",
                                            "Datos MySQLPuerto", "Datos MySQLServer"};
    ApuntaAOtra();
    EscribeArchivo(almacen, "servidor=caja1\n");
    {
        Grabados g;
        ASSERT_TRUE(modComun::CargaDatosTarvelo(RutaIni));
        std::vector<std::string> esperadas = {
            "Buscar " + Otra,      "Datos MySQLPuerto",  "Guarda MySQLPuerto #3306",
            "Datos MySQLServer",   "Datos servidor",     "Guarda MySQLServer",
            "Datos MySQLUsuario",  "Guarda MySQLUsuario", "Datos MySQLPassword",
            "Guarda MySQLPassword"};
        esperadas.insert(esperadas.end(), carga.begin(), carga.end());
        EXPECT_EQ(g.registro->Llamadas, esperadas);
        using L = prueba::LibMKRAGrabadora::Llamada;
        EXPECT_EQ(g.lib->Llamadas, (std::vector<L>{{"Lee", "Conexión", "Ruta de Tarvelo", ""}}));
    }
    modComun::LiberaObjetos();
    {
        Grabados g;
        ASSERT_TRUE(modComun::CargaDatosTarvelo(RutaIni));
        std::vector<std::string> esperadas = {"Buscar " + Otra, "Datos MySQLPuerto",
                                              "Datos MySQLServer", "Datos MySQLUsuario",
                                              "Datos MySQLPassword"};
        esperadas.insert(esperadas.end(), carga.begin(), carga.end());
        EXPECT_EQ(g.registro->Llamadas, esperadas);
    }
}

// A "Ruta de Tarvelo" write that is not kept ends the loop after one write and
// one more read; this run goes on with the executable's folder.
TEST_F(DatosTarvelo, EscrituraDeLaRutaQueNoSeQueda) {
    EscribeArchivo(JuntoAlPrograma, "servidor=caja8\n");
    Grabados g;
    g.lib->PierdeEscrituras = true;
    ASSERT_TRUE(modComun::CargaDatosTarvelo(RutaIni));
    using L = prueba::LibMKRAGrabadora::Llamada;
    EXPECT_EQ(g.lib->Llamadas, (std::vector<L>{{"Lee", "Conexión", "Ruta de Tarvelo", ""},
                                              {"Escribe", "Conexión", "Ruta de Tarvelo", Exe},
                                              {"Lee", "Conexión", "Ruta de Tarvelo", ""}}));
    ASSERT_FALSE(g.registro->Llamadas.empty());
    EXPECT_EQ(g.registro->Llamadas[0], "Buscar " + Exe);
    EXPECT_EQ(modComun::BaseOrigen->Servidor(), "caja8");
    EXPECT_EQ(LeeArchivo(RutaIni), std::nullopt);
}

namespace {
// The window composes the settings path itself: beside this test, named after it.
std::string RutaIniDeLaVentana() {
    return plataforma::CarpetaEjecutable() + Sep + plataforma::NombreBaseEjecutable() + ".ini";
}
} // namespace

// The whole start-up through the real window: settings file, store and key
// file on disk; the window shows the connection summary and the settings
// file ends up listing the mirror's settings.
TEST_F(DatosTarvelo, ArranqueCompletoPorLaVentana) {
    const std::string rutaIni = RutaIniDeLaVentana();
    EscribeArchivo(rutaIni, "[Conexión]\nRuta de Tarvelo=" + Otra +
                                "\n\n[Origen]\nBase de datos=ventas_tpv\nPassw=clave-del-archivo\n");
    // Enciphering makes the key file beside the component library when missing.
    const std::string almacen = Otra + Sep + "tarvelo.conf";
    EscribeArchivo(almacen, "MySQLPuerto=3307\nMySQLServer=caja1\nMySQLUsuario=" + Cifra("cajero") +
                                "\nMySQLPassword=" + Cifra("clave1") + "\nservidor=caja1\n");
    const std::string antesAlmacen = *LeeArchivo(almacen);
    ASSERT_TRUE(std::filesystem::exists(std::string(CARPETA_COMPONENTES) + "/mktv5.key"));

    frmPrincipal f;
    ASSERT_TRUE(prueba::CargaYMuestra(f));
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_FALSE(plataforma::ProcesoTerminado());
    EXPECT_EQ(f.RutaIni, rutaIni);
    EXPECT_EQ(f.Label3->Caption(),
              " Servidor: caja1\r  Base de datos ORIGEN: ventas_tpv\r  Base de datos ESPEJO: ventas_tpv");
    const Datos esperado{"caja1", "cajero", "clave-del-archivo", 3307};
    EXPECT_EQ(De(*modComun::BaseOrigen), esperado);
    EXPECT_EQ(De(*f.BaseEspejo()), esperado);
    EXPECT_EQ(LeeArchivo(almacen), antesAlmacen);
    EXPECT_EQ(LeeArchivo(rutaIni),
              "[Conexión]\nRuta de Tarvelo=" + Otra +
                  "\n\n[Origen]\nBase de datos=ventas_tpv\nPassw=clave-del-archivo\nPuerto=3307\n"
                  "Servidor=caja1\nUsuario=cajero\n\n[Espejo]\nBase de datos=ventas_tpv\nPuerto=3307\n"
                  "Servidor=caja1\nUsuario=cajero\n");
    std::filesystem::remove(rutaIni);
}

// The same start-up with a settings file and a store brought from Windows,
// in Windows-1252 with CRLF lines and an installation folder with an accent:
// both are recognised, and what start-up adds keeps their encoding and line
// ends, after the bytes that were there.
TEST_F(DatosTarvelo, ArranqueConArchivosDeWindows) {
    const std::string rutaIni = RutaIniDeLaVentana();
    const std::string carpeta = carpeta_ / "Tarvelo Año";
    std::filesystem::create_directory(plataforma::Ruta(carpeta));
    const std::string antesIni = "[Conexi\xF3n]\r\nRuta de Tarvelo=" + carpeta_.Ruta() + Sep +
                                 "Tarvelo A\xF1o\r\n\r\n[Origen]\r\nBase de datos=ventas_tpv\r\n"
                                 "Passw=clave-del-archivo\r\n";
    EscribeArchivo(rutaIni, antesIni);
    const std::string almacen = carpeta + Sep + "tarvelo.conf";
    const std::string antesAlmacen = "# Configuraci\xF3n\r\nMySQLPuerto=3307\r\nMySQLUsuario=" +
                                     Cifra("cajero") + "\r\nMySQLPassword=" + Cifra("clave1") +
                                     "\r\nservidor=caja\xF1" "a\r\n";
    EscribeArchivo(almacen, antesAlmacen);

    frmPrincipal f;
    ASSERT_TRUE(prueba::CargaYMuestra(f));
    EXPECT_TRUE(Mensajes().empty()) << Mensajes()[0].titulo << ": " << Mensajes()[0].texto;
    EXPECT_EQ(f.Label3->Caption(),
              " Servidor: cajaña\r  Base de datos ORIGEN: ventas_tpv\r  Base de datos ESPEJO: ventas_tpv");
    EXPECT_EQ(De(*modComun::BaseOrigen), (Datos{"cajaña", "cajero", "clave-del-archivo", 3307}));
    EXPECT_EQ(LeeArchivo(almacen), antesAlmacen + "MySQLServer=caja\xF1" "a\r\n");
    EXPECT_EQ(LeeArchivo(rutaIni), antesIni + "Puerto=3307\r\nServidor=caja\xF1" "a\r\nUsuario=cajero\r\n"
                                              "\r\n[Espejo]\r\nBase de datos=ventas_tpv\r\nPuerto=3307\r\n"
                                              "Servidor=caja\xF1" "a\r\nUsuario=cajero\r\n");
    std::filesystem::remove(rutaIni);
}

// A stored credential that does not decipher: the report names the entry and
// says that the key file must travel with the installation.
TEST_F(DatosTarvelo, CredencialQueNoSeDescifraNombraSuEntrada) {
    const std::string rutaIni = RutaIniDeLaVentana();
    for (const std::string entrada : {"MySQLPassword", "MySQLUsuario"}) {
        SCOPED_TRACE(entrada);
        prueba::LimpiaEstado();
        plataforma::FijaCarpetaComponentes(CARPETA_COMPONENTES);
        OlvidaMensajes();
        EscribeArchivo(rutaIni, "[Conexión]\nRuta de Tarvelo=" + Otra + "\n");
        const std::string buena = entrada == "MySQLPassword" ? "MySQLUsuario" : "MySQLPassword";
        EscribeArchivo(Otra + Sep + "tarvelo.conf", "servidor=caja1\n" + entrada + "=v1:AAAA\n" + buena + "=" +
                                                   Cifra("x") + "\n");
        frmPrincipal f;
        EXPECT_FALSE(prueba::CargaYMuestra(f));
        EXPECT_EQ(plataforma::EstadoFin(), 1);
        ASSERT_EQ(Mensajes().size(), 1u);
        const std::string& texto = Mensajes()[0].texto;
        EXPECT_TRUE(texto.starts_with("Se ha producido el error nº 513:\nNo se puede descifrar la credencial "
                                      "guardada en el almacén de configuración de Tarvelo: "))
            << texto;
        EXPECT_TRUE(texto.ends_with(".\n\nBorre la entrada " + entrada +
                                    " del almacén de Tarvelo (tarvelo.conf) para que el programa la vuelva a "
                                    "rellenar, o escríbala de nuevo; el archivo de clave mktv5.key debe ir "
                                    "siempre con la instalación, junto a " +
                                    plataforma::biblioteca::Archivo("mktv5") + " (también en sus copias y "
                                    "traslados): sin él no se pueden leer las credenciales cifradas.\n\nEl "
                                    "programa se cerrará."))
            << texto;
    }
    std::filesystem::remove(rutaIni);
}

// A "Puerto" that is no number ends the start-up through the window with the
// platform's error report, before any "Espejo" key and before the window shows.
TEST_F(DatosTarvelo, PuertoVacioTerminaElArranquePorLaVentana) {
    const std::string rutaIni = RutaIniDeLaVentana();
    const std::string antes = "[Conexión]\nRuta de Tarvelo=" + Otra +
                              "\n[Origen]\nBase de datos=ventas_tpv\nPuerto=DATO VACÍO\n";
    EscribeArchivo(rutaIni, antes);
    EscribeArchivo(Otra + Sep + "tarvelo.conf", "servidor=caja1\n");

    frmPrincipal f;
    EXPECT_FALSE(prueba::CargaYMuestra(f));
    EXPECT_FALSE(prueba::Visible(prueba::De(f)));
    EXPECT_EQ(plataforma::EstadoFin(), 1);
    ASSERT_EQ(Mensajes().size(), 1u);
    EXPECT_EQ(Mensajes()[0].icono, prueba::Icono::Critico);
    EXPECT_EQ(Mensajes()[0].texto,
              "Se ha producido el error nº 13:\nLa clave \"Puerto\" de la sección \"Origen\" del "
              "archivo de configuración (" + rutaIni + ") está vacía o tiene \"DATO VACÍO\". Escriba en "
              "ella el puerto del servidor MySQL, un número entero como 3306.\n\nEl programa se cerrará.");
    EXPECT_EQ(LeeArchivo(rutaIni), antes);
    std::filesystem::remove(rutaIni);
}
