#pragma once

class QGridLayout;
class QString;
class QWidget;
class TouchButton;

// Tabs, list rows, check boxes and combo rows of the editor windows at touch size (9 mm for
// gloved hands, from the twips conversion and the touch scale).
void AplicarEstiloToque(QWidget *janela);

// Lays the window over the main window's work area, as every screen of the terminal (the
// editors open "maximised": the kiosk's whole work area); nothing without a main window.
void OcupaAreaDeTrabalho(QWidget *janela);

// The height (twips) of the editor windows' keys and combo rows: over a gloved finger's 9 mm,
// low enough that the listing editor's three text areas and the SQL editor's column of keys
// fit 800 x 600.
constexpr double AltoTeclaEditor = 540;

// A key of the editor windows, one line of text AltoTeclaEditor high.
TouchButton *TeclaEditor(const QString &texto, QWidget *pai);

// The grid of an editor window's page, with the editors' margins and spacing.
QGridLayout *GrelhaEditor(QWidget *pagina);
