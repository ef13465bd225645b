#pragma once

#include <QList>
#include <QString>

// The items of a list prompt (type L): pairs of an item text and a number, every part
// followed by ";" ("Todos;0;Abertas;1;"). A definition without ";" is an empty list, never
// a failure; the number is the leading decimal number of its part (dot as decimal point,
// 0 when none) rounded to a 32-bit integer, halves to the even neighbour.
struct ItemLista
{
    QString texto;
    qint32 numero = 0;
    friend bool operator==(const ItemLista &, const ItemLista &) = default;
};

QList<ItemLista> PreencherLista(const QString &definicao);
