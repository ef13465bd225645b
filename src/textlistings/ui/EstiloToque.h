#pragma once

class QWidget;

// Tabs, list rows, check boxes and combo rows of the editor windows at touch size (9 mm for
// gloved hands, from the twips conversion and the touch scale).
void AplicarEstiloToque(QWidget *janela);
