// The soft assert: the shipped program logs a broken condition and goes on, or with the
// action form refuses the work; a test fails.

#include "QtMessageGuard.h"

#include "base/Garante.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

bool g_resposta = true;

TEST(Garante, ABrokenConditionFailsTheRunningTestAndAnswersFalse)
{
    EXPECT_NONFATAL_FAILURE(g_resposta = VORTA_GARANTE(1 + 1 == 3), "Condition broken: 1 + 1 == 3");
    EXPECT_FALSE(g_resposta);
}

TEST(Garante, AConditionThatHoldsSaysNothing)
{
    const RecordedQtMessages mensagens(QStringLiteral("Condition broken"));
    EXPECT_TRUE(VORTA_GARANTE(1 + 1 == 2));
    EXPECT_TRUE(mensagens.Messages().isEmpty());
}

int g_accoes = 0;

void accaoSeQuebrada(bool condicao)
{
    VORTA_GARANTE_OU(condicao, ++g_accoes);
}

bool recusaSeQuebrada(bool condicao)
{
    VORTA_GARANTE_OU(condicao, return false);
    return true;
}

// The action form runs its action on a broken condition only, after the same log line.
TEST(Garante, TheActionFormActsOnlyOnABrokenCondition)
{
    g_accoes = 0;
    accaoSeQuebrada(true);
    EXPECT_EQ(g_accoes, 0);
    EXPECT_NONFATAL_FAILURE(accaoSeQuebrada(1 + 1 == 3), "Condition broken: condicao");
    EXPECT_EQ(g_accoes, 1);

    EXPECT_TRUE(recusaSeQuebrada(true));
    EXPECT_NONFATAL_FAILURE(g_resposta = recusaSeQuebrada(false), "Condition broken");
    EXPECT_FALSE(g_resposta);
}

} // namespace
