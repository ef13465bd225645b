#pragma once

#include <QRectF>
#include <QtGlobal>

#include <array>

// The layout pass of the position work screen (Redimensionar), as a pure function: every
// place in twips, relative to the panel that holds the control (the inner panel FrFicha for
// the header, the grid, the navigation column and the bar; the bar for its buttons and the
// option pad; the pieces panel for its title, grid and buttons).
struct EntradaLayoutPecaPos
{
    double largura = 0; // the screen's client area, twips
    double altura = 0;
    qint16 tipo = 0; // station type
    qint16 mapaEspecial = 0; // 1 adds the slot of the special map (Botao 19)
    bool minimizado = false;
    double myWidth = 9000; // the screen's minimum size
    double myHeight = 6000;
};

struct LayoutPecaPos
{
    static constexpr int NumBotoes = 20;
    bool feito = false; // false: a minimised screen is not laid out
    double largura = 0; // the screen's size after the minimum was enforced
    double altura = 0;
    QRectF frDados, frFicha; // frDados in the screen, FrFicha in frDados
    QRectF frcab, frEnc, lblTitulo0, frCfg;
    QRectF grid1; // GridEX1, and the rectangle of frPecas, Estrela1 and Estrela2
    QRectF frBotoes;
    QRectF frOpV; // in the bar
    std::array<QRectF, 3> opV; // in the option pad
    // Every button; the bar's are in the bar, 11 and 12 in the pieces panel, the rest in
    // FrFicha. A bar button without a slot keeps an empty rectangle (the screen hides it).
    std::array<QRectF, NumBotoes> botao;
    std::array<bool, NumBotoes> temLugar {};
    QRectF lblTitulo1, grid2, frPos; // in the pieces panel
};

// Kept sizes of the design (twips).
namespace TamanhosPecaPos {
inline constexpr double AlturaCabecalho = 1095;
inline constexpr double AlturaBarra = 1125; // Botao(0)
inline constexpr double LarguraBotao = 1395; // Botao(9)
inline constexpr double LarguraOpcoes = 2385;
inline constexpr double LarguraNavegacao = 1095;
inline constexpr double AlturaNavegacao = 825;
inline constexpr double LarguraGrupo = 1065; // Botao(16), Botao(17)
inline constexpr double AlturaGrupo = 975;
inline constexpr double AlturaTituloPecas = 1470;
inline constexpr double LarguraEnc = 9705, AlturaEnc = 735;
inline constexpr double LarguraCfg = 5385, AlturaCfg = 405;
inline constexpr double AlturaPos = 1155;
// frPos ends at the right edge of its fourth column (" Feito") above type 1, else before it.
double LarguraPos(qint16 tipo);
} // namespace TamanhosPecaPos

LayoutPecaPos DisporPecaPos(const EntradaLayoutPecaPos &entrada);

// (x) div n: x taken to whole twips (halves to even) and divided with the fraction dropped.
qint64 DivTwips(double x, qint64 n);
