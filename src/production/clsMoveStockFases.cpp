// Situations of the phases of a production order: scheduling (reserving the open external
// inputs), entering and leaving production, cancelling and concluding (the unproduced
// remainder out of production, the reservation released, the phase valued and dated, the
// order concluded with its last open phase), and the whole-order variants.

#include "clsMoveStockProducao.h"
#include "ProducaoSql.h"
#include "stock/AcumuladosAdiados.h"

#include "base/MV2004RotinasBase.h"
#include "config/ConfigBase.h"
#include "config/Tarvo2004Rotinas.h"
#include "documents/Cls2004Numeracao.h"
#include "writers/production/ClsAutoDocProd.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QDate>

using namespace ProducaoSql;
using namespace StockSql;

namespace {

// Message for the '1' refusals of the transition table.
const QString InvalidaSituacao = QStringLiteral("Operação inválida para a Situação actual da Fase.");
// Message for the '2' refusals and for a phase already in situation 3 or 5.
const QString SituacaoNaoPermite = QStringLiteral("FASE EM SITUAÇÃO QUE NÃO LHE PERMITE ESTA OPERAÇÃO.");

} // namespace

// --- One phase ---------------------------------------------------------------------------------

bool clsMoveStockProducao::MudaSituacaoFase(qint32 EstadoOrdem, qint32 SituacaoActual, qint32 NovaSituacao,
                                            qint32 NumFase, qint32 IdFase, qint32 IdOrdem, const QDate &Data,
                                            bool Interno, bool ValorizacaoOpcional)
{
    // m_Linha is shared with every helper called below. Each writes its order, phase, product and
    // warehouse into it, so it ends holding the last line worked.
    LinhaStock &lin = m_Linha;
    return ComErroProducao(QStringLiteral("Falhar ao alterar situação da fase."), 6007, [&] {
        // The text date is later written as the phase's real end date and given to the valuation
        // writer.
        m_DATA = Data.toString(QStringLiteral("yyyy-MM-dd"));
        // Interno skips both the validation and the progress events.
        if (!Interno) {
            RaiseOnBegin(3);
            RaiseOnExecute(QStringLiteral("Validar a mudança de estado."));
            if (!ValidaMudancaSituacao(EstadoOrdem, IdOrdem, SituacaoActual, NovaSituacao, NumFase)) {
                RaiseOnStop();
                return false;
            }
        }
        bool ok = true;
        // Only the listed moves have effects. Any other pair leaves ok true, so the new situation
        // is still written. The exception is situation 0, where any target but 1 fails.
        switch (SituacaoActual) {
        // Example: 0 to 1 reserves each open external input.
        case 0: ok = NovaSituacao == 1 && ReservaParaProducao(lin, IdFase); break;
        case 1:
            // Back to launched or to 3 releases the reservation. Going to 2 keeps it.
            if (NovaSituacao == 0 || NovaSituacao == 3) {
                ok = AnulaReservaProducao(lin, IdFase);
            } else if (NovaSituacao == 2) {
                ok = entraEmProducao(lin, IdOrdem, IdFase);
            }
            break;
        case 2:
        case 4:
            // This refusal sets its own message, independent of ValidaMudancaSituacao.
            if (NovaSituacao == 0) {
                m_MsgErro = QStringLiteral("Alteraçao de situação inválida.");
                ok = false;
            } else if (NovaSituacao == 1) {
                ok = saiDeProducao(lin, IdOrdem, IdFase, Interno);
            } else if (NovaSituacao == 3 || NovaSituacao == 5) {
                ok = fechaFase(lin, IdOrdem, IdFase, NovaSituacao, Interno, ValorizacaoOpcional);
            }
            break;
        case 5:
            // Validation refuses every move out of 5, so this re-entry runs only when Interno. It
            // reserves again before entering production.
            ok = NovaSituacao == 2 && ReservaParaProducao(lin, IdFase) && entraEmProducao(lin, IdOrdem, IdFase);
            break;
        default: break;
        }
        if (!Interno)
            RaiseOnExecute(QStringLiteral("Actualizar Situaçao da Fase."));
        // The phase's own situation is written last, after every other effect of the move.
        if (ok)
            ok = ActualizaSituacaoFase(NovaSituacao, IdFase, false);
        if (!Interno)
            RaiseOnStop();
        return ok;
    });
}

bool clsMoveStockProducao::entraEmProducao(LinhaStock &lin, qint32 IdOrdem, qint32 IdFase)
{
    // The order and phase are set on the line before the entry is registered. Whether anything was
    // entered is not looked at.
    lin.Entidade = IdOrdem;
    lin.FaseControlo = IdFase;
    bool entrou = false;
    return RegistarEntradaProducao(lin, entrou);
}

bool clsMoveStockProducao::saiDeProducao(LinhaStock &lin, qint32 IdOrdem, qint32 IdFase, bool Interno)
{
    lin.Entidade = IdOrdem;
    lin.FaseControlo = IdFase;
    if (!RetiraFaseProducao(lin))
        return false;
    // With no other phase still launched or scheduled, the order leaves production too.
    if (!Interno &&
        m_AdoST->Execute(QStringLiteral("UPDATE ") + TbOrdemFase + QStringLiteral(" Set Registo = Registo ") +
                             QStringLiteral(" WHERE IdOrdem = ? AND IdFase <> ? AND SituacaoFase IN (0, 1) "),
                         {Chave(IdOrdem), Chave(IdFase)}) == 0)
        m_AdoST->Execute(QStringLiteral("UPDATE ") + TbOrdemProducao +
                             QStringLiteral(" SET EstadoOrdem = 1  WHERE IdOrdem = ?"),
                         {Chave(IdOrdem)});
    return true;
}

bool clsMoveStockProducao::fechaFase(LinhaStock &lin, qint32 IdOrdem, qint32 IdFase, qint32 NovaSituacao, bool Interno,
                                     bool ValorizacaoOpcional)
{
    // Steps run in order: the unproduced remainder, the reservation, the valuation, then the end
    // date. Any failure stops before the situation is written.
    if (!Interno)
        RaiseOnBeginDetail(5);
    RaiseOnExecuteDetail(QStringLiteral("Anular Quantidades em produção"));
    if (!AnulaRestanteEmProducao(lin, IdFase) || !AnulaReservaProducao(lin, IdFase))
        return false;
    // A cancellation accepts a valuation that finds nothing to value.
    if (!ValorizaFase(IdOrdem, IdFase, NovaSituacao == 5 && !ValorizacaoOpcional))
        return false;
    RaiseOnExecuteDetail(QStringLiteral("Registar data da Produção"));
    // Exactly one phase row must take the date.
    if (m_AdoST->Execute(QStringLiteral(" UPDATE ") + TbOrdemFase +
                             QStringLiteral(" SET DtRealFimfase = ? WHERE IdFase = ?"),
                         {TextoLigado(m_DATA), Chave(IdFase)}) != 1) {
        m_MsgErro = QStringLiteral("FALHA AO ACTUALIZAR DATA CONCLUSÃO FASE");
        return false;
    }
    // Internal moves never conclude the order.
    if (Interno)
        return true;
    const QString ordemDaFase =
        QStringLiteral(" (SELECT IdOrdem FROM ") + TbOrdemFase + QStringLiteral(" WHERE IdFase = ?)");
    // Another no-op update counts the order's other phases still open (0, 1, 2 or 4). One found
    // leaves the order as it is.
    if (m_AdoST->Execute(QStringLiteral(" UPDATE ") + TbOrdemFase + QStringLiteral(" SET ObsFase = ObsFase ") +
                             QStringLiteral(" WHERE IdOrdem IN ") + ordemDaFase +
                             QStringLiteral(" AND SituacaoFase IN (0,1,2,4) AND IdFase <> ?"),
                         {Chave(IdFase), Chave(IdFase)}) > 0)
        return true;
    // The last open phase closed: the order is concluded (no audit row here).
    if (m_AdoST->Execute(QStringLiteral(" UPDATE ") + TbOrdemProducao + QStringLiteral(" SET EstadoOrdem = 5 ") +
                             QStringLiteral(", DtFimOrdem = ") + Motor(*m_AdoST).ServerDateText() +
                             QStringLiteral(" WHERE IdOrdem IN ") + ordemDaFase,
                         {Chave(IdFase)}) != 1) {
        m_MsgErro = QStringLiteral("FALHA AO ACTUALIZAR ESTADO ORDEM");
        return false;
    }
    return true;
}

bool clsMoveStockProducao::ValidaMudancaSituacao(qint32 EstadoOrdem, qint32 IdOrdem, qint32 SituacaoActual,
                                                 qint32 NovaSituacao, qint32 NumFase)
{
    // The order must be in state 1 or 3. An order state outside 0 to 6, or a new situation outside
    // 0 to 5, is refused with an empty message.
    return ComErroProducao(QStringLiteral("Falhar ao alterar situação da fase."), 6008, [&] {
        m_MsgErro.clear();
        if (EstadoOrdem != 1 && EstadoOrdem != 3) {
            if (EstadoOrdem >= 0 && EstadoOrdem <= 6)
                m_MsgErro = QStringLiteral("Operação inválida face ao estado actual da Ordem.");
            return false;
        }
        if (SituacaoActual < 0 || SituacaoActual > 5) {
            m_MsgErro = QStringLiteral("Situação inválida na Fase.");
            return false;
        }
        if (SituacaoActual == 3 || SituacaoActual == 5) {
            m_MsgErro = SituacaoNaoPermite;
            return false;
        }
        if (NovaSituacao < 0 || NovaSituacao > 5)
            return false;
        // Rows: current situation 0, 1, 2, (3), 4; columns: the new situation. 'p' passes,
        // 'd' passes when no later phase fed by this one is at the level, '1' and '2' are the
        // two refusals.
        static const char *const regras[] = {"1p1111", "d2pp22", "2p2pdp", "222222", "2ppp2p"};
        const char r = regras[SituacaoActual][NovaSituacao];
        if (r == 'p')
            return true;
        if (r == 'd')
            return !TemFasesDependentes(SituacaoActual == 1 ? 1 : 4, NumFase, IdOrdem);
        m_MsgErro = r == '1' ? InvalidaSituacao : SituacaoNaoPermite;
        return false;
    });
}

// Looks for inputs of the same order whose Origem is this phase's number and whose phase is at
// situation Nivel or above.
bool clsMoveStockProducao::TemFasesDependentes(qint16 Nivel, qint32 NumFase, qint32 IdOrdem)
{
    m_MsgErro.clear();
    // Starting at true makes a failed query count as a dependency. The lambda always reports
    // success, so only tem carries the result.
    bool tem = true;
    // A search that fails cannot show that no later phase depends on this one: the move
    // is refused with the error's text rather than let through.
    ComErroProducao(QStringLiteral("Falha pesquisar dependências."), 6014, [&] {
        Recordset rs = m_AdoST->Query(
            QStringLiteral(" SELECT ") + TbOrdemFase_In + QStringLiteral(".IdFase FROM ") + TbOrdemFase_In +
                QStringLiteral(" LEFT JOIN ") + TbOrdemFase + QStringLiteral(" ON ") + TbOrdemFase_In +
                QStringLiteral(".IdFase = ") + TbOrdemFase + QStringLiteral(".IdFase ") + QStringLiteral(" WHERE ") +
                TbOrdemFase_In + QStringLiteral(".Origem = ? AND ") + TbOrdemFase +
                QStringLiteral(".SituacaoFase >= ? AND ") + TbOrdemFase_In + QStringLiteral(".IdFase IN  (") +
                QStringLiteral(" SELECT IdFase FROM ") + TbOrdemFase + QStringLiteral(" WHERE IdOrdem = ?) "),
            {Chave(NumFase), Chave(Nivel), Chave(IdOrdem)});
        tem = !rs.IsEmpty();
        if (tem)
            m_MsgErro = QStringLiteral("SAÍDAS DESTA FASE SÃO ENTRADAS DE FASE(S) SEGUINTE(S).");
        return true;
    });
    return tem;
}

// --- Reservations and the quantity in production ---------------------------------------------

namespace {

// The phase's external stock inputs with a quantity planned.
Recordset entradasExternas(Connection &db, qint32 idFase)
{
    // Origem = 0 keeps inputs taken from stock. ABS makes a flag of -1 exclude a line just as 1
    // does.
    return db.Query(QStringLiteral(" SELECT IdProduto, IdArmazem, Qt, QtReal ") + QStringLiteral(" FROM ") +
                        TbOrdemFase_In + QStringLiteral(" WHERE Origem = 0 AND Qt > 0 AND IdFase = ?") +
                        QStringLiteral(" AND ABS(NCatFaseIn) = 0 AND ABS(OffStFaseIN) = 0 "),
                    {Chave(idFase)});
}

} // namespace

// Adds each input's open quantity to the reserved-for-production figures (sign +1).
bool clsMoveStockProducao::ReservaParaProducao(LinhaStock &lin, qint32 IdFase)
{
    return movePorEntradas(lin, IdFase, 1, QStringLiteral("FALHA AO LANÇAR QUANTIDADES RESERVADAS PARA PRODUÇÃO"),
                           QStringLiteral("Falha ao agendar fase."), 6015);
}

bool clsMoveStockProducao::AnulaReservaProducao(LinhaStock &lin, qint32 IdFase)
{
    // The inputs are taken back on a line of their own: the caller's product and warehouse
    // stay as they are.
    LinhaStock entradas = lin;
    const bool ok =
        movePorEntradas(entradas, IdFase, -1, QStringLiteral("FALHA AO ANULAR QUANTIDADES RESERVADAS PARA PRODUÇÃO"),
                        QStringLiteral("Falha ao anular agendamento da fase."), 6016);
    // Only the phase is written back to the caller's line.
    lin.FaseControlo = IdFase;
    return ok;
}

bool clsMoveStockProducao::movePorEntradas(LinhaStock &lin, qint32 IdFase, int sinal, const QString &falha,
                                           const QString &contexto, qint16 passo)
{
    return ComErroProducao(contexto, passo, [&] {
        lin.FaseControlo = IdFase;
        bool ok = true;
        Recordset rs = entradasExternas(*m_AdoST, IdFase);
        for (; !rs.IsEOF(); rs.MoveNext()) {
            lin.Produto = qint32(rs.Int(QStringLiteral("IdProduto")));
            lin.ArmazemID = qint32(rs.Int(QStringLiteral("IdArmazem")));
            // Open quantity = planned minus real. Example: Qt 10, QtReal 4 moves 6. QtReal 10 or
            // more skips the line.
            const Currency aberto =
                TextoParaValor(rs.Text(QStringLiteral("Qt"))) - TextoParaValor(rs.Text(QStringLiteral("QtReal")));
            if (aberto <= Currency())
                continue;
            // A failed line does not stop the others; the caller rolls back on false.
            if (!moveQuantidadeProduto(lin, QStringLiteral("QtResProdProduto"), sinal, aberto)) {
                m_MsgErro = falha;
                ok = false;
            }
        }
        return ok;
    });
}

// Applies one signed quantity to the same column of the product and of its product-warehouse row.
// Success needs the two updates to change two rows in all.
bool clsMoveStockProducao::moveQuantidadeProduto(LinhaStock &lin, const QString &coluna, int sinal, Currency quantidade)
{
    GaranteArmazemProduto(lin.ArmazemID, lin.Produto);
    // Its count decides at once: what waits for the end of a registration runs first.
    AcumuladosAdiados::Descarrega(*m_AdoST, lin.Produto);
    const QVariant q = Quantia(quantidade);
    // Taking off never leaves the shared figure below zero.
    const Frase guarda =
        sinal < 0 ? Frase {QStringLiteral(" AND ") + R4(coluna) + QStringLiteral(" >= ?"), {q}} : Frase();
    const Frase muda {QStringLiteral(" SET ") + coluna + QStringLiteral(" = ") + coluna +
                          (sinal < 0 ? QStringLiteral(" - ?") : QStringLiteral(" + ?")),
                      {q}};
    const int linhas = Executa(*m_AdoST,
                               Frase {QStringLiteral(" UPDATE ") + TbProduto} + muda +
                                   Frase {QStringLiteral(" WHERE IdProduto = ?"), {Chave(lin.Produto)}} + guarda) +
        Executa(*m_AdoST,
                Frase {QStringLiteral(" UPDATE ") + TbArmProd} + muda +
                    Frase {QStringLiteral(" WHERE Idproduto = ? AND IdArmazem = ?"),
                           {Chave(lin.Produto), Chave(lin.ArmazemID)}} +
                    guarda);
    return linhas == 2;
}

// Takes each output line's unproduced remainder off the in-production figures. Example: Qt 10,
// QtReal 7 takes off 3.
bool clsMoveStockProducao::AnulaRestanteEmProducao(LinhaStock &lin, qint32 IdFase)
{
    return ComErroProducao(QStringLiteral("Falhar ao anular Qt.Produção."), 6006, [&] {
        lin.FaseControlo = IdFase;
        bool ok = true;
        // Each output line gives its own remainder, also where two lines share a product
        // and warehouse.
        Recordset rs =
            m_AdoST->Query(QStringLiteral(" SELECT IdProduto, IdArmazem, ( Qt - QtReal) AS Quantidade ") +
                               QStringLiteral(" FROM ") + TbOrdemFase_Out + QStringLiteral(" WHERE IdFase = ? AND ") +
                               R4(QStringLiteral("Qt - QtReal")) + QStringLiteral(" > 0 "),
                           {Chave(IdFase)});
        for (; !rs.IsEOF(); rs.MoveNext()) {
            lin.Produto = qint32(rs.Int(QStringLiteral("IdProduto")));
            lin.ArmazemID = qint32(rs.Int(QStringLiteral("IdArmazem")));
            if (!moveQuantidadeProduto(lin, QStringLiteral("QtEmProdProduto"), -1,
                                       TextoParaValor(rs.Text(QStringLiteral("Quantidade"))))) {
                m_MsgErro = QStringLiteral("FALHA AO ANULAR LANÇAR QUANTIDADES EM PRODUÇÃO");
                ok = false;
            }
        }
        return ok;
    });
}

// --- Valuation and the situation itself ---------------------------------------------------------

bool clsMoveStockProducao::ValorizaFase(qint32 IdOrdem, qint32 IdFase, bool ValorizacaoObrigatoria)
{
    // Runs two valuations in turn: the outputs document type with operation 1 for consumptions,
    // then the inputs type with operation 2 for produced material. The first failure stops it.
    return ComErroProducao(QStringLiteral("Falha inesperada a processar valorização."), 6009, [&] {
        // Loaded for the writer's operator, as the writer loads it again: within a
        // registration both are one load.
        Cls2004Numeracao tipo(*m_AdoST);
        tipo.setContexto(m_Contexto);
        ClsAutoDocProd doc(*m_AdoST, m_Contexto);
        doc.setDocData(TextoParaData(m_DATA));
        const struct
        {
            const char *carregar, *valorizar;
            QString codigo;
            qint16 operacao;
        } passos[] = {
            {"Carregar informação para valorizar saídas.", "Valorizar consumos na produção.",
             ConfigGlobal().DocOutVal(), 1},
            {"Carregar informação para valorizar entradas.", "Valorizar material produzido.", ConfigGlobal().DocInVal(),
             2},
        };
        for (const auto &p : passos) {
            RaiseOnExecuteDetail(QString::fromUtf8(p.carregar));
            if (!tipo.CarregaDocumento(0, p.codigo)) {
                m_MsgErro = tipo.DescErro();
                return false;
            }
            RaiseOnExecuteDetail(QString::fromUtf8(p.valorizar));
            // The amount the writer returns is not used.
            Currency nada;
            // Nothing to value counts as done unless the valuation is obligatory.
            if (!doc.GeraDocumentoProducao(tipo, IdOrdem, IdFase, p.operacao, nada) &&
                (!doc.FalhaValorizar() || ValorizacaoObrigatoria)) {
                m_MsgErro = doc.MsgErro();
                return false;
            }
        }
        return true;
    });
}

// With PorOrdem, every phase of order Id is written. Either way, success needs at least one row
// changed.
bool clsMoveStockProducao::ActualizaSituacaoFase(qint32 Situacao, qint32 Id, bool PorOrdem)
{
    return ComErroProducao(QStringLiteral("Falhar ao actualizar situação na fase."), 6004, [&] {
        return m_AdoST->Execute(
                   QStringLiteral(" UPDATE ") + TbOrdemFase + QStringLiteral(" SET SituacaoFase = ?") +
                       (PorOrdem ? QStringLiteral(" WHERE IdOrdem = ?") : QStringLiteral(" WHERE IdFase = ?")),
                   {Chave(Situacao), Chave(Id)}) > 0;
    });
}

// --- Every phase of an order --------------------------------------------------------------------

bool clsMoveStockProducao::AgendarTodasFases(qint32 &IdOrdem)
{
    // Phases are taken in NumFase order. An order without phases fails before any move.
    Recordset rs = m_AdoST->Query(QStringLiteral("SELECT Numfase, IdFase, SituacaoFase ") + QStringLiteral("FROM ") +
                                      TbOrdemFase + QStringLiteral(" WHERE IdOrdem = ? ORDER BY NumFase "),
                                  {Chave(IdOrdem)});
    if (rs.IsEmpty()) {
        m_MsgErro = QStringLiteral("ORDEM DE PRODUÇÃO SEM FASES DEFINIDAS");
        return false;
    }
    // Each phase goes through the full validation towards 1. By the table, one already scheduled
    // is refused ('2'), and one in 2 or 4 is taken out of production. The loop stops at the first
    // refusal.
    return cadaFase(rs, IdOrdem, 1);
}

bool clsMoveStockProducao::MudaAgendadasLancadas(qint32 &IdOrdem)
{
    // The no-op update counts the order's scheduled phases.
    const int agendadas =
        m_AdoST->Execute(QStringLiteral("UPDATE ") + TbOrdemFase + QStringLiteral(" SET Registo = Registo ") +
                             QStringLiteral(" WHERE IdOrdem = ? AND SituacaoFase = 1 "),
                         {Chave(IdOrdem)});
    Recordset rs = m_AdoST->Query(QStringLiteral("SELECT NumFase, IdFase, SituacaoFase FROM ") + TbOrdemFase +
                                      QStringLiteral(" WHERE IdOrdem = ?"),
                                  {Chave(IdOrdem)});
    // An order with no phases has nothing to move and succeeds.
    if (rs.IsEmpty())
        return true;
    // Example: three phases with two scheduled gives a count of 3 against 2, so nothing is moved.
    if (rs.RecordCount() != agendadas) {
        m_MsgErro = QStringLiteral("Não é possível passar todas as Fases para a Situação de Lançadas.");
        return false;
    }
    return cadaFase(rs, IdOrdem, 0);
}

bool clsMoveStockProducao::cadaFase(Recordset &rs, qint32 IdOrdem, qint32 nova)
{
    // Both whole-order moves are checked against an order in state 1, whatever it holds.
    bool ok = true;
    // Every move is external (Interno false), so each is validated and raises its progress events.
    // The date used is the context's working date.
    for (; ok && !rs.IsEOF(); rs.MoveNext())
        ok = MudaSituacaoFase(1, qint32(rs.Int(QStringLiteral("SituacaoFase"))), nova,
                              qint32(rs.Int(QStringLiteral("NumFase"))), qint32(rs.Int(QStringLiteral("IdFase"))),
                              IdOrdem, m_Contexto.DataTrabalho, false, false);
    return ok;
}
