#pragma once

class QWidget;

// Tabs, list rows, check boxes and combo rows of the editor windows at touch size (9 mm for
// gloved hands, from the twips conversion and the touch scale).
void AplicarEstiloToque(QWidget *janela);

// Lays the window over the main window's work area, as every screen of the terminal (the
// editors open "maximised": the kiosk's whole work area); nothing without a main window.
void OcupaAreaDeTrabalho(QWidget *janela);
