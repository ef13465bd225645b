#include "platform/ui/Twips.h"
#include "screens/pieces/ListaPecaPosLayout.h"

#include <gtest/gtest.h>

namespace {

LayoutPecaPos At(double width, double height, qint16 type, qint16 map = 0)
{
    EntradaLayoutPecaPos e;
    e.largura = width;
    e.altura = height;
    e.tipo = type;
    e.mapaEspecial = map;
    return DisporPecaPos(e);
}

TEST(PositionScreenLayout, ASmallScreenIsEnlargedToTheMinimumAndAMinimisedOneIsLeftAlone)
{
    const LayoutPecaPos l = At(6000, 4000, 2);
    EXPECT_EQ(l.largura, 9000);
    EXPECT_EQ(l.altura, 6000);
    // Grid from 1125 to the bar at 4755, less 60.
    EXPECT_EQ(l.grid1, QRectF(0, 1125, 9000 - 120 - 30 - 1095, 3570));
    EXPECT_EQ(l.frBotoes.top(), 4755);
    EntradaLayoutPecaPos e;
    e.minimizado = true;
    EXPECT_FALSE(DisporPecaPos(e).feito);
}

struct BarCase
{
    const char *name;
    double width;
    qint16 type, map;
    double firstLeft; // of the first slot
    int last; // the last button of the bar
    double lastRight;
};

class BarSlots : public ::testing::TestWithParam<BarCase>
{
};

// The gaps grow with the width, never the buttons; a gap stands before every slot. A bar too
// narrow for the keys shares its width among them without a gap (never overlapping).
TEST_P(BarSlots, FirstAndLastSlot)
{
    const BarCase c = GetParam();
    const LayoutPecaPos l = At(c.width, 9000, c.type, c.map);
    const int first = c.type == 2 ? 10 : 9;
    EXPECT_EQ(l.botao[first].left(), c.firstLeft);
    EXPECT_EQ(l.botao[c.last].right(), c.lastRight);
    EXPECT_TRUE(l.temLugar[2]);
    EXPECT_EQ(l.temLugar[19], c.map == 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, BarSlots,
                         ::testing::Values(BarCase {"NarrowType1WithMapSharesTheBar", 9000, 1, 1, 2385, 2,
                                                    2385 + 8 * 811},
                                           BarCase {"WideType3WithoutMap", 15120, 3, 0, 2385 + 407, 2, 14999},
                                           BarCase {"Type2SharesItsFirstSlot", 15120, 2, 0, 3092, 2, 14997}),
                         [](const auto &c) { return std::string(c.param.name); });

TEST(PositionScreenLayout, TheSelectionSwitchHasASlotOnlyAtTypeOneAndOtherTypesKeepTheBar)
{
    EXPECT_TRUE(At(12000, 9000, 1).temLugar[15]);
    EXPECT_FALSE(At(12000, 9000, 2).temLugar[15]);
    EXPECT_FALSE(At(12000, 9000, 3).temLugar[15]);
    EXPECT_FALSE(At(12000, 9000, 0).temLugar[2]);
}

TEST(PositionScreenLayout, TheKeysOfANarrowBarNeverOverlap)
{
    for (qint16 type : {1, 2, 3}) {
        const LayoutPecaPos l = At(12000, 9000, type, 1);
        for (int a = 0; a < LayoutPecaPos::NumBotoes; ++a)
            for (int b = a + 1; b < LayoutPecaPos::NumBotoes; ++b) {
                if (!l.temLugar[a] || !l.temLugar[b] || l.botao[a] == l.botao[b])
                    continue; // slot-mates share their place on purpose
                EXPECT_FALSE(l.botao[a].intersects(l.botao[b])) << type << ": " << a << " and " << b;
            }
        EXPECT_LE(l.botao[2].right(), l.frBotoes.width());
    }
}

// Inside the main window of an 800 x 600 screen the navigation column is short: its seven
// keys grow shorter alike and stay a gloved finger high, none over another.
TEST(PositionScreenLayout, TheNavigationColumnOfAShortScreenNeverOverlaps)
{
    for (double height : {7200.0, 7800.0, 9000.0}) {
        const LayoutPecaPos l = At(12000, height, 1);
        const int coluna[] = {5, 4, 7, 14, 8, 3, 6};
        for (size_t a = 0; a < std::size(coluna); ++a) {
            EXPECT_GE(l.botao[coluna[a]].height(), Twips::MinTouchTarget) << height << ": " << coluna[a];
            if (a > 0) {
                EXPECT_GE(l.botao[coluna[a]].top(), l.botao[coluna[a - 1]].bottom()) << height << ": " << coluna[a];
            }
        }
    }
}

TEST(PositionScreenLayout, TheOrderPanelStaysBetweenMenosAndMais)
{
    const LayoutPecaPos l = At(12000, 9000, 3);
    EXPECT_GE(l.frEnc.left(), l.botao[16].right());
    EXPECT_LE(l.frEnc.right(), l.botao[17].left());
    // Wide enough, it is centred as designed.
    const LayoutPecaPos wide = At(19200, 15360, 3);
    EXPECT_EQ(wide.frEnc.width(), TamanhosPecaPos::LarguraEnc);
    EXPECT_EQ(wide.frEnc.left(), double(DivTwips(wide.frcab.width() - TamanhosPecaPos::LarguraEnc, 2)));
}

TEST(PositionScreenLayout, HeaderPiecesTitleAndNavigationColumn)
{
    const LayoutPecaPos l = At(12000, 9000, 2);
    EXPECT_EQ(l.frEnc.top(), 180);
    EXPECT_EQ(l.frCfg.top(), 660);
    EXPECT_EQ(l.botao[16].top(), 60);
    EXPECT_EQ(l.frPos.top(), 157);
    EXPECT_EQ(l.botao[11].top(), 322);
    EXPECT_EQ(l.grid2.top(), 1500);
    // TOP hangs from the grid's top, BOTTOM ends with it, ZOOM between LEFT and RIGHT.
    EXPECT_EQ(l.botao[5].top(), l.grid1.top());
    EXPECT_EQ(l.botao[6].bottom(), l.grid1.bottom());
    EXPECT_GE(l.botao[14].top(), l.botao[7].bottom());
    EXPECT_LE(l.botao[14].bottom(), l.botao[8].top());
}

} // namespace
