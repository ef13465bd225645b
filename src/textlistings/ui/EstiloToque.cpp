/*
 * Gives the editor windows touch sizes: a style sheet for tabs, rows, check boxes and inputs, keys
 * of fixed height sized to their text, and page grids with even margins, all measured in twips
 * through Twips::ToPixels.
 */
#include "EstiloToque.h"

#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"
#include "touch/ui/frmMain.h"

#include <QGridLayout>
#include <QWidget>

#include <algorithm>

void AplicarEstiloToque(QWidget *janela)
{
    // Tabs are drawn a little lower than the room they take; they get a little more.
    const int alto = Twips::ToPixels(510);
    const int aba = Twips::ToPixels(570);
    // %1 is the row height, %2 a third of it as the tabs' side padding, and %3 the taller tab
    // height.
    janela->setStyleSheet(QStringLiteral("QTabBar::tab { min-height: %3px; padding: 0 %2px; }"
                                         "QListWidget::item, QComboBox QAbstractItemView::item { min-height: %1px; }"
                                         "QCheckBox::indicator { width: %1px; height: %1px; }"
                                         "QComboBox, QLineEdit, QSpinBox, QDateEdit { min-height: %1px; }")
                              .arg(alto)
                              .arg(alto / 3)
                              .arg(aba));
}

void OcupaAreaDeTrabalho(QWidget *janela)
{
    // Without a main window the window keeps its own geometry.
    if (frmMain *principal = frmMain::Instance())
        principal->PosicionarForm(janela);
}

TouchButton *TeclaEditor(const QString &texto, QWidget *pai)
{
    auto *b = new TouchButton(texto, pai);
    b->setContentMargins(QMargins(6, 2, 6, 2));
    QFont letra = b->font();
    letra.setPointSizeF(Twips::FontPoints(10));
    b->setFont(letra);
    // One line: a key this low has no room for a second.
    b->setMinimumSize(std::max(Twips::ToPixels(AltoTeclaEditor), b->fontMetrics().horizontalAdvance(texto) + 26),
                      Twips::ToPixels(AltoTeclaEditor));
    b->setFixedHeight(Twips::ToPixels(AltoTeclaEditor));
    return b;
}

QGridLayout *GrelhaEditor(QWidget *pagina)
{
    auto *g = new QGridLayout(pagina);
    // The same 60 twips serve as the outer margin and as the spacing between cells.
    const int m = Twips::ToPixels(60);
    g->setContentsMargins(m, m, m, m);
    g->setSpacing(m);
    return g;
}
