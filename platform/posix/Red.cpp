#include "platform/Red.h"

#include <arpa/inet.h>

namespace plataforma {

bool EsDireccionIPv6(const std::string& texto) {
    unsigned char b[16];
    return inet_pton(AF_INET6, texto.c_str(), b) == 1;
}

} // namespace plataforma
