#pragma once
// Point-of-sale tables on the test server, the real components set up on
// them, and whole-row comparisons, for the copy's tests and its benchmark.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "components/BasesDD.h"
#include "components/libMKRA.h"
#include "copy/CopiaVentas.h"
#include "platform/Ref.h"
#include "tests/apoyo/BaseDePrueba.h"

namespace prueba {

// The three tables as a point of sale keeps them, beside the columns the copy names.
extern const char* const EsquemaVentas;

// INSERT statements with realistic content that depends on the Id;
// `otra` gives other content under the same Id.
std::string Ticket(int id, int venta, const std::string& fecha, bool otra = false);
std::string Linea(int id, int idTicket, std::optional<int> idKardex, bool otra = false);
std::string Stock(int id, bool otra = false);

// A BasesDD of the component library on database `base` of the test server.
plataforma::Ref<mktv5::BasesDD> BaseReal(const std::string& base, const DatosServidor& cuenta = Servidor());
plataforma::Ref<mktv5::libMKRA> UtileriaReal();

// Whole rows, byte-exact, ordered by Id: each column as the hex of its
// bytes (floating columns through their exact decimal text) or NULL.
std::vector<std::string> Filas(MYSQL* m, const std::string& base, const std::string& tabla,
                               const std::string& donde = "1");

// The main window's side of the copy, watched by a test.
class VentanaPrueba : public VentanaCopia {
public:
    std::string textos[2] = {"01/03/2010", "31/03/2010"};
    std::vector<std::string> leyendas;  // every caption set, in order
    bool visible = false;
    std::vector<bool> visibleEnDoEvents;
    std::vector<std::pair<std::string, std::string>> avisos;
    std::function<void(int)> alDoEvents;  // called with the pass number, from 1

    std::string TextoFecha(int i) override { return textos[i]; }
    void Label1Caption(const std::string& t) override { leyendas.push_back(t); }
    void Label1Visible(bool v) override { visible = v; }
    void DoEvents() override {
        visibleEnDoEvents.push_back(visible);
        if (alDoEvents) alDoEvents(static_cast<int>(visibleEnDoEvents.size()));
    }
    void AvisaError(const std::string& titulo, const std::string& texto) override {
        avisos.emplace_back(titulo, texto);
    }
};

} // namespace prueba
