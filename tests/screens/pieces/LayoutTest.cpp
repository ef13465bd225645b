/*
 * Checks the geometry that DisposicaoPecaPeca::Calcular gives the piece screen for a requested
 * size, two visibility flags and an open or closed order. No database is involved. The tests cover
 * the option pad's split, a button row that shrinks rather than overlaps on small screens, the
 * left-to-right order and equal gaps of the row for each flag combination, and the top-to-bottom
 * order of the navigation column.
 */
#include "screens/pieces/DisposicaoPecaPeca.h"

#include <QList>
#include <QString>

#include <gtest/gtest.h>

namespace {

TEST(PieceScreenLayout, TheOptionPadHasOneTallAndTwoHalfButtons)
{
    const auto d = DisposicaoPecaPeca::Calcular({12000, 9000}, false, false, true);
    // The tall button takes the pad's full height, 1035, and the two half buttons share it: 517.5
    // each, the second starting at 45 + 517.5 = 562.5.
    EXPECT_EQ(d.opv[0], QRectF(45, 45, 965, 1035));
    EXPECT_EQ(d.opv[1], QRectF(1010, 45, 1930, 517.5));
    EXPECT_EQ(d.opv[2], QRectF(1010, 562.5, 1930, 517.5));
}

// Too small for its items (the minimum size, or 800 x 600 with every button shown), the
// button row narrows its items alike with the least gap, and the navigation column lowers
// its buttons: nothing lies over its neighbour.
TEST(PieceScreenLayout, TooSmallTheItemsNarrowInsteadOfLyingOverEachOther)
{
    // 4000 x 3000 is below the minimum, so the check on screen width below shows the layout is
    // widened to at least 9000.
    for (const QSizeF asked : {QSizeF(9000, 6000), QSizeF(4000, 3000), QSizeF(12000, 9000)}) {
        for (const bool all : {false, true}) {
            const auto d = DisposicaoPecaPeca::Calcular(asked, all, all, true);
            const QString at = QStringLiteral("%1x%2 %3").arg(asked.width()).arg(asked.height()).arg(all);
            SCOPED_TRACE(at.toStdString());
            EXPECT_GE(d.screen.width(), 9000);
            EXPECT_EQ(d.frBotoes.top(), d.FrFicha.height() - DisposicaoPecaPeca::RowHeight);
            QList<QRectF> row {d.frOpV};
            // The row's left-to-right order is the pad, then buttons 13, 1, 12, 11, 0 and 2.
            // Hidden buttons come back null and are left out.
            for (const int i : {13, 1, 12, 11, 0, 2})
                if (!d.botao[i].isNull())
                    row << d.botao[i];
            for (qsizetype i = 1; i < row.size(); ++i)
                EXPECT_GE(row[i].left() - row[i - 1].right(), DisposicaoPecaPeca::MinGap - 1) << i;
            EXPECT_LE(row.last().right(), d.frBotoes.width() + 1);
            QList<QRectF> column;
            for (const int i : {5, 4, 7, 8, 3, 6})
                column << d.botao[i];
            for (qsizetype i = 1; i < column.size(); ++i)
                EXPECT_GE(column[i].top(), column[i - 1].bottom()) << i;
            EXPECT_GE(column.first().top(), d.grid.top());
            EXPECT_LE(column.last().bottom(), d.grid.bottom() + 1);
            // 9 mm in twips is 9 / 25.4 * 1440, about 510.2, the least height a navigation button
            // may shrink to.
            EXPECT_GE(column.first().height(), 9.0 / 25.4 * 1440.0) << "9 mm";
        }
    }
}

struct RowCase
{
    const char *name;
    bool etiqueta, direito454, docAberto;
    bool selvar, plinha;
    // The pad sits first in every case.
    std::vector<int> order; // the row, left to right, by button index (-1 the pad)
};

class PieceScreenRow : public ::testing::TestWithParam<RowCase>
{
};

TEST_P(PieceScreenRow, PlacesTheRowLeftToRightWithEqualGaps)
{
    const RowCase &c = GetParam();
    // 19200 x 15360 is large enough that no item has to narrow, so the gaps can be compared
    // exactly.
    const auto d = DisposicaoPecaPeca::Calcular({19200, 15360}, c.etiqueta, c.direito454, c.docAberto);
    EXPECT_EQ(d.selvarVisivel, c.selvar);
    EXPECT_EQ(d.plinhaVisivel, c.plinha);
    double previousRight = -1;
    double gap = 0;
    for (size_t i = 0; i < c.order.size(); ++i) {
        const QRectF r = c.order[i] < 0 ? d.frOpV : d.botao[c.order[i]];
        ASSERT_FALSE(r.isNull()) << i;
        EXPECT_EQ(r.height(), DisposicaoPecaPeca::RowHeight);
        // The gap between the first two items is the reference, and every later gap must equal it
        // exactly.
        if (i == 1)
            gap = r.left() - previousRight;
        else if (i > 1) {
            EXPECT_EQ(r.left() - previousRight, gap) << i;
        }
        previousRight = r.right();
    }
    EXPECT_GT(gap, 0);
    // The last item ends at most a gap's rounding short of the row's end.
    EXPECT_NEAR(previousRight, d.frBotoes.width(), double(c.order.size()));
    if (!c.direito454) {
        EXPECT_TRUE(d.botao[13].isNull());
    }
    if (!c.etiqueta) {
        EXPECT_TRUE(d.botao[12].isNull());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PieceScreenRow,
    ::testing::Values(RowCase {"plain", false, false, true, false, false, {-1, 1, 11, 0, 2}},
                      RowCase {"with_labels", true, false, true, false, true, {-1, 1, 12, 11, 0, 2}},
                      RowCase {"with_selection", false, true, true, true, false, {-1, 13, 1, 11, 0, 2}},
                      RowCase {"selection_on_a_closed_order", false, true, false, false, false, {-1, 13, 1, 11, 0, 2}},
                      RowCase {"everything", true, true, true, true, true, {-1, 13, 1, 12, 11, 0, 2}}),
    [](const ::testing::TestParamInfo<RowCase> &i) { return std::string(i.param.name); });

TEST(PieceScreenLayout, TheNavigationColumnReadsTopUpLeftThenRightDownBottom)
{
    const auto d = DisposicaoPecaPeca::Calcular({12000, 9000}, false, false, true);
    const int order[] = {5, 4, 7, 8, 3, 6};
    for (int i = 1; i < 6; ++i)
        EXPECT_LT(d.botao[order[i - 1]].top(), d.botao[order[i]].top()) << i;
    // Button 6, the column's lowest, ends 60 above the button row. Buttons 9 and 10 sit 60 in from
    // the left edge and from the title's right edge.
    EXPECT_EQ(d.botao[6].bottom(), d.frBotoes.top() - 60);
    EXPECT_EQ(d.botao[9].left(), 60);
    EXPECT_EQ(d.botao[10].right(), d.lblTitulo.right() - 60);
    EXPECT_EQ(d.estrela, d.grid);
}

} // namespace
