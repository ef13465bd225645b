#pragma once

#include "screens/orders/ui/ListaEncComum.h"
#include "screens/shipping/ConsultaListaEncExp.h"

#include <functional>
#include <memory>

struct GridColumnLayout;

// The order list of the shipping station (a station of type 1 to 3 of a terminal set up
// for shipping): the orders its packing station has, with their state there and what this
// station has shipped of them, in two subsets ("POSTO": not yet wholly shipped here,
// "EXPEDIDAS": wholly shipped). An order is chosen (VISTO, or GOENC by its number) for the
// shipping work screen; the list is searched, filtered, arranged and printed. Answers the
// main loop (and leaves in StatusSaida) 2 with the hand-over fields written, 0 to go back to
// the access screen, -100 (F12 with personalised views) to end the program.
//
// Owns its connection, opened by Carregar(), which throws when it cannot. Every handler
// runs inside GuardaHandler. The screen writes nothing to the database. User-interface
// thread only.
class frmListaEncExp : public ListaEncComum
{
    Q_OBJECT

public:
    explicit frmListaEncExp(QWidget *owner = nullptr);

    static std::unique_ptr<LoopScreen> Cria();

    // The load: colours, styles, connection, the DataExp column, views and the first list.
    void Carregar();

    // --- Handlers (public for the tests).
    void Botao_Click(int index) override;
    void OpV_Click(int index) override;
    static void DefineValoresEstado(GridColumnLayout &coluna);
    // Adds WorkPeca.DataExp to a database that lacks it (AcrescentaColunaDataExp), in its own
    // step before the first load; a failure shows the error box and the opening goes on.
    // Always false.
    bool CriaColunaDataExp();

    void SeleccionaEncomenda() override;
    void VaiParaEncomenda() override;
    void MudaDadosEncomenda() override;
    void VisualizaEncomenda() override;

    // The parameter list of a listing run from this screen (eight: the order's seven of the
    // order list, then the packing station).
    QVariantList ParametrosListagem() const override;
    // What runs its listings: the terminal's (ExecutorListagemTerminal), unless tests put one
    // that records the runs in its place; an empty one puts the terminal's back.
    static void DefineListagem(ExecutorListagem corre);

    SubconjuntoExp Subconjunto() const { return m_subconjunto; }

    // How the screen runs its modal dialogs; tests replace it.
    static void DefineExecutaDialogo(std::function<int(QDialog &)> executa);

protected:
    Recordset ExecutaLista(QString &sql, bool &recusada) override;
    QString TituloLista() const override;
    QString EstiloLinha(const std::function<QVariant(const char *)> &valor) const override;
    void AjustaColunasEstado(GridLayout &layout) const override;
    const ExecutorListagem &Listagem() const override;
    int ExecutaDialogo(QDialog &dialogo) const override;
    void AjustaBarra() override;
    void Sair() override;

private:
    FiltroListaEncExp Filtro() const;

    SubconjuntoExp m_subconjunto = SubconjuntoExp::Posto;
};
