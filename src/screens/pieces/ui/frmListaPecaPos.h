#pragma once

#include "screens/pieces/ListaPecaPosListas.h"
#include "screens/pieces/ui/EcraPecaPosComum.h"

#include "base/Currency.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <array>
#include <functional>

class GridView;
class MVFundoStar;
class PadraoListaUi;
class QLabel;
class QWidget;
class TouchButton;
class cls2004ViewGrelha;

// The position work screen of stations of type 1 to 3, and of a type-0 station in twin mode
// (the station fields of the configuration then answer for the associated station): the
// positions of the order or production group handed over by the list (grid GridEX1), and the
// piece lines of one position (grid GridEX2 in the pieces panel). Registration, annulment,
// correction and conclusion go through the production engine in one transaction of the
// screen's own connection each (ListaPecaPosTrabalho.h); the lists are the terminal's
// scratch tables (ListaPecaPosListas.h).
//
// State names are those of the work side of the screen: EcraPronto, ModoSelecao,
// OpcaoLista / OpcaoGuardada, IdLinhaActual / IdPecaLinActual.
//
// The keys, listings, drawings and column reader it shares with the shipping work screen
// are EcraPecaPosComum's; a lost connection reaches the main loop, and the screen never
// writes StatusSaida. User-interface thread only.
class frmListaPecaPos : public EcraPecaPosComum
{
    Q_OBJECT

public:
    explicit frmListaPecaPos(QWidget *owner = nullptr);
    ~frmListaPecaPos() override;

    // The load handler: connection (TextoLigacao), PreparaEcra, the views and the first
    // positions load, the final-station flag. Throws DbError when the connection does not open.
    void Carregar();

    void OpcaoClick(int i) override;

    // --- Lists and levels
    void CarregarPosicoes(bool aplicarVista) override;
    void CarregarPecas(bool aplicarVista);
    void AbrirPecas();
    void VoltarPosicoes();
    void PosicaoAnterior();
    void PosicaoSeguinte();

    // --- Column readers of the pieces list: "" when the column or the row is missing.
    QString ValorColunaPeca(const QString &coluna) const;
    // The value in a recordset row of the pieces list.
    QString ValorColunaLinha(int linha, const QString &coluna) const;

    // --- What tests and the layout look at
    GridView *GridEX2() const { return m_grid2; }
    QWidget *FrPecas() const { return m_frPecas; }
    QLabel *LblEnc() const { return m_painel.lblEnc; }
    QLabel *LblPosInfo(int i) const { return m_lblPosInfo[i]; }
    MVFundoStar *Estrela1() const { return m_painel.estrela1; }
    // The view tools of the level shown (tests).
    PadraoListaUi *Padrao() const override { return m_nivelPecas ? m_padraoPecas : m_padraoPosicoes; }
    bool NivelPecas() const { return m_nivelPecas; }
    bool ModoSelecao() const { return m_modoSelecao; }
    bool PostoFinalEncomenda() const { return m_postoFinalEncomenda; }
    qint16 OpcaoListaActual() const { return m_opcaoLista; }
    void Timer1Tick() override;

    // The run window of the screen's listings (VER, LISTA), whose three parameters are 1 the
    // order, 2 this station, 3 the order line; VER goes to the map chooser instead when the
    // terminal has detail maps. The terminal's (ExecutorListagemTerminal) unless tests put
    // one that records the runs in its place; an empty one puts the terminal's back.
    static void DefineListagem(std::function<void(const PedidoListagem &)> corre);

    static constexpr qint32 IdFormPecas = 305034;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ToqueEcra(int index, GridView &grid) override;
    GridView *GrelhaActual() const override { return m_nivelPecas ? m_grid2 : m_painel.grid1; }
    const ExecutorListagem &Listagem() const override;

    void PreparaEcra();
    void Redimensionar() override;
    void MudarNivel();
    void NavegarPosicao(bool seguinte);
    void DefineValoresEstado(GridView &grid, bool pecas);
    void Colorir(GridView &grid);
    void Ligar(GridView &grid, const Recordset &linhas, bool pecas);
    void MostrarConfigVistas(int botao);
    void MostrarDescritivo();

    // Writes
    void OpcaoRegistar() override;
    void OpcaoEditar() override;
    void OpcaoTudo() override;
    void RegistarLinha();
    // True when the registration was committed.
    bool GravarRegisto(qint32 idWPeca, qint32 idGrp, qint32 idDoc, qint32 idWPT, qint32 idWPecaLin, Currency qt,
                       qint16 operacao);
    void ActualizarLinhaPeca();
    void ConcluirTudo();
    void CorrigirFeitos();
    void MudarSelecao();
    void AnularSelecionados();
    void RegistarProduto();
    void GravarRegistoProduto(qint32 idDoc, qint32 idLinha, qint32 idWPT, qint32 idWPeca, Currency qt, qint16 operacao);
    void CorrigirFeitosProduto();
    // The history correction (frmPecasEdit) of the current piece line (0) or position (1).
    void CorrigirHistorico(qint32 tipoTab);
    void ConcluirEncomenda();
    // After a write: the hand-over knows the order is at the station once that committed.
    void Concluido(const ResultadoTrabalho &r);
    ContextoEcraPecaPos Contexto() const;

    // Listings, notes, drawings and the twin label
    void VisualizaEncomenda();
    void VerNotas() override;
    QVariantList ParametrosListagem() const override;
    void VerDesenhos() override;
    void ImprimirGemeo();

    // On a connection opened anew: the pieces' views on it, and both scratch tables (the old
    // session's) made again, since the engine repeats its updates on both before any write.
    void Religada() override;
    PedidoPosicoes PedidoPosicoesActual() const;
    PedidoPecas PedidoPecasActual() const;

    // The list-screen pattern of the pieces grid; its controller is its.
    PadraoListaUi *m_padraoPecas = nullptr;
    cls2004ViewGrelha *m_vistaPecas = nullptr;
    // The order header's and titles' labels: a right-click shows the view tools.
    QList<QObject *> m_etiquetasCabecalho;

    // The pieces panel over the positions grid.
    GridView *m_grid2 = nullptr;
    QWidget *m_frPecas = nullptr;
    QLabel *m_lblTitulo1 = nullptr;
    QWidget *m_frPos = nullptr;
    std::array<QLabel *, 4> m_lblPos {};
    std::array<QLabel *, 4> m_lblPosInfo {};
    MVFundoStar *m_estrela2 = nullptr;

    bool m_nivelPecas = false;
    bool m_modoSelecao = false;
    bool m_postoFinalEncomenda = false;
    bool m_etiquetaGemeo = false;
    qint16 m_opcaoGuardada = 0;
    qint32 m_idPecaLinActual = 0;
    struct Posicao
    {
        qint32 IdDoc = 0, IdLinha = 0, IdGRP = 0, IdWPT = 0, IdWPeca = 0;
        qint16 Estado = 0;
        Currency QtFalta;
    } m_posicaoActual;
};
