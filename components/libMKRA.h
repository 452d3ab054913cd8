#pragma once
#include <cstdint>
#include <string>

#include "platform/Objeto.h"
#include "platform/Teclado.h"

namespace mktv5 {

// Utilities: the settings file, the date boxes' format, mask and keys,
// the date text of queries, and reading a number.
class libMKRA : public plataforma::Objeto {
public:
    // The stored text, or the empty text when the file, section or key is missing.
    virtual std::string LeeIni(const std::string& seccion, const std::string& clave,
                               const std::string& ruta) = 0;
    virtual void EscribeIni(const std::string& seccion, const std::string& clave,
                            const std::string& valor, const std::string& ruta) = 0;
    virtual std::string FormatoFecha() = 0;
    virtual std::string MascaraFecha() = 0;
    virtual void Resalta(plataforma::ControlTexto& caja) = 0;
    virtual void Teclas(int16_t& codigoTecla) = 0;
    virtual void Enter(int16_t& codigoAscii, const std::string& tecla) = 0;
    // "dd/mm/yyyy" to "yyyy-mm-dd"; anything else raises an error.
    virtual std::string FechaSQL(const std::string& texto) = 0;
    // The leading number of a text, as Val reads it; 0 when there is none.
    virtual double mkVal(const std::string& valor) = 0;
};

} // namespace mktv5
