#pragma once
// How BasesDD turns the literals of a query into parameters, so that one
// prepared statement serves every ticket of a copy.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace mktv5 {

// A literal taken out of the query: an integer (unsigned past INT64's
// range, as the server reads it), or the bytes of a quoted text.
using Literal = std::variant<int64_t, uint64_t, std::string>;

struct ConsultaParametrizada {
    std::string sql;                 // SELECT campos FROM clausula, a ? for each literal taken
    std::vector<Literal> literales;  // in the order of the ?s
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

} // namespace mktv5
