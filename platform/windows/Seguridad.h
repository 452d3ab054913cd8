#pragma once
#include <windows.h>

#include <vector>

namespace plataforma::windows {

// A security descriptor whose access list lets the current user alone
// read and write a file, and inherits nothing from its folder: what a
// file created with 'atributos' gets.
struct SoloUsuario {
    std::vector<unsigned char> usuario;  // TOKEN_USER of the process
    std::vector<unsigned char> lista;    // the ACL
    SECURITY_DESCRIPTOR descriptor{};
    SECURITY_ATTRIBUTES atributos{};

    SoloUsuario() = default;
    SoloUsuario(const SoloUsuario&) = delete;  // the descriptor points into itself
    SoloUsuario& operator=(const SoloUsuario&) = delete;

    // False, with GetLastError set, when the system refuses a step.
    bool Prepara();
    PSID Usuario() const;
};

} // namespace plataforma::windows
