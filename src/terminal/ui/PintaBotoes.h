#pragma once

#include <QList>

class ImageList;
class TouchButton;
class clsCfgVorta;

// The button painters: a screen hands its touch buttons (its `Botao` array, in index order)
// and its grid-view buttons (`btVistas`) to them while it sets itself up. Pictures come by
// key (each button's tag) from the main window's lists, colours from the terminal's colour
// slot of the screen kind. User-interface thread only.

// The colour slot of a screen kind: 0 order screens (9), 1 position screens (10), 2 part
// screens (13), any other value 9.
int SlotPintura(int tipo);

// The picture lists the painters use.
struct ListasPintura
{
    const ImageList *menus = nullptr; // ImgMenus
    const ImageList *menusOff = nullptr; // ImgMenusOFF
    const ImageList *vistas = nullptr; // ListaImgVistas
};
// The main window's lists, or the program's own pictures when there is no main window.
ListasPintura ListasDoMain();

// Gives each button the picture of its trimmed upper-case tag (and its disabled picture, the
// normal one where there is no disabled one), the slot's colours, and moves a non-empty
// caption into the description text. Painting twice only renews pictures and colours.
void PintaBotoes(const QList<TouchButton *> &botoes, int tipo, const clsCfgVorta &cfg, const ListasPintura &listas);
void PintaBotoes(const QList<TouchButton *> &botoes, int tipo);

// Gives each grid-view button the picture of its tag and the slot's back colour. A tag that is
// not a key of the list throws RuntimeError 35601 "Element not found" (the calling screen's
// set-up reports it).
void PintaVistas(const QList<TouchButton *> &btVistas, int tipo, const clsCfgVorta &cfg, const ListasPintura &listas);
void PintaVistas(const QList<TouchButton *> &btVistas, int tipo);
