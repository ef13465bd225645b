#pragma once

#include <QString>

// The print options of a grid view: a text of 40 characters "0"/"1" kept in printer
// string 2 of the grid's print settings; character n is flag n (1 to 25 are used).

// True when n is 1 to 25 and character n of the text (padded with "0") is "1".
bool OpcaoActiva(const QString &texto, qint32 n);

// Brings the text to exactly 40 characters (padded with "0", cut after 40) whatever n is;
// then, for n 1 to 25, sets character n to "1" or "0" and answers true; false otherwise.
bool DefineOpcao(QString &texto, qint32 n, bool valor);
