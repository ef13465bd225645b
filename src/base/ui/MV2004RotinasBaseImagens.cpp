/*
 * Puts pictures on toolbar actions and fits one label's picture inside another label. ImagensBarra
 * looks up each plain action's key in an ImageList. AjusteImagem does the fitting arithmetic in
 * twips. AjustaImagem turns the two labels' pixel geometry into twips, calls AjusteImagem and
 * turns the result back into pixels.
 */
#include "MV2004RotinasBaseImagens.h"

#include "platform/ui/ImageList.h"
#include "platform/ui/Twips.h"

#include <QAction>
#include <QLabel>
#include <QToolBar>

#include <cmath>

QIcon IconeBotao(const ImageList &lista, const QString &chave)
{
    return lista.Icon(chave);
}

void ImagensBarra(QToolBar &barra, const ImageList &lista)
{
    const auto actions = barra.actions();
    for (QAction *a : actions) {
        if (a->isSeparator() || a->isCheckable())
            continue;
        // An empty data() text falls back to objectName(), so an action named "OK" with no data
        // gets the list's "OK" picture.
        const QString chave = a->data().toString().isEmpty() ? a->objectName() : a->data().toString();
        if (lista.Contains(chave))
            a->setIcon(lista.Icon(chave));
    }
}

QRectF AjusteImagem(const QRectF &label, const QSizeF &imagem)
{
    // Single precision, as the layout was always computed.
    const float lw = float(label.width()), lh = float(label.height());
    const float iw = float(imagem.width()), ih = float(imagem.height());
    float sx = 1, sy = 1;
    if (iw > lw && iw > 0)
        sx = (lw - 60) / iw;
    if (ih > lh && ih > 0)
        sy = (lh - 60) / ih;
    // The smaller factor keeps both sides inside. Example: a 1000×600 label and a 1880×540 picture
    // give sx = 940/1880 = 0.5 while sy stays 1, so s = 0.5 and the picture is 940×270, set at
    // left +30+30 and top +30+165.
    const float s = sx < sy ? sx : sy;
    const float w = iw * s, h = ih * s;
    const double left = label.left() + 30 + std::trunc(std::nearbyint(double(lw - w)) / 2);
    const double top = label.top() + 30 + std::trunc(std::nearbyint(double(lh - h)) / 2);
    return QRectF(left, top, w, h);
}

void AjustaImagem(const QLabel &label, QLabel &imagem)
{
    imagem.setScaledContents(false);
    const QPixmap p = imagem.pixmap();
    // Without a pixmap, the label's own size stands for the picture's.
    const QSizeF proprio = Twips::FromPixels(p.isNull() ? imagem.size() : p.deviceIndependentSize().toSize());
    imagem.setGeometry(Twips::ToPixels(AjusteImagem(Twips::FromPixels(label.geometry()), proprio)));
    imagem.setScaledContents(true);
}
