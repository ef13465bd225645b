// The stock ledger: one Movimento row per posting (two for a transfer between warehouses),
// or the value put on the unvalued row of the origin line that moved the quantity.

#include "clsMoveStock.h"
#include "clsMoveStockSql.h"

#include "base/Garante.h"
#include "config/Tarvo2004Rotinas.h"
#include "platform/db/Connection.h"
#include "platform/system/RuntimeError.h"

#include <algorithm>

using namespace StockSql;

// One value for each Movimento column that RegistaMovimento fills. InsereMovimento binds them in
// table column order and adds zeros for ActCVMov and ProcMov, which the struct does not hold.
struct clsMoveStock::RegistoMovimento
{
    qint32 IdProduto = 0;
    qint16 TipoEntMov = 0;
    qint32 IdEntidade = 0;
    QString DataMov;
    qint16 TipoOpMov = 0;
    double QtInMov = 0, QtOutMov = 0, PvPMov = 0, ValInMov = 0, ValOutMov = 0;
    qint32 IdDocQtMov = 0, IdDocValMov = 0, IdLinDocQtMov = 0, IdLinDocValMov = 0;
    double CustoVendaMov = 0;
    qint16 IntCTBMov = 0;
    QVariant ControloUser, ControloData, Registo;
    qint32 IdArmazemMov = 0;
    qint16 PCOpMov = 0;
    qint32 IdProdPaiMov = 0;
    qint32 IdLote = 0;
};

// The cost of sales is the line's PMCVenda times its quantity. For example, PMCVenda 2.5 and qt 4
// give 10. A negative quantity gives a negative cost.
Currency clsMoveStock::CalculaCustoVenda(LinhaStock &lin) const
{
    return Currency(lin.PMCVenda.toDouble() * lin.qt);
}

// Builds one ledger row from the line and the posting's settings, then either inserts it or puts
// its value on the origin's unvalued row. Any failure is reported under code 1014 through
// ComErroStock.
bool clsMoveStock::RegistaMovimento(LinhaStock &lin)
{
    return ComErroStock(*this, 1014, [&] {
        RegistoMovimento r;
        r.IdProduto = lin.Produto;
        r.TipoEntMov = m_TipoEntidade;
        r.IdEntidade = lin.Entidade;
        r.DataMov = m_DATA;
        r.TipoOpMov = m_ModoMovimento;
        r.ControloUser = TextoLigado(m_Contexto.Operador);
        r.ControloData = HojeLigado();
        r.Registo = r.ControloData;
        // A zero or negative warehouse id is stored as 0.
        r.IdArmazemMov = lin.ArmazemID > 0 ? lin.ArmazemID : 0;
        r.PCOpMov = lin.OperacaoComposto;
        r.IdProdPaiMov = lin.ProdutoPai;
        r.IdLote = lin.LoteID;

        // Quantity and value columns, sign, price and cost of sales by kind.
        double *qtCol = nullptr;
        double *valCol = nullptr;
        double sinal = 1;
        int custo = 0; // 1 the cost of sales, -1 its negation
        // Kinds 1 and 2 post into the In columns; kind 3 also posts there but negated. Kinds 4 and
        // 9 post into the Out columns, and only kind 4 carries a cost of sales. Kind 6 posts a
        // negated Out with a negated cost. Kind 5 acts as a negated In when m_ActExi is set and as
        // kind 4 otherwise. With m_ActExi set, kinds 1, 2 and 5 store TipoOpMov 0. Any other kind
        // leaves qtCol null, so the row goes out with zero quantities and values.
        switch (m_ModoMovimento) {
        case 1:
        case 2:
            qtCol = &r.QtInMov, valCol = &r.ValInMov;
            if (m_ActExi)
                r.TipoOpMov = 0;
            break;
        case 3: qtCol = &r.QtInMov, valCol = &r.ValInMov, sinal = -1; break;
        case 4: qtCol = &r.QtOutMov, valCol = &r.ValOutMov, custo = 1; break;
        case 5:
            if (m_ActExi) {
                qtCol = &r.QtInMov, valCol = &r.ValInMov, sinal = -1;
                r.TipoOpMov = 0;
            } else {
                qtCol = &r.QtOutMov, valCol = &r.ValOutMov, custo = 1;
            }
            break;
        case 6: qtCol = &r.QtOutMov, valCol = &r.ValOutMov, sinal = -1, custo = -1; break;
        case 9: qtCol = &r.QtOutMov, valCol = &r.ValOutMov; break;
        default: break;
        }
        // For example, kind 6 with qt 3 writes QtOutMov -3 and CustoVendaMov equal to minus the
        // cost. The document and line ids of the quantity and of the value are set only for the
        // parts that this posting moves.
        if (qtCol != nullptr) {
            if (m_ActQt) {
                *qtCol = sinal * lin.qt;
                r.IdDocQtMov = lin.DocActual;
                r.IdLinDocQtMov = lin.LinActual;
                if (custo != 0)
                    r.CustoVendaMov = custo * CalculaCustoVenda(lin).toDouble();
            }
            if (m_ActValor) {
                *valCol = sinal * lin.ValorLiq;
                r.IdDocValMov = lin.DocActual;
                r.IdLinDocValMov = lin.LinActual;
            }
            // The unit price is recorded only when quantity and value move together.
            if (m_ActQt && m_ActValor)
                r.PvPMov = lin.Preco;
        }
        // A line that processes no origin, or any line under a requisition, gets its own new row.
        // Otherwise the row that the origin line already posted unvalued receives this line's
        // value.
        if (UsaRequisicao() || !lin.FazProc)
            return InsereMovimento(lin, r);
        return ValorizaMovimentoOrigem(lin, r);
    });
}

namespace {

// INSERT head for the Movimento table. %1 takes the table name. The 25 columns listed must match
// ColunasPorMovimento and the order of the values built in InsereMovimento.
const QString ColunasMovimento = QStringLiteral(
    " INSERT INTO %1 ( IdProduto, TipoEntMov, IdEntidade, DataMov, TipoOpMov, QtInMov, QtOutMov, PvPMov, ValInMov, "
    "ValOutMov, IdDocQtMov, IdDocValMov, IdLinDocQtMov, IdLinDocValMov, CustoVendaMov, IntCTBMov, ControloUser, "
    "ControloData, Registo, ActCVMov, ProcMov, IdArmazemMov, PCOpMov, IdProdPaiMov, IdLote ) VALUES ");
constexpr int ColunasPorMovimento = 25;
// Rows a statement: within the 2,100 parameters SQL Server takes.
constexpr int MovimentosPorInsert = 80;

// Joins `linhas` copies of "( Marcas(25) )" with ", ". For example, 2 gives two groups, and 0
// gives an empty string.
QString marcasMovimentos(int linhas)
{
    const QString linha = QStringLiteral("( ") + Marcas(ColunasPorMovimento) + QStringLiteral(" )");
    QString s;
    for (int i = 0; i < linhas; ++i)
        s += (i == 0 ? QString() : QStringLiteral(", ")) + linha;
    return s;
}

} // namespace

// Writes the row, plus its mirror for a transfer. It queues them when posting is deferred, and
// otherwise inserts them one by one, followed by the linear-unit rows when the line asks for them.
// Reports under code 1020.
bool clsMoveStock::InsereMovimento(LinhaStock &lin, RegistoMovimento &reg)
{
    return ComErroStock(*this, 1020, [&] {
        // A transfer's mirror row swaps the quantities, values and the two warehouses.
        const auto valores = [](const RegistoMovimento &r, bool espelho) -> QVariantList {
            return {qint64(r.IdProduto),
                    qint64(r.TipoEntMov),
                    qint64(espelho ? r.IdArmazemMov : r.IdEntidade),
                    TextoLigado(r.DataMov),
                    qint64(r.TipoOpMov),
                    NumLigado(espelho ? r.QtOutMov : r.QtInMov),
                    NumLigado(espelho ? r.QtInMov : r.QtOutMov),
                    NumLigado(r.PvPMov),
                    NumLigado(espelho ? r.ValOutMov : r.ValInMov),
                    NumLigado(espelho ? r.ValInMov : r.ValOutMov),
                    qint64(r.IdDocQtMov),
                    qint64(r.IdDocValMov),
                    qint64(r.IdLinDocQtMov),
                    qint64(r.IdLinDocValMov),
                    NumLigado(r.CustoVendaMov),
                    qint64(r.IntCTBMov),
                    r.ControloUser,
                    r.ControloData,
                    r.Registo,
                    qint64(0),
                    qint64(0),
                    qint64(espelho ? r.IdEntidade : r.IdArmazemMov),
                    qint64(r.PCOpMov),
                    qint64(r.IdProdPaiMov),
                    qint64(r.IdLote)};
        };
        // TipoEntMov 3 is the transfer case. The mirror row puts the warehouse in the entity
        // column and the entity in the warehouse column, and swaps In and Out. For example,
        // QtInMov 5 becomes QtOutMov 5 on the mirror.
        QList<QVariantList> linhas {valores(reg, false)};
        if (reg.TipoEntMov == 3)
            linhas << valores(reg, true);
        // Rows wait to go as one INSERT of ColunasPorMovimento marks a row: a row of another
        // width would shift every value after it into the next column.
        VORTA_GARANTE_OU(linhas.first().size() == ColunasPorMovimento,
                         throw RuntimeError(RuntimeError::InvalidProcedureCall,
                                            QStringLiteral("O movimento tem %1 valores em vez de %2: não foi gravado.")
                                                .arg(linhas.first().size())
                                                .arg(ColunasPorMovimento)));
        // Deferred rows stay in m_MovimentosPendentes until DescarregaMovimentos sends them. A
        // UniLinear line is never deferred, because InsereMovUnidadeLinear runs right after its
        // rows are written.
        if (m_AdiaMovimentos && !lin.UniLinear) {
            m_MovimentosPendentes += linhas;
            return true;
        }
        const QString falha =
            QStringLiteral("(I31)-Falha ao adiccionar um novo movimento à Referência [") + lin.RefProduto + u']';
        // Each row goes as its own one-row INSERT, and the first failure stops the loop. For a
        // transfer, the first row may already be written when its mirror fails.
        for (const QVariantList &v : linhas) {
            if (m_AdoST->Execute(ColunasMovimento.arg(TbMovimento) + marcasMovimentos(1), v) != 1) {
                m_MsgErro = falha;
                return false;
            }
        }
        if (lin.UniLinear)
            return InsereMovUnidadeLinear(lin);
        return true;
    });
}

// Sends the queued rows in INSERTs of up to 80 rows. For example, 170 queued rows go as 80, 80 and
// 10. An empty queue returns true at once.
bool clsMoveStock::DescarregaMovimentos()
{
    while (!m_MovimentosPendentes.isEmpty()) {
        const int n = std::min<int>(MovimentosPorInsert, m_MovimentosPendentes.size());
        QVariantList valores;
        valores.reserve(n * ColunasPorMovimento);
        for (int i = 0; i < n; ++i)
            valores += m_MovimentosPendentes.at(i);
        // The slice leaves the queue before it is executed. On a failure the rest of the queue is
        // cleared too, so nothing is sent twice or left over.
        m_MovimentosPendentes.remove(0, n);
        // Success requires the affected-row count to equal the number of rows in the slice.
        if (m_AdoST->Execute(ColunasMovimento.arg(TbMovimento) + marcasMovimentos(n), valores) != n) {
            m_MovimentosPendentes.clear();
            m_MsgErro = QStringLiteral("(I31)-Falha ao adiccionar os movimentos do documento.");
            return false;
        }
    }
    return true;
}

// Finds the origin's row through m_CmdMovimentoPorValorizar, with the origin line, warehouse,
// product and entity bound in that order. If no row is found, an order origin gets a new row
// instead; any other origin is an error. Reports under code 1015.
bool clsMoveStock::ValorizaMovimentoOrigem(LinhaStock &lin, RegistoMovimento &reg)
{
    return ComErroStock(*this, 1015, [&] {
        Recordset rs = m_CmdMovimentoPorValorizar.Open({QVariant(qint64(lin.LinProc)), QVariant(qint64(lin.ArmazemID)),
                                                        QVariant(qint64(lin.Produto)), QVariant(qint64(lin.Entidade))});
        if (rs.IsEOF()) {
            if (lin.ProcEncomenda)
                return InsereMovimento(lin, reg);
            m_MsgErro = QStringLiteral("Movimento a processar não foi encontrado ") + QChar(13) +
                QStringLiteral("Ou Entidade não é a mesma");
            return false;
        }
        return ValorizaMovimento(lin, rs.Int(QStringLiteral("IdMov")), reg);
    });
}

// Values the row IdMov with the line's value. The unit price written is ValorLiq / qt, so 100 over
// 4 gives 25, and a zero quantity gives 0. Reports under code 1016.
bool clsMoveStock::ValorizaMovimento(LinhaStock &lin, qint64 IdMov, RegistoMovimento &reg)
{
    return ComErroStock(*this, 1016, [&] {
        const double preco = lin.qt != 0 ? lin.ValorLiq / lin.qt : 0.0;
        if (m_ActValor) {
            // The row carries the cost of sales that the accumulator added for this value:
            // the quantity at the product's average cost, for sales and exits (a customer
            // return takes it back); other kinds add none.
            double custo = 0;
            // This mirrors the cost rules of RegistaMovimento. It is needed because that method
            // sets the cost only when the quantity moves, which a valuing posting may not do. When
            // m_ActValor is off, the row keeps whatever RegistaMovimento put there.
            if (m_ModoMovimento == 4 || (m_ModoMovimento == 5 && !m_ActExi))
                custo = CalculaCustoVenda(lin).toDouble();
            else if (m_ModoMovimento == 6)
                custo = -CalculaCustoVenda(lin).toDouble();
            reg.CustoVendaMov = custo;
        }
        // Only a row with both values still 0 matches. An already valued row updates nothing, and
        // that count of 0 is the error below.
        const int n = m_AdoST->Execute(QStringLiteral(" UPDATE ") + TbMovimento +
                                           QStringLiteral(" SET ValInMov = ?, ValOutMov = ?, IdDocValMov = ?, "
                                                          "IdLinDocValMov = ?, PVPMov = ?, CustoVendaMov = ? WHERE "
                                                          "IdMov = ? AND ValInMov = 0 AND ValOutMov = 0 "),
                                       {NumLigado(reg.ValInMov), NumLigado(reg.ValOutMov), qint64(reg.IdDocValMov),
                                        qint64(reg.IdLinDocValMov), NumLigado(preco), NumLigado(reg.CustoVendaMov),
                                        qint64(IdMov)});
        if (n < 1) {
            m_MsgErro = QStringLiteral("Falha no processamento do movimento de stock do produto: ") + lin.RefProduto;
            return false;
        }
        return true;
    });
}
