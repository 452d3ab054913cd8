/*
 * Feeds tables of values to Cifras(), which renders a whole number as decimal text, and compares
 * either the exact digits or the number of the Error it throws. Input comes as 64-bit integers,
 * text and doubles, and may reach the unsigned maximum.
 */
#include "platform/Valor.h"

#include <gtest/gtest.h>

using plataforma::Valor;
namespace err = plataforma::err;

namespace {

// An Id or IdKardex as its clause writes it: BIGINT UNSIGNED to its maximum.
TEST(Valor, CifrasDeUnEnteroHastaElMaximoSinSigno) {
    struct Caso {
        Valor valor;
        std::string cifras;
    };
    const Caso casos[] = {
        {Valor(int64_t{0}), "0"},
        {Valor(int64_t{-42}), "-42"},
        {Valor(int64_t{9223372036854775807}), "9223372036854775807"},
        {Valor(uint64_t{9223372036854775808u}), "9223372036854775808"},
        {Valor(uint64_t{18446744073709551615u}), "18446744073709551615"},
        {Valor("18446744073709551615"), "18446744073709551615"},  // DECIMAL(20,0)
        {Valor("-7"), "-7"},
        {Valor(7.0), "7"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cifras);
        EXPECT_EQ(c.valor.Cifras(), c.cifras);
    }
}

TEST(Valor, CifrasFallanComoEntero) {
    struct Caso {
        Valor valor;
        int32_t numero;
    };
    // The long texts sit one step outside the range: 18446744073709551616 is the unsigned maximum
    // plus one, and -9223372036854775809 the signed minimum minus one. Text that is not wholly a
    // number is a type mismatch instead.
    const Caso casos[] = {
        {Valor(), err::UsoNoValidoDeNull},
        {Valor("18446744073709551616"), err::Desbordamiento},
        {Valor("-9223372036854775809"), err::Desbordamiento},
        {Valor("12a"), err::TiposNoCoinciden},
        {Valor(""), err::TiposNoCoinciden},
        {Valor(1e30), err::Desbordamiento},
    };
    for (const Caso& c : casos) {
        try {
            c.valor.Cifras();
            ADD_FAILURE() << "sin error";
        } catch (const plataforma::Error& e) {
            EXPECT_EQ(e.Number(), c.numero) << e.Description();
        }
    }
}

} // namespace
