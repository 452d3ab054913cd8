#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/Archivo.h"
#include "platform/Error.h"
#include "settings/Configuracion.h"
#include "settings/Conversion.h"
#include "tests/apoyo/Grabadores.h"

using prueba::LeeArchivo;
using prueba::EscribeArchivo;

namespace {

class Configuracion : public ::testing::Test {
protected:
    void SetUp() override {
        lib_ = std::make_shared<prueba::LibMKRAGrabadora>();
        RutaIni = carpeta_ / "copiaventas.ini";
    }
    prueba::LibMKRAGrabadora& Lib() { return *lib_; }

    prueba::CarpetaTemporal carpeta_;
    std::string RutaIni;

private:
    std::shared_ptr<prueba::LibMKRAGrabadora> lib_;
};

const std::string Marca = "DATO VACÍO";

// A file the program makes ends its lines as the platform's text files do.
std::string Nuevo(std::string t) {
    const std::string_view fin = plataforma::FinDeLinea();
    for (size_t p = 0; (p = t.find('\n', p)) != std::string::npos; p += fin.size()) t.replace(p, 1, fin);
    return t;
}

} // namespace

// Each case: the file before (nothing: no file), the call, what comes back,
// the whole file after, and how often the key was read and written.
TEST_F(Configuracion, LeeDatoIni) {
    struct Caso {
        const char* nombre;
        std::optional<std::string> antes;
        std::string clave, defecto, esperado;
        std::optional<std::string> despues;  // nothing: still no file
        int lecturas, escrituras;
    } casos[] = {
        {"sin archivo", std::nullopt, "Servidor", "caja1", "caja1",
         Nuevo("[Origen]\nServidor=caja1\n"), 2, 1},
        {"solo espacios cuenta como falta", "[Origen]\nServidor=   \n", "Servidor", "caja1", "caja1",
         "[Origen]\nServidor=caja1\n", 2, 1},
        {"espacios alrededor: se devuelven sin ellos y el archivo los guarda",
         "[Origen]\nServidor=  caja2  \n", "Servidor", "caja1", "caja2",
         "[Origen]\nServidor=  caja2  \n", 1, 0},
        {"la marca", "[Origen]\nServidor=DATO VACÍO\n", "Servidor", "caja1", "",
         "[Origen]\nServidor=DATO VACÍO\n", 1, 0},
        {"la marca con espacios", "[Origen]\nServidor=  DATO VACÍO \n", "Servidor", "caja1", "",
         "[Origen]\nServidor=  DATO VACÍO \n", 1, 0},
        {"la marca en minúsculas no es marca", "[Origen]\nServidor=dato vacío\n", "Servidor",
         "caja1", "dato vacío", "[Origen]\nServidor=dato vacío\n", 1, 0},
        {"la marca sin acento no es marca", "[Origen]\nServidor=DATO VACIO\n", "Servidor", "caja1",
         "DATO VACIO", "[Origen]\nServidor=DATO VACIO\n", 1, 0},
        {"un defecto en blanco se escribe como la marca", std::nullopt, "Base de datos", "  ", "",
         Nuevo("[Origen]\nBase de datos=DATO VACÍO\n"), 2, 1},
        {"un defecto vacío también", "[Origen]\nPuerto=3306\n", "Base de datos", "", "",
         "[Origen]\nPuerto=3306\nBase de datos=DATO VACÍO\n", 2, 1},
        {"un defecto con espacios se escribe con ellos", std::nullopt, "Usuario", "  cajero ",
         "cajero", Nuevo("[Origen]\nUsuario=  cajero \n"), 2, 1},
        {"Passw que falta no se escribe", std::nullopt, "Passw", " secreta ", "secreta",
         std::nullopt, 1, 0},
        {"Passw que falta con defecto en blanco", "[Origen]\nPuerto=3306\n", "Passw", "  ", "",
         "[Origen]\nPuerto=3306\n", 1, 0},
        {"Passw en blanco tampoco se escribe", "[Origen]\nPassw=   \n", "Passw", "secreta",
         "secreta", "[Origen]\nPassw=   \n", 1, 0},
        {"Passw escrita por el operador", "[Origen]\nPassw= otra clave \n", "Passw", "secreta",
         "otra clave", "[Origen]\nPassw= otra clave \n", 1, 0},
        {"Passw con la marca es la contraseña vacía", "[Origen]\nPassw=DATO VACÍO\n", "Passw",
         "secreta", "", "[Origen]\nPassw=DATO VACÍO\n", 1, 0},
        {"otras secciones, comentarios y claves quedan como estaban",
         "; hecho a mano\n[Conexión]\nRuta de Tarvelo=/opt/tarvelo\n\n[Origen]\nPuerto=3306\n",
         "Servidor", "caja1", "caja1",
         "; hecho a mano\n[Conexión]\nRuta de Tarvelo=/opt/tarvelo\n\n[Origen]\nPuerto=3306\n"
         "Servidor=caja1\n",
         2, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::filesystem::remove(RutaIni);
        if (c.antes) EscribeArchivo(RutaIni, *c.antes);
        Lib().Llamadas.clear();
        const std::string rutaAntes = RutaIni;

        EXPECT_EQ(LeeDatoIni(Lib(), RutaIni, "Origen", c.clave, c.defecto), c.esperado);
        EXPECT_EQ(LeeArchivo(RutaIni), c.despues);
        EXPECT_EQ(Lib().Lecturas("Origen", c.clave), c.lecturas);
        EXPECT_EQ(Lib().Escrituras("Origen", c.clave), c.escrituras);
        EXPECT_EQ(Lib().Llamadas.size(), static_cast<size_t>(c.lecturas + c.escrituras));
        EXPECT_EQ(RutaIni, rutaAntes);
    }
}

// The marker written on a first start reads back empty on the next, without
// another write.
TEST_F(Configuracion, LaMarcaDeUnArranqueSeLeeEnElSiguiente) {
    EXPECT_EQ(LeeDatoIni(Lib(), RutaIni, "Espejo", "Base de datos", ""), "");
    Lib().Llamadas.clear();
    EXPECT_EQ(LeeDatoIni(Lib(), RutaIni, "Espejo", "Base de datos", ""), "");
    EXPECT_EQ(Lib().Escrituras("Espejo", "Base de datos"), 0);
    EXPECT_EQ(LeeArchivo(RutaIni), Nuevo("[Espejo]\nBase de datos=DATO VACÍO\n"));
}

// A write that is taken but not kept: one write, one read after it, then the
// default as a kept write would have given it, and no error.
TEST_F(Configuracion, LeeDatoIniConUnaEscrituraQueNoSeQueda) {
    Lib().PierdeEscrituras = true;
    struct Caso {
        std::string defecto, esperado;
    } casos[] = {{"  caja1 ", "caja1"}, {"   ", ""}};
    for (const auto& c : casos) {
        Lib().Llamadas.clear();
        EXPECT_EQ(LeeDatoIni(Lib(), RutaIni, "Origen", "Servidor", c.defecto), c.esperado);
        const std::string escrito = configuracion::QuitaEspacios(c.defecto).empty() ? Marca : c.defecto;
        using L = prueba::LibMKRAGrabadora::Llamada;
        EXPECT_EQ(Lib().Llamadas, (std::vector<L>{{"Lee", "Origen", "Servidor", ""},
                                                 {"Escribe", "Origen", "Servidor", escrito},
                                                 {"Lee", "Origen", "Servidor", ""}}));
    }
    EXPECT_EQ(LeeArchivo(RutaIni), std::nullopt);
}

// A file that cannot be written is the utility's error, with the path.
TEST_F(Configuracion, LeeDatoIniDeUnArchivoQueNoSePuedeEscribir) {
    RutaIni = carpeta_ / "no-existe/copiaventas.ini";
    try {
        LeeDatoIni(Lib(), RutaIni, "Origen", "Servidor", "caja1");
        ADD_FAILURE() << "no hubo error";
    } catch (const plataforma::Error& e) {
        EXPECT_EQ(e.Number(), plataforma::err::ErrorAccesoArchivo);
        EXPECT_NE(e.Description().find(RutaIni), std::string::npos) << e.Description();
    }
}

namespace {

// BaseOrigen as the point-of-sale store left it: server, port, user and
// password; the database name is what a new object starts with, set here.
class Conexiones : public Configuracion {
protected:
    void SetUp() override {
        Configuracion::SetUp();
        BaseOrigen = prueba::Crea<mktv5::BasesDD>("BasesDD");
        auto& o = BaseOrigen;
        o->Servidor("caja1");
        o->Puerto(3306);
        o->Usuario("root");
        o->Contrasena(ClaveDelRegistro);
        o->BaseDatos("tienda");
        BaseEspejo = prueba::Crea<mktv5::BasesDD>("BasesDD");
    }
    void TearDown() override {
        // Whatever happened, the store's password never reached the file.
        if (auto texto = LeeArchivo(RutaIni)) {
            EXPECT_EQ(texto->find(ClaveDelRegistro), std::string::npos) << *texto;
        }
        plataforma::RestauraClases();
    }
    struct Datos {
        std::string baseDatos, contrasena, servidor, usuario;
        int32_t puerto;
        bool operator==(const Datos&) const = default;
    };
    static Datos De(mktv5::BasesDD& b) {
        return {b.BaseDatos(), b.Contrasena(), b.Servidor(), b.Usuario(), b.Puerto()};
    }
    bool TocaEspejo() {
        for (const auto& l : Lib().Llamadas)
            if (l.seccion == "Espejo") return true;
        return false;
    }

    const std::string ClaveDelRegistro = "s3creta-del-registro";
    plataforma::Ref<mktv5::BasesDD> BaseOrigen, BaseEspejo;
    void AsignaConexiones() { ::AsignaConexiones(Lib(), RutaIni, *BaseOrigen, BaseEspejo); }
};

const std::string Conexion = "[Conexión]\nRuta de Tarvelo=/opt/tarvelo\n";

} // namespace

// Neither section yet: both get every key but "Passw", in order, with the
// origin's values, and the mirror equals the origin.
TEST_F(Conexiones, PrimerArranqueSinSecciones) {
    EscribeArchivo(RutaIni, Conexion);
    AsignaConexiones();

    const std::string seccion = "Base de datos=tienda\nPuerto=3306\nServidor=caja1\nUsuario=root\n";
    EXPECT_EQ(LeeArchivo(RutaIni), Conexion + "\n[Origen]\n" + seccion + "\n[Espejo]\n" + seccion);
    const Datos esperado{"tienda", ClaveDelRegistro, "caja1", "root", 3306};
    EXPECT_EQ(De(*BaseOrigen), esperado);
    EXPECT_EQ(De(*BaseEspejo), esperado);

    using L = prueba::LibMKRAGrabadora::Llamada;
    std::vector<L> esperadas;
    for (std::string s : {"Origen", "Espejo"})
        for (auto [clave, valor] : {std::pair<std::string, std::string>{"Base de datos", "tienda"},
                                    {"Passw", ""}, {"Puerto", "3306"}, {"Servidor", "caja1"},
                                    {"Usuario", "root"}}) {
            esperadas.push_back({"Lee", s, clave, ""});
            if (clave == "Passw") continue;
            esperadas.push_back({"Escribe", s, clave, valor});
            esperadas.push_back({"Lee", s, clave, ""});
        }
    EXPECT_EQ(Lib().Llamadas, esperadas);
}

// The origin's database name comes only from the file: blank, both sections
// get the marker and both names stay empty, at this start and the next.
TEST_F(Conexiones, NombreDeBaseEnBlanco) {
    BaseOrigen->BaseDatos("  ");
    for (int arranque = 0; arranque < 2; ++arranque) {
        SCOPED_TRACE(arranque);
        if (arranque == 1) {
            BaseOrigen->BaseDatos("  ");
            Lib().Llamadas.clear();
        }
        AsignaConexiones();
        EXPECT_EQ(BaseOrigen->BaseDatos(), "");
        EXPECT_EQ(BaseEspejo->BaseDatos(), "");
        const std::string seccion = "Base de datos=DATO VACÍO\nPuerto=3306\nServidor=caja1\nUsuario=root\n";
        EXPECT_EQ(LeeArchivo(RutaIni), Nuevo("[Origen]\n" + seccion + "\n[Espejo]\n" + seccion));
    }
    EXPECT_EQ(Lib().Escrituras("Origen", "Base de datos") + Lib().Escrituras("Espejo", "Base de datos"), 0);
}

// What "Origen" overrides becomes the mirror's default, and is written under
// "Espejo" as the origin now holds it.
TEST_F(Conexiones, LoDeOrigenPasaAlEspejo) {
    struct Caso {
        std::string linea, escrita;
        Datos origen;
    } casos[] = {
        {"Base de datos=  ventas2 ", "Base de datos=ventas2",
         {"ventas2", ClaveDelRegistro, "caja1", "root", 3306}},
        {"Puerto=3310", "Puerto=3310", {"tienda", ClaveDelRegistro, "caja1", "root", 3310}},
        {"Puerto=  3311  ", "Puerto=3311", {"tienda", ClaveDelRegistro, "caja1", "root", 3311}},
        {"Puerto=-1", "Puerto=-1", {"tienda", ClaveDelRegistro, "caja1", "root", -1}},
        {"Servidor= caja9", "Servidor=caja9", {"tienda", ClaveDelRegistro, "caja9", "root", 3306}},
        {"Usuario=cajero", "Usuario=cajero", {"tienda", ClaveDelRegistro, "caja1", "cajero", 3306}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linea);
        SetUp();
        EscribeArchivo(RutaIni, "[Origen]\n" + c.linea + "\n");
        AsignaConexiones();
        EXPECT_EQ(De(*BaseOrigen), c.origen);
        EXPECT_EQ(De(*BaseEspejo), c.origen);
        auto texto = LeeArchivo(RutaIni).value_or("");
        auto espejo = texto.find("[Espejo]\n");
        ASSERT_NE(espejo, std::string::npos) << texto;
        EXPECT_NE(texto.find("\n" + c.escrita + "\n", espejo), std::string::npos) << texto;
        // The origin's own line stays as the operator wrote it.
        EXPECT_EQ(texto.rfind("[Origen]\n" + c.linea + "\n", 0), 0u) << texto;
    }
}

// A password under "Origen" only: the mirror takes it, and nothing is written
// under either section.
TEST_F(Conexiones, PasswSoloEnOrigen) {
    EscribeArchivo(RutaIni, "[Origen]\nPassw= nueva clave \n");
    AsignaConexiones();
    EXPECT_EQ(BaseOrigen->Contrasena(), "nueva clave");
    EXPECT_EQ(BaseEspejo->Contrasena(), "nueva clave");
    EXPECT_EQ(Lib().Escrituras("Origen", "Passw") + Lib().Escrituras("Espejo", "Passw"), 0);
    const std::string resto = "Base de datos=tienda\nPuerto=3306\nServidor=caja1\nUsuario=root\n";
    EXPECT_EQ(LeeArchivo(RutaIni),
              "[Origen]\nPassw= nueva clave \n" + resto + "\n[Espejo]\n" + resto);
}

// The mirror's own settings win over the origin's.
TEST_F(Conexiones, EspejoConSusPropiosDatos) {
    EscribeArchivo(RutaIni, "[Espejo]\nBase de datos=copia\nPassw=otra\nPuerto= 3312 \n"
                            "Servidor=respaldo\nUsuario=espejo\n");
    AsignaConexiones();
    EXPECT_EQ(De(*BaseEspejo), (Datos{"copia", "otra", "respaldo", "espejo", 3312}));
    EXPECT_EQ(De(*BaseOrigen), (Datos{"tienda", ClaveDelRegistro, "caja1", "root", 3306}));
    EXPECT_EQ(Lib().Escrituras("Espejo", "Puerto"), 0);
}

// Without a mirror object one is made straight from its class, even with the
// class withdrawn from the names.
TEST_F(Conexiones, SinObjetoEspejoSeCreaUno) {
    plataforma::RetiraClase("mktv5.BasesDD");
    BaseEspejo.Libera();
    AsignaConexiones();
    ASSERT_FALSE(BaseEspejo.Vacio());
    EXPECT_NE(BaseEspejo.get(), BaseOrigen.get());
    EXPECT_EQ(De(*BaseEspejo), (Datos{"tienda", ClaveDelRegistro, "caja1", "root", 3306}));
}

// A "Puerto" that is no 32-bit number stops everything after it: under
// "Origen", no "Espejo" key is read or written and no mirror object is made.
TEST_F(Conexiones, PuertoQueNoEsNumero) {
    struct Caso {
        std::string seccion, valor;
        int32_t numero;
        std::string dice;
    } casos[] = {
        {"Origen", "DATO VACÍO", 13, "está vacía o tiene \"DATO VACÍO\""},
        {"Origen", " abc ", 13, "tiene \"abc\", que no es un número entero"},
        {"Origen", "99999999999", 6, "tiene \"99999999999\", un número fuera del intervalo"},
        {"Espejo", "DATO VACÍO", 13, "está vacía o tiene \"DATO VACÍO\""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.seccion + " " + c.valor);
        SetUp();
        BaseEspejo.Libera();
        const std::string antes = "[" + c.seccion + "]\nBase de datos=ventas\nPuerto=" + c.valor + "\n";
        EscribeArchivo(RutaIni, antes);
        try {
            AsignaConexiones();
            ADD_FAILURE() << "no hubo error";
        } catch (const plataforma::Error& e) {
            EXPECT_EQ(e.Number(), c.numero);
            const auto& d = e.Description();
            EXPECT_NE(d.find("La clave \"Puerto\" de la sección \"" + c.seccion +
                             "\" del archivo de configuración (" + RutaIni + ") " + c.dice),
                      std::string::npos) << d;
            EXPECT_EQ(d.find(ClaveDelRegistro), std::string::npos) << d;
        }
        // Nothing after the failing key ran.
        for (const auto& l : Lib().Llamadas) {
            const bool antesDelPuerto =
                l.clave == "Base de datos" || l.clave == "Passw" || l.clave == "Puerto";
            const bool permitida = (l.seccion == c.seccion && antesDelPuerto) ||
                                   (c.seccion == "Espejo" && l.seccion == "Origen");
            EXPECT_TRUE(permitida) << l.que << " " << l.seccion << " " << l.clave;
            EXPECT_FALSE(l.que == "Escribe" && l.seccion == c.seccion) << l.clave;
        }
        if (c.seccion == "Origen") {
            EXPECT_EQ(LeeArchivo(RutaIni), antes);
            EXPECT_FALSE(TocaEspejo());
            EXPECT_TRUE(BaseEspejo.Vacio());
        } else {
            EXPECT_EQ(LeeArchivo(RutaIni).value_or("").find(antes), 0u);
        }
    }
}
