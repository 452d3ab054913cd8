/*
 * Replaces the database, the date conversion and the window during a copy under test. The objects
 * hold references to a Registro owned by the test, and given the same one they record their calls
 * in a single order. BasesDDGrabadora also refers to the test's Tablas and opens RecordsetGrabado
 * objects, which read copies of the rows but insert into the table itself. Both containers must
 * therefore outlive these objects.
 */
#pragma once
// A BasesDD that answers from rows held in memory and writes down, in one
// shared list, every call the copy makes: the exact sequence of clauses,
// inserts and closings, beside the real server's tests.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "components/BasesDD.h"
#include "components/libMKRA.h"
#include "copy/CopiaVentas.h"

namespace prueba {

using Registro = std::vector<std::string>;
using FilaMemoria = std::vector<std::pair<std::string, plataforma::Valor>>;
using Tablas = std::map<std::string, std::vector<FilaMemoria>>;

// A cursor over its own copy of the rows, which also serves as its own field collection. Rows
// added to the table later do not appear in a set already open.
class RecordsetGrabado : public plataforma::Recordset, public plataforma::Campos {
public:
    RecordsetGrabado(std::string nombre, Registro& registro, std::vector<FilaMemoria>* tabla,
                     std::vector<FilaMemoria> filas);
    const std::string& Nombre() const { return nombre_; }
    // The cursor starts at 0, so an empty set is at its end at once, and a set of one row after
    // one MoveNext.
    bool Eof() const override { return actual_ >= filas_.size(); }
    plataforma::Campos& Fields() override { return *this; }
    // Includes rows added with AddNew, even before Update.
    int32_t RecordCount() const override { return static_cast<int32_t>(filas_.size()); }
    void AddNew() override;
    void MoveNext() override { ++actual_; }
    void Update() override;
    int32_t Count() const override;
    plataforma::Campo& Item(int32_t indice) override;
    plataforma::Campo& Item(const std::string& nombre) override;

    // The reference points into filas_, which AddNew may reallocate; do not keep it across that
    // call.
    FilaMemoria& Actual();

private:
    // Holds a name, not a value: Value looks in the row that is current at that moment, so a field
    // kept across MoveNext gives the new row's value.
    struct CampoGrabado : plataforma::Campo {
        RecordsetGrabado* rs = nullptr;
        std::string nombre;
        const std::string& Name() const override { return nombre; }
        plataforma::Valor Value() const override;
    };
    std::string nombre_;
    Registro& registro_;
    // Not owned: the table in Tablas where Update appends.
    std::vector<FilaMemoria>* tabla_;
    std::vector<FilaMemoria> filas_;
    size_t actual_ = 0;
    // Held by pointer so that references given out by Item stay valid as the list grows.
    std::vector<std::unique_ptr<CampoGrabado>> campos_;
};

// The name quien starts each recorded entry and tells apart objects that share one list. A
// database name given to AbreConexion only labels the connection; whatever the name, one object
// reads the same Tablas.
class BasesDDGrabadora : public mktv5::BasesDD {
public:
    BasesDDGrabadora(std::string quien, Registro& registro, Tablas& tablas)
        : quien_(std::move(quien)), registro_(registro), tablas_(tablas) {}

    // Set to false to make AbreConexion report failure until it is set back.
    bool conectaBien = true;
    std::string servidor = "srv", usuario = "u", clave = "secreta", baseDatos;
    int32_t puerto = 3306;

    // These properties read and write the fields above and leave nothing in the list.
    std::string BaseDatos() const override { return baseDatos; }
    void BaseDatos(const std::string& v) override { baseDatos = v; }
    std::string Contrasena() const override { return clave; }
    void Contrasena(const std::string& v) override { clave = v; }
    std::string Usuario() const override { return usuario; }
    void Usuario(const std::string& v) override { usuario = v; }
    int32_t Puerto() const override { return puerto; }
    void Puerto(int32_t v) override { puerto = v; }
    std::string Servidor() const override { return servidor; }
    void Servidor(const std::string& v) override { servidor = v; }

    void CierraConsulta(RefRecordset& rs) override;
    void CierraConexion(RefConexion& cn) override;
    void AbreConsulta(RefRecordset& rs, RefConexion& cn, const std::string& clausula,
                      const std::string& campos, bool opcion, bool& encontrado) override;
    void AbreConexion(RefConexion& cn, const std::string& baseDatos, bool bandera1, bool bandera2,
                      bool bandera3, bool& exito) override;
    void CopiaRegistro(RefRecordset& origen, RefRecordset& destino, const std::string& texto) override;
    // A fixed error, whatever was called before.
    plataforma::Error UltimoFallo() const override {
        return plataforma::Error(2002, "Can't connect to server on 'srv' (111)");
    }

private:
    std::string quien_;
    Registro& registro_;
    Tablas& tablas_;
};

// FechaSQL of "dd/mm/yyyy", written down; nothing else is called by the copy.
class LibMKRAFechas : public mktv5::libMKRA {
public:
    explicit LibMKRAFechas(Registro& r) : registro_(r) {}
    std::string LeeIni(const std::string&, const std::string&, const std::string&) override { return {}; }
    void EscribeIni(const std::string&, const std::string&, const std::string&, const std::string&) override {}
    std::string FormatoFecha() override { return {}; }
    std::string MascaraFecha() override { return {}; }
    void Resalta(plataforma::ControlTexto&) override {}
    void Teclas(int16_t&) override {}
    void Enter(int16_t&, const std::string&) override {}
    std::string FechaSQL(const std::string& texto) override;
    double mkVal(const std::string&) override { return 0; }

private:
    Registro& registro_;
};

// The window's side of the copy, written down.
class VentanaGrabadora : public VentanaCopia {
public:
    explicit VentanaGrabadora(Registro& r) : registro_(r) {}
    // Index 0 or 1 only. The texts use the ten-character form that LibMKRAFechas::FechaSQL
    // expects.
    std::string textos[2] = {"01/03/2010", "31/03/2010"};
    std::string TextoFecha(int i) override { return textos[i]; }
    void Label1Caption(const std::string& t) override { registro_.push_back("Label1.Caption=" + t); }
    void Label1Visible(bool v) override { registro_.push_back(std::string("Label1.Visible=") + (v ? "-1" : "0")); }
    void DoEvents() override { registro_.push_back("DoEvents"); }
    void AvisaError(const std::string& titulo, const std::string& texto) override {
        // Only the title enters the list; the text of the latest warning is kept in ultimoAviso,
        // so a test can check its wording apart from the sequence.
        registro_.push_back("AvisaError(" + titulo + ")");
        ultimoAviso = texto;
    }
    std::string ultimoAviso;

private:
    Registro& registro_;
};

} // namespace prueba
