#pragma once

#include "platform/ui/TouchButton.h"
#include "touch/ui/MVTecladoIncCtrl.h"

#include <QString>
#include <QTest>

#include <gtest/gtest.h>

// Presses the on-screen keyboard's keys that type `text` (digits on the number panel, letters
// on the letter panel), as an operator's finger does. A character without a key fails the test.
inline void TapKeys(MVTecladoIncCtrl &kb, const QString &text)
{
    for (const QChar c : text) {
        if (c.isDigit())
            kb.MostraNumerico();
        else
            kb.MostraAlfaNumerico();
        TouchButton *key = kb.TeclaOf(QString(c));
        if (!key) {
            ADD_FAILURE() << "no key for " << QString(c).toStdString();
            continue;
        }
        QTest::mouseClick(key, Qt::LeftButton);
    }
}

// The ENTER key of the panel the keyboard shows, or null.
inline TouchButton *EnterKey(const MVTecladoIncCtrl &kb)
{
    const auto panel = kb.Numerico() ? MVTecladoIncCtrl::Panel::Numeros : MVTecladoIncCtrl::Panel::Letras;
    for (const MVTecladoIncCtrl::KeyPlace &k : MVTecladoIncCtrl::KeyPlaces())
        if (!k.character && k.panel == panel && k.command == MVTecladoIncCtrl::Command::Return)
            return kb.Outra(k.index);
    return nullptr;
}

// Presses the ENTER key of the panel the keyboard shows; a keyboard without one fails the test.
inline void TapEnter(MVTecladoIncCtrl &kb)
{
    TouchButton *enter = EnterKey(kb);
    if (!enter) {
        ADD_FAILURE() << "no ENTER key";
        return;
    }
    QTest::mouseClick(enter, Qt::LeftButton);
}
