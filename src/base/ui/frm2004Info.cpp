/*
 * Builds and runs the information or question box: a sign picture, the message in a scroll area
 * over a bordered panel, and up to three touch buttons. The constructor creates the widgets and
 * calls Carrega. Carrega measures the message with the label's font, sizes it through
 * InfoBoxLayout, lets GrowToTheLabel enlarge the area to what the label really takes within the
 * screen's room, and places every widget in twips. Mostra runs the box modally and returns
 * bContinua, which only Sim sets true. The keys S, N, A and Return reach the buttons through
 * eventFilter.
 */
#include "frm2004Info.h"

#include "InfoBoxLayout.h"
#include "MessageBoxLook.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/TouchScrollBars.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

int twips(int pixels)
{
    // The result is rounded to whole twips, the unit InfoBoxLayout works in.
    return qRound(Twips::FromPixels(pixels));
}

const char *kindPicture(qint32 kind)
{
    // Kinds 3 and 5 are both questions. Any kind other than 2 to 5 gets the information picture.
    switch (kind) {
    case 2: return "EXCLAMAR";
    case 3:
    case 5: return "QUESTIONAR";
    case 4: return "PARAR";
    default: return "INFORMAR";
    }
}

TouchButton *makeButton(QWidget *parent, const QString &name)
{
    auto *b = new TouchButton(parent);
    b->setObjectName(name);
    b->setFaceColor(MessageBoxLook::ButtonFace);
    b->setBackgroundColor(MessageBoxLook::Background);
    b->setPictureSide(TouchButton::PictureSide::Left);
    b->setPictureSize(QSize(Twips::ToPixels(480), Twips::ToPixels(480)));
    QFont f = b->font();
    f.setPointSizeF(Twips::FontPoints(MessageBoxLook::ButtonPoints));
    f.setBold(true);
    b->setFont(f);
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

// Where the box may stand: the available area of the owner's screen (else of the primary
// screen). A frameless window the owner lies in, as the terminal's kiosk main window, is the
// screen the operator sees.
QRect RoomOnTheScreen(const QWidget *owner)
{
    // Without an owner, the primary screen is used. Without any screen, the room is an empty
    // rectangle, whose height of 0 GrowToTheLabel treats as no limit.
    const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    // The loop walks from the owner's window up through each parent's window and stops at the
    // first visible frameless one.
    for (const QWidget *w = owner ? owner->window() : nullptr; w;
         w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        if (w->isVisible() && w->windowFlags().testFlag(Qt::FramelessWindowHint)) {
            const QRect kiosk = room & w->geometry();
            // The box is kept to the part of the screen that this window covers. If the two do not
            // overlap, the whole available area is used.
            return kiosk.isEmpty() ? room : kiosk;
        }
    }
    return room;
}

} // namespace

frm2004Info::frm2004Info(qint32 ecraTipo, const QString &mensagem, qint32 helpID, const QString &titulo, QWidget *owner)
    : QDialog(owner,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                  Qt::MSWindowsFixedSizeDialogHint)
    , m_ecraTipo(ecraTipo >= 1 && ecraTipo <= 5 ? ecraTipo : 1)
    , m_mensagem(mensagem)
    , m_helpID(helpID)
{
    setObjectName(QStringLiteral("frm2004Info"));
    MessageBoxLook::Apply(this);

    m_lblFundo = new QFrame(this);
    m_lblFundo->setObjectName(QStringLiteral("lblFundo"));
    m_lblFundo->setFrameShape(QFrame::Box);
    QPalette panel = m_lblFundo->palette();
    panel.setColor(QPalette::Window, MessageBoxLook::Panel);
    panel.setColor(QPalette::WindowText, MessageBoxLook::Border);
    m_lblFundo->setPalette(panel);
    m_lblFundo->setAutoFillBackground(true);

    m_image1 = new QLabel(this);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_imghelp = new QLabel(this);
    m_imghelp->setObjectName(QStringLiteral("Imghelp"));
    m_imghelp->hide();

    m_msgArea = new QScrollArea(this);
    TouchScrollBars(m_msgArea);
    m_msgArea->setFrameShape(QFrame::NoFrame);
    m_msgArea->setFocusPolicy(Qt::NoFocus);
    m_msgArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_msgArea->setWidgetResizable(true);
    // The label is created without a parent; setWidget below puts it inside the scroll area.
    m_lblMsg = new QLabel;
    m_lblMsg->setObjectName(QStringLiteral("LblMsg"));
    m_lblMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblMsg->setTextFormat(Qt::PlainText);
    QFont f = m_lblMsg->font();
    f.setPointSizeF(Twips::FontPoints(MessageBoxLook::MessagePoints));
    f.setBold(true);
    m_lblMsg->setFont(f);
    m_msgArea->setWidget(m_lblMsg);
    // The message stands on the border label's colour.
    m_msgArea->viewport()->setAutoFillBackground(false);
    m_lblMsg->setAutoFillBackground(false);

    m_frBt = new QWidget(this);
    m_frBt->setObjectName(QStringLiteral("frBt"));
    m_btHelp = makeButton(m_frBt, QStringLiteral("BtHelp"));
    m_btSim = makeButton(m_frBt, QStringLiteral("btSim"));
    m_btNao = makeButton(m_frBt, QStringLiteral("BtNao"));
    // Tab goes help, then Sim, then Não, the buttons' order from left to right.
    setTabOrder(m_btHelp, m_btSim);
    setTabOrder(m_btSim, m_btNao);
    connect(m_btSim, &QAbstractButton::clicked, this, &frm2004Info::Sim);
    connect(m_btNao, &QAbstractButton::clicked, this, &frm2004Info::Nao);
    connect(m_btHelp, &QAbstractButton::clicked, this, &frm2004Info::Ajuda);
    // The filter is installed on the dialog and on each button, because a key press goes to
    // whichever of them has the focus.
    for (QObject *o : {static_cast<QObject *>(this), static_cast<QObject *>(m_btHelp), static_cast<QObject *>(m_btSim),
                       static_cast<QObject *>(m_btNao)})
        o->installEventFilter(this);

    Carrega(titulo);
}

bool frm2004Info::Mostra(qint32 ecraTipo, const QString &mensagem, qint32 helpID, const QString &titulo, QWidget *owner)
{
    frm2004Info box(ecraTipo, mensagem, helpID, titulo, owner);
    box.exec();
    return box.bContinua();
}

ImageList frm2004Info::PicturesOfKinds()
{
    using MessageBoxLook::Sign;
    ImageList list;
    list.Add(QStringLiteral("INFORMAR"), MessageBoxLook::SignPicture(Sign::Information));
    list.Add(QStringLiteral("EXCLAMAR"), MessageBoxLook::SignPicture(Sign::Exclamation));
    list.Add(QStringLiteral("QUESTIONAR"), MessageBoxLook::SignPicture(Sign::Question));
    list.Add(QStringLiteral("PARAR"), MessageBoxLook::SignPicture(Sign::Stop));
    return list;
}

ImageList frm2004Info::PicturesOfButtons()
{
    QStyle *s = QApplication::style();
    ImageList list;
    list.Add(QStringLiteral("EXIT"), s->standardIcon(QStyle::SP_DialogCloseButton));
    list.Add(QStringLiteral("HELP"), s->standardIcon(QStyle::SP_DialogHelpButton));
    list.Add(QStringLiteral("NO"), s->standardIcon(QStyle::SP_DialogNoButton));
    list.Add(QStringLiteral("OK"), s->standardIcon(QStyle::SP_DialogOkButton));
    return list;
}

void frm2004Info::Carrega(const QString &titulo)
{
    using namespace InfoBoxLayout;
    setWindowTitle(titulo);

    // The message label sizes itself to the message without wrapping; each line is measured
    // alone for the count of wrapped lines.
    m_lblMsg->setWordWrap(false);
    m_lblMsg->setText(LabelText(m_mensagem));
    const QSize natural = m_lblMsg->sizeHint();
    const QFontMetrics fm(m_lblMsg->font());
    QList<int> widths;
    for (const QString &line : SplitLines(m_mensagem))
        widths << twips(fm.horizontalAdvance(line));
    const MessageSize message =
        SizeMessage(QSize(twips(natural.width()), twips(natural.height())), widths, twips(fm.height()),
                    twips(m_msgArea->verticalScrollBar()->sizeHint().width()));
    // Wrapping is turned on only when SizeMessage wrapped the message; GrowToTheLabel reads the
    // label's height according to this setting.
    m_lblMsg->setWordWrap(message.wrapped);

    const bool question = m_ecraTipo == 3 || m_ecraTipo == 5;
    const bool help = m_helpID >= 1;
    // GrowToTheLabel may return a taller size, so Arrange runs on that result to give the final
    // places.
    const Arrangement a = Arrange(GrowToTheLabel(message, question, help), question, help);

    // Text beyond the message area scrolls instead of being cut off.
    m_msgArea->setGeometry(Twips::ToPixels(QRectF(a.message)));
    m_lblFundo->setGeometry(Twips::ToPixels(QRectF(a.border)));
    m_frBt->setGeometry(Twips::ToPixels(QRectF(a.buttonRow)));
    setFixedSize(Twips::ToPixels(QSizeF(a.client)));

    const QSize picture = Twips::ToPixels(QSizeF(720, 720));
    m_image1->setGeometry(QRect(Twips::ToPixels(QPointF(180, 360)), picture));
    m_image1->setPixmap(PicturesOfKinds().Pixmap(QString::fromLatin1(kindPicture(m_ecraTipo)), picture));

    const ImageList buttons = PicturesOfButtons();
    // These flags decide whether the A, S and N keys click their buttons in eventFilter.
    m_ajudaActivo = help;
    m_btHelp->setVisible(help);
    m_imghelp->setVisible(help);
    if (help) {
        const QSize small = Twips::ToPixels(QSizeF(360, 360));
        m_imghelp->setGeometry(QRect(Twips::ToPixels(QPointF(360, 1200)), small));
        m_imghelp->setPixmap(buttons.Pixmap(QStringLiteral("HELP"), small));
        m_btHelp->setCaption(QStringLiteral("&Ajuda"));
        m_btHelp->setPicture(buttons.Icon(QStringLiteral("HELP")));
        m_btHelp->setGeometry(Twips::ToPixels(QRectF(a.help)));
    }

    m_simActivo = question;
    m_naoActivo = question;
    m_btSim->setVisible(question);
    if (question) {
        m_btSim->setCaption(QStringLiteral("&Sim"));
        m_btSim->setPicture(buttons.Icon(QStringLiteral("OK")));
        m_btSim->setGeometry(Twips::ToPixels(QRectF(a.sim)));
        m_btNao->setCaption(QStringLiteral("&Não"));
        m_btNao->setPicture(buttons.Icon(QStringLiteral("NO")));
    } else {
        m_btNao->setCaption(QStringLiteral("OK"));
        m_btNao->setPicture(buttons.Icon(QStringLiteral("OK")));
    }
    // a.nao is placed whether or not Sim shows, so the right-hand button always has its place; it
    // reads Não or OK.
    m_btNao->setGeometry(Twips::ToPixels(QRectF(a.nao)));
}

QSize frm2004Info::GrowToTheLabel(const InfoBoxLayout::MessageSize &message, bool withSim, bool withHelp)
{
    using namespace InfoBoxLayout;
    // The count of wrapped lines measures each line against the reference width, but the
    // label breaks between words and may take more lines than that. The area grows to the
    // height the label takes at its width, as far as the screen has room for the box, and
    // only the rest scrolls.
    const QRect area = Twips::ToPixels(QRectF(Arrange(message.size, withSim, withHelp).message));
    // heightForWidth applies only to a wrapping label; an unwrapped label takes its sizeHint
    // height.
    const int taken = message.wrapped ? m_lblMsg->heightForWidth(area.width()) : m_lblMsg->sizeHint().height();
    // Example: a 200-pixel area and a label that needs 180 pixels keep SizeMessage's size
    // unchanged.
    if (taken <= area.height())
        return message.size;

    const int screenHeight = RoomOnTheScreen(parentWidget()).height();
    // The window's frame is known once the window system has decorated it; before, the
    // style's title bar and frame stand for it.
    int frame = 0;
    if (const QWindow *w = windowHandle())
        frame = w->frameMargins().top() + w->frameMargins().bottom();
    // When the window handle reports no frame yet, the title bar height plus two frame widths are
    // used.
    if (frame == 0)
        frame = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) +
            2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);

    // The area `areaHeight` pixels high, never lower than the reference arithmetic's, in
    // whole twips that come back to at least as many pixels.
    QSize grown = message.size;
    auto withHeight = [&](int areaHeight) {
        // The height never falls below SizeMessage's. Rounding up to whole twips keeps the
        // converted area at least areaHeight pixels high.
        return QSize(grown.width(), std::max(message.size.height(), int(std::ceil(Twips::FromPixels(areaHeight)))));
    };
    auto boxHeight = [&](const QSize &m) {
        return Twips::ToPixels(QSizeF(Arrange(m, withSim, withHelp).client)).height() + frame;
    };
    // A screenHeight of 0 (no screen) sets no limit on the growth.
    if (screenHeight <= 0 || boxHeight(withHeight(taken)) <= screenHeight)
        return withHeight(taken);
    // Taller than the screen allows: the box takes the screen's height and the lines scroll,
    // the bar beside them (the reference arithmetic has made room for it when its own count
    // already scrolls).
    if (!message.scrolls)
        grown.rwidth() += twips(m_msgArea->verticalScrollBar()->sizeHint().width());
    // Example: the label takes 900 pixels and the box would stand 1100 against a 1000-pixel
    // screen, so 800 is tried first. The loop then steps down while the box still overflows, never
    // below the first area's height.
    int height = taken - (boxHeight(withHeight(taken)) - screenHeight);
    while (height > area.height() && boxHeight(withHeight(height)) > screenHeight)
        --height; // the twips' rounding may leave a pixel over
    return withHeight(height);
}

void frm2004Info::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Kind 5 puts the focus on Não, so Return answers no unless the focus moves.
    if (m_ecraTipo == 5)
        m_btNao->setFocus(Qt::OtherFocusReason);
}

bool frm2004Info::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // Keys held with Control, Alt or Meta go to the base class, so only bare letters act as
    // shortcuts.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return QDialog::eventFilter(watched, event);
    // Shift and Caps Lock do not matter: "a" and "A" act alike.
    const QString c = key->text().toUpper();
    if (c == QLatin1String("A")) {
        if (m_ajudaActivo)
            m_btHelp->click();
        // The key is consumed even when its button is inactive, so it never reaches the focused
        // widget.
        return true;
    }
    if (c == QLatin1String("S")) {
        if (m_simActivo)
            m_btSim->click();
        return true;
    }
    if (c == QLatin1String("N")) {
        if (m_naoActivo)
            m_btNao->click();
        return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        auto *focused = qobject_cast<TouchButton *>(focusWidget());
        (focused && focused->isVisible() ? focused : m_btNao)->click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frm2004Info::Sim()
{
    m_bContinua = true;
    // accept() ends exec() in Mostra, which then reads m_bContinua.
    accept();
}

void frm2004Info::Nao()
{
    m_bContinua = false;
    // In an OK box the OK button also comes here, so Mostra returns false for it.
    reject();
}

void frm2004Info::Ajuda()
{
    QString ficheiro;
    // An empty file name goes to MostraAjuda together with the box's help number.
    MostraAjuda(this, m_helpID, ficheiro);
}
