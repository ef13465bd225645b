/*
 * Applies the terminal's pictures and colours to touch buttons. SlotPintura turns a screen kind
 * into a colour slot, and ListasDoMain picks the picture lists. The two painters read that slot's
 * colours from the configuration and look up each button's picture by its tag. The short overloads
 * use the global configuration and ListasDoMain.
 */
#include "PintaBotoes.h"

#include "platform/system/RuntimeError.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/TouchButton.h"
#include "terminal/clsCfgVorta.h"
#include "touch/ui/TouchPictures.h"
#include "touch/ui/frmMain.h"

int SlotPintura(int tipo)
{
    switch (tipo) {
    case 1: return 10;
    case 2: return 13;
    default: return 9;
    }
}

ListasPintura ListasDoMain()
{
    // With a main window, its lists are used as they are now, so later changes to them show at the
    // next painting.
    if (const frmMain *m = frmMain::Instance())
        return {&m->ImgMenus(), &m->ImgMenusOFF(), &m->ListaImgVistas()};
    // Built from TouchPictures the first time there is no main window, then kept for the rest of
    // the program.
    static const ImageList menus = TouchPictures::Menus();
    static const ImageList menusOff = TouchPictures::MenusOff();
    static const ImageList vistas = TouchPictures::Vistas();
    return {&menus, &menusOff, &vistas};
}

void PintaBotoes(const QList<TouchButton *> &botoes, int tipo, const clsCfgVorta &cfg, const ListasPintura &listas)
{
    const int slot = SlotPintura(tipo);
    const QColor back = OleColor::ToColor(cfg.Cor(slot));
    const QColor text = OleColor::ToColor(cfg.TextoCor(slot));
    for (TouchButton *b : botoes) {
        if (!b)
            continue;
        const QString key = ImageList::NormalKey(b->tag());
        // An empty key clears both pictures, so repainting removes a picture left from an earlier
        // tag.
        if (key.isEmpty()) {
            b->setPicture(QIcon());
            b->setPictureDisabled(QIcon());
        } else {
            // A key without a picture shows none (never the picture of another button).
            const QIcon normal = listas.menus ? listas.menus->Icon(key) : QIcon();
            b->setPicture(normal);
            // Without a disabled picture under the same key, the button looks the same when
            // disabled.
            const bool hasOff = listas.menusOff && listas.menusOff->Contains(key);
            b->setPictureDisabled(hasOff ? listas.menusOff->Icon(key) : normal);
        }
        b->setPictureOffsetY(-6);
        b->setFaceColor(back);
        b->setDescriptionColor(text);
        // The plain text is always emptied. A second painting therefore finds no text and keeps
        // the description it already has.
        if (!b->text().isEmpty()) {
            b->setDescriptionText(b->text());
            b->setDescriptionOffsetY(-5);
        }
        b->setText(QString());
    }
}

void PintaBotoes(const QList<TouchButton *> &botoes, int tipo)
{
    PintaBotoes(botoes, tipo, CfgVorta(), ListasDoMain());
}

void PintaVistas(const QList<TouchButton *> &btVistas, int tipo, const clsCfgVorta &cfg, const ListasPintura &listas)
{
    const QColor back = OleColor::ToColor(cfg.Cor(SlotPintura(tipo)));
    for (TouchButton *b : btVistas) {
        if (!b)
            continue;
        // The check comes before painting, so buttons earlier in the list are already painted when
        // a later one throws.
        if (!listas.vistas || !listas.vistas->Contains(b->tag()))
            throw RuntimeError(35601, QStringLiteral("Element not found"));
        b->setPicture(listas.vistas->Icon(b->tag()));
        b->setFaceColor(back);
    }
}

void PintaVistas(const QList<TouchButton *> &btVistas, int tipo)
{
    PintaVistas(btVistas, tipo, CfgVorta(), ListasDoMain());
}
