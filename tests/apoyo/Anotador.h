#pragma once
// The real utility object with its window calls written down, in order.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "components/libMKRA.h"
#include "platform/Automatizacion.h"
#include "platform/Ref.h"

namespace prueba {

class LibMKRAAnotador : public mktv5::libMKRA {
public:
    struct Llamada {
        std::string que;              // "FormatoFecha", "MascaraFecha", "Resalta", "Teclas", "Enter"
        const void* caja = nullptr;   // Resalta: the box
        int entra = 0, sale = 0;      // Teclas, Enter: the key before and after
        std::string tecla;            // Enter: its text
        bool operator==(const Llamada&) const = default;
    };
    static Llamada ResaltaDe(const plataforma::ControlTexto* caja) { return {"Resalta", caja, 0, 0, ""}; }
    static Llamada TeclasDe(int entra, int sale) { return {"Teclas", nullptr, entra, sale, ""}; }
    static Llamada EnterDe(int entra, int sale) { return {"Enter", nullptr, entra, sale, "9"}; }
    explicit LibMKRAAnotador(plataforma::Ref<mktv5::libMKRA> real) : real_(std::move(real)) {}

    std::vector<Llamada> Llamadas;
    // When set, FormatoFecha and MascaraFecha give these numbered texts
    // ("F1", "M1", "F2", ...) instead of the real ones.
    bool Numera = false;

    std::string LeeIni(const std::string& s, const std::string& c, const std::string& r) override {
        return real_->LeeIni(s, c, r);
    }
    void EscribeIni(const std::string& s, const std::string& c, const std::string& v,
                    const std::string& r) override {
        real_->EscribeIni(s, c, v, r);
    }
    std::string FormatoFecha() override {
        Llamadas.push_back({"FormatoFecha", nullptr, 0, 0, ""});
        return Numera ? "F" + std::to_string(Llamadas.size()) : real_->FormatoFecha();
    }
    std::string MascaraFecha() override {
        Llamadas.push_back({"MascaraFecha", nullptr, 0, 0, ""});
        return Numera ? "M" + std::to_string(Llamadas.size()) : real_->MascaraFecha();
    }
    void Resalta(plataforma::ControlTexto& caja) override {
        Llamadas.push_back({"Resalta", &caja, 0, 0, ""});
        real_->Resalta(caja);
    }
    void Teclas(int16_t& codigo) override {
        const int entra = codigo;
        // Written down before the call: it may move the focus.
        const size_t i = Llamadas.size();
        Llamadas.push_back({"Teclas", nullptr, entra, 0, ""});
        real_->Teclas(codigo);
        Llamadas[i].sale = codigo;
    }
    void Enter(int16_t& codigo, const std::string& tecla) override {
        const int entra = codigo;
        const size_t i = Llamadas.size();
        Llamadas.push_back({"Enter", nullptr, entra, 0, tecla});
        real_->Enter(codigo, tecla);
        Llamadas[i].sale = codigo;
    }
    std::string FechaSQL(const std::string& t) override { return real_->FechaSQL(t); }
    double mkVal(const std::string& v) override { return real_->mkVal(v); }

private:
    plataforma::Ref<mktv5::libMKRA> real_;
};

inline void PrintTo(const LibMKRAAnotador::Llamada& l, std::ostream* os) {
    *os << l.que;
    if (l.que == "Resalta") *os << "(" << l.caja << ")";
    if (l.que == "Teclas" || l.que == "Enter") *os << "(" << l.entra << "->" << l.sale << ")";
}

// Puts an annotator around the utility object the start-up created; it
// outlives the holder's release.
inline std::shared_ptr<LibMKRAAnotador> Anota(plataforma::Ref<mktv5::libMKRA>& objeto) {
    auto a = std::make_shared<LibMKRAAnotador>(objeto);
    objeto = plataforma::Ref<mktv5::libMKRA>(a);
    return a;
}

} // namespace prueba
