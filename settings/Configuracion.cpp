#include "settings/Configuracion.h"

// not written yet
std::string LeeDatoIni(std::string&, const std::string&, const std::string&, std::string defecto) {
    return defecto;
}

void AsignaConexiones(std::string&, plataforma::Ref<mktv5::BasesDD>&) {}
