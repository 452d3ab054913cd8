/*
 * Notes calls in Llamadas and forwards them to a real component object held in real_. The note is
 * made before forwarding, so a call stays listed even if the real object throws. In the utility
 * wrapper only LeeIni and EscribeIni are noted; mkVal passes straight through.
 */
#include "tests/apoyo/Grabadores.h"

namespace prueba {

LibMKRAGrabadora::LibMKRAGrabadora() : real_(Crea<mktv5::libMKRA>("libMKRA")) {}

int LibMKRAGrabadora::Lecturas(const std::string& seccion, const std::string& clave) const {
    int n = 0;
    // The condition adds 1 or 0 to n. The file path is not kept in Llamada, so reads of different
    // files count together.
    for (const auto& l : Llamadas) n += l.que == "Lee" && l.seccion == seccion && l.clave == clave;
    return n;
}

int LibMKRAGrabadora::Escrituras(const std::string& seccion, const std::string& clave) const {
    int n = 0;
    for (const auto& l : Llamadas) n += l.que == "Escribe" && l.seccion == seccion && l.clave == clave;
    return n;
}

std::string LibMKRAGrabadora::LeeIni(const std::string& seccion, const std::string& clave,
                                     const std::string& ruta) {
    Llamadas.push_back({"Lee", seccion, clave, ""});
    return real_->LeeIni(seccion, clave, ruta);
}

void LibMKRAGrabadora::EscribeIni(const std::string& seccion, const std::string& clave,
                                  const std::string& valor, const std::string& ruta) {
    Llamadas.push_back({"Escribe", seccion, clave, valor});
    // The call is already noted, so Escrituras counts a dropped write too, while LeeIni keeps
    // asking the real object.
    if (!PierdeEscrituras) real_->EscribeIni(seccion, clave, valor, ruta);
}

double LibMKRAGrabadora::mkVal(const std::string& valor) { return real_->mkVal(valor); }

DelRegistroGrabador::DelRegistroGrabador() : real_(Crea<mktv5::DelRegistro>("DelRegistro")) {}

std::string DelRegistroGrabador::BuscarRegistroTrv(const std::string& carpeta) {
    Llamadas.push_back("Buscar " + carpeta);
    return real_->BuscarRegistroTrv(carpeta);
}

std::string DelRegistroGrabador::DatosTrv(const std::string& clave) {
    Llamadas.push_back("Datos " + clave);
    return real_->DatosTrv(clave);
}

void DelRegistroGrabador::GuardaDatosTrv(const std::string& clave, const std::string& valor) {
    Llamadas.push_back("Guarda " + clave);
    real_->GuardaDatosTrv(clave, valor);
}

void DelRegistroGrabador::GuardaDatosTrv(const std::string& clave, int32_t valor) {
    // The suffix sets this overload apart: storing 5 under X is noted as "Guarda X #5", while the
    // text overload notes "Guarda X" without its value.
    Llamadas.push_back("Guarda " + clave + " #" + std::to_string(valor));
    real_->GuardaDatosTrv(clave, valor);
}

} // namespace prueba
