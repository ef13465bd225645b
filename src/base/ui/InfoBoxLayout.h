#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

// The layout arithmetic of the information box (frm2004Info), in twips, free of widgets:
// the box measures its message with its own font and passes the measures in.
namespace InfoBoxLayout {

constexpr int WideReference = 6645; // widest message before it wraps (RefL)
constexpr int NarrowReference = 3765; // narrowest message area (RefB)
constexpr int MaxMessageHeight = 3225;
constexpr int MinMessageHeight = 495;
constexpr int LineGap = 15; // between wrapped lines
constexpr QPoint MessageOrigin {1020, 360};
constexpr QPoint BorderOrigin {60, 60};
constexpr int Margin = 120; // border label to message, border to window edge
constexpr int RowGap = 30; // message to button row
constexpr int ButtonGap = 75; // between the buttons of the row
constexpr QSize ButtonSize {1500, 900};

// The message's lines, split at each CR LF, lone CR or lone LF.
QStringList SplitLines(const QString &message);

// The message as a plain-text label must be given it to show each of its lines: a label
// starts a new line at a line feed only and draws a carriage return as a blank, which runs
// "...neste posto.\rNada foi impresso." together into one line wider than the box. The
// message boxes of the terminal show their messages through this.
QString LabelText(const QString &message);

// How many lines the wrapped message takes: a line no wider than WideReference counts 1,
// a wider one (width - 1) / WideReference + 1. Widths in whole twips.
int WrappedLineCount(const QList<int> &lineWidths);

struct MessageSize
{
    QSize size; // the message area, twips
    bool wrapped = false; // the words wrap inside WideReference
    bool scrolls = false; // taller than MaxMessageHeight: the rest scrolls
};

// The message area from the message's natural (unwrapped) size, the width of each of its
// lines and the height of one line, all in twips: wider than WideReference wraps to
// WideReference × (count lines + gaps); narrower than NarrowReference widens to it; the
// height is then held between MinMessageHeight and MaxMessageHeight. A message cut at
// MaxMessageHeight scrolls, and its area is wider by the scroll bar (`scrollBarWidth`), so
// that the bar takes nothing of the lines' width.
MessageSize SizeMessage(const QSize &natural, const QList<int> &lineWidths, int lineHeight, int scrollBarWidth = 0);

struct Arrangement
{
    QRect message;
    QRect border;
    QRect buttonRow; // in the window
    QRect help; // in the row; empty when there is no help button
    QRect sim; // in the row; empty when "Sim" is hidden
    QRect nao; // in the row; the right-hand button, "OK" or "Não"
    QSize client; // the window's inner area
};

// Places the message, the border, the button row and its buttons. The row keeps room for
// three buttons and is right-aligned with the message; "Não" is at its right, "Sim" left
// of it, help left of "Sim" (or in its place when "Sim" is hidden).
Arrangement Arrange(const QSize &message, bool withSim, bool withHelp);

} // namespace InfoBoxLayout
