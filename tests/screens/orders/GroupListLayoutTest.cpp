#include "platform/ui/Twips.h"
#include "screens/orders/LayoutListaGrupos.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One control's rectangle at a window size (pixels at 96 dpi, 15 twips a pixel).
struct CasoPosicao
{
    const char *nome;
    int px, py; // window in pixels
    bool pecas;
    int botao; // Botao index; -1 the grid, -2 the bottom bar, -3 frOpV, -4 FrFicha
    QRectF esperado;
};

class GroupListPlacement : public ::testing::TestWithParam<CasoPosicao>
{
};

QRectF Rect(const LayoutListaGrupos &l, int botao)
{
    switch (botao) {
    case -1: return l.grelha;
    case -2: return l.frBotoes;
    case -3: return l.frOpV;
    case -4: return l.frFicha;
    default: return l.botao[size_t(botao)];
    }
}

LayoutListaGrupos Calcula(int px, int py, bool pecas, bool junta = false)
{
    LayoutListaGrupos::Entrada e;
    e.largura = px * Twips::TwipsPerPixel;
    e.altura = py * Twips::TwipsPerPixel;
    e.pecas = pecas;
    e.juntaPostoLinha = junta;
    return LayoutListaGrupos::Calcula(e);
}

TEST_P(GroupListPlacement, ControlStandsWhereTheTableSays)
{
    const CasoPosicao &c = GetParam();
    EXPECT_EQ(Rect(Calcula(c.px, c.py, c.pecas), c.botao), c.esperado);
}

// 800x600 is 12000x9000 twips: FrFicha 11880x8880, the bar at 7755, the grid 10695 wide (the
// side column 60 right of it ends at FrFicha's edge). The bottom bar's design widths (13065)
// do not fit, so the items shrink alike with gaps of 30.
// 1280x1024 is 19200x15360: the bar at 14115, gaps of (19080 - 13065) / 6 = 1002.
const CasoPosicao Posicoes[] = {
    {"FrFichaAt800x600", 800, 600, false, -4, {60, 60, 11880, 8880}},
    {"GridAt800x600", 800, 600, false, -1, {0, 870, 10695, 6825}},
    {"BottomBarAt800x600", 800, 600, false, -2, {0, 7755, 11880, 1125}},
    {"OptionPadShrunkAt800x600", 800, 600, false, -3, {0, 0, 2350, 1125}},
    {"GetShrunkAfterTheOptionsAt800x600", 800, 600, false, 9, {2380, 0, 1356, 1125}},
    {"RefreshInTheTitleBar", 800, 600, false, 10, {15, 15, 975, 810}},
    {"TopBesideTheGridAt800x600", 800, 600, false, 5, {10755, 870, 1125, 915}},
    {"UpUnderTopAt800x600", 800, 600, true, 4, {10755, 1815, 1125, 915}},
    {"BottomAboveTheBarAt800x600", 800, 600, true, 6, {10755, 6780, 1125, 915}},
    {"DownAboveBottomAt800x600", 800, 600, true, 3, {10755, 5835, 1125, 915}},
    {"PieceListEditorCentredAt800x600", 800, 600, true, 11, {10755, 3352.5, 1125, 915}},
    {"PieceListStatusUnderEditorAt800x600", 800, 600, true, 12, {10755, 4297.5, 1125, 915}},
    {"ProductionListEditorHalfwayAt800x600", 800, 600, false, 11, {10755, 3840, 1125, 915}},
    {"ProductionListStatusUnderEditorAt800x600", 800, 600, false, 12, {10755, 4785, 1125, 915}},
    {"GridAt1280x1024", 1280, 1024, true, -1, {0, 870, 17895, 13185}},
    {"OptionPadAtDesignWidthAt1280x1024", 1280, 1024, true, -3, {0, 0, 2625, 1125}},
    {"GetAfterAnEqualGapAt1280x1024", 1280, 1024, true, 9, {3627, 0, 1515, 1125}},
    {"SairAtTheBarsEndAt1280x1024", 1280, 1024, true, 2, {17172, 0, 1905, 1125}},
    {"PieceListEditorCentredAt1280x1024", 1280, 1024, true, 11, {17955, 6532.5, 1125, 915}},
    {"ProductionListEditorHalfwayAt1280x1024", 1280, 1024, false, 11, {17955, 7020, 1125, 915}},
    {"ProductionListStatusUnderEditorAt1280x1024", 1280, 1024, false, 12, {17955, 7965, 1125, 915}},
    {"SmallWindowEnlargedToTheMinimum", 400, 300, false, -4, {60, 60, 8880, 5880}},
};

INSTANTIATE_TEST_SUITE_P(Sizes, GroupListPlacement, ::testing::ValuesIn(Posicoes),
                         [](const auto &caso) { return std::string(caso.param.nome); });

// What must hold at every size a terminal runs at, on both lists, with and without the
// joined "EM LINHA": every touch target a gloved finger's size, nothing outside its parent,
// no button over another or over the grid.
struct CasoTamanho
{
    const char *nome;
    int px, py;
    bool pecas, junta;
};

class GroupListFits : public ::testing::TestWithParam<CasoTamanho>
{
};

bool Dentro(const QRectF &filho, const QRectF &pai)
{
    return filho.left() >= 0 && filho.top() >= 0 && filho.right() <= pai.width() && filho.bottom() <= pai.height();
}

TEST_P(GroupListFits, TargetsAreLargeInsideTheirParentsAndApart)
{
    const CasoTamanho &c = GetParam();
    const LayoutListaGrupos l = Calcula(c.px, c.py, c.pecas, c.junta);
    EXPECT_LE(l.frFicha.right(), l.largura);
    EXPECT_LE(l.frFicha.bottom(), l.altura);

    std::vector<QRectF> lado, barra;
    for (int i : {3, 4, 5, 6, 11, 12})
        lado.push_back(l.botao[size_t(i)]);
    for (int i : {9, 1, 0, 8, 7, 2})
        barra.push_back(l.botao[size_t(i)]);
    barra.push_back(l.frOpV);
    std::vector<QRectF> alvos = lado;
    alvos.insert(alvos.end(), barra.begin(), barra.end() - 1);
    alvos.push_back(l.botao[10]);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(l.opvVisivel[i], i != 1 || !c.junta);
        if (l.opvVisivel[i]) {
            alvos.push_back(l.opv[i]);
            EXPECT_TRUE(Dentro(l.opv[i], l.frOpV)) << "option " << i;
        }
    }
    for (const QRectF &r : alvos) {
        EXPECT_GE(r.width(), Twips::MinTouchTarget);
        EXPECT_GE(r.height(), Twips::MinTouchTarget);
    }
    for (const QRectF &r : lado) {
        EXPECT_TRUE(Dentro(r, l.frFicha));
        EXPECT_FALSE(r.intersects(l.grelha));
        EXPECT_FALSE(r.intersects(l.frBotoes));
    }
    for (const QRectF &r : barra)
        EXPECT_TRUE(Dentro(r, l.frBotoes));
    EXPECT_TRUE(Dentro(l.botao[10], l.titulo));
    EXPECT_TRUE(Dentro(l.frVistas, l.titulo));
    EXPECT_TRUE(Dentro(l.frBotoesVistas, l.titulo));
    EXPECT_LE(l.msg[0].right(), l.titulo.width());
    EXPECT_TRUE(Dentro(l.grelha, l.frFicha));
    for (const std::vector<QRectF> *grupo : {&lado, &barra})
        for (size_t i = 0; i < grupo->size(); ++i)
            for (size_t j = i + 1; j < grupo->size(); ++j)
                EXPECT_FALSE((*grupo)[i].intersects((*grupo)[j])) << i << " and " << j;
}

const CasoTamanho Tamanhos[] = {
    {"Production800x600", 800, 600, false, false},          {"Pieces800x600", 800, 600, true, false},
    {"Pieces800x600Joined", 800, 600, true, true},          {"Production1024x768", 1024, 768, false, false},
    {"Production1280x1024", 1280, 1024, false, false},      {"Pieces1280x1024Joined", 1280, 1024, true, true},
    {"Production1920x1080Joined", 1920, 1080, false, true}, {"Pieces1366x768", 1366, 768, true, false},
    // What the list gets inside the main window of an 800 x 600 screen, under its title and
    // above its status bar.
    {"Production800x480InTheMainWindow", 800, 480, false, false},
    {"Pieces800x480InTheMainWindow", 800, 480, true, false},
};

INSTANTIATE_TEST_SUITE_P(Sizes, GroupListFits, ::testing::ValuesIn(Tamanhos),
                         [](const auto &caso) { return std::string(caso.param.nome); });

} // namespace
