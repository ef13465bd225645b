/*
 * Builds the filter panel of a listing: one label and one input for each prompt of a
 * FiltroListagem, placed in two columns measured in twips inside a scroll area. Each input writes
 * its value straight back into the filter's prompt. Atualizar copies the filter's values back into
 * the inputs with their signals blocked. A one-based focus list (m_foco) keeps prompt n at
 * position n, with null entries for prompts that have no input. Focus and tap events on the inputs
 * update the current position, and a tap opens the date or number dialog or emits TextoTocado for
 * a text prompt.
 */
#include "PainelFiltro.h"

#include "base/Prompter.h"
#include "base/RegionalSettings.h"
#include "listings/FiltroListagem.h"
#include "platform/ui/TouchScrollBars.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// 9 mm at 96 dpi is 34 pixels, 510 twips; the touch scale grows twips and pixels alike.
constexpr double AlturaControlo = 510;
constexpr double Intervalo = 90;
constexpr double LarguraColuna = 4620;
// The second column starts where the first ends (150 + 4620 = 4770); each input stops 30 twips
// short of its column's right edge.
constexpr double EsquerdaColuna[2] = {150, 4770};
constexpr double LarguraMinimaControlo = 1500;

} // namespace

double AlturaLinhaPrompt()
{
    // One row's pitch: 510 + 90 = 600 twips.
    return AlturaControlo + Intervalo;
}

PosicaoPrompt DisporPrompt(qint16 n, double larguraEtiqueta)
{
    // Odd n goes to the left column and even n to the right, two per row; e.g. n = 3 gives row 1,
    // left 150, top 90 + 600 = 690.
    const int linha = (n - 1) / 2;
    const double esquerda = EsquerdaColuna[(n - 1) % 2];
    const double topo = Intervalo + linha * AlturaLinhaPrompt();
    // A long label gives up width before the input does.
    const double etiqueta = std::min(larguraEtiqueta, LarguraColuna - LarguraMinimaControlo - 30);
    // With a 1000-twip label in the left column, the input starts at 1180 and is 150 + 4620 - 30 -
    // 1180 = 3560 wide.
    const double controloEsq = esquerda + etiqueta + 30;
    return {QRectF(esquerda, topo, etiqueta, AlturaControlo),
            QRectF(controloEsq, topo, esquerda + LarguraColuna - 30 - controloEsq, AlturaControlo)};
}

PainelFiltro::PainelFiltro(FiltroListagem &filtro, QWidget *parent)
    : QWidget(parent)
    , m_filtro(filtro)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Not resizable, so the inner widget keeps the size criar gives it and scrolls when it is
    // larger than the view.
    scroll->setWidgetResizable(false);
    TouchScrollBars(scroll);
    m_area = new QWidget;
    scroll->setWidget(m_area);
    layout->addWidget(scroll);
    criar();
}

void PainelFiltro::criar()
{
    QFont fonte = font();
    fonte.setPointSizeF(Twips::FontPoints(10));
    fonte.setBold(true);
    double fundo = 0;
    for (qint16 n = 1; n <= m_filtro.NumeroPrompts(); ++n) {
        const PromptFiltro &p = m_filtro.Prompt(n);
        auto *etiqueta = new QLabel(p.etiqueta + QLatin1String(": "), m_area);
        etiqueta->setFont(fonte);
        etiqueta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The label's preferred pixel width is turned into twips before layout, so DisporPrompt
        // works in one unit.
        const PosicaoPrompt pos = DisporPrompt(n, Twips::FromPixels(etiqueta->sizeHint().width()));
        etiqueta->setGeometry(Twips::ToPixels(pos.etiqueta));
        m_etiquetas.append(etiqueta);
        // Tracks the lowest input bottom so the area's height fits every row.
        fundo = std::max(fundo, pos.controlo.bottom());

        QWidget *controlo = nullptr;
        const QString tipo = p.Tipo();
        if (tipo == QLatin1String("D")) {
            auto *d = new QDateEdit(m_area);
            d->setButtonSymbols(QAbstractSpinBox::NoButtons);
            d->setDisplayFormat(RegionalSettings::Current().shortDateFormat);
            d->setCurrentSection(QDateTimeEdit::DaySection);
            d->setEnabled(p.ativo);
            // Writes on every change, so the prompt holds the date even without leaving the field.
            connect(d, &QDateEdit::dateChanged, this, [this, n](QDate dia) { m_filtro.Prompt(n).data = dia; });
            controlo = d;
        } else if (tipo == QLatin1String("T")) {
            auto *t = new QLineEdit(m_area);
            // Every change, the on-screen keyboard's clearing key's too; Atualizar's own
            // writing is held back by its signal blocker.
            connect(t, &QLineEdit::textChanged, this, [this, n](const QString &v) { m_filtro.Prompt(n).texto = v; });
            controlo = t;
        } else if (tipo == QLatin1String("N")) {
            auto *e = new QLineEdit(m_area);
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Parsed only when editing ends, then shown again in the filter's own format.
            connect(e, &QLineEdit::editingFinished, this, [this, n, e] {
                m_filtro.Prompt(n).numero = m_filtro.LerNumero(e->text());
                e->setText(m_filtro.TextoMostrado(m_filtro.Prompt(n)));
            });
            controlo = e;
        } else if (tipo == QLatin1String("L")) {
            auto *l = new QComboBox(m_area);
            for (const auto &item : p.itens)
                l->addItem(item.texto, item.numero);
            connect(l, &QComboBox::currentIndexChanged, this, [this, n](int i) { m_filtro.Prompt(n).selecionado = i; });
            controlo = l;
        }
        if (controlo) {
            controlo->setFont(fonte);
            controlo->setObjectName(QStringLiteral("prompt%1").arg(n));
            controlo->setGeometry(Twips::ToPixels(pos.controlo));
            controlo->setFocusPolicy(Qt::StrongFocus);
            // The date edit's inner line edit gets the filter too, so focus or a tap on it is
            // traced back to its prompt through isAncestorOf.
            if (auto *e = controlo->findChild<QLineEdit *>())
                e->installEventFilter(this);
        }
        // Called even with no input, so a prompt of another type still takes its place n in the
        // focus list.
        AcrescentarFoco(controlo);
    }
    // The width covers both columns (4770 + 4620 = 9390 twips).
    m_area->resize(Twips::ToPixels(QSizeF(EsquerdaColuna[1] + LarguraColuna, fundo + Intervalo)));
    if (m_filtro.NumeroPrompts() == 0) {
        m_semParametros = new QLabel(QStringLiteral("LISTAGEM SEM PARÂMETROS"), m_area);
        m_semParametros->setFont(fonte);
        m_semParametros->setGeometry(Twips::ToPixels(QRectF(150, Intervalo, 6000, AlturaControlo)));
        m_area->resize(Twips::ToPixels(QSizeF(6300, AlturaControlo + 2 * Intervalo)));
    }
    // Loads the filter's current values into the new inputs.
    Atualizar();
}

void PainelFiltro::Atualizar()
{
    for (qint16 n = 1; n <= m_filtro.NumeroPrompts(); ++n) {
        QWidget *c = ControloPrompt(n);
        const PromptFiltro &p = m_filtro.Prompt(n);
        // Blocked so setting the widget does not run the write-back lambdas again; prompts with no
        // input match none of the casts.
        const QSignalBlocker bloqueio(c);
        if (auto *d = qobject_cast<QDateEdit *>(c))
            d->setDate(p.data);
        else if (auto *l = qobject_cast<QComboBox *>(c))
            l->setCurrentIndex(int(p.selecionado));
        else if (auto *e = qobject_cast<QLineEdit *>(c))
            e->setText(p.Tipo() == QLatin1String("N") ? m_filtro.TextoMostrado(p) : p.texto);
    }
}

QWidget *PainelFiltro::ControloPrompt(qint16 n) const
{
    // Out-of-range n, or an empty place in the focus list, gives null.
    return n >= 1 && n <= m_filtro.NumeroPrompts() ? m_foco.value(n - 1).data() : nullptr;
}

QLabel *PainelFiltro::EtiquetaPrompt(qint16 n) const
{
    return m_etiquetas.value(n - 1);
}

// Null inputs are appended too, which keeps positions aligned with prompt numbers.
void PainelFiltro::AcrescentarFoco(QWidget *controlo)
{
    // Tab, and Enter that the run window turns into Tab, follow the focus order too.
    if (controlo)
        for (qsizetype i = m_foco.size() - 1; i >= 0; --i)
            if (QWidget *antes = m_foco.at(i).data()) {
                // Tab order is linked only within one window, from the last earlier entry that has
                // a widget.
                if (antes->window() == controlo->window())
                    QWidget::setTabOrder(antes, controlo);
                break;
            }
    m_foco.append(controlo);
    if (controlo)
        controlo->installEventFilter(this);
}

void PainelFiltro::focar(qint16 posicao)
{
    // A prompt without an input has no place to stop: step over it the same way.
    const qint16 total = TamanhoFoco();
    // Tries each position at most once, skipping null or disabled entries; if none qualifies,
    // focus and m_posicao stay as they were.
    for (qint16 i = 0; i < total; ++i) {
        QWidget *w = m_foco.value(posicao - 1).data();
        if (w && w->isEnabled()) {
            m_posicao = posicao;
            w->setFocus(Qt::TabFocusReason);
            return;
        }
        posicao = FiltroListagem::PosicaoSeguinte(posicao, total);
    }
}

void PainelFiltro::FocoAnterior()
{
    const qint16 total = TamanhoFoco();
    // Steps backward past unusable entries here, because focar only moves forward and would
    // otherwise jump ahead from a skipped place.
    qint16 p = FiltroListagem::PosicaoAnterior(m_posicao, total);
    for (qint16 i = 0; i < total && !(m_foco.value(p - 1) && m_foco.value(p - 1)->isEnabled()); ++i)
        p = FiltroListagem::PosicaoAnterior(p, total);
    focar(p);
}

void PainelFiltro::FocoSeguinte()
{
    focar(FiltroListagem::PosicaoSeguinte(m_posicao, TamanhoFoco()));
}

bool PainelFiltro::FocoActual()
{
    // m_posicao 0 means no position has been recorded yet.
    QWidget *w = m_posicao > 0 ? m_foco.value(m_posicao - 1).data() : nullptr;
    if (!w || !w->isEnabled())
        return false;
    w->setFocus(Qt::OtherFocusReason);
    return true;
}

void PainelFiltro::EnviarTecla(int tecla)
{
    QWidget *w = QApplication::focusWidget();
    if (!w)
        return;
    // A date steps by days, whichever part of it the focus selected.
    if (auto *d = qobject_cast<QDateEdit *>(w))
        d->setCurrentSection(QDateTimeEdit::DaySection);
    // Sends both the press and the release, so the widget sees a complete keystroke.
    QKeyEvent prima(QEvent::KeyPress, tecla, Qt::NoModifier);
    QKeyEvent solta(QEvent::KeyRelease, tecla, Qt::NoModifier);
    QApplication::sendEvent(w, &prima);
    QApplication::sendEvent(w, &solta);
}

void PainelFiltro::perguntarData(qint16 n)
{
    const DateAnswer r = Prompter::Current().AskMonthDate(m_filtro.Prompt(n).data);
    // A cancelled dialog or an invalid date leaves the prompt unchanged.
    if (r.Ok && r.Date.isValid()) {
        m_filtro.Prompt(n).data = r.Date;
        Atualizar();
    }
}

void PainelFiltro::perguntarNumero(qint16 n)
{
    NumberRequest pedido;
    pedido.Titulo = m_filtro.Prompt(n).etiqueta;
    // Up to 15 significant digits, e.g. 12.5 is offered as "12.5".
    pedido.ValorIN = QString::number(m_filtro.Prompt(n).numero, 'g', 15);
    pedido.SubstituiValorIN = true;
    pedido.UsoDecimal = true;
    const NumberAnswer r = Prompter::Current().AskNumber(pedido);
    // The value is taken only when Valido is set and neither AnularValor nor FeitoValor is.
    if (r.Valido && !r.AnularValor && !r.FeitoValor) {
        m_filtro.Prompt(n).numero = r.ValorOUT.toDouble();
        Atualizar();
    }
}

bool PainelFiltro::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() != QEvent::FocusIn && evento->type() != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(objeto, evento);
    qint16 posicao = 0;
    // If several entries contain the object, the last one wins.
    for (qsizetype i = 0; i < m_foco.size(); ++i) {
        QWidget *w = m_foco.at(i).data();
        if (w && (objeto == w || w->isAncestorOf(qobject_cast<QWidget *>(objeto))))
            posicao = qint16(i + 1);
    }
    // Events from widgets outside the focus list pass through untouched; every path returns the
    // base result, so no event is consumed.
    if (posicao == 0)
        return QWidget::eventFilter(objeto, evento);
    if (evento->type() == QEvent::FocusIn) {
        m_posicao = posicao;
        if (auto *e = qobject_cast<QLineEdit *>(m_foco.at(posicao - 1).data()))
            QMetaObject::invokeMethod(e, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (posicao <= m_filtro.NumeroPrompts()) {
        const QString tipo = m_filtro.Prompt(posicao).Tipo();
        // An inactive date prompt opens no dialog on a tap.
        if (tipo == QLatin1String("D") && m_filtro.Prompt(posicao).ativo)
            perguntarData(posicao);
        else if (tipo == QLatin1String("N"))
            perguntarNumero(posicao);
        else if (auto *e = qobject_cast<QLineEdit *>(m_foco.at(posicao - 1).data()); tipo == QLatin1String("T") && e)
            emit TextoTocado(e);
    }
    return QWidget::eventFilter(objeto, evento);
}
