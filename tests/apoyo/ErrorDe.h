#pragma once
#include <gtest/gtest.h>

#include <functional>

#include "platform/Error.h"

namespace prueba {

// The error a call raises; fails the test when it raises none.
inline plataforma::Error ErrorDe(const std::function<void()>& llamada) {
    try {
        llamada();
    } catch (const plataforma::Error& e) {
        return e;
    }
    ADD_FAILURE() << "no se produjo ningún error";
    return plataforma::Error(0, "");
}

} // namespace prueba
