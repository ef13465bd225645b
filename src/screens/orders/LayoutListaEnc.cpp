#include "LayoutListaEnc.h"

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
    l.visivel.fill(true);
    l.frFicha = QRectF(60, 60, l.largura - 120, l.altura - 120);
    const double w = l.frFicha.width();
    l.titulo = QRectF(0, 0, w, AlturaTitulo);

    // Title-bar buttons: REFRESH, DATAE, then LISTAE and FILTRO where they are switched on.
    const double topoT = l.titulo.top() + 15, alturaT = AlturaTitulo - 30;
    double x = l.titulo.left() + 15;
    for (int i : {10, 13, 14, 15}) {
        if ((i == 14 && !e.impLista) || (i == 15 && !e.filtraLista)) {
            l.visivel[size_t(i)] = false;
            continue;
        }
        l.botao[size_t(i)] = QRectF(x, topoT, LarguraTitulo, alturaT);
        x += LarguraTitulo + 15;
    }
    const double direitaBotoes = x - 15;

    l.frVistas = QRectF(w - e.larguraVistas - 30, AlturaTitulo - e.alturaVistas - 30, e.larguraVistas, e.alturaVistas);
    l.frBotoesVistas =
        QRectF(l.frVistas.left() - e.larguraBarraVistas, l.frVistas.top(), e.larguraBarraVistas, e.alturaVistas);
    const double centrado = std::trunc((AlturaTitulo - Inteiro(e.alturaMsg)) / 2);
    const double esq0 = direitaBotoes + 60;
    l.msg[0] = QRectF(esq0, centrado, w - esq0 - 120 - e.larguraVistas, e.alturaMsg);
    const double larg1 = w - 120;
    // Above the combo it starts at the title's top, so that the combo does not cover it.
    l.msg[1] = QRectF(w - larg1 - 60, e.personalizaVistas ? 15 : centrado, larg1, e.alturaMsg);

    l.frBotoes = QRectF(0, l.frFicha.height() - AlturaBarra, w, AlturaBarra);
    l.grelha = QRectF(0, AlturaTitulo + 30, w - 30 - LarguraLado, l.frBotoes.top() - 60 - (AlturaTitulo + 30));

    // The bottom bar: equal gaps; where the items do not fit with the smallest gap they
    // shrink alike, so that none covers its neighbour.
    double soma = 0;
    for (double v : LargurasBarra)
        soma += v;
    double escala = 1;
    double gap = std::trunc(Inteiro(w - soma) / 6);
    if (gap < GapMinimo) {
        escala = (w - 6 * GapMinimo) / soma;
        gap = GapMinimo;
    }
    x = 0;
    for (size_t i = 0; i < l.barra.size(); ++i) {
        const double larg = std::floor(LargurasBarra[i] * escala);
        l.barra[i] = QRectF(x, 0, larg, AlturaBarra);
        x += larg + gap;
    }

    // The side column: TOP and UP from the top, BOTTOM and DOWN from the bottom, EDITOR and
    // the status window centred between them.
    const double esqLado = l.grelha.right() + 60;
    l.botao[5] = QRectF(esqLado, l.grelha.top(), LarguraLado, AlturaLado);
    l.botao[4] = QRectF(esqLado, l.botao[5].bottom() + 30, LarguraLado, AlturaLado);
    l.botao[6] = QRectF(esqLado, l.frBotoes.top() - 60 - AlturaLado, LarguraLado, AlturaLado);
    l.botao[3] = QRectF(esqLado, l.botao[6].top() - AlturaLado - 30, LarguraLado, AlturaLado);
    const double livre = l.botao[3].top() - l.botao[4].bottom() - 2 * AlturaLado - 30;
    l.botao[11] = QRectF(esqLado, l.botao[4].bottom() + livre / 2, LarguraLado, AlturaLado);
    l.botao[12] = QRectF(esqLado, l.botao[11].bottom() + 30, LarguraLado, AlturaLado);
    return l;
}
