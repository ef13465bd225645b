/*
 * Builds the client search dialog around the on-screen keyboard: two exclusive kind buttons, the
 * filter field, a row of three action buttons and the keyboard below them. Carregar fills the
 * dialog from the terminal configuration's last search. Each of the three actions closes the
 * dialog and sets Ok, and only Aplicar and Remover write to the configuration.
 */
#include "frmSelCLI.h"

#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"
#include "terminal/clsCfgVorta.h"
#include "touch/ui/MVTecladoIncCtrl.h"
#include "touch/ui/TecladoCampo.h"
#include "touch/ui/frmMain.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>

frmSelCLI::frmSelCLI(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_tipo1(new QPushButton(QStringLiteral("Cliente"), this))
    , m_tipo2(new QPushButton(QStringLiteral("Cliente Final"), this))
    , m_filtro(new QLineEdit(this))
{
    // The text is typed on the on-screen keyboard under the keys: a touch terminal has no other.
    const QSizeF teclado = TamanhoTeclado();
    // The dialog is the keyboard's width plus 120 twips of margin on each side. Its height is the
    // 2580 twips the controls above the keyboard take, plus the keyboard's height, plus a 120-twip
    // bottom margin.
    const double largura = teclado.width() + 240;
    setFixedSize(Twips::ToPixels(QSizeF(largura, 2580 + teclado.height() + 120)));
    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(Twips::FontPoints(12));
    auto *grupo = new QButtonGroup(this);
    for (QAbstractButton *b : {m_tipo1, m_tipo2}) {
        b->setCheckable(true);
        b->setFont(f);
        grupo->addButton(b);
    }
    m_tipo1->setGeometry(Twips::ToPixels(QRectF(120, 120, 3600, 600)));
    m_tipo2->setGeometry(Twips::ToPixels(QRectF(3840, 120, 3600, 600)));
    QFont grande = f;
    grande.setPointSizeF(Twips::FontPoints(16));
    m_filtro->setFont(grande);
    m_filtro->setGeometry(Twips::ToPixels(QRectF(120, 840, largura - 240, 660)));
    const char *const textos[] = {"Aplicar", "Remover", "Abandonar"};
    // Three equal buttons span the field's width with two 120-twip gaps between them: for a field
    // 7200 wide, each button is (7200 - 240) / 3 = 2320.
    const double botao = (largura - 240 - 2 * 120) / 3;
    for (int i = 0; i < 3; ++i) {
        auto *b = new TouchButton(QString::fromLatin1(textos[i]), this);
        b->setGeometry(Twips::ToPixels(QRectF(120 + i * (botao + 120), 1680, botao, 780)));
        connect(b, &TouchButton::clicked, this, [this, i] {
            if (i == 0)
                OKButton_Click();
            else if (i == 1)
                ClearButton_Click();
            else
                CancelButton_Click();
        });
    }
    // The keyboard's ENTER runs the same path as Aplicar.
    m_teclado = TecladoParaCampo(this, m_filtro, [this] { OKButton_Click(); });
    m_teclado->move(Twips::ToPixels(QPointF(120, 2580)));
}

void frmSelCLI::Carregar()
{
    const clsCfgVorta &cfg = CfgVorta();
    (cfg.LastTipoPesquisa() == 2 ? m_tipo2 : m_tipo1)->setChecked(true);
    m_filtro->setText(cfg.LastPesquisa());
    m_filtro->selectAll();
}

void frmSelCLI::OKButton_Click()
{
    CfgVorta().setLastPesquisa(m_filtro->text());
    // The kind is stored as 1 or 2 from the checked button, while Remover stores 0 instead.
    CfgVorta().setLastTipoPesquisa(m_tipo1->isChecked() ? 1 : 2);
    Ok = true;
    hide();
    done(Accepted);
}

void frmSelCLI::ClearButton_Click()
{
    CfgVorta().setLastPesquisa(QString());
    CfgVorta().setLastTipoPesquisa(0);
    // Ok is true after Remover as well, since the stored search changed and the list must reload
    // without a filter.
    Ok = true;
    hide();
    done(Accepted);
}

void frmSelCLI::CancelButton_Click()
{
    // Abandonar leaves the stored search and kind untouched.
    Ok = false;
    hide();
    done(Rejected);
}
