/*
 * Answers database calls from tables in memory and appends openings, inserts, copies and closings
 * to a shared list. AbreConexion hands out a connection that points at the tables; AbreConsulta
 * matches the clause against two known forms and copies the matching rows into a RecordsetGrabado.
 * A new row then goes through AddNew, CopiaRegistro and Update to reach its table.
 */
#include "tests/apoyo/BasesDDGrabadora.h"

#include <algorithm>
#include <cstdio>
#include <regex>

using plataforma::Valor;

namespace prueba {

namespace {
struct ConexionGrabada : plataforma::Conexion {
    std::string nombre;
    Tablas* tablas = nullptr;
};

std::string Bandera(bool b) { return b ? "-1" : "0"; }

// The zero-padded year-month-day form sorts as text in date order, which AbreConsulta relies on
// for its range.
std::string TextoFecha(const Valor& v) {
    auto f = v.Fecha();
    char b[16];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", f.anio, f.mes, f.dia);
    return b;
}

// The reference points into the row, so it lasts only as long as that row does.
const Valor& Columna(const FilaMemoria& fila, const std::string& nombre) {
    for (auto& [n, v] : fila)
        if (n == nombre) return v;
    throw plataforma::Error(3265, "columna desconocida " + nombre);
}

std::string NombreDe(const BasesDDGrabadora::RefRecordset& rs) {
    return rs ? static_cast<RecordsetGrabado&>(*rs).Nombre() : std::string("vacío");
}
} // namespace

RecordsetGrabado::RecordsetGrabado(std::string nombre, Registro& registro, std::vector<FilaMemoria>* tabla,
                                   std::vector<FilaMemoria> filas)
    : nombre_(std::move(nombre)), registro_(registro), tabla_(tabla), filas_(std::move(filas)) {}

void RecordsetGrabado::AddNew() {
    registro_.push_back("AddNew[" + nombre_ + "]");
    filas_.emplace_back();
    // The new, still empty row becomes the current one: after three rows its index is 3.
    actual_ = filas_.size() - 1;
}

void RecordsetGrabado::Update() {
    registro_.push_back("Update[" + nombre_ + "]");
    // Always appends a copy, so it suits rows begun with AddNew; a row that came from the query
    // would be stored twice.
    tabla_->push_back(Actual());
}

FilaMemoria& RecordsetGrabado::Actual() {
    if (Eof()) throw plataforma::Error(3021, "sin fila actual");
    return filas_[actual_];
}

int32_t RecordsetGrabado::Count() const {
    // Columns are counted on the first row, so an empty set has none.
    return filas_.empty() ? 0 : static_cast<int32_t>(filas_.front().size());
}

plataforma::Campo& RecordsetGrabado::Item(int32_t indice) {
    // The position is looked up in the current row; one out of range makes at() throw.
    return Item(Actual().at(static_cast<size_t>(indice)).first);
}

plataforma::Campo& RecordsetGrabado::Item(const std::string& nombre) {
    // One field object per name is kept and reused. An unknown name is accepted here and raises
    // error 3265 only when its value is read.
    for (auto& c : campos_)
        if (c->nombre == nombre) return *c;
    auto c = std::make_unique<CampoGrabado>();
    c->rs = this;
    c->nombre = nombre;
    campos_.push_back(std::move(c));
    return *campos_.back();
}

Valor RecordsetGrabado::CampoGrabado::Value() const { return Columna(rs->Actual(), nombre); }

void BasesDDGrabadora::CierraConsulta(RefRecordset& rs) {
    registro_.push_back(quien_ + ".CierraConsulta(" + NombreDe(rs) + ")");
}

void BasesDDGrabadora::CierraConexion(RefConexion& cn) {
    registro_.push_back(quien_ + ".CierraConexion(" +
                        (cn ? static_cast<ConexionGrabada&>(*cn).nombre : std::string("vacío")) + ")");
}

void BasesDDGrabadora::AbreConexion(RefConexion& cn, const std::string& base, bool b1, bool b2, bool b3,
                                    bool& exito) {
    exito = conectaBien;
    registro_.push_back(quien_ + ".AbreConexion(" + base + "," + Bandera(b1) + "," + Bandera(b2) + "," +
                        Bandera(b3) + ")=" + Bandera(exito));
    // On failure the holder cn keeps what it held.
    if (!exito) return;
    auto c = std::make_shared<ConexionGrabada>();
    c->nombre = base;
    c->tablas = &tablas_;
    cn = RefConexion(c);
}

void BasesDDGrabadora::AbreConsulta(RefRecordset& rs, RefConexion& cn, const std::string& clausula,
                                    const std::string& campos, bool opcion, bool& encontrado) {
    auto& conexion = static_cast<ConexionGrabada&>(*cn);
    // Only these two clause forms are understood, spacing included. The first captures the table
    // and both dates, the second the table, column, number and an optional LIMIT 1.
    static const std::regex rango(R"(^(\w+) WHERE Fecha>='([^']*)' AND Fecha<='([^']*)' ORDER BY Venta$)");
    static const std::regex porId(R"(^(\w+) WHERE (Id|IdTicket)=(\d+)( LIMIT 1)?$)");
    std::smatch m;
    std::vector<FilaMemoria> filas;
    std::string tabla;
    if (std::regex_match(clausula, m, rango)) {
        tabla = m[1];
        for (auto& f : (*conexion.tablas)[tabla]) {
            auto fecha = TextoFecha(Columna(f, "Fecha"));
            // Both ends count: up to '2010-03-31' includes a row of that day.
            if (fecha >= m[2].str() && fecha <= m[3].str()) filas.push_back(f);
        }
        // A stable sort keeps rows with the same Venta in table order.
        std::stable_sort(filas.begin(), filas.end(), [](auto& a, auto& b) {
            return Columna(a, "Venta").Entero() < Columna(b, "Venta").Entero();
        });
    } else if (std::regex_match(clausula, m, porId)) {
        tabla = m[1];
        for (auto& f : (*conexion.tablas)[tabla]) {
            auto& v = Columna(f, m[2]);
            // NULL matches no number, as in SQL.
            if (!v.EsNulo() && v.Cifras() == m[3].str()) filas.push_back(f);
            if (m[4].matched && !filas.empty()) break;
        }
    } else {
        // The refused clause is written down before the error is raised, so the list still shows
        // it.
        registro_.push_back(quien_ + ".AbreConsulta(" + conexion.nombre + "," + clausula + ") rechazada");
        throw plataforma::Error(1064, "You have an error in your SQL syntax");
    }
    encontrado = !filas.empty();
    registro_.push_back(quien_ + ".AbreConsulta(" + conexion.nombre + "," + clausula + "," + campos + "," +
                        Bandera(opcion) + ")=" + Bandera(encontrado));
    // std::map keeps its elements in place, so the table pointer stays valid when other tables are
    // added.
    rs = RefRecordset(std::make_shared<RecordsetGrabado>(conexion.nombre + ":" + clausula, registro_,
                                                         &(*conexion.tablas)[tabla], std::move(filas)));
}

void BasesDDGrabadora::CopiaRegistro(RefRecordset& origen, RefRecordset& destino, const std::string& texto) {
    registro_.push_back(quien_ + ".CopiaRegistro(" + NombreDe(origen) + "," + NombreDe(destino) + ",'" +
                        texto + "')");
    // Replaces the whole current row, column names included; either side without a current row
    // raises error 3021.
    static_cast<RecordsetGrabado&>(*destino).Actual() = static_cast<RecordsetGrabado&>(*origen).Actual();
}

std::string LibMKRAFechas::FechaSQL(const std::string& texto) {
    registro_.push_back("FechaSQL(" + texto + ")");
    if (texto.size() != 10) throw plataforma::Error(13, "No coinciden los tipos");
    // "31/03/2010" becomes "2010-03-31". Only the length of ten is checked, not the digits or
    // separators.
    return texto.substr(6, 4) + "-" + texto.substr(3, 2) + "-" + texto.substr(0, 2);
}

} // namespace prueba
