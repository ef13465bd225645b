// Batches and editions: quantities in, out and returned per batch and per warehouse, the
// close flag, and the movement records that let a line's batch movement be undone.

#include "clsMoveStock.h"
#include "clsMoveStockSql.h"

#include "base/LeadingNumber.h"
#include "base/MV2004RotinasBase.h"
#include "config/ConfigBase.h"
#include "config/Tarvo2004Rotinas.h"
#include "documents/Cls2004Numeracao.h"
#include "platform/db/Connection.h"

#include <QDate>

#include <cmath>

using namespace StockSql;

namespace {

// The order must match the coluna values passed by LancaSaidaLote (0), LancaEntradaLote (1) and
// LancaDevolucaoLote (2).
const char *const ColunasLote[] = {"QtOutLote", "QtInLote", "QtDevLote"};

// The batch row of a line's product: " WHERE IdLote = ? AND IdProduto = ?", and " AND
// IdArmazem = ?" for its row in one warehouse.
Frase ondeLote(const LinhaStock &lin)
{
    // The values are bound batch first, then product, to match the placeholders.
    return {QStringLiteral(" WHERE IdLote = ? AND IdProduto = ?"), {qint64(lin.LoteID), qint64(lin.Produto)}};
}
Frase ondeArmazemLote(const LinhaStock &lin)
{
    // The warehouse value is bound after the two batch values.
    return ondeLote(lin) + Frase {QStringLiteral(" AND IdArmazem = ?"), {qint64(lin.ArmazemID)}};
}

// Appended to a WHERE clause, so the UPDATE changes no row when the batch balance or any column
// would be negative. Example: in 10, out 8, returned 3 gives −1, so 0 rows and the caller's error.
QString guardaLote()
{
    return QStringLiteral(" AND ") + R4(QStringLiteral("QtInLote - QtOutLote - QtDevLote")) +
        QStringLiteral(" >= 0 AND QtOutLote >= 0 AND QtInLote >= 0 AND QtDevLote >= 0");
}

} // namespace

// Stores the operation narrowed to qint16 in m_OpLotes, which the routines below read, and then
// posts it.
bool clsMoveStock::FazMovimentoLote(LinhaStock &lin, qint32 OpLT)
{
    m_OpLotes = static_cast<qint16>(OpLT);
    return ProcessaMovimentoLote(lin);
}

// Stores the operation and undoes it: the line's movement records are deleted and then the
// quantities are reversed.
bool clsMoveStock::AnulaMovimentoLote(LinhaStock &lin, qint32 OpLT)
{
    m_OpLotes = static_cast<qint16>(OpLT);
    return LimpaMovLote(lin);
}

// The movement record is written before the quantities. Operations 1 and 6 post out, 2 posts out
// inverted, 4 and 7 post in, 5 and 8 post returned, and 9 transfers.
bool clsMoveStock::ProcessaMovimentoLote(LinhaStock &lin)
{
    if (!InsereMovimentoLote(lin))
        return false;
    switch (m_OpLotes) {
    case 1:
    case 6: return LancaSaidaLote(lin, false);
    case 2: return LancaSaidaLote(lin, true);
    case 4:
    case 7: return LancaEntradaLote(lin, false);
    case 5:
    case 8: return LancaDevolucaoLote(lin, false);
    case 9: return LancaTransferenciaLote(lin, false);
    default:
        m_MsgErro = QStringLiteral("Operação Nº ") + QString::number(m_OpLotes) +
            QStringLiteral(" é desconhecida no processamento de lotes.");
        return true;
    }
}

// Uses the absolute value of m_OpLotes, so a negative code maps to the same case. Each case is the
// inverse of ProcessaMovimentoLote. Example: 1 subtracts the out quantity, while 2 adds it.
bool clsMoveStock::LimpaMovLote(LinhaStock &lin)
{
    if (!ApagaMovimentoLote(lin))
        return false;
    switch (std::abs(m_OpLotes)) {
    case 1:
    case 6: return LancaSaidaLote(lin, true);
    case 2: return LancaSaidaLote(lin, false);
    case 4:
    case 7: return LancaEntradaLote(lin, true);
    case 5:
    case 8: return LancaDevolucaoLote(lin, true);
    case 9: return LancaTransferenciaLote(lin, true);
    default:
        m_MsgErro = QStringLiteral("Operação Nº ") + QString::number(m_OpLotes) +
            QStringLiteral(" é desconhecida no processamento de lotes.");
        return true;
    }
}

// For a transfer (absolute code 9), two records are written: −9 for the source warehouse
// lin.ArmazemID and 9 for the destination lin.Entidade. Other codes write one record with the
// absolute code. n adds the row counts, so the call fails only when no record went in. The server
// date text is spliced in for both ControloData and Registo.
bool clsMoveStock::InsereMovimentoLote(LinhaStock &lin)
{
    return ComErroStock(*this, 4092, [&] {
        const QString dataServidor = Motor(*m_AdoST).ServerDateText();
        const auto insere = [&](qint32 armazem, qint32 op) {
            return m_AdoST->Execute(
                QStringLiteral(
                    "INSERT INTO MovimentoLote ( IdLinhaDoc, IdLote, IdProduto, IdArmazem, QtMovLT, OpMovLT, "
                    "ControloData, Registo, Controlouser ) VALUES ( ?, ?, ?, ?, ?, ?, ") +
                    dataServidor + QStringLiteral(", ") + dataServidor + QStringLiteral(", ? )"),
                {qint64(lin.LinActual), qint64(lin.LoteID), qint64(lin.Produto), qint64(armazem), NumLigado(lin.qt),
                 qint64(op), TextoLigado(m_Contexto.Operador)});
        };
        int n = 0;
        qint32 armazem = lin.ArmazemID;
        if (std::abs(m_OpLotes) == 9) {
            n += insere(lin.ArmazemID, -9);
            armazem = lin.Entidade;
        }
        n += insere(armazem, std::abs(m_OpLotes));
        if (n < 1) {
            m_MsgErro = QStringLiteral("Falha ao inserir movimento associado ao lote.");
            return false;
        }
        return true;
    });
}

// Deletes every record of the line, both rows of a transfer included. Finding none is a failure.
bool clsMoveStock::ApagaMovimentoLote(LinhaStock &lin)
{
    return ComErroStock(*this, 4091, [&] {
        if (m_AdoST->Execute(QStringLiteral("DELETE FROM MovimentoLote WHERE IdLinhaDoc = ?"),
                             {qint64(lin.LinActual)}) < 1) {
            m_MsgErro = QStringLiteral("Movimento associado ao lote não detectado.");
            return false;
        }
        return true;
    });
}

bool clsMoveStock::LancaSaidaLote(LinhaStock &lin, bool Inverte)
{
    return LancaQuantidadeLote(lin, Inverte, 0, 6001);
}

bool clsMoveStock::LancaEntradaLote(LinhaStock &lin, bool Inverte)
{
    return LancaQuantidadeLote(lin, Inverte, 1, 6002);
}

bool clsMoveStock::LancaDevolucaoLote(LinhaStock &lin, bool Inverte)
{
    return LancaQuantidadeLote(lin, Inverte, 2, 6003);
}

// One column of the batch (0 out, 1 in, 2 returned) in total and in the line's warehouse.
bool clsMoveStock::LancaQuantidadeLote(LinhaStock &lin, bool Inverte, int coluna, qint16 numeroErro)
{
    // Inverte negates the quantity, so an undo subtracts what was added. The batch total is
    // updated first, then the close flag, then the line's warehouse row, which VerificaArmazemLote
    // checks.
    return ComErroStock(*this, numeroErro, [&] {
        if (!GaranteArmazemLote(lin))
            return false;
        const QVariant q = NumLigado(Inverte ? -lin.qt : lin.qt);
        Frase sets = MaisLigado(ColunasLote[coluna], q);
        // The first two characters of MaisLigado's text are dropped before the fragment follows
        // SET.
        sets.sql.remove(0, 2);
        Frase conta = sets;
        // An entry also records the entity and entity kind on the batch total. conta carries
        // these, while sets, used for the warehouse row, does not.
        if (coluna == 1)
            conta += Frase {QStringLiteral(", IdEntidade = ?, TipoEntLote = ?"),
                            {qint64(lin.Entidade), qint64(m_TipoEntidade)}};
        const int n = Executa(*m_AdoST, Frase {QStringLiteral("UPDATE ProdutoLote SET ")} + conta + ondeLote(lin));
        // The out column accepts any positive row count. In and returned need exactly one row.
        if (coluna == 0 ? n < 1 : n != 1) {
            m_MsgErro = QStringLiteral("Linha Nº") + QString::number(lin.Linha) +
                QStringLiteral(": Lote/edição não encontrado.");
            return false;
        }
        if (!ActualizaFechoLote(lin))
            return false;
        if (Executa(*m_AdoST, Frase {QStringLiteral("UPDATE ArmazemLote SET ")} + sets + ondeArmazemLote(lin)) == 1)
            return VerificaArmazemLote(lin);
        m_MsgErro = QStringLiteral("Linha Nº") + QString::number(lin.Linha) +
            QStringLiteral(": Lote/edição/Armazem não encontrado.");
        return true;
    });
}

// Moves the quantity out of the source warehouse and into the destination. lin.ArmazemID points at
// lin.Entidade in between, so GaranteArmazemLote, ondeArmazemLote and VerificaArmazemLote act on
// the destination. It is restored after ComErroStock returns.
bool clsMoveStock::LancaTransferenciaLote(LinhaStock &lin, bool Inverte)
{
    const qint32 armazem = lin.ArmazemID;
    const bool r = ComErroStock(*this, 6007, [&] {
        if (!GaranteArmazemLote(lin))
            return false;
        const QVariant q = NumLigado(Inverte ? -lin.qt : lin.qt);
        const auto move = [&](const char *c) {
            Frase sets = MaisLigado(c, q);
            sets.sql.remove(0, 2);
            return Executa(*m_AdoST, Frase {QStringLiteral("UPDATE ArmazemLote SET ")} + sets + ondeArmazemLote(lin));
        };
        const QString naoEncontrado = QStringLiteral("Linha Nº") + QString::number(lin.Linha) +
            QStringLiteral(": Lote/edição/Armazem não encontrado.");
        // The source must balance (VerificaArmazemLote) before the destination is touched.
        if (move("QtOutLote") != 1) {
            m_MsgErro = naoEncontrado;
            return false;
        }
        if (!VerificaArmazemLote(lin))
            return false;
        lin.ArmazemID = lin.Entidade;
        if (!GaranteArmazemLote(lin))
            return false;
        if (move("QtInLote") == 1)
            return VerificaArmazemLote(lin);
        m_MsgErro = naoEncontrado;
        return true;
    });
    lin.ArmazemID = armazem;
    return r;
}

// With ConfigGlobal().LotesClose(), CloseLote becomes 1 when something came in and the balance is
// zero. Otherwise it is set to 0. Example: in 10, out 7, returned 3 gives 1, and in 0 gives 0.
// Unless negative stock is allowed or control is off, the guard is added, so a negative balance
// changes no row and fails.
bool clsMoveStock::ActualizaFechoLote(LinhaStock &lin)
{
    return ComErroStock(*this, 6004, [&] {
        Frase sql {ConfigGlobal().LotesClose()
                       ? QStringLiteral("UPDATE ProdutoLote SET CloseLote = CASE WHEN ( QtInLote > 0 AND ") +
                           R4(QStringLiteral("QtInLote - QtOutLote - QtDevLote")) +
                           QStringLiteral(" = 0 ) THEN 1 ELSE 0 END")
                       : QStringLiteral("UPDATE ProdutoLote SET CloseLote = 0")};
        sql += ondeLote(lin);
        if (!(lin.ExistenciaNegativa() || m_SemControlo))
            sql.sql += guardaLote();
        if (Executa(*m_AdoST, sql) != 1) {
            m_MsgErro = QStringLiteral("Falha ao processar Lote do Produto: ") + lin.RefProduto;
            return false;
        }
        return true;
    });
}

// The ControloData update serves to apply the guard. One changed row means the warehouse row
// exists and, when guarded, is not negative.
bool clsMoveStock::VerificaArmazemLote(LinhaStock &lin)
{
    return ComErroStock(*this, 6006, [&] {
        Frase sql =
            Frase {QStringLiteral("UPDATE ArmazemLote SET ControloData = ") + Motor(*m_AdoST).ServerDateText()} +
            ondeArmazemLote(lin);
        if (!(lin.ExistenciaNegativa() || m_SemControlo))
            sql.sql += guardaLote();
        if (Executa(*m_AdoST, sql) != 1) {
            m_MsgErro = QStringLiteral("Falha ao processar Lote do Produto [") + lin.RefProduto +
                QStringLiteral("] no armazem Indicado");
            return false;
        }
        return true;
    });
}

// With no warehouse and an m_OpLotes that is not positive, the line makes no warehouse movement.
// Otherwise a no-op UPDATE tests whether the batch's warehouse row exists, and the row is inserted
// with user 'SYS' when it does not.
bool clsMoveStock::GaranteArmazemLote(LinhaStock &lin)
{
    return ComErroStock(*this, 6005, [&] {
        if (lin.ArmazemID <= 0 && m_OpLotes <= 0) {
            lin.FazMovArmazem = false;
            return true;
        }
        lin.FazMovArmazem = true;
        const Frase chave = ondeArmazemLote(lin);
        if (Executa(*m_AdoST, Frase {QStringLiteral("UPDATE ArmazemLote SET ControloUser = ControloUser")} + chave) > 0)
            return true;
        const QVariant hoje = HojeLigado();
        m_AdoST->Execute(
            QStringLiteral("INSERT INTO ArmazemLote ( IdLote, Idproduto, IdArmazem, Registo, ControloData, "
                           "ControloUser ) VALUES ( ?, ?, ?, ?, ?, 'SYS' )"),
            {qint64(lin.LoteID), qint64(lin.Produto), qint64(lin.ArmazemID), hoje, hoje});
        return true;
    });
}

// Posts batch movements for the document's lines whose product has PapelariaProduto = 1, with
// control off and no warehouses. Each line's result is recorded by LoadValoresErros. A failed line
// is counted and the loop goes on. The unnamed parameters are not used.
bool clsMoveStock::ActualizarLotesDoc(qint32 IdDoc, const Cls2004Numeracao &myDoc, clsProcessa &, qint16 myRecolha,
                                      const QDate &myData, qint32, qint16 &mRowCount)
{
    LinhaStock lin = m_Linha;
    try {
        m_Simular = false;
        LimparLinhasErro();
        Recordset rs = m_AdoST->Query(
            QStringLiteral("SELECT D.IdEntidade, M.IdProduto, M.QuantLinhaDoc, M.IdLote, M.NumLinhaDoc, M.IdLinhaDoc, "
                           "M.RefProduto FROM ") +
                TbDocumento + QStringLiteral(" AS D LEFT JOIN ") + TbLinhaDocumento +
                QStringLiteral(" AS M ON D.IdDocumento = M.IdDocumento LEFT JOIN ") + TbProduto +
                QStringLiteral(" AS P ON M.IdProduto = P.IdProduto WHERE D.IdDocumento = ? AND M.IdProduto > 0 AND "
                               "P.PapelariaProduto = 1 ORDER BY M.NumLinhaDoc"),
            {qint64(IdDoc)});
        if (rs.IsEOF()) {
            AvancaBarra(mRowCount);
            return true;
        }
        // The progress bar advances by the rows not processed here, then by one per line. Example:
        // mRowCount 10 with 4 lines advances 6, then 4 times 1.
        AvancaBarra(static_cast<qint16>(mRowCount - rs.RecordCount()));
        m_OpLotes = myDoc.LotesIsolados();
        m_DATA = myData.toString(QStringLiteral("yyyy-MM-dd"));
        lin.DocActual = IdDoc;
        setTipoEntidade(myRecolha);
        // m_SemControlo drops the non-negative guards, so batches may go below zero here.
        m_SemControlo = true;
        int falhas = 0;
        const auto id = [&rs](const char *c) {
            return RoundedInteger<qint32>(LeadingNumber(rs.Text(QString::fromLatin1(c))));
        };
        for (; !rs.IsEOF(); rs.MoveNext()) {
            lin.Entidade = id("IdEntidade");
            // ArmazemID 0 means GaranteArmazemLote skips the warehouse row whenever m_OpLotes is
            // not positive.
            lin.TemArmazens = false;
            lin.ArmazemID = 0;
            lin.Produto = id("IdProduto");
            lin.qt = TextoParaValor(rs.Text(QStringLiteral("QuantLinhaDoc"))).toDouble();
            lin.LoteID = id("IdLote");
            lin.Linha = static_cast<qint16>(id("NumLinhaDoc"));
            lin.LinActual = id("IdLinhaDoc");
            lin.RefProduto = rs.Text(QStringLiteral("RefProduto")).trimmed();
            lin.ControloCompra = lin.ControloMargem = lin.ControloPVP = lin.ControloStockMinimo = 0;
            lin.GereStock = false;
            lin.ExistenciaNegativaProduto = true;
            // lin is reused across rows. The first short DataEntrega, under 8 characters, is
            // filled with the movement date and then kept.
            if (lin.DataEntrega.size() < 8)
                lin.DataEntrega = m_DATA;
            const bool r = ProcessaMovimentoLote(lin);
            LoadValoresErros(lin.Linha, lin.LinActual, r ? 0 : 1);
            if (!r)
                ++falhas;
            AvancaBarra(1);
        }
        return falhas == 0;
    } catch (const RuntimeError &e) {
        m_MsgErro = QStringLiteral("FALHA AO ACTUALIZAR LOTES!") + QStringLiteral("\r\n(") + e.Description() + u')';
        // A lost connection is rethrown. Any other RuntimeError becomes false with its description
        // in the message.
        if (const auto *db = dynamic_cast<const DbError *>(&e); db != nullptr && db->IsConnectionLost())
            throw;
        return false;
    }
}
