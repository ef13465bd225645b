#pragma once

#include "gridviews/cls2004ViewGrelha.h"
#include "platform/grid/GridLayout.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class Connection;
class DataBoundList;
class GridLayoutHost;
class QTimer;
class cls2004UserTarvo;

// What the list and work screens share below their widgets (the list-screen pattern): the
// stored views of the screen's grid, the arrangement the grid takes on a header click, who
// may show the view tools, pausing timers around a dialog, the refresh tick count and the
// screen's own connection. The widgets that use these are in screens/orders/ui
// (PadraoListaUi). User-interface thread only; nothing here shows a window except what
// cls2004ViewGrelha reports itself.

// --- (a) The screen's stored views.
//
// Drives the screen's cls2004ViewGrelha. `carregaLista` is the screen's loader
// (CarregaLista(bool AplicarVista)); it is called with true whenever a view becomes active.
class VistasLista
{
public:
    explicit VistasLista(std::function<void(bool)> carregaLista);

    // The set-up at load, in the order the controller needs (IdForm clears LocalUser):
    // IdForm, the grid, the combo, the connection, LocalUser := `posto` (the station code,
    // owner of the station's views), OpenLayoutForm. With stored views the combo has chosen
    // the first, and the combo's change (MudouCombo) has loaded the list; without any (the
    // combo is then disabled) or after a failure (reported by the controller) the list is
    // loaded here with carregaLista(true). Then, when `ultimaVista` is not empty, the view
    // of that name is chosen in the combo (a change again). The combo must call MudouCombo
    // on every change, from code or not. None of the pointers is owned; all must outlive
    // this object.
    // `contexto` is the screen's work context, handed to the controller.
    void Inicia(qint32 idForm, GridLayoutHost *grelha, DataBoundList *combo, Connection *cn, const QString &posto,
                const QString &ultimaVista, const ContextoTrabalho &contexto);
    // The change of the views combo: activates the chosen view and, when that worked,
    // reloads the list applying it.
    void MudouCombo();
    // After the filter dialog: the grid's present layout becomes the controller's, so that
    // its column filters reach the list query (SQLFiltro); then carregaLista(false).
    void FiltroAlterado();

    cls2004ViewGrelha &Controlador() { return m_vista; }
    // The view condition for the list query: "" or " ( ... ) ", without a view "".
    QString SQLFiltro();

private:
    cls2004ViewGrelha m_vista;
    std::function<void(bool)> m_carregaLista;
    GridLayoutHost *m_grelha = nullptr;
    DataBoundList *m_combo = nullptr;
    bool m_iniciado = false;
};

// --- (c) Column-header sort, group sort, group change.
//
// The layout after a click on the header of grid column `columnIndex`: a grouping column
// reverses its group's order and nothing else; any other column becomes the only sort key,
// descending when it was the ascending key, ascending otherwise. A column the layout does
// not have changes nothing. Throws nothing.
GridLayout OrdenaPorCabecalho(const GridLayout &layout, int columnIndex);
// The layout after a click on the header of group `level` (1-based): its order negated.
GridLayout InverteGrupo(const GridLayout &layout, int level);

// The grid's print page: the layout with footer text 3 reading "Pag. " page "/" pages, in
// plain digits, as the grid's page-footer event sets it for each page it prints.
GridLayout RodapePagina(const GridLayout &layout, int pagina, int paginas);

// --- (e) The view tools behind the header labels.
//
// A right-click on the title or a message label does something only for a supervisor or an
// operator with right 444 (ViewTools).
bool PodeVerFerramentasVistas(const cls2004UserTarvo &user);
struct VisibilidadeVistas
{
    bool barra = false; // frBotoesVistas
    bool combo = false; // frVistas
    bool operator==(const VisibilidadeVistas &) const = default;
};
// What the right-click leaves shown: both toggle, but the combo stays shown while views are
// personalised.
VisibilidadeVistas AlternaVistas(VisibilidadeVistas agora, bool personalizaVistas);

// --- Timers paused around a dialog.
//
// Remembers whether each timer was running and stops it; the destructor gives each its
// remembered state back (a timer deleted meanwhile is skipped). Null timers are ignored.
class PausaTemporizadores
{
public:
    explicit PausaTemporizadores(const QList<QTimer *> &timers);
    ~PausaTemporizadores();
    PausaTemporizadores(const PausaTemporizadores &) = delete;
    PausaTemporizadores &operator=(const PausaTemporizadores &) = delete;

private:
    QList<QPair<QPointer<QTimer>, bool>> m_estado;
};

// --- The periodic refresh.
//
// Counts the refresh timer's ticks (one a minute): Tick answers true, and starts counting
// again, at every `tempoRefresh`-th tick. A `tempoRefresh` of 0 or less never answers true.
class ContadorRefresh
{
public:
    bool Tick(qint32 tempoRefresh);
    int Contagem() const { return m_ticks; }
    void Reinicia() { m_ticks = 0; }

private:
    int m_ticks = 0;
};

// --- (f) The screen's own connection.
//
// Closes the screen's connection when one is open and opens a new one with TextoLigacao and
// the global time-outs. Throws what opening throws (DbError); the screen's load lets it reach
// the main loop.
void AbreLigacao(std::unique_ptr<Connection> &cn);
