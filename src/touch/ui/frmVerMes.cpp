#include "frmVerMes.h"

#include "DialogGlyphs.h"
#include "frmMain.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QTableView>
#include <QTextCharFormat>
#include <QToolButton>

namespace {

constexpr qint32 ActiveTitleColor = OleColor::System(2);

TouchButton *MakeButton(QWidget *parent, const QString &caption, const QString &glyph, const QRectF &twips)
{
    auto *b = DialogGlyphs::Button(parent, caption, glyph, std::min(twips.height() - 180, 600.0));
    b->setFocusPolicy(Qt::StrongFocus);
    b->setGeometry(Twips::ToPixels(twips));
    return b;
}

} // namespace

frmVerMes::frmVerMes(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_fundo(new QLabel(this))
    , m_verMes(new QCalendarWidget(this))
{
    setWindowTitle(QStringLiteral("Calendário"));
    setFixedSize(Twips::ToPixels(QSizeF(ClientWidth, ClientHeight)));

    const QColor title = OleColor::ToColor(ActiveTitleColor, palette());
    m_fundo->setGeometry(rect());
    m_fundo->setFrameStyle(QFrame::Box | QFrame::Raised);
    m_fundo->setLineWidth(2);
    m_fundo->setAutoFillBackground(true);
    QPalette fp = m_fundo->palette();
    fp.setColor(QPalette::Window, title);
    m_fundo->setPalette(fp);

    m_verMes->setGeometry(Twips::ToPixels(VerMesRect()));
    m_verMes->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_verMes->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    // Portuguese names; the Brazilian table is taken for its short weekday names ("seg.",
    // "ter."), which fit a column where the European ones are written out in full.
    m_verMes->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // After the locale, which brings its own first day (Sunday in Brazil).
    m_verMes->setFirstDayOfWeek(Qt::Monday);
    QFont cf = m_verMes->font();
    cf.setPointSizeF(Twips::FontPoints(13));
    cf.setBold(true);
    m_verMes->setFont(cf);
    // The weekday names in a smaller type, so that they fit their column whole.
    QTextCharFormat header = m_verMes->headerTextFormat();
    QFont hf = cf;
    hf.setPointSizeF(Twips::FontPoints(11));
    header.setFont(hf);
    m_verMes->setHeaderTextFormat(header);
    // The calendar's own small arrows give way to the touch buttons laid over its title row,
    // which is made as tall as they are.
    for (const char *name : {"qt_calendar_prevmonth", "qt_calendar_nextmonth"}) {
        if (auto *arrow = m_verMes->findChild<QToolButton *>(QString::fromLatin1(name)))
            arrow->hide();
    }
    if (auto *nav = m_verMes->findChild<QWidget *>(QStringLiteral("qt_calendar_navigationbar"))) {
        nav->setFixedHeight(Twips::ToPixels(BtMesRect(0).bottom() - VerMesRect().top() + 60));
        nav->setStyleSheet(QStringLiteral("#qt_calendar_navigationbar { background-color: %1; }"
                                          "QToolButton { color: white; font-size: %2pt; }")
                               .arg(title.darker(115).name())
                               .arg(Twips::FontPoints(15)));
    }
    connect(m_verMes, &QCalendarWidget::clicked, this, [this] { m_ok->setFocus(Qt::OtherFocusReason); });
    connect(m_verMes, &QCalendarWidget::activated, this, [this] { m_ok->setFocus(Qt::OtherFocusReason); });

    m_btMes[0] = MakeButton(this, QString(), QStringLiteral("month_previous"), BtMesRect(0));
    m_btMes[1] = MakeButton(this, QString(), QStringLiteral("month_next"), BtMesRect(1));
    for (TouchButton *b : m_btMes) {
        const int side = Twips::ToPixels(660);
        b->setPictureSize(QSize(side, side));
        b->setFaceColor(title.darker(140));
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
        b->setAutoRepeatDelay(600);
        b->setAutoRepeatInterval(350);
    }
    m_btMes[0]->setAccessibleName(QStringLiteral("Mês anterior"));
    m_btMes[1]->setAccessibleName(QStringLiteral("Mês seguinte"));
    connect(m_btMes[0], &TouchButton::clicked, this, [this] { Step(-1); });
    connect(m_btMes[1], &TouchButton::clicked, this, [this] { Step(+1); });

    m_ok = MakeButton(this, QStringLiteral("OK"), QStringLiteral("confirm"), OkButtonRect());
    m_cancel = MakeButton(this, QStringLiteral("Cancelar"), QStringLiteral("cancel_bracket"), CancelButtonRect());
    connect(m_ok, &TouchButton::clicked, this, [this] {
        CurrentDate = m_verMes->selectedDate();
        bOk = true;
        accept();
    });
    connect(m_cancel, &TouchButton::clicked, this, &frmVerMes::reject);
}

QDate frmVerMes::StepMonth(const QDate &date, int direction, const QDate &minimum, const QDate &maximum)
{
    if (!date.isValid() || direction == 0)
        return date;
    // QDate::addMonths keeps the day where the target month has it, else takes its last day.
    const QDate target = date.addMonths(direction > 0 ? 1 : -1);
    if (!target.isValid() || (minimum.isValid() && target < minimum) || (maximum.isValid() && target > maximum))
        return date;
    return target;
}

void frmVerMes::Step(int direction)
{
    const QDate from = m_verMes->selectedDate();
    const QDate to = StepMonth(from, direction, m_verMes->minimumDate(), m_verMes->maximumDate());
    if (to == from)
        return;
    m_verMes->setSelectedDate(to);
    m_verMes->setCurrentPage(to.year(), to.month());
}

void frmVerMes::MostraData()
{
    // Typing on the calendar would open its small date editor: no use on a touch screen.
    m_verMes->setDateEditEnabled(false);
    if (CurrentDate.isValid()) {
        m_verMes->setSelectedDate(CurrentDate);
        m_verMes->setCurrentPage(CurrentDate.year(), CurrentDate.month());
    }
}

void frmVerMes::OpenForm(QWidget *Dono)
{
    if (frmMain *main = frmMain::Instance()) {
        main->CentrarForm(this);
    } else if (Dono) {
        const QRect o = Dono->window()->frameGeometry();
        move(o.center() - rect().center());
    }
    MostraData();
    exec();
}

void frmVerMes::showEvent(QShowEvent *event)
{
    // Every showing shows the caller's date, also for a caller that keeps the instance and
    // shows it without OpenForm.
    MostraData();
    m_ok->setFocus(Qt::OtherFocusReason);
    QDialog::showEvent(event);
}

void frmVerMes::reject()
{
    bOk = false;
    QDialog::reject();
}
