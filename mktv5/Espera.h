#pragma once
// Work of the caller's done while the server answers: a statement run with
// the connector's non-blocking calls, and the caller's work in the wait.
#include <mysql.h>

#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>

namespace mktv5 {

// Work to run once before a query is answered: while the server works on
// it when the session can wait so, else before the query is sent.
class Pendiente {
public:
    Pendiente() = default;
    explicit Pendiente(const std::function<void()>& tarea) : tarea_(tarea ? &tarea : nullptr) {}
    bool Hay() const noexcept { return tarea_ != nullptr; }
    void Corre() {
        if (auto* t = std::exchange(tarea_, nullptr)) (*t)();
    }

private:
    const std::function<void()>* tarea_ = nullptr;
};

// Whether a connector whose TLS is `biblioteca` (as MARIADB_TLS_LIBRARY
// names it) reads a session right through its non-blocking calls.
bool EsperaSolapable(std::string_view biblioteca) noexcept;
// The same for this process's connector.
bool EsperaSolapable() noexcept;
// The room the connector's non-blocking calls run in, per session.
constexpr size_t PilaDeEspera = 256 * 1024;

// mysql_stmt_execute(st), with `tarea` run while the server works on it
// when `solapable` (the session was opened with MYSQL_OPT_NONBLOCK), else
// before. What the task raises goes up once the execution has ended and its
// rows are dropped, so the statement and the session serve again.
int Ejecuta(MYSQL* m, MYSQL_STMT* st, bool solapable, Pendiente& tarea);

} // namespace mktv5
