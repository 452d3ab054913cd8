#include "platform/Red.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include "platform/windows/Texto.h"

namespace plataforma {

bool EsDireccionIPv6(const std::string& texto) {
    IN6_ADDR b;
    return ::InetPtonW(AF_INET6, windows::Ancho(texto).c_str(), &b) == 1;
}

} // namespace plataforma
