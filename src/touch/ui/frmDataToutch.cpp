/*
 * Builds and runs the work-date dialog. Arrange lays out the title, the date field, the calendar
 * button and the OK and Sair buttons in twips, and the constructor converts them to pixels and
 * wires the buttons. DataIndicada is the value shared with the caller. showEvent loads it into the
 * field, the calendar button replaces the field's date through the Prompter, and OK copies the
 * field back and sets Ok before accepting. The event filter on the field turns Enter into a focus
 * move and copies the date back when the field loses focus. reject clears Ok for every close other
 * than OK.
 */
#include "frmDataToutch.h"

#include "DialogGlyphs.h"
#include "base/Prompter.h"
#include "frmMain.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"
#include "base/RegionalSettings.h"

#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

namespace {

constexpr qint32 DesktopColor = OleColor::System(1);
constexpr qint32 ActiveTitleColor = OleColor::System(2);
constexpr qint32 ActiveTitleTextColor = OleColor::System(9);

} // namespace

frmDataToutch::Arrangement frmDataToutch::Arrange()
{
    // Worked layout: the title is 6300 by 600, row1 = 840, the calendar button spans 4740 to 6060,
    // the field spans 240 to 4620, row2 = 1980, half = (6300 - 480 - 120) / 2 = 2850, the buttons
    // start at 240 and 3210, and the client is 6300 by 3120 twips.
    constexpr double margin = 240;
    constexpr double gap = 120;
    constexpr double width = 6300;
    constexpr double rowHeight = 900;
    Arrangement a;
    a.titulo = QRectF(0, 0, width, 600);
    const double row1 = a.titulo.bottom() + margin;
    a.btData = QRectF(width - margin - 1320, row1, 1320, rowHeight);
    a.frData = QRectF(margin, row1, a.btData.left() - gap - margin, rowHeight);
    const double row2 = row1 + rowHeight + 2 * gap;
    const double half = (width - 2 * margin - gap) / 2;
    a.botao[0] = QRectF(margin, row2, half, rowHeight);
    a.botao[1] = QRectF(margin + half + gap, row2, half, rowHeight);
    a.client = QSizeF(width, row2 + rowHeight + margin);
    return a;
}

frmDataToutch::frmDataToutch(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_titulo(new QLabel(QStringLiteral("Data de Trabalho"), this))
    , m_frData(new QFrame(this))
    , m_ecrData(new QDateEdit(m_frData))
{
    setWindowTitle(QStringLiteral("Data de Trabalho"));
    const Arrangement a = Arrange();
    // The size comes only from the twips design, so the dialog cannot be resized.
    setFixedSize(Twips::ToPixels(a.client));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, OleColor::ToColor(DesktopColor, pal));
    setPalette(pal);

    QFont tf(QStringLiteral("MS Sans Serif"));
    tf.setStyleHint(QFont::SansSerif);
    tf.setPointSizeF(Twips::FontPoints(12));
    tf.setBold(true);
    m_titulo->setFont(tf);
    m_titulo->setAlignment(Qt::AlignCenter);
    m_titulo->setAutoFillBackground(true);
    QPalette tp = m_titulo->palette();
    tp.setColor(QPalette::Window, OleColor::ToColor(ActiveTitleColor, pal));
    tp.setColor(QPalette::WindowText, OleColor::ToColor(ActiveTitleTextColor, pal));
    m_titulo->setPalette(tp);
    m_titulo->setGeometry(Twips::ToPixels(a.titulo));

    // The field shows the date and takes no typing: the date is chosen on the calendar.
    m_frData->setGeometry(Twips::ToPixels(a.frData));
    auto *lay = new QHBoxLayout(m_frData);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_ecrData);
    m_ecrData->setDisplayFormat(RegionalSettings::Current().shortDateFormat);
    // Read-only, with no spin buttons and no focus, the field's date changes only through
    // EscolheData or DataIndicada on show.
    m_ecrData->setReadOnly(true);
    m_ecrData->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_ecrData->setAlignment(Qt::AlignCenter);
    m_ecrData->setFocusPolicy(Qt::NoFocus);
    QFont df = m_ecrData->font();
    df.setPointSizeF(Twips::FontPoints(18));
    df.setBold(true);
    m_ecrData->setFont(df);
    // The filter lets eventFilter see the field's key and focus events before the field does.
    m_ecrData->installEventFilter(this);

    m_btData = DialogGlyphs::Button(this, QString(), QStringLiteral("calendar"));
    m_btData->setAccessibleName(QStringLiteral("Calendário"));
    m_btData->setGeometry(Twips::ToPixels(a.btData));
    connect(m_btData, &TouchButton::clicked, this, &frmDataToutch::EscolheData);

    m_botao[0] = DialogGlyphs::Button(this, QStringLiteral("OK"), QStringLiteral("confirm"));
    m_botao[1] = DialogGlyphs::Button(this, QStringLiteral("Sair"), QStringLiteral("exit_arrow"));
    for (int i = 0; i < 2; ++i)
        m_botao[i]->setGeometry(Twips::ToPixels(a.botao[i]));
    // DataIndicada and Ok are set before accept, so they hold their values by the time the
    // caller's exec returns.
    connect(m_botao[0], &TouchButton::clicked, this, [this] {
        DataIndicada = m_ecrData->date();
        Ok = true;
        accept();
    });
    connect(m_botao[1], &TouchButton::clicked, this, &frmDataToutch::reject);
}

void frmDataToutch::showEvent(QShowEvent *event)
{
    // Centring happens on the first show only; later shows keep wherever the dialog was.
    if (!m_loaded) {
        m_loaded = true;
        if (frmMain *main = frmMain::Instance())
            main->CentrarForm(this);
    }
    // A default-constructed (invalid) DataIndicada leaves the field's current date in place.
    if (DataIndicada.isValid())
        m_ecrData->setDate(DataIndicada);
    m_botao[0]->setEnabled(true);
    QDialog::showEvent(event);
}

void frmDataToutch::EscolheData()
{
    // The calendar opens on the field's date. On cancel, or when it answers an invalid date, the
    // field keeps its date.
    const DateAnswer answer = Prompter::Current().AskMonthDate(m_ecrData->date());
    if (answer.Ok && answer.Date.isValid())
        m_ecrData->setDate(answer.Date);
}

bool frmDataToutch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ecrData) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Key_Enter is the keypad key and Key_Return the main one; both are handled the same.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Enter moves on, as Tab does, instead of closing the dialog.
                focusNextChild();
                // Returning true consumes the key, so QDialog's default-button handling never sees
                // it.
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // DataIndicada follows the field on focus loss as well, not only on OK.
            DataIndicada = m_ecrData->date();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmDataToutch::reject()
{
    // QDialog routes Escape and window closes through reject, so Ok is false after each of them;
    // it is cleared before the base call so the caller reads false.
    Ok = false;
    QDialog::reject();
}
