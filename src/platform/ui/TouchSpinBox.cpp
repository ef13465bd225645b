/*
 * Builds a number field from a QSpinBox with its own arrows hidden, flanked by two auto-repeating
 * buttons that step it down and up. The widget places the three itself on every resize and
 * forwards the field's valueChanged. It also watches the field's inner line edit to report a tap
 * on the value.
 */
#include "TouchSpinBox.h"

#include "TouchButton.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSpinBox>

#include <algorithm>

namespace {

TouchButton *StepButton(const QString &sign, QWidget *parent)
{
    auto *b = new TouchButton(sign, parent);
    // While held, clicked repeats after 400 ms and then every 80 ms; each repeat is one step of
    // the field.
    b->setAutoRepeat(true);
    b->setAutoRepeatDelay(400);
    b->setAutoRepeatInterval(80);
    b->setDepth(2);
    b->setCornerRadius(6);
    b->setContentMargins(QMargins(2, 2, 2, 2));
    b->setFaceColor(QColor(226, 232, 240));
    b->setTextColor(QColor(24, 38, 56));
    QFont f = b->font();
    f.setPointSizeF(f.pointSizeF() * 1.6);
    b->setFont(f);
    return b;
}

} // namespace

TouchSpinBox::TouchSpinBox(QWidget *parent)
    : QWidget(parent)
    , m_minus(StepButton(QStringLiteral("−"), this))
    , m_field(new QSpinBox(this))
    , m_plus(StepButton(QStringLiteral("+"), this))
{
    m_field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_field->setAlignment(Qt::AlignCenter);
    m_field->setRange(0, 999999);
    m_field->setAccelerated(true);
    QFont f = m_field->font();
    f.setBold(true);
    f.setPointSizeF(std::max(f.pointSizeF(), 11.0));
    m_field->setFont(f);
    setFocusProxy(m_field);
    connect(m_minus, &TouchButton::clicked, m_field, &QSpinBox::stepDown);
    connect(m_plus, &TouchButton::clicked, m_field, &QSpinBox::stepUp);
    connect(m_field, &QSpinBox::valueChanged, this, &TouchSpinBox::valueChanged);
    // Only the line edit inside the spin box receives the finger's release, so the filter is
    // installed there.
    if (QLineEdit *edit = m_field->findChild<QLineEdit *>())
        edit->installEventFilter(this);
    resize(200, 44);
}

bool TouchSpinBox::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && isEnabled()) {
        auto *w = qobject_cast<QWidget *>(watched);
        const auto *me = static_cast<QMouseEvent *>(event);
        // A release outside the edit, after the finger slid off it, does not count as a tap.
        if (w && w->rect().contains(me->position().toPoint()))
            emit fieldTapped();
    }
    return QWidget::eventFilter(watched, event);
}

int TouchSpinBox::value() const
{
    return m_field->value();
}

void TouchSpinBox::setValue(int value)
{
    if (value < m_field->minimum() || value > m_field->maximum())
        m_field->setRange(std::min(value, m_field->minimum()), std::max(value, m_field->maximum()));
    m_field->setValue(value);
}

void TouchSpinBox::setRange(int minimum, int maximum)
{
    m_field->setRange(minimum, maximum);
}

int TouchSpinBox::minimum() const
{
    return m_field->minimum();
}

int TouchSpinBox::maximum() const
{
    return m_field->maximum();
}

void TouchSpinBox::setSuffix(const QString &suffix)
{
    m_field->setSuffix(suffix);
}

QString TouchSpinBox::suffix() const
{
    return m_field->suffix();
}

void TouchSpinBox::setSingleStep(int step)
{
    m_field->setSingleStep(step);
}

int TouchSpinBox::ButtonWidth(int width, int height)
{
    // Width 200 and height 44 give 44; width 90 and height 44 give 30; a negative width gives 0.
    return std::max(0, std::min(height, width / 3));
}

void TouchSpinBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void TouchSpinBox::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        m_field->setFont(font());
}

void TouchSpinBox::arrange()
{
    const int b = ButtonWidth(width(), height());
    m_minus->setGeometry(0, 0, b, height());
    // Two-pixel gaps sit on either side of the field: at 200 by 44 the minus covers 0–43, the
    // field 46–153 and the plus 156–199.
    m_field->setGeometry(b + 2, 0, std::max(0, width() - 2 * b - 4), height());
    m_plus->setGeometry(width() - b, 0, b, height());
}
