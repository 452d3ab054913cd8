#pragma once
#include <string>

#include "components/BasesDD.h"
#include "platform/Ref.h"

// The window's settings-file routines.

// One setting of the file at RutaIni; a missing one is written with its
// default ("Passw" never). "DATO VACÍO" in the file reads as the empty text.
std::string LeeDatoIni(std::string& RutaIni, const std::string& seccion, const std::string& clave,
                       std::string defecto);

// "Origen" overrides modComun::BaseOrigen; "Espejo" sets BaseEspejo, each
// key defaulting to the origin's value.
void AsignaConexiones(std::string& RutaIni, plataforma::Ref<mktv5::BasesDD>& BaseEspejo);
