#pragma once
#include <string>

#include "components/BasesDD.h"
#include "components/libMKRA.h"
#include "platform/Ref.h"

// The window's settings-file routines, through the utility object.

// Writes valor under seccion/clave and reads it back, without surrounding
// spaces. A file that did not keep it gives what the write should have given
// (valor without surrounding spaces): the caller goes on rather than writing
// again.
std::string EscribeYRelee(mktv5::libMKRA& lib, const std::string& RutaIni, const std::string& seccion,
                          const std::string& clave, const std::string& valor);

// One setting of the file at RutaIni; a missing one is written with its
// default ("Passw" never). "DATO VACÍO" in the file reads as the empty text.
std::string LeeDatoIni(mktv5::libMKRA& lib, const std::string& RutaIni, const std::string& seccion,
                       const std::string& clave, std::string defecto);

// "Origen" overrides BaseOrigen; "Espejo" sets BaseEspejo (made when empty),
// each key defaulting to the origin's value.
void AsignaConexiones(mktv5::libMKRA& lib, const std::string& RutaIni, mktv5::BasesDD& BaseOrigen,
                      plataforma::Ref<mktv5::BasesDD>& BaseEspejo);
