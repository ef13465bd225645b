/*
 * Fills the combo box from a recordset, showing one field and keeping another as each item's data,
 * and chooses rows by that data or by shown text. Operator choices reach Change through activated;
 * code choices reach it through choose.
 */
#include "DataCombo.h"

#include "platform/db/Recordset.h"
#include "platform/ui/Twips.h"

#include <QAbstractItemView>

DataCombo::DataCombo(QWidget *parent)
    : QComboBox(parent)
{
    setMinimumHeight(Twips::ToPixels(450));
    view()->setStyleSheet(QStringLiteral("QAbstractItemView::item { min-height: %1px; }").arg(Twips::ToPixels(450)));
    // activated comes only from the operator's own choice, so code choices emit Change in choose
    // instead.
    connect(this, &QComboBox::activated, this, [this](int) { emit Change(); });
}

void DataCombo::SetRowSource(const Recordset &rows, const QString &listField, const QString &boundColumn)
{
    const QString kept = BoundText();
    m_quiet = true;
    clear();
    Recordset r = rows;
    const int fText = r.FieldIndex(listField);
    const int fValue = r.FieldIndex(boundColumn);
    for (r.MoveFirst(); !r.IsEOF(); r.MoveNext())
        addItem(fText < 0 ? QString() : r.Text(fText), fValue < 0 ? QString() : r.Text(fValue));
    // The earlier value is chosen again if still present; otherwise findData gives -1 and nothing
    // is chosen. A refill emits no Change.
    setCurrentIndex(findData(kept));
    m_quiet = false;
}

QString DataCombo::BoundText() const
{
    return currentIndex() < 0 ? QString() : currentData().toString();
}

void DataCombo::SetBoundText(const QString &value)
{
    choose(findData(value.trimmed()));
}

QString DataCombo::Text() const
{
    return currentText();
}

void DataCombo::SetText(const QString &text)
{
    choose(findText(text, Qt::MatchExactly));
}

void DataCombo::choose(int row)
{
    m_quiet = true;
    setCurrentIndex(row);
    m_quiet = false;
    emit Change();
}
