#pragma once
#include <string>

#include "components/BasesDD.h"
#include "components/DeArchivos.h"
#include "components/DeAyudaTv.h"
#include "components/DeEquipo.h"
#include "components/DeMonedas.h"
#include "components/DelRegistro.h"
#include "components/Utilerias.h"
#include "components/libMKRA.h"
#include "platform/Ref.h"

// The start-up module: the component objects held for the whole run.
namespace modComun {

extern plataforma::Ref<mktv5::libMKRA> ObjLibMKRA;
extern plataforma::Ref<mktv5::BasesDD> BaseOrigen;
extern plataforma::Ref<mktv5::DeAyudaTv> ObjDeAyudaTv;
extern plataforma::Ref<mktv5::DeArchivos> ObjDeArchivos;
extern plataforma::Ref<mktv5::DeEquipo> ObjDeEquipo;
extern plataforma::Ref<mktv5::DeMonedas> ObjDeMonedas;
extern plataforma::Ref<mktv5::DelRegistro> ObjDelRegistro;
extern plataforma::Ref<mktv5::Utilerias> ObjUtilerias;

// Creates the eight objects, then finds the point-of-sale installation and
// loads BaseOrigen from its store. False when the installation was not
// found (the operator has been told).
bool IniciaEntorno(const std::string& RutaIni);

// Empties the eight holders, in creation order.
void LiberaObjetos();

} // namespace modComun
