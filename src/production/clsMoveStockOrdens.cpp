// States of a production order: the transition table with its conditions, the new state
// with its audit row, and what each transition carries out on the order factor and on the
// order's phases.

#include "clsMoveStockProducao.h"
#include "ProducaoSql.h"

#include "base/clsControloLog.h"
#include "config/ConfigBase.h"
#include "config/Tarvo2004Rotinas.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QDate>

using namespace ProducaoSql;
using namespace StockSql;

namespace {

const QString TransicaoInvalida = QStringLiteral("Transição de Estado Inválida na Ordem de Produção.");
const QString JaEnviada = QStringLiteral("Ordem já enviada para produção");
const QString SoLancadas = QStringLiteral("Transição só autorizada quando todas as fases estão como lançadas.");

QString factorInvalido(double factor)
{
    return QStringLiteral("FACTOR ORDEM (= ") + QString::number(factor, 'g', 15) + QStringLiteral(") É INVÁLIDO");
}

// The phases of the order, as the subquery of an IN; the order is bound.
QString fasesDaOrdem()
{
    return QStringLiteral(" SELECT IdFase FROM ") + TbOrdemFase + QStringLiteral(" WHERE IdOrdem = ?");
}

} // namespace

// Runs three stages in order (validate the pair, store the new state with its audit row, then
// apply the pair's effects), each only when the one before it succeeded. Any error raised inside
// is reported under step 6003.
bool clsMoveStockProducao::MudaEstadoOrdem(qint32 EstadoActual, qint32 NovoEstado, qint32 IdOrdem, double Factor,
                                           const QDate &Data, bool ValorizacaoOpcional, bool SemControlo,
                                           bool IgnorarEnvio)
{
    LinhaStock &lin = m_Linha;
    return ComErroProducao(QStringLiteral("Falhar ao mudar o estado da ordem."), 6003, [&] {
        // The flag is only ever switched on here, never back off, so once a call passes
        // SemControlo the object keeps it for its later calls.
        if (SemControlo)
            m_SemControlo = true;
        m_ReferenciasInvalidas = false;
        // The date is kept as zero-padded ISO text for the SQL built later.
        m_DATA = Data.toString(QStringLiteral("yyyy-MM-dd"));
        RaiseOnBegin(3);
        RaiseOnExecute(QStringLiteral("Validar a alteração de estado."));
        bool ok = ValidaTransicaoOrdem(EstadoActual, NovoEstado, IdOrdem, IgnorarEnvio);
        if (ok) {
            RaiseOnExecute(QStringLiteral("Registar a alteração de estado."));
            ok = ActualizaEstadoOrdem(NovoEstado, IdOrdem);
        }
        if (ok)
            ok = efeitosTransicao(lin, EstadoActual, NovoEstado, IdOrdem, Factor, Data, ValorizacaoOpcional);
        // The stop event follows the begin event whether the stages succeeded or not.
        RaiseOnStop();
        return ok;
    });
}

bool clsMoveStockProducao::efeitosTransicao(LinhaStock &lin, qint32 EstadoActual, qint32 NovoEstado, qint32 IdOrdem,
                                            double Factor, const QDate &Data, bool ValorizacaoOpcional)
{
    // Both states become one two-digit key; for example, 3 -> 5 gives 35. ValidaTransicaoOrdem has
    // already kept both states within 0-6, so every key names one pair.
    const int par = EstadoActual * 10 + NovoEstado;
    switch (par) {
    // The references are checked before the circuit, and m_CircuitoErro is cleared when the
    // references fail. This lets the caller tell which of the two checks refused the order.
    case 1: // 0 -> 1: confirmation
        if (Factor <= 0) {
            m_MsgErro = factorInvalido(Factor);
            return false;
        }
        if (!ValidaReferenciasOrdem(IdOrdem)) {
            m_ReferenciasInvalidas = true;
            m_CircuitoErro = false;
            return false;
        }
        m_ReferenciasInvalidas = false;
        if (!VerificaCircuitoOrdem(IdOrdem)) {
            m_CircuitoErro = true;
            return false;
        }
        m_CircuitoErro = false;
        return AplicaFactorOrdem(IdOrdem, Factor);
    case 10: // 1 -> 0
        if (Factor <= 0) {
            m_MsgErro = factorInvalido(Factor);
            return false;
        }
        return RetiraFactorOrdem(IdOrdem, Factor);
    case 20: // 2 -> 0: back to launched only with the factor taken off and every phase reset
        if (Factor <= 0) {
            m_MsgErro = factorInvalido(Factor);
            return false;
        }
        if (!RetiraFactorOrdem(IdOrdem, Factor))
            return false;
        return ActualizaSituacaoFase(0, IdOrdem, true);
    // 3 -> 2: phases in situation 2 or 4 are cancelled one by one.
    case 32: return cancelaFasesEmProducao(lin, IdOrdem);
    // 3 -> 5, 3 -> 6 and 5 -> 3 all reach mudaFasesDaOrdem. There SituacaoFaseParaEstado chooses
    // each phase's new situation.
    case 35:
    case 36:
        RaiseOnExecute(QStringLiteral("Valorizar as Fases de Produção."));
        RaiseOnExecute(QStringLiteral("Pesquisa das fases da ordem de produção"));
        return mudaFasesDaOrdem(EstadoActual, NovoEstado, IdOrdem, Data, ValorizacaoOpcional);
    case 53:
        RaiseOnExecute(QStringLiteral("Recolocar as Fases em Produção."));
        return mudaFasesDaOrdem(EstadoActual, NovoEstado, IdOrdem, Data, ValorizacaoOpcional);
    // The other allowed pairs (0 -> 2, 1 -> 2, 1 -> 3, 3 -> 4, 4 -> 3, 6 -> 3) change only the
    // stored state.
    default: return true;
    }
}

// An order with no phases in situation 2 or 4 succeeds at once and posts no detail events.
bool clsMoveStockProducao::cancelaFasesEmProducao(LinhaStock &lin, qint32 IdOrdem)
{
    Recordset rs = m_AdoST->Query(QStringLiteral(" SELECT IdFase, SituacaoFase, Numfase FROM ") + TbOrdemFase +
                                      QStringLiteral(" WHERE SituacaoFase IN ( 2, 4 )AND IdOrdem = ?"),
                                  {Chave(IdOrdem)});
    if (rs.IsEmpty())
        return true;
    // Six detail steps are announced per phase; for example, 4 phases gives 24.
    RaiseOnBeginDetail(6 * rs.RecordCount());
    bool ok = true;
    // The loop tests ok before EOF, and the && chain stops at the first failing step. A failure in
    // one phase therefore skips its remaining steps and every later phase.
    for (; ok && !rs.IsEOF(); rs.MoveNext()) {
        const qint32 fase = qint32(rs.Int(QStringLiteral("IdFase")));
        ok = AnulaRestanteEmProducao(lin, fase) && AnulaReservaProducao(lin, fase) &&
            ActualizaSituacaoFase(3, fase, false);
    }
    RaiseOnStopDetail();
    return ok;
}

bool clsMoveStockProducao::mudaFasesDaOrdem(qint32 EstadoActual, qint32 NovoEstado, qint32 IdOrdem, const QDate &Data,
                                            bool ValorizacaoOpcional)
{
    // From state 5 only phases already in situation 5 are moved. From state 3 the phases in
    // production (2 or 4) are moved.
    const QString situacoes = EstadoActual == 5 ? QStringLiteral("( 5 )") : QStringLiteral("( 2, 4 )");
    Recordset rs = m_AdoST->Query(QStringLiteral(" SELECT IdFase, SituacaoFase, Numfase ") + QStringLiteral(" FROM ") +
                                      TbOrdemFase + QStringLiteral(" WHERE SituacaoFase IN ") + situacoes +
                                      QStringLiteral(" AND IdOrdem = ?"),
                                  {Chave(IdOrdem)});
    bool ok = true;
    if (!rs.IsEmpty()) {
        RaiseOnBeginDetail(6 * rs.RecordCount());
        for (; ok && !rs.IsEOF(); rs.MoveNext()) {
            const qint32 situacao = qint32(rs.Int(QStringLiteral("SituacaoFase")));
            // A phase whose target equals its present situation is left untouched.
            const qint32 alvo = SituacaoFaseParaEstado(NovoEstado, situacao);
            if (alvo != situacao)
                ok = MudaSituacaoFase(EstadoActual, situacao, alvo, qint32(rs.Int(QStringLiteral("Numfase"))),
                                      qint32(rs.Int(QStringLiteral("IdFase"))), IdOrdem, Data, true,
                                      ValorizacaoOpcional);
        }
    }
    RaiseOnStopDetail();
    return ok;
}

// Traces: 3 -> 5 turns phases at 2 or 4 into 5. 5 -> 3 turns phases at 5 into 2. 3 -> 6 turns
// every selected phase into 3. Any other new state, or state 2 with a phase not at 2, yields 9.
qint32 clsMoveStockProducao::SituacaoFaseParaEstado(qint32 NovoEstado, qint32 SituacaoActual)
{
    switch (NovoEstado) {
    case 2: return SituacaoActual == 2 ? 3 : 9;
    case 3: return 2;
    case 5: return SituacaoActual == 2 || SituacaoActual == 4 || SituacaoActual == 5 ? 5 : 3;
    case 6: return 3;
    default: return 9;
    }
}

bool clsMoveStockProducao::ValidaTransicaoOrdem(qint32 EstadoActual, qint32 NovoEstado, qint32 IdOrdem,
                                                bool IgnorarEnvio)
{
    // The result is taken from ok, not from what ComErroProducao returns. An error caught after ok
    // was set does not change it.
    bool ok = false;
    ComErroProducao(QStringLiteral("Falhar na transição de estado da ordem."), 6001, [&] {
        // The refusal text is set first so that every path that leaves ok false carries a message.
        // It is cleared only on success.
        m_MsgErro = TransicaoInvalida;
        // The table is keyed on both states as two digits: a state outside 0-6 would alias
        // an allowed pair ((0,12) reads as 1 -> 2) and be stored as it came.
        if (EstadoActual < 0 || EstadoActual > 6 || NovoEstado < 0 || NovoEstado > 6)
            return false;
        switch (EstadoActual * 10 + NovoEstado) {
        case 1: // 0 -> 1: the order is broken down into phases with input lines
            // Setting a column to itself changes no data. The affected-row count serves as an
            // existence test here, and the other checks below use the same form. A count above
            // zero means at least one phase of the order has input lines.
            ok = m_AdoST->Execute(QStringLiteral("UPDATE ") + TbOrdemFase_In +
                                      QStringLiteral(" SET Registo = Registo ") +
                                      QStringLiteral(" WHERE IdFase IN ( SELECT FF.IdFase FROM ") + TbOrdemFase +
                                      QStringLiteral(" AS FF INNER JOIN ") + TbOrdemProducao +
                                      QStringLiteral(" AS OP ON OP.IdOrdem = FF.IdOrdem WHERE OP.IdOrdem = ? )"),
                                  {Chave(IdOrdem)}) > 0;
            if (!ok)
                m_MsgErro = QStringLiteral("Ordem sem desdobramento ou dados na entrada");
            break;
        case 2:
        case 13:
        case 34:
        case 35:
        case 36:
        case 43: ok = true; break;
        // 1 -> 0 needs the order not yet sent (skipped when IgnorarEnvio) and all phases launched.
        // Short-circuiting means naoEnviada is not queried when IgnorarEnvio is set.
        case 10: ok = (IgnorarEnvio || naoEnviada(IdOrdem)) && FasesTodasLancadas(IdOrdem); break;
        case 12: ok = FasesTodasLancadas(IdOrdem); break;
        case 20: ok = naoEnviada(IdOrdem); break;
        case 32:
        case 53:
        // Leaving state 3, 5 or 6 this way is allowed only while the order has no stock movements
        // of entity type 4.
        case 63: ok = OrdemSemMovimentos(IdOrdem); break;
        default: break;
        }
        if (ok)
            m_MsgErro.clear();
        return ok;
    });
    return ok;
}

// A missing or null StatusOrdem counts as not sent. An order id with no row also passes.
bool clsMoveStockProducao::naoEnviada(qint32 IdOrdem)
{
    if (m_AdoST->Execute(QStringLiteral("UPDATE ") + TbOrdemProducao +
                             QStringLiteral(" SET StatusOrdem = StatusOrdem ") +
                             QStringLiteral(" WHERE IdOrdem = ? AND COALESCE(StatusOrdem,-1) = 1 "),
                         {Chave(IdOrdem)}) == 0)
        return true;
    m_MsgErro = JaEnviada;
    return false;
}

// Zero matching rows means no phase is in situations 1 to 5; this includes an order with no
// phases. If the query itself fails, SoLancadas replaces the message that the error handler left.
bool clsMoveStockProducao::FasesTodasLancadas(qint32 IdOrdem)
{
    bool todas = false;
    const bool correu = ComErroProducao(QStringLiteral("Falhar determinar situação das fases."), 6002, [&] {
        todas = m_AdoST->Execute(QStringLiteral(" UPDATE ") + TbOrdemFase + QStringLiteral(" SET ObsFase = ObsFase ") +
                                     QStringLiteral(" WHERE IdOrdem = ? AND SituacaoFase IN ( 1, 3, 5, 4, 2)"),
                                 {Chave(IdOrdem)}) == 0;
        return true;
    });
    if (!correu || !todas) {
        m_MsgErro = SoLancadas;
        return false;
    }
    return true;
}

bool clsMoveStockProducao::OrdemSemMovimentos(qint32 IdOrdem)
{
    // Any stock movement whose entity is this order, with type 4, refuses the transition.
    return ComErroProducao(QStringLiteral("Falhar pesquisar movimentos de stock da ordem."), 6101, [&] {
        if (m_AdoST->Execute(QStringLiteral("UPDATE ") + TbMovimento + QStringLiteral(" SET Registo = Registo ") +
                                 QStringLiteral(" WHERE IdEntidade = ? AND TipoEntMov = 4"),
                             {Chave(IdOrdem)}) == 0)
            return true;
        m_MsgErro = QStringLiteral("Ordem de Produção com Movimentos de Stock.");
        return false;
    });
}

bool clsMoveStockProducao::ActualizaEstadoOrdem(qint32 NovoEstado, qint32 IdOrdem)
{
    return ComErroProducao(QStringLiteral("Falhar ao actualizar estado da ordem."), 6005, [&] {
        // Only the finishing states 5 and 6 also stamp DtFimOrdem with the server's date.
        const QString fim = NovoEstado == 5 || NovoEstado == 6
            ? QStringLiteral(", DtFimOrdem = ") + Motor(*m_AdoST).ServerDateText()
            : QString();
        // No updated row, for example an unknown IdOrdem, fails the call before any audit row is
        // written.
        if (m_AdoST->Execute(QStringLiteral(" UPDATE ") + TbOrdemProducao + QStringLiteral(" SET EstadoOrdem = ?") +
                                 fim + QStringLiteral(" WHERE IdOrdem = ?"),
                             {Chave(NovoEstado), Chave(IdOrdem)}) < 1)
            return false;
        clsControloLog log(*m_AdoST, Contexto());
        // States are limited to 0-6 by the validation, so the narrowing to qint16 keeps the value.
        if (!log.LogOrdemProducao(qint16(NovoEstado), IdOrdem, Currency(), QStringLiteral("NOVO ESTADO"), QString())) {
            m_MsgErro = log.Message();
            return false;
        }
        return true;
    });
}

bool clsMoveStockProducao::ValidaReferenciasOrdem(qint32 IdOrdem)
{
    // A blank or whitespace-only setting turns the check off.
    const QString prefixo = ConfigGlobal().RefInvalida();
    if (prefixo.trimmed().isEmpty())
        return true;
    // The configured text, untrimmed, is a prefix of the references refused.
    if (m_AdoST->Execute(
            QStringLiteral(" UPDATE ") + TbOrdemFase_In + QStringLiteral(" SET Registo = Registo ") +
                QStringLiteral(" WHERE IdFase IN (") + fasesDaOrdem() + QStringLiteral(")") +
                QStringLiteral(" AND IdProduto IN ( SELECT IdProduto FROM ") + TbProduto + QStringLiteral(" WHERE ") +
                Motor(*m_AdoST).LikeNoCase(QStringLiteral("RefProduto"), QStringLiteral("?")) + QStringLiteral(" )"),
            {Chave(IdOrdem), TextoLigado(prefixo + QLatin1Char('%'))}) > 0) {
        m_MsgErro = QStringLiteral("Ordem de produção com referências inválidas.");
        return false;
    }
    return true;
}

bool clsMoveStockProducao::VerificaCircuitoOrdem(qint32 IdOrdem)
{
    // With m_Circuito off, orders are confirmed without a work circuit.
    if (!m_Circuito)
        return true;
    // A circuit: a route generated from a template, or route steps already there.
    if (m_AdoST->Execute(QStringLiteral("UPDATE ") + TbOrdemProducao + QStringLiteral(" SET Registo = Registo ") +
                             QStringLiteral(" WHERE IdOrdem = ? AND ( ( SetWorkOrdem = 1 AND IdWFL > 0 ) ") +
                             QStringLiteral(" OR EXISTS ( SELECT 1 FROM WorkOrdem WHERE WorkOrdem.IdOrdem = ? )) "),
                         {Chave(IdOrdem), Chave(IdOrdem)}) == 0) {
        m_MsgErro = QStringLiteral("Ordem de produção sem circuito de trabalho definido.");
        return false;
    }
    return true;
}
