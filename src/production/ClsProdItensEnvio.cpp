// Sending customer orders to production, direct orders, and taking them out again.
#include "ClsProdItens.h"

#include "ClsProdItensEventos.h"
#include "EstadosTrabalho.h"

#include "base/clsControloLog.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace {

// The production orders made for one customer order, as a WHERE of OrdemProducao.
const QString DaEncomenda = QStringLiteral(" WHERE IdEntidade = ? AND TipoDestOrdem = 2");

// Produced product lines of the order that have no production order.
const QString LinhasSemOrdem =
    QStringLiteral("SELECT COUNT(*) FROM LinhaDocumento AS L "
                   "INNER JOIN Produto AS P ON (L.IdProduto = P.IdProduto AND P.TipoProdProduto > 0) "
                   "LEFT JOIN OrdemProducao AS OP ON (L.IdDocumento = OP.IdEntidade AND L.IdLinhaDoc = OP.IdLinhaDoc "
                   "AND OP.TipoDestOrdem = 2) "
                   "WHERE L.IdDocumento = ? AND OP.IdOrdem IS NULL");

} // namespace

// --- Sending ---------------------------------------------------------------------------

bool ClsProdItens::ColocarEncomenda(qint32 idDoc, qint32 idPrio, bool toda)
{
    // With toda set, the whole order is checked and generated as one; otherwise only its
    // confirmed, still unsent production orders go, one order line at a time. The caller gets the
    // result of the chosen path, and OnFim is raised after it either way.
    m_mensagem.clear();
    const bool feito = toda ? ColocarEncomendaToda(idDoc, idPrio) : ColocarParteEncomenda(idDoc, idPrio);
    eventos().OnFim();
    return feito;
}

bool ClsProdItens::ColocarEncomendaToda(qint32 idDoc, qint32 idPrio)
{
    m_mensagem.clear();
    eventos().OnInicio();
    // Marking runs first and generation only when it succeeded. A refused check therefore leaves
    // WorkPeca, WorkPecaLinha and WorkOrdem as they were; only the OrdemProducao flags may have
    // changed.
    bool feito = MarcarOrdensEnviadas(idDoc, idPrio);
    if (feito)
        feito = EnvioDaEncomenda(0, idDoc, idPrio);
    eventos().OnFim();
    return feito;
}

bool ClsProdItens::MarcarOrdensEnviadas(qint32 idDoc, qint32 idPrio)
{
    try {
        eventos().OnExecute(QStringLiteral("Analizar se estão definidas todas ordens de produção..."));
        // Any produced product line (TipoProdProduto above 0) without a production order of
        // destination type 2 refuses the send before any state of the orders is read.
        if (contar(LinhasSemOrdem, {idDoc}) > 0)
            return recusa(QStringLiteral("Ordem(s) de produção em falta para a encomenda"));
        eventos().OnExecute(QStringLiteral("Verificar se ordens no estado de «Confirmada»."));
        const QString cabeca = QStringLiteral("SELECT COUNT(*) FROM OrdemProducao") + DaEncomenda;
        // Four counts over the order's production orders: confirmed (EstadoOrdem 1), open (0),
        // further on (above 1), and already sent. The last is any StatusOrdem other than 0, so
        // orders flagged -1 by a partial send count as sent too.
        const qint64 confirmadas = contar(cabeca + QStringLiteral(" AND EstadoOrdem = 1"), {idDoc});
        const qint64 abertas = contar(cabeca + QStringLiteral(" AND EstadoOrdem = 0"), {idDoc});
        const qint64 adiante = contar(cabeca + QStringLiteral(" AND EstadoOrdem > 1"), {idDoc});
        const qint64 enviadas = contar(cabeca + QStringLiteral(" AND StatusOrdem <> 0"), {idDoc});
        // The checks run in this order and the first failing one gives the message. For example, 2
        // open orders and 1 further on reports the further-on state, not the open orders.
        if (confirmadas + abertas + adiante == 0)
            return recusa(QStringLiteral("Encomenda indicada não tem ordens associadas"));
        if (adiante > 0)
            return recusa(QStringLiteral("Encomenda indicada já tem ordens em estado(s) que não permitem o envio"));
        if (abertas > 0)
            return recusa(QStringLiteral("Encomenda indicada tem ordens em aberto"));
        if (enviadas > 0)
            return recusa(QStringLiteral("Encomenda com Ordens já enviadas"));
        // After the checks only confirmed, unsent orders can remain, and each gets StatusOrdem 1
        // and the asked priority. The rows updated must match the earlier count: with 3 confirmed,
        // any other number of updated rows is refused.
        const int marcadas = executar(QStringLiteral("UPDATE OrdemProducao SET StatusOrdem = 1, IdWPrio = ?") +
                                          DaEncomenda + QStringLiteral(" AND StatusOrdem = 0 AND EstadoOrdem = 1"),
                                      {idPrio, idDoc});
        if (marcadas != confirmadas)
            return recusa(QStringLiteral("Falha ao marcar as Ordens como enviadas"));
        return true;
    } catch (const std::exception &e) {
        return erro("ENVIAR ENCOMENDA", e);
    }
}

bool ClsProdItens::EnvioDaEncomenda(qint32 idGrupo, qint32 idDoc, qint32 idPrio)
{
    m_mensagem.clear();
    // idLinha -1 means the whole order. Support items and template steps are cleared and the steps
    // are rebuilt. Work items and direct lines follow, with the asked priority and Directa 0, and
    // the send is logged. The && chain stops at the first failing step and skips the rest.
    return LimparTabelasApoio(idDoc, -1) && LimparWorkOrdem(idDoc, -1) && GerarWorkOrdem(idDoc, -1) &&
        GerarResumoTrabalho(idGrupo, idDoc, -1) && GerarLinhasDirectas(idDoc, idPrio, false) &&
        RegistarLogProducao(idDoc);
}

bool ClsProdItens::ColocarParteEncomenda(qint32 idDoc, qint32 idPrio)
{
    m_mensagem.clear();
    eventos().OnInicio();
    // Partial send: the unsent confirmed orders are flagged -1, each flagged line is then sent on
    // its own, and direct lines with the asked priority come last. Each step runs only if the
    // previous one succeeded.
    const bool feito = MarcarParteEnviada(idDoc, idPrio) && EnviarParteEncomenda(0, idDoc, idPrio) &&
        GerarLinhasDirectas(idDoc, idPrio, false);
    eventos().OnFim();
    return feito;
}

bool ClsProdItens::MarcarParteEnviada(qint32 idDoc, qint32 idPrio)
{
    try {
        eventos().OnExecute(QStringLiteral("Verificar se existem ordens para enviar"));
        // The count and the update share this filter. A different number of updated rows means the
        // update missed some of the orders counted.
        const QString estado = QStringLiteral(" AND EstadoOrdem = 1 AND StatusOrdem = 0");
        const qint64 porEnviar =
            contar(QStringLiteral("SELECT COUNT(*) FROM OrdemProducao") + DaEncomenda + estado, {idDoc});
        if (porEnviar == 0)
            return recusa(QStringLiteral("Encomenda sem ordens para enviar"));
        // StatusOrdem -1 marks an order as chosen for this partial send. EnviarParteEncomenda
        // selects exactly these orders and EnviarPosicao turns them into 1.
        if (executar(QStringLiteral("UPDATE OrdemProducao SET StatusOrdem = -1, IdWPrio = ?") + DaEncomenda + estado,
                     {idPrio, idDoc}) != porEnviar)
            return recusa(QStringLiteral("Falha ao marcar as Ordens como enviadas"));
        return true;
    } catch (const std::exception &e) {
        return erro("ENVIAR PARTE DA ENCOMENDA", e);
    }
}

bool ClsProdItens::EnviarParteEncomenda(qint32 idGrupo, qint32 idDoc, qint32 /*idPrio*/)
{
    Recordset linhas;
    try {
        // One row per order line that has flagged orders, in line order; DISTINCT makes a line
        // with several production orders appear once.
        linhas = db().Query(QStringLiteral("SELECT DISTINCT IdLinhaDoc FROM OrdemProducao") + DaEncomenda +
                                QStringLiteral(" AND EstadoOrdem = 1 AND StatusOrdem = -1 ORDER BY IdLinhaDoc"),
                            {idDoc});
    } catch (const std::exception &e) {
        return erro("EV PARTE ENC", e);
    }
    // No flagged line means nothing was chosen by MarcarParteEnviada, and this is refused rather
    // than treated as done.
    if (linhas.IsEmpty())
        return recusa(QStringLiteral("Não existem posições para enviar para a produção"));
    bool feito = true;
    // Lines are sent in turn and the loop stops at the first failure. Lines sent before it keep
    // their marking and generated work, since nothing here undoes them.
    for (; feito && !linhas.IsEOF(); linhas.MoveNext())
        feito = ColocarPosicao(idGrupo, idDoc, qint32(linhas.Int(QStringLiteral("IdLinhaDoc"))));
    return feito;
}

bool ClsProdItens::ColocarPosicao(qint32 &idGrupo, qint32 idDoc, qint32 idLinha)
{
    m_mensagem.clear();
    eventos().OnInicio();
    // The line is marked as sent before anything is generated; a refused marking skips the
    // generation.
    bool feito = EnviarPosicao(idDoc, idLinha);
    if (feito) {
        // idGrupo is reset to 0 for the caller. Generation also runs with group 0, so
        // GerarResumoPecas may take posts with no pieces out of this line's route.
        idGrupo = 0;
        // Direct lines added after a single line's send get priority 0, not the priority of the
        // order.
        feito = GerarTrabalhosPosicao(0, idDoc, idLinha) && GerarLinhasDirectas(idDoc, 0, false);
    }
    eventos().OnFim();
    return feito;
}

bool ClsProdItens::EnviarPosicao(qint32 idDoc, qint32 idLinha)
{
    try {
        eventos().OnExecute(QStringLiteral("Analizar se estão definidas todas ordens de produção..."));
        // This is the same whole-order check as a full send: a missing production order on any
        // produced line refuses even a one-line send.
        if (contar(LinhasSemOrdem, {idDoc}) > 0)
            return recusa(QStringLiteral("Ordem(s) de produção em falta para a encomenda"));
        eventos().OnExecute(QStringLiteral("Verificar se ordens no estado de «Confirmada»."));
        // Only this line's production orders are checked, and any of them not confirmed refuses
        // the line; other lines of the order are not looked at.
        if (contar(QStringLiteral("SELECT COUNT(*) FROM OrdemProducao") + DaEncomenda +
                       QStringLiteral(" AND EstadoOrdem <> 1 AND IdLinhaDoc = ?"),
                   {idDoc, idLinha}) > 0)
            return recusa(QStringLiteral("Linha Encomenda indicada ordens em aberto"));
        // The line takes the order's priority: the highest of the order's other lines. Only
        // this order's production orders of this line are marked. An order whose production
        // orders are all on this line has no other line to take it from: the line keeps the
        // priority it has (a partial send has just given it the one asked for).
        const int marcadas = executar(
            QStringLiteral(
                "UPDATE OrdemProducao SET StatusOrdem = 1, IdWPrio = COALESCE((SELECT MAX(O.IdWPrio) "
                "FROM OrdemProducao AS O WHERE O.IdEntidade = ? AND O.TipoDestOrdem = 2 AND O.IdLinhaDoc <> ?), "
                "IdWPrio)") +
                DaEncomenda + QStringLiteral(" AND IdLinhaDoc = ? AND StatusOrdem IN (0, -1) AND EstadoOrdem = 1"),
            {idDoc, idLinha, idDoc, idLinha});
        // At least one row must be marked. A line whose orders are all sent already (StatusOrdem
        // 1), or which has none, updates 0 rows and is refused.
        if (marcadas < 1)
            return recusa(QStringLiteral("Falha ao indicar Prioridade e Marcar como enviada"));
        return true;
    } catch (const std::exception &e) {
        return erro("ENVIAR POSIÇÃO", e);
    }
}

bool ClsProdItens::GerarTrabalhosPosicao(qint32 idGrupo, qint32 idDoc, qint32 idLinha)
{
    m_mensagem.clear();
    // This is the whole-order chain narrowed to one line: only that line's items, piece lines and
    // template steps are cleared and rebuilt. Direct lines are left to the caller.
    return LimparTabelasApoio(idDoc, idLinha) && LimparWorkOrdem(idDoc, idLinha) && GerarWorkOrdem(idDoc, idLinha) &&
        GerarResumoTrabalho(idGrupo, idDoc, idLinha) && RegistarLogProducao(idDoc);
}

bool ClsProdItens::ColocarGrupo(qint32 idGrupo, qint32 idPrio)
{
    m_mensagem.clear();
    eventos().OnInicio();
    try {
        // Distinct customer orders reached through the group's production orders, in IdDocumento
        // order. Each order's number is shown as progress while it is marked.
        Recordset r = db().Query(
            QStringLiteral("SELECT DISTINCT D.IdDocumento, D.TxtNumDocumento FROM PrdGrupo AS G "
                           "INNER JOIN PrdGrupoDetail AS L ON G.IdGrupo = L.IdGrupo "
                           "INNER JOIN OrdemProducao AS P ON L.IdOrdem = P.IdOrdem "
                           "INNER JOIN Documento AS D ON (P.IdEntidade = D.IdDocumento AND P.TipoDestOrdem = 2) "
                           "WHERE G.IdGrupo = ? ORDER BY D.IdDocumento"),
            {idGrupo});
        // A group whose detail reaches no customer order ends here with its own message, still
        // raising OnFim.
        if (r.IsEmpty()) {
            m_mensagem = QStringLiteral("Grupo sem Ordens associadas.");
            eventos().OnFim();
            return false;
        }
        eventos().OnExecute(QStringLiteral("Analisar Lista de encomendas associadas ao Grupo"));
        // Every order is marked before any is generated: one that cannot go stops them all.
        QList<qint32> encomendas;
        // Marking stops at the first refused order. Orders marked before it are not reset by this
        // method.
        for (; !r.IsEOF(); r.MoveNext()) {
            eventos().OnExecute(r.Text(QStringLiteral("TxtNumDocumento")));
            const qint32 idDoc = qint32(r.Int(QStringLiteral("IdDocumento")));
            if (!MarcarOrdensEnviadas(idDoc, idPrio)) {
                eventos().OnFim();
                return false;
            }
            encomendas.append(idDoc);
        }
        bool feito = true;
        // Generation follows in the same IdDocumento order and stops at the first failure, passing
        // the group so the piece items carry its id.
        for (qint32 idDoc : encomendas) {
            if (!(feito = EnvioDaEncomenda(idGrupo, idDoc, idPrio)))
                break;
        }
        // ActivoGrupo becomes 2 only when every order was generated; the number of rows this
        // update touches is not checked.
        if (feito)
            executar(QStringLiteral("UPDATE PrdGrupo SET ActivoGrupo = 2 WHERE IdGrupo = ?"), {idGrupo});
        eventos().OnFim();
        return feito;
    } catch (const std::exception &e) {
        return erro("COLOCAR GRUPO", e);
    }
}

bool ClsProdItens::RegistarLogProducao(qint32 idDoc)
{
    try {
        clsControloLog log(db(), m_contexto);
        // The log entry is written through the same connection and context as the send. A refusal
        // carries the log's own message instead of one of this file's.
        if (!log.LogDocFacturacao(8, idDoc, Currency(), QStringLiteral("PRODUÇÃO")))
            return recusa(log.Message());
        return true;
    } catch (const std::exception &e) {
        return erro("REGISTO LOG", e);
    }
}

bool ClsProdItens::FoiEnviada(qint32 idDoc)
{
    try {
        // Succeeds only when no production order of the order has StatusOrdem 1; an order with
        // sent orders is refused. Orders still flagged -1 by an unfinished partial send do not
        // count here.
        if (contar(QStringLiteral("SELECT COUNT(*) FROM OrdemProducao") + DaEncomenda +
                       QStringLiteral(" AND StatusOrdem = 1"),
                   {idDoc}) > 0)
            return recusa(QStringLiteral("Existem ordens enviadas para produção."));
        return true;
    } catch (const std::exception &e) {
        return erro("VERIFICAR ENVIO", e);
    }
}

// --- Direct orders ---------------------------------------------------------------------

bool ClsProdItens::EnvioDirectoEncomenda(qint32 idDoc, qint32 idPrio)
{
    m_mensagem.clear();
    // A direct send is for orders without production: every check must pass before the support
    // tables are cleared.
    if (!VerificarEncomendaDirecta(idDoc, idPrio) || !LimparTabelasApoio(idDoc, -1))
        return false;
    eventos().OnExecute(QStringLiteral("Gerar descritivos dos trabalhos"));
    // Descriptions come first because the direct lines take their notes from the scratch table
    // GerarDescritivos fills. Directa is 1 for these lines.
    return GerarDescritivos(idDoc) && GerarLinhasDirectas(idDoc, idPrio, true) && RegistarLogProducao(idDoc);
}

bool ClsProdItens::VerificarEncomendaDirecta(qint32 idDoc, qint32 /*idPrio*/)
{
    try {
        eventos().OnExecute(QStringLiteral("Verificar se encomenda tem ordens de produção...."));
        // Only confirmed production orders refuse here; open ones or ones further on do not stop a
        // direct send.
        if (contar(QStringLiteral("SELECT COUNT(*) FROM OrdemProducao") + DaEncomenda +
                       QStringLiteral(" AND EstadoOrdem = 1"),
                   {idDoc}) > 0)
            return recusa(QStringLiteral("Encomenda com ordens de produção associadas"));
        eventos().OnExecute(QStringLiteral("Verificar se encomenda tem produtos de produção...."));
        // Any produced product (TipoProdProduto other than 0) refuses, whether or not it has a
        // production order.
        if (contar(QStringLiteral(
                       "SELECT COUNT(*) FROM LinhaDocumento AS L INNER JOIN Produto AS P ON L.IdProduto = P.IdProduto "
                       "WHERE L.IdDocumento = ? AND P.TipoProdProduto <> 0"),
                   {idDoc}) > 0)
            return recusa(QStringLiteral("Existem produtos de produção nesta encomenda"));
        eventos().OnExecute(QStringLiteral("Verificar se encomenda já está na produção...."));
        // Any work item of the order, direct or not, means it is already in production.
        if (contar(QStringLiteral("SELECT COUNT(*) FROM WorkPeca WHERE IdDoc = ?"), {idDoc}) > 0)
            return recusa(QStringLiteral("Encomenda já foi enviada para produção"));
        return true;
    } catch (const std::exception &e) {
        return erro("ENVIAR ENCOMENDA DIRECTA", e);
    }
}

bool ClsProdItens::RemoverEncomendaDirecta(qint32 idDoc)
{
    m_mensagem.clear();
    // Removal needs the order not yet processed (JaProcDoc below 2); after that the support tables
    // and then the direct lines are cleared.
    return VerificarEncomendaProcessada(idDoc) && LimparTabelasApoio(idDoc, -1) && RemoverLinhasDirectas(idDoc);
}

bool ClsProdItens::VerificarEncomendaProcessada(qint32 idDoc)
{
    try {
        eventos().OnExecute(QStringLiteral("Verificar se encomenda já foi processada"));
        // An IdDocumento that matches no row counts 0 and passes the check.
        if (contar(QStringLiteral("SELECT COUNT(*) FROM Documento WHERE IdDocumento = ? AND JaProcDoc >= 2"), {idDoc}) >
            0)
            return recusa(QStringLiteral("Encomenda já foi processada"));
        return true;
    } catch (const std::exception &e) {
        return erro("REMOVER ENCOMENDA DIRECTA", e);
    }
}

// --- Withdrawal and cleaning -------------------------------------------------------------

bool ClsProdItens::RetirarEncomenda(qint32 idDoc)
{
    m_mensagem = QStringLiteral("Não estão definidas operações");
    eventos().OnInicio();
    // Production orders are reset to unsent first; then work items, piece lines and template steps
    // are cleared. The OrdemProducao rows themselves are kept.
    const bool feito = VerificarRemocao(idDoc) && LimparTabelasApoio(idDoc, -1) && LimparWorkOrdem(idDoc, -1) &&
        RemoverLinhasDirectas(idDoc);
    eventos().OnFim();
    return feito;
}

bool ClsProdItens::VerificarRemocao(qint32 idDoc)
{
    try {
        eventos().OnExecute(QStringLiteral("Verificar se ordens no estado de «Confirmada»."));
        const QString cabeca = QStringLiteral("SELECT COUNT(*) FROM OrdemProducao") + DaEncomenda;
        // Withdrawal needs every production order confirmed and every confirmed one sent. For
        // example, 4 confirmed with only 3 sent is refused, as is any order in another state.
        const qint64 confirmadas = contar(cabeca + QStringLiteral(" AND EstadoOrdem = 1"), {idDoc});
        const qint64 outras = contar(cabeca + QStringLiteral(" AND EstadoOrdem <> 1"), {idDoc});
        const qint64 enviadas = contar(cabeca + QStringLiteral(" AND EstadoOrdem = 1 AND StatusOrdem = 1"), {idDoc});
        if (outras > 0)
            return recusa(QStringLiteral("Encomenda com ordens em estado <> de confirmadas"));
        // Orders flagged -1 by a partial send are confirmed but not sent, so they make these
        // counts differ and refuse the withdrawal.
        if (confirmadas != enviadas)
            return recusa(QStringLiteral("Encomenda nº de ordens envidas <> das confirmadas"));
        // Orders go back to unsent with priority 0, and the rows reset must equal the confirmed
        // count checked above.
        if (executar(QStringLiteral("UPDATE OrdemProducao SET StatusOrdem = 0, IdWPrio = 0") + DaEncomenda +
                         QStringLiteral(" AND StatusOrdem = 1 AND EstadoOrdem = 1"),
                     {idDoc}) != confirmadas)
            return recusa(QStringLiteral("Falha ao marcar as Ordens como removidas"));
        return true;
    } catch (const std::exception &e) {
        return erro("REMOVER ENCOMENDA", e);
    }
}

bool ClsProdItens::LimparTabelasApoio(qint32 idDoc, qint32 idLinha)
{
    try {
        eventos().OnExecute(QStringLiteral("Limpeza das tabelas de apoio"));
        // The registration history stays: it is the plant's record of the work done, also
        // of work withdrawn or generated anew.
        QString posicoes = QStringLiteral("SELECT IdWPeca FROM WorkPeca WHERE IdDoc = ?");
        QVariantList valores {idDoc};
        // An idLinha above 0 narrows the work to one line's items; -1 or 0 means the whole order.
        if (idLinha > 0) {
            posicoes += QStringLiteral(" AND IdLinha = ?");
            valores.append(idLinha);
        }
        // For -1 the piece lines go by their own IdDoc. For any other value they go by the item
        // ids selected above, so piece lines not tied to one of those items remain (the
        // pieces-only lines are stored with IdWPeca 0).
        if (idLinha == -1)
            executar(QStringLiteral("DELETE FROM WorkPecaLinha WHERE IdDoc = ?"), {idDoc});
        else
            executar(QStringLiteral("DELETE FROM WorkPecaLinha WHERE IdWPeca IN (") + posicoes + QLatin1Char(')'),
                     valores);
        // valores holds idDoc and, for one line, idLinha, matching this statement's placeholders
        // whichever branch built it.
        executar(QStringLiteral("DELETE FROM WorkPeca WHERE IdDoc = ?") +
                     (idLinha > 0 ? QStringLiteral(" AND IdLinha = ?") : QString()),
                 valores);
        return true;
    } catch (const std::exception &e) {
        return erro("LIMPAR TABELAS", e);
    }
}

bool ClsProdItens::LimparWorkOrdem(qint32 idDoc, qint32 idLinha)
{
    try {
        eventos().OnExecute(QStringLiteral("Limpeza das linhas dos Circuitos de Trabalho"));
        QVariantList valores;
        // ordens is a subquery whose parameters are appended to valores. The extra SetWorkOrdem
        // filter is added inside it, so it applies to the production orders, not to WorkOrdem.
        const QString ordens = ordensDaEncomenda(idDoc, idLinha, valores);
        // Steps of orders with SetWorkOrdem 1 are deleted, because GerarWorkOrdem inserts them
        // again from WorkFLPT.
        executar(QStringLiteral("DELETE FROM WorkOrdem WHERE IdOrdem IN (") + ordens +
                     QStringLiteral(" AND SetWorkOrdem = 1)"),
                 valores);
        // The state is the first placeholder, ahead of the subquery's idDoc and optional line.
        QVariantList inactivos {int(EstadoTrabalho::Inactivo)};
        inactivos += valores;
        // Orders with SetWorkOrdem 0 keep their steps, which are only made inactive;
        // GerarWorkOrdem later puts every step of these orders back to waiting.
        executar(QStringLiteral("UPDATE WorkOrdem SET EstadoWork = ? WHERE IdOrdem IN (") + ordens +
                     QStringLiteral(" AND SetWorkOrdem = 0)"),
                 inactivos);
        return true;
    } catch (const std::exception &e) {
        return erro("LIMPAR WORKORDEM", e);
    }
}

bool ClsProdItens::RemoverLinhasDirectas(qint32 idDoc)
{
    try {
        // Only items with Origem 1, which GerarLinhasDirectas inserts, are removed here.
        executar(QStringLiteral("DELETE FROM WorkPeca WHERE IdDoc = ? AND Origem = 1"), {idDoc});
        return true;
    } catch (const std::exception &e) {
        return erro("REMOVER LINHAS DIRECTAS", e);
    }
}

bool ClsProdItens::LimparPosicao(qint32 idGrupo, qint32 idDoc, qint32 idLinha)
{
    // The line's share is taken out of the shared pieces-only items first, while its production
    // orders still link it to those posts. A failure there stops everything else.
    if (!ResumoPecasAlterar(idGrupo, idDoc, idLinha, true))
        return false;
    try {
        const QString posicoes =
            QStringLiteral("SELECT IdWPeca FROM WorkPeca WHERE IdDoc = ? AND IdLinha = ? AND Tipo IN (1, 2, 3)");
        const QVariantList valores {idDoc, idLinha};
        // History goes before the rows it points to. Both subqueries look up the piece lines and
        // items that the next two deletes remove.
        executar(QStringLiteral("DELETE FROM WorkHist WHERE TipoWHT = 0 AND IdTipo IN "
                                "(SELECT IdWPecaLin FROM WorkPecaLinha WHERE IdWPeca IN (") +
                     posicoes + QStringLiteral("))"),
                 valores);
        executar(QStringLiteral("DELETE FROM WorkHist WHERE TipoWHT = 1 AND IdTipo IN (") + posicoes + QLatin1Char(')'),
                 valores);
        executar(QStringLiteral("DELETE FROM WorkPecaLinha WHERE IdWPeca IN (") + posicoes + QLatin1Char(')'), valores);
        // Every item of the line is deleted, whatever its Tipo or Origem, not only the Tipo 1 to 3
        // items used to find its history.
        executar(QStringLiteral("DELETE FROM WorkPeca WHERE IdDoc = ? AND IdLinha = ?"), valores);
        // When the order keeps no item of its own (Origem null or 0), its direct lines go as well.
        if (contar(QStringLiteral("SELECT COUNT(*) FROM WorkPeca WHERE IdDoc = ? AND COALESCE(Origem, 0) = 0"),
                   {idDoc}) == 0)
            return RemoverLinhasDirectas(idDoc);
        return true;
    } catch (const std::exception &e) {
        return erro("LIMPAR POSIÇÃO", e);
    }
}

qint32 ClsProdItens::GetPrioridade(qint32 idDoc)
{
    try {
        const qint32 prioridade =
            db().Scalar(QStringLiteral("SELECT MAX(IdWPrio) FROM OrdemProducao") + DaEncomenda, {idDoc}).toInt();
        // A priority of 0 or less is still returned as it is; -1 comes back only after a database
        // error.
        if (prioridade <= 0)
            m_mensagem = QStringLiteral("Encomenda sem Prioridade definida");
        return prioridade;
    } catch (const std::exception &e) {
        erro("OBTER PRIORIDADE", e);
        return -1;
    }
}
