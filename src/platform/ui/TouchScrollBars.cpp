#include "TouchScrollBars.h"

#include "Twips.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

void TouchScrollBars(QAbstractScrollArea *area)
{
    // The scroll area lays its bars out by their size hint, which a style sheet sets; a
    // fixed size alone would be drawn over by the viewport.
    const int thickness = Twips::ToPixels(Twips::MinTouchTarget);
    area->verticalScrollBar()->setStyleSheet(QStringLiteral("QScrollBar:vertical { width: %1px; }").arg(thickness));
    area->horizontalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:horizontal { height: %1px; }").arg(thickness));
}
