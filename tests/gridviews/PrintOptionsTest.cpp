/*
 * Tests OpcaoActiva and DefineOpcao, which read and write numbered on/off flags kept as '1' and
 * '0' characters in a text. Flag n is the character at position n - 1, and only flags 1 to 25 are
 * valid. DefineOpcao also pads or cuts the text to forty characters.
 */
#include "gridviews/MV2004RotinasGrelha.h"

#include <gtest/gtest.h>

namespace {

// One row holds the flag text, the flag number and whether that flag should read as set.
struct ActiveCase
{
    const char *name;
    QString text;
    int n;
    bool expected;
};

class OpcaoActivaCases : public ::testing::TestWithParam<ActiveCase>
{
};

TEST_P(OpcaoActivaCases, ReadsOneFlag)
{
    EXPECT_EQ(OpcaoActiva(GetParam().text, GetParam().n), GetParam().expected);
}

// A flag reads as set only when it is a '1' inside the text and its number is within 1 to 25. In
// "0000000001", flag 10 is set, flag 9 is clear, and flag 11 lies past the end, so it is clear.
INSTANTIATE_TEST_SUITE_P(Flags, OpcaoActivaCases,
                         ::testing::Values(ActiveCase {"empty_text_flag_1", "", 1, false},
                                           ActiveCase {"empty_text_flag_25", "", 25, false},
                                           ActiveCase {"all_set_flag_1", QString(40, '1'), 1, true},
                                           ActiveCase {"all_set_flag_25", QString(40, '1'), 25, true},
                                           ActiveCase {"all_set_flag_0_is_outside", QString(40, '1'), 0, false},
                                           ActiveCase {"all_set_flag_26_is_outside", QString(40, '1'), 26, false},
                                           ActiveCase {"all_set_flag_40_is_outside", QString(40, '1'), 40, false},
                                           ActiveCase {"short_text_flag_10", "0000000001", 10, true},
                                           ActiveCase {"short_text_flag_9", "0000000001", 9, false},
                                           ActiveCase {"short_text_beyond_its_end", "0000000001", 11, false},
                                           ActiveCase {"other_character_reads_clear", "X", 1, false}),
                         [](const ::testing::TestParamInfo<ActiveCase> &p) { return std::string(p.param.name); });

TEST(DefineOpcao, SetsAndClearsOneFlagInAFortyCharacterText)
{
    QString t;
    EXPECT_TRUE(DefineOpcao(t, 3, true));
    // Sizing pads with '0', so setting flag 3 in an empty text gives "001" followed by 37 zeros.
    EXPECT_EQ(t, QString("001") + QString(37, '0'));
    EXPECT_TRUE(DefineOpcao(t, 3, false));
    EXPECT_EQ(t, QString(40, '0'));
}

TEST(DefineOpcao, OutsideOneToTwentyFiveAnswersFalseButStillSizesTheText)
{
    QString shortText = "1";
    // The text is padded or cut to forty characters even when the flag number is refused.
    EXPECT_FALSE(DefineOpcao(shortText, 0, true));
    EXPECT_EQ(shortText, QString("1") + QString(39, '0'));
    QString longText = QString(45, '1');
    EXPECT_FALSE(DefineOpcao(longText, 26, true));
    EXPECT_EQ(longText, QString(40, '1'));
}

TEST(DefineOpcao, LeavesOtherCharactersInPlace)
{
    QString t = "0X0";
    EXPECT_TRUE(DefineOpcao(t, 1, true));
    // Only the flag's own character changes. The 'X' at flag 2 stays, and it reads as clear.
    EXPECT_EQ(t.left(3), "1X0");
    EXPECT_FALSE(OpcaoActiva(t, 2));
}

} // namespace
