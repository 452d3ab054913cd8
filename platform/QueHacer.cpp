/*
 * Chooses, from an error's number and its recorded origin, one Spanish sentence of advice for the
 * operator. QueHacer first works out which settings section the error concerns and whether a copy
 * was under way, then a switch on the number builds the text, leaving file-access errors to
 * SinEscritura. Server, driver and platform numbers share that switch. It only reads the error and
 * the Entorno it is given, so the same inputs give the same advice, and an empty string means
 * there is none.
 */
#include "platform/QueHacer.h"

#include <filesystem>

namespace plataforma {

namespace {

// Numbers of the server's and the driver's errors that an operator meets.
namespace mysql {
constexpr int32_t SinAcceso = 1045;            // user or password refused
constexpr int32_t SinAccesoALaBase = 1044;     // no privilege on the database
constexpr int32_t SinPermisoEnTabla = 1142;    // a command the account may not run
constexpr int32_t SinBaseElegida = 1046;
constexpr int32_t BaseDesconocida = 1049;
constexpr int32_t ColumnaDesconocida = 1054;
constexpr int32_t ClaveDuplicada = 1062;
constexpr int32_t TablaInexistente = 1146;
constexpr int32_t SoloLectura = 1290;
constexpr int32_t ServidorSeFue = 2006;
constexpr int32_t ConexionPerdida = 2013;
} // namespace mysql

// What the texts say of the database the error came from.
struct Base {
    // False when the error names neither database; the section text then offers both.
    bool conocida;
    std::string seccion;  // of the settings file: "[Origen]" or "[Espejo]"
};

// The match is exact and case-sensitive, so whoever fills in the origin must write these two names
// as they stand here.
Base BaseDe(const Procedencia& d) {
    if (d.base == "ORIGEN") return {true, "[Origen]"};
    if (d.base == "ESPEJO") return {true, "[Espejo]"};
    return {false, "[Origen] o [Espejo]"};
}

// "/opt/app/x.ini" gives "/opt/app"; a bare "x.ini" has no parent, so the current folder "."
// stands in and the command shown still has an argument.
std::string carpetaDe(const std::string& archivo) {
    std::string c = std::filesystem::path(archivo).parent_path().string();
    return c.empty() ? "." : c;
}

// The component library's file name on each system.
std::string Biblioteca(const Entorno& en) { return en.sistema == Sistema::Windows ? "mktv5.dll" : "libmktv5.so"; }

// Starts in lower case because each use puts it after a clause that ends in a comma.
const std::string Completa =
    "las filas ya copiadas se quedan en el espejo; copie otra vez el mismo rango de fechas y la "
    "copia se completará.";

// Advice for a file that could not be read or written; without a file name there is no folder to
// speak of, so it stays empty. The folder in the Entorno wins over the one cut from the path
// because it has links followed. For user "ana", folder "/opt/app" and group "root", the text
// suggests "sudo chown -R ana: /opt/app"; with group "ventas" it suggests "sudo adduser ana
// ventas" instead.
std::string SinEscritura(const Error& e, const Entorno& en) {
    if (e.Donde().archivo.empty()) return "";
    const std::string carpeta = en.carpeta.empty() ? carpetaDe(e.Donde().archivo) : en.carpeta;
    const std::string usuario = en.usuario.empty() ? "USUARIO" : en.usuario;
    const std::string t = "El usuario " + usuario + " debe poder leer y escribir en la carpeta " + carpeta + ": ";
    // Windows folders have no group to join, and the operator works in Explorer.
    if (en.sistema == Sistema::Windows)
        return t + "instale el programa en una carpeta de la que sea dueño (como la que propone el "
                   "instalador), o dele permiso de Modificar en Propiedades → Seguridad de la carpeta.";
    // Nobody should be told to join root's group.
    if (en.grupoCarpeta.empty() || en.grupoCarpeta == "root")
        return t + "hágalo dueño de ella (sudo chown -R " + usuario + ": " + carpeta + ").";
    // Group membership is read at login, hence the advice to start a new session.
    return t + "debe ser su dueño o pertenecer a su grupo " + en.grupoCarpeta + " (sudo adduser " + usuario +
           " " + en.grupoCarpeta + ", y vuelva a entrar en la sesión).";
}

} // namespace

std::string QueHacer(const Error& e, const Entorno& en) {
    const Procedencia& d = e.Donde();
    const Base base = BaseDe(d);
    const std::string ini = "del archivo de configuración " + en.archivoIni;
    // Only a copy under way has rows that a second run completes.
    const bool enLaCopia = base.conocida && !d.alConectar;
    switch (e.Number()) {
    case mysql::SinBaseElegida:
        return "Escriba el nombre de la base de datos en «Base de datos» de la sección " + base.seccion +
               " " + ini + ".";
    case mysql::BaseDesconocida:
        return "El servidor no tiene esa base de datos: escriba el nombre correcto en «Base de datos» "
               "de la sección " +
               base.seccion + " " + ini + ", o cree la base de datos.";
    case mysql::SinAcceso:
        // The ending depends on the database: the mirror falls back on the origin's credentials,
        // while the origin's may come from the store, so each text points to the other place to
        // look.
        return "Revise el usuario y la contraseña: «Usuario» y «Passw» de la sección " + base.seccion +
               " " + ini +
               (d.base == "ESPEJO" ? " (sin ellos valen los del origen)."
                                   : ", o MySQLUsuario y MySQLPassword del almacén de Tarvelo (tarvelo.conf).");
    case mysql::SinAccesoALaBase:
    case mysql::SinPermisoEnTabla:
        return "La cuenta necesita permiso de SELECT en el origen y de SELECT e INSERT en el espejo: pida "
               "al administrador del servidor que se lo dé (GRANT), o ponga otra cuenta en «Usuario» de "
               "la sección " +
               base.seccion + " " + ini + ".";
    case mysql::TablaInexistente:
    case mysql::ColumnaDesconocida:
        // Only an error marked as the origin's suggests a wrong database name; any other, even one
        // of unknown origin, gets the text about the mirror's tables.
        if (d.base == "ORIGEN")
            return "Compruebe que «Base de datos» de la sección [Origen] " + ini +
                   " nombra la base de datos de Tarvelo, con sus tablas tickets, ticketsdetalle e "
                   "historicoalmacen.";
        return "El espejo debe tener las tablas tickets, ticketsdetalle e historicoalmacen con las mismas "
               "columnas que el origen: créelas con el SHOW CREATE TABLE de cada tabla del origen.";
    case mysql::ServidorSeFue:
    case mysql::ConexionPerdida:
        // The advice promises that rows already copied stay. Error 2013 from "ESPEJO" during the
        // copy gets it; the same error while connecting gives an empty text, since nothing was
        // copied yet. The next two cases follow the same rule.
        if (!enLaCopia) return "";
        return "Se perdió la conexión con el servidor: cuando vuelva a responder, " + Completa;
    case mysql::SoloLectura:
        if (!enLaCopia) return "";
        return "El servidor no admite escrituras (solo lectura): cuando las admita, " + Completa;
    case mysql::ClaveDuplicada:
        if (!enLaCopia) return "";
        return "Otra copia escribía a la vez en el espejo: cuando haya terminado, " + Completa;
    case err::ClaveNoDescifrable:
        // Names the exact entry when the error recorded it, otherwise both candidates.
        return "Borre la entrada " + (d.entrada.empty() ? std::string("MySQLUsuario o MySQLPassword") : d.entrada) +
               " del almacén de Tarvelo (tarvelo.conf) para que el programa la vuelva a rellenar, o "
               "escríbala de nuevo; el archivo de clave mktv5.key debe ir siempre con la instalación, "
               "junto a " +
               Biblioteca(en) + " (también en sus copias y traslados): sin él no se pueden leer las "
                                "credenciales cifradas.";
    case err::ErrorAccesoArchivo:
        return SinEscritura(e, en);
    case err::NoSePuedeCrearObjeto:
        return "Instale de nuevo el programa: la biblioteca de componentes " + Biblioteca(en) +
               " debe estar en la carpeta del programa.";
    default:
        // Callers must expect an empty text for any number not listed.
        return "";
    }
}

std::string LineaDeProcedencia(const Procedencia& d) {
    if (d.base.empty()) return "";
    return "Base de datos " + d.base + " (servidor «" + d.servidor + "», base de datos «" + d.baseDatos +
           "»).";
}

} // namespace plataforma
