/*
 * Builds the fixed-size modal window shown when the database cannot be reached. It holds a title
 * with the program's version, the masked connection string, an optional reason, two fixed lines, a
 * block of contact lines and an OK button, all in nested box layouts. setLigacao and setMotivo
 * fill the two changing labels after construction. lblOBDC returns the text kept in m_obdcText,
 * not the label's text, which carries extra break characters. paintEvent draws the background
 * beneath the layout and sizes its red band from the title label's geometry.
 */
#include "frm2004Erro.h"

#include "WindowPaint.h"

#include "platform/db/ConnectionString.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QVersionNumber>

namespace {

// The maker's block. Placeholders of the installation's reseller.
constexpr auto Fabricante = "MAROVELL";
constexpr auto FabricanteEmpresa = "Marovell - Software de Gestão Industrial";
constexpr auto FabricanteMorada1 = "Rua da Indústria, 100";
constexpr auto FabricanteMorada2 = "4000-000 Porto - Portugal";
constexpr auto FabricanteWeb = "www.marovell.pt";
constexpr auto FabricanteEmail = "suporte@marovell.pt";

// Every label made here wraps words and has a transparent background, so paintEvent's gradients
// show through it.
QLabel *label(const QString &text, double points, bool bold, const QString &color, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont font = l->font();
    font.setPointSizeF(Twips::FontPoints(points));
    font.setBold(bold);
    l->setFont(font);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color));
    return l;
}

} // namespace

QString frm2004Erro::TituloVersao(const QString &titulo, int maior, int menor, int revisao)
{
    // Example: ("Programa", 2, 4, 7) gives "Programa - Versão 2.4.07". A revision of 123 keeps all
    // three digits.
    return titulo + QStringLiteral(" - Versão ") + QString::number(maior) + u'.' + QString::number(menor) + u'.' +
        QStringLiteral("%1").arg(revisao, 2, 10, QLatin1Char('0'));
}

frm2004Erro::frm2004Erro(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frm2004Erro"));
    setWindowTitle(QStringLiteral("Comunicação com a  Base de Dados"));
    setModal(true);
    setFixedSize(Twips::ToPixels(QSizeF(Largura, Altura)));

    // If the version text lacks a minor or micro part, QVersionNumber reports 0 for that part.
    const QVersionNumber version = QVersionNumber::fromString(QStringLiteral(VORTA_VERSION));
    QString program = QGuiApplication::applicationDisplayName();
    m_title = label(TituloVersao(program, version.majorVersion(), version.minorVersion(), version.microVersion()), 11,
                    true, QStringLiteral("#ffffff"), this);

    auto *icone = new QLabel(this);
    const int iconSize = Twips::ToPixels(720);
    icone->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(iconSize, iconSize));
    icone->setFixedSize(iconSize, iconSize);
    icone->setStyleSheet(QStringLiteral("background: transparent;"));

    // The label is selectable so the operator can copy the connection text, and plain so that
    // characters in the string are not read as markup.
    m_obdc = label(QString(), 14, true, QStringLiteral("#9c1c1c"), this);
    m_obdc->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_obdc->setTextFormat(Qt::PlainText);
    m_motivo = label(QString(), 11, false, QStringLiteral("#9c1c1c"), this);
    m_motivo->setTextFormat(Qt::PlainText);
    m_motivo->setWordWrap(true);
    // It stays hidden until setMotivo gives it a non-empty text.
    m_motivo->hide();
    auto *linha1 =
        label(QStringLiteral("Canal de comunicação com a  Base de Dados não foi encontrada ou está em uso exclusivo."),
              12, false, QStringLiteral("#1a1a1a"), this);
    auto *linha2 = label(QStringLiteral("Contacte os nossos serviços técnicos ou o revendedor desta Licença."), 12,
                         false, QStringLiteral("#1a1a1a"), this);

    auto *fabricante = new QFrame(this);
    fabricante->setObjectName(QStringLiteral("fabricante"));
    fabricante->setStyleSheet(QStringLiteral(
        "#fabricante { background: rgba(255,255,255,170); border: 1px solid #9aa8b8; border-radius: 6px; }"));
    auto *blocoFabricante = new QVBoxLayout(fabricante);
    blocoFabricante->setSpacing(0);
    blocoFabricante->addWidget(label(QLatin1StringView(Fabricante), 12, true, QStringLiteral("#1f4e8c"), fabricante));
    // Each contact line stays on one line: wrapping, which label() turned on, is turned off again.
    for (const char *line : {FabricanteEmpresa, FabricanteMorada1, FabricanteMorada2, FabricanteWeb, FabricanteEmail}) {
        QLabel *l = label(QString::fromUtf8(line), 9.5, false, QStringLiteral("#333333"), fabricante);
        l->setWordWrap(false);
        blocoFabricante->addWidget(l);
    }

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    // As the default button, OK also answers Return and closes the window as accepted.
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    QFont okFont = m_ok->font();
    okFont.setPointSizeF(Twips::FontPoints(14));
    okFont.setBold(true);
    m_ok->setFont(okFont);
    m_ok->setMinimumSize(Twips::ToPixels(QSizeF(2400, 900)));
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *cabecalho = new QHBoxLayout;
    cabecalho->setSpacing(Twips::ToPixels(180));
    cabecalho->addWidget(icone);
    cabecalho->addWidget(m_title, 1);

    auto *rodape = new QHBoxLayout;
    rodape->addWidget(fabricante, 0, Qt::AlignBottom);
    rodape->addStretch(1);
    rodape->addWidget(m_ok, 0, Qt::AlignBottom);

    auto *layout = new QVBoxLayout(this);
    const int margin = Twips::ToPixels(300);
    // The top margin is smaller than the others, so the title sits close to the top of the red
    // band.
    layout->setContentsMargins(margin, Twips::ToPixels(150), margin, margin);
    layout->setSpacing(Twips::ToPixels(180));
    layout->addLayout(cabecalho);
    // Together with the layout spacing on both sides of it, this gap keeps the connection line
    // below the red band, which paintEvent ends 150 twips under the title.
    layout->addSpacing(Twips::ToPixels(150));
    layout->addWidget(m_obdc);
    layout->addWidget(m_motivo);
    layout->addWidget(linha1);
    layout->addWidget(linha2);
    layout->addStretch(1);
    layout->addLayout(rodape);
}

void frm2004Erro::setLigacao(const QString &ligacao)
{
    // m_obdcText keeps the masked text without the break marks, for lblOBDC.
    m_obdcText = QStringLiteral("DSN(ODBC)=") + ConnectionString::Mask(ligacao);
    // Connection strings have no spaces: let the line break after each item.
    QString shown = m_obdcText;
    // A zero-width space after each semicolon gives the word-wrapping label a place to break
    // inside a string that has no spaces.
    shown.replace(u';', QStringLiteral(";\u200B"));
    m_obdc->setText(shown);
}

void frm2004Erro::setMotivo(const QString &motivo)
{
    m_motivo->setText(motivo);
    m_motivo->setVisible(!motivo.isEmpty());
}

QString frm2004Erro::lblMotivo() const
{
    return m_motivo->text();
}

QString frm2004Erro::lblTitle() const
{
    return m_title->text();
}

QString frm2004Erro::lblOBDC() const
{
    return m_obdcText;
}

void frm2004Erro::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window is centred after the base class has shown it, when its size is final.
    CentreOnScreen(this);
}

void frm2004Erro::paintEvent(QPaintEvent *)
{
    // The background picture: a title band over a pale panel.
    QPainter painter(this);
    // The whole window first gets a pale top-to-bottom gradient. The red band is then painted over
    // its upper part, dark on the left and lighter on the right.
    FillGradient(painter, rect(), Qt::Vertical, QColor(0xf4, 0xf6, 0xf9), QColor(0xdd, 0xe4, 0xee));
    // The band ends 150 twips below the title label's bottom, so it grows with the title when the
    // title wraps.
    const int band = m_title->geometry().bottom() + Twips::ToPixels(150);
    FillGradient(painter, QRect(0, 0, width(), band), Qt::Horizontal, QColor(0x7a, 0x12, 0x12),
                 QColor(0xb8, 0x2b, 0x2b));
}
