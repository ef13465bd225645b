/*
 * Sizes a modal dialog to its text. Carregar measures Texto with the dialog's font, AjustarTexto
 * turns that measure and the window border into a layout in twips, and the frame label, read-only
 * editor and exit button are placed from that layout. Carregar runs once, from the first
 * showEvent, so Texto, Tipo and MyColor must be set before the first show; later changes are not
 * applied. The button accepts the dialog.
 */
#include "frmVerTexto.h"

#include "PintaBotoes.h"

#include "platform/ui/OleColor.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"
#include "touch/ui/frmMain.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>

#include <cmath>

namespace {
constexpr double Margin = 60; // between the frame and the text, and above the button

double half(double twips)
{
    // Rounds to whole twips first, then halves and truncates: 241 gives 120.5, truncated to 120.
    return std::trunc(std::nearbyint(twips) / 2);
}
} // namespace

frmVerTexto::frmVerTexto(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_lblRef(new QLabel(this))
    , m_lblTexto(new QLabel(this))
    , m_ecrTexto(new QPlainTextEdit(this))
    , m_botao(new TouchButton(QStringLiteral("Sair"), this))
{
    QFont f = font();
    f.setPointSizeF(Twips::FontPoints(12));
    setFont(f);
    setAutoFillBackground(true);

    m_lblRef->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_lblRef->setAutoFillBackground(true);
    m_lblRef->setBackgroundRole(QPalette::Base);
    m_lblRef->setGeometry(Twips::ToPixels(QRectF(180, 210, RefWidth, RefHeight)));
    m_lblTexto->setTextFormat(Qt::PlainText);
    m_lblTexto->hide();

    m_ecrTexto->setFrameStyle(QFrame::NoFrame);
    m_ecrTexto->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_ecrTexto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_ecrTexto->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The editor receives the frame's rectangle (a.ref), and the document margin below keeps its
    // text 60 twips inside, matching the hidden label's rectangle.
    m_ecrTexto->setReadOnly(true); // nothing typed here would be kept
    m_ecrTexto->document()->setDocumentMargin(Twips::ToPixels(Margin));

    m_botao->setTag(QStringLiteral("SAIR"));
    // The height is set now because Carregar reads m_botao->height() to build the layout.
    m_botao->resize(m_botao->width(), Twips::ToPixels(ButtonHeight));
    connect(m_botao, &TouchButton::clicked, this, &QDialog::accept);
    resize(Twips::ToPixels(QSizeF(4935, 3540)));
}

frmVerTexto::Arranjo frmVerTexto::AjustarTexto(const QSizeF &texto, double borderW, double borderH, double botaoAltura)
{
    Arranjo a;
    QSizeF t = texto;
    QSizeF r(RefWidth, RefHeight);
    // Each axis keeps the larger of the reference frame and the text plus 120 twips; for example,
    // text 5000 wide widens the frame to 5120, while text 3000 wide is stretched to 4425.
    if (r.width() - 2 * Margin > t.width())
        t.setWidth(r.width() - 2 * Margin);
    else
        r.setWidth(t.width() + 2 * Margin);
    if (r.height() - 2 * Margin > t.height())
        t.setHeight(r.height() - 2 * Margin);
    else
        r.setHeight(t.height() + 2 * Margin);

    const double outerW = 2 * borderW + 240 + r.width();
    // Worked example: minimum frame, zero borders and the default button give outerW = 240 + 4545
    // = 4785 and outerH = 240 + 2145 + 795 + 60 = 3240.
    const double outerH = 2 * borderH + 240 + r.height() + botaoAltura + Margin;
    a.client = QSizeF(outerW - borderW, outerH - borderH);
    const double left = half(a.client.width() - r.width());
    // Continuing the example: left = half(240) = 120, top = half(3240 − 2145 − 60 − 795) = 120,
    // and the button's top is 120 + 2145 + 60 = 2325.
    const double top = half(a.client.height() - r.height() - Margin - botaoAltura);
    a.ref = QRectF(QPointF(left, top), r);
    a.texto = QRectF(left + Margin, top + Margin, r.width() - 2 * Margin, r.height() - 2 * Margin);
    a.botao = QRectF(left, a.ref.bottom() + Margin, r.width(), botaoAltura);
    return a;
}

void frmVerTexto::Carregar()
{
    if (m_loaded)
        return;
    m_loaded = true;

    QPalette pal = palette();
    pal.setColor(QPalette::Window, OleColor::ToColor(MyColor));
    setPalette(pal);

    // The text's own size, as the hidden label measures it with the dialog's font.
    m_lblTexto->setText(Texto);
    const QSize medido =
        Texto.isEmpty() ? QSize(0, 0) : QFontMetrics(font()).boundingRect(QRect(), Qt::TextExpandTabs, Texto).size();
    // The window frame's thickness: frame geometry less the client size.
    const QSize borda = frameGeometry().size() - size();
    const Arranjo a = AjustarTexto(Twips::FromPixels(medido), Twips::FromPixels(borda.width()),
                                   Twips::FromPixels(borda.height()), Twips::FromPixels(m_botao->height()));
    // A fixed size, so the layout cannot be resized away from the text.
    setFixedSize(Twips::ToPixels(a.client));
    m_lblRef->setGeometry(Twips::ToPixels(a.ref));
    m_lblTexto->setGeometry(Twips::ToPixels(a.texto));
    m_botao->setGeometry(Twips::ToPixels(a.botao));
    m_ecrTexto->setGeometry(Twips::ToPixels(a.ref));
    m_ecrTexto->setPlainText(Texto);

    // Centred only after sizing, so CentrarForm sees the final size.
    if (frmMain *main = frmMain::Instance())
        main->CentrarForm(this);
    PintaBotoes({m_botao}, Tipo);
}

void frmVerTexto::showEvent(QShowEvent *event)
{
    Carregar();
    QDialog::showEvent(event);
}
