/*
 * Reads and saves key=value settings in a text file inside a folder the caller names.
 * BuscarRegistroTrv has to come first: it leaves the store's path in ruta_, and reading or saving
 * raises an error while that is empty. Both go through the file again on each call, so none of its
 * contents are kept in the object. A save edits the lines in memory and then replaces the file
 * with the result.
 */
#include "components/DelRegistro.h"

#include <filesystem>

#include "mktv5/ArchivoTexto.h"
#include "mktv5/Componentes.h"
#include "platform/Archivo.h"
#include "platform/Error.h"
#include "platform/Ruta.h"

namespace mktv5 {

namespace {
using archivo::MismoNombre;
using archivo::Recorta;
using plataforma::Eleva;
namespace err = plataforma::err;

constexpr const char* nombreAlmacen = "tarvelo.conf";
// The largest size_t, which no line index reaches, so 0 stays free to mean a key found on the
// first line.
constexpr size_t ninguna = static_cast<size_t>(-1);

// The first key line of that name; "#" starts a comment.
size_t buscaClave(const archivo::Texto& t, std::string_view clave) {
    clave = Recorta(clave);
    for (size_t i = 0; i < t.lineas.size(); ++i)
        if (auto nombre = archivo::NombreDeClave(t, t.lineas[i].texto, "#"); nombre && MismoNombre(*nombre, clave))
            return i;
    return ninguna;
}

class DelRegistroTrv final : public DelRegistro {
public:
    std::string BuscarRegistroTrv(const std::string& carpeta) override {
        // Forgotten before searching, so a search that fails or raises leaves no earlier store in
        // use.
        ruta_.clear();
        if (Recorta(carpeta).empty()) return {};
        std::error_code ec;
        auto base = std::filesystem::absolute(plataforma::Ruta(carpeta), ec);
        if (ec) return {};
        std::string ruta = plataforma::TextoDeRuta((base / nombreAlmacen).make_preferred());
        // A folder of that name is no store; a FIFO or a device there is refused.
        const auto estado = plataforma::EstadoDe(ruta);
        if (!estado || estado->carpeta) return {};
        archivo::CompruebaArchivoNormal(ruta, *estado);
        ruta_ = ruta;
        return ruta_;
    }

    std::string DatosTrv(const std::string& clave) override {
        auto t = archivo::Lee(almacen());
        size_t i = buscaClave(t, clave);
        // A key that is not there reads as empty text, not as an error.
        if (i == ninguna) return {};
        return archivo::ValorDeClave(t, t.lineas[i].texto);
    }

    void GuardaDatosTrv(const std::string& clave, const std::string& valor) override {
        const std::string& ruta = almacen();
        archivo::CompruebaUnaLinea(clave, "nombre de la clave", ruta);
        archivo::CompruebaUnaLinea(valor, "valor", ruta);
        auto k = Recorta(clave);
        // A key "a=b" saved with 1 would become the line "a=b=1", its name no longer told from its
        // value; one starting with "#" would be a comment to buscaClave.
        if (k.empty() || clave.find('=') != std::string::npos || k.starts_with('#'))
            Eleva(err::ArgumentoNoValido,
                  "No se puede guardar en " + ruta + " la clave \"" + clave +
                      "\": el nombre de una clave no puede estar vacío, llevar \"=\" ni empezar "
                      "por \"#\". El archivo no se ha cambiado.");
        // From here to Reemplaza only the copy in memory changes, so a text that cannot be encoded
        // raises with the file untouched.
        auto t = archivo::Lee(ruta);
        size_t i = buscaClave(t, clave);
        const std::string v = t.Codifica(valor, "valor", ruta);
        if (i != ninguna) {
            // When a key is repeated, only its first line changes, the same one DatosTrv reads.
            archivo::CambiaValor(t.lineas[i].texto, v);
        } else {
            t.Inserta(t.lineas.size(), t.Codifica(clave, "nombre de la clave", ruta) + "=" + v);
        }
        archivo::Reemplaza(ruta, t);
    }

    void GuardaDatosTrv(const std::string& clave, int32_t valor) override {
        GuardaDatosTrv(clave, std::to_string(valor));
    }

private:
    const std::string& almacen() const {
        if (ruta_.empty())
            Eleva(err::ArgumentoNoValido,
                  "No se sabe dónde está el almacén de configuración de Tarvelo: antes de leerlo "
                  "o escribirlo hay que buscarlo con BuscarRegistroTrv en la carpeta de la "
                  "instalación.");
        return ruta_;
    }

    std::string ruta_;  // the store found; empty until then
};
} // namespace

plataforma::Objeto* NuevoDelRegistro() { return new DelRegistroTrv; }

} // namespace mktv5
