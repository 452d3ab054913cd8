#pragma once
#include <string>

#include "platform/Error.h"

namespace plataforma {

// The system whose words the advice uses: its commands and file names.
enum class Sistema { Posix, Windows };

// What the advice on an error needs of the machine it runs on.
struct Entorno {
    std::string archivoIni;    // the settings file's name, e.g. copiaventas.ini
    std::string usuario;       // who runs the program
    std::string carpeta;       // the folder Donde().archivo really lies in, links followed
    std::string grupoCarpeta;  // that folder's group; empty or "root": none to join
    Sistema sistema = Sistema::Posix;
};
// Looks them up: the executable's name, the user, the file's folder and its group,
// and the system this build is for.
Entorno EntornoDe(const Error& e);

// One line, in Spanish, that tells the operator what to do about the error;
// empty when its description says all there is.
std::string QueHacer(const Error& e, const Entorno& entorno);

// One line that names the database the error came from; empty when unknown.
std::string LineaDeProcedencia(const Procedencia& donde);

} // namespace plataforma
