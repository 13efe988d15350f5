/*
 * Checks which answers QuantidadeValida accepts as an order quantity and the digit text it returns
 * for them.
 */
#include "catalogue/QuantidadePedido.h"

#include <gtest/gtest.h>

namespace {

TEST(QuantidadeValida, IntegerAboveZeroAsText)
{
    const std::pair<const char*, const char*> aceitas[] = {{"1", "1"}, {"12", "12"}, {"007", "7"}, {"00", "0"}};
    for (const auto& [resposta, quantidade] : aceitas)
        EXPECT_EQ(QuantidadeValida(resposta), QString::fromLatin1(quantidade)) << resposta;
    // Spaces, signs, decimals and letters are refused, as is an eleven-digit number.
    for (const char* recusada : {"", "0", "-1", "abc", "1.5", "1,5", " 5", "5 ", "5a", "99999999999", "+3"})
        EXPECT_FALSE(QuantidadeValida(recusada)) << recusada;
}

} // namespace
