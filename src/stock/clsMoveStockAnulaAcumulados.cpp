// Taking one ledger row back out of the running figures of its product: the company-wide
// row of Produto and the line's warehouse row in ArmProd. Each reverser mirrors an updater
// of the posting; the last prices and dates stay those of the posting taken back.

#include "clsMoveStock.h"
#include "clsMoveStockSql.h"

#include "config/Tarvo2004Rotinas.h"
#include "platform/db/Connection.h"

#include <cmath>
#include <functional>

using namespace StockSql;

namespace {

// The bases of the average cost never go below nothing: a reversal that would take more
// than they hold (possible where no guard stands) leaves them at 0, and the average cost
// then keeps its last value.
QString menosBase(const char *coluna, const QString &valor)
{
    const QString c = QString::fromLatin1(coluna);
    const QString resto = c + QStringLiteral(" - ") + valor;
    return QStringLiteral(", ") + c + QStringLiteral(" = CASE WHEN ") + R4(resto) + QStringLiteral(" > 0 THEN ") +
        resto + QStringLiteral(" ELSE 0 END");
}

// " AND col >= n" for each column.
QString guarda(std::initializer_list<const char *> colunas, const QString &valor)
{
    QString g;
    for (const char *c : colunas)
        g += QStringLiteral(" AND ") + R4(QString::fromLatin1(c)) + QStringLiteral(" >= ") + valor;
    return g;
}

} // namespace

// The two statements of one reversal and what follows them.
struct clsMoveStock::Reversao
{
    const char *precoColuna = "";
    QString qtProduto, qtArmazem; // the quantity group, with ActQt
    QString valProduto, valArmazem; // the value group, with ActValor
    QString guardaProduto, guardaArmazem;
    QString texto; // the product-row refusal
    qint32 opLote = 0; // batch operation; 0 none
    bool pmcComLinhas = false; // the average cost follows any row moved, not exactly one
    std::function<bool()> depoisProduto;
};

bool clsMoveStock::ExecutaReversao(LinhaStock &lin, const Reversao &r)
{
    const QString preco = QString::fromLatin1(r.precoColuna);
    QString p = QStringLiteral("UPDATE ") + TbProduto + QStringLiteral(" SET ExportProduto = 0, ") + preco +
        QStringLiteral(" = ") + preco + QStringLiteral(" + 0");
    QString a = QStringLiteral("UPDATE ") + TbArmProd + QStringLiteral(" SET ") + preco + QStringLiteral(" = ") +
        preco + QStringLiteral(" + 0");
    if (m_ActQt) {
        p += r.qtProduto;
        a += r.qtArmazem;
    }
    if (m_ActValor) {
        p += r.valProduto;
        a += r.valArmazem;
    }
    p += QStringLiteral(" WHERE IdProduto = ") + Id(lin.Produto) + r.guardaProduto;
    a += QStringLiteral(" WHERE IdProduto = ") + Id(lin.Produto) + QStringLiteral(" AND IdArmazem = ") +
        Id(lin.ArmazemID) + r.guardaArmazem;

    const int n = m_AdoST->Execute(p);
    if (m_ActValor && (r.pmcComLinhas ? n >= 1 : n == 1))
        RecalculaPMC(lin);
    if (n != 1) {
        m_MsgErro = r.texto;
        return false;
    }
    if (r.depoisProduto && !r.depoisProduto())
        return false;
    if (lin.FazMovArmazem && m_AdoST->Execute(a) != 1) {
        m_MsgErro = QStringLiteral("[PRODUTO/ARMAZEM] - ") + r.texto;
        return false;
    }
    if (m_ActQt && r.opLote != 0 && lin.LoteID != 0)
        return AnulaMovimentoLote(lin, r.opLote);
    return true;
}

bool clsMoveStock::AnulaExistenciaInicial(LinhaStock &lin)
{
    return ComErroStock(*this, 1036, [&] {
        if (!m_ActQt && !m_ActValor)
            m_ActQt = m_ActValor = true;
        const QString q = Num(std::fabs(lin.qt)), v = Num(std::fabs(lin.ValorLiq));
        Reversao r;
        r.precoColuna = "PUExiProduto";
        r.texto = QStringLiteral("Existencia Inicial Inferior aos valores a movimentar [") + lin.RefProduto + u']';
        if (lin.qt >= 0 && lin.ValorLiq >= 0) {
            r.qtArmazem = Menos("AcQtExiProduto", q) + Menos("QtStockProduto", q);
            r.qtProduto = r.qtArmazem + menosBase("QtAcCompPMC", q);
            r.valArmazem = Menos("ValAcExiProduto", v);
            r.valProduto = r.valArmazem + menosBase("ValAcCompPMC", v);
            if (!lin.ExistenciaNegativa()) {
                // The guards stand on the row that holds the stock: the warehouse row when
                // it is moved.
                if (lin.FazMovArmazem) {
                    if (m_ActQt)
                        r.guardaArmazem += guarda({"AcQtExiProduto", "QtStockProduto"}, q);
                    if (m_ActValor)
                        r.guardaArmazem += guarda({"ValAcExiProduto"}, v);
                } else {
                    if (m_ActQt)
                        r.guardaProduto += guarda({"AcQtExiProduto", "QtAcCompPMC", "QtStockProduto"}, q);
                    if (m_ActValor)
                        r.guardaProduto += guarda({"ValAcExiProduto", "ValAcCompPMC"}, v);
                }
            }
        } else {
            // An exit posted as a negative initial-stock entry: everything goes the other way.
            r.qtArmazem = Mais("AcQtExiProduto", q) + Mais("QtStockProduto", q);
            r.qtProduto = r.qtArmazem + Mais("QtAcCompPMC", q);
            r.valArmazem = Mais("ValAcExiProduto", v);
            r.valProduto = r.valArmazem + Mais("ValAcCompPMC", v);
        }
        return ExecutaReversao(lin, r);
    });
}

bool clsMoveStock::AnulaCompra(LinhaStock &lin)
{
    return ComErroStock(*this, 1037, [&] {
        if (!AnulaCompraFornecedor(lin))
            return false;
        const QString q = Num(lin.qt), v = Num(lin.ValorLiq);
        Reversao r;
        r.precoColuna = "PUCProduto";
        r.qtArmazem = Menos("AcQtCompProduto", q) + Menos("QtStockProduto", q);
        r.qtProduto = r.qtArmazem + menosBase("QtAcCompPMC", q);
        if (!m_ActValor) {
            r.qtArmazem += Menos("QtPorValProduto", q);
            r.qtProduto += Menos("QtPorValProduto", q);
        }
        r.valArmazem = Menos("ValAcCompProduto", v);
        r.valProduto = r.valArmazem + menosBase("ValAcCompPMC", v);
        if (!m_ActQt) {
            r.valArmazem += Mais("QtPorValProduto", q);
            r.valProduto += Mais("QtPorValProduto", q);
        }
        if (!lin.ExistenciaNegativa()) {
            if (m_ActQt)
                r.guardaProduto += guarda({"QtAcCompPMC"}, q);
            if (m_ActValor)
                r.guardaProduto += guarda({"ValAcCompPMC"}, v);
        }
        r.texto = QStringLiteral("Quantidade/Valor da Compra do produto [") + lin.RefProduto +
            QStringLiteral("] não existe em Stock.");
        r.opLote = 4;
        r.pmcComLinhas = true;
        return ExecutaReversao(lin, r);
    });
}

bool clsMoveStock::AnulaEntrada(LinhaStock &lin)
{
    return ComErroStock(*this, 1039, [&] {
        if (m_ActExi && !m_ActQt && !m_ActValor)
            m_ActQt = m_ActValor = true;
        const QString q = Num(lin.qt), v = Num(lin.ValorLiq);
        const char *qtCol = m_ActExi ? "AcQtExiProduto" : "AcQtInProduto";
        const char *valCol = m_ActExi ? "ValAcExiProduto" : "ValAcInProduto";
        Reversao r;
        r.precoColuna = m_ActExi ? "PUExiProduto" : "PUInProduto";
        r.qtArmazem = Menos(qtCol, q) + Menos("QtStockProduto", q);
        r.qtProduto = r.qtArmazem + menosBase("QtAcCompPMC", q);
        r.valArmazem = Menos(valCol, v);
        r.valProduto = r.valArmazem + menosBase("ValAcCompPMC", v);
        if (!lin.ExistenciaNegativa()) {
            if (m_ActQt) {
                r.guardaProduto += guarda({"QtAcCompPMC", qtCol}, q);
                r.guardaArmazem += guarda({qtCol}, q);
            }
            if (m_ActValor) {
                r.guardaProduto += guarda({"ValAcCompPMC", valCol}, v);
                r.guardaArmazem += guarda({valCol}, v);
            }
        }
        r.texto = m_ActExi
            ? QString(QStringLiteral("Falha na actualização exstencial Inicial do produto [") + lin.RefProduto + u']')
            : QString(QStringLiteral("Valor/Quantidade do produto [") + lin.RefProduto +
                      QStringLiteral("] não é suficiente."));
        r.opLote = 7;
        return ExecutaReversao(lin, r);
    });
}

bool clsMoveStock::AnulaDevolucaoCompra(LinhaStock &lin)
{
    return ComErroStock(*this, 1042, [&] {
        // A return is stored as negative figures.
        const QString q = Num(std::fabs(lin.qt)), v = Num(std::fabs(lin.ValorLiq));
        Reversao r;
        r.precoColuna = "PUCProduto";
        r.qtArmazem = Menos("AcQtDevForProduto", q) + Mais("QtStockProduto", q) + Mais("AcQtCompProduto", q);
        r.qtProduto = r.qtArmazem + Mais("QtAcCompPMC", q);
        if (!m_ActValor) {
            r.qtArmazem += Mais("QtPorValProduto", q);
            r.qtProduto += Mais("QtPorValProduto", q);
        }
        r.valArmazem = Mais("ValAcCompProduto", v);
        r.valProduto = r.valArmazem + Mais("ValAcCompPMC", v);
        if (!m_ActQt) {
            r.valArmazem += Menos("QtPorValProduto", q);
            r.valProduto += Menos("QtPorValProduto", q);
        }
        if (!lin.ExistenciaNegativa() && m_ActQt)
            (lin.CreditoArmOFF || !lin.FazMovArmazem ? r.guardaProduto : r.guardaArmazem) =
                guarda({"AcQtDevForProduto"}, q);
        r.texto = QStringLiteral("Quantidade/Valor da devolução de [") + lin.RefProduto +
            QStringLiteral("] não é suficiente.");
        r.opLote = 5;
        r.depoisProduto = [&] { return AnulaDevolucaoFornecedor(lin); };
        return ExecutaReversao(lin, r);
    });
}

bool clsMoveStock::AnulaVenda(LinhaStock &lin)
{
    return ComErroStock(*this, 1038, [&] {
        const QString q = Num(lin.qt), v = Num(lin.ValorLiq);
        Reversao r;
        r.precoColuna = "PUVProduto";
        r.qtArmazem = Menos("AcQtVendProduto", q) + Mais("QtStockProduto", q);
        if (!m_ActValor)
            r.qtArmazem += Menos("QtPorFactProduto", q);
        r.qtProduto = r.qtArmazem;
        r.valArmazem = Menos("ValAcVendProduto", v);
        if (!m_ActQt && lin.qtProc != 0)
            r.valArmazem += Mais("QtPorFactProduto", q);
        r.valProduto = r.valArmazem + Menos("ValAcCVProduto", Num(lin.CustoVendaMov));
        if (!lin.ExistenciaNegativa()) {
            QString &g = lin.FazMovArmazem ? r.guardaArmazem : r.guardaProduto;
            if (m_ActQt)
                g += guarda({"AcQtVendProduto"}, q);
            if (m_ActValor)
                g += guarda({"ValAcVendProduto"}, v);
        }
        r.texto = QStringLiteral("Valor/Quantidade vendida do produto [") + lin.RefProduto +
            QStringLiteral("] não é suficiente.");
        r.opLote = 1;
        return ExecutaReversao(lin, r);
    });
}

bool clsMoveStock::AnulaSaida(LinhaStock &lin)
{
    return ComErroStock(*this, 1040, [&] {
        const QString q = Num(lin.qt), v = Num(lin.ValorLiq);
        Reversao r;
        r.precoColuna = "PUOutProduto";
        r.qtArmazem = Menos("AcQtOutProduto", q) + Mais("QtStockProduto", q);
        r.qtProduto = r.qtArmazem;
        r.valArmazem = Menos("ValAcOutProduto", v);
        r.valProduto = r.valArmazem + Menos("ValAcCVProduto", Num(lin.CustoVendaMov));
        if (!lin.ExistenciaNegativa()) {
            QString &g = lin.FazMovArmazem ? r.guardaArmazem : r.guardaProduto;
            if (m_ActQt)
                g += guarda({"AcQtOutProduto"}, q);
            if (m_ActValor)
                g += guarda({"ValAcOutProduto"}, v);
        }
        r.texto =
            QStringLiteral("Quantidade/Valor do produto [") + lin.RefProduto + QStringLiteral("] não é suficiente.");
        r.opLote = 6;
        return ExecutaReversao(lin, r);
    });
}

bool clsMoveStock::AnulaDevolucaoCliente(LinhaStock &lin)
{
    return ComErroStock(*this, 1041, [&] {
        // A return is stored as negative figures.
        const QString q = Num(std::fabs(lin.qt)), v = Num(std::fabs(lin.ValorLiq));
        Reversao r;
        r.precoColuna = "PUCProduto";
        r.qtArmazem = Menos("AcQtDevCliProduto", q) + Menos("QtStockProduto", q) + Mais("AcQtVendProduto", q);
        r.qtProduto = r.qtArmazem;
        r.valArmazem = Mais("ValAcVendProduto", v);
        r.valProduto = r.valArmazem + Mais("ValAcCVProduto", Num(std::fabs(lin.CustoVendaMov)));
        if (!lin.ExistenciaNegativa() && m_ActQt)
            (lin.CreditoArmOFF || !lin.FazMovArmazem ? r.guardaProduto : r.guardaArmazem) =
                guarda({"AcQtDevCliProduto"}, q);
        r.texto = QStringLiteral("Quantidades/Valores da devolução de [") + lin.RefProduto +
            QStringLiteral("] não são suficientes.");
        r.opLote = 2;
        return ExecutaReversao(lin, r);
    });
}
