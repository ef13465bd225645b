#include "DisposicaoPecaPeca.h"

#include <cmath>

namespace {

// A difference taken as a whole number and divided with the remainder dropped, as the
// screen's own arithmetic does (towards zero).
double metade(double v)
{
    return double(qint64(std::lround(v)) / 2);
}

} // namespace

DisposicaoPecaPeca DisposicaoPecaPeca::Calcular(QSizeF inner, bool etiqueta, bool direito454, bool docAberto)
{
    DisposicaoPecaPeca d;
    const double W = std::max(inner.width(), MinWidth);
    const double H = std::max(inner.height(), MinHeight);
    d.screen = QSizeF(W, H);
    d.frDados = QRectF(0, 0, W, H);
    d.FrFicha = QRectF(60, 60, W - 120, H - 120);
    d.frcab = QRectF(0, 0, d.FrFicha.width(), BandHeight);
    d.frEnc = QRectF(QPointF(metade(d.frcab.width() - Enc.width()), metade(d.frcab.height() - Enc.height())), Enc);
    d.lblTitulo = QRectF(0, 0, d.frcab.width(), d.frcab.height());
    d.frCfg = QRectF(QPointF(d.frcab.width() - Cfg.width() - 30, d.frcab.height() - Cfg.height() - 30), Cfg);

    const double gridTop = d.frcab.top() + d.frcab.height() + 30;
    const double gridWidth = d.frcab.width() - 30 - NavButton.width();
    d.frBotoes = QRectF(d.frcab.left(), d.FrFicha.height() - RowHeight, d.frcab.width(), RowHeight);

    // The option pad: one tall button on the left, two half-height ones stacked on the right.
    const double P = PadWidth;
    const double padH = d.frBotoes.height();
    const double T = double(qint64(std::lround(P - 90)) / 3);
    d.opv[0] = QRectF(45, 45, T, padH - 90);
    const double halfH = padH / 2 - 45;
    d.opv[1] = QRectF(P - 2 * T - 45, 45, 2 * T, halfH);
    d.opv[2] = QRectF(P - 2 * T - 45, padH - halfH - 45, 2 * T, halfH);

    double S = ButtonWidth * 3 + SairWidth + P;
    int N = 4;
    if (etiqueta) {
        S += ButtonWidth;
        ++N;
    }
    if (direito454) {
        S += ButtonWidth;
        ++N;
    }
    double G = double(qint64(std::lround(d.frBotoes.width() - S)) / N);
    // A row that does not fit (a narrow screen with every button shown) narrows its items
    // alike, keeping a small gap, instead of laying them over each other.
    double narrow = 1;
    if (G < MinGap) {
        G = MinGap;
        narrow = (d.frBotoes.width() - N * MinGap) / S;
    }
    double x = 0;
    auto place = [&](QRectF &r, double width) {
        r = QRectF(x, 0, width * narrow, RowHeight);
        x += width * narrow + G;
    };
    place(d.frOpV, P);
    if (direito454) {
        place(d.botao[13], ButtonWidth);
        d.selvarVisivel = docAberto;
    }
    place(d.botao[1], ButtonWidth);
    if (etiqueta) {
        place(d.botao[12], ButtonWidth);
        d.plinhaVisivel = true;
    }
    place(d.botao[11], ButtonWidth);
    place(d.botao[0], ButtonWidth);
    place(d.botao[2], SairWidth);

    d.grid = QRectF(d.frcab.left(), gridTop, gridWidth, d.frBotoes.top() - 60 - gridTop);
    const double navX = d.grid.left() + d.grid.width() + 60;
    // The six buttons of the column share the grid's height when it is too low for them
    // (a screen 600 pixels high): LEFT and RIGHT never lie over each other.
    const double nh = std::min(NavButton.height(), (d.grid.height() - 5 * 30) / 6);
    const QSizeF nav(NavButton.width(), nh);
    d.botao[5] = QRectF(QPointF(navX, d.grid.top()), nav); // TOP
    d.botao[4] = QRectF(QPointF(navX, d.botao[5].bottom() + 30), nav); // UP
    d.botao[6] = QRectF(QPointF(navX, d.frBotoes.top() - 60 - nh), nav); // BOTTOM
    d.botao[3] = QRectF(QPointF(navX, d.botao[6].top() - nh - 30), nav); // DOWN
    d.botao[7] = QRectF(QPointF(navX, d.botao[4].bottom() + 30), nav); // LEFT
    d.botao[8] = QRectF(QPointF(navX, d.botao[3].top() - nh - 30), nav); // RIGHT
    const double hy = d.lblTitulo.top() + metade(d.lblTitulo.height() - HeaderButton.height());
    d.botao[9] = QRectF(QPointF(d.lblTitulo.left() + 60, hy), HeaderButton);
    d.botao[10] =
        QRectF(QPointF(d.lblTitulo.left() + d.lblTitulo.width() - 60 - HeaderButton.width(), hy), HeaderButton);
    d.estrela = d.grid;
    return d;
}
