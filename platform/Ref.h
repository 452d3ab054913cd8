#pragma once
#include <memory>
#include <utility>

#include "platform/Error.h"

namespace plataforma {

// An object variable: empty until set, and using it while empty raises
// error 91 instead of crashing.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(std::shared_ptr<T> p) : p_(std::move(p)) {}
    template <class U>
    Ref(const Ref<U>& otra) : p_(otra.compartido()) {}

    T* operator->() const { return &comprobado(); }
    T& operator*() const { return comprobado(); }
    explicit operator bool() const noexcept { return static_cast<bool>(p_); }
    bool Vacio() const noexcept { return !p_; }
    void Libera() noexcept { p_.reset(); }  // Set x = Nothing
    T* get() const noexcept { return p_.get(); }
    const std::shared_ptr<T>& compartido() const noexcept { return p_; }

private:
    T& comprobado() const {
        if (!p_)
            Eleva(err::ObjetoNoEstablecido,
                  "Variable de objeto o bloque With no establecido");
        return *p_;
    }
    std::shared_ptr<T> p_;
};

} // namespace plataforma
