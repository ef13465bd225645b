#pragma once

#include "GridLayout.h"

#include <QString>
#include <QStringList>

#include <functional>

class Recordset;

// What a views controller needs of a live grid: its present layout, and taking a layout
// whole. The grid widget implements it; controllers and tests that need no widget use a
// plain holder. User-interface thread only.
class GridLayoutHost
{
public:
    virtual ~GridLayoutHost();
    // The grid's layout as it is now.
    virtual GridLayout CurrentLayout() const = 0;
    // Takes the layout whole: columns, groups, sort keys and every grid setting.
    virtual void ApplyLayout(const GridLayout &layout) = 0;
    // Back to the layout the screen gave the grid when it built it ("no view").
    virtual void RestoreOwnLayout() = 0;
};

// A layout holder without a widget.
class PlainLayoutHost : public GridLayoutHost
{
public:
    explicit PlainLayoutHost(GridLayout own = {})
        : m_own(own)
        , m_layout(std::move(own))
    {
    }
    GridLayout CurrentLayout() const override { return m_layout; }
    void ApplyLayout(const GridLayout &layout) override { m_layout = layout; }
    void RestoreOwnLayout() override { m_layout = m_own; }

private:
    GridLayout m_own;
    GridLayout m_layout;
};

// A drop-down list bound to the rows of a recordset: one field is shown (`ListField`),
// another is the value (`BoundColumn`). Setting BoundText or Text from code counts as a
// change, as when the operator picks an entry: the owner's change handler runs either way.
class DataBoundList
{
public:
    virtual ~DataBoundList();
    // Replaces the rows; the choice is kept when its value is still among them.
    virtual void SetRowSource(const Recordset &rows, const QString &listField, const QString &boundColumn) = 0;
    // The value of the chosen row as text; "" with no choice.
    virtual QString BoundText() const = 0;
    // Chooses the row with that value (no row: nothing chosen).
    virtual void SetBoundText(const QString &value) = 0;
    // The shown text of the chosen row.
    virtual QString Text() const = 0;
    // Chooses the first row showing that text; with none the text stands alone, nothing chosen.
    virtual void SetText(const QString &text) = 0;
    virtual bool IsEnabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    // How many rows the list holds.
    virtual int VisibleCount() const = 0;
};

// A list without a widget, for controllers run headless; counts its change notifications.
class PlainBoundList : public DataBoundList
{
public:
    void SetRowSource(const Recordset &rows, const QString &listField, const QString &boundColumn) override;
    QString BoundText() const override { return m_bound; }
    void SetBoundText(const QString &value) override;
    QString Text() const override { return m_text; }
    void SetText(const QString &text) override;
    bool IsEnabled() const override { return m_enabled; }
    void SetEnabled(bool enabled) override { m_enabled = enabled; }
    int VisibleCount() const override { return int(m_values.size()); }

    QStringList Texts() const { return m_texts; }
    QStringList Values() const { return m_values; }
    // Called after every change, from code or not.
    std::function<void()> onChange;
    int changes = 0;

private:
    void changed();
    QStringList m_texts;
    QStringList m_values;
    QString m_bound;
    QString m_text;
    bool m_enabled = true;
};
