/*
 * Holds the out-of-line destructors of the two interfaces and the widget-less list. That list
 * keeps its rows as two parallel text lists and tells its owner of each choice through onChange.
 */
#include "GridHost.h"

#include "platform/db/Recordset.h"

GridLayoutHost::~GridLayoutHost() = default;
DataBoundList::~DataBoundList() = default;

void PlainBoundList::SetRowSource(const Recordset &rows, const QString &listField, const QString &boundColumn)
{
    m_texts.clear();
    m_values.clear();
    Recordset r = rows;
    const int fText = r.FieldIndex(listField);
    const int fValue = r.FieldIndex(boundColumn);
    for (r.MoveFirst(); !r.IsEOF(); r.MoveNext()) {
        m_texts.append(fText < 0 ? QString() : r.Text(fText));
        m_values.append(fValue < 0 ? QString() : r.Text(fValue));
    }
    // A value no longer among the rows clears both the choice and its text; a refill reports no
    // change.
    if (!m_values.contains(m_bound)) {
        m_bound.clear();
        m_text.clear();
    }
}

void PlainBoundList::SetBoundText(const QString &value)
{
    const qsizetype i = m_values.indexOf(value.trimmed());
    m_bound = i < 0 ? QString() : m_values.at(i);
    m_text = i < 0 ? QString() : m_texts.at(i);
    changed();
}

void PlainBoundList::SetText(const QString &text)
{
    const qsizetype i = m_texts.indexOf(text);
    m_bound = i < 0 ? QString() : m_values.at(i);
    // The text is kept even when no row shows it, with no value chosen.
    m_text = text;
    changed();
}

void PlainBoundList::changed()
{
    ++changes;
    if (onChange)
        onChange();
}
