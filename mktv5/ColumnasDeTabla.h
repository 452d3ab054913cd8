#pragma once
#include <mysql.h>

#include <cstdint>
#include <string>
#include <vector>

namespace mktv5 {

// What inserts and "*" need of a table's columns, from one look at
// information_schema: its EXTRA says both what MariaDB and MySQL generate
// and what they leave out of SELECT *.
struct ColumnasDeTabla {
    std::vector<std::string> generadas;  // the table computes them
    // Every column in order, between backquotes: what "*" stands for when
    // the table has invisible ones; empty when "*" gives them all.
    std::string todas;
    // Given when the session looks the table up: what is kept for one
    // session's table never serves another's.
    uint64_t generacion = 0;
};

// A table or column name as SQL writes it: between backquotes, doubled inside.
std::string EntreComillas(const std::string& nombre);

// The columns of `tabla` in the session's database; none for a table it has not.
ColumnasDeTabla LeeColumnas(MYSQL* m, const std::string& tabla);

} // namespace mktv5
