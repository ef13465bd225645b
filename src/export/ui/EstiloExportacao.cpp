/*
 * Replaces the window's style sheet with one rule set that gives check boxes, option buttons,
 * their indicators, list and combo rows, combo boxes, line edits and spin boxes a height of the
 * touch target plus 2 pixels.
 */
#include "EstiloExportacao.h"

#include "platform/ui/Twips.h"

#include <QWidget>

void AplicarEstiloExportacao(QWidget *janela)
{
    const int alto = Twips::ToPixels(Twips::MinTouchTarget) + 2;
    janela->setStyleSheet(QStringLiteral("QCheckBox, QRadioButton { min-height: %1px; }"
                                         "QCheckBox::indicator, QRadioButton::indicator { width: %1px; height: %1px; }"
                                         "QListWidget::item, QComboBox QAbstractItemView::item { min-height: %1px; }"
                                         "QComboBox, QLineEdit, QSpinBox { min-height: %1px; }")
                              .arg(alto));
}
