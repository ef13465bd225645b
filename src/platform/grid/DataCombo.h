#pragma once

#include "GridHost.h"

#include <QComboBox>

// The views combo of the list screens: a touch-sized drop-down list bound to the rows of a
// recordset (the data-bound combo of the bought controls). Emits Change() whenever the
// chosen row changes, whether the operator or code chose it. User-interface thread only.
class DataCombo : public QComboBox, public DataBoundList
{
    Q_OBJECT

public:
    explicit DataCombo(QWidget *parent = nullptr);

    void SetRowSource(const Recordset &rows, const QString &listField, const QString &boundColumn) override;
    QString BoundText() const override;
    void SetBoundText(const QString &value) override;
    QString Text() const override;
    void SetText(const QString &text) override;
    bool IsEnabled() const override { return isEnabled(); }
    void SetEnabled(bool enabled) override { setEnabled(enabled); }
    int VisibleCount() const override { return count(); }

signals:
    void Change();

private:
    void choose(int row);
    bool m_quiet = false;
};
