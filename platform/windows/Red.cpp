/*
 * Does the IPv6 check, the one-socket wait and the scoped non-blocking mode with Winsock. The
 * caller's event bits are mapped to WSAPoll's on the way in and back again on the way out.
 */
#include "platform/Red.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include "platform/windows/Texto.h"

namespace plataforma {

bool EsDireccionIPv6(const std::string& texto) {
    IN6_ADDR b;
    return ::InetPtonW(AF_INET6, windows::Ancho(texto).c_str(), &b) == 1;
}

unsigned EsperaSocket(intptr_t socket, unsigned eventos, int ms) {
    WSAPOLLFD p{};
    p.fd = static_cast<SOCKET>(socket);
    if (eventos & Legible) p.events |= POLLRDNORM;
    if (eventos & Escribible) p.events |= POLLWRNORM;
    if (eventos & Urgente) p.events |= POLLRDBAND;
    const int r = ::WSAPoll(&p, 1, ms < 0 ? -1 : ms);
    if (r == 0) return 0;
    // A failed poll or a broken connection reports all the requested events, keeping 0 for a
    // timeout alone.
    if (r < 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL))) return eventos;
    unsigned ocurrido = 0;
    if (p.revents & POLLRDNORM) ocurrido |= Legible;
    if (p.revents & POLLWRNORM) ocurrido |= Escribible;
    if (p.revents & POLLRDBAND) ocurrido |= Urgente;
    return ocurrido;
}

// Windows cannot tell a socket's mode: it goes back to blocking, the
// connector's own mode between its calls.
SinBloqueo::SinBloqueo(intptr_t socket) noexcept : socket_(socket) {
    u_long si = 1;
    // The 0 is not a mode read from the socket: it marks that the switch worked, which the
    // destructor checks before going back to blocking.
    if (::ioctlsocket(static_cast<SOCKET>(socket), FIONBIO, &si) == 0) antes_ = 0;
}

SinBloqueo::~SinBloqueo() {
    u_long no = 0;
    if (antes_ >= 0) ::ioctlsocket(static_cast<SOCKET>(socket_), FIONBIO, &no);
}

} // namespace plataforma
