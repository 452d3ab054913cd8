/*
 * Checks IPv6 literals, waits for events on one socket and makes a socket non-blocking for the
 * lifetime of a SinBloqueo object, whose destructor puts the earlier flags back.
 */
#include "platform/Red.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>

#include <cerrno>

namespace plataforma {

bool EsDireccionIPv6(const std::string& texto) {
    unsigned char b[16];
    return inet_pton(AF_INET6, texto.c_str(), b) == 1;
}

unsigned EsperaSocket(intptr_t socket, unsigned eventos, int ms) {
    pollfd p{};
    p.fd = static_cast<int>(socket);
    if (eventos & Legible) p.events |= POLLIN;
    if (eventos & Escribible) p.events |= POLLOUT;
    if (eventos & Urgente) p.events |= POLLPRI;
    int r;
    // A negative ms waits without limit; a wait cut short by a signal starts again.
    do r = ::poll(&p, 1, ms < 0 ? -1 : ms);
    while (r < 0 && errno == EINTR);
    if (r == 0) return 0;
    // An error or hang-up counts as every event asked for, so it is not taken for a timeout, which
    // gives 0.
    if (r < 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL))) return eventos;
    unsigned ocurrido = 0;
    if (p.revents & POLLIN) ocurrido |= Legible;
    if (p.revents & POLLOUT) ocurrido |= Escribible;
    if (p.revents & POLLPRI) ocurrido |= Urgente;
    return ocurrido;
}

SinBloqueo::SinBloqueo(intptr_t socket) noexcept : socket_(socket) {
    const int modo = ::fcntl(static_cast<int>(socket), F_GETFL);
    // antes_ is set only once the change has worked; otherwise the destructor leaves the flags
    // alone.
    if (modo >= 0 && ::fcntl(static_cast<int>(socket), F_SETFL, modo | O_NONBLOCK) == 0) antes_ = modo;
}

SinBloqueo::~SinBloqueo() {
    if (antes_ >= 0) ::fcntl(static_cast<int>(socket_), F_SETFL, static_cast<int>(antes_));
}

} // namespace plataforma
