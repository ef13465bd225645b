// The soft assert: the shipped program logs a broken condition and goes on; a test fails.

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

} // namespace
