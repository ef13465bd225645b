#pragma once

#include <QRectF>
#include <QSizeF>

// Where the controls of the piece work screen go at a size (twips): a pure function of the
// screen's inner size and three switches, so that the arrangement is checked without
// widgets. Positions are relative to their containers as the screen nests them: the panel in
// the outer frame, the band, grid, button row and navigation column in the panel, the order
// data and the view bar in the band, the row's items in the row, the options in the pad.
struct DisposicaoPecaPeca
{
    // Design sizes.
    static constexpr double MinWidth = 9000;
    static constexpr double MinHeight = 6000;
    static constexpr double BandHeight = 1095;
    static constexpr QSizeF Enc {11085, 735};
    static constexpr QSizeF Cfg {5385, 405};
    static constexpr double RowHeight = 1125;
    static constexpr double PadWidth = 2985;
    static constexpr double ButtonWidth = 1485;
    static constexpr double SairWidth = 1785;
    static constexpr QSizeF NavButton {1125, 1095};
    static constexpr QSizeF HeaderButton {1065, 975};
    // The least gap between the items of the button row.
    static constexpr double MinGap = 30;

    QSizeF screen; // the size laid out (at least the minimum)
    QRectF frDados, FrFicha, frcab, frEnc, lblTitulo, frCfg, grid, frBotoes, estrela;
    // The row, by the controls' indices; a hidden item keeps a null rectangle.
    QRectF frOpV, botao[14];
    QRectF opv[3];
    bool selvarVisivel = false;
    bool plinhaVisivel = false;

    // `etiqueta`: a piece label model is set; `direito454`: the operator may select several
    // lines; `docAberto`: the order may still be worked.
    static DisposicaoPecaPeca Calcular(QSizeF inner, bool etiqueta, bool direito454, bool docAberto);
};
