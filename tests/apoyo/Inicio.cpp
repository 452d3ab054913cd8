/*
 * Prepares what the program reads when it starts and removes the settings file afterwards. The
 * constructor writes tarvelo.conf in its temporary folder, settles the connection data, and last
 * writes the settings file that refers to both. That file's path comes from the executable's
 * folder and name, not from the object, so instances in one process share it.
 */
#include "tests/apoyo/Inicio.h"

#include <filesystem>
#include <fstream>

#include "frmPrincipal.h"
#include "platform/Proceso.h"

namespace prueba {

namespace {
const char* Tablas =
    "CREATE TABLE tickets (Id INT PRIMARY KEY, Fecha DATE, Venta INT);"
    "CREATE TABLE ticketsdetalle (Id INT PRIMARY KEY, IdTicket INT, IdKardex INT);"
    "CREATE TABLE historicoalmacen (Id INT PRIMARY KEY, Cantidad INT);";

std::string seccion(const std::string& nombre, const std::string& base, const std::string& servidor,
                    const std::string& puerto, const std::string& usuario, const std::string& clave) {
    return "[" + nombre + "]\nBase de datos=" + base + "\nPassw=" + clave + "\nPuerto=" + puerto +
           "\nServidor=" + servidor + "\nUsuario=" + usuario + "\n";
}
} // namespace

Inicio::Inicio(bool conBases, const std::string& baseOrigen, const std::string& baseEspejo)
    : rutaIni_(ComponeRutaIni(plataforma::CarpetaEjecutable(), plataforma::NombreBaseEjecutable())) {
    // The stream is a temporary, so the file is written out and closed when this statement ends.
    std::ofstream(tarvelo_.Ruta() + "/tarvelo.conf") << "MySQLServer=127.0.0.1\n";
    std::string servidor = "127.0.0.1", puerto = "1", usuario = "nadie", clave = "";
    std::string origen = baseOrigen, espejo = baseEspejo;
    if (conBases) {
        auto d = Servidor();
        servidor = d.servidor;
        puerto = std::to_string(d.puerto);
        usuario = d.usuario;
        clave = d.clave;
        origen_ = std::make_unique<BaseTemporal>("origen");
        espejo_ = std::make_unique<BaseTemporal>("espejo");
        origen_->Ejecuta(Tablas);
        espejo_->Ejecuta(Tablas);
        // With conBases the names passed to the constructor are ignored in favour of those of the
        // temporary databases.
        origen = origen_->Nombre();
        espejo = espejo_->Nombre();
    }
    // Origen and Espejo share server and account and differ only in the database name.
    EscribeIni("[Conexión]\nRuta de Tarvelo=" + tarvelo_.Ruta() + "\n" +
               seccion("Origen", origen, servidor, puerto, usuario, clave) +
               seccion("Espejo", espejo, servidor, puerto, usuario, clave));
}

Inicio::~Inicio() {
    std::error_code ec;
    // With the error_code overload a file that is already gone does not make the destructor throw.
    std::filesystem::remove(rutaIni_, ec);
}

void Inicio::EscribeIni(const std::string& texto) const { std::ofstream(rutaIni_) << texto; }

} // namespace prueba
