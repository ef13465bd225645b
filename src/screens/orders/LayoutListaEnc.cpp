/*
 * Computes where the order list's controls go, in twips, from the window size and the title texts'
 * widths. Calcula enlarges the window to the minimum and insets FrFicha by 60 on each side. It
 * then lays the title-bar buttons out left to right and puts the two title texts after them. Last
 * come the grid, the bottom bar (BarraInferior) and the side column (ColunaLateral).
 * BarraInferior, ColunaLateral and TextosTitulo are static and LayoutListaGrupos::Calcula calls
 * them as well, so a change to them moves both screens.
 */
#include "LayoutListaEnc.h"

#include "platform/ui/Twips.h"

#include <algorithm>
#include <cmath>

namespace {
// Whole twips, halves to the even one, as the layout's divisions take them.
double Inteiro(double v)
{
    return std::nearbyint(v);
}
} // namespace

LayoutListaEnc LayoutListaEnc::Calcula(const Entrada &e)
{
    LayoutListaEnc l;
    l.largura = std::max(e.largura, MinLargura);
    l.altura = std::max(e.altura, MinAltura);
    // Every control starts visible; only the title-bar loop below hides LISTAE (14) or FILTRO
    // (15).
    l.visivel.fill(true);
    l.frFicha = QRectF(60, 60, l.largura - 120, l.altura - 120);
    const double w = l.frFicha.width();
    l.titulo = QRectF(0, 0, w, AlturaTitulo);

    // Title-bar buttons: REFRESH, DATAE, then LISTAE and FILTRO where they are switched on.
    const double topoT = l.titulo.top() + 15, alturaT = AlturaTitulo - 30;
    double x = l.titulo.left() + 15;
    // A hidden button gets no rectangle and takes no room, so the ones after it close up. With all
    // four shown, x runs 15, 1005, 1995, 2985 and ends at 3975.
    for (int i : {10, 13, 14, 15}) {
        if ((i == 14 && !e.impLista) || (i == 15 && !e.filtraLista)) {
            l.visivel[size_t(i)] = false;
            continue;
        }
        l.botao[size_t(i)] = QRectF(x, topoT, LarguraTitulo, alturaT);
        x += LarguraTitulo + 15;
    }
    // The right edge of the last shown button, without its trailing gap: 3960 with all four.
    const double direitaBotoes = x - 15;

    // The view tools stand 30 in from the title bar's right edge and its foot, with their button
    // strip directly to their left.
    l.frVistas = QRectF(w - e.larguraVistas - 30, AlturaTitulo - e.alturaVistas - 30, e.larguraVistas, e.alturaVistas);
    l.frBotoesVistas =
        QRectF(l.frVistas.left() - e.larguraBarraVistas, l.frVistas.top(), e.larguraBarraVistas, e.alturaVistas);
    // The texts' top that centres them vertically: with alturaMsg 330, (840 - 330) / 2 = 255.
    const double centrado = std::trunc((AlturaTitulo - Inteiro(e.alturaMsg)) / 2);
    const double esq0 = direitaBotoes + 60;
    // Above the combo the station's title starts at the title's top, so that the combo does not
    // cover it.
    TextosTitulo(e, w, esq0, w - esq0 - 120 - e.larguraVistas, centrado, e.personalizaVistas ? 15 : centrado, l.msg);

    l.frBotoes = QRectF(0, l.frFicha.height() - AlturaBarra, w, AlturaBarra);
    // The grid starts 30 under the title bar and stops 60 above the bottom bar. It leaves 30 plus
    // the side column's width on its right.
    l.grelha = QRectF(0, AlturaTitulo + 30, w - 30 - LarguraLado, l.frBotoes.top() - 60 - (AlturaTitulo + 30));

    l.barra = BarraInferior(w);
    ColunaLateral(l.grelha, l.frBotoes, l.botao);
    return l;
}

std::array<QRectF, 7> LayoutListaEnc::BarraInferior(double largura)
{
    double soma = 0;
    for (double v : LargurasBarra)
        soma += v;
    double escala = 1;
    // Seven items leave six gaps. At a width of 14000, (14000 - 13065) / 6 gives a gap of 155. At
    // the minimum FrFicha width of 8880 the difference is negative, so the gap becomes 30 and
    // every item scales by 8700 / 13065.
    double gap = std::trunc(Inteiro(largura - soma) / 6);
    if (gap < GapMinimo) {
        escala = (largura - 6 * GapMinimo) / soma;
        gap = GapMinimo;
    }
    std::array<QRectF, 7> barra {};
    double x = 0;
    for (size_t i = 0; i < barra.size(); ++i) {
        // Widths are floored, so the bar can end a few twips short of its width but never past it.
        const double larg = std::floor(LargurasBarra[i] * escala);
        barra[i] = QRectF(x, 0, larg, AlturaBarra);
        x += larg + gap;
    }
    return barra;
}

void LayoutListaEnc::ColunaLateral(const QRectF &grelha, const QRectF &frBotoes, std::array<QRectF, 16> &botao)
{
    const double esqLado = grelha.right() + 60;
    // One common height h for all six side buttons, from the room between the grid's top and 60
    // above the bottom bar, six buttons with 30-twip gaps, and the design height.
    const double h = Twips::StackedHeight(frBotoes.top() - 60 - grelha.top(), 6, 30, AlturaLado);
    botao[5] = QRectF(esqLado, grelha.top(), LarguraLado, h);
    botao[4] = QRectF(esqLado, botao[5].bottom() + 30, LarguraLado, h);
    botao[6] = QRectF(esqLado, frBotoes.top() - 60 - h, LarguraLado, h);
    botao[3] = QRectF(esqLado, botao[6].top() - h - 30, LarguraLado, h);
    // The room between UP's foot and DOWN's top left once EDITOR, the status button and their 30
    // gap are taken out. Half of it above EDITOR centres the pair.
    const double livre = botao[3].top() - botao[4].bottom() - 2 * h - 30;
    botao[11] = QRectF(esqLado, botao[4].bottom() + livre / 2, LarguraLado, h);
    botao[12] = QRectF(esqLado, botao[11].bottom() + 30, LarguraLado, h);
}


void LayoutListaEnc::TextosTitulo(const EntradaLista &e, double w, double esq0, double largura0, double topo0,
                                  double topo1, QRectF msg[2])
{
    msg[0] = QRectF(esq0, topo0, largura0, e.alturaMsg);
    // With the station title's width unknown, it spans the whole bar from 60 to w - 60.
    if (e.larguraTexto1 <= 0) {
        msg[1] = QRectF(60, topo1, w - 120, e.alturaMsg);
        return;
    }
    // The station title is right-aligned 60 from the edge. Its width is capped so that it does not
    // start left of esq0, and it is never negative.
    const double larg1 = std::max(0.0, std::min(e.larguraTexto1, w - 60 - esq0));
    msg[1] = QRectF(w - 60 - larg1, topo1, larg1, e.alturaMsg);
    const double texto0 = e.larguraTexto0 > 0 ? std::min(e.larguraTexto0, largura0) : largura0;
    // If the name plus a 60 gap fits left of the station title, the name is narrowed to end 60
    // before it, still no wider than largura0.
    if (esq0 + texto0 + 60 <= msg[1].left()) {
        msg[0].setWidth(std::min(largura0, msg[1].left() - 60 - esq0));
        return;
    }
    // Otherwise the texts stack: the station title at 15 from the top, and the name at 840 - 15 -
    // 330 = 495 with the default height.
    msg[1].moveTop(15);
    msg[0].moveTop(AlturaTitulo - 15 - e.alturaMsg);
}
