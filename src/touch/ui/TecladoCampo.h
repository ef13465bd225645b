#pragma once

#include <QList>
#include <QSizeF>

#include <functional>

class MVTecladoIncCtrl;
class QLineEdit;
class QWidget;

// The on-screen keyboard of a touch dialog that asks for text (a file name, a client to look
// for, the values of a search): a new letter keyboard under `parent` whose touches go to one
// of `campos`, the one the operator last touched (the first until then). The field takes the
// focus first, so the cursor and the selection are the field's own: a selected text gives way
// to the first character. The clearing key empties the field. The keyboard's ENTER runs
// `aoEnter` once, where one is given (the field's own Enter then runs it too); without one it
// is the field's own Enter. The caller places the keyboard (TamanhoTeclado, in twips).
MVTecladoIncCtrl *TecladoParaCampos(QWidget *parent, const QList<QLineEdit *> &campos,
                                    std::function<void()> aoEnter = {});
inline MVTecladoIncCtrl *TecladoParaCampo(QWidget *parent, QLineEdit *campo, std::function<void()> aoEnter = {})
{
    return TecladoParaCampos(parent, {campo}, std::move(aoEnter));
}

// The outer size of such a keyboard, twips.
QSizeF TamanhoTeclado();

// The on-screen keyboard of a window whose text fields stand among many other controls (the
// terminal's configuration, the grid's settings with the cells of its columns table, the listing
// editors): a letter keyboard under `janela`, hidden until a text field or text area of the
// window that can be typed into is touched (or takes the focus from a control that holds it, as
// a table's cell editor does), then shown over the window clear of that field where there is
// room. Its keys type into the field with the focus; its hide key, a touch on any other control
// of the window or another page put it away. In a text field its ENTER gives the field its Enter
// and puts the keyboard away, and its clearing key empties the field; in a text area ENTER
// starts a new line and the clearing key does nothing. Fields of spin boxes and combo boxes have
// pads of their own and bring up nothing. Made once the window's pages are in place: their
// tabs are what it watches.
MVTecladoIncCtrl *TecladoAoToque(QWidget *janela);
