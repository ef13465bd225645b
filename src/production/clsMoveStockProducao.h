#pragma once

#include "stock/clsMoveStock.h"

#include <functional>

class QDate;
class Recordset;

// The production side of the stock poster: the postings of production documents (entity
// kind 4), the states of production orders, the situations of their phases, the order
// factor and final outputs and the people and equipment time on a phase. It is the stock
// poster with these routines added, in the production library above stock and the document
// writers, because a phase valuation writes a production document. The stock side reaches
// the postings through the poster's virtual routines: Instala makes this class the poster
// that clsMoveStock::Novo creates (the document writers' poster), once at start-up.
class clsMoveStockProducao : public clsMoveStock
{
public:
    clsMoveStockProducao(Connection &AdoST, const ContextoTrabalho &contexto);
    ~clsMoveStockProducao() override;

    // Makes clsMoveStock::Novo create this class for the whole program. Called once by each
    // program (and test) that posts production documents, before it posts any.
    static void Instala();

    // ===== Production postings ==================================================================
    // (clsMoveStockProducao*.cpp) The postings of production documents (entity kind 4) and
    // the production order and phase changes. Every routine works on the current-line
    // properties (Entidade the production order, FaseControlo the phase, Produto, ArmazemID,
    // qt, DATA, ...), runs on AdoST inside the caller's transaction and answers false with
    // its text in MsgErro; an unexpected error goes through RegistaErroProducao.
public:
    // Order Entidade and phase FaseControlo into production: refuses an order in state 0, 2,
    // 4, 5 or 6 and a phase in situation 0, 3, 4 or 5 (unless SemControlo), logs the entry,
    // moves the order from 1 or 4 to 3 and the phase from 1 to 2 and then puts the phase's
    // planned outputs in production. EntrouProducao is true only when the phase entered
    // production in this call. True also when the phase already was in production.
    bool RegistarEntradaProducao(bool &EntrouProducao) { return RegistarEntradaProducao(m_Linha, EntrouProducao); }
    // The same for the order and phase of `lin`.
    bool RegistarEntradaProducao(LinhaStock &lin, bool &EntrouProducao);

    // The production postings of entity kind 4, reached from the stock side's posting and
    // undo of a line.
    bool LancaEntradaProducao(LinhaStock &lin) override;
    bool LancaSaidaProducao(LinhaStock &lin) override;
    using clsMoveStock::LancaEntradaProducao;
    using clsMoveStock::LancaSaidaProducao;

private:
    // The production error handler: MsgErro = Texto CR "(" Descricao ")" CR
    // "Processo da produção Nº " and Passo formatted "0000"; Erro = Passo; CancelarTudo.
    void RegistaErroProducao(const QString &Texto, qint16 Passo, const QString &Descricao);
    // Runs `corpo`; an error it does not handle itself goes to RegistaErroProducao with
    // Texto and Passo and the answer is false. A lost connection is registered, then passed on.
    bool ComErroProducao(const QString &Texto, qint16 Passo, const std::function<bool()> &corpo);
    // The six progress events; each does nothing when no listener is set.
    void RaiseOnBegin(qint32 passos);
    void RaiseOnExecute(const QString &texto);
    void RaiseOnStop();
    void RaiseOnBeginDetail(qint32 passos);
    void RaiseOnExecuteDetail(const QString &texto);
    void RaiseOnStopDetail();
    // Makes sure ArmProd holds (IdProduto, IdArmazem); warehouse 0 or less does nothing.
    // Inside a transaction the insert runs under a savepoint, so a refused insert leaves the
    // caller's transaction usable. False (step 8008) only when the row could not be made.
    bool GaranteArmazemProduto(qint32 IdArmazem, qint32 IdProduto);

    // Issue to and receipt from production, undone.
    bool AnulaSaidaProducao(LinhaStock &lin) override;
    bool AnulaEntradaProducao(LinhaStock &lin) override;
    using clsMoveStock::AnulaEntradaProducao;
    using clsMoveStock::AnulaSaidaProducao;

    // Phase input and output lines.
    bool RegistaFaseEntrada(LinhaStock &lin);
    bool RegistaFaseSaida(LinhaStock &lin);
    bool AnulaFaseEntrada(LinhaStock &lin);
    bool AnulaFaseSaida(LinhaStock &lin);
    // True when order IdOrdem is in state 3 and phase IdFase in situation 2.
    bool VerificaOrdemFaseEmProducao(qint32 IdOrdem, qint32 IdFase);
    // Consumes (or, with `anular`, gives back) `quantidade` of Produto on the output lines of
    // phase number `origem` of order Entidade: the internal consumption of an earlier
    // phase's part.
    bool ConsomeInterno(LinhaStock &lin, qint32 origem, Currency quantidade, bool anular);

    // Entering and leaving production.
    bool LancaQuantidadesEmProducao(LinhaStock &lin);
    // Refuses while phase FaseControlo shows production, consumption or time; otherwise
    // takes its planned outputs off the quantities in production. The caller changes the
    // phase's situation itself.
    bool RetiraFaseProducao(LinhaStock &lin);
    bool RetiraFaseProducao() { return RetiraFaseProducao(m_Linha); }
    bool AnulaQuantidadesEmProducao(LinhaStock &lin);
    // Adds (sinal +1) or subtracts (-1) the planned outputs of FaseControlo; the two texts
    // are the refusals for a phase without planned outputs and for a missing stock row.
    bool MoveQuantidadesEmProducao(LinhaStock &lin, int sinal, const QString &semSaidas, const QString &falha);

    // The tests reach the private routines of the production side through it.
    friend class clsMoveStockProducaoTeste;

    // ===== Production order states and phase situations ===========================================
    // (clsMoveStockOrdens.cpp, clsMoveStockFases.cpp, clsMoveStockFactor.cpp) Like the rest
    // of the production side: on AdoST inside the caller's transaction, false with MsgErro,
    // and a false result may leave earlier writes of the same call behind (the caller rolls
    // back).
public:
    // Moves production order IdOrdem from EstadoActual (as the caller knows it; not read)
    // to NovoEstado under the transition table, writes the state with its audit row and
    // carries out the transition: the factor on confirming (0 -> 1) and returning (1 -> 0,
    // 2 -> 0), the phases cancelled (3 -> 2, 3 -> 6), concluded and valued (3 -> 5) or
    // reopened (5 -> 3). Data dates the phase changes and valuation documents.
    // ValorizacaoOpcional lets a phase with nothing to value conclude; SemControlo true
    // turns the property on (never off); IgnorarEnvio lets 1 -> 0 through for a sent order.
    bool MudaEstadoOrdem(qint32 EstadoActual, qint32 NovoEstado, qint32 IdOrdem, double Factor, const QDate &Data,
                         bool ValorizacaoOpcional, bool SemControlo, bool IgnorarEnvio);
    // Moves phase IdFase of order IdOrdem from SituacaoActual (as the caller knows it) to
    // NovaSituacao, with what the move implies on reservations, the quantity in production,
    // valuation and the order's state. Interno (a call of the order state change) skips the
    // check, the operation's events and the order's state.
    bool MudaSituacaoFase(qint32 EstadoOrdem, qint32 SituacaoActual, qint32 NovaSituacao, qint32 NumFase, qint32 IdFase,
                          qint32 IdOrdem, const QDate &Data, bool Interno, bool ValorizacaoOpcional);
    // Every phase of the order to scheduled (1), in phase order, until one fails; dated with
    // the work date. An unexpected error outside the phase moves is thrown to the caller.
    bool AgendarTodasFases(qint32 &IdOrdem);
    // Every phase of the order from scheduled back to launched (0); refused unless every
    // phase is scheduled; true for an order without phases. Errors as AgendarTodasFases.
    bool MudaAgendadasLancadas(qint32 &IdOrdem);

private:
    // Order states.
    bool ValidaTransicaoOrdem(qint32 EstadoActual, qint32 NovoEstado, qint32 IdOrdem, bool IgnorarEnvio);
    bool OrdemSemMovimentos(qint32 IdOrdem);
    bool FasesTodasLancadas(qint32 IdOrdem);
    bool ActualizaEstadoOrdem(qint32 NovoEstado, qint32 IdOrdem);
    bool ValidaReferenciasOrdem(qint32 IdOrdem);
    bool VerificaCircuitoOrdem(qint32 IdOrdem);
    // 9: the phase is left as it is.
    static qint32 SituacaoFaseParaEstado(qint32 NovoEstado, qint32 SituacaoActual);
    bool naoEnviada(qint32 IdOrdem);
    bool efeitosTransicao(LinhaStock &lin, qint32 EstadoActual, qint32 NovoEstado, qint32 IdOrdem, double Factor,
                          const QDate &Data, bool ValorizacaoOpcional);
    bool cancelaFasesEmProducao(LinhaStock &lin, qint32 IdOrdem);
    bool mudaFasesDaOrdem(qint32 EstadoActual, qint32 NovoEstado, qint32 IdOrdem, const QDate &Data,
                          bool ValorizacaoOpcional);

    // Phase situations.
    bool ActualizaSituacaoFase(qint32 Situacao, qint32 Id, bool PorOrdem);
    bool AnulaRestanteEmProducao(LinhaStock &lin, qint32 IdFase);
    bool AnulaReservaProducao(LinhaStock &lin, qint32 IdFase);
    bool ValidaMudancaSituacao(qint32 EstadoOrdem, qint32 IdOrdem, qint32 SituacaoActual, qint32 NovaSituacao,
                               qint32 NumFase);
    // True (a refusal, text in MsgErro) when a later phase of the order fed by phase NumFase
    // is at situation Nivel or beyond, and also when the search itself fails.
    bool TemFasesDependentes(qint16 Nivel, qint32 NumFase, qint32 IdOrdem);
    bool ReservaParaProducao(LinhaStock &lin, qint32 IdFase);
    bool ValorizaFase(qint32 IdOrdem, qint32 IdFase, bool ValorizacaoObrigatoria);
    bool entraEmProducao(LinhaStock &lin, qint32 IdOrdem, qint32 IdFase);
    bool saiDeProducao(LinhaStock &lin, qint32 IdOrdem, qint32 IdFase, bool Interno);
    bool fechaFase(LinhaStock &lin, qint32 IdOrdem, qint32 IdFase, qint32 NovaSituacao, bool Interno,
                   bool ValorizacaoOpcional);
    bool movePorEntradas(LinhaStock &lin, qint32 IdFase, int sinal, const QString &falha, const QString &contexto,
                         qint16 passo);
    // Adds (sinal > 0) or takes off (guarded, never below zero) `quantidade` of the current
    // Produto and ArmazemID in `coluna` of Produto and ArmProd; true when both rows moved.
    bool moveQuantidadeProduto(LinhaStock &lin, const QString &coluna, int sinal, Currency quantidade);
    bool cadaFase(Recordset &rs, qint32 IdOrdem, qint32 nova);

    // Order factor and final outputs.
    bool AplicaFactorOrdem(qint32 IdOrdem, double Factor);
    bool RetiraFactorOrdem(qint32 IdOrdem, double Factor);
    bool GeraSaidasFinais(qint32 IdOrdem);
    bool RegistaConsumosInternos(qint32 IdOrdem);
    bool refazSaidasEConsumos(qint32 IdOrdem);

    // ===== People and equipment time on a phase ===================================================
    // (clsMoveStockRecursos.cpp) Real time on the people lines (OrdemFase_Pessoa) and the
    // equipment lines (OrdemFase_Equip) of a phase, kind 1. On AdoST inside the caller's
    // transaction; false with MsgErro, after which earlier writes of the call may remain
    // (the caller rolls back). A negative time is refused before anything is written.
public:
    // Puts order IdOrdem and phase IdFase into production (RegistarEntradaProducao, dated
    // Data) and adds Tempo to the real time of person IdPessoa and, when IdEquip is above 0,
    // of that equipment; a person or equipment without a line on the phase gets one
    // (numbered after the phase's last, user "SYS", the server's date).
    bool ActualizarRecursosPessoa(qint32 IdPessoa, qint32 IdOrdem, qint32 IdFase, const QDate &Data, qint32 IdEquip,
                                  Currency Tempo);
    // Takes Tempo off the person's line (and, when IdEquip is above 0, the equipment's) of a
    // phase in production; a line left with no planned or real figure goes. More time than
    // a line holds is refused.
    bool AnularRecursosPessoa(qint32 IdOrdem, qint32 IdFase, qint32 IdPessoa, qint32 IdEquip, Currency Tempo);
    // Takes Tempo off the equipment's line, whatever the state of the order; the arguments
    // are not changed.
    bool AnularRecursosEquipamentos(qint32 IdFase, qint32 &IdEquip, Currency &Tempo);

private:
    bool ActualizaTempoPessoa(qint32 IdPessoa, Currency Tempo);
    bool ActualizaTempoEquipamento(qint32 IdEquip, Currency Tempo);
    bool ActualizaTempoLinha(const QString &tabela, const QString &tipo, const QString &chave, qint32 IdRecurso,
                             const QString &zeraTemporarios, Currency Tempo);
    // True, with the refusal in MsgErro, when Tempo is below zero.
    bool recusaTempoNegativo(Currency Tempo);
};
