/*
 * Builds a fixed-size frameless dialog laid out in twips: three checkable period options, two date
 * boxes each with a calendar button, and the SAIR and VISTO buttons. Carregar paints the
 * background, centres the dialog on the main form and calls PreparaEcra, which copies DataInferior
 * and DataSuperior into the working pair m_escolha and selects the option in OpcaoUso. The
 * calendar buttons change only m_escolha, and the public dates change only when VISTO accepts.
 * OpcaoUso, however, is rewritten on every option click, so it changes even when the dialog is
 * left with SAIR.
 */
#include "frmPeriodo.h"

#include "base/Prompter.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"
#include "terminal/MsgBoxToque.h"
#include "terminal/clsCfgVorta.h"
#include "terminal/ui/PintaBotoes.h"
#include "touch/ui/frmMain.h"
#include "base/RegionalSettings.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

frmPeriodo::frmPeriodo(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("TESSAVEL"));
    // The design size is 8085 by 4590 twips, and Twips::ToPixels turns it into the screen's
    // pixels.
    setFixedSize(Twips::ToPixels(QSizeF(8085, 4590)));
    auto *titulo = new QLabel(QStringLiteral("Alteração do período de Datas"), this);
    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(Twips::FontPoints(12));
    titulo->setFont(f);
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setGeometry(Twips::ToPixels(QRectF(120, 120, 7845, 450)));
    // The group keeps the three options exclusive, so checking one in OptData_Click unchecks the
    // others.
    auto *grupo = new QButtonGroup(this);
    const char *const textos[] = {"Desligar", "Data de Emissão", "Data de Entrega"};
    for (int i = 0; i < 3; ++i) {
        auto *o = new QPushButton(QString::fromUtf8(textos[i]), this);
        o->setCheckable(true);
        o->setFont(f);
        // The options sit 2580 twips apart, each 2460 wide: index 0 starts at 240, index 1 at 2820
        // and index 2 at 5400.
        o->setGeometry(Twips::ToPixels(QRectF(240 + i * 2580, 720, 2460, 690)));
        grupo->addButton(o, i);
        connect(o, &QPushButton::clicked, this, [this, i] { OptData_Click(i); });
        m_opt[size_t(i)] = o;
    }
    const char *const rotulos[] = {"De :", "Até :"};
    for (int i = 0; i < 2; ++i) {
        auto *r = new QLabel(QString::fromUtf8(rotulos[i]), this);
        r->setFont(f);
        // Row i holds one date: De at top 1650 and Até at 2550, with its label, date box and
        // calendar button sharing that top.
        r->setGeometry(Twips::ToPixels(QRectF(240, 1650 + i * 900, 900, 690)));
        m_data[size_t(i)] = new QLabel(this);
        m_data[size_t(i)]->setFont(f);
        m_data[size_t(i)]->setFrameShape(QFrame::Box);
        m_data[size_t(i)]->setAlignment(Qt::AlignCenter);
        m_data[size_t(i)]->setGeometry(Twips::ToPixels(QRectF(1200, 1650 + i * 900, 2600, 690)));
        auto *b = new TouchButton(this);
        b->setTag(QStringLiteral("DATAE"));
        b->setGeometry(Twips::ToPixels(QRectF(3900, 1650 + i * 900, 900, 690)));
        connect(b, &TouchButton::clicked, this, [this, i] { btData_Click(i); });
        m_btData[size_t(i)] = b;
    }
    const char *const tags[] = {"SAIR", "VISTO"};
    for (int i = 0; i < 2; ++i) {
        auto *b = new TouchButton(QString::fromLatin1(tags[i]), this);
        b->setTag(QString::fromLatin1(tags[i]));
        // SAIR starts at 5100 twips and VISTO at 6540.
        b->setGeometry(Twips::ToPixels(QRectF(5100 + i * 1440, 3360, 1365, 1110)));
        connect(b, &TouchButton::clicked, this, [this, i] { Botao_Click(i); });
        m_botao[size_t(i)] = b;
    }
}

void frmPeriodo::Carregar()
{
    QPalette p = palette();
    // The window colour is entry 3 of the terminal configuration's colours, converted from an OLE
    // colour value.
    p.setColor(QPalette::Window, OleColor::ToColor(CfgVorta().Cor(3)));
    setPalette(p);
    setAutoFillBackground(true);
    if (frmMain *m = frmMain::Instance())
        m->CentrarForm(this);
    PreparaEcra();
}

void frmPeriodo::PreparaEcra()
{
    PintaBotoes({m_botao[0], m_botao[1]}, 0);
    m_escolha[0] = DataInferior;
    m_escolha[1] = DataSuperior;
    MostraDatas();
    // An OpcaoUso outside 0..2 falls back to 0 (off), because OptData_Click indexes m_opt without
    // a check.
    OptData_Click(OpcaoUso >= 0 && OpcaoUso <= 2 ? OpcaoUso : 0);
}

void frmPeriodo::MostraDatas()
{
    for (int i = 0; i < 2; ++i)
        m_data[size_t(i)]->setText(RegionalSettings::Current().Date(m_escolha[i]));
}

void frmPeriodo::OptData_Click(int index)
{
    // It is called both by a click and from PreparaEcra, and checking the button here keeps the
    // group in step when the call comes from code.
    m_opt[size_t(index)]->setChecked(true);
    OpcaoUso = qint16(index);
    for (int i = 0; i < 2; ++i) {
        // With the period off (index 0) the date boxes and their buttons are greyed, but m_escolha
        // keeps its values.
        m_btData[size_t(i)]->setEnabled(index != 0);
        m_data[size_t(i)]->setEnabled(index != 0);
    }
}

void frmPeriodo::btData_Click(int index)
{
    // The month calendar opens on the current choice, and a cancelled answer leaves both the date
    // and its box unchanged.
    const DateAnswer r = Prompter::Current().AskMonthDate(m_escolha[index]);
    if (r.Ok) {
        m_escolha[index] = r.Date;
        MostraDatas();
    }
}

void frmPeriodo::Botao_Click(int index)
{
    if (index == 1) {
        // A period that selects no day is refused: the list would show nothing.
        if (OpcaoUso != 0 && m_escolha[0] > m_escolha[1]) {
            // After the message the dialog stays open with the working dates as they were, so the
            // operator can correct them.
            MsgBoxToque(QStringLiteral("Intervalo de datas Inválido."), 0, QString());
            return;
        }
        // Only an accepted VISTO copies the working dates back. With the period off, the order of
        // the two dates is not checked and they are still copied.
        DataInferior = m_escolha[0];
        DataSuperior = m_escolha[1];
        Ok = true;
    } else {
        Ok = false;
    }
    hide();
    // The result code matches Ok, so a caller can test either the value exec() returns or the
    // field.
    done(Ok ? Accepted : Rejected);
}
