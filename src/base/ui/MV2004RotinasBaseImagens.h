#pragma once

#include <QIcon>
#include <QRectF>
#include <QSizeF>
#include <QString>

class ImageList;
class QLabel;
class QToolBar;

// Pictures of touch buttons, toolbars and labels. User-interface thread only.

// The picture the list holds under the key (upper-cased); a null icon when there is none.
QIcon IconeBotao(const ImageList &lista, const QString &chave);

// Gives every plain or drop-down button of the toolbar (an action that is neither a
// separator nor checkable) the picture of its own key: the action's data() text, else its
// objectName(). A key the list does not hold leaves that button as it was.
void ImagensBarra(QToolBar &barra, const ImageList &lista);

// Where a picture of `imagem` size fits into `label` (twips): scaled down, never up, to the
// label less 60 twips, and placed 30 twips right of and below the label's exact centre.
QRectF AjusteImagem(const QRectF &label, const QSizeF &imagem);

// Fits the picture shown by `imagem` (its pixmap at its own size) into `label` by
// AjusteImagem, then lets it stretch to that rectangle. Both share a parent.
void AjustaImagem(const QLabel &label, QLabel &imagem);
