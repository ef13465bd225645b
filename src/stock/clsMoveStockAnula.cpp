// Undoing a posted line: the processing of its origin lines or service records, its ledger
// rows with the accumulators they carried, and the steps of its own movement kind.

#include "clsMoveStock.h"
#include "clsMoveStockSql.h"

#include "base/LeadingNumber.h"
#include "base/MV2004RotinasBase.h"
#include "base/Prompter.h"
#include "config/ConfigBase.h"
#include "config/Tarvo2004Rotinas.h"
#include "platform/db/Connection.h"

#include <cmath>

using namespace StockSql;

namespace {

qint32 idDe(const Recordset &rs, const char *coluna)
{
    return RoundedInteger<qint32>(LeadingNumber(rs.Text(QString::fromLatin1(coluna))));
}

// Amounts of a stored row are currency values: four decimals.
double valorDe(const Recordset &rs, const char *coluna)
{
    return TextoParaValor(rs.Text(QString::fromLatin1(coluna))).toDouble();
}

// The origin line's document, for the correlated subqueries that replace the ERP's
// UPDATE ... FROM ... JOIN.
QString estadoDoDocumento()
{
    return QStringLiteral("( SELECT D.JaProcDoc FROM ") + TbDocumento + QStringLiteral(" AS D WHERE D.IdDocumento = ") +
        TbLinhaDocumento + QStringLiteral(".IdDocumento )");
}

} // namespace

bool clsMoveStock::LimpaMovStock(LinhaStock &lin)
{
    m_CancelarTudo = false;
    const bool feito = ComErroStock(*this, 1030, [&] {
        if (m_DATA < ConfigGlobal().PmcData() && !ModoEncomenda()) {
            m_MsgErro = QStringLiteral("Data do movimento inferior à Data de Bloqueio de PMC");
            return false;
        }
        // The commands read through the connection the caller handed over last.
        PrepararComandos();
        if (!VerificaLancamentoLinha(lin))
            return false;

        const bool processamento =
            m_Requisicao <= 0 ? AnulaProcessamentoOrigem(lin) : AnulaProcessamentoRequisicao(lin);
        if (!processamento) {
            m_MsgErro = QStringLiteral("Falha ao eliminar Processamentos");
            m_Anular = false;
            return false;
        }
        m_Anular = true;
        if (lin.TemArmazens) {
            if (!GaranteArmProd(lin))
                return false;
        } else {
            lin.FazMovArmazem = false;
        }

        switch (m_ModoMovimento) {
        case 1: {
            bool r = AnulaMovimentoStock(lin);
            // A purchase posts the entry from service only for an entry-from-service type;
            // its undo takes back only what the posting did.
            if (r && m_Requisicao == 3) {
                r = RetornoExterior(lin);
                if (r)
                    r = RemoveProcessoIN(lin);
            }
            return r;
        }
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 9: return AnulaMovimentoStock(lin);
        case 7: return EnvioExterior(lin) && MarcaExteriorAnulado(lin, true);
        case 8: return RetornoExterior(lin) && MarcaExteriorAnulado(lin, true);
        case 10: return AnulaEncomendaCliente(lin);
        case 11: return AnulaEncomendaFornecedor(lin);
        case 12: return AnulaEncomendaInterna(lin);
        case 13: return RemoveProcessoREQ(lin);
        case 14: return EnvioExterior(lin) && RemoveProcessoOUT(lin);
        case 15: return RetornoExterior(lin) && RemoveProcessoIN(lin);
        default: return true;
        }
    });
    m_Anular = false;
    return feito && !m_CancelarTudo;
}

// A line that left no trace of its posting (never posted, or undone already) is refused
// before anything is written, with the text the undo would end with. Goods sent out or back
// (kinds 7 and 8) leave no record of their own and cannot be told apart here.
bool clsMoveStock::VerificaLancamentoLinha(LinhaStock &lin)
{
    const QVariant linha = qint64(lin.LinActual);
    const auto existe = [&](const QString &sql, const QVariantList &v) {
        return m_AdoST->Scalar(sql, v).toLongLong() > 0;
    };
    if ((m_ModoMovimento >= 1 && m_ModoMovimento <= 6) || m_ModoMovimento == 9) {
        if (existe(QStringLiteral("SELECT ( SELECT COUNT(*) FROM ") + TbMovimento +
                       QStringLiteral(" WHERE IdLinDocQtMov = ? ) + ( SELECT COUNT(*) FROM ") + TbMovimento +
                       QStringLiteral(" WHERE IdLinDocValMov = ? )"),
                   {linha, linha}))
            return true;
        m_MsgErro = QStringLiteral("Linha s/ Movimento de Stock Associado.");
        return false;
    }
    // The record each kind keeps of the line, and the text its removal fails with.
    struct Registo
    {
        qint16 modo;
        const char *tabela;
        const char *texto;
    };
    static const Registo registos[] = {
        {10, "MovimentoEnc", "Falha ao eliminar o registo de encomenda do produto ["},
        {11, "MovimentoEnc", "Falha ao eliminar o registo de encomenda do produto ["},
        {12, "MovimentoEnc", "Falha ao eliminar o registo de encomenda do produto ["},
        {13, "ProcessoREQ", "Falha ao remover da requisição o produto ["},
        {14, "ProcessoOUT", "Falha ao remover da saida para serviço o produto ["},
        {15, "ProcessoIN", "Falha ao remover da entrada de serviço o produto ["},
    };
    // Goods sent out or back leave no record of their posting; their undo leaves one, so
    // that a second undo is refused as the other kinds are.
    if (m_ModoMovimento == 7 || m_ModoMovimento == 8) {
        if (!existe(QStringLiteral("SELECT COUNT(*) FROM ") + TbExteriorAnulado +
                        QStringLiteral(" WHERE IdLinhaDoc = ?"),
                    {linha}))
            return true;
        m_MsgErro = QStringLiteral("Linha s/ Movimento de Stock Associado.");
        return false;
    }
    for (const Registo &r : registos) {
        if (r.modo != m_ModoMovimento)
            continue;
        if (existe(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(r.tabela) +
                       QStringLiteral(" WHERE IdLinhaDoc = ?"),
                   {linha}))
            return true;
        m_MsgErro = QString::fromUtf8(r.texto) + lin.RefProduto + u']';
        return false;
    }
    return true;
}

bool clsMoveStock::MarcaExteriorAnulado(LinhaStock &lin, bool anulado)
{
    const QVariant linha = qint64(lin.LinActual);
    m_AdoST->Execute(QStringLiteral("DELETE FROM ") + TbExteriorAnulado + QStringLiteral(" WHERE IdLinhaDoc = ?"),
                     {linha});
    if (!anulado)
        return true;
    const QVariant hoje = HojeLigado();
    m_AdoST->Execute(QStringLiteral("INSERT INTO ") + TbExteriorAnulado +
                         QStringLiteral(" ( IdLinhaDoc, IdProduto, QtAnulada, ControloData, Registo, ControloUser ) "
                                        "VALUES ( ?, ?, ?, ?, ?, ? )"),
                     {linha, qint64(lin.Produto), NumLigado(lin.qt), hoje, hoje, TextoLigado(m_Contexto.Operador)});
    return true;
}

// Gives quantity q back to origin line `linha` and reopens its document. True when the
// document was reopened (it exists and is not closed): only then are the order figures and
// service records of the origin given back too.
bool clsMoveStock::DevolveLinhaOrigem(qint32 linha, qint32 documento, double quantidade)
{
    const QVariant q = NumLigado(quantidade);
    const QVariant l = qint64(linha);
    // A closed line keeps its state.
    if (m_AdoST->Execute(QStringLiteral("UPDATE ") + TbLinhaDocumento +
                             QStringLiteral(" SET QuantGastaLinhaDoc = QuantGastaLinhaDoc - ? WHERE IdLinhaDoc = ? AND "
                                            "ProcLinhaDoc = 3"),
                         {q, l}) == 0) {
        const QString documentoExiste = QStringLiteral(" AND EXISTS ( SELECT 1 FROM ") + TbDocumento +
            QStringLiteral(" AS D WHERE D.IdDocumento = ") + TbLinhaDocumento + QStringLiteral(".IdDocumento )");
        // A line of a closed document stays 3; a line that was used up loses the end date
        // its last consumption wrote, since it is open again.
        m_AdoST->Execute(QStringLiteral("UPDATE ") + TbLinhaDocumento +
                             QStringLiteral(" SET QuantGastaLinhaDoc = QuantGastaLinhaDoc - ?") +
                             QStringLiteral(", ProcLinhaDoc = CASE WHEN ") + estadoDoDocumento() +
                             QStringLiteral(" = 3 THEN 3 ELSE 0 END") +
                             QStringLiteral(", DtFimEncLinhaDoc = CASE WHEN ProcLinhaDoc = 2 AND ") +
                             estadoDoDocumento() + QStringLiteral(" <> 3 THEN '' ELSE DtFimEncLinhaDoc END") +
                             QStringLiteral(" WHERE IdLinhaDoc = ?") + documentoExiste,
                         {q, l});
        m_AdoST->Execute(QStringLiteral("UPDATE ") + TbLinhaDocumento +
                             QStringLiteral(" SET ProcLinhaDoc = CASE WHEN ") + estadoDoDocumento() +
                             QStringLiteral(" = 3 THEN 3 ELSE 1 END") + QStringLiteral(" WHERE IdLinhaDoc = ? AND ") +
                             R4(QStringLiteral("QuantGastaLinhaDoc")) + QStringLiteral(" > 0") + documentoExiste,
                         {l});
    }
    const QVariant d = qint64(documento);
    if (m_AdoST->Execute(QStringLiteral("UPDATE ") + TbDocumento +
                             QStringLiteral(" SET JaProcDoc = 0 , DataFimDocumento = '' WHERE IdDocumento = ? AND "
                                            "JaProcDoc <> 3"),
                         {d}) < 1)
        return false;
    m_AdoST->Execute(
        QStringLiteral("UPDATE ") + TbDocumento +
            QStringLiteral(" SET JaProcDoc = 1, DataFimDocumento = '' WHERE IdDocumento = ? AND ( SELECT ") +
            R4(QStringLiteral("SUM(QuantGastaLinhaDoc)")) + QStringLiteral(" FROM ") + TbLinhaDocumento +
            QStringLiteral(" WHERE IdDocumento = ? AND ProcLinhaDoc < 3 AND IdProduto > 0 ) <> 0"),
        {d, d});
    return true;
}

// The processed quantity of a requisition (2) or exit-to-service (3) record goes back.
bool clsMoveStock::RepoeProcessoServico(LinhaStock &lin, qint16 requisicao, qint32 linha, double quantidade)
{
    const bool req = requisicao == 2;
    const QString tabela = req ? QStringLiteral("ProcessoREQ") : QStringLiteral("ProcessoOUT");
    const QString qtProc = req ? QStringLiteral("QtProcReq") : QStringLiteral("QtProcOut");
    const QString estado = req ? QStringLiteral("EstadoReq") : QStringLiteral("EstadoOut");
    if (m_AdoST->Execute(QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET ") + qtProc + QStringLiteral(" = ") +
                             qtProc + QStringLiteral(" - ?, ") + estado + QStringLiteral(" = 0 WHERE IdLinhaDoc = ?"),
                         {NumLigado(quantidade), qint64(linha)}) != 1) {
        m_MsgErro =
            QStringLiteral("Falha ao actualizar Registo de Processamento da requisicao de [") + lin.RefProduto + u']';
        return false;
    }
    m_AdoST->Execute(QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET ") + estado +
                         QStringLiteral(" = 1 WHERE IdLinhaDoc = ? AND ") + R4(qtProc) + QStringLiteral(" > 0"),
                     {qint64(linha)});
    return true;
}

// The undone line keeps its own origin: posted again, it consumes the same origin lines
// with the same figures. The lines made from this document lose their link, since what they
// would take over is no longer posted.
bool clsMoveStock::LimpaOrigemLinha(LinhaStock &lin)
{
    m_AdoST->Execute(QStringLiteral("UPDATE ") + TbLinhaDocumento +
                         QStringLiteral(" SET IdlinOrigem = 0, LinProcOrigem = 0, DescDocOrigem = '', IdDocOrigem = 0, "
                                        "QtProcOrigem = 0 WHERE IdDocOrigem = ? AND IdDocumento <> ?"),
                     {qint64(lin.DocActual), qint64(lin.DocActual)});
    return true;
}

bool clsMoveStock::AnulaProcessamentoOrigem(LinhaStock &lin)
{
    return ComErroStock(*this, 1031, [&] {
        Recordset rs = m_CmdProcessamentosLinha.Open({QVariant(qint64(lin.LinActual))});
        bool r = true;
        if (!rs.IsEOF()) {
            for (; !rs.IsEOF(); rs.MoveNext()) {
                // Each row by its own origin's type: a line made from an order and from a
                // delivery gives back to the order only what it took from the order.
                const Recordset tipo = m_CmdOperacaoTipoDoc.Open({QVariant(qint64(idDe(rs, "IdTipoDoc")))});
                const bool tipoExiste = !tipo.IsEOF();
                const qint16 opStock = tipoExiste
                    ? RoundedInteger<qint16>(LeadingNumber(tipo.Text(QStringLiteral("OpStock"))))
                    : qint16(0);
                const qint16 requisicao = tipoExiste
                    ? RoundedInteger<qint16>(LeadingNumber(tipo.Text(QStringLiteral("Requisicao"))))
                    : qint16(0);
                const double q = valorDe(rs, "QtProc");
                const qint32 l = idDe(rs, "IdLinOrigem");
                lin.qtProc += std::fabs(q);
                if (!DevolveLinhaOrigem(l, idDe(rs, "IdDocOrigem"), q))
                    continue;
                if (!tipoExiste) {
                    m_MsgErro = QStringLiteral("TIPO DE Documento NÃO ENCONTRADO.");
                    r = false;
                    continue;
                }
                if (requisicao <= 1) {
                    if (opStock != 12)
                        continue;
                    if (!RepoeQtEncomenda(lin, q, idDe(rs, "IdArmazemLinhaDoc"),
                                          RoundedInteger<qint16>(LeadingNumber(rs.Text(QStringLiteral("TipoDocProc")))),
                                          l, rs.Text(QStringLiteral("DataReserva")).trimmed()))
                        r = false;
                    if (m_AdoST->Execute(
                            QStringLiteral(
                                "UPDATE MovimentoEnc SET QtProcMovEnc = QtProcMovEnc - ? WHERE IdLinhaDoc = ?"),
                            {NumLigado(q), qint64(l)}) < 1) {
                        // The order line was used up and its row went: it comes back from the line.
                        if (m_AdoST->Execute(
                                QStringLiteral("INSERT INTO MovimentoEnc ( IdLinhaDoc, IdProduto, QtMovEnc, "
                                               "QtProcMovEnc, TipoMovEnc, IdEntidade ) SELECT IdLinhaDoc, IdProduto, "
                                               "QuantLinhaDoc, QuantGastaLinhaDoc AS QtProc, ") +
                                    QStringLiteral("CAST(? AS INTEGER) AS Tipo, CAST(? AS INTEGER) AS EntID FROM ") +
                                    TbLinhaDocumento + QStringLiteral(" WHERE IdLinhaDoc = ?"),
                                {qint64(m_TipoEntidade), qint64(lin.Entidade), qint64(l)}) != 1) {
                            m_MsgErro = QStringLiteral("Falha ao Inserir Registo de Processamento da Encomenda de [") +
                                lin.RefProduto + u']';
                            r = false;
                        }
                    }
                } else if (requisicao == 2 || requisicao == 3) {
                    if (!RepoeProcessoServico(lin, requisicao, l, q))
                        r = false;
                }
            }
            if (m_AdoST->Execute(QStringLiteral("DELETE FROM ") + TbProcessa +
                                     QStringLiteral(" WHERE IdLinDestino = ?"),
                                 {qint64(lin.LinActual)}) < 1) {
                m_MsgErro = QStringLiteral("REGISTOS DE PROCESSAMENTOS NÃO ELIMINADOS.");
                r = false;
            }
        }
        LimpaOrigemLinha(lin);
        return r;
    });
}

bool clsMoveStock::AnulaProcessamentoRequisicao(LinhaStock &lin)
{
    return ComErroStock(*this, 2010, [&] {
        if (m_Requisicao == 1)
            return true;
        const bool saida = m_Requisicao == 2;
        const QString sql = QStringLiteral("SELECT ") + (saida ? QStringLiteral("R.QtOut") : QStringLiteral("R.QtIn")) +
            QStringLiteral(" AS QtProc, P.IdLinhaDoc AS IdLinOrigem, D.IdDocumento AS IdDocOrigem, "
                           "L.IdArmazemLinhaDoc FROM ") +
            (saida ? QStringLiteral("ProcessoOUT AS R INNER JOIN ProcessoREQ AS P")
                   : QStringLiteral("ProcessoIN AS R INNER JOIN ProcessoOUT AS P")) +
            QStringLiteral(" ON R.IdLinhaProc = P.IdLinhaDoc LEFT JOIN ") + TbLinhaDocumento +
            QStringLiteral(" AS L ON P.IdLinhaDoc = L.IdLinhaDoc LEFT JOIN ") + TbDocumento +
            QStringLiteral(" AS D ON L.IdDocumento = D.IdDocumento WHERE R.IdLinhaDoc = ?");
        bool r = true;
        for (Recordset rs = m_AdoST->Query(sql, {qint64(lin.LinActual)}); !rs.IsEOF(); rs.MoveNext()) {
            const double q = valorDe(rs, "QtProc");
            const qint32 l = idDe(rs, "IdLinOrigem");
            lin.qtProc = std::fabs(q);
            if (DevolveLinhaOrigem(l, idDe(rs, "IdDocOrigem"), q) && (m_Requisicao == 2 || m_Requisicao == 3) &&
                !RepoeProcessoServico(lin, m_Requisicao, l, q))
                r = false;
        }
        LimpaOrigemLinha(lin);
        return r;
    });
}

bool clsMoveStock::AnulaMovimentoStock(LinhaStock &lin)
{
    return ComErroStock(*this, 1032, [&] {
        const cls2004MotorSQL motor = Motor(*m_AdoST);
        // Rows in the order they were written, so that the first row of a transfer comes
        // before its mirror.
        const auto le = [&](const char *indice, const char *coluna) {
            return m_AdoST->Query(
                QStringLiteral("SELECT * FROM ") + motor.TableWithIndex(TbMovimento, QString::fromLatin1(indice)) +
                    QStringLiteral(" WHERE ") + QString::fromLatin1(coluna) + QStringLiteral(" = ? ORDER BY IdMov"),
                {qint64(lin.LinActual)});
        };
        Recordset rs = le("ChaveMovimentoLinhaQt", "IdLinDocQtMov");
        if (rs.IsEOF())
            rs = le("ChaveMovimentoLinhaVal", "IdLinDocValMov");
        if (rs.IsEOF()) {
            m_MsgErro = QStringLiteral("Linha s/ Movimento de Stock Associado.");
            return false;
        }

        const qint16 modoLinha = m_ModoMovimento;
        QList<qint32> transferencias; // products whose pair of transfer rows is gone
        bool r = true;
        for (; !rs.IsEOF(); rs.MoveNext()) {
            const qint32 produto = idDe(rs, "IdProduto");
            const qint32 val = idDe(rs, "IdLinDocValMov");
            const qint32 qty = idDe(rs, "IdLinDocQtMov");
            const qint16 tipo = RoundedInteger<qint16>(LeadingNumber(rs.Text(QStringLiteral("TipoOpMov"))));
            // Only the mirror of a transfer already removed is skipped; other rows of the same
            // product (the components of a composite, say) are undone each.
            if (tipo == 9 && transferencias.contains(produto))
                continue;

            const double quantidade = valorDe(rs, "QtOutMov") + valorDe(rs, "QtInMov");
            const qint16 pcOp = RoundedInteger<qint16>(LeadingNumber(rs.Text(QStringLiteral("PCOpMov"))));
            m_ActValor = false;
            m_ActQt = false;
            lin.Preco = 0;
            if (val == lin.LinActual) {
                m_ActValor = true;
                lin.ValorLiq = valorDe(rs, "ValOutMov") + valorDe(rs, "ValInMov");
                if (pcOp == 2 || pcOp == 3)
                    lin.qt = quantidade;
            }
            if (qty == lin.LinActual) {
                m_ActQt = true;
                lin.qt = quantidade;
                // The elements go back as the posting moved them: with the row's product and
                // the line's movement kind.
                if (lin.UniLinear) {
                    lin.Produto = produto;
                    m_ModoMovimento = modoLinha;
                    InsereMovUnidadeLinear(lin);
                }
            }
            lin.Produto = produto;
            m_ModoMovimento = tipo;
            lin.CustoVendaMov = valorDe(rs, "CustoVendaMov");
            lin.LoteID = idDe(rs, "IdLote");

            const bool partilhada = val != qty && val != 0 && qty != 0 && tipo != 9;
            // A row this line only valued means the line processed a document that had
            // already moved the stock, whatever the caller left in ProcStock.
            lin.ProcStock = partilhada && qty != lin.LinActual;
            int n = 0;
            if (partilhada) {
                // The quantity belongs to another line: this line may only take back its value.
                // The row keeps the cost of sales of its quantity, as an unvalued row carries it.
                if (qty != lin.LinActual)
                    n = m_AdoST->Execute(QStringLiteral("UPDATE ") + TbMovimento +
                                             QStringLiteral(" SET IdLinDocValMov = 0, IdDocValMov = 0, ValInMov = 0, "
                                                            "ValOutMov = 0, PvpMov = 0 WHERE IdMov = ?"),
                                         {qint64(rs.Int(QStringLiteral("IdMov")))});
            } else if (tipo == 9) {
                n = m_AdoST->Execute(QStringLiteral("DELETE FROM ") + TbMovimento +
                                         QStringLiteral(" WHERE IdLinDocQtMov = ? AND IdProduto = ?"),
                                     {qint64(qty), qint64(produto)});
                transferencias.append(produto);
            } else {
                if (m_TipoEntidade == 4) {
                    lin.qt = std::fabs(valorDe(rs, "QtInMov") - valorDe(rs, "QtOutMov"));
                    lin.ValorLiq = std::fabs(valorDe(rs, "ValInMov") - valorDe(rs, "ValOutMov"));
                    lin.Preco = valorDe(rs, "PvpMov");
                }
                n = m_AdoST->Execute(QStringLiteral("DELETE FROM ") + TbMovimento + QStringLiteral(" WHERE IdMov = ?"),
                                     {qint64(rs.Int(QStringLiteral("IdMov")))});
            }
            if (n < 1) {
                m_MsgErro = QStringLiteral("ACTUALIZAÇÃO INVÁLIDA NO MOVIMENTO DE STOCK.");
                r = false;
                continue;
            }
            if (!AnulaOperacaoMovimento(lin, tipo))
                r = false;
        }
        return r;
    });
}

bool clsMoveStock::AnulaOperacaoMovimento(LinhaStock &lin, qint16 tipo)
{
    return ComErroStock(*this, 1033, [&] {
        // Works have no stock posting to take back: the operator is told, and the row fails
        // with the same text.
        const auto obra = [&](const QString &texto) {
            Prompter::Current().TouchMessage(texto, 0, QString());
            m_MsgErro = texto;
            return false;
        };
        switch (tipo) {
        case 0: return AnulaExistenciaInicial(lin);
        case 1: return AnulaCompra(lin);
        case 2:
            if (m_TipoEntidade == 4)
                return AnulaEntradaProducao(lin);
            if (m_TipoEntidade == 5)
                return obra(QStringLiteral("ANULAR ENTRADAS DE OBRAS - NÃO IMPLEMENTADA"));
            return AnulaEntrada(lin);
        case 3: return AnulaDevolucaoCompra(lin);
        case 4: return AnulaVenda(lin);
        case 5:
            if (m_TipoEntidade == 4)
                return AnulaSaidaProducao(lin);
            if (m_TipoEntidade == 5)
                return obra(QStringLiteral("ANULAR SAIDA OBRAS - NÃO IMPLEMENTADA"));
            return AnulaSaida(lin);
        case 6: return AnulaDevolucaoCliente(lin);
        case 9: return AnulaTransferencia(lin);
        default: m_MsgErro = QStringLiteral("OPERAÇÃO DE ANULAR INVÁLIDA."); return false;
        }
    });
}
