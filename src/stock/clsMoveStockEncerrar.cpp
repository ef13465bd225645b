// Closing order lines without delivering them: the open part of a line comes off the order
// figures and the reservation, the line is marked closed, and the document is closed, with
// an audit row, once every product line of it is done or closed.

#include "clsMoveStock.h"
#include "clsMoveStockSql.h"

#include "base/LeadingNumber.h"
#include "base/MV2004RotinasBase.h"
#include "base/clsControloLog.h"
#include "config/Tarvo2004Rotinas.h"
#include "platform/db/Connection.h"

#include <QDate>

#include <cmath>

using namespace StockSql;

// The line-closing statement: an open line with something left to deliver, or a line of
// quantity 0 with nothing delivered.
bool clsMoveStock::FechaLinhaEncomenda(LinhaStock &lin)
{
    // One changed row is the only success: an unknown id, a line whose ProcLinhaDoc is already 2
    // or more, or a line with nothing left to deliver changes no row and falls through to the
    // error. Example: quantity 10 with 4 delivered and ProcLinhaDoc 0 gets ProcLinhaDoc 3 and the
    // closing date from m_DATA. Quantity 10 with 10 delivered is refused.
    if (m_AdoST->Execute(
            QStringLiteral("UPDATE ") + TbLinhaDocumento +
                QStringLiteral(" SET DtFimEncLinhaDoc = ?, ProcLinhaDoc = 3 WHERE IdLinhaDoc = ? AND ( ( ") +
                R4(QStringLiteral("QuantLinhaDoc")) + QStringLiteral(" > ") + R4(QStringLiteral("QuantGastaLinhaDoc")) +
                QStringLiteral(" AND ProcLinhaDoc < 2 ) OR ( ") + R4(QStringLiteral("QuantLinhaDoc")) +
                QStringLiteral(" = 0 AND ") + R4(QStringLiteral("QuantGastaLinhaDoc")) + QStringLiteral(" = 0 ) )"),
            {TextoLigado(m_DATA), qint64(lin.LinActual)}) == 1)
        return true;
    // The message shows lin.Linha, the line number as shown on the document, not the row id used
    // in the WHERE.
    m_MsgErro = QStringLiteral("A linha Nº") + QString::number(lin.Linha) +
        QStringLiteral(" c/ informação Inválida de Processamento");
    return false;
}

// Closes one order line, running under error number 1050. The open quantity is cancelled by the
// routine chosen by m_TipoEntidade: 1 calls AnulaEncomendaCliente, 2 calls
// AnulaEncomendaFornecedor, and any other kind calls AnulaEncomendaInterna. EncerraDocumento with
// todasLinhas false then closes the line and, when it was the last open one, the document.
bool clsMoveStock::EncerrarLinhaEncomenda(LinhaStock &lin)
{
    return ComErroStock(*this, 1050, [&] {
        // Without warehouses, FazMovArmazem is cleared instead of ensuring the product's warehouse
        // row.
        if (lin.TemArmazens)
            GaranteArmProd(lin);
        else
            lin.FazMovArmazem = false;
        bool r;
        switch (m_TipoEntidade) {
        case 1: r = AnulaEncomendaCliente(lin); break;
        case 2: r = AnulaEncomendaFornecedor(lin); break;
        default: r = AnulaEncomendaInterna(lin); break;
        }
        // The && means a failed cancel leaves the line and the document untouched.
        return r && EncerraDocumento(lin, false);
    });
}

// With todasLinhas false, the line is closed first and the document is moved to JaProcDoc 1. In
// both modes the document is then closed if its lines allow it. When todasLinhas is true, the
// caller has already closed the lines.
bool clsMoveStock::EncerraDocumento(LinhaStock &lin, bool todasLinhas)
{
    return ComErroStock(*this, 1100, [&] {
        const QVariant doc = qint64(lin.DocActual);
        if (!todasLinhas) {
            if (!FechaLinhaEncomenda(lin))
                return false;
            // The JaProcDoc < 2 guard makes a document already at 2 or more change no row. That
            // case is reported as a line working on a closed document, using lin.LinActual, the
            // row id.
            if (m_AdoST->Execute(QStringLiteral("UPDATE ") + TbDocumento +
                                     QStringLiteral(" SET JaProcDoc = 1 WHERE IdDocumento = ? AND JaProcDoc < 2"),
                                 {doc}) < 1) {
                m_MsgErro = QStringLiteral("A Linha Nº ") + QString::number(lin.LinActual) +
                    QStringLiteral(" está a processar Documento Encerrado.");
                return false;
            }
        }
        // Every product line done or closed, and at least one of them: a document without
        // product lines does not close.
        const QString linhas = QStringLiteral(" ( SELECT 1 FROM ") + TbLinhaDocumento +
            QStringLiteral(" WHERE IdDocumento = ? AND IdProduto > 0 AND COALESCE(ProcLinhaDoc, 0) ");
        // The same subquery text is used twice, so the document id is bound three times: for the
        // UPDATE, the EXISTS and the NOT EXISTS. Example: product lines at 3 and 2 close the
        // document. One more line at 0, or at NULL through COALESCE, keeps it open.
        const int n =
            m_AdoST->Execute(QStringLiteral("UPDATE ") + TbDocumento +
                                 QStringLiteral(" SET JaProcDoc = 3, DataFimDocumento = ? WHERE IdDocumento = "
                                                "? AND JaProcDoc < 2 AND EXISTS") +
                                 linhas + QStringLiteral(">= 2 ) AND NOT EXISTS") + linhas + QStringLiteral("< 2 )"),
                             {TextoLigado(m_DATA), doc, doc, doc});
        // The audit row, kind 3 with an empty Currency, is written only when this call actually
        // closed the document.
        if (n == 1) {
            clsControloLog log(*m_AdoST, Contexto());
            if (log.LogDocFacturacao(3, lin.DocActual, Currency(), QStringLiteral("ENCOMENDA")))
                return true;
            m_MsgErro = log.Message();
            return false;
        }
        // After one line, a document left open is normal. After all lines it is a failure, so a
        // refused close surfaces.
        if (!todasLinhas)
            return true;
        m_MsgErro = QStringLiteral("Falhou o encerramento final da encomenda.");
        return false;
    });
}

// Works on a copy of m_Linha, so the member line is not changed. Every selected line is cancelled
// and closed in turn. The first refusal returns false and leaves the later lines open. Lines
// selected because their quantity is 0 are closed without a cancel.
bool clsMoveStock::EncerrarEncomenda(qint32 IdDoc, qint32 IdEntidade, qint16 TipoEntidade, const QDate &Data)
{
    LinhaStock lin = m_Linha;
    return ComErroStock(*this, 1055, [&] {
        lin.DocActual = IdDoc;
        lin.Entidade = IdEntidade;
        setTipoEntidade(TipoEntidade);
        // m_DATA holds the date as yyyy-MM-dd text. FechaLinhaEncomenda and EncerraDocumento bind
        // it as the closing date.
        m_DATA = Data.toString(QStringLiteral("yyyy-MM-dd"));
        // aberto is used only in the WHERE. The select list computes the same difference without
        // R4.
        const QString aberto = R4(QStringLiteral("QuantLinhaDoc - QuantGastaLinhaDoc"));
        // In line order, so that a refused line always stops the same ones.
        Recordset rs = m_AdoST->Query(
            QStringLiteral("SELECT RefProduto, (QuantLinhaDoc-QuantGastaLinhaDoc) as QtAnular, IdArmazemLinhaDoc, "
                           "IdProduto, IdLinhaDoc, IdDocumento, FoiResLinhaDoc, DtLimiteEncLinhaDoc, NumLinhaDoc "
                           "FROM LinhaDocumento WHERE IdDocumento = ? AND IdProduto > 0 AND ProcLinhaDoc < 2 AND ( ") +
                aberto + QStringLiteral(" > 0 OR ") + R4(QStringLiteral("QuantLinhaDoc")) +
                QStringLiteral(" = 0 ) ORDER BY NumLinhaDoc, IdLinhaDoc"),
            {qint64(IdDoc)});
        // numero takes the leading number of a column's text, which the RoundedInteger calls below
        // round to the field's integer type.
        const auto numero = [&rs](const char *c) { return LeadingNumber(rs.Text(QString::fromLatin1(c))); };
        for (; !rs.IsEOF(); rs.MoveNext()) {
            lin.qt = TextoParaValor(rs.Text(QStringLiteral("QtAnular"))).toDouble();
            lin.Produto = RoundedInteger<qint32>(numero("IdProduto"));
            lin.ArmazemID = RoundedInteger<qint32>(numero("IdArmazemLinhaDoc"));
            lin.LinActual = RoundedInteger<qint32>(numero("IdLinhaDoc"));
            lin.Linha = RoundedInteger<qint16>(numero("NumLinhaDoc"));
            // Any nonzero FoiResLinhaDoc, negative included, marks the line as reserved.
            lin.Reserva = std::fabs(numero("FoiResLinhaDoc")) != 0;
            lin.DataEntregaEnc = rs.Text(QStringLiteral("DtLimiteEncLinhaDoc")).trimmed();
            lin.RefProduto = rs.Text(QStringLiteral("RefProduto")).trimmed();
            if (lin.TemArmazens)
                GaranteArmProd(lin);
            else
                lin.FazMovArmazem = false;
            bool r = true;
            // A zero open quantity posts no cancel. The line is only closed.
            if (lin.qt != 0) {
                switch (m_TipoEntidade) {
                case 1: r = AnulaEncomendaCliente(lin); break;
                case 2: r = AnulaEncomendaFornecedor(lin); break;
                default: r = AnulaEncomendaInterna(lin); break;
                }
            }
            // FechaLinhaEncomenda needs lin.LinActual and lin.Linha, which were read above for
            // this row.
            if (!r || !FechaLinhaEncomenda(lin))
                return false;
        }
        // lin still carries the last row read. Only its DocActual is used to close the document
        // and write the audit row. With no rows selected, the document closes only if its lines
        // are already all done. Otherwise the final-close error is returned.
        return EncerraDocumento(lin, true);
    });
}
