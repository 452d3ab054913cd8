#pragma once
#include "platform/Objeto.h"

namespace mktv5 {

// Created and released only; this program calls nothing of it.
class DeArchivos : public plataforma::Objeto {};

} // namespace mktv5
