#pragma once

#include <QWidget>

class QSpinBox;
class TouchButton;

// A whole-number field for a gloved finger: a large minus button, the value, a large plus
// button (both repeat while held). The value can also be typed. The field keeps the value it
// is given even outside the range set before: the range widens to hold it, so showing a
// stored value and saving it again never changes it. User-interface thread only.
class TouchSpinBox : public QWidget
{
    Q_OBJECT

public:
    explicit TouchSpinBox(QWidget *parent = nullptr);

    int value() const;
    void setValue(int value);
    void setRange(int minimum, int maximum);
    int minimum() const;
    int maximum() const;
    // Text shown after the number inside the field (" minutos").
    void setSuffix(const QString &suffix);
    QString suffix() const;
    void setSingleStep(int step);

    // The inner field (for focus and keyboard input).
    QSpinBox *field() const { return m_field; }
    TouchButton *minusButton() const { return m_minus; }
    TouchButton *plusButton() const { return m_plus; }

    // Width of each button for a field of height `height`: square buttons, never wider than a
    // third of the whole width. A pure function, checked without widgets.
    static int ButtonWidth(int width, int height);

signals:
    void valueChanged(int value);
    // The value itself was touched (released over it): an owner may offer a keypad.
    void fieldTapped();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void arrange();

    TouchButton *m_minus;
    QSpinBox *m_field;
    TouchButton *m_plus;
};
