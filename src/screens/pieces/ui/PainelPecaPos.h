#pragma once

#include "screens/pieces/ListaPecaPosLayout.h"

#include <QString>

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>

class ClsArkivEditSys;
class Connection;
class GridView;
class MVFundoStar;
class PadraoListaUi;
class QLabel;
class QWidget;
class TouchButton;
class clsCfgVorta;

// What the two work screens (positions, shipping) share of their form: the order header
// (frcab with the title and the order panel), the positions grid GridEX1, the bar with the
// option pad (TUDO, EM FALTA, EXECUTADO) and the touch pad's keys by index, and the busy
// overlay over the grid. The widgets belong to the screen they are made on; this holds
// pointers only. User-interface thread only.
struct PainelPecaPos
{
    QWidget *frDados = nullptr;
    QWidget *frFicha = nullptr;
    QWidget *frcab = nullptr;
    QLabel *lblTitulo0 = nullptr;
    QWidget *frEnc = nullptr;
    QLabel *lblEnc = nullptr;
    QLabel *lblEntrega = nullptr;
    QLabel *lblCliente = nullptr;
    QLabel *lblClienteFinal = nullptr;
    std::array<QLabel *, 3> lblGrelha {};
    GridView *grid1 = nullptr;
    QWidget *frBotoes = nullptr;
    TouchButton *frOpV = nullptr;
    std::array<TouchButton *, 3> opV {};
    std::array<TouchButton *, LayoutPecaPos::NumBotoes> botao {};
    MVFundoStar *estrela1 = nullptr;

    // Makes the widgets on `ecra`: the keys of the bar in frBotoes, MENOS and MAIS in the
    // header, the others on frFicha (a screen with a pieces level moves its keys 11 and 12
    // there). A tap on key i calls `toque(i)`, on option i `opcao(i)`; option 0 is checked.
    // The layout for the screen's size (DisporPecaPos with the station's type and the special
    // map); none when it cannot be made, or when the screen was first grown to the design's
    // minimum (the resize lays it out again).
    static std::optional<LayoutPecaPos> Medir(QWidget *ecra, qint16 mapaEspecial);

    static PainelPecaPos Constroi(QWidget *ecra, const std::function<void(int)> &toque,
                                  const std::function<void(int)> &opcao);

    // The header's colours (slot 12), the option pad's (10 and 11), the overlay's, and the
    // hand-over's order texts.
    void Pinta(const clsCfgVorta &cfg) const;

    // Places the widgets held here by the layout; a bar key without a slot is never seen,
    // and captions too wide for their key are set smaller.
    void Dispor(const LayoutPecaPos &l) const;
    // The view tools (buttons and combo) of each list pattern at the header's bottom right,
    // short of MAIS, so that no key lies over another.
    void DisporVistas(const LayoutPecaPos &l, std::initializer_list<PadraoListaUi *> padroes) const;
};

// The colours of a panel or label as the stored values give them (back and text).
void CoresPecaPos(QWidget *w, qint32 fundo, qint32 texto);
// A label of the work screens in the design's point size.
QLabel *EtiquetaPecaPos(QWidget *pai, const QString &texto, double pontos, bool negrito = true);
// A caption (or description) wider than its key is set smaller until it fits (nothing clipped
// at 800 x 600); the design's size is kept on the key, so that a wider key gets it back.
void AjustarTextoPecaPos(TouchButton *b, bool descricao);

// MostrarDesenho of both work screens: the drawing fetched from the store into its temporary
// file and shown; the store's text in a stop box when it cannot be.
void MostrarDesenhoPecaPos(QWidget *owner, ClsArkivEditSys &editor, Connection &cn, qint32 id);
// ListarDesenhos of both work screens: the drawings list of the order line at this station.
void ListarDesenhosPecaPos(QWidget *owner, ClsArkivEditSys *editor, qint32 linha);
