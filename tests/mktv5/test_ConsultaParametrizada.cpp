/*
 * Checks how the text after FROM is split into a statement with question marks and the literals
 * taken out of it. The first test gives Parametriza a table of clauses, where each row expects
 * either a rewritten text with its literals or a refusal. The second replays a list of queries
 * through one Parametrizador, which carries what it remembers from row to row, and compares each
 * answer with a fresh call to Parametriza. The order of that second list is therefore part of the
 * test.
 */
#include "mktv5/ConsultaParametrizada.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using mktv5::Literal;

namespace {

TEST(Parametriza, LiteralesDeComparacionSeVuelvenParametros) {
    struct Caso {
        std::string clausula;
        std::optional<std::string> queda;  // nullopt: runs as written
        // In the order of the question marks. An empty list beside a text in queda means the
        // clause was read in full and nothing in it was replaced, which is not the same as a
        // refusal.
        std::vector<Literal> literales;
    };
    // A sign that touches the digits belongs to the number: -5 is taken as -5 and +7 as 7, while
    // "- 5" with a space stays in the text. Integers that fit in int64_t are expected as such and
    // larger ones as uint64_t, so 9223372036854775807 is signed and 9223372036854775808 unsigned.
    // A doubled quote inside a string comes out as one. The last row passes its length, 12,
    // because the text has 11 characters and a NUL, and a constructor without it would stop before
    // the NUL.
    const Caso casos[] = {
        {"tickets WHERE Id=123 LIMIT 1", "tickets WHERE Id=? LIMIT 1", {int64_t{123}}},
        {"ticketsdetalle WHERE IdTicket=123", "ticketsdetalle WHERE IdTicket=?", {int64_t{123}}},
        {"tickets WHERE Fecha>='2024-01-01' AND Fecha<='2024-01-31 23:59:59' ORDER BY Venta",
         "tickets WHERE Fecha>=? AND Fecha<=? ORDER BY Venta",
         {std::string("2024-01-01"), std::string("2024-01-31 23:59:59")}},
        {"t WHERE a = -5 AND b<>+7 OR c != 0 XOR d <=> 9", "t WHERE a = ? AND b<>? OR c != ? XOR d <=> ?",
         {int64_t{-5}, int64_t{7}, int64_t{0}, int64_t{9}}},
        {"t WHERE (a<1) AND b>2 GROUP BY c HAVING d<3", "t WHERE (a<?) AND b>? GROUP BY c HAVING d<?",
         {int64_t{1}, int64_t{2}, int64_t{3}}},
        {"t WHERE n='O''Brien' AND m = 'ñ😀 '", "t WHERE n=? AND m = ?",
         {std::string("O'Brien"), std::string("ñ😀 ")}},
        {"t WHERE a='?' AND `b=5`=5", "t WHERE a=? AND `b=5`=?", {std::string("?"), int64_t{5}}},
        {"t WHERE `values`=1 AND `select`='x'", "t WHERE `values`=? AND `select`=?", {int64_t{1}, std::string("x")}},
        {"t WHERE a=9223372036854775807 OR a=-9223372036854775808", "t WHERE a=? OR a=?",
         {INT64_MAX, INT64_MIN}},
        {"t WHERE a=9223372036854775808 OR a=+18446744073709551615", "t WHERE a=? OR a=?",
         {uint64_t{9223372036854775808u}, UINT64_MAX}},
        // kept as written: past 64 bits, no integer, no plain operand of a comparison
        {"t WHERE a=18446744073709551616 OR a=-9223372036854775809 OR a=000000000000000000001",
         "t WHERE a=18446744073709551616 OR a=-9223372036854775809 OR a=000000000000000000001", {}},
        {"t WHERE a=1.5 OR a=1e3 OR a=0x1F OR a=2abc OR a=.5",
         "t WHERE a=1.5 OR a=1e3 OR a=0x1F OR a=2abc OR a=.5", {}},
        {"t WHERE a=5+1 OR a = - 5 OR a='x' COLLATE utf8mb4_bin OR a=(5)",
         "t WHERE a=5+1 OR a = - 5 OR a='x' COLLATE utf8mb4_bin OR a=(5)", {}},
        {"t WHERE a IN (1,2) AND b BETWEEN 3 AND 4 AND c LIKE 'x%' AND 5=d",
         "t WHERE a IN (1,2) AND b BETWEEN 3 AND 4 AND c LIKE 'x%' AND 5=d", {}},
        {"t WHERE a='' OR a=_latin1'x' OR a=N'y' OR a=X'41' OR a='x' 'y' OR a='\xff'",
         "t WHERE a='' OR a=_latin1'x' OR a=N'y' OR a=X'41' OR a='x' 'y' OR a='\xff'", {}},
        {"t ORDER BY 2 LIMIT 5", "t ORDER BY 2 LIMIT 5", {}},
        {"historicoalmacen WHERE Id= LIMIT 1", "historicoalmacen WHERE Id= LIMIT 1", {}},
        // only a comparison's operand: not after a shift, an assignment, a logical operator
        {"t WHERE a<<2=8 AND b>>1>=3 AND (c:=4) AND d&&5 OR e||6 OR !7 OR f==8 OR g<=>9 OR h<>10 OR i=<11",
         "t WHERE a<<2=? AND b>>1>=? AND (c:=4) AND d&&5 OR e||6 OR !7 OR f==? OR g<=>? OR h<>? OR i=<?",
         {int64_t{8}, int64_t{3}, int64_t{8}, int64_t{9}, int64_t{10}, int64_t{11}}},
        {"t where a=1 and b=2 or c='x' limit 3", "t where a=? and b=? or c=? limit 3",
         {int64_t{1}, int64_t{2}, std::string("x")}},
        // not followed safely
        {"t WHERE a=\"x\"", std::nullopt, {}},
        {"t WHERE a='x\\'y'", std::nullopt, {}},
        {"t WHERE a=1 -- nota", std::nullopt, {}},
        {"t WHERE a=--1", std::nullopt, {}},
        {"t WHERE a=1 # nota", std::nullopt, {}},
        {"t WHERE a=1 /* nota */", std::nullopt, {}},
        {"t WHERE a=1; DROP TABLE t", std::nullopt, {}},
        {"t WHERE a=?", std::nullopt, {}},
        {"t WHERE a IN (SELECT b FROM u WHERE c=1)", std::nullopt, {}},
        {"(VALUES (1=1)) AS v", std::nullopt, {}},
        {"t, (values ('a'='a')) AS v WHERE Id=1", std::nullopt, {}},
        {"t WHERE a='sin cerrar", std::nullopt, {}},
        {"t WHERE `sin cerrar=1", std::nullopt, {}},
        {"t WHERE a={d '2024-01-01'}", std::nullopt, {}},
        {std::string("t WHERE a=1\0", 12), std::nullopt, {}},
    };
    mktv5::ConsultaParametrizada p;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.clausula);
        // One ConsultaParametrizada for every case: nothing of the last stays.
        ASSERT_EQ(mktv5::Parametriza("*", c.clausula, p), c.queda.has_value());
        // What p holds after a refusal is not checked, so no caller should rely on it.
        if (!c.queda) continue;
        EXPECT_EQ(p.sql, "SELECT * FROM " + *c.queda);
        EXPECT_EQ(p.literales, c.literales);
    }
    // The field list is never touched, only read for what cannot be followed.
    ASSERT_TRUE(mktv5::Parametriza("Id=5 AS cinco, 'a=1' AS b", "t WHERE Id=5", p));
    // The same Id=5 appears on both sides of FROM, and only the one in the clause becomes a mark.
    EXPECT_EQ(p.sql, "SELECT Id=5 AS cinco, 'a=1' AS b FROM t WHERE Id=?");
    // A question mark already in the field list would count as one more parameter of the prepared
    // statement, with no literal to go with it.
    EXPECT_FALSE(mktv5::Parametriza("?", "t", p));
    // Each part has to be followed for quotes: joined as they are, the open one would swallow the
    // text up to the next quote, making 'a FROM t WHERE b=' a single string.
    EXPECT_FALSE(mktv5::Parametriza("'a", "t WHERE b='c'", p));
}

// A query read before with other digits in its one integer gives what a
// fresh reading gives; anything else changed is read afresh.
TEST(Parametriza, LecturaRecordadaDaLoMismoQueUnaNueva) {
    // Neighbouring rows differ in one respect: the digits, a sign, what follows the number, the
    // field list or the table. Any number of 18 digits fits in int64_t, but not every one of 19
    // does, hence the limit noted below. The last rows come back to tickets and ticketsdetalle
    // after other queries have been read in between.
    const std::pair<std::string, std::string> consultas[] = {
        {"*", "tickets WHERE Id=5 LIMIT 1"},
        {"*", "tickets WHERE Id=123456789012345678 LIMIT 1"},
        {"*", "tickets WHERE Id=007 LIMIT 1"},
        {"*", "tickets WHERE Id=9223372036854775807 LIMIT 1"},  // past 18 digits: read afresh
        {"*", "tickets WHERE Id=18446744073709551615 LIMIT 1"},
        {"*", "tickets WHERE Id=-5 LIMIT 1"},
        {"*", "tickets WHERE Id=5a LIMIT 1"},
        {"*", "tickets WHERE Id=5.5 LIMIT 1"},
        {"*", "tickets WHERE Id= LIMIT 1"},
        {"*", "tickets WHERE Id=6 LIMIT 2"},
        {"*", "tickets WHERE Id=6 LIMIT 1;"},
        {"*", "ticketsx WHERE Id=6 LIMIT 1"},
        {"Id", "tickets WHERE Id=6 LIMIT 1"},
        {"*", "ticketsdetalle WHERE IdTicket=8"},
        {"*", "ticketsdetalle WHERE IdTicket=8 OR 1=1"},
        {"*", "ticketsdetalle WHERE IdTicket=81"},
        {"*", "historicoalmacen WHERE Id=3 LIMIT 1"},
        {"*", "t WHERE a=1 AND b=2"},
        {"*", "t WHERE a=1 AND b=3"},
        {"*", "tickets WHERE Id=42 LIMIT 1"},
        {"*", "ticketsdetalle WHERE IdTicket=9"},
        {"*", "tickets WHERE Id=+42 LIMIT 1"},
    };
    // Lives outside the loop on purpose: one made for each row would have no earlier query to
    // remember, and the comparison would prove nothing.
    mktv5::Parametrizador recordado;
    mktv5::ConsultaParametrizada p, nueva;
    for (const auto& [campos, clausula] : consultas) {
        SCOPED_TRACE(campos + " " + clausula);
        const bool leida = mktv5::Parametriza(campos, clausula, nueva);
        // A refusal has to agree as well, so that a remembered query cannot make an unreadable one
        // pass.
        ASSERT_EQ(recordado.Lee(campos, clausula, p), leida);
        if (!leida) continue;
        EXPECT_EQ(p.sql, nueva.sql);
        EXPECT_EQ(p.literales, nueva.literales);
        // The first test leaves tramos unchecked; here it must match the fresh reading too.
        EXPECT_EQ(p.tramos, nueva.tramos);
    }
}

} // namespace
