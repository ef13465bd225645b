#pragma once

#include "screens/orders/ConsultaListaEnc.h"
#include "screens/orders/PadraoLista.h"
#include "screens/orders/ui/ListagemEcra.h"
#include "terminal/ui/DialogScreen.h"

#include <QDate>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>

class Connection;
class GridView;
struct GridColumnLayout;
class MVFundoStar;
class PadraoListaUi;
class QAbstractButton;
class QFrame;
class QLabel;
class QTimer;
class TouchButton;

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
class frmListaEnc : public LoopDialog
{
    Q_OBJECT

public:
    explicit frmListaEnc(QWidget *owner = nullptr);
    ~frmListaEnc() override;

    static constexpr int NumBotoes = 16;
    static QString TagBotao(int index);
    // The grid-view form id of a station type.
    static qint32 IdFormulario(qint16 tipo, bool personalizaVistas);
    // A new screen, loaded, for the main loop.
    static std::unique_ptr<LoopScreen> Cria();

    // The load: colours, styles, connection, views and the first list, buttons.
    void Carregar();

    // --- Handlers (public for the tests).
    void Botao_Click(int index);
    void OpV_Click(int index);
    void Timer_Act_Tick();
    void Timer1_Tick();
    void CarregaLista(bool aplicarVista);
    void Actualizar();
    // Gives the column the state texts as its value list.
    static void DefineValoresEstado(GridColumnLayout &coluna);
    // The value of a column of the grid's current row; "" without row or column.
    QVariant ValorColuna(const QString &nome) const;

    void ApontaEncomenda();
    void SeleccionaEncomenda();
    void VaiParaEncomenda();
    void ColocaEmLinha();
    void MudaDadosEncomenda();
    void MostraStatusEncomenda();
    void VisualizaEncomenda();
    void ImprimeLista();
    void ImprimeGrelha();
    void EscolhePeriodo();
    void FiltraCliente();

    // --- What the tests look at.
    GridView *GridEX1() const { return m_grelha; }
    TouchButton *Botao(int index) const { return m_botao[size_t(index)]; }
    QAbstractButton *OpV(int index) const { return m_opv[size_t(index)]; }
    QTimer *Timer_Act() const { return m_timerAct; }
    QTimer *Timer1() const { return m_timer1; }
    PadraoListaUi *Padrao() const { return m_padrao; }
    QLabel *LblMsg(int index) const { return m_lblMsg[index]; }
    SubconjuntoEnc Subconjunto() const { return m_subconjunto; }
    QString SQL() const { return m_sql; }
    Connection *Ligacao() const { return m_cn.get(); }
    qint16 TipoDt() const { return m_tipoDt; }
    QDate DataInferior() const { return m_dataInferior; }
    QDate DataSuperior() const { return m_dataSuperior; }
    void DefinePeriodo(qint16 tipo, const QDate &inferior, const QDate &superior);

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
    // The listing run window of the listing engine: a stored listing row found and
    // authorised, with its parameter list (positions 1 to 7 of this screen).
    using PedidoListagem = PedidoListagemEcra; // parameters: positions 1 to 7
    static void DefineListagem(std::function<void(const PedidoListagem &)> corre);
    // How the screen runs its modal dialogs (the grid report preview, period, client);
    // tests replace it.
    static void DefineExecutaDialogo(std::function<int(QDialog &)> executa);

    // The parameter list of a listing run from this screen.
    QVariantList ParametrosListagem() const;
    // ActivaListagem: the listing row (when it exists and the operator may run it) handed to
    // the listing window. False with the touch message when not found or not allowed.
    bool ActivaListagem(qint32 numero);
    // The listing window for a listing row; kind 0 is refused with "TIPO DE LISTAGEM NÃO
    // AUTORIZADA". A failure shows the error box "FALHA AO CARREGAR NOVO ECRÃ".
    void CallListagem(const PedidoListagem &pedido);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void reject() override;

private:
    void Sair();
    void SairPrograma();
    // What both exits share: the search and view forgotten, nothing to re-find, the answer.
    void Sai(qint16 statusSaida);
    void Fechar();
    void PreparaBotoes();
    void Redimensionar();
    void AbreLigacao();
    qint32 PedeNumeroEncomenda();
    void Guarda(const QString &contexto, const std::function<void()> &work);
    void MostraEstrela(bool visivel);
    FiltroListaEnc Filtro();

    std::unique_ptr<Connection> m_cn;
    QFrame *m_frDados;
    QFrame *m_frFicha;
    QLabel *m_lblTitulo;
    QLabel *m_lblMsg[2];
    GridView *m_grelha;
    QFrame *m_frBotoes;
    TouchButton *m_frOpV;
    std::array<TouchButton *, NumBotoes> m_botao {};
    std::array<QAbstractButton *, 3> m_opv {};
    MVFundoStar *m_estrela;
    QTimer *m_timerAct;
    QTimer *m_timer1;
    PadraoListaUi *m_padrao = nullptr;
    ContadorRefresh m_contador;
    SubconjuntoEnc m_subconjunto = SubconjuntoEnc::Posto;
    qint16 m_tipoDt = 0;
    QDate m_dataInferior;
    QDate m_dataSuperior;
    QString m_sql;
    bool m_vistaRecusadaDita = false;
    bool m_carregado = false;
};
