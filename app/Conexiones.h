#pragma once
#include <string>

// RutaIni from the executable's folder and base name. The separator is
// always added: a root folder gives two in a row.
std::string ComponeRutaIni(const std::string& carpeta, const std::string& nombreBase);

// The connection summary of Label3, three lines broken by character 13.
std::string ResumenConexiones(const std::string& servidorOrigen, const std::string& baseOrigen,
                              const std::string& baseEspejo);
