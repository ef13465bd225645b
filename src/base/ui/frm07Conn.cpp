/*
 * Shows a frameless modal progress window while the start-up tests the database connection.
 * Instala registers Mostra with cls07Connection. Mostra builds a window on the stack, sets Conn
 * and runs exec(). Showing the window starts the timer. The first tick moves the bar to 10,
 * repaints, stops the timer and calls Conn->Connect() on the user-interface thread, then sets
 * m_terminado and accepts. That is the only way the window closes, since reject() does nothing
 * until m_terminado is set.
 */
#include "frm07Conn.h"

#include "WindowPaint.h"

#include "base/cls07Connection.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

frm07Conn::frm07Conn(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_timer(new QTimer(this))
    , m_barra(new QProgressBar(this))
    , m_texto(new QLabel(this))
{
    setObjectName(QStringLiteral("frm07Conn"));
    setModal(true);
    setFixedSize(Twips::ToPixels(QSizeF(Largura, Altura)));

    // Room for the database picture that paintEvent draws.
    auto *icone = new QWidget(this);
    // This empty widget only holds 720×840 twips in the layout. paintEvent draws the discs at the
    // same margin and size, so the two must change together.
    icone->setFixedSize(Twips::ToPixels(QSizeF(720, 840)));

    m_texto->setText(QStringLiteral("A estabelecer ligação à Base de Dados..."));
    QFont font = m_texto->font();
    font.setPointSizeF(Twips::FontPoints(12));
    font.setBold(true);
    m_texto->setFont(font);
    m_texto->setStyleSheet(QStringLiteral("color: white;"));

    m_barra->setRange(0, 100);
    m_barra->setValue(0);
    m_barra->setTextVisible(false);
    m_barra->setFixedHeight(Twips::ToPixels(300));
    m_barra->setStyleSheet(QStringLiteral(
        "QProgressBar { background: #0b2140; border: 1px solid #8fb4e3; border-radius: 4px; }"
        "QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #9fe29a, stop:1 #3fae49);"
        " border-radius: 3px; }"));

    auto *coluna = new QVBoxLayout;
    coluna->setSpacing(Twips::ToPixels(90));
    coluna->addWidget(m_texto);
    coluna->addWidget(m_barra);
    auto *linha = new QHBoxLayout(this);
    const int margin = Twips::ToPixels(240);
    linha->setContentsMargins(margin, margin, margin, margin);
    linha->setSpacing(margin);
    linha->addWidget(icone, 0, Qt::AlignVCenter);
    linha->addLayout(coluna, 1);

    m_timer->setInterval(IntervaloPadrao);
    connect(m_timer, &QTimer::timeout, this, &frm07Conn::Timer1_Timer);
}

void frm07Conn::Instala()
{
    cls07Connection::SetProgressShower(&frm07Conn::Mostra);
}

void frm07Conn::Mostra(cls07Connection &conn)
{
    frm07Conn window;
    window.Conn = &conn;
    window.exec();
}

void frm07Conn::setIntervalo(int ms)
{
    m_timer->setInterval(ms);
}

int frm07Conn::Posicao() const
{
    return m_barra->value();
}

int frm07Conn::ProximaPosicao(int posicao)
{
    const int next = posicao + 10;
    // Example: 90 gives 0, not 100, so the bar wraps round instead of filling.
    return next >= 100 ? 0 : next;
}

void frm07Conn::reject()
{
    // Escape and close requests arrive here and are ignored while m_terminado is false, so only
    // done() in Timer1_Timer ends the dialog.
    if (m_terminado)
        QDialog::reject();
}

void frm07Conn::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CentreOnScreen(this);
    // Showing the window again after the test has run does not restart the timer.
    if (!m_iniciado)
        m_timer->start();
}

void frm07Conn::paintEvent(QPaintEvent *)
{
    // The background picture: a deep blue band with a lighter edge.
    QPainter painter(this);
    FillGradient(painter, rect(), Qt::Vertical, QColor(0x1f, 0x4e, 0x8c), QColor(0x0e, 0x2a, 0x52));
    painter.setPen(QPen(QColor(0x8f, 0xb4, 0xe3), 2));
    painter.drawRect(rect().adjusted(1, 1, -1, -1));

    // The database picture: three stacked discs.
    painter.setRenderHint(QPainter::Antialiasing);
    const int margin = Twips::ToPixels(240);
    // The picture is centred vertically and sits at the layout's left margin, the same place as
    // the empty icone widget.
    const QRectF area(margin, (height() - Twips::ToPixels(840)) / 2.0, Twips::ToPixels(720), Twips::ToPixels(840));
    const double disc = area.height() / 4.0;
    painter.setPen(QPen(QColor(0x0e, 0x2a, 0x52), 1.5));
    // The bottom disc is drawn first so that each higher disc covers the one below it. Each disc
    // is a side band and a bottom ellipse in the mid colour, then a lighter top ellipse.
    for (int i = 2; i >= 0; --i) {
        const QRectF body(area.left(), area.top() + i * disc, area.width(), disc * 2);
        painter.setBrush(QColor(0xd6, 0xe6, 0xf7));
        painter.drawRoundedRect(QRectF(body.left(), body.top() + disc / 2, body.width(), disc), 2, 2);
        painter.drawEllipse(QRectF(body.left(), body.top() + disc, body.width(), disc));
        painter.setBrush(QColor(0xf4, 0xf8, 0xfd));
        painter.drawEllipse(QRectF(body.left(), body.top(), body.width(), disc));
    }
}

void frm07Conn::Timer1_Timer()
{
    m_barra->setValue(ProximaPosicao(m_barra->value()));
    // repaint() paints at once instead of queueing the paint, so the bar shows 10 before Connect()
    // blocks the event loop.
    repaint();
    // Only the first tick runs the test.
    if (m_iniciado)
        return;
    m_iniciado = true;
    m_timer->stop();
    // The test blocks the user-interface thread; the window shows the bar at 10 meanwhile.
    if (Conn)
        Conn->Connect();
    m_terminado = true;
    done(QDialog::Accepted);
}
