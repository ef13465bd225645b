#pragma once

#include "screens/pieces/RegistoPecas.h"
#include "terminal/ui/DialogScreen.h"

#include <QVariant>

#include <memory>

class Connection;
class GridView;
class MVFundoStar;
class PadraoListaUi;
class ProdItensProgresso;
class QFrame;
class QLabel;
class QPushButton;
class QTimer;
class TouchButton;
struct GridColumnLayout;

// The piece work screen of a type-0 station: the piece lines of the order (or production
// group) the group list handed over, at the station, in the terminal's pieces table; the
// operator registers pieces done, annuls one or several lines, concludes everything,
// corrects the history and prints a line's label. Every write runs through the production
// engine in one transaction on the screen's own connection; the engine's progress shows on
// the busy overlay over the grid.
//
// Reads the hand-over fields of CfgVorta() (DocID, Grupo, DocNumero, DocSemana, DocCliente,
// DocClienteFinal, DocEntrega, DocEstado, DocAberto) and never writes StatusSaida; it ends
// by hiding itself (Fechar). Carregar() throws when the connection cannot be opened (the
// main loop recovers). Handlers never throw: each runs inside GuardaHandler.
class frmListaPecaPeca : public LoopDialog
{
    Q_OBJECT
public:
    explicit frmListaPecaPeca(QWidget *owner = nullptr);
    ~frmListaPecaPeca() override;

    // A new, loaded screen for the main loop.
    static std::unique_ptr<LoopScreen> Cria();

    double myWidth = 9000;
    double myHeight = 6000;

    // Start-up (run by Cria; tests call it themselves).
    void Carregar();

    // --- The list
    void CarregarLista(bool reporVista);
    void RecarregarLista();
    void ActualizarLinha();
    void DefineValoresEstado(GridColumnLayout &coluna);
    // The column of the current row (or of recordset row `linha`); "" when there is none.
    QVariant ValorColuna(const QString &coluna) const;
    QVariant ValorColunaLinha(int linha, const QString &coluna) const;
    void GravarValorColuna(const QString &coluna, const QVariant &valor);

    // --- Touch buttons by index, the option pad, the header labels
    void BotaoClick(int index);
    void OpVClick(int index);
    void MostrarConfigVistas(int indice, Qt::MouseButton botao);

    // --- Writes
    void RegistarLinha();
    void GravarRegisto(const LinhaPeca &linha, Currency quantidade, qint16 operacao);
    void ConcluirTudo();
    void ImprimirLista();
    void MudarSelecao();
    void RegistarSelecionados();
    void CorrigirFeitos();

    void PreparaEcra();
    void RecolherGrupos();
    void DisporOpcoes();
    void Redimensionar();
    void Fechar();

    // For tests and the history dialog.
    GridView *GridEX1() const { return m_grid; }
    TouchButton *Botao(int index) const;
    QPushButton *OpV(int index) const;
    MVFundoStar *Estrela() const { return m_estrela; }
    QLabel *lblEnc() const { return m_lblEnc; }
    QLabel *LblCliente() const { return m_lblCliente; }
    QLabel *LblEntrega() const { return m_lblEntrega; }
    QLabel *LblGrelha(int i) const { return m_lblGrelha[i]; }
    PadraoListaUi *Padrao() const { return m_padrao; }
    Connection *AdoCn() const { return m_cn.get(); }
    qint32 IdPecaActual = 0;
    bool SelecaoMultipla = false;
    bool EtiquetaPecas = false;
    bool Carregado = false;
    qint16 OpcaoLista = 0;
    // The form id of the grid's stored views: the piece lines of an order or of a production
    // group. Fixed when the screen is made, before the views are looked up under it.
    const qint32 IdFormVista;
    // The recordset rows selected in the grid, in the grid's order.
    QList<int> LinhasSeleccionadas() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    LinhaPeca LinhaActual() const;
    LinhaPeca LinhaDe(int linha) const;
    void Refind();
    bool Tem(int direito) const;

    std::unique_ptr<Connection> m_cn;
    QFrame *m_frDados = nullptr;
    QFrame *m_frFicha = nullptr;
    QFrame *m_frcab = nullptr;
    QLabel *m_lblTitulo = nullptr;
    QFrame *m_frEnc = nullptr;
    QLabel *m_lblGrelha[3] = {};
    QLabel *m_lblEnc = nullptr;
    QLabel *m_lblEntrega = nullptr;
    QLabel *m_lblCliente = nullptr;
    QLabel *m_lblClienteFinal = nullptr;
    QFrame *m_frBotoes = nullptr;
    QFrame *m_frOpV = nullptr;
    QPushButton *m_opv[3] = {};
    TouchButton *m_botao[14] = {};
    GridView *m_grid = nullptr;
    MVFundoStar *m_estrela = nullptr;
    QTimer *m_timer1 = nullptr;
    PadraoListaUi *m_padrao = nullptr;
    std::unique_ptr<ProdItensProgresso> m_progresso;
    // One tap, one write: a tap that arrives while a write is under way does nothing.
    bool m_aGravar = false;
    // The last GravarRegisto was committed.
    bool m_gravou = false;
};

// Registers the piece screens with the terminal's screen factory (main() calls it once).
void RegistaEcrasPecas();
