/*
 * Builds the frame that every touch dialog shares: the heading on top, the body layout that
 * subclasses fill through Body(), and a key row whose confirm key calls the virtual Confirm and
 * whose cancel key rejects. Fonts, key sizes and gaps come from twips, so they follow the screen.
 * Each show fits the dialog to its area, while the touch sizing of fields runs only at the first
 * show, after the subclass has filled the body.
 */
#include "TouchDialog.h"

#include "platform/ui/TouchButton.h"
#include "platform/ui/TouchScrollBars.h"
#include "platform/ui/TouchStyle.h"
#include "platform/ui/Twips.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

TouchDialog::TouchDialog(QWidget *parent, const QString &heading, const QString &confirmCaption)
    : QDialog(parent)
    , m_heading(new QLabel(heading, this))
    , m_body(new QVBoxLayout)
    , m_confirm(new TouchButton(confirmCaption, this))
    , m_cancel(new TouchButton(QStringLiteral("CANCELAR"), this))
{
    setModal(true);
    setWindowTitle(heading);
    QFont f = font();
    f.setPointSizeF(Twips::FontPoints(11));
    setFont(f);
    setStyleSheet(TouchStyleSheet());

    QFont bold = f;
    bold.setBold(true);
    bold.setPointSizeF(Twips::FontPoints(12));
    m_heading->setFont(bold);
    m_heading->setWordWrap(true);

    const QSize key = Twips::ToPixels(QSizeF(1800, 750));
    for (TouchButton *b : {m_confirm, m_cancel}) {
        b->setMinimumSize(key);
        // The keys never take the focus, so a touch on them leaves the focus, and with it the
        // cursor, in the field being typed into.
        b->setFocusPolicy(Qt::NoFocus);
    }
    m_confirm->setObjectName(QStringLiteral("Confirmar"));
    m_cancel->setObjectName(QStringLiteral("Cancelar"));
    connect(m_confirm, &TouchButton::clicked, this, [this] { Confirm(); });
    connect(m_cancel, &TouchButton::clicked, this, &QDialog::reject);

    auto *keys = new QHBoxLayout;
    keys->addStretch(1);
    keys->addWidget(m_confirm);
    keys->addWidget(m_cancel);

    auto *layout = new QVBoxLayout(this);
    const int gap = Twips::ToPixels(120);
    layout->setContentsMargins(gap, gap, gap, gap);
    layout->setSpacing(gap);
    layout->addWidget(m_heading);
    layout->addLayout(m_body, 1);
    layout->addLayout(keys);
}

QListWidget *TouchDialog::MakeList()
{
    auto *list = new QListWidget(this);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setUniformItemSizes(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TouchScrollBars(list);
    return list;
}

void TouchDialog::showEvent(QShowEvent *event)
{
    // FitTouchFields runs only at the first show, by which time the subclass constructor has put
    // its widgets in the body; FitToArea runs at every show.
    if (!m_fitted) {
        FitTouchFields(this);
        m_fitted = true;
    }
    FitToArea(this);
    QDialog::showEvent(event);
}
