#pragma once

#include "screens/pieces/ListaPecaPosLayout.h"
#include "screens/pieces/ListaPecaPosListas.h"
#include "screens/pieces/ListaPecaPosTrabalho.h"
#include "screens/pieces/ui/PainelPecaPos.h"
#include "screens/orders/ui/ListagemEcra.h"

#include "base/Currency.h"
#include "terminal/ui/DialogScreen.h"

#include <QList>
#include <QString>
#include <QTimer>
#include <QVariantList>

#include <array>
#include <functional>
#include <memory>

class ClsArkivEditSys;
class Connection;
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
// Every handler runs inside GuardaHandler with its context text; a lost connection reaches
// the main loop. While a write runs, the busy overlay holds input and a second tap on any
// key does nothing (one tap, one write). The screen never writes StatusSaida: it answers 0
// when it closes. User-interface thread only.
class frmListaPecaPos : public LoopDialog
{
    Q_OBJECT

public:
    explicit frmListaPecaPos(QWidget *owner = nullptr);
    ~frmListaPecaPos() override;

    // The load handler: connection (TextoLigacao), PreparaEcra, the views and the first
    // positions load, the final-station flag. Throws DbError when the connection does not open.
    void Carregar();

    // A touch on Botao(index), as the dispatcher of the touch pad.
    void Toque(int index);
    // A click on the option pad's option i (0 TUDO, 1 EM FALTA, 2 EXECUTADO).
    void OpcaoClick(int i);

    // --- Lists and levels
    void CarregarPosicoes(bool aplicarVista);
    void CarregarPecas(bool aplicarVista);
    void RecarregarPosicoes();
    void AbrirPecas();
    void VoltarPosicoes();
    void PosicaoAnterior();
    void PosicaoSeguinte();
    void Fechar();

    // --- Column readers: "" when the column or the row is missing.
    QString ValorColuna(const QString &coluna) const;
    QString ValorColunaPeca(const QString &coluna) const;
    // The value in a recordset row of the pieces list.
    QString ValorColunaLinha(int linha, const QString &coluna) const;

    // --- What tests and the layout look at
    GridView *GridEX1() const { return m_painel.grid1; }
    GridView *GridEX2() const { return m_grid2; }
    TouchButton *Botao(int index) const { return m_painel.botao[index]; }
    TouchButton *OpV(int index) const { return m_painel.opV[index]; }
    QWidget *FrPecas() const { return m_frPecas; }
    QLabel *LblEnc() const { return m_painel.lblEnc; }
    QLabel *LblPosInfo(int i) const { return m_lblPosInfo[i]; }
    MVFundoStar *Estrela1() const { return m_painel.estrela1; }
    // The view tools of the level shown (tests).
    PadraoListaUi *Padrao() const { return m_nivelPecas ? m_padraoPecas : m_padraoPosicoes; }
    bool NivelPecas() const { return m_nivelPecas; }
    bool ModoSelecao() const { return m_modoSelecao; }
    bool PostoFinalEncomenda() const { return m_postoFinalEncomenda; }
    qint16 OpcaoListaActual() const { return m_opcaoLista; }
    qint32 IdLinhaActual() const { return m_idLinhaActual; }
    // The re-selection timer's work, run at once (tests).
    void Timer1Tick();

    // The screen's own connection (tests).
    Connection *AdoCn() const { return m_cn.get(); }

    // A stored listing run from this screen (VER, LISTA): the row found and allowed, with
    // the screen's three parameters (1 the order, 2 the station, 3 the order line), handed
    // to the listing engine's run window, or with `escolher` to its map chooser.
    using PedidoListagem = PedidoListagemEcra;
    // Installed by the listing engine at start-up; none: a listing is refused with a clear
    // text. Tests record the runs.
    static void DefineListagem(std::function<void(const PedidoListagem &)> corre);

    static constexpr qint32 IdFormPosicoes = 305029;
    static constexpr qint32 IdFormPecas = 305034;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void PreparaEcra();
    void Redimensionar();
    void MudarNivel();
    void NavegarPosicao(bool seguinte);
    void DefineValoresEstado(GridView &grid, bool pecas);
    void Colorir(GridView &grid);
    void Ligar(GridView &grid, const Recordset &linhas, bool pecas);
    void MostrarConfigVistas(int botao);
    void MostrarDescritivo();

    // Writes
    void OpcaoRegistar();
    void OpcaoEditar();
    void OpcaoTudo();
    void RegistarLinha();
    // True when the registration was committed.
    bool GravarRegisto(qint32 idWPeca, qint32 idGrp, qint32 idDoc, qint32 idWPT, qint32 idWPecaLin, Currency qt,
                       qint16 operacao);
    void ActualizarLinhaPeca();
    void ActualizarLinhaPosicao();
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
    void ImprimirMapaEspecial();
    void VerNotas();
    // The listing row when it exists and the operator may run it, handed to CallListagem;
    // false (with the touch message) when not. Empty `parametros`: the screen's three.
    bool ActivaListagem(qint32 num, QVariantList parametros = {});
    void CallListagem(const PedidoListagem &pedido);
    // The installed run window or chooser; a clear refusal when there is none.
    void CorreListagem(const PedidoListagem &pedido);
    QVariantList ParametrosListagem() const;
    void VerDesenhos();
    void MostrarDesenho(qint32 id);
    void ListarDesenhos(qint32 linha);
    void ImprimirGemeo();

    // The connection closed or lost: opened again as the terminal does it, the scratch
    // tables (the old session's) made again; false when the server stays away, the screen
    // then left for the restart that LigaServidor announced.
    bool Religar();
    PedidoPosicoes PedidoPosicoesActual() const;
    PedidoPecas PedidoPecasActual() const;

    // One keyed handler: the guard with its context, and nothing while another runs.
    void Executar(const QString &contexto, const std::function<void()> &trabalho);

    std::unique_ptr<Connection> m_cn;
    // The list-screen pattern of each grid: its views (tool bar, combo, controller), header
    // and group sort, group change and grid keys. The controllers are theirs.
    PadraoListaUi *m_padraoPosicoes = nullptr;
    PadraoListaUi *m_padraoPecas = nullptr;
    cls2004ViewGrelha *m_vistaPosicoes = nullptr;
    cls2004ViewGrelha *m_vistaPecas = nullptr;
    // The order header's and titles' labels: a right-click shows the view tools.
    QList<QObject *> m_etiquetasCabecalho;
    std::unique_ptr<ClsArkivEditSys> m_editorDocumentos;

    // The header, positions grid, touch pad and overlay, as on the shipping screen.
    PainelPecaPos m_painel;
    GridView *m_grid2 = nullptr;
    QWidget *m_frPecas = nullptr;
    QLabel *m_lblTitulo1 = nullptr;
    QWidget *m_frPos = nullptr;
    std::array<QLabel *, 4> m_lblPos {};
    std::array<QLabel *, 4> m_lblPosInfo {};
    MVFundoStar *m_estrela2 = nullptr;
    QTimer m_timer1;

    bool m_ecraPronto = false;
    bool m_nivelPecas = false;
    bool m_modoSelecao = false;
    bool m_ocupado = false;
    bool m_postoFinalEncomenda = false;
    bool m_etiquetaGemeo = false;
    qint16 m_opcaoLista = 0;
    qint16 m_opcaoGuardada = 0;
    qint16 m_mapaEspecial = 0;
    qint32 m_idLinhaActual = 0;
    qint32 m_idPecaLinActual = 0;
    struct Posicao
    {
        qint32 IdDoc = 0, IdLinha = 0, IdGRP = 0, IdWPT = 0, IdWPeca = 0;
        qint16 Estado = 0;
        Currency QtFalta;
    } m_posicaoActual;
};
