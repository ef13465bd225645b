#include "EstiloToque.h"

#include "platform/ui/Twips.h"

#include <QWidget>

void AplicarEstiloToque(QWidget *janela)
{
    const int alto = Twips::ToPixels(510);
    janela->setStyleSheet(QStringLiteral("QTabBar::tab { min-height: %1px; padding: 0 %2px; }"
                                         "QListWidget::item, QComboBox QAbstractItemView::item { min-height: %1px; }"
                                         "QCheckBox::indicator { width: %1px; height: %1px; }"
                                         "QComboBox, QLineEdit, QSpinBox, QDateEdit { min-height: %1px; }")
                              .arg(alto)
                              .arg(alto / 3));
}
