#include "LayoutListaGrupos.h"

#include "LayoutListaEnc.h"

#include <algorithm>
#include <cmath>

LayoutListaGrupos LayoutListaGrupos::Calcula(const Entrada &e)
{
    LayoutListaGrupos l;
    l.largura = std::max(e.largura, MinLargura);
    l.altura = std::max(e.altura, MinAltura);
    l.frFicha = QRectF(60, 60, l.largura - 120, l.altura - 120);
    const double w = l.frFicha.width();
    const double alturaT = LayoutListaEnc::AlturaTitulo;
    l.titulo = QRectF(0, 0, w, alturaT);

    l.botao[10] = QRectF(15, 15, LayoutListaEnc::LarguraTitulo, alturaT - 30);
    const double centrado = std::trunc((alturaT - std::nearbyint(e.alturaMsg)) / 2);
    const double esq0 = l.botao[10].right() + 60;
    // The mode caption ends inside the title bar, so that a long one is cut at the bar's edge
    // and not under it.
    LayoutListaEnc::TextosTitulo(e, w, esq0, w - esq0 - 60, centrado, centrado, l.msg);
    l.frVistas = QRectF(w - e.larguraVistas - 30, alturaT - e.alturaVistas - 30, e.larguraVistas, e.alturaVistas);
    l.frBotoesVistas =
        QRectF(l.frVistas.left() - e.larguraBarraVistas, l.frVistas.top(), e.larguraBarraVistas, e.alturaVistas);

    const double alturaBarra = LayoutListaEnc::AlturaBarra;
    l.frBotoes = QRectF(0, l.frFicha.height() - alturaBarra, w, alturaBarra);
    // The side column stands 60 right of the grid; the grid leaves it that room, so that the
    // column ends at FrFicha's edge and is not cut there.
    l.grelha = QRectF(0, alturaT + 30, w - 60 - LayoutListaEnc::LarguraLado, l.frBotoes.top() - 60 - (alturaT + 30));
    const std::array<QRectF, 7> barra = LayoutListaEnc::BarraInferior(w);
    for (size_t k = 0; k < barra.size(); ++k) {
        if (IndicesBarra[k] < 0)
            l.frOpV = barra[k];
        else
            l.botao[size_t(IndicesBarra[k])] = barra[k];
    }

    std::array<QRectF, 16> lado {};
    LayoutListaEnc::ColunaLateral(l.grelha, l.frBotoes, lado);
    for (int i : {3, 4, 5, 6, 11, 12})
        l.botao[size_t(i)] = lado[size_t(i)];
    if (!e.pecas) {
        const QRectF &sobe = l.botao[4];
        const double t = sobe.top() - sobe.height();
        l.botao[11].moveTop(t + std::trunc((l.botao[6].top() - t) / 2));
        // Its design place lies over the grid; under EDITOR it stays in the column.
        l.botao[12].moveTop(l.botao[11].bottom() + 30);
        // On a short screen the pair goes up as far as it must to stay clear of DOWN.
        const double excesso = l.botao[12].bottom() + 30 - l.botao[3].top();
        if (excesso > 0) {
            l.botao[11].moveTop(std::max(l.botao[11].top() - excesso, l.botao[4].bottom() + 30));
            l.botao[12].moveTop(l.botao[11].bottom() + 30);
        }
    }

    // The options side by side, each as high as the bar: a target for a gloved finger.
    l.opvVisivel = {true, !e.juntaPostoLinha, true};
    const int n = e.juntaPostoLinha ? 2 : 3;
    const double margem = 30;
    const double largOpcao = std::floor((l.frOpV.width() - margem * (n + 1)) / n);
    double x = margem;
    for (size_t i = 0; i < 3; ++i) {
        if (!l.opvVisivel[i])
            continue;
        l.opv[i] = QRectF(x, margem, largOpcao, l.frOpV.height() - 2 * margem);
        x += largOpcao + margem;
    }
    return l;
}
