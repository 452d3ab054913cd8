#pragma once
#include <cstdint>
#include <string>

namespace plataforma {

// A text that is an IPv6 address as the system's own parser reads it
// (without brackets or port).
bool EsDireccionIPv6(const std::string& texto);

// What a socket is waited for, and what happened: any of these together.
enum EventoSocket : unsigned {
    Legible = 1,
    Escribible = 2,
    Urgente = 4,
};

// Waits until the socket is ready for one of `eventos`, or `ms`
// milliseconds (negative: without end). What happened; 0 when the time ran
// out. An error of the wait itself counts as every event, so that the read
// or write that follows meets it and reports it.
unsigned EsperaSocket(intptr_t socket, unsigned eventos, int ms);

// The socket in non-blocking mode while this lives, as it was afterwards.
class SinBloqueo {
public:
    explicit SinBloqueo(intptr_t socket) noexcept;
    ~SinBloqueo();
    SinBloqueo(const SinBloqueo&) = delete;
    SinBloqueo& operator=(const SinBloqueo&) = delete;
    // Whether the socket could be put so.
    bool Hecho() const noexcept { return antes_ >= 0; }

private:
    intptr_t socket_;
    long antes_ = -1;  // its mode before, as the system gives it; -1: left as it was
};

} // namespace plataforma
