#pragma once

#include "screens/orders/ui/CarregaComReligacao.h"
#include "screens/orders/ui/ListagemEcra.h"
#include "screens/pieces/ListaPecaPosLayout.h"
#include "screens/pieces/ListaPecaPosTrabalho.h"
#include "screens/pieces/ui/PainelPecaPos.h"

#include "base/Prompter.h"
#include "screens/orders/ui/PadraoListaUi.h"
#include "terminal/ui/DialogScreen.h"

#include <QString>
#include <QTimer>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

class ClsArkivEditSys;
class Connection;
class GridView;
class GridLayout;
class MVFundoStar;
class Recordset;
class TouchButton;
class cls2004ViewGrelha;
class frmPecasEdit;

// What the position work screen (frmListaPecaPos) and the shipping work screen
// (frmListaPecaExp) share: the order header, positions grid, touch pad, option pad and
// overlay (PainelPecaPos) with the positions list's view tools; the screen's own connection
// and drawing files; the keys both answer alike (EDITAR and EDITOR by right, the grid's
// moves, TUDO, ZOOM, DESENHO, Esc and F5); the column reader, the row re-read after a write
// and the re-selection after a load; the listings, the special map and the drawings of a
// position. Each screen supplies its own query, its own commands, the parameters of its
// listings and the station whose drawings it shows.
//
// Every handler runs inside GuardaHandler; while one runs, a second tap on any key does
// nothing (one tap, one write). The screen answers 0 when it closes and never writes
// StatusSaida. User-interface thread only.
class EcraPecaPosComum : public LoopDialog
{
    Q_OBJECT

public:
    ~EcraPecaPosComum() override;

    // A touch on Botao(index), as the dispatcher of the touch pad: the keys both screens
    // share here, the others by the screen (ToqueEcra).
    void Toque(int index);
    // A click on the option pad's option i (0 TUDO, 1 EM FALTA, 2 EXECUTADO).
    virtual void OpcaoClick(int i) = 0;
    virtual void CarregarPosicoes(bool aplicarVista) = 0;
    void RecarregarPosicoes();
    // The drawing files fetched during the visit deleted, the timer stopped, the answer 0.
    void Fechar();
    // The value of a column of the positions grid's current row; "" when the column or the
    // row is missing.
    QString ValorColuna(const QString &coluna) const;
    // The re-selection timer's work, run at once (tests).
    virtual void Timer1Tick() = 0;

    // --- What tests and the layout look at
    GridView *GridEX1() const { return m_painel.grid1; }
    TouchButton *Botao(int index) const { return m_painel.botao[size_t(index)]; }
    TouchButton *OpV(int index) const { return m_painel.opV[size_t(index)]; }
    // The view tools of the list shown (tests).
    virtual PadraoListaUi *Padrao() const { return m_padraoPosicoes; }
    qint32 IdLinhaActual() const { return m_idLinhaActual; }
    // The screen's own connection (tests).
    Connection *AdoCn() const { return m_cn.get(); }

    // A stored listing run from the screen (VER, LISTA), with the screen's three parameters.
    using PedidoListagem = PedidoListagemEcra;

    static constexpr qint32 IdFormPosicoes = 305029;

protected:
    EcraPecaPosComum(QWidget *owner, const QString &titulo);

    // --- What each screen supplies
    // The keys the dispatcher leaves to the screen (SAIR, the column moves, VISTO, VER, the
    // pieces level's keys, the selection switch, LISTA); `grid` the grid shown.
    virtual void ToqueEcra(int index, GridView &grid) = 0;
    // The grid the moves act on.
    virtual GridView *GrelhaActual() const { return m_painel.grid1; }
    virtual void OpcaoEditar() = 0;
    virtual void OpcaoRegistar() = 0;
    virtual void OpcaoTudo() = 0;
    virtual void VerNotas() = 0;
    virtual void VerDesenhos() = 0;
    virtual void Redimensionar() = 0;
    // The three parameters of a listing: the order, a station, the order line.
    virtual QVariantList ParametrosListagem() const = 0;
    // The screen's run window, installed by the listing engine (none: refused).
    virtual const ExecutorListagem &Listagem() const = 0;

    // One keyed handler: the guard with its context, and nothing while another runs.
    void Executar(const QString &contexto, const std::function<void()> &trabalho);

    // --- Load
    // The positions list's pattern as made, for a second list of the same screen to start from.
    const PadraoListaUi::Ecra &EcraPosicoes() const { return m_ecraPosicoes; }
    // The screen's connection opened; DbError when it does not open.
    void AbrirLigacao();
    // The editor that fetches drawings into temporary files of the program folder.
    void PreparaEditorDocumentos();
    // The positions list's views started and the station's first stored view activated
    // (which loads the list when there is one).
    void IniciaVistasPosicoes();
    // The view tools' keys, the header painted and filled, the special map's key.
    void PreparaPainel();
    // The option pad back on TUDO, no position remembered.
    void RepoeOpcoes();
    // The panel and the view tools of `padroes` placed for the screen's size; none when it
    // cannot be yet.
    std::optional<LayoutPecaPos> DisporPainel(std::initializer_list<PadraoListaUi *> padroes);

    // A list's load (`carga`) on the screen's connection, by the screens' one load rule
    // (::CarregaComReligacao), the connection opened again through Religar, which leaves the
    // screen when the server stays away.
    FimCarga CarregaComReligacao(const std::function<void()> &carga);
    // The connection closed or lost: opened again as the terminal does it, the positions'
    // views on the new one and what the screen made on the old session made again
    // (Religada); false when the server stays away, the screen then left for the restart
    // that LigaServidor announced.
    bool Religar();
    // What a screen makes again on a connection opened anew; nothing by default.
    virtual void Religada() { }

    // --- Lists
    // Every column of `linhas`, in the table's order, as the grid binds them.
    static GridLayout LayoutDasColunas(const GridView &grid, const Recordset &linhas);
    // The column moved to position `para`, the ones between moved by one to make room.
    static void MoverColuna(GridLayout &layout, const QString &chave, int para);
    // After a load: an active view laid over the grid (with the layout the operator had,
    // unless the view itself is to be applied), or, without one, the grid's layout kept as
    // the view's.
    static void AplicaVista(cls2004ViewGrelha *vista, GridView &grid, const QString &layoutAntes, bool aplicarVista);
    // The state row styles of the station's colours; `aberto` names the open rows' style.
    static void EstilosEstado(GridView &grid, const char *aberto);
    // The first row, then the remembered position when there is one.
    void VoltaPosicaoLembrada();
    // The positions list read again from its table, on the same row.
    void ActualizarLinhaPosicao();

    // --- Writes
    // The station's part of the work engine's context (no overlay).
    ContextoEcraPecaPos ContextoPosto() const;
    // A refused write's text in the touch message box.
    void Mostra(const ResultadoTrabalho &r);
    // The number pad for a quantity done, with FEITO and, when asked, ANULA.
    NumberAnswer PedeQuantidade(const QString &titulo, bool teclaAnula) const;
    // The confirmation of a conclusion, an authorisation when the operator lacks right 447.
    AuthorizationAnswer PedeConclusao(const QString &titulo, bool verVisto) const;
    // The history correction made ready: connection, tables, this station and, for a
    // position (`tipoTab` 1), the current position's ids.
    void PreparaCorreccao(frmPecasEdit &dialogo, qint32 tipoTab) const;

    // --- Listings and drawings
    void ImprimirMapaEspecial();
    // The listing run through ListagemEcra::Activa (row read once, refusals, run window);
    // false (with the touch message) when it does not exist or the operator may not run it.
    // Empty `parametros`: the screen's three.
    bool ActivaListagem(qint32 num, QVariantList parametros = {});
    // The chooser, or a request whose row is read already, through the screen's executor.
    void CorreListagem(const PedidoListagem &pedido);
    // The drawings of the current position at station `posto`: refused without a position
    // or without drawings, else listed.
    void VerDesenhosPosicao(qint32 posto);
    void MostrarDesenho(qint32 id);
    void ListarDesenhos(qint32 linha);

    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

    std::unique_ptr<Connection> m_cn;
    std::unique_ptr<ClsArkivEditSys> m_editorDocumentos;
    // The header, positions grid, touch pad and overlay.
    PainelPecaPos m_painel;
    // The list-screen pattern of the positions grid: its views (tool bar, combo, controller),
    // header and group sort, group change and grid keys. The controller is its.
    PadraoListaUi *m_padraoPosicoes = nullptr;
    cls2004ViewGrelha *m_vistaPosicoes = nullptr;
    QTimer m_timer1;

    bool m_ecraPronto = false;
    bool m_ocupado = false;
    qint16 m_opcaoLista = 0;
    qint16 m_mapaEspecial = 0;
    qint32 m_idLinhaActual = 0;

private:
    PadraoListaUi::Ecra m_ecraPosicoes;
};
