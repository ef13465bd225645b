#pragma once

#include "screens/orders/ConsultaListaEnc.h"
#include "screens/orders/ui/ListaEncComum.h"

#include <QDate>

#include <functional>
#include <memory>

class Connection;
struct GridColumnLayout;

// The order list of a station of type 1 to 3 (not the shipping station, not a type-3
// station with groups): the orders with work at the station in three subsets ("POSTO",
// "EM LINHA", "FEITAS"), searched, filtered, arranged and printed; an order put in line,
// changed, looked at, or chosen for work. Answers the main loop (and leaves in StatusSaida)
// 2 with the hand-over fields written when an order is chosen, 0 to go back to the access
// screen, -100 (F12 with personalised views) to end the program.
//
// Owns its connection (TextoLigacao), opened by Carregar(), which throws when it cannot (the
// loop then reports the lost connection). Every handler runs inside GuardaHandler: an error
// rolls back what it began, shows the error box and leaves the screen usable. A write (the
// put-in-line) is one transaction on the screen's connection. User-interface thread only.
class frmListaEnc : public ListaEncComum
{
    Q_OBJECT

public:
    explicit frmListaEnc(QWidget *owner = nullptr);

    // A new screen, loaded, for the main loop.
    static std::unique_ptr<LoopScreen> Cria();

    // The load: colours, styles, connection, views and the first list, buttons.
    void Carregar();

    // --- Handlers (public for the tests).
    void Botao_Click(int index) override;
    void OpV_Click(int index) override;
    // Gives the column the state texts as its value list.
    static void DefineValoresEstado(GridColumnLayout &coluna);

    void SeleccionaEncomenda() override;
    void VaiParaEncomenda() override;
    void ColocaEmLinha();
    void MudaDadosEncomenda() override;
    void VisualizaEncomenda() override;

    SubconjuntoEnc Subconjunto() const { return m_subconjunto; }

    // --- Seams to screens of other libraries.
    // The order-change dialog (frmMudaDados): shown modally over `owner` on the screen's
    // connection; the list reloads after it whatever it did.
    struct PedidoMudaDados
    {
        QWidget *owner = nullptr;
        Connection *adoCn = nullptr;
        qint32 docEncID = 0;
        QString infoEncomenda;
        QDate dataCargaEnc;
        qint32 prioID = 0;
    };
    static void DefineMudaDados(std::function<void(const PedidoMudaDados &)> abre);
    // What runs the screen's listings: the terminal's run window and chooser
    // (ExecutorListagemTerminal), for a stored listing row found and authorised, with its
    // parameter list (positions 1 to 7 of this screen); tests record the runs instead, and
    // an empty one puts the terminal's back.
    using PedidoListagem = PedidoListagemEcra; // parameters: positions 1 to 7
    static void DefineListagem(std::function<void(const PedidoListagem &)> corre);
    // How the screen runs its modal dialogs (the grid report preview, period, client);
    // tests replace it.
    static void DefineExecutaDialogo(std::function<int(QDialog &)> executa);

protected:
    Recordset ExecutaLista(QString &sql, bool &recusada) override;
    QString TituloLista() const override;
    QString EstiloLinha(const std::function<QVariant(const char *)> &valor) const override;
    void AjustaColunasEstado(GridLayout &layout) const override;
    const ExecutorListagem &Listagem() const override;
    int ExecutaDialogo(QDialog &dialogo) const override;
    void AjustaBarra() override;

private:
    FiltroListaEnc Filtro() const;

    SubconjuntoEnc m_subconjunto = SubconjuntoEnc::Posto;
};
