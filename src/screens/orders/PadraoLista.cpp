/*
 * Gathers the parts the list screens share. VistasLista ties the view controller to a grid and its
 * combo and reloads the list through a callback. Free functions return changed copies of a grid
 * layout for header clicks, group inversion and page footers. PausaTemporizadores stops timers for
 * its lifetime, ContadorRefresh counts timer ticks up to a refresh, and AbreLigacao replaces a
 * connection with a newly opened one.
 */
#include "PadraoLista.h"

#include "base/MVGlobais.h"
#include "config/cls2004UserTarvo.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridHost.h"

#include <QTimer>

// The callback gets true when a view is opened or chosen, and false when the filter changes.
VistasLista::VistasLista(std::function<void(bool)> carregaLista)
    : m_carregaLista(std::move(carregaLista))
{
}

void VistasLista::Inicia(qint32 idForm, GridLayoutHost *grelha, DataBoundList *combo, Connection *cn,
                         const QString &posto, const QString &ultimaVista, const ContextoTrabalho &contexto)
{
    m_grelha = grelha;
    m_combo = combo;
    m_vista.setIdForm(idForm);
    m_vista.setGrelha(grelha);
    m_vista.setCombo(combo);
    m_vista.setAdoCn(cn);
    m_vista.setLocalUser(posto);
    m_vista.setContexto(contexto);
    // Set before the views are opened, so that combo changes from here on reach MudouCombo. If
    // opening fails, the list loads at once.
    m_iniciado = true;
    if (!m_vista.OpenLayoutForm())
        m_carregaLista(true);
    if (!ultimaVista.isEmpty() && m_combo)
        m_combo->SetText(ultimaVista);
}

void VistasLista::MudouCombo()
{
    // The combo changes while the controller lists its views; only the choice it makes
    // then, and the operator's later ones, load the list.
    if (!m_iniciado || !m_combo)
        return;
    m_vista.SetLayout(m_combo->BoundText());
    if (m_vista.Activa())
        m_carregaLista(true);
}

void VistasLista::FiltroAlterado()
{
    // Keeps the grid's current layout in the view as text before the list reloads.
    if (m_grelha)
        m_vista.setStringLayout(m_grelha->CurrentLayout().ToText());
    m_carregaLista(false);
}

QString VistasLista::SQLFiltro()
{
    // Empty when no view is active, so that no filter is added.
    return m_vista.Activa() ? m_vista.SQLFiltro() : QString();
}

GridLayout OrdenaPorCabecalho(const GridLayout &layout, int columnIndex)
{
    GridLayout r = layout;
    const GridColumnLayout *c = r.ColumnByIndex(columnIndex);
    // A column index the layout does not know leaves it unchanged.
    if (!c)
        return r;
    for (GridSortKey &g : r.groups) {
        // A grouped column flips its group's direction and leaves the sort keys alone.
        if (g.columnIndex == columnIndex) {
            g.order = -g.order;
            return r;
        }
    }
    int antes = 0;
    for (const GridSortKey &k : r.sortKeys)
        if (k.columnIndex == columnIndex)
            antes = k.order;
    GridSortKey k;
    k.columnIndex = columnIndex;
    k.columnKey = c->key;
    // Any other column becomes the only sort key. The first click sorts ascending, a second click
    // on the same column descending, and a third ascending again.
    k.order = antes == 1 ? -1 : 1;
    r.sortKeys = {k};
    return r;
}

GridLayout InverteGrupo(const GridLayout &layout, int level)
{
    GridLayout r = layout;
    // Level is 1-based; a level outside the groups changes nothing.
    if (level >= 1 && level <= r.groups.size())
        r.groups[level - 1].order = -r.groups[level - 1].order;
    return r;
}

GridLayout RodapePagina(const GridLayout &layout, int pagina, int paginas)
{
    GridLayout r = layout;
    // Writes the third footer text, for example "Pag. 2/5".
    r.print.footerTexts[2] = QStringLiteral("Pag. ") + QString::number(pagina) + u'/' + QString::number(paginas);
    return r;
}

bool PodeVerFerramentasVistas(const cls2004UserTarvo &user)
{
    return user.Supervisor() || user.StatusProp(444);
}

VisibilidadeVistas AlternaVistas(VisibilidadeVistas agora, bool personalizaVistas)
{
    // The tool bar always toggles. The combo toggles too, unless personalizaVistas keeps it shown.
    return {!agora.barra, personalizaVistas || !agora.combo};
}

PausaTemporizadores::PausaTemporizadores(const QList<QTimer *> &timers)
{
    for (QTimer *t : timers) {
        if (!t)
            continue;
        // Records whether each timer was running. The QPointer lets the destructor skip a timer
        // that was deleted in the meantime.
        m_estado.append({QPointer<QTimer>(t), t->isActive()});
        t->stop();
    }
}

PausaTemporizadores::~PausaTemporizadores()
{
    // Restarts only the timers that were running when they were paused.
    for (const auto &[t, activo] : m_estado)
        if (t && activo)
            t->start();
}

bool ContadorRefresh::Tick(qint32 tempoRefresh)
{
    // A period of 0 or less never refreshes and leaves the count untouched.
    if (tempoRefresh <= 0)
        return false;
    ++m_ticks;
    // With tempoRefresh 3 the ticks answer false, false, true, and the count then starts over.
    if (m_ticks < tempoRefresh)
        return false;
    m_ticks = 0;
    return true;
}

void AbreLigacao(std::unique_ptr<Connection> &cn)
{
    // The old connection is closed first. The new one is opened before it takes cn's place, which
    // destroys the old object.
    if (cn && cn->IsOpen())
        cn->Close();
    auto nova = std::make_unique<Connection>(TextoLigacao, TempoLigacao);
    nova->Open();
    cn = std::move(nova);
}
