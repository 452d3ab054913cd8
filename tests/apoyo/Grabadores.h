#pragma once
// Recording wrappers around the real utility and store objects, for the
// settings and start-up tests.
#include <cstdint>
#include <string>
#include <vector>

#include "components/BasesDD.h"
#include "components/DelRegistro.h"
#include "components/Utilerias.h"
#include "components/libMKRA.h"
#include "platform/Ref.h"
#include "tests/apoyo/Componentes.h"

namespace prueba {

// The real utility object, with its settings-file calls written down. With
// PierdeEscrituras it forgets every EscribeIni, as a file that takes the
// write without keeping it.
class LibMKRAGrabadora : public mktv5::libMKRA {
public:
    struct Llamada {
        std::string que, seccion, clave, valor;  // que: "Lee" or "Escribe"
        bool operator==(const Llamada&) const = default;
    };
    LibMKRAGrabadora();
    bool PierdeEscrituras = false;
    std::vector<Llamada> Llamadas;
    int Lecturas(const std::string& seccion, const std::string& clave) const;
    int Escrituras(const std::string& seccion, const std::string& clave) const;

    std::string LeeIni(const std::string& seccion, const std::string& clave,
                       const std::string& ruta) override;
    void EscribeIni(const std::string& seccion, const std::string& clave, const std::string& valor,
                    const std::string& ruta) override;
    std::string FormatoFecha() override { return real_->FormatoFecha(); }
    std::string MascaraFecha() override { return real_->MascaraFecha(); }
    void Resalta(plataforma::ControlTexto& caja) override { real_->Resalta(caja); }
    void Teclas(int16_t& codigo) override { real_->Teclas(codigo); }
    void Enter(int16_t& codigo, const std::string& tecla) override { real_->Enter(codigo, tecla); }
    std::string FechaSQL(const std::string& texto) override { return real_->FechaSQL(texto); }
    double mkVal(const std::string& valor) override;

private:
    plataforma::Ref<mktv5::libMKRA> real_;
};

// The real store object, with its calls written down ("Buscar", "Datos",
// "Guarda"; a stored integer shows as its digits after "#").
class DelRegistroGrabador : public mktv5::DelRegistro {
public:
    DelRegistroGrabador();
    std::vector<std::string> Llamadas;
    std::string BuscarRegistroTrv(const std::string& carpeta) override;
    std::string DatosTrv(const std::string& clave) override;
    void GuardaDatosTrv(const std::string& clave, const std::string& valor) override;
    void GuardaDatosTrv(const std::string& clave, int32_t valor) override;

private:
    plataforma::Ref<mktv5::DelRegistro> real_;
};

} // namespace prueba
