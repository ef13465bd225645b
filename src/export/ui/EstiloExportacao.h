#pragma once

class QWidget;

// Check boxes, option buttons, list rows and fields of the export and address screens at
// touch size (9 mm for gloved hands, from the twips conversion and the touch scale).
void AplicarEstiloExportacao(QWidget *janela);
