/*
 * A small tool dialog that moves or resizes the widget Obj in steps. Six buttons carry tags that
 * Executa dispatches on. A checkable button switches between move and resize and swaps the arrow
 * pictures. The step field can be changed only by the "−" and "+" keys, within 1 to 2000.
 */
#include "Frm2004Move.h"

#include "TouchPictures.h"
#include "base/LeadingNumber.h"
#include "platform/system/RuntimeError.h"
#include "platform/ui/Twips.h"
#include "platform/ui/TouchButton.h"

#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace {

// A button's tag, which Executa reads, and its top-left corner in twips.
struct Design
{
    const char *tag;
    double left, top;
};
// Bt(0) to Bt(5), twips.
constexpr Design Buttons[6] = {{"VERT", 90, 90},   {"UP", 1035, 270},    {"RIGHT", 1740, 975},
                               {"LEFT", 330, 975}, {"DOWN", 1035, 1680}, {"WIN", 1980, 90}};
// Every arrow button is a square 705 twips on a side.
constexpr double Side = 705;

// A step of a few twips is less than a pixel: the window still moves by one.
int PixelStep(int twips)
{
    // When the step in twips converts to 0 pixels, the window still moves by 1 pixel.
    return std::max(1, Twips::ToPixels(twips));
}

} // namespace

Frm2004Move::Frm2004Move(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral(" Mover Ecrã"));
    setFixedSize(Twips::ToPixels(QSizeF(2760, 3720)));
    for (int i = 0; i < 6; ++i) {
        auto *b = new TouchButton(this);
        b->setTag(QString::fromLatin1(Buttons[i].tag));
        b->setGeometry(Twips::ToPixels(QRectF(Buttons[i].left, Buttons[i].top, Side, Side)));
        b->setPictureSize(QSize(32, 32));
        b->setContentMargins(QMargins(2, 2, 2, 2));
        // The tag is read at click time, so the tag string alone decides what the button does.
        connect(b, &TouchButton::clicked, this, [this, b] { Executa(b->tag()); });
        m_bt[i] = b;
    }
    // Only the VERT picture is set here. Buttons 1 to 4 get theirs from CarregaImagens, and button
    // 5 from MostraEstadoJanela.
    m_bt[0]->setPicture(TouchPictures::MoveArrows().Icon(QStringLiteral("VERT")));
    m_check = new TouchButton(this);
    m_check->setCheckable(true);
    m_check->setPicture(TouchPictures::MoveArrows().Icon(QStringLiteral("SIZE")));
    m_check->setPictureSize(QSize(32, 32));
    m_check->setContentMargins(QMargins(2, 2, 2, 2));
    m_check->setGeometry(Twips::ToPixels(QRectF(1035, 975, Side, Side)));
    // Switching mode only changes pictures. Executa reads the mode on each tap.
    connect(m_check, &TouchButton::toggled, this, [this] { CarregaImagens(); });

    // The step row: "−", the step, "+", each key as large as a glove needs, and the step
    // changed by them alone (the terminal has no keyboard to type it with). "Fechar" below.
    m_text = new QLineEdit(QStringLiteral("50"), this);
    m_text->setObjectName(QStringLiteral("Passo"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setReadOnly(true);
    m_text->setFocusPolicy(Qt::NoFocus);
    QFont f = m_text->font();
    f.setPointSizeF(Twips::FontPoints(12));
    f.setBold(true);
    m_text->setFont(f);
    m_text->setGeometry(Twips::ToPixels(QRectF(855, 2460, 1035, 555)));
    auto *down = new TouchButton(QStringLiteral("−"), this);
    auto *up = new TouchButton(QStringLiteral("+"), this);
    down->setObjectName(QStringLiteral("PassoMenos"));
    up->setObjectName(QStringLiteral("PassoMais"));
    for (TouchButton *b : {up, down})
        b->setFont(f);
    down->setGeometry(Twips::ToPixels(QRectF(90, 2460, Side, 555)));
    up->setGeometry(Twips::ToPixels(QRectF(1950, 2460, Side, 555)));
    auto bump = [this](int delta) {
        // Text that is not a number counts as 1. From 50, "+" gives 60, 1995 goes up to 2000, and
        // 5 goes down to 1.
        const int v = std::clamp(StepFromText(m_text->text()) + delta, 1, 2000);
        m_text->setText(QString::number(v));
    };
    connect(up, &TouchButton::clicked, this, [bump] { bump(10); });
    connect(down, &TouchButton::clicked, this, [bump] { bump(-10); });

    auto *fechar = new TouchButton(QStringLiteral("Fechar"), this);
    fechar->setGeometry(Twips::ToPixels(QRectF(90, 3075, 2565, 555)));
    connect(fechar, &TouchButton::clicked, this, &QDialog::accept);
    // Sets the arrow pictures for the initial mode, which is move.
    CarregaImagens();
}

int Frm2004Move::StepFromText(const QString &text)
{
    double v = 0;
    try {
        v = LeadingNumber(text.trimmed());
    } catch (const RuntimeError &) {
        // A text that fails to parse is treated like a text with no number.
        v = 0; // beyond any screen: read as no number
    }
    // Non-finite values and values of 1e9 or more become 0, and fractions are truncated, so "12.7"
    // gives 12. Any result below 1 becomes 1.
    const int step = std::isfinite(v) && v < 1e9 ? int(v) : 0;
    return step > 0 ? step : 1;
}

bool Frm2004Move::ResizeMode() const
{
    return m_check->isChecked();
}

void Frm2004Move::setResizeMode(bool on)
{
    m_check->setChecked(on);
}

QString Frm2004Move::StepText() const
{
    return m_text->text();
}

void Frm2004Move::setStepText(const QString &text)
{
    m_text->setText(text);
}

void Frm2004Move::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Re-reads Obj's state each time the dialog is shown, since it may have changed while hidden.
    MostraEstadoJanela();
}

void Frm2004Move::CarregaImagens()
{
    const ImageList list = ResizeMode() ? TouchPictures::SizeArrows() : TouchPictures::MoveArrows();
    // The tags UP, RIGHT, LEFT and DOWN are also the picture names in both image lists.
    for (int i = 1; i <= 4; ++i)
        m_bt[i]->setPicture(list.Icon(m_bt[i]->tag()));
}

void Frm2004Move::MostraEstadoJanela()
{
    // With no Obj the button offers MAX.
    const bool max = Obj && Obj->isMaximized();
    m_bt[5]->setPicture(TouchPictures::MoveArrows().Icon(max ? QStringLiteral("MIN") : QStringLiteral("MAX")));
}

void Frm2004Move::Executa(const QString &tag)
{
    if (!Obj)
        return;
    QWidget *w = Obj;
    // A minimised window is not maximised, so WIN maximises it.
    if (tag == QLatin1String("WIN")) {
        if (w->isMaximized())
            w->showNormal();
        else
            w->showMaximized();
        MostraEstadoJanela();
        return;
    }
    // A maximised window neither moves nor resizes.
    if (w->isMaximized() || w->isMinimized())
        return;
    if (tag == QLatin1String("VERT")) {
        // VERT puts the window at position (0, 0) in its parent or on the screen.
        w->move(0, 0);
        return;
    }
    // The step is read again on every tap, in twips, and converted to pixels.
    const int step = PixelStep(StepFromText(m_text->text()));
    const bool resize = ResizeMode();
    if (tag == QLatin1String("UP"))
        resize ? w->resize(w->width(), w->height() - step) : w->move(w->x(), w->y() - step);
    else if (tag == QLatin1String("DOWN"))
        resize ? w->resize(w->width(), w->height() + step) : w->move(w->x(), w->y() + step);
    else if (tag == QLatin1String("LEFT"))
        resize ? w->resize(w->width() - step, w->height()) : w->move(w->x() - step, w->y());
    else if (tag == QLatin1String("RIGHT"))
        resize ? w->resize(w->width() + step, w->height()) : w->move(w->x() + step, w->y());
}
