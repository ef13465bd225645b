/*
 * Builds the exit-choice dialog: three hot-tracking touch buttons in a frame centred on a coloured
 * ground. A click runs through GuardaHandler to Pressiona, which stores the button's index in
 * Resposta and ends the modal loop with it; only index 1 asks for confirmation first. Carregar
 * runs once on the first show, letting the main window place the dialog and then centring the
 * frame; resizeEvent re-centres the frame after that. PerguntaParagem runs the dialog modally and
 * returns Resposta. AccaoDesligar maps a mode to a SystemPower action, and DesligaWindows submits
 * it, turning every failure, reported or thrown, into false plus a message.
 */
#include "frmStop.h"

#include "base/GuardaHandler.h"

#include "platform/ui/OleColor.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"
#include "terminal/MsgBoxToque.h"
#include "touch/ui/TouchPictures.h"
#include "touch/ui/frmMain.h"

#include <QFile>
#include <QIcon>
#include <QKeyEvent>

#include <cmath>
#include <exception>

// A free function outside the anonymous namespace, because Qt's Q_INIT_RESOURCE cannot be used
// inside a namespace.
static void InitExitGlyphs()
{
    // Resources of a static library are only linked in when something names them.
    Q_INIT_RESOURCE(exit_glyphs);
}

namespace {

QIcon PowerGlyph()
{
    // A function-local static runs InitExitGlyphs exactly once, before the first icon is loaded;
    // the comma expression only yields a value for the static.
    static const bool initialised = (InitExitGlyphs(), true);
    Q_UNUSED(initialised);
    return QIcon(QStringLiteral(":/terminal/exit_glyphs/power.svg"));
}

} // namespace

frmStop::frmStop(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
    , m_frame(new QWidget(this))
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, OleColor::ToColor(BackColor));
    setPalette(pal);
    setProperty("BackColor", BackColor);
    m_frame->setAutoFillBackground(true);
    m_frame->setPalette(pal);
    m_frame->resize(Twips::ToPixels(QSizeF(FrameWidth, FrameHeight)));

    struct Face
    {
        int index;
        const char *text;
        QIcon picture;
    };
    // Array order does not set the layout; TopoBotao(index) does, so 1 sits at the top, 2 in the
    // middle and 0 at the bottom.
    const Face faces[] = {
        {1, "Encerrar Sistema", PowerGlyph()},
        {2, "Regressar ao Windows", TouchPictures::Glyph(QStringLiteral("exit"))},
        {0, "Cancelar operação", TouchPictures::Glyph(QStringLiteral("cancel"))},
    };
    for (const Face &f : faces) {
        auto *b = new TouchButton(QString::fromUtf8(f.text), m_frame);
        b->setKind(TouchButton::Kind::HotTrack);
        b->setPicture(f.picture);
        b->setPictureSide(TouchButton::PictureSide::Left);
        b->setPictureSize(QSize(56, 56));
        b->setFaceColor(QColor(255, 244, 236));
        b->setBackgroundColor(OleColor::ToColor(BackColor));
        b->setTextColor(QColor(70, 24, 0));
        b->setHoverColor(QColor(255, 255, 255));
        b->setPressedColor(QColor(255, 214, 190));
        b->setBorderVisible(false);
        b->setBorderWidth(0);
        b->setShadowDepth(3);
        b->setCornerRadius(10);
        b->setContentMargins(QMargins(18, 8, 18, 8));
        QFont font = b->font();
        font.setPointSizeF(Twips::FontPoints(16));
        font.setBold(true);
        b->setFont(font);
        // Each button spans the whole frame width; for example, index 2 starts 1335 twips down and
        // is 1335 twips tall.
        b->setGeometry(Twips::ToPixels(QRectF(0, TopoBotao(f.index), FrameWidth, ButtonHeight)));
        // The hot-tracking button's border events: a red border while the pointer is on it.
        connect(b, &TouchButton::hoverEntered, b, [b] {
            b->setBorderVisible(true);
            b->setBorderWidth(2);
            b->setBorderColor(OleColor::ToColor(255));
        });
        connect(b, &TouchButton::hoverLeft, b, [b] {
            b->setBorderVisible(false);
            b->setBorderWidth(0);
            b->setBorderColor(OleColor::ToColor(0));
        });
        // The index is copied so the lambda does not refer to `f`, which belongs to a stack array
        // that is gone once the constructor returns.
        const int index = f.index;
        connect(b, &TouchButton::clicked, this,
                [this, index] { GuardaHandler(QStringLiteral("SAIR DO PROGRAMA"), [&] { Pressiona(index); }); });
        // m_botao is indexed by answer, so m_botao[1] is the shutdown button whose text Pressiona
        // passes to the confirmation box.
        m_botao[f.index] = b;
    }
    // Without a main window this stays the dialog's size; Carregar may later reposition and resize
    // it.
    resize(Twips::ToPixels(QSizeF(DefaultWidth, DefaultHeight)));
}

QPointF frmStop::CentraMoldura(const QSizeF &inner, const QSizeF &frame)
{
    // Worked example: inner 9000×6000 and frame 6195×4005 give 2805/2 = 1402.5, truncated to 1402,
    // and 1995/2 = 997.5, truncated to 997; a negative difference truncates toward zero.
    return {std::trunc(std::nearbyint(inner.width() - frame.width()) / 2),
            std::trunc(std::nearbyint(inner.height() - frame.height()) / 2)};
}

double frmStop::TopoBotao(int index)
{
    switch (index) {
    case 1: return 0;
    case 2: return ButtonHeight;
    // Any index other than 1 or 2 takes the bottom slot, at 2670 twips.
    default: return 2 * ButtonHeight;
    }
}

void frmStop::Carregar()
{
    // showEvent runs on every show, and tests may call this earlier, so the guard keeps the steps
    // to one run.
    if (m_loaded)
        return;
    m_loaded = true;
    if (frmMain *main = frmMain::Instance())
        main->PosicionarForm(this);
    // The frame keeps the dialog's colour whatever the main window handed over.
    m_frame->setPalette(palette());
    // Centring happens after PosicionarForm, so it uses the size the dialog has by then.
    m_frame->move(Twips::ToPixels(CentraMoldura(Twips::FromPixels(size()), QSizeF(FrameWidth, FrameHeight))));
}

void frmStop::showEvent(QShowEvent *event)
{
    Carregar();
    QDialog::showEvent(event);
}

void frmStop::resizeEvent(QResizeEvent *event)
{
    // Also runs for the constructor's resize, before Carregar, so the frame is centred from the
    // start.
    QDialog::resizeEvent(event);
    m_frame->move(Twips::ToPixels(CentraMoldura(Twips::FromPixels(size()), QSizeF(FrameWidth, FrameHeight))));
}

void frmStop::Pressiona(int index)
{
    // Set before the confirmation; after "Não" the value stays 1 while the dialog is open, and
    // reject clears it.
    Resposta = static_cast<qint16>(index);
    // Any reply other than 6 leaves the dialog open without closing.
    if (index == 1 && MsgBoxToque(QStringLiteral("Confirma esta operação?"), 4, m_botao[1]->text()) != 6)
        return;
    hide();
    // done() ends exec() with Resposta as its result code.
    done(Resposta);
}

void frmStop::reject()
{
    // Esc or a window close: nothing was chosen. Left at 1 after a "Não", the answer would
    // shut the machine down without the confirmation.
    Resposta = 0;
    hide();
    done(0);
}

qint16 PerguntaParagem(QWidget *owner)
{
    // A null owner with no main window gives a dialog with no parent.
    QWidget *parent = owner ? owner : frmMain::Instance();
    frmStop dlg(parent);
    dlg.exec();
    // Repainting at once redraws the area the dialog covered.
    if (parent)
        parent->repaint();
    // Read after exec() and before `dlg` is destroyed on return.
    return dlg.Resposta;
}

SystemPower::Action AccaoDesligar(qint32 modo)
{
    switch (modo) {
    case 2: return SystemPower::Action::Reboot;
    case 3:
    // Modes 3 and 4 both map to PowerOff; mode 1 and every unlisted mode map to LogOff.
    case 4: return SystemPower::Action::PowerOff;
    default: return SystemPower::Action::LogOff;
    }
}

bool DesligaWindows(qint32 modo, QString &mensagem)
{
    try {
        const SystemPower::Result r = SystemPower::Current().Request(AccaoDesligar(modo));
        switch (r.status) {
        case SystemPower::Result::Status::Accepted: return true;
        case SystemPower::Result::Status::Refused:
            mensagem = QStringLiteral("Falha oa desligar o sistema:") + r.detail;
            return false;
        case SystemPower::Result::Status::Unavailable:
            mensagem = QStringLiteral("Falha grave: ") + r.detail;
            return false;
        }
        // Reached only for a status value outside the three handled cases.
        mensagem = QStringLiteral("Falha grave: ") + r.detail;
        return false;
    } catch (const std::exception &e) {
        mensagem = QStringLiteral("Falha grave: ") + QString::fromLocal8Bit(e.what());
        return false;
    } catch (...) {
        // For an exception of unknown type, the message carries only the prefix.
        mensagem = QStringLiteral("Falha grave: ");
        return false;
    }
}
