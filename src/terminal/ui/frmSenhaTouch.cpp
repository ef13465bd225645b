/*
 * Asks for a new password twice on a touch screen and stores it for the logged-in user. The two
 * password fields take input from the on-screen numeric keypad, whose characters and keys go
 * through the virtual keyboard to the field that last had focus; the event filter tracks that
 * field in m_campo. The keypad's Return runs Confirma(), which refuses a blank first entry and
 * otherwise calls GravaNovaSenha over the global connection. Success sets MudouSenha and accepts
 * the dialog, while failure shows the message and clears both fields. Only the keypad's Escape
 * leaves without a change.
 */
#include "frmSenhaTouch.h"

#include "FonteEcra.h"

#include "base/GuardaHandler.h"

#include "frmStop.h"

#include "base/MV2004RotinasBaseMensagens.h"
#include "base/MVGlobais.h"
#include "config/cls2004UserTarvo.h"
#include "platform/ui/Twips.h"
#include "terminal/AcessoUtilizador.h"
#include "touch/ui/MVTecladoNumCtrl.h"
#include "touch/ui/cls2004Keyboard.h"
#include "touch/ui/frmMain.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <exception>

frmSenhaTouch::frmSenhaTouch(QWidget *owner)
    : QDialog(owner ? owner : frmMain::Instance(), Qt::Dialog | Qt::FramelessWindowHint)
    , m_fundo(new QWidget(this))
    , m_msg(new QLabel(QStringLiteral("Escrever a nova senha duas vezes."), m_fundo))
    , m_teclado(new MVTecladoNumCtrl(m_fundo))
{
    setWindowTitle(QStringLiteral("Alterar senha"));
    m_fundo->setObjectName(QStringLiteral("frFundo"));
    m_fundo->setStyleSheet(QStringLiteral("#frFundo { border: 2px solid rgb(90, 90, 90); border-radius: 10px; }"));
    m_fundo->resize(Twips::ToPixels(QSizeF(FrameWidth, FrameHeight)));
    m_msg->setAlignment(Qt::AlignCenter);
    m_msg->setFont(FonteEcra(11));
    m_msg->setStyleSheet(QStringLiteral("QLabel { background: palette(highlight); color: palette(highlighted-text);"
                                        " border-radius: 6px; }"));
    const char *captions[2] = {"Nova Senha:", "Confirmação:"};
    for (int i = 0; i < 2; ++i) {
        auto *l = new QLabel(QString::fromUtf8(captions[i]), m_fundo);
        l->setFont(FonteEcra(12));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setGeometry(Twips::ToPixels(QRectF(60, 510 + i * 660, 1860, 570)));
        m_texto[i] = new QLineEdit(m_fundo);
        m_texto[i]->setEchoMode(QLineEdit::Password);
        m_texto[i]->setMaxLength(TamanhoMaximoSenha);
        m_texto[i]->setFont(FonteEcra(16));
        m_texto[i]->setGeometry(Twips::ToPixels(QRectF(2040, 510 + i * 660, 2625, 570)));
        // The filter on each field records which one gains focus and intercepts Return and Escape
        // in it.
        m_texto[i]->installEventFilter(this);
    }
    m_teclado->setEscape(true);
    m_teclado->setLetraFundo(0x0000FFFF);
    m_teclado->setLetraCor(0); // black digits: white ones do not read on yellow
    m_teclado->setFont(FonteEcra(14));
    m_teclado->move(Twips::ToPixels(QPointF(990, 1800)));
    connect(m_teclado, &MVTecladoNumCtrl::OnCaracter, this, [this](const QString &c) {
        GuardaHandler(QStringLiteral("TECLADO"), [&] {
            // No field has had focus yet, so the characters are dropped. Otherwise focus goes back
            // to that field before they are pressed, so that they go to it.
            if (!m_campo)
                return;
            m_campo->setFocus(Qt::OtherFocusReason);
            TecladoVirtual().PressString(c, true);
        });
    });
    connect(m_teclado, &MVTecladoNumCtrl::OnKeyDown, this, [this](qint32 keyCode, qint16) {
        GuardaHandler(QStringLiteral("TECLADO"), [&] {
            // Unlike OnCaracter, the key code is sent even when no field has had focus yet.
            if (m_campo)
                m_campo->setFocus(Qt::OtherFocusReason);
            TecladoVirtual().PressKeyVK(keyCode);
        });
    });
    connect(m_teclado, &MVTecladoNumCtrl::OnReturn, this,
            [this] { GuardaHandler(QStringLiteral("ALTERAR SENHA"), [this] { Confirma(); }); });
    connect(m_teclado, &MVTecladoNumCtrl::OnEscape, this, [this] {
        // Escape rejects the dialog without touching MudouSenha.
        hide();
        done(QDialog::Rejected);
    });
    resize(Twips::ToPixels(QSizeF(Width, Height)));
}

void frmSenhaTouch::Confirma()
{
    const QString marovell = QStringLiteral("Marovell");
    // Only the first entry is checked for blank, and spaces alone count as blank; both entries are
    // then passed to GravaNovaSenha.
    if (m_texto[0]->text().trimmed().isEmpty()) {
        MostraMensagem(QStringLiteral("Senha inválida ou não permitida"), marovell, 4, 0);
        return;
    }
    // This text is shown only when AdoCn is null, since GravaNovaSenha is then never called;
    // otherwise its failure message replaces it.
    QString mensagem = QStringLiteral("ERRO SQL: sem ligação");
    if (AdoCn &&
        GravaNovaSenha(*AdoCn, UserTarvo().CODIGO(), LastSenha, m_texto[0]->text(), m_texto[1]->text(), mensagem)) {
        MudouSenha = true;
        hide();
        done(QDialog::Accepted);
        return;
    }
    MostraMensagem(mensagem, marovell, 4, 0);
    m_texto[0]->clear();
    m_texto[1]->clear();
    m_texto[0]->setFocus(Qt::OtherFocusReason);
}

bool frmSenhaTouch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && (watched == m_texto[0] || watched == m_texto[1]))
        m_campo = static_cast<QLineEdit *>(watched);
    if (event->type() == QEvent::KeyPress && (watched == m_texto[0] || watched == m_texto[1])) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return in a field sends a Tab through the virtual keyboard, which moves on to the next
        // field instead of confirming. Escape is swallowed.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            TecladoVirtual().PressKeyVK(cls2004Keyboard::VK_TAB);
            return true;
        }
        if (key == Qt::Key_Escape)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmSenhaTouch::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Centred as the exit choice centres its frame.
    m_fundo->move(Twips::ToPixels(frmStop::CentraMoldura(Twips::FromPixels(size()), QSizeF(FrameWidth, FrameHeight))));
    m_msg->setGeometry(Twips::ToPixels(QRectF(120, 120, FrameWidth - 240, 315)));
}

void frmSenhaTouch::showEvent(QShowEvent *event)
{
    if (frmMain *main = frmMain::Instance())
        main->CentrarForm(this);
    DefineFicheiroAjudaAplicacao(FicheiroAjuda);
    QDialog::showEvent(event);
    // Focus is set after the base show, so the first field takes it once the dialog is visible.
    m_texto[0]->setFocus(Qt::OtherFocusReason);
}

void frmSenhaTouch::reject()
{
    // Only the keypad's Esc leaves; MudouSenha stays false.
}
