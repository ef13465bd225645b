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
Frase menosBase(const char *coluna, const QVariant &valor)
{
    // Builds ", col = CASE WHEN R4(col - ?) > 0 THEN col - ? ELSE 0 END", binding the value twice
    // because the subtraction appears in both the test and the result. For example, with the
    // column at 5 and a value of 8, 5 - 8 = -3 is not above 0, so the column becomes 0. A result
    // of exactly 0 also takes the ELSE branch and gives the same 0.
    const QString c = QString::fromLatin1(coluna);
    const QString resto = c + QStringLiteral(" - ?");
    return {QStringLiteral(", ") + c + QStringLiteral(" = CASE WHEN ") + R4(resto) + QStringLiteral(" > 0 THEN ") +
                resto + QStringLiteral(" ELSE 0 END"),
            {valor, valor}};
}

// " AND col >= ?" for each column.
Frase guarda(std::initializer_list<const char *> colunas, const QVariant &valor)
{
    // Every listed column is compared with the same bound value, so the UPDATE matches no row as
    // soon as any one of them holds less than the amount taken off.
    return PeloMenosLigado(colunas, valor);
}

} // namespace

// The two statements of one reversal and what follows them.
struct clsMoveStock::Reversao
{
    // The last-price column is only assigned to itself, which gives each SET list a first item and
    // leaves the posting's last price in place.
    const char *precoColuna = "";
    Frase qtProduto, qtArmazem; // the quantity group, with ActQt
    Frase valProduto, valArmazem; // the value group, with ActValor
    // Extra WHERE conditions appended after each row's key. When left empty, that row is updated
    // whatever it holds.
    Frase guardaProduto, guardaArmazem;
    QString texto; // the product-row refusal
    qint32 opLote = 0; // batch operation; 0 none
    bool pmcComLinhas = false; // the average cost follows any row moved, not exactly one
    // Runs between the product statement and the warehouse statement. A false result ends the
    // reversal before the warehouse row is touched.
    std::function<bool()> depoisProduto;
};

bool clsMoveStock::ExecutaReversao(LinhaStock &lin, const Reversao &r)
{
    const QString preco = QString::fromLatin1(r.precoColuna);
    // "preco = preco + 0" changes nothing but gives the SET list a first assignment, so every
    // group appended later can begin with its own separator. ExportProduto is reset on the product
    // row only.
    Frase p {QStringLiteral("UPDATE ") + TbProduto + QStringLiteral(" SET ExportProduto = 0, ") + preco +
             QStringLiteral(" = ") + preco + QStringLiteral(" + 0")};
    Frase a {QStringLiteral("UPDATE ") + TbArmProd + QStringLiteral(" SET ") + preco + QStringLiteral(" = ") + preco +
             QStringLiteral(" + 0")};
    // Each group is included only for the figures this run updates. With both m_ActQt and
    // m_ActValor off, the statements touch just the price and, on the product row, ExportProduto.
    if (m_ActQt) {
        p += r.qtProduto;
        a += r.qtArmazem;
    }
    if (m_ActValor) {
        p += r.valProduto;
        a += r.valArmazem;
    }
    // The guards follow the key. A guard that fails leaves the statement matching 0 rows rather
    // than raising an error.
    p += Frase {QStringLiteral(" WHERE IdProduto = ?"), {qint64(lin.Produto)}} + r.guardaProduto;
    a +=
        Frase {QStringLiteral(" WHERE IdProduto = ? AND IdArmazem = ?"), {qint64(lin.Produto), qint64(lin.ArmazemID)}} +
        r.guardaArmazem;

    const int n = Executa(*m_AdoST, p);
    // The average cost is recalculated before the row count is judged. With pmcComLinhas set, any
    // moved row is enough; otherwise exactly one row is needed. With 0 rows there is no
    // recalculation and the refusal follows.
    if (m_ActValor && (r.pmcComLinhas ? n >= 1 : n == 1))
        RecalculaPMC(lin);
    // Anything but one product row (none found, guard failed, or several) fails with the caller's
    // refusal text, and the warehouse row is left untouched.
    if (n != 1) {
        m_MsgErro = r.texto;
        return false;
    }
    if (r.depoisProduto && !r.depoisProduto())
        return false;
    // The warehouse statement runs only for lines that move a warehouse. Its failure reuses the
    // refusal text, prefixed to name the warehouse row.
    if (lin.FazMovArmazem && Executa(*m_AdoST, a) != 1) {
        m_MsgErro = QStringLiteral("[PRODUTO/ARMAZEM] - ") + r.texto;
        return false;
    }
    // The batch figure is taken back only when quantity is updated, the caller named a batch
    // operation and the line has a batch. Its result becomes the method's result.
    if (m_ActQt && r.opLote != 0 && lin.LoteID != 0)
        return AnulaMovimentoLote(lin, r.opLote);
    return true;
}

bool clsMoveStock::AnulaExistenciaInicial(LinhaStock &lin)
{
    return ComErroStock(*this, 1036, [&] {
        // When neither figure is selected, both are taken back.
        if (!m_ActQt && !m_ActValor)
            m_ActQt = m_ActValor = true;
        // Quantity and value are bound as absolute values. The signs of the line choose the
        // direction below, so a negative entry is taken back by adding.
        const QVariant q = NumLigado(std::fabs(lin.qt)), v = NumLigado(std::fabs(lin.ValorLiq));
        Reversao r;
        r.precoColuna = "PUExiProduto";
        r.texto = QStringLiteral("Existencia Inicial Inferior aos valores a movimentar [") + lin.RefProduto + u']';
        // An ordinary entry is taken off the initial-stock figures and the stock. On the product
        // row it also comes off the clamped average-cost bases.
        if (lin.qt >= 0 && lin.ValorLiq >= 0) {
            r.qtArmazem = MenosLigado("AcQtExiProduto", q) + MenosLigado("QtStockProduto", q);
            // The product group is the warehouse group plus the average-cost bases, which only the
            // product statement sets.
            r.qtProduto = r.qtArmazem + menosBase("QtAcCompPMC", q);
            r.valArmazem = MenosLigado("ValAcExiProduto", v);
            r.valProduto = r.valArmazem + menosBase("ValAcCompPMC", v);
            // When lin.ExistenciaNegativa() is true, no guard is added and the figures may go
            // below nothing.
            if (!lin.ExistenciaNegativa()) {
                // The guards stand on the row that holds the stock: the warehouse row when
                // it is moved.
                if (lin.FazMovArmazem) {
                    if (m_ActQt)
                        r.guardaArmazem += guarda({"AcQtExiProduto", "QtStockProduto"}, q);
                    if (m_ActValor)
                        r.guardaArmazem += guarda({"ValAcExiProduto"}, v);
                } else {
                    // Without a warehouse row, the product row carries every guard, including the
                    // average-cost bases. For example, q = 10 against AcQtExiProduto = 6 fails the
                    // guard, 0 rows are updated and the refusal text is set.
                    if (m_ActQt)
                        r.guardaProduto += guarda({"AcQtExiProduto", "QtAcCompPMC", "QtStockProduto"}, q);
                    if (m_ActValor)
                        r.guardaProduto += guarda({"ValAcExiProduto", "ValAcCompPMC"}, v);
                }
            }
        } else {
            // An exit posted as a negative initial-stock entry: everything goes the other way.
            r.qtArmazem = MaisLigado("AcQtExiProduto", q) + MaisLigado("QtStockProduto", q);
            // In this branch the bases are raised with MaisLigado instead of menosBase, and no
            // guard is added.
            r.qtProduto = r.qtArmazem + MaisLigado("QtAcCompPMC", q);
            r.valArmazem = MaisLigado("ValAcExiProduto", v);
            r.valProduto = r.valArmazem + MaisLigado("ValAcCompPMC", v);
        }
        return ExecutaReversao(lin, r);
    });
}

bool clsMoveStock::AnulaCompra(LinhaStock &lin)
{
    return ComErroStock(*this, 1037, [&] {
        // The supplier's bought quantity is taken back first. If that fails, no stock row is
        // touched.
        if (!AnulaCompraFornecedor(lin))
            return false;
        const QVariant q = NumLigado(lin.qt), v = NumLigado(lin.ValorLiq);
        Reversao r;
        r.precoColuna = "PUCProduto";
        r.qtArmazem = MenosLigado("AcQtCompProduto", q) + MenosLigado("QtStockProduto", q);
        r.qtProduto = r.qtArmazem + menosBase("QtAcCompPMC", q);
        // With m_ActValor off, QtPorValProduto loses q together with the quantity group. With
        // m_ActQt off (below), it gains q inside the value group instead.
        if (!m_ActValor) {
            r.qtArmazem += MenosLigado("QtPorValProduto", q);
            r.qtProduto += MenosLigado("QtPorValProduto", q);
        }
        r.valArmazem = MenosLigado("ValAcCompProduto", v);
        r.valProduto = r.valArmazem + menosBase("ValAcCompPMC", v);
        if (!m_ActQt) {
            r.valArmazem += MaisLigado("QtPorValProduto", q);
            r.valProduto += MaisLigado("QtPorValProduto", q);
        }
        // Only the product row's average-cost bases are guarded; the warehouse row is updated
        // unguarded.
        if (!lin.ExistenciaNegativa()) {
            if (m_ActQt)
                r.guardaProduto += guarda({"QtAcCompPMC"}, q);
            if (m_ActValor)
                r.guardaProduto += guarda({"ValAcCompPMC"}, v);
        }
        r.texto = QStringLiteral("Quantidade/Valor da Compra do produto [") + lin.RefProduto +
            QStringLiteral("] não existe em Stock.");
        // Batch operation 4. pmcComLinhas lets the average cost be recalculated whenever any
        // product row moved.
        r.opLote = 4;
        r.pmcComLinhas = true;
        return ExecutaReversao(lin, r);
    });
}

bool clsMoveStock::AnulaEntrada(LinhaStock &lin)
{
    return ComErroStock(*this, 1039, [&] {
        // With m_ActExi set, the entry is taken back from the initial-stock columns and price
        // instead of the In ones. If neither figure is selected there, both are taken back.
        if (m_ActExi && !m_ActQt && !m_ActValor)
            m_ActQt = m_ActValor = true;
        const QVariant q = NumLigado(lin.qt), v = NumLigado(lin.ValorLiq);
        const char *qtCol = m_ActExi ? "AcQtExiProduto" : "AcQtInProduto";
        const char *valCol = m_ActExi ? "ValAcExiProduto" : "ValAcInProduto";
        Reversao r;
        r.precoColuna = m_ActExi ? "PUExiProduto" : "PUInProduto";
        r.qtArmazem = MenosLigado(qtCol, q) + MenosLigado("QtStockProduto", q);
        r.qtProduto = r.qtArmazem + menosBase("QtAcCompPMC", q);
        r.valArmazem = MenosLigado(valCol, v);
        r.valProduto = r.valArmazem + menosBase("ValAcCompPMC", v);
        // Both rows are guarded here. The product row is guarded on the average-cost base and the
        // kind's column, the warehouse row on the kind's column alone.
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
        const QVariant q = NumLigado(std::fabs(lin.qt)), v = NumLigado(std::fabs(lin.ValorLiq));
        Reversao r;
        r.precoColuna = "PUCProduto";
        // Undoing a return to the supplier puts the goods back: AcQtDevForProduto drops by q,
        // while stock and the purchase figures rise by q.
        r.qtArmazem =
            MenosLigado("AcQtDevForProduto", q) + MaisLigado("QtStockProduto", q) + MaisLigado("AcQtCompProduto", q);
        r.qtProduto = r.qtArmazem + MaisLigado("QtAcCompPMC", q);
        // QtPorValProduto moves the opposite way to a purchase undo: it rises with the quantity
        // group and falls with the value group.
        if (!m_ActValor) {
            r.qtArmazem += MaisLigado("QtPorValProduto", q);
            r.qtProduto += MaisLigado("QtPorValProduto", q);
        }
        r.valArmazem = MaisLigado("ValAcCompProduto", v);
        r.valProduto = r.valArmazem + MaisLigado("ValAcCompPMC", v);
        if (!m_ActQt) {
            r.valArmazem += MenosLigado("QtPorValProduto", q);
            r.valProduto += MenosLigado("QtPorValProduto", q);
        }
        // The single guard goes to the product row when the warehouse row is not credited
        // (CreditoArmOFF) or not moved. It is assigned rather than appended.
        if (!lin.ExistenciaNegativa() && m_ActQt)
            (lin.CreditoArmOFF || !lin.FazMovArmazem ? r.guardaProduto : r.guardaArmazem) =
                guarda({"AcQtDevForProduto"}, q);
        r.texto = QStringLiteral("Quantidade/Valor da devolução de [") + lin.RefProduto +
            QStringLiteral("] não é suficiente.");
        r.opLote = 5;
        // Captures lin by reference and runs inside ExecutaReversao, after the product row has
        // moved and before the warehouse row.
        r.depoisProduto = [&] { return AnulaDevolucaoFornecedor(lin); };
        return ExecutaReversao(lin, r);
    });
}

bool clsMoveStock::AnulaVenda(LinhaStock &lin)
{
    return ComErroStock(*this, 1038, [&] {
        const QVariant q = NumLigado(lin.qt), v = NumLigado(lin.ValorLiq);
        Reversao r;
        r.precoColuna = "PUVProduto";
        // Undoing a sale returns stock: the sold figures drop and QtStockProduto rises by q.
        r.qtArmazem = MenosLigado("AcQtVendProduto", q) + MaisLigado("QtStockProduto", q);
        if (!m_ActValor)
            r.qtArmazem += MenosLigado("QtPorFactProduto", q);
        r.qtProduto = r.qtArmazem;
        r.valArmazem = MenosLigado("ValAcVendProduto", v);
        // With m_ActQt off, QtPorFactProduto gets q back only when lin.qtProc is non-zero.
        if (!m_ActQt && lin.qtProc != 0)
            r.valArmazem += MaisLigado("QtPorFactProduto", q);
        // Only the product statement also takes the sale's cost, CustoVendaMov, off
        // ValAcCVProduto.
        r.valProduto = r.valArmazem + MenosLigado("ValAcCVProduto", NumLigado(lin.CustoVendaMov));
        if (!lin.ExistenciaNegativa()) {
            // The guards go to the warehouse row when it is moved and otherwise to the product
            // row, never to both.
            Frase &g = lin.FazMovArmazem ? r.guardaArmazem : r.guardaProduto;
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
        const QVariant q = NumLigado(lin.qt), v = NumLigado(lin.ValorLiq);
        Reversao r;
        r.precoColuna = "PUOutProduto";
        r.qtArmazem = MenosLigado("AcQtOutProduto", q) + MaisLigado("QtStockProduto", q);
        r.qtProduto = r.qtArmazem;
        r.valArmazem = MenosLigado("ValAcOutProduto", v);
        // As with a sale, only the product statement takes the movement's cost off ValAcCVProduto.
        r.valProduto = r.valArmazem + MenosLigado("ValAcCVProduto", NumLigado(lin.CustoVendaMov));
        if (!lin.ExistenciaNegativa()) {
            Frase &g = lin.FazMovArmazem ? r.guardaArmazem : r.guardaProduto;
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
        const QVariant q = NumLigado(std::fabs(lin.qt)), v = NumLigado(std::fabs(lin.ValorLiq));
        Reversao r;
        r.precoColuna = "PUCProduto";
        // Undoing a customer return takes the goods out again. The return and stock figures drop,
        // while the sold quantity, sales value and cost of sales rise back by the same amounts.
        r.qtArmazem =
            MenosLigado("AcQtDevCliProduto", q) + MenosLigado("QtStockProduto", q) + MaisLigado("AcQtVendProduto", q);
        r.qtProduto = r.qtArmazem;
        r.valArmazem = MaisLigado("ValAcVendProduto", v);
        // The cost is bound as an absolute value, like q and v, because the return was stored
        // negative.
        r.valProduto = r.valArmazem + MaisLigado("ValAcCVProduto", NumLigado(std::fabs(lin.CustoVendaMov)));
        if (!lin.ExistenciaNegativa() && m_ActQt)
            (lin.CreditoArmOFF || !lin.FazMovArmazem ? r.guardaProduto : r.guardaArmazem) =
                guarda({"AcQtDevCliProduto"}, q);
        r.texto = QStringLiteral("Quantidades/Valores da devolução de [") + lin.RefProduto +
            QStringLiteral("] não são suficientes.");
        // Batch operation 2.
        r.opLote = 2;
        return ExecutaReversao(lin, r);
    });
}
