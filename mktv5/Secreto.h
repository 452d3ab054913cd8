#pragma once
// A password as the component holds it: its bytes are wiped when it is
// changed or released, so no stale copy lies in freed memory.
#include <sodium.h>

#include <string>

namespace mktv5 {

class Secreto {
public:
    Secreto() = default;
    Secreto(const Secreto& o) : texto_(o.texto_) {}
    Secreto& operator=(const Secreto& o) { return *this = o.texto_; }
    Secreto& operator=(const std::string& t) {
        if (&t != &texto_) {
            borra();
            texto_ = t;
        }
        return *this;
    }
    ~Secreto() { borra(); }

    const std::string& Texto() const noexcept { return texto_; }

private:
    void borra() noexcept {
        sodium_memzero(texto_.data(), texto_.size());
        texto_.clear();
    }
    std::string texto_;
};

} // namespace mktv5
