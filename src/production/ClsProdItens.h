#pragma once

#include "base/ContextoTrabalho.h"
#include "base/Currency.h"
#include "stock/clsMoveStock.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

class AcumuladosAdiados;
class ClsProdItensEventos;
class Connection;
class MovimentoProducao;
class Recordset;
struct ContagemEstados;

// The options of a ClsProdItens (below): how its registrations take what many terminals
// share. The defaults are the program's; tests and the load harness compare them with the
// written order.
struct OpcoesProdItens
{
    // ConcluirEProcessarStock registers the production first (true) or runs the two in
    // the written order.
    bool passosNoFim = true;
    // The shared stock totals of a registration wait for its end (AcumuladosAdiados), or
    // every statement runs at its turn.
    bool acumuladosNoFim = true;
    // A production registration reads its document types and production orders once
    // (LeiturasRegisto), or every read runs at its turn.
    bool leiturasGuardadas = true;
};

// The production work engine: the one class through which the terminal changes the work
// data of customer orders in production (route steps WorkOrdem, position items WorkPeca,
// piece items WorkPecaLinha, history WorkHist).
//
// The caller makes one engine per operation (or per dialog) on its open connection (AdoCn),
// begins a transaction on it, calls one operation and commits on true or rolls back on
// false. The engine never begins, commits or rolls back and never shows a
// window: every public operation answers true or false (PostoFinal a post id) and, on
// false, leaves a refusal text or "(ER)" + the operation's label + ":" + the error's
// description in Mensagem. The one error it throws is a lost connection (a DbError with
// IsConnectionLost()), with Mensagem set as for any error: it goes on to the caller's
// lost-connection path (the screen's guard, the main loop's restart). Operations do not
// clear Mensagem: after true it may hold an older text. After a database error the
// transaction may be unusable (PostgreSQL aborts it): the caller rolls back, as it does on
// every false.
//
// Concurrency: every registration first claims the order's route steps at the post with a
// no-op UPDATE, so that two terminals working on one order at one post take turns and
// every count of a roll-up sees the other's committed work; quantity bounds are guards in
// the WHERE of the UPDATE that changes the item, so of two registrations of the last
// pieces of one line exactly one gets through.
//
// Scratch copies: TabelaProduto and TabelaPecas name the work screen's copies of WorkPeca
// and WorkPecaLinha (plain identifiers, same columns). Each statement that changes the
// state or quantity of a position or piece line runs a second time on the copy, the same
// statement made for the copy's name; its row count is not checked.
//
// User-interface thread only.
class ClsProdItens
{
public:
    // The work screen's copies of WorkPeca and WorkPecaLinha (see above); empty: none.
    struct Copias
    {
        QString TabelaProduto;
        QString TabelaPecas;
    };
    using Opcoes = OpcoesProdItens;
    // `AdoCn` is the connection every statement runs on (borrowed; open before any
    // operation). `contexto` is the work context of every operation: its operator is the
    // history's and the routes' ControloUser, its work date dates the phase moves and the
    // production documents. A screen hands ContextoTrabalhoTerminal() and its copies.
    ClsProdItens(Connection &AdoCn, const ContextoTrabalho &contexto, const Copias &copias = {},
                 const Opcoes &opcoes = {});
    ~ClsProdItens();
    ClsProdItens(const ClsProdItens &) = delete;
    ClsProdItens &operator=(const ClsProdItens &) = delete;

    // True when ConcluirTodosProdutos found nothing open.
    bool Tudofeito() const { return m_tudoFeito; }
    // The refusal of a registration that would leave more of a position shipped than done.
    static QString TextoJaExpedido();
    // Runs "UPDATE tabela SET " + `resto` on `db`, then the same statement made for the
    // scratch copy named `copia` (when set; a plain name, or "#" and one, else it throws
    // RuntimeError): only the table updated changes, so a statement that reads another work
    // table (WorkPecaLinha beside WorkPeca) reads it on the copy's run too. Answers the rows
    // the first run changed.
    static int ActualizarComCopia(Connection &db, const QString &tabela, const QString &copia, const QString &resto,
                                  const QVariantList &valores);
    // The refusal of a reversal or a reopening whose history entry is no longer there: another
    // terminal corrected the same line first, and the operator is to look at it again.
    static QString TextoAlteradaNoutroTerminal();
    QString Mensagem() const { return m_mensagem; }
    void setMensagem(const QString &texto) { m_mensagem = texto; }
    Connection *AdoCn() const { return m_adoCn; }
    // Where the events go (borrowed; none by default).
    void setEventos(ClsProdItensEventos *eventos) { m_eventos = eventos; }
    const ContextoTrabalho &Contexto() const { return m_contexto; }

    // --- Putting work in line ------------------------------------------------------------
    // Every waiting item of the order at the post (type 0: its piece lines; otherwise its
    // positions), each line through ColocarEmLinha. False with "Não foi encontrada a
    // encomenda na Linha!" when nothing waits there.
    bool ColocarEncomendaLinha(qint32 idDoc, qint32 idWPT, qint16 tipo);
    // The waiting piece lines of a production group at a pieces-only post (tipo 0).
    bool ColocarGrupoPecasLinha(qint32 idGrp, qint32 idWPT, qint16 tipo);
    // The waiting positions of the orders of a production group at a post of type 3.
    bool ColocarGrupoPosicaoLinha(qint32 idGrupo, qint32 idWPT, qint16 tipo);
    // One order line (or, with idLinha 0 or less, the whole order) at one post: the route
    // steps there and the items of the line (type 0: every piece line of the order) that
    // are still waiting go in line. Items that are in line, registered or annulled keep
    // their state.
    bool ColocarEmLinha(qint32 idDoc, qint32 idLinha, qint16 tipo, qint32 idWPT);

    // --- Registration --------------------------------------------------------------------
    // Operations: 0 annul, 1 add `quantidade` (negative: reverse the history entry
    // idHistorico of that quantity), 2 reopen (idHistorico: the annulment entry). The line
    // must belong to the order, post and position given (position 0: to the group given).
    // The position then takes its state and its done quantity from its lines: the units
    // whose every piece not annulled is done (whole units for a whole quantity).
    bool RegistarPecaPeca(qint32 idWPeca, qint32 idGrp, qint32 idDoc, qint32 idWPT, qint32 idWPecaLin, qint16 operacao,
                          Currency quantidade, qint32 idHistorico);
    // The same for a position (found by its line, post, id and order).
    //
    // Both refuse with TextoJaExpedido() any operation that lowers what the position has
    // done (an annulment, a reopening at a station of pieces, a quantity taken off) below
    // what a shipping station's copy of its line (Origem 2) has shipped: what has left the
    // plant was made. An annulled position counts as nothing done.
    bool RegistarPoduto(qint32 idDoc, qint32 idLinha, qint32 idWPT, qint32 idWPeca, qint16 operacao,
                        Currency quantidade, qint32 idHistorico);
    // The shipping variant: history, quantity, state and shipping date of the position
    // (found by line, post and id; the order is not used); no route step, no next post.
    bool RegistoSimplesProduto(qint32 idDoc, qint32 idLinha, qint32 idWPT, qint32 idWPeca, qint16 operacao,
                               Currency quantidade, qint32 idHistorico);

    // --- Concluding all ------------------------------------------------------------------
    // The open piece lines (0, 1) of a group (idGrp >= 1), of an order at a pieces-only
    // post (idLinha < 1) or of an order line's position, each with its remaining quantity.
    bool ConcluirTodasPecas(qint32 idGrp, qint32 idDoc, qint32 idLinha, qint32 idWPT);
    // The open positions (-1, 0, 1; types 2 and 3) of an order or of a production group.
    bool ConcluirTodosProdutos(qint32 id, qint32 idWPT, bool grupo, bool expedicao);

    // --- Final station -------------------------------------------------------------------
    // The post of the last step of the order's routes: 0 without steps, -1 after an error.
    qint32 PostoFinal(qint32 idDoc);

    // --- Order changes -------------------------------------------------------------------
    // Each statement takes effect in the caller's transaction; the order-change dialog
    // runs the three in one (see AlteracaoEncomenda.h).
    bool AlterarPrioEncomenda(qint32 idDoc, qint32 idPrio);
    bool AlterarDataEncomenda(qint32 idDoc, const QDate &data);
    // Kind 0 priority, 2 delivery date and priority, anything else delivery date.
    bool RegistarLogAlteracao(qint32 idDoc, qint16 tipo);

    // --- Sending to production -----------------------------------------------------------
    // Every customer order of a production group, each whole; nothing is generated unless
    // every order can be marked sent. ActivoGrupo becomes 2.
    bool ColocarGrupo(qint32 idGrupo, qint32 idPrio);
    // The whole order (every production order confirmed, none sent) or, with `toda` false,
    // only the lines whose production orders are confirmed and not yet sent.
    bool ColocarEncomenda(qint32 idDoc, qint32 idPrio, bool toda);
    // One order line; `idGrupo` is set to 0.
    bool ColocarPosicao(qint32 &idGrupo, qint32 idDoc, qint32 idLinha);
    // Clears and regenerates all the work of the order; checks and marks nothing.
    bool EnvioDaEncomenda(qint32 idGrupo, qint32 idDoc, qint32 idPrio);
    // True when no production order of the order is marked sent.
    bool FoiEnviada(qint32 idDoc);

    // --- Direct orders -------------------------------------------------------------------
    // An order without production orders or produced products: one waiting item per line
    // at the position-only post named in the line's cost centre.
    bool EnvioDirectoEncomenda(qint32 idDoc, qint32 idPrio);
    bool RemoverEncomendaDirecta(qint32 idDoc);

    // --- Withdrawal ----------------------------------------------------------------------
    bool RetirarEncomenda(qint32 idDoc);
    bool LimparPosicao(qint32 idGrupo, qint32 idDoc, qint32 idLinha);
    // The highest work priority of the order's production orders; 0 or less when none,
    // -1 after an error.
    qint32 GetPrioridade(qint32 idDoc);

    // --- Production registration ---------------------------------------------------------
    // For every production order of the customer order in production (state 3) with output
    // still to enter: the consumption of its inputs still to consume and the entry of the
    // whole missing output, written and posted, and the production order concluded (3 -> 5);
    // documents and changes dated `data`. A production order whose position is annulled at
    // the last station of its route is left out (not made: nothing entered, still 3). Stops at the first failure, whose text is left in
    // Mensagem; the caller then rolls back everything. The documents' numbers are taken
    // last, all together (NumeracaoAdiada): the caller should commit right after a true.
    bool ProcessarStockEncomenda(qint32 idDoc, const QDate &data);
    // The final post's conclusion with its production: ConcluirTodosProdutos of the order
    // at the post (nothing left open counts as concluded), then ProcessarStockEncomenda,
    // with their result, rows, figures and texts. In a transaction it holds the order's
    // steps at the post only from the end of the production registration to the commit.
    bool ConcluirEProcessarStock(qint32 idDoc, qint32 idWPT, const QDate &data);
    // Claims the order's production orders in production (state 3), in the order of their
    // ids. ConcluirEProcessarStock claims them before the order's steps at the post; a caller
    // that claims those steps first in the same transaction (putting the order in line at
    // the post) claims the production orders before, so that two conclusions of one order
    // never hold one each while waiting for the other's. False, with Mensagem, on a
    // database error.
    bool ReservarOrdensEmProducao(qint32 idDoc);

private:
    // One production order: `quantidade` entered (negative: the whole missing quantity,
    // which it then receives); the order is concluded when the whole output has entered.
    bool RegistarProducao(qint32 idOrdem, Currency &quantidade, const QDate &data);
    // ProcessarStockEncomenda, with `antesDosTotais` (when set) run after the last
    // production order and before the shared totals and the numbers are taken.
    bool processarStock(qint32 idDoc, const QDate &data, const std::function<bool()> &antesDosTotais);
    void reservarOrdensEmProducao(qint32 idDoc);

    // Sending (one file), generation and cut-list pieces (another).
    bool ColocarEncomendaToda(qint32 idDoc, qint32 idPrio);
    bool ColocarParteEncomenda(qint32 idDoc, qint32 idPrio);
    bool EnviarParteEncomenda(qint32 idGrupo, qint32 idDoc, qint32 idPrio);
    bool EnviarPosicao(qint32 idDoc, qint32 idLinha);
    bool GerarTrabalhosPosicao(qint32 idGrupo, qint32 idDoc, qint32 idLinha);
    bool MarcarOrdensEnviadas(qint32 idDoc, qint32 idPrio);
    bool MarcarParteEnviada(qint32 idDoc, qint32 idPrio);
    bool RegistarLogProducao(qint32 idDoc);
    bool VerificarEncomendaDirecta(qint32 idDoc, qint32 idPrio);
    bool VerificarEncomendaProcessada(qint32 idDoc);
    bool VerificarRemocao(qint32 idDoc);
    bool LimparTabelasApoio(qint32 idDoc, qint32 idLinha);
    bool LimparWorkOrdem(qint32 idDoc, qint32 idLinha);
    bool RemoverLinhasDirectas(qint32 idDoc);
    bool GerarWorkOrdem(qint32 idDoc, qint32 idLinha);
    bool GerarDescritivos(qint32 idDoc);
    bool GerarResumoTrabalho(qint32 idGrupo, qint32 idDoc, qint32 idLinha);
    bool GerarPosicao(qint32 idDoc, qint32 idWPT, qint16 tipo, qint32 idLinha, qint32 &idWPeca);
    bool GerarLinhasDirectas(qint32 idDoc, qint32 idPrio, bool directa);
    bool GerarResumoPecas(qint32 idGrupo, qint32 idDoc, qint32 idLinha, qint32 idWPT, qint16 tipo, qint32 ctrCol,
                          qint32 tipoFiltro, const QString &filtro, bool incAss, qint32 idWPeca, bool soResumo);
    bool ResumoPecasAlterar(qint32 idGrupo, qint32 idDoc, qint32 idLinha, bool remover);
    // "SELECT IdOrdem FROM OrdemProducao ..." of the order's (line's) production orders for
    // customer orders, with its values appended to `valores`.
    static QString ordensDaEncomenda(qint32 idDoc, qint32 idLinha, QVariantList &valores);
    // The statement's name for a scratch table of this connection.
    QString tabelaTemporaria(const char *nome);
    void recriarTemporaria(const char *nome, const QString &colunas);

    bool ColocarOrdensProducao(qint32 idGrupo, qint32 idDoc);
    // Puts in line, one after the other, the (order, line, type, post) rows of a finder.
    bool colocarEncontradas(const QString &sql, const QVariantList &valores, const char *rotulo, const QString &nenhuma,
                            bool encomendaToda);
    // Counts the open items of `filtro` (alias W of `tabela`), announces them and hands each
    // row with its remaining quantity to `registar` until one fails. `nenhum` is set when
    // there is none, which is refused with `textoNenhum`.
    bool concluirTodos(const QString &tabela, const QString &colunas, const QString &filtro,
                       const QVariantList &valores, const QString &campoId, const QString &textoNenhum, bool &nenhum,
                       const std::function<bool(const Recordset &, Currency)> &registar);
    bool AvancarPostoSeguinte(qint32 idDoc, qint32 idWPT);

    // The stock poster's progress texts, relayed as event 3.
    void objMov_OnExecute(const QString &texto);
    void objMov_OnExecuteDetail(const QString &texto);
    void objMov_OnMessagem(const QString &texto);
    class RelayMov : public clsMoveStockEventos
    {
    public:
        explicit RelayMov(ClsProdItens &motor)
            : m_motor(motor)
        {
        }
        void OnExecute(QString &texto) override { m_motor.objMov_OnExecute(texto); }
        void OnExecuteDetail(QString &texto) override { m_motor.objMov_OnExecuteDetail(texto); }
        void OnMessagem(QString &texto) override { m_motor.objMov_OnMessagem(texto); }

    private:
        ClsProdItens &m_motor;
    };

    // Registration stages shared by the piece-line and position variants.
    bool ordensEmProducao(qint32 idDoc, const QString &recusa);
    void reservarPosto(qint32 idDoc, qint32 idWPT);
    // The same claim before concluding all, of an order's or a production group's steps.
    void reservarConclusao(qint32 id, qint32 idWPT, bool grupo);
    // Claims the steps at the post of the production orders `ordens` selects (one IdOrdem
    // column, one parameter), one production order at a time in the order of their ids.
    // Steps claimed once in the caller's transaction stay claimed to its end: a claim made
    // again in the same transaction (concluding all registers line after line) sends nothing.
    void reservarPassos(qint32 idWPT, const QString &ordens, qint32 id);
    bool manterHistorico(qint16 tipoWHT, qint32 idTipo, qint16 operacao, Currency quantidade, qint32 idHistorico);
    bool actualizarPecaLinha(qint32 idWPeca, qint32 idGrp, qint32 idDoc, qint32 idWPT, qint32 idWPecaLin,
                             qint16 operacao, Currency quantidade);
    // The position's done quantity from its piece lines (see the definition).
    Currency feitoDasPecas(qint32 idWPeca);
    bool actualizarSuperiores(qint32 idWPeca, qint32 idGrp, qint32 idDoc, qint32 idWPT, qint32 idWPecaLin);
    // What the position has done as the shipping station counts it (nothing when annulled),
    // when the operation may lower it; none otherwise.
    std::optional<Currency> feitoAntesDeBaixar(qint32 idWPeca, qint16 operacao, Currency quantidade);
    // False with TextoJaExpedido() when the position has done less than `antes` and less
    // than a shipping station's copy of its line has shipped.
    bool naoAbaixoDoExpedido(qint32 idWPeca, const std::optional<Currency> &antes);
    bool registarPoduto(qint32 idDoc, qint32 idLinha, qint32 idWPT, qint32 idWPeca, qint16 operacao,
                        Currency quantidade, qint32 idHistorico);
    // The shared totals (Produto, ArmProd) a registration or a conclusion moves wait for
    // its end (an AcumuladosAdiados made at its start, which an outer one on the connection
    // leaves inactive): there they are claimed in key order and run. False with the first
    // refusal's text in Mensagem.
    bool fecharAcumulados(AcumuladosAdiados &acumulados);
    bool actualizarPosicao(qint32 idDoc, qint32 idLinha, qint32 idWPT, qint32 idWPeca, qint16 operacao,
                           Currency quantidade, bool expedicao);
    bool postoCompleto(const QString &tabela, qint32 idDoc, qint32 idWPT);
    ContagemEstados contarEstados(const QString &filtro, const QVariantList &valores);

    // Statement helpers.
    Connection &db();
    int executar(const QString &sql, const QVariantList &valores = {});
    // Runs "UPDATE tabela SET " + `resto`, then the same on the scratch copy named `copia`
    // (when set), answering the first's rows changed.
    int actualizarComCopia(const QString &tabela, const QString &copia, const QString &resto,
                           const QVariantList &valores);
    qint64 contar(const QString &sql, const QVariantList &valores);
    bool recusa(const QString &texto);
    bool erro(const char *rotulo, const std::exception &e);

    ClsProdItensEventos &eventos();

    Connection *const m_adoCn;
    ClsProdItensEventos *m_eventos = nullptr;
    const ContextoTrabalho m_contexto;
    QString m_mensagem;
    const QString m_tabelaProduto;
    const QString m_tabelaPecas;
    const Opcoes m_opcoes;
    bool m_tudoFeito = false;
    RelayMov m_relayMov {*this};
    std::unique_ptr<MovimentoProducao> m_objMov;
    // The claims of the transaction numbered m_transaccaoReservas on the connection.
    QSet<QString> m_reservas;
    quint64 m_transaccaoReservas = 0;
};
