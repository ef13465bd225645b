#include "ListaPecaPosLayout.h"

#include "platform/ui/Twips.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace T = TamanhosPecaPos;

double TamanhosPecaPos::LarguraPos(qint16 tipo)
{
    return tipo > 1 ? 7200 : 5400;
}

qint64 DivTwips(double x, qint64 n)
{
    return qint64(std::nearbyint(x)) / n;
}

LayoutPecaPos DisporPecaPos(const EntradaLayoutPecaPos &e)
{
    LayoutPecaPos l;
    if (e.minimizado)
        return l;
    l.feito = true;
    l.largura = std::max(e.largura, e.myWidth);
    l.altura = std::max(e.altura, e.myHeight);

    l.frDados = {0, 0, l.largura, l.altura};
    l.frFicha = {60, 60, l.frDados.width() - 120, l.frDados.height() - 120};

    const double w = l.frFicha.width();
    l.frcab = {0, 0, w, T::AlturaCabecalho};
    // The order panel centred, yet never under MENOS or MAIS: on a narrow screen it starts
    // after MENOS and ends before MAIS (its texts stand at its left).
    const double encMin = 60 + T::LarguraGrupo + 60;
    const double encLeft = std::max(double(DivTwips(w - T::LarguraEnc, 2)), encMin);
    l.frEnc = {encLeft, double(DivTwips(T::AlturaCabecalho - T::AlturaEnc, 2)),
               std::min(T::LarguraEnc, w - encMin - encLeft), T::AlturaEnc};
    l.lblTitulo0 = {0, 0, w, T::AlturaCabecalho};
    l.frCfg = {w - T::LarguraCfg - 30, T::AlturaCabecalho - T::AlturaCfg - 30, T::LarguraCfg, T::AlturaCfg};

    const double gridTop = T::AlturaCabecalho + 30;
    const double gridWidth = w - 30 - T::LarguraNavegacao;
    l.frBotoes = {0, l.frFicha.height() - T::AlturaBarra, w, T::AlturaBarra};

    // The option pad fills the bar's height at its left; DisporOpcoes lays out its options.
    l.frOpV = {0, 0, T::LarguraOpcoes, T::AlturaBarra};
    const double u = double(qint64(T::LarguraOpcoes - 90) / 3);
    l.opV[0] = {45, 45, u, T::AlturaBarra - 90};
    const double h = T::AlturaBarra / 2 - 45;
    l.opV[1] = {T::LarguraOpcoes - 2 * u - 45, 45, 2 * u, h};
    l.opV[2] = {T::LarguraOpcoes - 2 * u - 45, T::AlturaBarra - h - 45, 2 * u, h};

    // Slots of the bar by station type; buttons sharing a slot are listed together.
    std::vector<std::vector<int>> lugares;
    switch (e.tipo) {
    case 1: lugares = {{9}, {10, 15}, {1}, {13}, {0}, {18}}; break;
    case 2: lugares = {{9, 10}, {1}, {13}, {0}, {18}}; break;
    case 3: lugares = {{9}, {10}, {1}, {13}, {0}, {18}}; break;
    default: break;
    }
    if (!lugares.empty()) {
        if (e.mapaEspecial == 1)
            lugares.push_back({19});
        lugares.push_back({2});
        const qint64 n = qint64(lugares.size());
        double gap = double(DivTwips(w - (T::LarguraOpcoes + double(n) * T::LarguraBotao), n));
        double largura = T::LarguraBotao;
        if (gap < 0) {
            // Too narrow for the design's keys: they share the bar without a gap rather than
            // overlap, so that a gloved tap never lands on two keys.
            largura = double(DivTwips(w - T::LarguraOpcoes, n));
            gap = 0;
        }
        double left = l.frOpV.left() + l.frOpV.width() + gap;
        for (const auto &lugar : lugares) {
            for (int b : lugar) {
                l.botao[b] = {left, 0, largura, T::AlturaBarra};
                l.temLugar[b] = true;
            }
            left += largura + gap;
        }
    }

    const double gridHeight = l.frBotoes.top() - 60 - gridTop;
    l.grid1 = {0, gridTop, gridWidth, gridHeight};

    // The navigation column: one group hanging from the grid's top, one standing on its bottom.
    const double navLeft = gridWidth + 60;
    const double nw = T::LarguraNavegacao, nh = T::AlturaNavegacao;
    const double ch = Twips::StackedHeight(gridHeight, 7, 30, nh);
    l.botao[5] = {navLeft, gridTop, nw, ch};
    l.botao[4] = {navLeft, l.botao[5].bottom() + 30, nw, ch};
    l.botao[6] = {navLeft, l.frBotoes.top() - 60 - ch, nw, ch};
    l.botao[3] = {navLeft, l.botao[6].top() - ch - 30, nw, ch};
    l.botao[7] = {navLeft, l.botao[4].bottom() + 30, nw, ch};
    l.botao[8] = {navLeft, l.botao[3].top() - ch - 30, nw, ch};
    l.botao[14] = {navLeft, l.botao[7].bottom() + double(DivTwips(l.botao[8].top() - l.botao[7].bottom() - ch, 2)), nw,
                   ch};

    // The pieces panel takes the grid's rectangle.
    l.lblTitulo1 = {0, 0, gridWidth, T::AlturaTituloPecas};
    l.grid2 = {0, T::AlturaTituloPecas + 30, gridWidth, gridHeight - (T::AlturaTituloPecas + 30)};
    const double pw = T::LarguraPos(e.tipo);
    l.frPos = {double(DivTwips(gridWidth - pw, 2)), double(DivTwips(T::AlturaTituloPecas - T::AlturaPos, 2)), pw,
               T::AlturaPos};
    const double bTop = double(DivTwips(T::AlturaTituloPecas - nh, 2));
    l.botao[11] = {120, bTop, nw, nh};
    l.botao[12] = {gridWidth - 120 - nw, bTop, nw, nh};

    const double gTop = double(DivTwips(T::AlturaCabecalho - T::AlturaGrupo, 2));
    l.botao[16] = {60, gTop, T::LarguraGrupo, T::AlturaGrupo};
    l.botao[17] = {w - 60 - T::LarguraGrupo, gTop, T::LarguraGrupo, T::AlturaGrupo};
    return l;
}
