// The stock ledger: one Movimento row per posting (two for a transfer between warehouses),
// or the value put on the unvalued row of the origin line that moved the quantity.

#include "clsMoveStock.h"
#include "clsMoveStockSql.h"

#include "config/Tarvo2004Rotinas.h"
#include "platform/db/Connection.h"

using namespace StockSql;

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
    QString ControloUser, ControloData, Registo;
    qint32 IdArmazemMov = 0;
    qint16 PCOpMov = 0;
    qint32 IdProdPaiMov = 0;
    qint32 IdLote = 0;
};

Currency clsMoveStock::CalculaCustoVenda(LinhaStock &lin) const
{
    return Currency(lin.PMCVenda.toDouble() * lin.qt);
}

bool clsMoveStock::RegistaMovimento(LinhaStock &lin)
{
    return ComErroStock(*this, 1014, [&] {
        RegistoMovimento r;
        r.IdProduto = lin.Produto;
        r.TipoEntMov = m_TipoEntidade;
        r.IdEntidade = lin.Entidade;
        r.DataMov = m_DATA;
        r.TipoOpMov = m_ModoMovimento;
        r.ControloUser = Utilizador();
        r.ControloData = Hoje();
        r.Registo = r.ControloData;
        r.IdArmazemMov = lin.ArmazemID > 0 ? lin.ArmazemID : 0;
        r.PCOpMov = lin.OperacaoComposto;
        r.IdProdPaiMov = lin.ProdutoPai;
        r.IdLote = lin.LoteID;

        // Quantity and value columns, sign, price and cost of sales by kind.
        double *qtCol = nullptr;
        double *valCol = nullptr;
        double sinal = 1;
        int custo = 0; // 1 the cost of sales, -1 its negation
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
            if (m_ActQt && m_ActValor)
                r.PvPMov = lin.Preco;
        }
        if (UsaRequisicao() || !lin.FazProc)
            return InsereMovimento(lin, r);
        return ValorizaMovimentoOrigem(lin, r);
    });
}

bool clsMoveStock::InsereMovimento(LinhaStock &lin, RegistoMovimento &reg)
{
    return ComErroStock(*this, 1020, [&] {
        const auto valores = [](const RegistoMovimento &r, bool espelho) -> QString {
            const QString s = QStringLiteral(", ");
            return Id(r.IdProduto) + s + Id(r.TipoEntMov) + s + Id(espelho ? r.IdArmazemMov : r.IdEntidade) + s +
                Texto(r.DataMov) + s + Id(r.TipoOpMov) + s + Num(espelho ? r.QtOutMov : r.QtInMov) + s +
                Num(espelho ? r.QtInMov : r.QtOutMov) + s + Num(r.PvPMov) + s +
                Num(espelho ? r.ValOutMov : r.ValInMov) + s + Num(espelho ? r.ValInMov : r.ValOutMov) + s +
                Id(r.IdDocQtMov) + s + Id(r.IdDocValMov) + s + Id(r.IdLinDocQtMov) + s + Id(r.IdLinDocValMov) + s +
                Num(r.CustoVendaMov) + s + Id(r.IntCTBMov) + s + r.ControloUser + s + r.ControloData + s + r.Registo +
                QStringLiteral(", 0, 0, ") + Id(espelho ? r.IdEntidade : r.IdArmazemMov) + s + Id(r.PCOpMov) + s +
                Id(r.IdProdPaiMov) + s + Id(r.IdLote);
        };
        const QString colunas = QStringLiteral(" ( IdProduto, TipoEntMov, IdEntidade, DataMov, ") +
            QStringLiteral(" TipoOpMov, QtInMov, QtOutMov, PvPMov, ValInMov, ValOutMov, "
                           "IdDocQtMov, IdDocValMov, ") +
            QStringLiteral(" IdLinDocQtMov, IdLinDocValMov, CustoVendaMov, IntCTBMov, "
                           "ControloUser, ControloData, Registo, ");
        const QString falha =
            QStringLiteral("(I31)-Falha ao adiccionar um novo movimento à Referência [") + lin.RefProduto + u']';
        if (m_AdoST->Execute(QStringLiteral(" INSERT INTO ") + TbMovimento + colunas +
                             QStringLiteral(" ActCVMov, ProcMov, IdArmazemMov, PCOpMov, IdProdPaiMov, IdLote ) ") +
                             QStringLiteral(" VALUES (  ") + valores(reg, false) + QStringLiteral(") ")) != 1) {
            m_MsgErro = falha;
            return false;
        }
        if (reg.TipoEntMov == 3 &&
            m_AdoST->Execute(QStringLiteral(" INSERT INTO ") + TbMovimento + colunas +
                             QStringLiteral(" ActCVMov, ProcMov, IdArmazemMov, PCOpMov, IdProdPaiMov, IDLote ) ") +
                             QStringLiteral(" VALUES (  ") + valores(reg, true) + QStringLiteral(") ")) != 1) {
            m_MsgErro = falha;
            return false;
        }
        if (lin.UniLinear)
            return InsereMovUnidadeLinear(lin);
        return true;
    });
}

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

bool clsMoveStock::ValorizaMovimento(LinhaStock &lin, qint64 IdMov, RegistoMovimento &reg)
{
    return ComErroStock(*this, 1016, [&] {
        const double preco = lin.qt != 0 ? lin.ValorLiq / lin.qt : 0.0;
        if (m_ActValor) {
            // The row carries the cost of sales that the accumulator added for this value:
            // the quantity at the product's average cost, for sales and exits (a customer
            // return takes it back); other kinds add none.
            double custo = 0;
            if (m_ModoMovimento == 4 || (m_ModoMovimento == 5 && !m_ActExi))
                custo = CalculaCustoVenda(lin).toDouble();
            else if (m_ModoMovimento == 6)
                custo = -CalculaCustoVenda(lin).toDouble();
            reg.CustoVendaMov = custo;
        }
        const int n = m_AdoST->Execute(
            QStringLiteral(" UPDATE ") + TbMovimento + QStringLiteral(" SET ValInMov = ") + Num(reg.ValInMov) +
            QStringLiteral(", ValOutMov = ") + Num(reg.ValOutMov) + QStringLiteral(", IdDocValMov = ") +
            Id(reg.IdDocValMov) + QStringLiteral(", IdLinDocValMov = ") + Id(reg.IdLinDocValMov) +
            QStringLiteral(", PVPMov = ") + Num(preco) + QStringLiteral(", CustoVendaMov = ") + Num(reg.CustoVendaMov) +
            QStringLiteral(" WHERE IdMov = ") + Id(IdMov) + QStringLiteral(" AND ValInMov = 0 AND ValOutMov = 0 "));
        if (n < 1) {
            m_MsgErro = QStringLiteral("Falha no processamento do movimento de stock do produto: ") + lin.RefProduto;
            return false;
        }
        return true;
    });
}
