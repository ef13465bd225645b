// Production registration of a customer order concluded at its final post: for each of its
// production orders in production with output still to enter, the consumption of what is
// left to consume and the entry of the missing output are written and posted, and the
// production order is concluded.
#include "ClsProdItens.h"

#include "ClsProdItensEventos.h"
#include "clsMoveStockProducao.h"

#include "base/MV2004RotinasBase.h"
#include "config/ConfigBase.h"
#include "documents/Cls2004Numeracao.h"
#include "documents/LeiturasRegisto.h"
#include "documents/NumeracaoAdiada.h"
#include "writers/production/ClsAutoDocProd.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Savepoint.h"
#include "stock/AcumuladosAdiados.h"

#include <functional>

namespace {

// The document writer's error text, relayed as the engine's event 3.
class RelayDoc : public ClsAutoDocProdEventos
{
public:
    explicit RelayDoc(std::function<void(const QString &)> relay)
        : m_relay(std::move(relay))
    {
    }
    void OnError(QString &texto) override { m_relay(texto); }

private:
    std::function<void(const QString &)> m_relay;
};

} // namespace

bool ClsProdItens::ProcessarStockEncomenda(qint32 idDoc, const QDate &data)
{
    return processarStock(idDoc, data, {});
}

void ClsProdItens::reservarOrdensEmProducao(qint32 idDoc)
{
    // Claims the order's production orders in production before reading them: a second
    // terminal registering the same order waits here until this transaction ends, and
    // then finds them concluded, instead of writing its documents after the first one's
    // and being refused by the document writer.
    // One at a time, in the order of their ids, so that two claims never cross.
    for (Recordset r =
             db().Query(QStringLiteral("SELECT IdOrdem FROM OrdemProducao WHERE IdEntidade = ? AND TipoDestOrdem = 2 "
                                       "AND EstadoOrdem IN ( 3 ) ORDER BY IdOrdem"),
                        {idDoc});
         !r.IsEOF(); r.MoveNext())
        executar(QStringLiteral(
                     "UPDATE OrdemProducao SET EstadoOrdem = EstadoOrdem WHERE IdOrdem = ? AND EstadoOrdem IN ( 3 )"),
                 {r.Int(QStringLiteral("IdOrdem"))});
}

bool ClsProdItens::ReservarOrdensEmProducao(qint32 idDoc)
{
    try {
        reservarOrdensEmProducao(idDoc);
        return true;
    } catch (const std::exception &e) {
        return erro("CONCLUIR TODOS OS PRODUTOS", e);
    }
}

bool ClsProdItens::processarStock(qint32 idDoc, const QDate &data, const std::function<bool()> &antesDosTotais)
{
    try {
        reservarOrdensEmProducao(idDoc);
        // One row per production order: an order with several phases still short of output
        // is registered once, for the phase whose output is missing. A position the
        // operator annulled at the last station of its route was not made there: its
        // production is not entered, and its production order stays in production.
        Recordset ordens =
            db().Query(QStringLiteral("SELECT OP.IdOrdem FROM OrdemProducao AS OP "
                                      "WHERE OP.IdEntidade = ? AND OP.TipoDestOrdem = 2 AND OP.EstadoOrdem IN ( 3 ) "
                                      "AND OP.StatusIN = 0 AND EXISTS (SELECT 1 FROM OrdemFase AS F "
                                      "INNER JOIN OrdemFase_Out AS OFO ON F.IdFase = OFO.IdFase "
                                      "WHERE F.IdOrdem = OP.IdOrdem AND F.SituacaoFase IN ( 1, 2) "
                                      "AND ROUND(OFO.Qt - OFO.QtReal, 4) > 0) "
                                      "AND NOT EXISTS (SELECT 1 FROM WorkPeca AS A "
                                      "INNER JOIN WorkOrdem AS U ON U.IdWPT = A.IdWPT "
                                      "WHERE A.IdDoc = OP.IdEntidade AND A.IdLinha = OP.IdLinhaDoc AND A.Estado = 3 "
                                      "AND U.IdOrdem = OP.IdOrdem AND U.OrdWork = (SELECT MAX(UU.OrdWork) "
                                      "FROM WorkOrdem AS UU WHERE UU.IdOrdem = OP.IdOrdem)) "
                                      "ORDER BY OP.IdOrdem"),
                       {idDoc});
        if (ordens.IsEmpty())
            return recusa(QStringLiteral("Não existem posições para processar nesta encomenda."));
        // Every registration of every order needs the same few document counters: their
        // numbers are taken together at the end, in the order of the counters' keys, so
        // that a counter is held from there to the caller's commit only.
        NumeracaoAdiada numeracao(db());
        // Each document type is loaded once for all of them, and each production order's
        // identity read once for its documents.
        LeiturasRegisto leituras(db(), m_opcoes.leiturasGuardadas);
        // So are the stock totals of the products they move: each order's statements on
        // them wait for the end, where the rows are claimed in key order and the statements
        // run in the order written, just before the numbers are taken.
        AcumuladosAdiados acumulados(db(), m_opcoes.acumuladosNoFim);
        eventos().OnGroupBegin(ordens.RecordCount());
        bool ok = true;
        for (; ok && !ordens.IsEOF(); ordens.MoveNext()) {
            const qint32 idOrdem = qint32(ordens.Int(QStringLiteral("IdOrdem")));
            eventos().OnGroupDo(QStringLiteral("processar a Ordem ID Interno = ") + QString::number(idOrdem));
            Currency quantidade(-1.0);
            ok = RegistarProducao(idOrdem, quantidade, data);
        }
        eventos().OnGroupStop();
        if (ok && antesDosTotais)
            ok = antesDosTotais();
        if (ok && !acumulados.Fecha())
            return recusa(acumulados.DescErro());
        if (ok && !numeracao.Numera())
            return recusa(numeracao.DescErro());
        return ok;
    } catch (const std::exception &e) {
        return erro("PROCESSAR STOCK", e);
    }
}

bool ClsProdItens::ConcluirEProcessarStock(qint32 idDoc, qint32 idWPT, const QDate &data)
{
    const auto emSequencia = [&] {
        return (ConcluirTodosProdutos(idDoc, idWPT, false, false) || m_tudoFeito) &&
            ProcessarStockEncomenda(idDoc, data);
    };
    try {
        if (!m_opcoes.passosNoFim || !db().InTransaction())
            return emSequencia();
        // The production orders before the steps, on every road through here, so that two
        // conclusions of one order never hold one each while waiting for the other's.
        reservarOrdensEmProducao(idDoc);
        const auto porColocar = [&] {
            return contar(QStringLiteral("SELECT COUNT(*) FROM OrdemProducao "
                                         "WHERE IdEntidade = ? AND TipoDestOrdem = 2 AND EstadoOrdem = 1"),
                          {idDoc}) > 0;
        };
        const auto anuladas = [&] {
            QList<qint64> ids;
            for (Recordset r = db().Query(QStringLiteral("SELECT IdWPeca FROM WorkPeca WHERE IdDoc = ? AND IdWPT = ? "
                                                         "AND Estado = 3 ORDER BY IdWPeca"),
                                          {idDoc, idWPT});
                 !r.IsEOF(); r.MoveNext())
                ids << r.Int(QStringLiteral("IdWPeca"));
            return ids;
        };
        // A conclusion that would put production orders into production posts their first
        // phases before the production is read: only the written order gives its figures.
        if (porColocar())
            return emSequencia();
        // The production is registered first and the positions concluded after it, just
        // before the shared totals and the numbers: the order's steps at the post, which
        // every registration of the order there waits for, are held from there to the
        // commit only. The two commute while nothing the registration read of the post
        // changes: what it left out as annulled there, and no production order waiting to
        // be put into production; both are read again once the steps are held.
        const QList<qint64> lidas = anuladas();
        Savepoint ponto(db(), QStringLiteral("vorta_conclusao"));
        const bool feito = processarStock(idDoc, data, [&] {
            reservarPosto(idDoc, idWPT);
            if (porColocar() || anuladas() != lidas)
                return false;
            // Written after it, the production registration's text is the one left.
            const QString daProducao = m_mensagem;
            if (!ConcluirTodosProdutos(idDoc, idWPT, false, false) && !m_tudoFeito)
                return false;
            m_mensagem = daProducao;
            return true;
        });
        if (feito) {
            ponto.Release();
            return true;
        }
        // Any refusal, and which of the two gives its text, is the written order's: it runs
        // again from here, the steps' claims given back with the rest.
        ponto.Rollback();
        m_reservas.clear();
    } catch (const std::exception &e) {
        return erro("CONCLUIR TODOS OS PRODUTOS", e);
    }
    return emSequencia();
}

bool ClsProdItens::RegistarProducao(qint32 idOrdem, Currency &quantidade, const QDate &data)
{
    try {
        ClsAutoDocProd objDoc(db(), m_contexto);
        RelayDoc relayDoc([this](const QString &texto) { eventos().OnMensagem(texto); });
        objDoc.setEventos(&relayDoc);
        clsMoveStockProducao objMov(db(), m_contexto);
        objMov.setEventos(&m_relayMov);
        Cls2004Numeracao tipo(db());
        tipo.setContexto(m_contexto);

        Recordset falta =
            db().Query(QStringLiteral("SELECT ( M.Qt - M.QtReal ) AS Qtfalta, F.IdFase FROM OrdemProducao AS P "
                                      "INNER JOIN OrdemFase AS F ON P.IdOrdem = F.IdOrdem "
                                      "INNER JOIN OrdemFase_Out AS M ON F.IdFase = M.IdFase "
                                      "WHERE ROUND(M.Qt, 4) > ROUND(M.QtReal, 4) AND F.SituacaoFase IN ( 2 ) "
                                      "AND P.EstadoOrdem IN (3) AND P.IdOrdem = ?"),
                       {idOrdem});
        if (falta.IsEmpty())
            return recusa(QStringLiteral("Ordem com produção está completa."));
        if (falta.RecordCount() > 1)
            return recusa(QStringLiteral("Produção de vários produtos. Não pode ser manipulada neste ponto."));
        const Currency emFalta = TextoParaValor(falta.Text(QStringLiteral("Qtfalta")));
        const qint32 faseSaida = qint32(falta.Int(QStringLiteral("IdFase")));
        if (quantidade < Currency())
            quantidade = emFalta;
        if (quantidade > emFalta)
            return recusa(QStringLiteral("Quantidade produzida superior à esperada."));
        const bool completa = quantidade == emFalta;

        objDoc.setDocData(data);
        objDoc.setRefExterna(QString());
        objDoc.setRefInterna(QStringLiteral("PROCESSAMENTO LOCAL"));
        objDoc.setObservacoes(QString());

        // The writer leaves its text unchanged on some refusals; an empty text would tell
        // the operator nothing.
        auto falhaDocumento = [&](const QString &quando) {
            const QString texto = objDoc.MsgErro().trimmed().isEmpty()
                ? QStringLiteral("Falha ao gravar o documento de ") + quando + QStringLiteral(" [") + tipo.CODIGO() +
                    QStringLiteral("].")
                : objDoc.MsgErro();
            return recusa(texto);
        };

        Recordset entradas = db().Query(
            QStringLiteral("SELECT P.IdOrdem, F.IdFase FROM OrdemProducao AS P "
                           "INNER JOIN OrdemFase AS F ON P.IdOrdem = F.IdOrdem "
                           "INNER JOIN OrdemFase_In AS M ON F.IdFase = M.IdFase "
                           "WHERE ROUND(M.Qt, 4) > ROUND(M.QtReal, 4) AND M.Origem = 0 AND F.SituacaoFase IN ( 2 ) "
                           "AND P.EstadoOrdem IN ( 3) AND ABS(COALESCE(M.NCatFaseIN,0)) <> 1 "
                           "AND ABS(COALESCE(M.OffStFaseIN,0)) <> 1 AND P.IdOrdem = ? ORDER BY F.NumFase, F.IdFase"),
            {idOrdem});
        if (!entradas.IsEmpty()) {
            if (!tipo.CarregaDocumento(0, ConfigGlobal().DocOutQt()))
                return recusa(tipo.DescErro());
            Currency nada;
            if (!objDoc.GeraDocumentoProducao(tipo, idOrdem, qint32(entradas.Int(QStringLiteral("IdFase"))), 0, nada))
                return falhaDocumento(QStringLiteral("consumo"));
        }

        // The entry goes to the phase whose output is missing.
        if (!tipo.CarregaDocumento(0, ConfigGlobal().DocInQt()))
            return recusa(tipo.DescErro());
        if (!objDoc.GeraDocumentoProducao(tipo, idOrdem, faseSaida, 3, quantidade))
            return falhaDocumento(QStringLiteral("entrada"));
        if (!completa)
            return true;

        const bool ok = objMov.MudaEstadoOrdem(3, 5, idOrdem, 0, data, true, false, false);
        m_mensagem = objMov.MsgErro();
        return ok;
    } catch (const std::exception &e) {
        return erro("REGISTAR PRODUÇÃO", e);
    }
}
