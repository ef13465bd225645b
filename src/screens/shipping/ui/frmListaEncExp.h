#pragma once

#include "screens/orders/PadraoLista.h"
#include "screens/orders/ui/ListagemEcra.h"
#include "screens/shipping/ConsultaListaEncExp.h"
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
class QDialog;
class QFrame;
class QLabel;
class QTimer;
class TouchButton;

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
class frmListaEncExp : public LoopDialog
{
    Q_OBJECT

public:
    explicit frmListaEncExp(QWidget *owner = nullptr);
    ~frmListaEncExp() override;

    static constexpr int NumBotoes = 16;
    static QString TagBotao(int index);
    static qint32 IdFormulario(qint16 tipo, bool personalizaVistas);
    static std::unique_ptr<LoopScreen> Cria();

    // The load: colours, styles, connection, the DataExp probe, views and the first list.
    void Carregar();

    // --- Handlers (public for the tests).
    void Botao_Click(int index);
    void OpV_Click(int index);
    void Timer_Act_Tick();
    void Timer1_Tick();
    void CarregaLista(bool aplicarVista);
    void Actualizar();
    static void DefineValoresEstado(GridColumnLayout &coluna);
    QVariant ValorColuna(const QString &nome) const;
    // The database must have WorkPeca.DataExp (the schema catalogue creates it); a database
    // without it is reported, never altered from a screen. Always false.
    bool CriaColunaDataExp();

    void ApontaEncomenda();
    void SeleccionaEncomenda();
    void VaiParaEncomenda();
    void MudaDadosEncomenda();
    void MostraStatusEncomenda();
    void VisualizaEncomenda();
    void ImprimeLista();
    void ImprimeGrelha();
    void EscolhePeriodo();
    void FiltraCliente();
    // The parameter list of a listing run from this screen (eight: the order, this station,
    // the period, its kind, the view's filter, the list query, the packing station).
    QVariantList ParametrosListagem() const;
    // As on the order list: the listing row, when it exists and the operator may run it,
    // handed to the listing window with this screen's parameters; false when not.
    bool ActivaListagem(qint32 numero);
    void CallListagem(const PedidoListagemEcra &pedido);
    // Installed by the listing engine at start-up; tests record the runs.
    static void DefineListagem(ExecutorListagem corre);

    // --- What the tests look at.
    GridView *GridEX1() const { return m_grelha; }
    TouchButton *Botao(int index) const { return m_botao[size_t(index)]; }
    QAbstractButton *OpV(int index) const { return m_opv[size_t(index)]; }
    QTimer *Timer_Act() const { return m_timerAct; }
    QLabel *LblMsg(int index) const { return m_lblMsg[index]; }
    SubconjuntoExp Subconjunto() const { return m_subconjunto; }
    QString SQL() const { return m_sql; }
    void DefinePeriodo(qint16 tipo, const QDate &inferior, const QDate &superior);
    // How the screen runs its modal dialogs; tests replace it.
    static void DefineExecutaDialogo(std::function<int(QDialog &)> executa);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void reject() override;

private:
    void Sair();
    void SairPrograma();
    void Sai(qint16 statusSaida);
    void Fechar();
    void PreparaBotoes();
    void Redimensionar();
    void AbreLigacao();
    qint32 PedeNumeroEncomenda();
    void Guarda(const QString &contexto, const std::function<void()> &work);
    void MostraEstrela(bool visivel);
    FiltroListaEncExp Filtro();

    std::unique_ptr<Connection> m_cn;
    QFrame *m_frDados;
    QFrame *m_frFicha;
    QLabel *m_lblTitulo;
    QLabel *m_lblMsg[2];
    GridView *m_grelha;
    QFrame *m_frBotoes;
    TouchButton *m_frOpV;
    std::array<TouchButton *, NumBotoes> m_botao {};
    std::array<QAbstractButton *, 2> m_opv {};
    MVFundoStar *m_estrela;
    QTimer *m_timerAct;
    QTimer *m_timer1;
    PadraoListaUi *m_padrao = nullptr;
    ContadorRefresh m_contador;
    SubconjuntoExp m_subconjunto = SubconjuntoExp::Posto;
    qint16 m_tipoDt = 0;
    QDate m_dataInferior;
    QDate m_dataSuperior;
    QString m_sql;
    bool m_vistaRecusadaDita = false;
};
