#include "copy/CopiaVentas.h"

#include <cstdio>
#include <functional>
#include <string_view>
#include <utility>

#include "copy/Posicion.h"
#include "copy/Regional.h"
#include "platform/QueHacer.h"

using mktv5::BasesDD;
using plataforma::Ref;
using plataforma::Valor;

namespace {

const char CR = '\r';

// `v` as printf's "%0*d" writes it, appended to `donde`: by hand in the
// range a date takes, without a format to read.
void ConCeros(std::string& donde, int v, int ancho) {
    char b[16];
    int tope = 1;  // the first number with more digits than `ancho`
    for (int i = 0; i < ancho; ++i) tope *= 10;
    if (v >= 0 && v < tope) {
        for (int i = ancho - 1; i >= 0; --i, v /= 10) b[i] = static_cast<char>('0' + v % 10);
        donde.append(b, static_cast<size_t>(ancho));
    } else {
        donde.append(b, static_cast<size_t>(std::snprintf(b, sizeof b, "%0*d", ancho, v)));
    }
}

// Format(fecha, "dd/mmm/yyyy"), appended to `donde`.
void FechaCorta(std::string& donde, const plataforma::FechaHora& f, const copia::Regional& r) {
    ConCeros(donde, f.dia, 2);
    donde += r.separador;
    if (f.mes >= 1 && f.mes <= 12) donde += r.meses[f.mes - 1];
    donde += r.separador;
    ConCeros(donde, f.anio, 4);
}

// `a` + `b` + `c` into `donde`, whose room serves every ticket.
const std::string& Une(std::string& donde, std::string_view a, std::string_view b, std::string_view c = {}) {
    donde.clear();
    donde.append(a);
    donde.append(b);
    donde.append(c);
    return donde;
}

// A Null joins a caption as the empty text, as "&" does.
std::string TextoDe(const Valor& v) { return v.EsNulo() ? std::string() : v.Texto(); }

// One of the two databases: an error raised while working on it goes up
// naming it, so the report can tell the origin's from the mirror's.
struct Lado {
    const char* nombre;  // "ORIGEN" or "ESPEJO"
    Ref<BasesDD>& base;
};

template <class F>
decltype(auto) En(const Lado& lado, F&& f) {
    return plataforma::Anotando(
        [&](plataforma::Procedencia& donde) {
            if (!donde.base.empty() || lado.base.Vacio()) return;  // the innermost knows best
            donde.base = lado.nombre;
            donde.servidor = lado.base->Servidor();
            donde.baseDatos = lado.base->BaseDatos();
        },
        std::forward<F>(f));
}

// The new row: AddNew, every field of the source's row, Update.
void InsertaFila(Ref<BasesDD>& BaseEspejo, BasesDD::RefRecordset& origen,
                 BasesDD::RefRecordset& destino) {
    destino->AddNew();
    BaseEspejo->CopiaRegistro(origen, destino, "");
    destino->Update();
}

// The operator learns which database failed, why and what to do; the
// password stays out.
void AvisaConexion(VentanaCopia& ventana, const char* cual, BasesDD& base) {
    plataforma::Error fallo = base.UltimoFallo();
    fallo.Donde().base = cual;
    fallo.Donde().alConectar = true;
    const std::string queHacer = plataforma::QueHacer(fallo, plataforma::EntornoDe(fallo));
    std::string texto = std::string("No se pudo abrir la conexión con la base de datos ") + cual + "." +
                        CR + CR + "Servidor: " + base.Servidor() + CR +
                        "Puerto: " + std::to_string(base.Puerto()) + CR +
                        "Base de datos: " + base.BaseDatos() + CR +
                        "Motivo: " + fallo.Description() + " (error " + std::to_string(fallo.Number()) +
                        ")" + CR + CR + (queHacer.empty() ? "" : queHacer + CR + CR) +
                        "No se copió ninguna venta. Revise los datos de conexión y que el servidor "
                        "esté en marcha.";
    ventana.AvisaError("Error de conexión", texto);
}

} // namespace

bool CopiaVentas(VentanaCopia& ventana, Ref<BasesDD>& BaseOrigen, Ref<BasesDD>& BaseEspejo,
                 Ref<mktv5::libMKRA>& mkra) {
    BasesDD::RefConexion cnOrigen, cnEspejo;
    BasesDD::RefRecordset rsTickets, rsTicketEspejo, rsDetalles, rsDetalleEspejo, rsAlmacenEspejo,
        rsAlmacenOrigen;
    const std::string campos = "*";
    bool encontrado = false;
    bool exito = false;

    ventana.Label1Caption("");
    ventana.Label1Visible(true);

    auto abre = [&](Ref<BasesDD>& base, BasesDD::RefConexion& cn) {
        base->AbreConexion(cn, base->BaseDatos(), true, true, false, exito);
        return exito;
    };
    const Lado origen{"ORIGEN", BaseOrigen}, espejo{"ESPEJO", BaseEspejo};
    auto consulta = [&](const Lado& lado, BasesDD::RefRecordset& rs, BasesDD::RefConexion& cn,
                        const std::string& clausula) {
        return En(lado, [&] {
            lado.base->AbreConsulta(rs, cn, clausula, campos, false, encontrado);
            return encontrado;
        });
    };
    // The same, with the window's pass run while the server works on it.
    auto consultaMientras = [&](const Lado& lado, BasesDD::RefRecordset& rs, BasesDD::RefConexion& cn,
                                const std::string& clausula, const std::function<void()>& mientras) {
        return En(lado, [&] {
            lado.base->AbreConsultaMientras(rs, cn, clausula, campos, mientras, encontrado);
            return encontrado;
        });
    };
    auto inserta = [&](BasesDD::RefRecordset& fuente, BasesDD::RefRecordset& destino) {
        En(espejo, [&] { InsertaFila(BaseEspejo, fuente, destino); });
    };

    bool conectado = false;
    if (!abre(BaseOrigen, cnOrigen)) {
        AvisaConexion(ventana, "ORIGEN", *BaseOrigen);
    } else if (!abre(BaseEspejo, cnEspejo)) {
        AvisaConexion(ventana, "ESPEJO", *BaseEspejo);
    } else {
        conectado = true;
    }

    if (conectado) {
        std::string desde = mkra->FechaSQL(ventana.TextoFecha(0));
        std::string hasta = mkra->FechaSQL(ventana.TextoFecha(1));
        // What is not the mirror's here is the origin's: its recordsets.
        En(origen, [&] {
            consulta(origen, rsTickets, cnOrigen,
                     "tickets WHERE Fecha>='" + desde + "' AND Fecha<='" + hasta + "' ORDER BY Venta");

            const int32_t total = rsTickets->RecordCount();
            std::string clausula, leyenda;  // each lookup's and each ticket's, built in the same room
            int32_t posicion = 1;
            const copia::Regional regional = copia::LeeRegional();
            // Each ticket's caption and pass of the event loop, done while the
            // mirror looks the ticket up rather than before it.
            const std::function<void()> pasada = [&] {
                ventana.Label1Caption(leyenda);
                ventana.DoEvents();
            };

            while (!rsTickets->Eof()) {
                auto& ticket = rsTickets->Fields();
                leyenda.clear();
                leyenda += "Ticket ";
                leyenda += TextoDe(ticket.Item("Venta").Value());
                leyenda += CR;
                leyenda += "Fecha: ";
                FechaCorta(leyenda, ticket.Item("Fecha").Value().Fecha(), regional);
                leyenda += CR;
                leyenda += std::to_string(posicion);
                leyenda += " de ";
                leyenda += std::to_string(total);

                std::string idTicket;
                try {
                    idTicket = ticket.Item("Id").Value().Cifras();
                } catch (...) {
                    pasada();  // a ticket that stops the run is still shown, as every other is
                    throw;
                }
                if (!consultaMientras(espejo, rsTicketEspejo, cnEspejo,
                                      Une(clausula, "tickets WHERE Id=", idTicket, " LIMIT 1"), pasada))
                    inserta(rsTickets, rsTicketEspejo);

                consulta(origen, rsDetalles, cnOrigen, Une(clausula, "ticketsdetalle WHERE IdTicket=", idTicket));
                while (!rsDetalles->Eof()) {
                    auto& linea = rsDetalles->Fields();
                    if (!consulta(espejo, rsDetalleEspejo, cnEspejo,
                                  Une(clausula, "ticketsdetalle WHERE Id=", linea.Item("Id").Value().Cifras(),
                                      " LIMIT 1")))
                        inserta(rsDetalles, rsDetalleEspejo);

                    // A line without a stock row has nothing to look up: "Id= LIMIT 1"
                    // would be rejected and stop the run halfway.
                    Valor idKardex = linea.Item("IdKardex").Value();
                    if (!idKardex.EsNulo()) {
                        const std::string& almacen =
                            Une(clausula, "historicoalmacen WHERE Id=", idKardex.Cifras(), " LIMIT 1");
                        if (!consulta(espejo, rsAlmacenEspejo, cnEspejo, almacen) &&
                            consulta(origen, rsAlmacenOrigen, cnOrigen, almacen))
                            inserta(rsAlmacenOrigen, rsAlmacenEspejo);
                    }
                    rsDetalles->MoveNext();
                }
                rsTickets->MoveNext();
                posicion = copia::SiguientePosicion(posicion);
            }
        });
    }

    // Everything is closed through the origin's object, the mirror's holders too.
    auto cierra = [&](const Lado& lado, BasesDD::RefRecordset& rs) {
        En(lado, [&] { BaseOrigen->CierraConsulta(rs); });
    };
    cierra(origen, rsAlmacenOrigen);
    cierra(espejo, rsAlmacenEspejo);
    cierra(origen, rsDetalles);
    cierra(espejo, rsDetalleEspejo);
    cierra(origen, rsTickets);
    cierra(espejo, rsTicketEspejo);
    En(origen, [&] { BaseOrigen->CierraConexion(cnOrigen); });
    En(espejo, [&] { BaseOrigen->CierraConexion(cnEspejo); });

    ventana.Label1Caption("");
    ventana.Label1Visible(false);
    return conectado;
}
