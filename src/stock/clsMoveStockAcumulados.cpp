// The running figures of a product by movement kind: the company-wide row of Produto and
// the row of the line's warehouse in ArmProd. A stock-reducing statement carries its
// sufficiency test in its own WHERE clause and the number of rows it changed decides.
// Every value is bound, so a statement's text depends on the columns it changes only.

#include "AcumuladosAdiados.h"
#include "clsMoveStock.h"
#include "clsMoveStockSql.h"

#include "base/MV2004RotinasBase.h"
#include "config/Tarvo2004Rotinas.h"
#include "platform/db/Connection.h"

#include <functional>

using namespace StockSql;

namespace StockAcumulados {

// "col = ?", and the accumulator assignments "col = col + ?" and "col = col - ?", each after
// a comma but the first of a list.
Frase igual(const char *coluna, const QVariant &valor)
{
    // The value travels in the fragment's bound list beside its placeholder, so joining fragments
    // keeps each value in line with its "?" in the text.
    return {QStringLiteral(", ") + QString::fromLatin1(coluna) + QStringLiteral(" = ?"), {valor}};
}
Frase mais(const char *coluna, const QVariant &valor)
{
    const QString c = QString::fromLatin1(coluna);
    // The column is named on both sides, so the database adds to the figure the row holds when the
    // statement runs, not to a figure read earlier; e.g. ", AcQtCompProduto = AcQtCompProduto +
    // ?".
    return {QStringLiteral(", ") + c + QStringLiteral(" = ") + c + QStringLiteral(" + ?"), {valor}};
}
Frase menos(const char *coluna, const QVariant &valor)
{
    const QString c = QString::fromLatin1(coluna);
    // The subtraction checks nothing by itself: whether the figure may go down is decided only by
    // the guard fragments appended to the WHERE clause.
    return {QStringLiteral(", ") + c + QStringLiteral(" = ") + c + QStringLiteral(" - ?"), {valor}};
}
// The first assignment of a list: "col = ?".
Frase primeiro(const char *coluna, const QVariant &valor)
{
    // Used to open the ArmProd lists, which have no leading "ExportProduto = 0" to hang a comma
    // on.
    return {QString::fromLatin1(coluna) + QStringLiteral(" = ?"), {valor}};
}
// " AND ROUND(expr, 4) >= ?": a guard on a decimal figure.
Frase pelomenos(const QString &expr, const QVariant &q)
{
    // The stored figure is rounded to four places before the comparison, so 9.99999 on hand counts
    // as 10.0000 and a quantity of 10 passes.
    return {QStringLiteral(" AND ") + R4(expr) + QStringLiteral(" >= ?"), {q}};
}

// The stock guard of exits and sales: what is on hand less what is reserved and what is
// held outside must cover the quantity.
Frase guardaStock(double reservado, const QVariant &q)
{
    // The values are bound in the order their placeholders appear: first the reserved figure, then
    // the quantity. E.g. 10 in stock, 3 reserved and 2 held outside cover any quantity up to 5.
    return {QStringLiteral(" AND ") + R4(QStringLiteral("QtStockProduto - ? - QtExtProduto")) + QStringLiteral(" >= ?"),
            {NumLigado(reservado), q}};
}

// The two statements of one posting: the assignments on Produto and on the line's ArmProd
// row, and the guards of each.
struct Par
{
    // p and a are the SET lists of Produto and ArmProd; gp and ga are appended after each WHERE
    // key. A guard left empty adds no test, so the row is matched by its key alone.
    Frase p, a, gp, ga;
};

// The opening-stock form of an entry (mais) or an exit (menos): the opening figures and the
// average-cost base move with the stock; only an entry sets the warehouse's opening price.
// Neither flag set means both.
Par existenciaInicial(Frase (*sinal)(const char *, const QVariant &), bool precoArmazem, bool &actQt, bool &actValor,
                      const QVariant &q, const QVariant &v, const QVariant &p, const QVariant &d)
{
    // actQt and actValor are bound by callers to the object's own m_ActQt and m_ActValor, so the
    // "both" chosen here also holds for FechaAcumulado's later steps.
    if (!actQt && !actValor)
        actQt = actValor = true;
    Par s;
    // The Produto list opens with a plain assignment so that every later fragment, each starting
    // with a comma, can simply be appended.
    s.p = Frase {QStringLiteral("ExportProduto = 0")} + igual("DtUltExiProduto", d);
    s.a = primeiro("DtUltExiProduto", d);
    if (actQt) {
        // QtAcCompPMC, the quantity base of the average cost, exists only on Produto, so the
        // warehouse list takes the other two figures only.
        s.p += sinal("AcQtExiProduto", q) + sinal("QtStockProduto", q) + sinal("QtAcCompPMC", q);
        s.a += sinal("AcQtExiProduto", q) + sinal("QtStockProduto", q);
    }
    if (actValor) {
        // The product's PUExiProduto is always set; the warehouse's is set only when precoArmazem
        // is true, which only the entry passes.
        s.p += sinal("ValAcExiProduto", v) + igual("PUExiProduto", p) + sinal("ValAcCompPMC", v);
        s.a += sinal("ValAcExiProduto", v);
        if (precoArmazem)
            s.a += igual("PUExiProduto", p);
    }
    return s;
}
// The product text has its own spelling, kept as it stands; the warehouse text adds a prefix that
// marks which statement failed.
void textosExistenciaInicial(const QString &ref, QString &textoP, QString &textoA)
{
    textoP = QStringLiteral("Falha na actualização exstencial Inicial do produto [") + ref + u']';
    textoA = QStringLiteral("[PRODUTO/ARMAZEM] - Falha na actualização existencial Inicial do produto [") + ref + u']';
}
// Shared by sqlProduto and the returning form in FechaAcumulado, so both paths test the same key
// and guards, with the key's value bound before the guards' values.
Frase ondeProduto(const Par &s, qint32 produto)
{
    return Frase {QStringLiteral("IdProduto = ?"), {qint64(produto)}} + s.gp;
}
Frase sqlProduto(const Par &s, qint32 produto)
{
    // The bound values follow the text: the SET values first, then the product id, then the
    // guards' values.
    return Frase {QStringLiteral("UPDATE ") + TbProduto + QStringLiteral(" SET ")} + s.p +
        Frase {QStringLiteral(" WHERE ")} + ondeProduto(s, produto);
}
Frase sqlArmazem(const Par &s, qint32 produto, qint32 armazem)
{
    // An ArmProd row is keyed by product and warehouse; the guards come after both key values,
    // matching their placeholders.
    return Frase {QStringLiteral("UPDATE ") + TbArmProd + QStringLiteral(" SET ")} + s.a +
        Frase {QStringLiteral(" WHERE IdProduto = ? AND IdArmazem = ?"), {qint64(produto), qint64(armazem)}} + s.ga;
}
// The order row of a line: what was ordered, none of it processed yet.
Frase movimentoEncomenda(const LinhaStock &lin, const QVariant &q, qint16 tipo)
{
    // The processed quantity starts at the literal 0. Callers pass tipo 2 for supplier orders, 1
    // for customer orders and 0 for internal orders.
    return {QStringLiteral("INSERT INTO MovimentoEnc ( IdLinhaDoc, IdProduto, QtMovEnc, QtProcMovEnc, TipoMovEnc, "
                           "IdEntidade ) VALUES ( ?, ?, ?, 0, ?, ? )"),
            {qint64(lin.LinActual), qint64(lin.Produto), q, qint64(tipo), qint64(lin.Entidade)}};
}

// Returns what Execute returns; each caller compares it with 1 as a count of changed rows.
int executa(Connection &db, const Frase &f)
{
    return db.Execute(f.sql, f.v);
}

} // namespace StockAcumulados

using namespace StockAcumulados;

// The common end of the stock updaters: the product statement decides, then the average
// cost, the ledger row, the warehouse statement, a last step of the kind and the batch
// movement, each only while the ones before went through.
struct clsMoveStock::FechoAcumulado
{
    // These fields drive one run of FechaAcumulado; the defaults suit a product statement that may
    // change one or more rows and a warehouse statement that must change exactly one.
    Par s;
    QString textoProduto;
    QString textoArmazem;
    bool produtoExacto = false; // the product statement must change exactly one row
    bool armazemExacto = true;
    // When set, and m_ActValor is on, the average cost is read back into lin.PMCVenda before the
    // cost is recalculated.
    bool lePMC = false; // the cost of sales was added at the product's average cost
    // The operation code handed to FazMovimentoLote for the batch movement.
    qint32 opLote = 0;
    // An extra step of the kind. It runs only after the ledger row and the warehouse statement
    // have both succeeded, and its result becomes the result.
    std::function<bool()> depois;
};

// Zero rows from the product statement means the product was not found or a guard refused, and
// nothing further runs. Each later step runs only while r is still true, so the first failure
// leaves its message in m_MsgErro.
bool clsMoveStock::FechaAcumulado(LinhaStock &lin, const FechoAcumulado &f)
{
    // These statements run at once: what a registration keeps for its end on the product
    // runs first, so the product's statements keep their order.
    AcumuladosAdiados::Descarrega(*m_AdoST, lin.Produto);
    // Where the dialect can, the product statement itself answers the average cost that it
    // multiplied by the quantity (the row it changed, read in the same round trip).
    const Frase onde = ondeProduto(f.s, lin.Produto);
    // When no returning form comes back (an empty text), the plain UPDATE runs and the average
    // cost is read by a separate query afterwards.
    const QString comPMC = f.lePMC && m_ActValor
        ? Motor(*m_AdoST).UpdateReturning(TbProduto, f.s.p.sql, onde.sql, QStringLiteral("PMCProduto"))
        : QString();
    int n = 0;
    if (!comPMC.isEmpty()) {
        // The SET values are bound before the WHERE values, the same order in which their
        // placeholders stand in the text.
        const Recordset rs = m_AdoST->Query(comPMC, f.s.p.v + onde.v);
        // Each returned record is a changed row, so the record count stands in for the count
        // Execute would give.
        n = rs.RecordCount();
        if (n == 1)
            lin.PMCVenda = TextoParaValor(rs.Text(QStringLiteral("PMCProduto")));
    } else {
        const Frase produto = sqlProduto(f.s, lin.Produto);
        n = m_AdoST->Execute(produto.sql, produto.v);
    }
    // With produtoExacto set, anything but one row fails; otherwise only zero rows fails.
    if (f.produtoExacto ? n != 1 : n < 1) {
        m_MsgErro = f.textoProduto;
        return false;
    }
    // If the returning form already set PMCVenda, no second read is made; otherwise the read
    // follows the UPDATE so it sees the row as the UPDATE left it.
    if (m_ActValor) {
        if (f.lePMC && comPMC.isEmpty())
            LePMCVenda(lin);
        RecalculaPMC(lin);
    }
    // The ledger row is written before the warehouse statement, so a warehouse refusal comes after
    // the ledger row has been written, and it still makes the whole call return false.
    bool r = RegistaMovimento(lin);
    if (lin.FazMovArmazem && r) {
        const Frase armazem = sqlArmazem(f.s, lin.Produto, lin.ArmazemID);
        const int a = m_AdoST->Execute(armazem.sql, armazem.v);
        // Sales and customer returns keep the default of exactly one row; purchases accept one or
        // more.
        if (f.armazemExacto ? a != 1 : a < 1) {
            m_MsgErro = f.textoArmazem;
            r = false;
        }
    }
    if (r && f.depois)
        r = f.depois();
    // Only quantity lines carry a batch movement: value-only (ProcStock) lines, lines with LoteID
    // 0, and runs with m_ActQt off skip it.
    if (!lin.ProcStock && lin.LoteID != 0 && m_ActQt && r)
        r = FazMovimentoLote(lin, f.opLote);
    return r;
}

namespace {

// A missing row or a null value goes through the same text conversion as any other value.
Currency lePMC(Connection &db, qint32 produto)
{
    return TextoParaValor(Recordset::ToText(
        db.Scalar(QStringLiteral("SELECT PMCProduto FROM ") + TbProduto + QStringLiteral(" WHERE IdProduto = ?"),
                  {qint64(produto)})));
}

} // namespace

void clsMoveStock::LePMCVenda(LinhaStock &lin)
{
    // The Produto statement just run holds the row until the transaction ends, so the
    // average cost read now is the one it multiplied by the quantity.
    lin.PMCVenda = lePMC(*m_AdoST, lin.Produto);
    // With no deferred registration active, or nothing pending for this product, the cost just
    // read is final.
    AcumuladosAdiados *adiados = AcumuladosAdiados::Activa(*m_AdoST);
    if (adiados == nullptr || !adiados->Pendente(lin.Produto))
        return;
    // The statement is kept for the end of the registration: the cost read now is
    // provisional. The ledger row of the line takes it as RegistaMovimento and
    // ValorizaMovimento write it, and is put right once the statement has run. The cost
    // belongs to the row's valuation once it has one, so a quantity line's row already
    // valued is left to the valuation's own correction.
    const int sinal = m_ModoMovimento == 4 || (m_ModoMovimento == 5 && !m_ActExi) ? 1 : m_ModoMovimento == 6 ? -1 : 0;
    // Mode 4, and mode 5 outside opening stock, give a positive cost and mode 6 a negative one;
    // any other mode, or a run that updates neither quantity nor value, leaves the row as written.
    if (sinal == 0 || !(m_ActQt || m_ActValor))
        return;
    // A value run finds its row by the valuation line; a quantity run finds its row by the
    // quantity line, but only while the row is still unvalued.
    const QString onde =
        m_ActValor ? QStringLiteral("IdLinDocValMov = ?") : QStringLiteral("IdLinDocQtMov = ? AND IdLinDocValMov = 0");
    // The cost as the ledger row holds it now, signed the same way as the final cost, so the two
    // can be compared.
    const double provisorio = sinal * CalculaCustoVenda(lin).toDouble();
    // The values are copied into locals and captured by value, because the callback runs at the
    // end of the registration, after this call and possibly lin are gone.
    const double qt = lin.qt;
    const qint32 produto = lin.Produto, linha = lin.LinActual;
    adiados->Depois(produto, [=](Connection &db) {
        // The cost is recomputed with the final average cost and rounded as a Currency; e.g. an
        // average cost of 2.5 and a quantity of 4 give 10, or -10 in mode 6.
        const double custo = sinal * Currency(lePMC(db, produto).toDouble() * qt).toDouble();
        // Compared as bound numbers; when they match, no statement runs.
        if (NumLigado(custo) == NumLigado(provisorio))
            return;
        // The row is changed only while its cost still equals the provisional figure at four
        // places, so a row whose cost has been changed since is left alone.
        db.Execute(QStringLiteral("UPDATE ") + TbMovimento +
                       QStringLiteral(" SET CustoVendaMov = ? WHERE IdProduto = ? AND ") + onde +
                       QStringLiteral(" AND ") + R4(QStringLiteral("CustoVendaMov")) + QStringLiteral(" = ?"),
                   {NumLigado(custo), qint64(produto), qint64(linha), NumLigado(provisorio)});
    });
}

bool clsMoveStock::RetornoExterior(LinhaStock &lin)
{
    // A return from outside lowers the held-outside figure, guarded so that it cannot go below the
    // quantity on both rows; cancelling it raises the figure with no guard.
    return ComErroStock(*this, 1002, [&] {
        const QVariant q = NumLigado(lin.qt);
        Par s;
        if (!m_Anular) {
            s.p = Frase {QStringLiteral("ExportProduto = 0")} + menos("QtExtProduto", q);
            // Written out in full because the ArmProd list takes no leading comma.
            s.a = Frase {QStringLiteral("QtExtProduto = QtExtProduto - ?"), {q}};
            s.gp = s.ga = pelomenos(QStringLiteral("QtExtProduto"), q);
        } else {
            s.p = Frase {QStringLiteral("ExportProduto = 0")} + mais("QtExtProduto", q);
            s.a = Frase {QStringLiteral("QtExtProduto = QtExtProduto + ?"), {q}};
        }
        const QString texto =
            QStringLiteral("Não foi encontrado o produto ou Quantidade Inválida do produto [") + lin.RefProduto + u']';
        // Zero rows here means either no product or too little held outside; the single message
        // covers both cases.
        if (executa(*m_AdoST, sqlProduto(s, lin.Produto)) < 1) {
            m_MsgErro = texto;
            return false;
        }
        if (lin.FazMovArmazem && executa(*m_AdoST, sqlArmazem(s, lin.Produto, lin.ArmazemID)) < 1) {
            m_MsgErro = QStringLiteral("PRODUTO/ARMAZEM - ") + texto;
            return false;
        }
        return true;
    });
}

bool clsMoveStock::EnvioExterior(LinhaStock &lin)
{
    // The mirror of RetornoExterior: sending raises the held-outside figure with no guard, and
    // cancelling lowers it under the same guard on both rows.
    return ComErroStock(*this, 1003, [&] {
        const QVariant q = NumLigado(lin.qt);
        Par s;
        if (!m_Anular) {
            s.p = Frase {QStringLiteral("ExportProduto = 0")} + mais("QtExtProduto", q);
            s.a = Frase {QStringLiteral("QtExtProduto = QtExtProduto + ?"), {q}};
        } else {
            s.p = Frase {QStringLiteral("ExportProduto = 0")} + menos("QtExtProduto", q);
            s.a = Frase {QStringLiteral("QtExtProduto = QtExtProduto - ?"), {q}};
            s.gp = s.ga = pelomenos(QStringLiteral("QtExtProduto"), q);
        }
        const QString texto =
            QStringLiteral("Não foi encontrado o produto ou Quantidade Inválida do produto [") + lin.RefProduto + u']';
        if (executa(*m_AdoST, sqlProduto(s, lin.Produto)) < 1) {
            m_MsgErro = texto;
            return false;
        }
        if (lin.FazMovArmazem && executa(*m_AdoST, sqlArmazem(s, lin.Produto, lin.ArmazemID)) < 1) {
            m_MsgErro = QStringLiteral("PRODUTO/ARMAZEM - ") + texto;
            return false;
        }
        return true;
    });
}

bool clsMoveStock::LancaEncomendaFornecedor(LinhaStock &lin)
{
    // The order of steps is: the purchase-condition check, then the product, the supplier-order
    // registration, the warehouse row and the order row; each statement must change exactly one
    // row.
    return ComErroStock(*this, 1004, [&] {
        if (lin.ControloCompra != 0 && !VerificaCondicaoCompra(lin))
            return false;
        const QVariant q = NumLigado(lin.qt);
        const QVariant d = TextoLigado(m_DATA);
        Par s;
        s.p =
            Frase {QStringLiteral("ExportProduto = 0")} + mais("AcQtEncForproduto", q) + igual("DtUltEncForProduto", d);
        s.a = Frase {QStringLiteral("AcQtEncForproduto = AcQtEncForproduto + ?"), {q}} + igual("DtUltEncForProduto", d);
        if (executa(*m_AdoST, sqlProduto(s, lin.Produto)) != 1) {
            m_MsgErro = QStringLiteral("Falha na actualização da ficha do produto [") + lin.RefProduto + u']';
            return false;
        }
        if (!RegistaEncomendaFornecedor(lin))
            return false;
        if (lin.FazMovArmazem && executa(*m_AdoST, sqlArmazem(s, lin.Produto, lin.ArmazemID)) != 1) {
            m_MsgErro = QStringLiteral("[PRODUTO/ARMAZEM] - Falha na actualização da ficha do produto [") +
                lin.RefProduto + u']';
            return false;
        }
        if (executa(*m_AdoST, movimentoEncomenda(lin, q, 2)) != 1) {
            m_MsgErro = QStringLiteral("Falha ao inserir registo de encomenda do produto [") + lin.RefProduto + u']';
            return false;
        }
        return true;
    });
}

bool clsMoveStock::LancaEncomendaCliente(LinhaStock &lin)
{
    // Both order kinds share LancaEncomendaComReserva and differ only by tipo and the error code
    // passed to ComErroStock.
    return ComErroStock(*this, 1005, [&] { return LancaEncomendaComReserva(lin, 1); });
}

bool clsMoveStock::LancaEncomendaInterna(LinhaStock &lin)
{
    return ComErroStock(*this, 1006, [&] { return LancaEncomendaComReserva(lin, 0); });
}

// Customer (tipo 1) and internal (tipo 0) orders: the open quantity, and the reservation
// when the line reserves.
bool clsMoveStock::LancaEncomendaComReserva(LinhaStock &lin, qint16 tipo)
{
    // The check runs before anything is written, so a refused line leaves no trace.
    if (lin.TemArmazens && lin.Reserva && lin.ArmazemID < 1) {
        m_MsgErro = QStringLiteral("Para Efectuar RESERVAS é obrigatório indicar o Armazem. ") + QChar(13) +
            QStringLiteral("Situação Detectada na Linha Nº ") + QString::number(lin.Linha) +
            QStringLiteral(" do Documento ");
        return false;
    }
    const QVariant q = NumLigado(lin.qt);
    const char *coluna = tipo == 1 ? "AcQtEncCliproduto" : "AcQtEncIntProduto";
    // Only customer orders record a date; for internal orders an empty fragment adds nothing.
    const Frase data = tipo == 1 ? igual("DtUltEncCliProduto", TextoLigado(m_DATA)) : Frase {};
    Par s;
    s.p = Frase {QStringLiteral("ExportProduto = 0")} + mais(coluna, q) + data;
    s.a = mais(coluna, q);
    // Drops the leading ", " (two characters) so the ArmProd list can open with this assignment.
    s.a.sql.remove(0, 2);
    s.a += data;
    bool r = true;
    // The reservation is registered for the full line quantity, and both rows' reserved figures
    // rise by the same amount.
    if (lin.Reserva) {
        s.p += mais("QtResProduto", q);
        s.a += mais("QtResProduto", q);
        r = RegistaReserva(lin, lin.qt, lin.DataEntregaEnc, tipo);
    }
    if (tipo == 1 && lin.ControloPrecoLigado() && r)
        r = VerificaPVPMinimo(lin);
    // The reservation registration and the minimum-price check both run before the accumulators
    // are touched; either failing stops the call here.
    if (!r)
        return false;
    if (executa(*m_AdoST, sqlProduto(s, lin.Produto)) != 1) {
        m_MsgErro = QStringLiteral("Falha na actualização da ficha do produto [") + lin.RefProduto + u']';
        return false;
    }
    if (lin.FazMovArmazem && executa(*m_AdoST, sqlArmazem(s, lin.Produto, lin.ArmazemID)) != 1) {
        m_MsgErro =
            QStringLiteral("[PRODUTO/ARMAZEM] - Falha na actualização da ficha do produto [") + lin.RefProduto + u']';
        return false;
    }
    // The order row records what was ordered, with nothing yet processed.
    if (executa(*m_AdoST, movimentoEncomenda(lin, q, tipo)) != 1) {
        m_MsgErro = QStringLiteral("Falha ao inserir registo de encomenda do produto [") + lin.RefProduto + u']';
        return false;
    }
    return true;
}

bool clsMoveStock::LancaDevolucaoFornecedor(LinhaStock &lin)
{
    return ComErroStock(*this, 1007, [&] {
        const QVariant q = NumLigado(lin.qt), v = NumLigado(lin.ValorLiq), d = TextoLigado(m_DATA);
        // Q: stock quantities move only when quantities are being updated and the line is not
        // value-only.
        const bool Q = m_ActQt && !lin.ProcStock;
        FechoAcumulado f;
        Par &s = f.s;
        s.p = Frase {QStringLiteral("ExportProduto = 0")} + igual("DtUltDevForProduto", d);
        s.a = primeiro("DtUltDevForProduto", d);
        if (Q) {
            s.p += mais("AcQtDevForProduto", q) + menos("QtStockProduto", q) + menos("AcQtCompProduto", q) +
                menos("QtAcCompPMC", q);
            s.a += mais("AcQtDevForProduto", q) + menos("QtStockProduto", q) + menos("AcQtCompProduto", q);
            // Without a value run, the returned quantity also leaves the count of quantities still
            // awaiting valuation.
            if (!m_ActValor) {
                s.p += menos("QtPorValProduto", q);
                s.a += menos("QtPorValProduto", q);
            }
        }
        if (m_ActValor) {
            s.p += menos("ValAcCompProduto", v) + menos("ValAcCompPMC", v);
            s.a += menos("ValAcCompProduto", v);
            // A value-only line adds back its quantity to the figure awaiting valuation; the
            // warehouse row follows only when the company keeps warehouses and the line's
            // warehouse credit is not switched off.
            if (lin.ProcStock) {
                s.p += mais("QtPorValProduto", q);
                if (!lin.CreditoArmOFF && lin.TemArmazens)
                    s.a += mais("QtPorValProduto", q);
            }
        }
        // The return must not exceed the quantity base of the average cost (purchases plus
        // opening) nor the stock not held outside; e.g. 8 purchased, 0 opening, 6 in stock with 1
        // outside allows at most 5.
        if (Q && !lin.ExistenciaNegativa()) {
            s.gp = pelomenos(QStringLiteral("QtAcCompPMC + QtAcIniPMC"), q) +
                pelomenos(QStringLiteral("QtStockProduto - QtExtProduto"), q);
            s.ga = pelomenos(QStringLiteral("QtStockProduto - QtExtProduto"), q);
        }
        // Value guard on the product row only: purchase value plus opening value must cover the
        // returned value.
        if (lin.GereStock && m_ActValor)
            s.gp += pelomenos(QStringLiteral("ValAcCompPMC + ValAcIniPMC"), v);
        VerificaStockMinimo(lin);
        f.textoProduto = QStringLiteral("[P]:ACUMULADOS DE QUANTIDADE OU VALOR SÃO INFERIORES À DEVOLUÇÃO EM [") +
            lin.RefProduto + u']';
        f.textoArmazem = QStringLiteral("[P/A]:NÃO EXISTE NO ARMAZEM A QT. A DEVOLVER [") + lin.RefProduto + u']';
        f.opLote = 5;
        // lin is captured by reference, which holds because FechaAcumulado runs the step before
        // this lambda returns.
        f.depois = [&] { return RegistaDevolucaoFornecedor(lin); };
        return FechaAcumulado(lin, f);
    });
}

bool clsMoveStock::LancaDevolucaoCliente(LinhaStock &lin)
{
    return ComErroStock(*this, 1008, [&] {
        const QVariant q = NumLigado(lin.qt), v = NumLigado(lin.ValorLiq), d = TextoLigado(m_DATA);
        const bool Q = m_ActQt && !lin.ProcStock;
        FechoAcumulado f;
        Par &s = f.s;
        s.p = Frase {QStringLiteral("ExportProduto = 0")} + igual("DtUltDevCliProduto", d);
        s.a = primeiro("DtUltDevCliProduto", d);
        if (Q) {
            // The same fragment serves both lists: stock goes back up and the sales quantity down.
            const Frase c = mais("AcQtDevCliProduto", q) + mais("QtStockProduto", q) + menos("AcQtVendProduto", q);
            s.p += c;
            s.a += c;
        }
        if (m_ActValor) {
            // The database multiplies the quantity by the row's own PMCProduto, so the cost taken
            // off is the current average cost; lePMC below reads that cost back into the line.
            s.p += menos("ValAcVendProduto", v) +
                Frase {QStringLiteral(", ValAcCVProduto = ValAcCVProduto - ( ? * PMCProduto ) "), {q}};
            s.a += menos("ValAcVendProduto", v);
        }
        // The guard stands on the statement that runs: the warehouse row when there is one.
        Frase g;
        // Guards: the sales so far must cover the returned quantity, unless negative stock is
        // allowed, and the returned value when the product keeps stock and values move.
        if (Q && !lin.ExistenciaNegativa())
            g += pelomenos(QStringLiteral("AcQtVendProduto"), q);
        if (lin.GereStock && m_ActValor)
            g += pelomenos(QStringLiteral("ValAcVendProduto"), v);
        // The guard goes on the warehouse row when that row is updated and credited, otherwise on
        // the product row, so only one of the two statements is tested.
        if (lin.FazMovArmazem && !lin.CreditoArmOFF)
            s.ga = g;
        else
            s.gp = g;
        f.textoProduto =
            QStringLiteral("Acumulados de Vendas inferiores aos da devolução de [") + lin.RefProduto + u']';
        f.textoArmazem = QStringLiteral("[PRODUTO/ARMAZEM] - ") + f.textoProduto;
        f.lePMC = true;
        f.opLote = 2;
        return FechaAcumulado(lin, f);
    });
}

bool clsMoveStock::LancaCompra(LinhaStock &lin)
{
    // The purchase-condition check runs first; a refusal writes nothing.
    return ComErroStock(*this, 1009, [&] {
        if (lin.ControloCompra != 0 && !VerificaCondicaoCompra(lin))
            return false;
        const QVariant q = NumLigado(lin.qt), v = NumLigado(lin.ValorLiq), p = NumLigado(lin.Preco),
                       d = TextoLigado(m_DATA);
        FechoAcumulado f;
        Par &s = f.s;
        s.p = Frase {QStringLiteral("ExportProduto = 0")} + igual("DtUltCompProduto", d);
        s.a = primeiro("DtUltCompProduto", d);
        if (!lin.ProcStock && m_ActQt) {
            // Stock, the purchase accumulator and the quantity base of the average cost all rise
            // by the quantity; the last exists on Produto only.
            s.p += mais("AcQtCompProduto", q) + mais("QtStockProduto", q) + mais("QtAcCompPMC", q);
            s.a += mais("AcQtCompProduto", q) + mais("QtStockProduto", q);
            // With quantities but no values, the quantity joins the count awaiting valuation; a
            // later value-only line takes it off (see below).
            if (!m_ActValor) {
                s.p += mais("QtPorValProduto", q);
                s.a += mais("QtPorValProduto", q);
            }
        }
        if (m_ActValor) {
            s.p += mais("ValAcCompProduto", v) + mais("ValAcCompPMC", v);
            s.a += mais("ValAcCompProduto", v);
            // The last purchase price is set when quantities move or the line is value-only, not
            // on a value-only run of a quantity line.
            if (m_ActQt || lin.ProcStock) {
                s.p += igual("PUCProduto", p);
                s.a += igual("PUCProduto", p);
            }
            if (lin.ProcStock) {
                s.p += menos("QtPorValProduto", q);
                s.a += menos("QtPorValProduto", q);
            }
        }
        // The supplier purchase is registered before the product statement; if it fails, no
        // accumulator is touched.
        if (!RegistaCompraFornecedor(lin))
            return false;
        f.textoProduto = QStringLiteral("Falha na actualização da ficha do produto [") + lin.RefProduto + u']';
        f.textoArmazem = QStringLiteral("[PRODUTO/ARMAZEM] - Falha na actualização da Ficha de armazem do Produto [") +
            lin.RefProduto + u']';
        // Exactly one product row must change, but a warehouse statement changing more than one
        // row is accepted.
        f.produtoExacto = true;
        f.armazemExacto = false;
        f.opLote = 4;
        return FechaAcumulado(lin, f);
    });
}

bool clsMoveStock::LancaVenda(LinhaStock &lin)
{
    return ComErroStock(*this, 1010, [&] {
        const QVariant q = NumLigado(lin.qt), v = NumLigado(lin.ValorLiq), p = NumLigado(lin.Preco),
                       d = TextoLigado(m_DATA);
        // Same meaning as in the returns: stock moves only on quantity runs of lines that are not
        // value-only.
        const bool Q = m_ActQt && !lin.ProcStock;
        FechoAcumulado f;
        Par &s = f.s;
        s.p = Frase {QStringLiteral("ExportProduto = 0")} + igual("DtUltVendProduto", d);
        s.a = primeiro("DtUltVendProduto", d);
        if (Q) {
            Frase c = mais("AcQtVendProduto", q) + menos("QtStockProduto", q);
            // A quantity-only run counts the quantity as awaiting invoicing; a value-only line
            // removes it again below.
            if (!m_ActValor)
                c += mais("QtPorFactProduto", q);
            s.p += c;
            s.a += c;
        }
        if (m_ActValor) {
            Frase c = mais("ValAcVendProduto", v) + igual("PUVProduto", p);
            if (lin.ProcStock)
                c += menos("QtPorFactProduto", q);
            // The cost of sales is added at the row's average cost inside the same statement and
            // exists on Produto only; lePMC then reads that cost for the ledger.
            s.p += c + Frase {QStringLiteral(", ValAcCVProduto = ValAcCVProduto + ( ? * PMCProduto ) "), {q}};
            s.a += c;
        }
        // The reserved figure subtracted is zero when lin.ProcReserva is set, otherwise whatever
        // ReservadoDaGuarda returns for the line.
        if (Q && !lin.ExistenciaNegativa()) {
            // On the warehouse row when it is updated, else on the product row: a line without
            // a warehouse in a company that keeps warehouses is guarded all the same.
            const Frase g = guardaStock(lin.ProcReserva ? 0.0 : ReservadoDaGuarda(lin), q);
            (lin.FazMovArmazem ? s.ga : s.gp) = g;
        }
        VerificaStockMinimo(lin);
        // The minimum-price check runs before any statement, so a refusal leaves the accumulators
        // untouched.
        if (lin.ControloPrecoLigado() && !VerificaPVPMinimo(lin)) {
            m_MsgErro = QStringLiteral("Violação do PVP Minimo ou Margem mínima do Produto [") + lin.RefProduto +
                QStringLiteral("] ");
            return false;
        }
        f.textoProduto = QStringLiteral("Quantidade em armazem do produto [") + lin.RefProduto +
            QStringLiteral("] não é suficiente.");
        f.textoArmazem = QStringLiteral("[PRODUTO/ARMAZEM] - Existência no armazem deste Produto [") + lin.RefProduto +
            QStringLiteral("] não é suficiente.");
        f.produtoExacto = true;
        f.lePMC = true;
        f.opLote = 1;
        return FechaAcumulado(lin, f);
    });
}

bool clsMoveStock::LancaEntrada(LinhaStock &lin)
{
    // The opening-stock form may turn m_ActQt and m_ActValor both on for the rest of the object's
    // work, since they are passed by reference.
    return ComErroStock(*this, 1011, [&] {
        const QVariant q = NumLigado(lin.qt), v = NumLigado(lin.ValorLiq), p = NumLigado(lin.Preco),
                       d = TextoLigado(m_DATA);
        FechoAcumulado f;
        Par &s = f.s;
        if (m_ActExi) {
            s = existenciaInicial(mais, true, m_ActQt, m_ActValor, q, v, p, d);
            textosExistenciaInicial(lin.RefProduto, f.textoProduto, f.textoArmazem);
        } else {
            s.p = Frase {QStringLiteral("ExportProduto = 0")} + igual("DtUltInProduto", d);
            s.a = primeiro("DtUltInProduto", d);
            if (m_ActQt) {
                // As with a purchase, the average-cost base grows by the entry's quantity and
                // value, on Produto only.
                s.p += mais("AcQtInProduto", q) + mais("QtStockProduto", q) + mais("QtAcCompPMC", q);
                s.a += mais("AcQtInProduto", q) + mais("QtStockProduto", q);
            }
            if (m_ActValor) {
                s.p += mais("ValAcInProduto", v) + igual("PUInProduto", p) + mais("ValAcCompPMC", v);
                s.a += mais("ValAcInProduto", v) + igual("PUInProduto", p);
            }
            f.textoProduto = QStringLiteral("Falha na actualização da ficha do produto [") + lin.RefProduto + u']';
            f.textoArmazem = QStringLiteral("[PRODUTO/ARMAZEM] - Falha na actualização da ficha do produto [") +
                lin.RefProduto + u']';
        }
        // Entries set no guard, so only a missing product or warehouse row makes a statement
        // change zero rows.
        f.opLote = 7;
        return FechaAcumulado(lin, f);
    });
}

bool clsMoveStock::LancaSaida(LinhaStock &lin)
{
    // An exit, or an opening-stock exit, lowers stock; the stock guard is applied in both forms.
    return ComErroStock(*this, 1013, [&] {
        const QVariant q = NumLigado(lin.qt), v = NumLigado(lin.ValorLiq), p = NumLigado(lin.Preco),
                       d = TextoLigado(m_DATA);
        FechoAcumulado f;
        Par &s = f.s;
        if (m_ActExi) {
            s = existenciaInicial(menos, false, m_ActQt, m_ActValor, q, v, p, d);
            textosExistenciaInicial(lin.RefProduto, f.textoProduto, f.textoArmazem);
        } else {
            s.p = Frase {QStringLiteral("ExportProduto = 0")} + igual("DtUltOutProduto", d);
            s.a = primeiro("DtUltOutProduto", d);
            if (m_ActQt) {
                s.p += mais("AcQtOutProduto", q) + menos("QtStockProduto", q);
                s.a += mais("AcQtOutProduto", q) + menos("QtStockProduto", q);
            }
            if (m_ActValor) {
                s.p += mais("ValAcOutProduto", v) + igual("PUOutProduto", p) +
                    Frase {QStringLiteral(", ValAcCVProduto = ValAcCVProduto + ( ? * PMCProduto ) "), {q}};
                s.a += mais("ValAcOutProduto", v) + igual("PUOutProduto", p);
            }
            f.textoProduto = QStringLiteral("Quantidade em armazem do produto [") + lin.RefProduto +
                QStringLiteral("] não é suficiente.");
            f.textoArmazem = QStringLiteral("[PRODUTO/ARMAZEM] - ") + f.textoProduto;
        }
        // The guard is added whenever the line does not allow negative stock, regardless of
        // m_ActQt; it goes on the warehouse row when that row is updated, else on the product row.
        if (!lin.ExistenciaNegativa()) {
            const Frase g = guardaStock(lin.ProcReserva ? 0.0 : ReservadoDaGuarda(lin), q);
            (lin.FazMovArmazem ? s.ga : s.gp) = g;
        }
        VerificaStockMinimo(lin);
        // Only the regular exit adds a cost at PMCProduto, so only it needs the average cost read
        // back.
        f.lePMC = !m_ActExi;
        f.opLote = 6;
        return FechaAcumulado(lin, f);
    });
}
