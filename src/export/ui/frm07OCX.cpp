/*
 * Two frameless dialogs that report missing components. frm07OCX's Form_Load picks its colours
 * from ModoOFF, then asks DescricaoEmFalta to describe what ComponentesUmaVez found. When nothing
 * is missing it starts a short timer, and the timer's first tick closes the window; otherwise it
 * shows the orange error panel and waits. frm07OcxMsg always uses dark blue and only displays the
 * text given to ShowMe, until Abandonar closes it with Ok false.
 */
#include "frm07OCX.h"

#include "export/VerificacaoComponentes.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"

#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Every label built here is centred and word-wrapped; its size and weight come from the arguments.
QLabel *rotulo(const QString &texto, QWidget *pai, double pontos, bool negrito)
{
    auto *l = new QLabel(texto, pai);
    QFont f = l->font();
    f.setPointSizeF(Twips::FontPoints(pontos));
    f.setBold(negrito);
    l->setFont(f);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

TouchButton *botao(const QString &texto, QWidget *pai)
{
    auto *b = new TouchButton(texto, pai);
    b->setMinimumSize(Twips::ToPixels(1800), Twips::ToPixels(Twips::MinTouchTarget) + 2);
    return b;
}

} // namespace

frm07OCX::frm07OCX(QWidget *parent)
    : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    auto *raiz = new QVBoxLayout(this);
    m_titulo = rotulo(QStringLiteral("Verificação dos componentes instalados"), this, 12, true);
    raiz->addWidget(m_titulo);
    m_lblErro = rotulo(QString(), this, 10, true);
    raiz->addWidget(m_lblErro);
    m_frErro = new QFrame(this);
    m_frErro->setAutoFillBackground(true);
    QPalette laranja = m_frErro->palette();
    // The panel fills its own background with this orange, separately from the dialog colours set
    // in Form_Load.
    laranja.setColor(QPalette::Window, QColor(0xFF, 0x80, 0x00));
    m_frErro->setPalette(laranja);
    auto *erro = new QVBoxLayout(m_frErro);
    erro->addWidget(rotulo(QStringLiteral("Foram detectados OCX em falta, contacte os seus serviços técnicos de apoio"),
                           m_frErro, 10, true));
    erro->addWidget(
        rotulo(QStringLiteral("Sem estes componentes a exportação e o correio não funcionam."), m_frErro, 9, false));
    m_command1 = botao(QStringLiteral("Fechar"), m_frErro);
    erro->addWidget(m_command1, 0, Qt::AlignCenter);
    raiz->addWidget(m_frErro);
    m_frErro->hide();
    connect(m_command1, &TouchButton::clicked, this, [this] { Command1_Click(); });
    m_timer = new QTimer(this);
    // Only Form_Load starts this timer, and only when nothing is missing.
    m_timer->setInterval(5);
    connect(m_timer, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    setMinimumSize(Twips::ToPixels(7500), Twips::ToPixels(3000));
}

void frm07OCX::Form_Load()
{
    QPalette p = palette();
    // ModoOFF selects light grey with black text; otherwise the window is dark blue with white
    // text.
    p.setColor(QPalette::Window, ModoOFF ? QColor(0xE0, 0xE0, 0xE0) : QColor(0x00, 0x00, 0x40));
    const QColor texto = ModoOFF ? Qt::black : Qt::white;
    p.setColor(QPalette::WindowText, texto);
    setPalette(p);
    const QString falta = DescricaoEmFalta(ComponentesUmaVez());
    if (falta.isEmpty()) {
        // Closing is left to the timer so that accept runs inside the caller's modal loop rather
        // than before it starts.
        m_timer->start();
        return;
    }
    m_frErro->show();
    Mensagem = falta;
    m_lblErro->setText(QStringLiteral("Erro : \r\n") + falta);
}

void frm07OCX::Timer1_Timer()
{
    // The timer is stopped first so that it acts only once.
    m_timer->stop();
    Ok = true;
    hide();
    if (isModal())
        accept();
}

void frm07OCX::Command1_Click()
{
    Ok = false;
    hide();
    if (isModal())
        reject();
}

frm07OcxMsg::frm07OcxMsg(QWidget *parent)
    : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0x00, 0x00, 0x40));
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(rotulo(QStringLiteral("PROBLEMA GRAVE"), this, 16, true));
    m_lblMsg = rotulo(QStringLiteral("mENSAGEM"), this, 10, true);
    raiz->addWidget(m_lblMsg);
    raiz->addWidget(
        rotulo(QStringLiteral("O aparecimento deste ecrã significa que foi detectada a falta de, pelo menos, "
                              "uma componente OCX/DLL fundamental para o bom funcionamento desta aplicação.  "
                              "Contacte os serviços técnicos do seu revendedor."),
               this, 10, false));
    raiz->addWidget(rotulo(QStringLiteral("Sem ela a exportação e o correio não funcionam."), this, 9, false));
    auto *abandonar = botao(QStringLiteral("Abandonar"), this);
    raiz->addWidget(abandonar, 0, Qt::AlignCenter);
    connect(abandonar, &TouchButton::clicked, this, [this] { Command1_Click(); });
    setMinimumSize(Twips::ToPixels(7500), Twips::ToPixels(4000));
}

void frm07OcxMsg::ShowMe(const QString &mensagem, const QVariant &)
{
    m_mensagem = mensagem;
    Form_Load();
    // Blocks until one of the close paths ends the modal loop.
    exec();
}

void frm07OcxMsg::Form_Load()
{
    m_lblMsg->setText(m_mensagem);
}

void frm07OcxMsg::Command1_Click()
{
    Ok = false;
    hide();
    if (isModal())
        reject();
}
