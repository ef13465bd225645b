/*
 * Builds and runs the authorisation dialog. The constructor places a user frame (code and password
 * fields plus an on-screen keyboard), the tick and two buttons, all from twip rectangles.
 * PreparaAutorizacao resets every widget from the public fields, so Mostra calls it again after
 * the caller has set them. ArrangeButtons decides where the buttons go, depending on whether the
 * tick shows. Keyboard signals go to whichever field last took focus, which the event filter
 * tracks. Toque decides the answer, checking code and password against the connection when a user
 * must identify, then ends the modal loop.
 */
#include "frmAutoriza.h"

#include "FonteEcra.h"

#include "base/GuardaHandler.h"

#include "base/MV2004RotinasBaseMensagens.h"
#include "config/cls2004UserTarvo.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"
#include "terminal/AcessoUtilizador.h"
#include "touch/ui/MVTecladoIncCtrl.h"
#include "touch/ui/MVVisto3D.h"
#include "touch/ui/TouchPictures.h"
#include "touch/ui/cls2004Keyboard.h"
#include "touch/ui/frmMain.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <exception>

namespace {

// Design places inside frUser, twips.
const QRectF TxtUserRect(1650, 630, 4155, 585);
const QRectF TxtSenhaRect(1650, 1320, 4155, 585);
const QRectF FrUserRect(90, 60, 10020, 4395);
// The tick is a touch target: as tall as a gloved finger needs.
const QRectF VistoRect(6120, 570, 3915, 525);
// These are the buttons' starting places; ArrangeButtons moves them and stretches their height.
const QRectF ConfirmarRect(6120, 1080, 1905, 855);
const QRectF CancelarRect(8100, 1080, 1935, 855);

} // namespace

// The fields and the keyboard are children of m_frUser, so disabling the frame disables the
// keyboard as well. The tick and the buttons belong to the dialog itself.
frmAutoriza::frmAutoriza(QWidget *owner)
    : QDialog(owner ? owner : frmMain::Instance(), Qt::Dialog | Qt::FramelessWindowHint)
    , m_autorizador(std::make_unique<cls2004UserTarvo>())
    , m_frUser(new QWidget(this))
    , m_titulo(new QLabel(m_frUser))
    , m_user(new QLineEdit(m_frUser))
    , m_senha(new QLineEdit(m_frUser))
    , m_teclado(new MVTecladoIncCtrl(m_frUser))
    , m_visto(new MVVisto3D(this))
{
    setWindowTitle(QStringLiteral("Autorização"));
    setObjectName(QStringLiteral("frmAutoriza"));
    setStyleSheet(QStringLiteral("#frmAutoriza { border: 2px solid rgb(70, 70, 70); }"));
    setProperty("BackColor", BackColor);
    // The size comes from the twip constants Width and Height, and the dialog cannot be resized.
    setFixedSize(Twips::ToPixels(QSizeF(Width, Height)));
    m_frUser->setGeometry(Twips::ToPixels(FrUserRect));
    m_titulo->setGeometry(Twips::ToPixels(QRectF(0, 30, 10005, 465)));
    m_titulo->setAlignment(Qt::AlignCenter);
    m_titulo->setFont(FonteEcra(13.5));
    m_titulo->setStyleSheet(QStringLiteral("QLabel { background: palette(highlight); color: palette(highlighted-text);"
                                           " border: 1px solid black; }"));
    auto *l1 = new QLabel(QStringLiteral("Utilizador"), m_frUser);
    l1->setFont(FonteEcra(13.5));
    // The captions end at 1620 twips, just left of the fields at 1650, and are right-aligned
    // against them.
    l1->setGeometry(Twips::ToPixels(QRectF(120, 630, 1500, 585)));
    l1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *l2 = new QLabel(QStringLiteral("Senha"), m_frUser);
    l2->setFont(FonteEcra(13.5));
    l2->setGeometry(Twips::ToPixels(QRectF(120, 1320, 1500, 585)));
    l2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_user->setGeometry(Twips::ToPixels(TxtUserRect));
    m_senha->setGeometry(Twips::ToPixels(TxtSenhaRect));
    m_senha->setEchoMode(QLineEdit::Password);
    for (QLineEdit *e : {m_user, m_senha}) {
        e->setFont(FonteEcra(18));
        e->setTextMargins(8, 0, 8, 0);
        // The filter records which of the two fields last took focus; see eventFilter.
        e->installEventFilter(this);
    }
    m_teclado->move(Twips::ToPixels(QPointF(30, 1980)));
    m_teclado->setNumerico(false);

    m_visto->setCaption(QStringLiteral("Concluir Encomenda"));
    m_visto->setFont(FonteEcra(13.5));
    m_visto->setBackColor(OleColor::System(1));
    m_visto->setForeColor(OleColor::System(5));

    const char *captions[2] = {"Confirmar", "Cancelar"};
    const char *glyphs[2] = {"ok", "cancel"};
    for (int i = 0; i < 2; ++i) {
        m_bt[i] = new TouchButton(QString::fromLatin1(captions[i]), this);
        m_bt[i]->setPicture(TouchPictures::Glyph(QString::fromLatin1(glyphs[i])));
        m_bt[i]->setPictureSide(TouchButton::PictureSide::Left);
        m_bt[i]->setPictureSize(QSize(26, 26));
        m_bt[i]->setContentMargins(QMargins(4, 4, 4, 4));
        m_bt[i]->setFont(FonteEcra(11));
        m_bt[i]->setFocusPolicy(Qt::NoFocus);
        m_bt[i]->setCornerRadius(10);
        // Each touch runs inside GuardaHandler under its own label, so a failure in Toque is
        // reported there.
        connect(m_bt[i], &TouchButton::clicked, this,
                [this, i] { GuardaHandler(QStringLiteral("AUTORIZAÇÃO"), [&] { Toque(i); }); });
    }
    m_bt[0]->setFaceColor(QColor(150, 225, 120));
    m_bt[1]->setFaceColor(QColor(255, 190, 170));

    connect(m_teclado, &MVTecladoIncCtrl::OnCaracter, this,
            [this](const QString &c) { GuardaHandler(QStringLiteral("TECLADO"), [&] { caracter(c); }); });
    connect(m_teclado, &MVTecladoIncCtrl::OnKeyDown, this,
            [this](int keyCode, int) { GuardaHandler(QStringLiteral("TECLADO"), [&] { teclaDown(keyCode); }); });
    // The keyboard's clear key empties the last touched field and gives it focus back. With no
    // field touched, it does nothing.
    connect(m_teclado, &MVTecladoIncCtrl::OnAnula, this, [this] {
        if (m_campo) {
            m_campo->setFocus(Qt::OtherFocusReason);
            m_campo->clear();
        }
    });
    // The dialog is prepared once with the default fields, so it is complete even when shown
    // directly. Mostra prepares it again from the caller's fields.
    PreparaAutorizacao();
}

frmAutoriza::~frmAutoriza() = default;

// Static and depends only on its argument, so the placement can be computed without a dialog.
frmAutoriza::Botoes frmAutoriza::ArrangeButtons(bool verVisto)
{
    Botoes b;
    b.confirmar = ConfirmarRect;
    b.cancelar = CancelarRect;
    b.visto = VistoRect;
    if (verVisto) {
        // With the tick, Confirmar starts 45 twips below it (570 + 525 + 45 = 1140) and reaches
        // the password field's bottom (1905), so it is 765 tall. The tick spans from Confirmar's
        // left (6120) to Cancelar's right (10035).
        b.confirmar.moveTop(VistoRect.top() + VistoRect.height() + 45);
        b.confirmar.setHeight(TxtSenhaRect.top() + TxtSenhaRect.height() - b.confirmar.top());
        b.visto.setLeft(b.confirmar.left());
        b.visto.setWidth(CancelarRect.left() + CancelarRect.width() - b.confirmar.left());
    } else {
        // Without the tick, Confirmar runs from the code field's top in form coordinates (60 + 630
        // = 690) and is 1905 − 630 = 1275 tall.
        b.confirmar.moveTop(FrUserRect.top() + TxtUserRect.top());
        b.confirmar.setHeight(TxtSenhaRect.top() + TxtSenhaRect.height() - TxtUserRect.top());
    }
    // In both cases Cancelar keeps its left and width and copies Confirmar's top and height.
    b.cancelar.moveTop(b.confirmar.top());
    b.cancelar.setHeight(b.confirmar.height());
    return b;
}

// Resets every visible state, including answers left by an earlier showing, so a dialog a screen
// keeps can be shown again.
void frmAutoriza::PreparaAutorizacao()
{
    m_visto->setVisible(VerVisto);
    const qint32 fundo = BackColor;
    m_teclado->setNumerico(true);
    m_teclado->setLetraCor(0);
    m_teclado->setFuncaoCor(0);
    m_teclado->setPontuaCor(0);
    // Keys get their own colours only when a user must type. Otherwise every key takes the form's
    // back colour, like the disabled frame.
    m_teclado->setLetraFundo(PedeAutorizacao ? 0x0000FFFF : fundo);
    m_teclado->setFuncaoFundo(PedeAutorizacao ? 0x0000FF00 : fundo);
    m_teclado->setPontuaFundo(PedeAutorizacao ? 0x00FFFFFF : fundo);
    m_teclado->setEspecialFundo(PedeAutorizacao ? OleColor::System(17) : fundo);
    m_teclado->setFuncaoSimbPretos(true);
    m_teclado->setEspecialSimbPretos(false);
    m_teclado->ConfiguraBotoes();

    const QString campo = QStringLiteral("QLineEdit { background: %1; color: black; border: 2px solid gray;"
                                         " border-radius: 6px; }");
    // When a user must identify, the fields start empty and editable, and CodigoUsr stays empty
    // until a check succeeds.
    if (PedeAutorizacao) {
        CodigoUsr.clear();
        m_frUser->setEnabled(true);
        m_user->clear();
        m_senha->clear();
        for (QLineEdit *e : {m_user, m_senha})
            e->setStyleSheet(campo.arg(OleColor::ToColor(OleColor::WindowBackground).name()));
    } else {
        // When only confirming, the logged-in operator's code is shown and will be the answer. The
        // frame is disabled, so nothing can be typed.
        CodigoUsr = UserTarvo().CODIGO();
        m_frUser->setEnabled(false);
        m_user->setText(CodigoUsr);
        // The password field gets a fixed text, masked by its echo mode.
        m_senha->setText(QStringLiteral("Frhko uqddz"));
        for (QLineEdit *e : {m_user, m_senha})
            e->setStyleSheet(campo.arg(OleColor::ToColor(fundo).name()));
    }
    // No field counts as touched yet, so keyboard characters are dropped until one is.
    m_campo = nullptr;
    m_bt[0]->setEnabled(true);
    m_bt[1]->setEnabled(true);
    m_titulo->setText(Titulo);

    const Botoes b = ArrangeButtons(VerVisto);
    m_bt[0]->setGeometry(Twips::ToPixels(b.confirmar));
    m_bt[1]->setGeometry(Twips::ToPixels(b.cancelar));
    m_visto->setGeometry(Twips::ToPixels(b.visto));
    // The tick starts ticked whenever it shows; only Toque decides Concluir.
    m_visto->setValue(VerVisto ? 1 : 0);
    Concluir = false;
}

void frmAutoriza::Mostra(QWidget *owner)
{
    // Passing the current flags keeps the dialog a frameless dialog window after reparenting.
    if (owner && owner != parentWidget())
        setParent(owner, windowFlags());
    PreparaAutorizacao();
    if (frmMain *main = frmMain::Instance())
        main->CentrarForm(this);
    exec();
}

AuthorizationAnswer frmAutoriza::Pede(const AuthorizationRequest &request, QWidget *owner)
{
    // Each request gets a new dialog. Its constructor prepares it with the defaults; after the
    // request's fields are copied in, Mostra prepares it again from them.
    frmAutoriza dlg(owner);
    dlg.PedeAutorizacao = request.PedeAutorizacao;
    dlg.Autorizacao = request.Autorizacao;
    dlg.Titulo = request.Titulo;
    dlg.VerVisto = request.VerVisto;
    dlg.AdoCn = request.AdoCn;
    dlg.Mostra(owner);
    // CodigoUsr holds the logged-in operator's code when only confirming, or the checked user's
    // code after a successful check.
    return {dlg.Confirmou, dlg.CodigoUsr, dlg.Concluir};
}

void frmAutoriza::Toque(int index)
{
    // Every touch clears the touched-field marker.
    m_campo = nullptr;
    // The answer is decided in this order. Cancelar always refuses. A plain confirmation accepts
    // without any check. A user who must identify is checked against AdoCn, and with no connection
    // the check counts as failed.
    if (index == 1) {
        Confirmou = false;
    } else if (!PedeAutorizacao) {
        Confirmou = true;
        // The tick counts only when it was shown.
        Concluir = m_visto->Value() == 1 && VerVisto;
    } else if (AdoCn && ValidaAutorizacao(*AdoCn, m_user->text(), m_senha->text(), Autorizacao, *m_autorizador)) {
        Confirmou = true;
        Concluir = m_visto->Value() == 1 && VerVisto;
        // After the check, the authorising user's code is read from m_autorizador, not from the
        // typed text.
        CodigoUsr = m_autorizador->CODIGO();
    } else {
        MostraMensagem(QStringLiteral("UTILIZADOR/SENHA INVÁLIDO(A)"), QString(), 2, 0);
        Confirmou = false;
    }
    hide();
    // done() ends exec with the matching result; callers read the answer from Confirmou.
    done(Confirmou ? QDialog::Accepted : QDialog::Rejected);
}

void frmAutoriza::caracter(const QString &c)
{
    // Focus goes back to the touched field before TecladoVirtual types the characters.
    if (!m_campo)
        return;
    m_campo->setFocus(Qt::OtherFocusReason);
    TecladoVirtual().PressString(c, true);
}

void frmAutoriza::teclaDown(int keyCode)
{
    if (m_campo) {
        m_campo->setFocus(Qt::OtherFocusReason);
        // Enter moves to the other field instead of being typed, so the code and then the password
        // can be entered without touching the fields. Other keys are passed on even when no field
        // was touched.
        if (keyCode == cls2004Keyboard::VK_RETURN) {
            (m_campo == m_user ? m_senha : m_user)->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    TecladoVirtual().PressKeyVK(keyCode);
}

bool frmAutoriza::eventFilter(QObject *watched, QEvent *event)
{
    // Only focus-in on the two fields is tracked, and the event is always passed on.
    if (event->type() == QEvent::FocusIn && (watched == m_user || watched == m_senha))
        m_campo = static_cast<QLineEdit *>(watched);
    return QDialog::eventFilter(watched, event);
}

void frmAutoriza::reject()
{
    // Closed other than by its buttons: as "Cancelar".
    Confirmou = false;
    // Both answers are cleared, so Pede returns a refusal with Concluir false.
    Concluir = false;
    hide();
    QDialog::reject();
}
