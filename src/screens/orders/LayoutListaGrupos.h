#pragma once

#include "LayoutListaEnc.h"

#include <QRectF>
#include <array>

// Where the group lists' controls go for a window size (twips), as a pure function. Both
// lists stand on the order list's frame (LayoutListaEnc): the title bar, the grid with a column
// of buttons on its right and the bottom bar with equal gaps. They differ from it in the title
// bar, which carries REFRESH alone, and between themselves in the side column: the piece-group
// list centres EDITOR and the status button between UP and DOWN, the production-group list
// centres EDITOR between TOP's foot and BOTTOM and puts the status button under it.
// Rectangles of FrFicha's children are in FrFicha; the bottom bar's items in the bar; the
// options in frOpV.
struct LayoutListaGrupos
{
    struct Entrada : EntradaLista
    {
        bool pecas = false; // frmListaGrpEnc; frmListaGrpPos otherwise
        bool juntaPostoLinha = false; // "EM LINHA" joined to "POSTO": two options
    };
    static constexpr double MinLargura = 9000;
    static constexpr double MinAltura = 6000;
    static constexpr int NumBotoes = 13;
    // The bottom bar's items, left to right: frOpV (-1), then the Botao indexes.
    static constexpr std::array<int, 7> IndicesBarra {-1, 9, 1, 0, 8, 7, 2};

    double largura = 0, altura = 0; // the window, enlarged to the minimum
    QRectF frFicha;
    QRectF titulo;
    std::array<QRectF, NumBotoes> botao {}; // by Botao index, in their parents' coordinates
    QRectF msg[2];
    QRectF frVistas, frBotoesVistas;
    QRectF grelha;
    QRectF frBotoes;
    QRectF frOpV;
    std::array<QRectF, 3> opv {}; // POSTO, EM LINHA, FEITAS; empty when hidden
    std::array<bool, 3> opvVisivel {};

    static LayoutListaGrupos Calcula(const Entrada &e);
};
