/*
 * Builds a touch message box from the standard message-box flags and reports the chosen standard
 * result code. Mostra() fills the public fields and runs the dialog modally. The first show
 * triggers Carregar(), which measures and wraps the text, picks the icon and the button set, and
 * hands the sizes in twips to Arrange() for the layout. A button click goes through Responde(),
 * which maps the button's index to a code in myResp and ends the dialog. Return and Escape are
 * routed to buttons or swallowed, and any other close keeps myResp as it is.
 */
#include "frmMsgBox.h"

#include "base/Cls2004DadosEmpresa.h"
#include "base/ui/InfoBoxLayout.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/TouchScrollBars.h"
#include "platform/ui/Twips.h"
#include "touch/ui/TouchPictures.h"
#include "touch/ui/frmMain.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

namespace {

// Design positions and sizes, twips.
constexpr double TextLeft = 870;
constexpr double TextTop = 300;
const QRectF IconRect(240, 180, 480, 480);
constexpr double Gap = 120;
constexpr double TextToButtons = 240; // the message's foot to the button row
constexpr double BottomMargin = 120; // under the button row

QFont BoxFont(double points)
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(Twips::FontPoints(points));
    f.setBold(true);
    return f;
}

} // namespace

frmMsgBox::frmMsgBox(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_img(new QLabel(this))
    , m_msgArea(new QScrollArea(this))
    , m_msgText(new QLabel)
    , m_lblTitulo(new QLabel(this))
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, OleColor::ToColor(BackColor));
    setPalette(pal);

    m_img->setGeometry(Twips::ToPixels(IconRect));
    m_img->setScaledContents(true);
    m_msgText->setFont(BoxFont(9.75));
    QPalette white = m_msgText->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    m_msgText->setPalette(white);
    m_msgText->setTextFormat(Qt::PlainText);
    m_msgText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A message taller than the screen allows scrolls under a finger's scroll bar.
    TouchScrollBars(m_msgArea);
    m_msgArea->setFrameShape(QFrame::NoFrame);
    m_msgArea->setFocusPolicy(Qt::NoFocus);
    m_msgArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_msgArea->setWidget(m_msgText);
    m_msgArea->viewport()->setAutoFillBackground(false);
    m_msgText->setAutoFillBackground(false);
    m_lblTitulo->setFont(BoxFont(9.75));
    m_lblTitulo->setTextFormat(Qt::PlainText);
    m_lblTitulo->hide();

    // These captions only fix the index order (0 Sim, 1 Fechar or Não, 2 Cancelar); Carregar()
    // sets the shown text and pictures for the chosen set.
    const char *names[3] = {"&Sim", "&Fechar", "&Cancelar"};
    for (int i = 0; i < 3; ++i) {
        auto *b = new TouchButton(QString::fromUtf8(names[i]), this);
        b->setPictureSide(TouchButton::PictureSide::Left);
        b->setPictureSize(QSize(30, 30));
        b->setFaceColor(QColor(236, 240, 245));
        b->setTextColor(QColor(24, 38, 56));
        b->setShadowDepth(2);
        QFont f = b->font();
        f.setPointSizeF(Twips::FontPoints(12));
        b->setFont(f);
        // Each button captures its own index by value, so Responde() can tell which one was
        // touched.
        connect(b, &TouchButton::clicked, this, [this, i] { Responde(i); });
        m_bt[i] = b;
    }
}

frmMsgBox::ButtonSet frmMsgBox::ButtonsFor(int flags)
{
    // Bit 4 is tested before the low bits, so 7 gives SimNao rather than SimNaoCancelar; 3 gives
    // SimNaoCancelar, and 0, 1 or 2 give Fechar.
    if (flags & 4)
        return ButtonSet::SimNao;
    if ((flags & 3) == 3)
        return ButtonSet::SimNaoCancelar;
    return ButtonSet::Fechar;
}

QString frmMsgBox::IconKeyFor(int flags)
{
    // 48 is tested before 16 alone, which would otherwise catch 48 as GRAVE; 64 or 0 fall through
    // to INFORMACAO.
    if ((flags & 48) == 48)
        return QStringLiteral("EXCLAMACAO");
    if (flags & 16)
        return QStringLiteral("GRAVE");
    if (flags & 32)
        return QStringLiteral("QUESTAO");
    return QStringLiteral("INFORMACAO");
}

frmMsgBox::Arrangement frmMsgBox::Arrange(const QSizeF &text, double titleWidth, ButtonSet set, double borderW,
                                          double borderH)
{
    Arrangement a;
    a.text = QRectF(QPointF(TextLeft, TextTop), text);
    // The width is the largest of what the text needs (1.5 left margins plus the text), what the
    // title needs (120 plus the title) and MinWidth. E.g. a 5000-twip text with no border gives
    // 1305 + 5000 = 6305, which is below 7000, so the box is 7000 wide.
    const double wt = borderW + 1.5 * TextLeft + text.width();
    const double wl = borderW + 120 + titleWidth;
    const double outerWidth = std::max({wt, wl, MinWidth});
    const double innerWidth = outerWidth - borderW;
    const double top = a.text.bottom() + TextToButtons;
    // The right margin is half of TextLeft: 870 / 2 = 435 twips.
    const double margin = std::trunc(std::nearbyint(TextLeft) / 2);
    QRectF bt[3];
    for (int i = 0; i < 3; ++i)
        bt[i] = QRectF(0, top, ButtonWidth, ButtonHeight);
    // Bt(1) sits flush right at that margin and Bt(0) a Gap to its left. With an inner width of
    // 7000, Bt(1) starts at 7000 - 1950 - 435 = 4615 and Bt(0) at 4615 - 1950 - 120 = 2545. Bt(2)
    // stays at 0 and is hidden outside the three-button set.
    bt[1].moveLeft(innerWidth - bt[1].width() - margin);
    bt[0].moveLeft(bt[1].left() - bt[0].width() - Gap);
    // With three buttons each one moves a slot left: Cancelar takes the rightmost place, Não takes
    // Sim's, and Sim moves one width plus Gap further, to 2545 - 2070 = 475 in the example above.
    if (set == ButtonSet::SimNaoCancelar) {
        bt[2].moveLeft(bt[1].left());
        bt[1].moveLeft(bt[0].left());
        bt[0].moveLeft(bt[0].left() - (bt[0].width() + Gap));
    }
    // The height runs to the button row's foot plus BottomMargin; subtracting borderH again for
    // client leaves the border allowance out of the inner height.
    const double outerHeight = bt[1].bottom() + borderH + BottomMargin;
    a.client = QSizeF(innerWidth, outerHeight - borderH);
    for (int i = 0; i < 3; ++i)
        a.buttons[i] = bt[i];
    return a;
}

// Never negative, since an area narrower than the margins gives 0. E.g. an area 15000 twips wide
// leaves 15000 - 1305 - 240 = 13455 for the text.
double frmMsgBox::TextRoom(double areaWidth)
{
    // The box's outer width is 1.5 text margins and the text; it keeps one margin's gap to
    // the area's edges.
    return std::max(0.0, areaWidth - 1.5 * TextLeft - 2 * Gap);
}

// E.g. an area 9000 twips high leaves 9000 - 300 - 240 - 870 - 120 - 240 = 7230 for the text.
double frmMsgBox::TextHeightRoom(double areaHeight)
{
    // Above the text its top margin, below it the button row with its gaps (as Arrange puts
    // them); a gap to the area's edges.
    return std::max(0.0, areaHeight - TextTop - TextToButtons - ButtonHeight - BottomMargin - 2 * Gap);
}

void frmMsgBox::Carregar()
{
    // m_loaded makes later shows, or a call made before the first show, skip the load steps.
    if (m_loaded)
        return;
    m_loaded = true;
    // An empty title falls back to the application name from the company data.
    if (MyTitle.isEmpty())
        MyTitle = DadosEmpresa().AppNome();
    setWindowTitle(MyTitle);
    m_lblTitulo->setText(MyTitle);
    m_msgText->setText(InfoBoxLayout::LabelText(MyMsg));
    // adjustSize gives the unwrapped size, one line per line break, which is compared with the
    // room below.
    m_msgText->adjustSize();
    // A message longer than the screen is wide breaks between words instead of running off it;
    // one taller than the screen is high scrolls, its bar beside the lines.
    const QWidget *area = parentWidget() ? parentWidget()->window() : nullptr;
    // The area is the owner's top-level window, or else the screen's available area. With neither,
    // the size is empty and both checks below skip wrapping and scrolling.
    const QSize areaSize = area ? area->size() : (screen() ? screen()->availableGeometry().size() : QSize());
    const int room = Twips::ToPixels(TextRoom(Twips::FromPixels(areaSize.width())));
    const int heightRoom = Twips::ToPixels(TextHeightRoom(Twips::FromPixels(areaSize.height())));
    QSize text = m_msgText->size();
    auto wrapAt = [&](int width) {
        m_msgText->setWordWrap(true);
        text = QSize(width, m_msgText->heightForWidth(width));
    };
    if (areaSize.width() > 0 && text.width() > room)
        wrapAt(room);
    int bar = 0;
    // Too tall even after any wrapping: the text scrolls. The bar's width is reserved, and if the
    // text plus the bar overruns the room, the text is wrapped narrower by the bar's width.
    if (areaSize.height() > 0 && text.height() > heightRoom) {
        bar = m_msgArea->verticalScrollBar()->sizeHint().width();
        if (text.width() + bar > room)
            wrapAt(room - bar);
    }
    m_msgText->resize(text);
    // The visible area is the text width plus any bar; its height is clipped to heightRoom only
    // when scrolling.
    const QSize shown(text.width() + bar, bar > 0 ? heightRoom : text.height());
    m_lblTitulo->adjustSize();

    m_iconKey = IconKeyFor(myButton);
    const QIcon icon = TouchPictures::MessageIcons().Icon(m_iconKey);
    if (!icon.isNull())
        m_img->setPixmap(icon.pixmap(m_img->size() * 2));

    const ImageList pictures = TouchPictures::MessageButtons();
    // The box starts from a lone Fechar button; Sim and the Não caption are added for both yes/no
    // sets, and Cancelar only for the three-button set.
    m_bt[0]->hide();
    m_bt[2]->hide();
    m_bt[1]->setText(QStringLiteral("&Fechar"));
    m_bt[1]->setPicture(pictures.Icon(QStringLiteral("EXIT")));
    m_set = ButtonsFor(myButton);
    if (m_set != ButtonSet::Fechar) {
        m_bt[0]->setText(QStringLiteral("&Sim"));
        m_bt[0]->setPicture(pictures.Icon(QStringLiteral("OK")));
        m_bt[1]->setText(QStringLiteral("&Não"));
        m_bt[1]->setPicture(pictures.Icon(QStringLiteral("NO")));
        m_bt[0]->show();
    }
    if (m_set == ButtonSet::SimNaoCancelar) {
        m_bt[2]->setText(QStringLiteral("&Cancelar"));
        m_bt[2]->setPicture(pictures.Icon(QStringLiteral("EXIT")));
        m_bt[2]->show();
    }
    // Reset to 1, so a box closed without a button answers Fechar.
    myResp = 1;

    const Arrangement a = Arrange(Twips::FromPixels(shown), Twips::FromPixels(m_lblTitulo->width()), m_set);
    // The message area keeps the pixel size `shown`; only its top-left corner comes from the twip
    // layout.
    m_msgArea->setGeometry(QRect(Twips::ToPixels(a.text.topLeft()), shown));
    for (int i = 0; i < 3; ++i)
        m_bt[i]->setGeometry(Twips::ToPixels(a.buttons[i]));
    setFixedSize(Twips::ToPixels(a.client));
}

void frmMsgBox::showEvent(QShowEvent *event)
{
    Carregar();
    QDialog::showEvent(event);
}

void frmMsgBox::Responde(int index)
{
    // Index 0 answers 6 and 2 answers 2. The middle button answers 1 when it reads Fechar and 7
    // when it reads Não.
    switch (index) {
    case 0: myResp = 6; break;
    case 2: myResp = 2; break;
    default: myResp = m_set == ButtonSet::Fechar ? 1 : 7; break;
    }
    hide();
    done(myResp);
}

void frmMsgBox::keyPressEvent(QKeyEvent *event)
{
    // Only the three-button box has a default (Sim) and a cancel (Cancelar) button.
    if (m_set == ButtonSet::SimNaoCancelar) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            m_bt[0]->click();
            return;
        }
        if (event->key() == Qt::Key_Escape) {
            m_bt[2]->click();
            return;
        }
    }
    if (event->key() == Qt::Key_Escape)
        return; // the box closes by its buttons only
    QDialog::keyPressEvent(event);
}

void frmMsgBox::reject()
{
    // Closed some other way than by a button: the answer stays as it is (1 unless a
    // button set it).
    done(myResp);
}

int frmMsgBox::Mostra(const QString &prompt, int flags, const QString &title)
{
    // The box lives on the stack and is destroyed on return, so its answer is read before that.
    frmMsgBox box(frmMain::Instance());
    box.myButton = flags;
    box.MyMsg = prompt;
    box.MyTitle = title;
    box.exec();
    return box.myResp;
}
