/*
 * Shows the terminal's stations as a list that the operator steps through with touch buttons, then
 * checks access before taking the chosen one. Carregar() runs once: it colours and centres the
 * dialog, opens the connection kept in m_cn, and fills the list from CfgVorta(), shrinking the
 * letter until the longest name fits. Every button touch goes through GuardaHandler into Toque(),
 * which dispatches on the button's tag. SAIR answers 0, and VISTO checks access over m_cn and
 * answers 1 only when it is allowed; both set CfgVorta()'s current station and StatusSaida as they
 * go.
 */
#include "frmSelPosto.h"

#include "PintaBotoes.h"

#include "base/GuardaHandler.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "base/MVGlobais.h"
#include "config/cls2004UserTarvo.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/TouchScrollBars.h"
#include "platform/ui/Twips.h"
#include "terminal/AcessoUtilizador.h"
#include "terminal/clsCfgVorta.h"
#include "touch/ui/frmMain.h"

#include <QLabel>
#include <QFontMetrics>
#include <QListWidget>
#include <QScrollBar>

// Without an owner, the dialog is parented to the main window.
frmSelPosto::frmSelPosto(QWidget *owner)
    : LoopDialog(owner ? owner : frmMain::Instance(), Qt::Dialog | Qt::FramelessWindowHint)
    , m_lista(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("Posto de trabalho"));
    setFixedSize(Twips::ToPixels(QSizeF(Width, Height)));
    QFont f;
    f.setPointSizeF(Twips::FontPoints(24));
    f.setBold(true);
    m_lista->setFont(f);
    m_lista->setGeometry(Twips::ToPixels(QRectF(240, 300, 5145, 4500)));
    m_lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A name longer than the list at the smallest letter wraps onto a second line: a station
    // is never shown cut.
    m_lista->setWordWrap(true);
    m_lista->setTextElideMode(Qt::ElideNone);

    m_lista->setStyleSheet(QStringLiteral(
        "QListWidget { background: white; color: black; border: 2px solid rgb(90, 90, 90); border-radius: 8px; }"
        "QListWidget::item { padding: 16px 8px; border-bottom: 1px solid rgb(220, 220, 220); }"
        "QListWidget::item:selected { background: rgb(255, 255, 0); color: black; }"));
    TouchScrollBars(m_lista);
    auto *moldura = new QLabel(this);
    moldura->setFrameShape(QFrame::Box);
    moldura->setGeometry(Twips::ToPixels(QRectF(5490, 4860, 1185, 915)));
    for (int i = 0; i < 6; ++i) {
        auto *b = new TouchButton(this);
        b->setTag(TagBotao(i));
        b->setFocusPolicy(Qt::NoFocus);
        b->setGeometry(Twips::ToPixels(PosicaoBotao(i)));
        connect(b, &TouchButton::clicked, this,
                [this, i] { GuardaHandler(QStringLiteral("ACESSO AO POSTO"), [&] { Toque(i); }); });
        m_botao[i] = b;
    }
}

frmSelPosto::~frmSelPosto()
{
    // An exception leaving a destructor during stack unwinding terminates the program, so any
    // failure in Close() is caught here.
    try {
        if (m_cn)
            m_cn->Close();
    } catch (...) {
        // A failure while closing is of no consequence.
    }
}

QRectF frmSelPosto::PosicaoBotao(int index)
{
    // TOP, UP, DOWN and BOTTOM (indices 2, 1, 0, 3) stack down the right column. VISTO (5) takes
    // the place at 240 under the list, while SAIR (4) and any other index take the default place
    // at 2910.
    switch (index) {
    case 2: return {5490, 300, 1185, 1035};
    case 1: return {5490, 1455, 1185, 1035};
    case 0: return {5490, 2610, 1185, 1035};
    case 3: return {5490, 3765, 1185, 1035};
    case 5: return {240, 4860, 2505, 915};
    default: return {2910, 4860, 2505, 915};
    }
}

QString frmSelPosto::TagBotao(int index)
{
    static const char *const tags[6] = {"DOWN", "UP", "TOP", "BOTTOM", "SAIR", "VISTO"};
    // Indices outside 0-5 read as SAIR.
    return QString::fromLatin1(tags[index < 0 || index > 5 ? 4 : index]);
}

void frmSelPosto::Carregar()
{
    if (m_loaded)
        return;
    m_loaded = true;
    // Colour 3 of the terminal's configuration is kept both as the BackColor property and as the
    // window colour.
    const qint32 cor = CfgVorta().Cor(3);
    setProperty("BackColor", cor);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, OleColor::ToColor(cor));
    setPalette(pal);
    if (frmMain *main = frmMain::Instance())
        main->CentrarForm(this);
    m_cn = std::make_unique<Connection>(TextoLigacao, TempoLigacao);
    m_cn->Open();
    CarregaListaPostos();
}

void frmSelPosto::CarregaListaPostos()
{
    PintaBotoes({m_botao[0], m_botao[1], m_botao[2], m_botao[3], m_botao[4], m_botao[5]}, 0);
    clsCfgVorta &cfg = CfgVorta();
    m_lista->clear();
    for (int i = 1; i <= cfg.NumLocais(); ++i) {
        // setPosto(i) makes station i (counted from 1) current, so CODIGO() and Designacao() read
        // that station. Row r is therefore station r + 1, which ConfirmaPosto() relies on.
        cfg.setPosto(static_cast<qint16>(i));
        m_lista->addItem(cfg.CODIGO() + QStringLiteral(" - ") + cfg.Designacao());
    }
    // The first station starts selected; an empty list leaves no selection.
    if (m_lista->count() > 0)
        m_lista->setCurrentRow(0);
    AjustaLetra();
}

void frmSelPosto::AjustaLetra()
{
    // The design's 24 points, made smaller (not below 18) only as far as the longest station
    // name needs to be read whole.
    QStringList textos;
    for (int i = 0; i < m_lista->count(); ++i)
        textos << m_lista->item(i)->text();
    // The width handed to TamanhoLetra is, e.g., 400 - 20 - 16 - 12 = 352 pixels for a 400-pixel
    // contents area and a 20-pixel bar.
    QFont f = m_lista->font();
    // The room of an item's text: the list inside its border, less the scroll bar, the
    // item's padding (the style sheet's) and the style's text margins; known before the list
    // is first shown.
    f.setPointSizeF(TamanhoLetra(
        f, textos, m_lista->contentsRect().width() - m_lista->verticalScrollBar()->sizeHint().width() - 16 - 12));
    m_lista->setFont(f);
    // Rows measured again with the letter they are drawn in, so that a wrapped name gets
    // its second line.
    m_lista->doItemsLayout();
}

double frmSelPosto::TamanhoLetra(const QFont &base, const QStringList &textos, int largura)
{
    const double maximo = Twips::FontPoints(24);
    const double minimo = Twips::FontPoints(18);
    QFont f = base;
    // Steps down one point at a time from the maximum while it stays above the minimum. If
    // FontPoints left the sizes unchanged, it would try 24, 23 and so on down to 19, then return
    // 18 without checking it.
    for (double pontos = maximo; pontos > minimo; pontos -= 1) {
        f.setPointSizeF(pontos);
        const QFontMetrics fm(f);
        bool cabe = true;
        // Every text must fit. An empty list fits at once, so the maximum is returned.
        for (const QString &t : textos)
            cabe = cabe && fm.horizontalAdvance(t) <= largura;
        if (cabe)
            return pontos;
    }
    return minimo;
}

void frmSelPosto::Toque(int index)
{
    const QString tag = TagBotao(index).toUpper();
    const int actual = m_lista->currentRow();
    const int ultimo = m_lista->count() - 1;
    if (tag == u"UP") {
        if (actual > 0)
            m_lista->setCurrentRow(actual - 1);
    } else if (tag == u"DOWN") {
        // UP and DOWN stop at the ends instead of wrapping; with no selection (-1) neither one
        // moves.
        if (actual >= 0 && actual < ultimo)
            m_lista->setCurrentRow(actual + 1);
    } else if (tag == u"TOP") {
        if (ultimo >= 0)
            m_lista->setCurrentRow(0);
    } else if (tag == u"BOTTOM") {
        if (ultimo >= 0)
            m_lista->setCurrentRow(ultimo);
    } else if (tag == u"SAIR") {
        CancelaPosto();
    } else if (tag == u"VISTO") {
        ConfirmaPosto();
    }
}

void frmSelPosto::CancelaPosto()
{
    // SAIR puts the station back to 1 before answering 0.
    CfgVorta().setPosto(1);
    Responde(0);
}

void frmSelPosto::ConfirmaPosto()
{
    clsCfgVorta &cfg = CfgVorta();
    // With no row selected (an empty list), VISTO does nothing.
    if (m_lista->currentRow() < 0)
        return;
    // StatusSaida and Posto are set before the check and put back to 0 and 1 on a refusal or a
    // failure. They stay at 1 and the chosen station only when access is allowed.
    cfg.setStatusSaida(1);
    cfg.setPosto(static_cast<qint16>(m_lista->currentRow() + 1));
    bool permitido = false;
    try {
        // A missing connection is raised as a DbError, so it takes the same path as a database
        // failure.
        if (!m_cn)
            throw DbError(QStringLiteral("Operation is not allowed when the object is closed."));
        permitido = AcessoPosto(*m_cn, cfg.CODIGO(), UserTarvo().CODIGO());
    } catch (...) {
        // No station is taken on a check that did not run; the guard shows the failure.
        cfg.setStatusSaida(0);
        cfg.setPosto(1);
        // Rethrown so that GuardaHandler around Toque() shows the failure.
        throw;
    }
    if (permitido) {
        Responde(1);
        return;
    }
    MostraMensagem(QStringLiteral("Não tem permissão de acesso a este posto."), QStringLiteral("Marovell"), 1, 0);
    cfg.setStatusSaida(0);
    cfg.setPosto(1);
}

void frmSelPosto::reject()
{
    // No control box: only SAIR leaves.
}
