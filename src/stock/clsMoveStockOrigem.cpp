// Origin lines: a posted line consumes the lines it was made from, takes the order figures
// of an order origin off again, and at the end of the document the origin documents are
// marked partly or fully processed.

#include "clsMoveStock.h"
#include "clsMoveStockSql.h"
#include "clsProcessa.h"

#include "base/LeadingNumber.h"
#include "config/ConfigBase.h"
#include "config/Tarvo2004Rotinas.h"
#include "platform/db/Connection.h"

#include <cmath>
#include <functional>

using namespace StockSql;

namespace {

// ProcStock and ProcEncomenda of an origin document by its type's stock operation.
void tipoDaOrigem(qint32 docProc, qint16 opStock, bool &procStock, bool &procEncomenda)
{
    // The order of the tests decides the kind. A document with stock operation 0 or 10 has already
    // moved the stock. Operation 12 marks an order. Any other operation sets neither flag. A
    // missing document (0) counts as an order.
    procStock = false;
    procEncomenda = false;
    if (docProc != 0) {
        if (opStock == 0 || opStock == 10)
            procStock = true;
        else if (opStock == 12)
            procEncomenda = true;
    } else {
        procEncomenda = true;
    }
}

} // namespace

// Clears both flags, and sets them from the line's origin only when the line processes one and
// m_Requisicao is below 2. Reports under code 1024.
bool clsMoveStock::DeterminaTipoProcessamento(LinhaStock &lin)
{
    return ComErroStock(*this, 1024, [&] {
        lin.ProcStock = false;
        lin.ProcEncomenda = false;
        if (!lin.FazProc || m_Requisicao >= 2)
            return true;
        tipoDaOrigem(lin.DocProc, lin.OpStockProc, lin.ProcStock, lin.ProcEncomenda);
        return true;
    });
}

// For each origin entry that m_DocProcessados lists for the line, this spends the origin line's
// quantity and checks the origin document's date. It then records the link, together with either
// the requisition processing or the processing row and the removal of the order figures. The
// line's DocProc, LinProc and qtProc are overwritten by each entry in turn and keep the last one.
// Reports under code 1021.
bool clsMoveStock::ProcessaLinhaOrigem(LinhaStock &lin)
{
    return ComErroStock(*this, 1021, [&] {
        // Without m_DocProcessados the count is 0, so the loop is skipped and the call only
        // restores the flags.
        const qint16 n = m_DocProcessados != nullptr ? m_DocProcessados->NumeroDocProcessados(lin.Linha) : 0;
        const qint32 docDaLinha = lin.DocProc;
        const bool stockDaLinha = lin.ProcStock, encomendaDaLinha = lin.ProcEncomenda;
        const ConfigBase &cfg = ConfigGlobal();
        for (qint16 i = 1; i <= n; ++i) {
            qint32 doc = 0, idLin = 0;
            double qtd = 0;
            m_DocProcessados->DocumentoProcessado(lin.Linha, i, doc, idLin, qtd);
            lin.DocProc = doc;
            lin.LinProc = idLin;
            lin.qtProc = qtd;
            // An entry from another origin document is of its own kind: an order, or a
            // document that already moved the stock.
            if (m_Requisicao >= 2 || doc == docDaLinha) {
                lin.ProcStock = stockDaLinha;
                lin.ProcEncomenda = encomendaDaLinha;
            } else {
                // The query yields 10 × TipoMovDoc + TipoStockDoc. For example, TipoMovDoc 1 and
                // TipoStockDoc 2 give 12 and mark an order origin, while TipoStockDoc 0 gives 10
                // and marks a stock origin.
                const QVariant op =
                    m_AdoST->Scalar(QStringLiteral("SELECT (10 * T.TipoMovDoc + T.TipoStockDoc ) FROM ") + TbDocumento +
                                        QStringLiteral(" AS D INNER JOIN ") + TbTipoDocumento +
                                        QStringLiteral(" AS T ON D.IdTipoDoc = T.IdTipoDoc WHERE D.IdDocumento = ?"),
                                    {qint64(doc)});
                tipoDaOrigem(doc, RoundedInteger<qint16>(LeadingNumber(Recordset::ToText(op))), lin.ProcStock,
                             lin.ProcEncomenda);
            }
            const QVariant q = NumLigado(qtd);
            const QVariant linhaOrigem = qint64(idLin);

            if (m_AdoST->Execute(
                    QStringLiteral(" UPDATE ") + TbLinhaDocumento +
                        QStringLiteral(" SET QuantGastaLinhaDoc = QuantGastaLinhaDoc + ?, ProcLinhaDoc = 1 "
                                       " WHERE IdLinhaDoc = ? AND ") +
                        R4(QStringLiteral("QuantLinhaDoc")) + QStringLiteral(" >= ") +
                        R4(QStringLiteral("QuantGastaLinhaDoc + ?")) + QStringLiteral(" AND ProcLinhaDoc < 2 "),
                    {q, linhaOrigem, q}) != 1) {
                m_MsgErro = QStringLiteral("A linha Nº ") + QString::number(lin.Linha) +
                    QStringLiteral(" c/ informação Inválida de Processamento");
                return false;
            }

            // The probe sets Registo to itself so that the affected count tells whether the origin
            // document is dated after this document. Unless months are ignored or the origin is an
            // order, it also catches an origin whose first seven characters of DataEmiDocumento
            // differ from m_DATA's. Any count above 0 rejects the line.
            const bool semMes = cfg.IgnoraMesProc() || lin.ProcEncomenda;
            Frase probe {QStringLiteral("UPDATE ") + TbDocumento +
                             QStringLiteral(" SET Registo = Registo  WHERE IdDocumento = ? AND ( DataEmiDocumento > ?"),
                         {qint64(doc), TextoLigado(m_DATA)}};
            if (semMes)
                probe.sql += QStringLiteral(" )");
            else
                probe += Frase {QStringLiteral(" OR ") +
                                    Motor(*m_AdoST).Substring(QStringLiteral("DataEmiDocumento"), QStringLiteral("1"),
                                                              QStringLiteral("7")) +
                                    QStringLiteral(" <> ? ) "),
                                {TextoLigado(m_DATA.left(7))}};
            if (Executa(*m_AdoST, probe) > 0) {
                m_MsgErro = QStringLiteral("Documento da linha Nº ") + QString::number(lin.Linha) +
                    (semMes ? QStringLiteral(" c/ data posterior à data deste documento")
                            : QStringLiteral(" c/ data posterior à data deste documento ou o mês não o mesmo"));
                return false;
            }

            // Closes the origin line with state 2 and this document's date once its spent quantity
            // equals its quantity. Updating no row is normal while the line is only partly spent,
            // so the result is not checked.
            m_AdoST->Execute(
                QStringLiteral(" UPDATE ") + TbLinhaDocumento +
                    QStringLiteral(" SET ProcLinhaDoc = 2,   DtFimEncLinhaDoc = ? WHERE IdLinhaDoc = ? AND ") +
                    R4(QStringLiteral("QuantLinhaDoc")) + QStringLiteral(" = ") +
                    R4(QStringLiteral("QuantGastaLinhaDoc")),
                {TextoLigado(m_DATA), linhaOrigem});

            // An origin line without a document has nothing to close.
            if (doc > 0)
                AddProcessamento(doc);

            bool r;
            // A reservation is taken only for an order origin whose line asks for one. The
            // processing row is inserted before the order figures come off, and MovimentoEnc
            // follows last.
            if (UsaRequisicao()) {
                r = RegistarProcessamentoRequisicao(lin);
            } else {
                lin.ProcReserva = false;
                qint16 reserva = 0;
                if (lin.ProcEncomenda && lin.ReservaProc) {
                    reserva = 1;
                    lin.ProcReserva = true;
                }
                r = InsereProcessa(lin, reserva);
                if (r && lin.ProcEncomenda)
                    r = TiraEncomendaOrigem(lin, reserva);
                if (r && lin.ProcEncomenda) {
                    // Adds the quantity to the pending-order row only while the processed amount
                    // stays within the ordered amount. When exactly one row moves, rows now fully
                    // processed are deleted. A count other than 1 is an error.
                    if (m_AdoST->Execute(
                            QStringLiteral("UPDATE MovimentoEnc SET QtProcMovEnc = QtProcMovEnc + ? WHERE ") +
                                R4(QStringLiteral("QtMovEnc")) + QStringLiteral(" >= ") +
                                R4(QStringLiteral("QtProcMovEnc + ?")) + QStringLiteral(" AND IdLinhaDoc = ?"),
                            {q, q, linhaOrigem}) == 1) {
                        m_AdoST->Execute(QStringLiteral("DELETE FROM MovimentoEnc  WHERE ") +
                                             R4(QStringLiteral("QtMovEnc")) + QStringLiteral(" = ") +
                                             R4(QStringLiteral("QtProcMovEnc")) + QStringLiteral(" AND IdLinhaDoc = ?"),
                                         {linhaOrigem});
                    } else {
                        m_MsgErro = QStringLiteral("Falha ao actualizar processamento da encomenda do [") +
                            lin.RefProduto + QStringLiteral("].");
                        r = false;
                    }
                }
            }
            if (!r)
                return false;
        }
        // Each entry was processed by its own document's kind, but the line moves stock by
        // its own origin's kind: an order entry listed after a delivery must not make the
        // line take the stock the delivery already took.
        lin.ProcStock = stockDaLinha;
        lin.ProcEncomenda = encomendaDaLinha;
        return true;
    });
}

// The order figures that an order origin put on the product come off again.
bool clsMoveStock::TiraEncomendaOrigem(LinhaStock &lin, qint16 reserva)
{
    // For a supplier posting (m_TipoEntidade 2), this lowers the product's supplier-order total,
    // the supplier-product pending quantity and, where applicable, the warehouse total. Each
    // update must touch at least one row. Other entity kinds lower the customer or internal order
    // total instead, and with a reservation also the reserved quantity.
    const QVariant q = NumLigado(lin.qtProc);
    const QString ref = lin.RefProduto + QStringLiteral("].");
    // Warehouse figures are touched only when the product keeps warehouses and the origin line had
    // a warehouse.
    const bool armazem = lin.TemArmazens && lin.ArmazemProc > 0;
    if (m_TipoEntidade == 2) {
        if (m_AdoST->Execute(QStringLiteral(" UPDATE ") + TbProduto +
                                 QStringLiteral(" SET ExportProduto = 0, AcQtEncForProduto = AcQtEncForProduto - ? "
                                                "WHERE IdProduto = ?"),
                             {q, qint64(lin.Produto)}) < 1) {
            m_MsgErro = QStringLiteral("Falha ao actualizar os Acumulados de Encomendas de [") + ref;
            return false;
        }
        if (m_AdoST->Execute(
                QStringLiteral(" UPDATE ") + TbFornecedorProduto +
                    QStringLiteral(" SET QtEncForn = QtEncForn - ? WHERE Idproduto = ? AND IdFornecedor = ?"),
                {q, qint64(lin.Produto), qint64(lin.Entidade)}) < 1) {
            m_MsgErro = QStringLiteral("Falha ao actualizar Encomendas Pendentes") + QChar(13) +
                QStringLiteral("de Fornecedores do produto [") + ref;
            return false;
        }
        if (armazem &&
            m_AdoST->Execute(
                QStringLiteral(" UPDATE ") + TbArmProd +
                    QStringLiteral(" SET AcQtEncForProduto = AcQtEncForProduto - ? WHERE IdProduto = ? AND "
                                   "idArmazem = ?"),
                {q, qint64(lin.Produto), qint64(lin.ArmazemProc)}) < 1) {
            m_MsgErro = QStringLiteral("[PRODUTO/ARMAZEM]-Falha ao actualizar os Acumulados de Encomendas de [") + ref;
            return false;
        }
        return true;
    }
    const bool cliente = m_TipoEntidade == 1;
    Frase sets = MenosLigado(cliente ? "AcQtEncCliProduto" : "AcQtEncIntProduto", q);
    // The first two characters of the first fragment are dropped, so that it can follow "SET
    // ExportProduto = 0, " and "SET " directly. QtResProduto, added later, keeps its own.
    sets.sql.remove(0, 2);
    if (reserva == 1) {
        // The reservation stands under the order line's warehouse; its cancellation must
        // find it. The delivery goes on when less (or nothing) is reserved than it takes,
        // and the product's reserved figure drops by what the reservation held, so that
        // the two never part.
        const qint32 armazemLinha = lin.ArmazemID;
        // The reservation lookup reads ArmazemID, so it is switched to the order line's warehouse
        // only for the call and restored right after, whatever the call returns.
        if (lin.ArmazemProc > 0)
            lin.ArmazemID = lin.ArmazemProc;
        double anulada = 0;
        bool existe = false;
        const bool feito = AnulaReservaExistente(lin, lin.qtProc, lin.DataEntrega, cliente ? 1 : 0, anulada, existe);
        lin.ArmazemID = armazemLinha;
        if (!feito || !RegistaReservaAnulada(lin, anulada))
            return false;
        if (anulada > 0)
            sets += MenosLigado("QtResProduto", NumLigado(anulada));
    }
    // The product update must touch at least one row, while the warehouse update must touch
    // exactly one.
    if (Executa(*m_AdoST,
                Frase {QStringLiteral(" UPDATE ") + TbProduto + QStringLiteral(" SET ExportProduto = 0, ")} + sets +
                    Frase {QStringLiteral(" WHERE IdProduto = ?"), {qint64(lin.Produto)}}) < 1) {
        m_MsgErro = QStringLiteral("Falha ao actualizar os Acumulados de Encomendas de [") + ref;
        return false;
    }
    if (armazem &&
        Executa(*m_AdoST,
                Frase {QStringLiteral(" UPDATE ") + TbArmProd + QStringLiteral(" SET ")} + sets +
                    Frase {QStringLiteral(" WHERE IdProduto = ? AND IdArmazem = ?"),
                           {qint64(lin.Produto), qint64(lin.ArmazemProc)}}) != 1) {
        m_MsgErro = QStringLiteral("[PRODUTO/ARMAMZEM]-Falha ao actualizar os Acumulados de Encomendas de [") + ref;
        return false;
    }
    // This check runs only after the figures above have been updated. A non-customer transfer
    // (kind 9) that took a reservation then returns false.
    if (!cliente && m_ModoMovimento == 9 && reserva == 1) {
        m_MsgErro = QStringLiteral("TRANSF. ARMAZEM NÃO PODEM PROCESSAR ENCOMENDAS COM RESERVAS");
        return false;
    }
    return true;
}

// The processing row of the current entry says the reservation was taken for its whole
// quantity; when the reservation held less, the row keeps the part it held and a second
// row, not reserved, the rest, so that the undo gives back to the reservation exactly what
// the posting took from it.
bool clsMoveStock::RegistaReservaAnulada(LinhaStock &lin, double anulada)
{
    // For example, with qtProc 10 and 4 cancelled, the matching row changes from QtProc 10 to 4
    // and a second row of 6 is inserted with TipoDocProc 0. With nothing cancelled, the row itself
    // becomes TipoDocProc 0. With 10 or more cancelled, nothing changes. The remainder uses the
    // absolute quantity.
    const double quantidade = std::fabs(lin.qtProc);
    if (anulada >= quantidade)
        return true;
    const Frase linha {QStringLiteral(" WHERE IdLinOrigem = ? AND IdLinDestino = ? AND TipoDocProc = 1 AND ") +
                           R4(QStringLiteral("QtProc")) + QStringLiteral(" = ") + R4(QStringLiteral("?")),
                       {qint64(lin.LinProc), qint64(lin.LinActual), NumLigado(lin.qtProc)}};
    if (anulada <= 0) {
        // The result of this update is not checked.
        Executa(*m_AdoST,
                Frase {QStringLiteral("UPDATE ") + TbProcessa + QStringLiteral(" SET TipoDocProc = 0")} + linha);
        return true;
    }
    if (Executa(
            *m_AdoST,
            Frase {QStringLiteral("UPDATE ") + TbProcessa + QStringLiteral(" SET QtProc = ?"), {NumLigado(anulada)}} +
                linha) != 1) {
        m_MsgErro = QStringLiteral("(I32)-Falha ao adiccionar processamento referente à Linha nº ") +
            QString::number(lin.LinActual);
        return false;
    }
    // InsereProcessa reads the quantity from the line, so qtProc carries the remainder only for
    // that call.
    const double qtProc = lin.qtProc;
    lin.qtProc = quantidade - anulada;
    const bool feito = InsereProcessa(lin, 0);
    lin.qtProc = qtProc;
    return feito;
}

// Links the origin line to the current line with the processed quantity, StatusProc 1 and the
// given TipoDocProc, where 1 marks a reservation taken. Any count other than 1 fails. Reports
// under code 1023.
bool clsMoveStock::InsereProcessa(LinhaStock &lin, qint16 TipoDocProc)
{
    return ComErroStock(*this, 1023, [&] {
        const QVariant hoje = HojeLigado();
        if (m_AdoST->Execute(
                QStringLiteral("INSERT INTO ") + TbProcessa +
                    QStringLiteral(" ( IdDocOrigem, IdDocDestino, IdLinOrigem, IdLinDestino, "
                                   " QtProc, ControloUser, ControloData, Registo, StatusProc, TipoDocProc ) "
                                   " VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, 1, ? )"),
                {qint64(lin.DocProc), qint64(lin.DocActual), qint64(lin.LinProc), qint64(lin.LinActual),
                 NumLigado(lin.qtProc), TextoLigado(m_Contexto.Operador), hoje, hoje, qint64(TipoDocProc)}) != 1) {
            m_MsgErro = QStringLiteral("(I32)-Falha ao adiccionar processamento referente à Linha nº ") +
                QString::number(lin.LinActual);
            return false;
        }
        return true;
    });
}

// When ListaDocProcessados is empty, this returns true at once. Otherwise every listed origin
// document below state 2 is marked 1. Those whose lines below state 3 have nothing left to spend
// are then marked 2 with this document's date. Reports under code 1022.
bool clsMoveStock::FecharProcessamentos()
{
    return ComErroStock(*this, 1022, [&] {
        const QString lista = ListaDocProcessados();
        if (lista.isEmpty())
            return true;
        // The documents go in slices of bound ids, as many as one statement may carry.
        QVariantList ids;
        for (qint32 id : m_DocsOrigemProcessados)
            ids << qint64(id);
        // Splits the ids into slices of at most MaxBoundList, with a shorter last slice. It runs
        // the statement once per slice and sums the affected counts.
        const auto fatias = [&](const std::function<int(const QVariantList &, const QString &)> &faz) {
            int n = 0;
            for (qsizetype inicio = 0; inicio < ids.size(); inicio += cls2004MotorSQL::MaxBoundList) {
                const QVariantList fatia = ids.mid(inicio, cls2004MotorSQL::MaxBoundList);
                n += faz(fatia, QStringLiteral(" IN ( ") + Marcas(int(fatia.size())) + QStringLiteral(" ) "));
            }
            return n;
        };
        // Failure needs the whole sum to be below 1, so a slice that updates nothing is accepted
        // as long as another slice updates some document.
        if (fatias([&](const QVariantList &fatia, const QString &em) {
                return m_AdoST->Execute(QStringLiteral(" UPDATE ") + TbDocumento +
                                            QStringLiteral(" SET JaProcDoc = 1  WHERE IdDocumento") + em +
                                            QStringLiteral(" AND JaProcDoc < 2 "),
                                        fatia);
            }) < 1) {
            m_MsgErro = QStringLiteral("ERRO NO PROCESSAMENTO DOS SEGUINTES DOCUMENTOS :") + lista;
            return false;
        }
        // The listed documents are filtered before grouping, so that only their lines are read.
        fatias([&](const QVariantList &fatia, const QString &em) {
            return m_AdoST->Execute(
                QStringLiteral(" UPDATE ") + TbDocumento +
                    QStringLiteral(" SET JaProcDoc = 2, DataFimDocumento = ? WHERE  IdDocumento IN ( SELECT "
                                   "D.IdDocumento  FROM ") +
                    TbDocumento + QStringLiteral(" AS D  INNER JOIN ") + TbLinhaDocumento +
                    QStringLiteral(" AS L ON D.IdDocumento = L.IdDocumento  WHERE ProcLinhaDoc < 3 AND D.IdDocumento") +
                    em + QStringLiteral(" GROUP BY D.IdDocumento HAVING ") +
                    R4(QStringLiteral("SUM(QuantLinhaDoc - QuantGastaLinhaDoc)")) + QStringLiteral(" = 0 )"),
                QVariantList {TextoLigado(m_DATA)} + fatia);
        });
        return true;
    });
}
