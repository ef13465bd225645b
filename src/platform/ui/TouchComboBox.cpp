/*
 * Shows coded choices in a drop-down whose open rows a private delegate paints as two columns,
 * code then description. Each item stores a joined display text for the closed box, plus the code
 * and the description under roles of their own. The delegate, value() and choices() read those
 * roles back. The delegate asks the combo for column width and row height on every paint and size
 * query, so the setters only trigger a repaint or relayout.
 */
#include "TouchComboBox.h"

#include "Twips.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// Both roles sit above Qt::UserRole, which addItem fills with the code as user data. These two
// keep code and description apart for painting and for choices().
constexpr int CodeRole = Qt::UserRole + 1;
constexpr int DescriptionRole = Qt::UserRole + 2;

// Draws an open-list row as two columns: the code (bold) and the description.
class TwoColumnDelegate : public QStyledItemDelegate
{
public:
    explicit TwoColumnDelegate(TouchComboBox *combo)
        : QStyledItemDelegate(combo)
        , m_combo(combo)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // The style draws only background, selection and focus; the text is drawn below in two
        // columns in place of the joined display text.
        opt.text.clear();
        QStyledItemDelegate::paint(painter, opt, index);

        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        QFont bold = option.font;
        bold.setBold(true);
        const QRect r = option.rect.adjusted(10, 0, -6, 0);
        // The code column starts 10 px in and is the set width less that inset. With the default
        // 57 px it is 47 px wide, and the description starts 10 px after it.
        const QRect code(r.left(), r.top(), m_combo->codeColumnWidth() - 10, r.height());
        const QRect desc(code.right() + 10, r.top(), std::max(0, r.right() - code.right() - 10), r.height());
        painter->setFont(bold);
        painter->drawText(
            code, Qt::AlignVCenter | Qt::AlignLeft,
            painter->fontMetrics().elidedText(index.data(CodeRole).toString(), Qt::ElideRight, code.width()));
        painter->setFont(option.font);
        painter->drawText(
            desc, Qt::AlignVCenter | Qt::AlignLeft,
            painter->fontMetrics().elidedText(index.data(DescriptionRole).toString(), Qt::ElideRight, desc.width()));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        // A row is never shorter than rowHeight(), but a taller hint from the style wins.
        s.setHeight(std::max(s.height(), m_combo->rowHeight()));
        return s;
    }

private:
    TouchComboBox *m_combo;
};

} // namespace

TouchComboBox::TouchComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setItemDelegate(new TwoColumnDelegate(this));
    setMaxVisibleItems(8);
    QFont f = font();
    f.setBold(true);
    // The font is at least 11 points and never smaller than the inherited size; the open list gets
    // the same font explicitly.
    f.setPointSizeF(std::max(f.pointSizeF(), 11.0));
    setFont(f);
    view()->setFont(f);
    view()->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // A finger-wide scroll bar and drop-down arrow.
    const int alvo = Twips::ToPixels(Twips::MinTouchTarget);
    // At touch scale 1 alvo is 34 px, so the drop-down arrow and the list's scroll bar are 34 + 5
    // = 39 px wide.
    setStyleSheet(QStringLiteral("QComboBox { padding-left: 8px; }"
                                 "QComboBox::drop-down { width: %1px; }"
                                 "QComboBox QAbstractItemView QScrollBar:vertical { width: %1px; }")
                      .arg(alvo + alvo / 6));
}

void TouchComboBox::setChoices(const QList<Choice> &choices)
{
    clear();
    for (const Choice &c : choices) {
        // Code "A1" with description "Motor" shows "A1 - Motor" in the closed box; an empty
        // description shows just "A1".
        const QString shown = c.description.isEmpty() ? c.code : c.code + QStringLiteral(" - ") + c.description;
        addItem(shown, c.code);
        setItemData(count() - 1, c.code, CodeRole);
        setItemData(count() - 1, c.description, DescriptionRole);
    }
    // Without this the first added item would be current, and value() would report it as chosen.
    setCurrentIndex(-1);
}

QList<TouchComboBox::Choice> TouchComboBox::choices() const
{
    QList<Choice> list;
    for (int i = 0; i < count(); ++i)
        list.append({itemData(i, CodeRole).toString(), itemData(i, DescriptionRole).toString()});
    return list;
}

QString TouchComboBox::value() const
{
    // The value is read from CodeRole, not the display text, so the joined description never
    // enters it.
    return currentIndex() < 0 ? QString() : itemData(currentIndex(), CodeRole).toString();
}

void TouchComboBox::setValue(const QString &code)
{
    setCurrentIndex(code.isEmpty() ? -1 : IndexOf(choices(), code));
}

bool TouchComboBox::hasValidChoice() const
{
    return currentIndex() >= 0 && currentIndex() < count();
}

void TouchComboBox::setCodeColumnWidth(int pixels)
{
    // The width is clamped at zero. The delegate reads it on each paint, so repainting the list is
    // enough.
    m_codeWidth = std::max(0, pixels);
    view()->viewport()->update();
}

void TouchComboBox::setRowHeight(int pixels)
{
    // The height is at least one pixel. Relaying out the view makes it ask the delegate's sizeHint
    // again.
    m_rowHeight = std::max(1, pixels);
    view()->doItemsLayout();
}

int TouchComboBox::IndexOf(const QList<Choice> &choices, const QString &code)
{
    // The exact pass runs first so a precise match wins: with codes " a" and "A", asking for "A"
    // gives index 1, though " a" would match the looser pass.
    for (int i = 0; i < choices.size(); ++i) {
        if (choices[i].code == code)
            return i;
    }
    const QString wanted = code.trimmed();
    for (int i = 0; i < choices.size(); ++i) {
        if (choices[i].code.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}
