#pragma once

#include <QRectF>
#include <array>

// What a list screen's layout is given (twips): the window's inner size, the view tools'
// sizes, and the height and widths of the two title texts (LblMsg).
struct EntradaLista
{
    double largura = 0; // the window's inner size
    double altura = 0;
    double larguraVistas = 3000; // frVistas
    double alturaVistas = 540;
    double larguraBarraVistas = 2760; // frBotoesVistas
    double alturaMsg = 330; // LblMsg
    // The widths of the list's name (LblMsg(0)) and of the station's title (LblMsg(1)) as they
    // show; 0 when not known, and the station's title then spans the title bar.
    double larguraTexto0 = 0;
    double larguraTexto1 = 0;
};

// Where the order list's controls go for a window size (twips), as a pure function: the
// title bar with up to four buttons and two texts, the grid with a column of buttons on
// its right, and the bottom bar whose seven items stand with equal gaps. Rectangles of
// FrFicha's children are in FrFicha; those of the bottom bar's items in the bar.
struct LayoutListaEnc
{
    struct Entrada : EntradaLista
    {
        bool impLista = true; // "LISTAE" shown
        bool filtraLista = true; // "FILTRO" shown
        bool personalizaVistas = false;
    };
    static constexpr double MinLargura = 9000;
    static constexpr double MinAltura = 6000;
    static constexpr double AlturaTitulo = 840;
    static constexpr double LarguraTitulo = 975; // title-bar buttons
    static constexpr double LarguraLado = 1125; // side buttons
    static constexpr double AlturaLado = 915;
    static constexpr double AlturaBarra = 1125;
    // Design widths of the bottom bar's items: frOpV, GET, VISTO, PROCURAR, GOENC, VER, SAIR.
    static constexpr std::array<double, 7> LargurasBarra {2625, 1515, 1785, 1785, 1785, 1665, 1905};
    // The smallest gap between the bottom bar's items; narrower windows shrink the items.
    static constexpr double GapMinimo = 30;

    double largura = 0, altura = 0; // the window, enlarged to the minimum
    QRectF frFicha;
    QRectF titulo;
    std::array<QRectF, 16> botao {}; // by Botao index; empty for the bar's (see barra)
    std::array<bool, 16> visivel {};
    QRectF msg[2];
    QRectF frVistas, frBotoesVistas;
    QRectF grelha;
    QRectF frBotoes;
    std::array<QRectF, 7> barra {}; // the bottom bar's items, order of LargurasBarra

    static LayoutListaEnc Calcula(const Entrada &e);

    // The bottom bar's seven items for a bar width: equal gaps; where they do not fit with the
    // smallest gap they shrink alike, so that none covers its neighbour.
    static std::array<QRectF, 7> BarraInferior(double largura);
    // TOP, UP, BOTTOM and DOWN right of the grid (by Botao index 5, 4, 6, 3), and EDITOR and the
    // status button (11, 12) one above the other, centred between UP and DOWN.
    static void ColunaLateral(const QRectF &grelha, const QRectF &frBotoes, std::array<QRectF, 16> &botao);
    // The two title texts in a title bar `w` wide: the list's name from `esq0`, at most
    // `largura0` wide, at `topo0`; the station's title at the right, at `topo1`. With the texts'
    // widths known the station's title is as wide as its text, and where the two do not fit
    // side by side it goes up to the bar's top and the name down to its foot, so that neither
    // lies over the other.
    static void TextosTitulo(const EntradaLista &e, double w, double esq0, double largura0, double topo0, double topo1,
                             QRectF msg[2]);
};
