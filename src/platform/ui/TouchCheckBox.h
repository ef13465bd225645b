#pragma once

#include <QCheckBox>

// A check box for a finger: the whole row it is given reacts, not only the box and its text.
// A check box laid across a row looks like one target; a glove that lands to the right of
// a short caption must toggle it too. User-interface thread only.
class TouchCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit TouchCheckBox(const QString &text, QWidget *parent = nullptr);

protected:
    bool hitButton(const QPoint &pos) const override;
};
