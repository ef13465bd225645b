/*
 * Pure geometry for the message box. It splits a message into lines, sizes the message area from
 * its natural size and its line widths, and places the border, the button row and up to three
 * buttons. It only computes rectangles; the caller measures the text and applies them.
 */
#include "InfoBoxLayout.h"

#include <QRegularExpression>

#include <algorithm>

namespace InfoBoxLayout {

QStringList SplitLines(const QString &message)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    return message.split(lineBreak);
}

QString LabelText(const QString &message)
{
    return SplitLines(message).join(u'\n');
}

int WrappedLineCount(const QList<int> &lineWidths)
{
    int count = 0;
    for (const int w : lineWidths)
        count += w <= WideReference ? 1 : (w - 1) / WideReference + 1;
    return count;
}

MessageSize SizeMessage(const QSize &natural, const QList<int> &lineWidths, int lineHeight, int scrollBarWidth)
{
    MessageSize out {natural, false, false};
    if (natural.width() > WideReference) {
        // At least one line, so an empty list still gives one line's height and a gap count that
        // is not negative.
        const int count = std::max(1, WrappedLineCount(lineWidths));
        out.size = QSize(WideReference, count * lineHeight + LineGap * (count - 1));
        out.wrapped = true;
    } else if (natural.width() < NarrowReference) {
        out.size.setWidth(NarrowReference);
    }
    // Whether to scroll is decided on the height before the clamp. The scroll bar's width is then
    // added, so the text keeps its width.
    out.scrolls = out.size.height() > MaxMessageHeight;
    if (out.scrolls)
        out.size.rwidth() += scrollBarWidth;
    out.size.setHeight(std::clamp(out.size.height(), MinMessageHeight, MaxMessageHeight));
    return out;
}

Arrangement Arrange(const QSize &message, bool withSim, bool withHelp)
{
    Arrangement a;
    a.message = QRect(MessageOrigin, message);
    const int rowWidth = 3 * ButtonSize.width() + 2 * ButtonGap;
    const int right = a.message.x() + message.width();
    const int bottom = a.message.y() + message.height();
    a.buttonRow = QRect(right - rowWidth, bottom + RowGap, rowWidth, ButtonSize.height());
    a.border = QRect(
        BorderOrigin,
        QSize(right + Margin - BorderOrigin.x(), bottom + ButtonSize.height() + RowGap + Margin - BorderOrigin.y()));
    a.client = a.border.size() + QSize(Margin, Margin);

    // Button positions are relative to buttonRow, with nao at the right end. sim takes the place
    // to its left. help goes left of sim, or takes sim's place when there is no sim. A button that
    // is not shown keeps Arrangement's default rectangle.
    a.nao = QRect(QPoint(rowWidth - ButtonSize.width(), 0), ButtonSize);
    const QRect simPlace = a.nao.translated(-ButtonSize.width() - ButtonGap, 0);
    if (withSim)
        a.sim = simPlace;
    if (withHelp)
        a.help = withSim ? simPlace.translated(-ButtonSize.width() - ButtonGap, 0) : simPlace;
    return a;
}

} // namespace InfoBoxLayout
