#pragma once
// How BasesDD turns the literals of a query into parameters, so that one
// prepared statement serves every ticket of a copy.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace mktv5 {

// A literal taken out of the query: an integer (unsigned past INT64's
// range, as the server reads it), or the bytes of a quoted text.
using Literal = std::variant<int64_t, uint64_t, std::string>;

struct ConsultaParametrizada {
    std::string sql;                 // SELECT campos FROM clausula, a ? for each literal taken
    std::vector<Literal> literales;  // in the order of the ?s
    std::vector<std::pair<size_t, size_t>> tramos;  // where each was in the clause: [from, to)
};

// Only the right-hand side of a comparison (=, <=>, <>, !=, <, <=, >, >=) is
// taken, and only when the comparison ends right after it (AND, OR, XOR, a
// closing parenthesis, a comma, LIMIT, ORDER, GROUP, HAVING or the end): an
// integer from INT64's minimum to UINT64's maximum, or a non-empty quoted text in valid UTF-8.
// Everything else stays as written, LIMIT's number included; campos is never
// touched. Written into `c`, whose room serves again. False when the query
// holds what this reading does not follow safely (comments, double quotes,
// backslashes, braces, a ; or a ?, control characters, an unclosed quote, a
// subquery, a VALUES constructor): such a query runs as written.
bool Parametriza(std::string_view campos, std::string_view clausula, ConsultaParametrizada& c);

// Parametriza with a memory of the last few queries that had one integer
// taken out of their clause: the same query with other digits there (at
// most 18) reads the same but for the number, so it is not gone over again.
class Parametrizador {
public:
    bool Lee(std::string_view campos, std::string_view clausula, ConsultaParametrizada& c);

private:
    struct Forma {
        std::string campos, clausula, sql;
        size_t desde = 0, hasta = 0;  // the integer's digits in clausula
    };
    static constexpr size_t Formas = 4;
    std::array<Forma, Formas> formas_;
    size_t usadas_ = 0, siguiente_ = 0;
};

} // namespace mktv5
