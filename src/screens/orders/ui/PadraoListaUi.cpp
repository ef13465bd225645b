/*
 * Builds the list screen's view tool bar and views combo under the screen's bar, and wires the
 * grid's header, group and key events. VistasLista holds the stored-view state: a combo change and
 * the filter dialog notify it, and it calls back the screen's carregaLista when a view must be
 * applied. View dialogs run through ExecutaDialogo with the screen's timers paused, and handlers
 * run under GuardaHandler with the screen's context text. The grid and the header labels are
 * filtered here, so Return, Enter, F12 and Esc are consumed before the grid sees them.
 */
#include "PadraoListaUi.h"

#include "base/ui/Ampulheta.h"
#include "base/GuardaHandler.h"
#include "config/cls2004UserTarvo.h"
#include "gridviews/ui/frm2004Filtrar.h"
#include "gridviews/ui/frm2004Layout.h"
#include "gridviews/ui/frm2004Ordenar.h"
#include "gridviews/ui/frm2004VerColunas.h"
#include "platform/grid/DataCombo.h"
#include "platform/grid/GridView.h"
#include "platform/ui/LongPress.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"
#include "terminal/MsgBoxToque.h"
#include "terminal/Principal.h"
#include "terminal/clsCfgVorta.h"
#include "terminal/ui/PintaBotoes.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

#include <cmath>
#include <memory>

namespace {

// The order of these tags fixes what each index does in btVistas_Click: 0 columns, 1 sort, 2
// layout, 3 grouping, 4 filter.
const QStringList TagsVistas = {QStringLiteral("COLUNAS"), QStringLiteral("ORDENAR"), QStringLiteral("LAYOUT"),
                                QStringLiteral("AGRUPAR"), QStringLiteral("FILTRAR")};

} // namespace

PadraoListaUi::PadraoListaUi(Ecra ecra)
    : QObject(ecra.ecra)
    , m_ecra(std::move(ecra))
    , m_vistas([this](bool aplicar) {
        if (m_ecra.carregaLista)
            m_ecra.carregaLista(aplicar);
    })
    , m_frBotoesVistas(new QFrame(m_ecra.barra))
    , m_frVistas(new QFrame(m_ecra.barra))
    , m_cbViews(new DataCombo(m_frVistas))
{
    // The default runner is a modal exec; a test must replace it before the first click.
    ExecutaDialogo = [](QDialog &d) { return d.exec(); };

    m_frBotoesVistas->setObjectName(QStringLiteral("frBotoesVistas"));
    auto *linha = new QHBoxLayout(m_frBotoesVistas);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(Twips::ToPixels(15));
    const int lado = Twips::ToPixels(LadoBotaoVista);
    for (int i = 0; i < TagsVistas.size(); ++i) {
        auto *b = new TouchButton(m_frBotoesVistas);
        b->setObjectName(QStringLiteral("btVistas%1").arg(i));
        b->setTag(TagsVistas[i]);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(lado, lado);
        connect(b, &TouchButton::clicked, this, [this, i] { btVistas_Click(i); });
        linha->addWidget(b);
        m_btVistas.append(b);
    }
    // The width is five button sides plus four 15-twip gaps, each gap converted to pixels on its
    // own, so the frame matches the layout's spacing exactly.
    m_frBotoesVistas->setFixedSize(TagsVistas.size() * lado + (TagsVistas.size() - 1) * Twips::ToPixels(15), lado);
    // The tool bar starts hidden; EtiquetaBotaoDireito toggles it.
    m_frBotoesVistas->hide();

    m_frVistas->setObjectName(QStringLiteral("frVistas"));
    m_cbViews->setObjectName(QStringLiteral("cbViews"));
    m_cbViews->setMinimumHeight(lado);
    auto *caixa = new QHBoxLayout(m_frVistas);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->addWidget(m_cbViews);
    m_frVistas->setFixedSize(Twips::ToPixels(LarguraVistas), lado);
    m_frVistas->setVisible(CfgVorta().PersonalizaVistas());
    connect(m_cbViews, &DataCombo::Change, this,
            [this] { GuardaHandler(m_ecra.contexto, [this] { m_vistas.MudouCombo(); }); });

    // Without a grid, no grid events or key filtering are wired, and most methods below return
    // early.
    if (GridView *g = m_ecra.grelha) {
        g->installEventFilter(this);
        connect(g, &GridView::HeaderClicked, this, &PadraoListaUi::ColumnHeaderClick);
        connect(g, &GridView::GroupHeaderClicked, this, [this](int level, int) { GroupHeaderClick(level); });
        // A kind of 1 counts as a group added; any other kind counts as a group removed.
        connect(g, &GridView::GroupingChanged, this, [this](int column, int kind) { GroupChange(column, kind == 1); });
    }
}

void PadraoListaUi::IniciaVistas(Connection *cn, const QString &posto, const QString &ultimaVista)
{
    m_vistas.Inicia(m_ecra.idForm, m_ecra.grelha, m_cbViews, cn, posto, ultimaVista, ContextoTrabalhoTerminal());
}

void PadraoListaUi::btVistas_Click(int index)
{
    GridView *g = m_ecra.grelha;
    if (index < 0 || index >= TagsVistas.size() || !g)
        return;
    GuardaHandler(m_ecra.contexto, [&] {
        // The pause is held across the whole switch, so the timers stay paused while any dialog is
        // open.
        PausaTemporizadores pausa(m_ecra.temporizadores);
        QWidget *pai = m_ecra.ecra;
        switch (index) {
        case 0: {
            frm2004VerColunas d(pai);
            d.grid = g;
            ExecutaDialogo(d);
            break;
        }
        case 1: {
            frm2004Ordenar d(pai);
            d.grid = g;
            ExecutaDialogo(d);
            break;
        }
        case 2: {
            const bool personaliza = CfgVorta().PersonalizaVistas();
            frm2004Layout d(pai);
            // Without personalised views the layout dialog is fixed, and the view is named after
            // the controller's LocalUser.
            d.bFixa = !personaliza;
            if (!personaliza)
                d.NomeVista = m_vistas.Controlador().LocalUser();
            d.LocalUser = m_vistas.Controlador().LocalUser();
            d.setMyIdForm(m_ecra.idForm);
            d.myGrelha = g;
            d.myObj = m_cbViews;
            ExecutaDialogo(d);
            break;
        }
        case 3: {
            frm2004Agrupar d(pai);
            d.grid = g;
            ExecutaDialogo(d);
            // Grouping and filtering act only when the dialog answered Ok: a new grouping expands
            // every group, and a new filter is reported to the views.
            if (d.Ok)
                g->expandAll();
            break;
        }
        case 4: {
            frm2004Filtrar d(pai);
            d.grid = g;
            ExecutaDialogo(d);
            if (d.Ok)
                m_vistas.FiltroAlterado();
            break;
        }
        default: break;
        }
    });
}

void PadraoListaUi::Navega(const QString &tag)
{
    GridView *g = m_ecra.grelha;
    if (!g)
        return;
    // Tags are trimmed and upper-cased before comparing, so " down " moves to the next row. An
    // unknown tag leaves focus where it was.
    const QString t = tag.trimmed().toUpper();
    void (GridView::*mover)() = nullptr;
    if (t == QLatin1String("TOP"))
        mover = &GridView::MoveFirst;
    else if (t == QLatin1String("BOTTOM"))
        mover = &GridView::MoveLast;
    else if (t == QLatin1String("UP"))
        mover = &GridView::MovePrevious;
    else if (t == QLatin1String("DOWN"))
        mover = &GridView::MoveNext;
    if (!mover)
        return;
    g->setFocus();
    (g->*mover)();
}

void PadraoListaUi::ColumnHeaderClick(int columnIndex)
{
    GridView *g = m_ecra.grelha;
    if (!g)
        return;
    try {
        Ampulheta ampulheta;
        g->ApplyLayout(OrdenaPorCabecalho(g->CurrentLayout(), columnIndex));
    } catch (...) {
        MsgBoxToque(QStringLiteral("Não é possível ordenar por essa coluna."), 48, QString());
    }
}

void PadraoListaUi::GroupHeaderClick(int level)
{
    if (GridView *g = m_ecra.grelha)
        GuardaHandler(m_ecra.contexto, [&] { g->ApplyLayout(InverteGrupo(g->CurrentLayout(), level)); });
}

void PadraoListaUi::GroupChange(int columnIndex, bool acrescentado)
{
    GridView *g = m_ecra.grelha;
    if (!g)
        return;
    GridColumnLayout *c = g->ColumnByIndex(columnIndex);
    // Stops when the column is missing or already has the visibility wanted, for example a group
    // added on a column that is already hidden.
    if (!c || c->visible == !acrescentado)
        return;
    c->visible = !acrescentado;
    // The grid is still applying the layout that changed the groups: take the column's new
    // visibility once it has finished.
    QTimer::singleShot(0, g, [g] { g->Refresh(); });
}

void PadraoListaUi::CabecalhoParaToque()
{
    GridLayout l = m_ecra.grelha->CurrentLayout();
    if (l.headerHeight >= Twips::MinTouchTarget)
        return;
    // Rounded up, so a fractional minimum never leaves the header below it.
    l.headerHeight = std::ceil(Twips::MinTouchTarget);
    m_ecra.grelha->ApplyLayout(l);
}

void PadraoListaUi::LigaEtiqueta(QWidget *etiqueta)
{
    if (!etiqueta)
        return;
    etiqueta->installEventFilter(this);
    // A finger reaches the view tools too: a long press is its right click.
    RightClickOnLongPress(etiqueta);
    m_etiquetas.append(etiqueta);
}

void PadraoListaUi::EtiquetaBotaoDireito()
{
    // An operator without permission gets no reaction, but eventFilter still consumes the click.
    if (!PodeVerFerramentasVistas(UserTarvo()))
        return;
    // The current visibility of the bar and the combo goes in, and AlternaVistas decides the next
    // pair.
    const VisibilidadeVistas v =
        AlternaVistas({!m_frBotoesVistas->isHidden(), !m_frVistas->isHidden()}, CfgVorta().PersonalizaVistas());
    m_frBotoesVistas->setVisible(v.barra);
    m_frVistas->setVisible(v.combo);
}

void PadraoListaUi::PreparaBotoes(const QList<TouchButton *> &botoes)
{
    // The view buttons are made visible before they are painted.
    for (TouchButton *b : m_btVistas)
        b->setVisible(true);
    PintaVistas(m_btVistas, m_ecra.tipoPintura);
    PintaBotoes(botoes, m_ecra.tipoPintura);
}

bool PadraoListaUi::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ecra.grelha && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return, Enter and F12 are swallowed, so they never act on the grid's row. Esc runs the
        // screen's sair under the guard, and it is swallowed even when sair is empty.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F12)
            return true;
        if (key == Qt::Key_Escape) {
            if (m_ecra.sair)
                GuardaHandler(m_ecra.contexto, m_ecra.sair);
            return true;
        }
        return false;
    }
    // qobject_cast gives null for an object that is not a widget, and null is never in
    // m_etiquetas, so only the linked labels react to a right button press.
    if (event->type() == QEvent::MouseButtonPress && m_etiquetas.contains(qobject_cast<QWidget *>(watched)) &&
        static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        GuardaHandler(m_ecra.contexto, [this] { EtiquetaBotaoDireito(); });
        return true;
    }
    return QObject::eventFilter(watched, event);
}

double LarguraTexto(const QLabel *etiqueta)
{
    // A null label or an empty text answers 0.
    if (!etiqueta || etiqueta->text().isEmpty())
        return 0;
    // A few pixels more than the text: the label's place is rounded to whole pixels.
    return Twips::FromPixels(double(etiqueta->fontMetrics().horizontalAdvance(etiqueta->text()) + 4));
}
