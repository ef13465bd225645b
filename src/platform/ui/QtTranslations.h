#pragma once

#include <QString>

// Qt writes its own texts in English: the standard context menu of a text field or a spin box
// (Undo, Copy, Paste, Select All), the standard buttons of a button box, the file dialog.
// This installs Qt's own Portuguese catalogues on the application, read from Qt's
// translations folder (Debian's package qt6-translations-l10n): first those of the terminal's
// language `localeName` when it is a Portuguese one, then Portugal's (qt_pt_PT, the only
// European one Debian ships), then any Portuguese (qtbase_pt_BR), each later one only for
// the texts the ones before it lack. Without any of them the program still starts with Qt's
// English texts, and says so once in the log ("vorta.ui.translations"). Call after the
// application object is made and before the first window; a second call does nothing.
// User-interface thread only.
void InstallQtTranslations(const QString &localeName = QStringLiteral("pt_PT"));
