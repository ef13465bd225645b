/*
 * Builds a fixed-size, white information box for a listing from twip coordinates and fills it from
 * the caller's members when it is first shown. The constructor lays out the labels and the OK
 * button once. showEvent then calls Form_Load, which a flag limits to one run, so the members are
 * read at that moment. The icon and logo bytes come from the store's Imagens map under "ICON" and
 * "LOGO". They replace the defaults only when the listing flags them and the bytes decode.
 */
#include "frm2004ListaSobre.h"

#include "listings/ArmazemListagem.h"
#include "listings/cls2004ListaProp.h"

#include "base/ui/MV2004RotinasBaseImagens.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QStyle>

namespace {

// Creates a label as a child of pai, so the dialog owns it and deletes it, and places it at a
// rectangle given in twips.
QLabel *Rotulo(QWidget *pai, const QRectF &twips)
{
    auto *l = new QLabel(pai);
    l->setGeometry(Twips::ToPixels(twips));
    return l;
}

} // namespace

frm2004ListaSobre::frm2004ListaSobre(QWidget *parent)
    : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setFixedSize(Twips::ToPixels(QSizeF(6870, 3090)));
    setAutoFillBackground(true);
    QPalette branco = palette();
    branco.setColor(QPalette::Window, Qt::white);
    branco.setColor(QPalette::WindowText, Qt::black);
    setPalette(branco);
    QFont letra = font();
    letra.setPointSizeF(Twips::FontPoints(9));
    setFont(letra);

    m_lblFundoImg = Rotulo(this, {120, 210, 1725, 1905});
    m_imgLis = Rotulo(this, {120, 120, 1545, 1560});
    m_imgLis->setScaledContents(true);
    // The default logo until the listing's own is loaded.
    m_imgLis->setPixmap(QApplication::style()->standardIcon(QStyle::SP_FileDialogInfoView).pixmap(64, 64));
    m_lblCopyright = Rotulo(this, {1860, 210, 4845, 345});
    m_lblAutor = Rotulo(this, {1860, 570, 4845, 315});
    m_lblObs = Rotulo(this, {1860, 960, 4845, 1545});
    m_lblObs->setWordWrap(true);
    m_lblObs->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont negrito = letra;
    negrito.setBold(true);
    m_lblCopyright->setFont(negrito);
    for (int i = 0; i < 3; ++i) {
        // The rows start at 1830, 2130 and 2430 twips. Each is 285 high, which leaves 15 twips
        // between rows.
        m_lblInfo[i] = Rotulo(this, {150, 1830.0 + 300 * i, 1425, 285});
        m_lblInfo[i]->setAlignment(Qt::AlignCenter);
    }
    m_ok = new TouchButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_ok->setGeometry(Twips::ToPixels(QRectF(5370, 2490, 1335, 540)));
    connect(m_ok, &TouchButton::clicked, this, &QDialog::accept);
}

void frm2004ListaSobre::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Form_Load();
}

void frm2004ListaSobre::Form_Load()
{
    // Every call after the first returns here, so members changed after the first show are not
    // picked up.
    if (m_carregada)
        return;
    m_carregada = true;
    // Number, version, date from top to bottom.
    m_lblInfo[0]->setText(Info1);
    // Info3 fills the middle row and Info2 the bottom one.
    m_lblInfo[1]->setText(Info3);
    m_lblInfo[2]->setText(Info2);
    if (myLista) {
        setWindowTitle(myLista->Titulo);
        m_lblCopyright->setText(myLista->AutorCopyright);
        m_lblAutor->setText(myLista->AutorNome);
        m_lblObs->setText(myLista->Observacoes);
    }
    // A missing or unreadable picture leaves the default in place.
    if (myLista && myGrid) {
        QPixmap icone;
        if (myLista->TemIcon && icone.loadFromData(myGrid->Imagens.value(QStringLiteral("ICON"))))
            setWindowIcon(QIcon(icone));
        QPixmap logo;
        if (myLista->TemLogotipo && logo.loadFromData(myGrid->Imagens.value(QStringLiteral("LOGO")))) {
            m_imgLis->setPixmap(logo);
            // The label takes the picture's own size before AjustaImagem receives it together with
            // the frame label.
            m_imgLis->resize(logo.deviceIndependentSize().toSize());
            AjustaImagem(*m_lblFundoImg, *m_imgLis);
        }
    }
    // Whatever its fitted size, the logo sits in the frame's top-left corner.
    m_imgLis->move(Twips::ToPixels(QPointF(120, 210)));
}
