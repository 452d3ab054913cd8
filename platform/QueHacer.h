#pragma once
#include <string>

#include "platform/Error.h"

namespace plataforma {

// What the advice on an error needs of the machine it runs on.
struct Entorno {
    std::string archivoIni;    // the settings file's name, e.g. copiaventas.ini
    std::string usuario;       // who runs the program
    std::string grupoCarpeta;  // group of the folder of Donde().archivo; empty or "root": none to join
};
// Looks the three up: the executable's name, the user, the folder's group.
Entorno EntornoDe(const Error& e);

// One line, in Spanish, that tells the operator what to do about the error;
// empty when its description says all there is.
std::string QueHacer(const Error& e, const Entorno& entorno);

// One line that names the database the error came from; empty when unknown.
std::string LineaDeProcedencia(const Procedencia& donde);

} // namespace plataforma
