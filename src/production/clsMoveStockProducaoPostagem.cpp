// Material issued to production and goods received from it: the lines of a production
// document (entity kind 4) that the stock-side dispatcher hands over for movement kinds 5
// and 2, and their undo.

#include "clsMoveStockProducao.h"
#include "ProducaoSql.h"
#include "stock/AcumuladosAdiados.h"

#include "config/Tarvo2004Rotinas.h"
#include "platform/db/Connection.h"

using namespace ProducaoSql;
using namespace StockSql;

namespace {

using Efeito = AcumuladosAdiados::Efeito;

// Assignments of a SET list and what they do to the row's columns: a registration that
// keeps the statement for its end answers a read of a price it sets from this.
struct Parte : Frase
{
    // The row changes these assignments make, built up in the same order as the SQL text so the
    // two always describe the same SET list.
    Efeito efeito;
    // Appends o's text and bound values after this part's, then merges o's effect, so the bound
    // values stay in the order of the placeholders.
    Parte &operator+=(const Parte &o)
    {
        Frase::operator+=(o);
        efeito += o.efeito;
        return *this;
    }
    // Takes a by value, so chains like mais(...) + menos(...) + mais(...) build a fresh Parte and
    // leave their operands unchanged.
    friend Parte operator+(Parte a, const Parte &b) { return a += b; }
};

// ", col = col + ?" or ", col = col - ?", spaced as `sinal`.
Parte move(const char *coluna, const QVariant &valor, const char *sinal, bool menos)
{
    // For example, move("QtStockProduto", q, "  -  ", true) gives ", QtStockProduto =
    // QtStockProduto  -  ?" with q bound, and records the column as moved down by q.
    const QString c = QString::fromLatin1(coluna);
    return {{QStringLiteral(", ") + c + QStringLiteral(" = ") + c + QString::fromLatin1(sinal) + u'?', {valor}},
            Efeito().Move(c, valor, menos)};
}

// The default sign " + " pairs with a move upwards; callers pass "  +  " only to change the
// spacing.
Parte mais(const char *coluna, const QVariant &valor, const char *sinal = " + ")
{
    return move(coluna, valor, sinal, false);
}

Parte menos(const char *coluna, const QVariant &valor, const char *sinal = " - ")
{
    return move(coluna, valor, sinal, true);
}

// Unlike mais and menos, the column is recorded as set to the bound value, not moved by it, so a
// later read of that column can be answered with the value itself.
Parte igual(const char *coluna, const QVariant &valor)
{
    const QString c = QString::fromLatin1(coluna);
    return {{QStringLiteral(", ") + c + QStringLiteral(" = ?"), {valor}}, Efeito().Define(c, valor)};
}

// " AND ROUND(coluna, 4) >= ?": a guard on a decimal figure.
Frase minimo(const char *coluna, const QVariant &valor)
{
    // For example, minimo("AcQtOutProduto", q) appended after the WHERE key leaves the UPDATE
    // matching no row when the rounded total is below q. The caller sees that as zero rows
    // updated.
    return {QStringLiteral(" AND ") + R4(QString::fromLatin1(coluna)) + QStringLiteral(" >= ?"), {valor}};
}

// The set must begin with " SET". The product key is bound after the SET values, and any guard
// appended later binds after the key, which matches the order of the placeholders in the text.
Frase emProduto(const Frase &set, qint32 produto)
{
    return Frase {QStringLiteral(" UPDATE ") + TbProduto + QStringLiteral(" ")} + set +
        Frase {QStringLiteral(" WHERE IdProduto = ?"), {Chave(produto)}};
}

// Same as emProduto, but for the product's row in one warehouse, keyed by both ids in that order.
Frase emArmazem(const Frase &set, qint32 produto, qint32 armazem)
{
    return Frase {QStringLiteral(" UPDATE ") + TbArmProd + QStringLiteral(" ")} + set +
        Frase {QStringLiteral(" WHERE IdProduto = ? AND IdArmazem = ?"), {Chave(produto), Chave(armazem)}};
}

} // namespace

// Issues a production document line. It updates the product row, reads cost of sales and
// recomputes PMC, records the movement and updates the warehouse row. When quantities move, it
// also records the entry into production and the phase entry. Any step that fails returns false
// with m_MsgErro set.
bool clsMoveStockProducao::LancaSaidaProducao(LinhaStock &lin)
{
    return ComErroProducao(QStringLiteral("Falha ao registar saída para produção"), 6100, [&] {
        Connection &db = *m_AdoST;
        const QVariant q = NumLigado(lin.qt), v = NumLigado(lin.ValorLiq), p = NumLigado(lin.Preco),
                       d = TextoLigado(m_DATA);
        // Quantities move only when the posting acts on quantities and the line is not flagged
        // ProcStock. Values follow m_ActValor alone.
        const bool moveQt = m_ActQt && !lin.ProcStock;
        // The product statement always clears ExportProduto and stamps the issue date. The
        // warehouse statement only stamps the date, so both have a first assignment that the ",
        // col = ..." parts can follow.
        Parte sp {{QStringLiteral(" SET ExportProduto = 0, DtUltOutProduto = ?"), {d}},
                  Efeito().Define(QStringLiteral("ExportProduto")).Define(QStringLiteral("DtUltOutProduto"), d)};
        Frase sa {QStringLiteral(" SET DtUltOutProduto = ?"), {d}};
        if (moveQt) {
            // The same part goes into both rows. With q = 3, QtStockProduto goes from 10 to 7, and
            // both outgoing totals rise by 3.
            const Parte parte =
                mais("AcQtOutProduto", q) + menos("QtStockProduto", q, "  -  ") + mais("QtAcOutProdProduto", q);
            sp += parte;
            sa += parte;
        }
        if (m_ActValor) {
            const Parte parte = mais("ValAcOutProduto", v) + igual("PUOutProduto", p) + mais("ValAcOutProdProduto", v);
            // The cost of sales uses PMCProduto as the row holds it when the UPDATE runs. Its
            // effect is recorded as a set with no value, because the result depends on a column
            // inside the statement.
            sp += parte +
                Parte {{QStringLiteral(", ValAcCVProduto = ValAcCVProduto + ( ? * PMCProduto ) "), {q}},
                       Efeito().Define(QStringLiteral("ValAcCVProduto"))};
            sa += parte;
        }
        Frase sqlP = emProduto(sp, lin.Produto), sqlA = emArmazem(sa, lin.Produto, lin.ArmazemID);
        // Only one of the two statements carries the guard. Take stock 10, reserved 2, external 1
        // and q = 8: 10 - 2 - 1 = 7 < 8, so no row matches and the posting fails at whichever
        // statement holds the guard. When negative stock is allowed, no guard is added.
        if (!lin.ExistenciaNegativa()) {
            // The sufficiency test and the update are one statement.
            (lin.TemArmazens ? sqlA : sqlP) += minimo("QtStockProduto - QtResProduto - QtExtProduto", q);
        }
        // Activa returns the connection's deferred registration, or null when none is open. In
        // that case the minimum-stock test runs at once.
        if (AcumuladosAdiados *adiados = AcumuladosAdiados::Activa(db)) {
            // The re-order test reads the figures that the statements before it leave: where
            // they wait for the end of the registration, it runs there, in its place among them.
            adiados->Depois(lin.Produto, [copia = lin, contexto = m_Contexto, qt = m_ActQt](Connection &c) mutable {
                clsMoveStockProducao teste(c, contexto);
                teste.setActQt(qt);
                teste.VerificaStockMinimo(copia);
            });
        } else {
            VerificaStockMinimo(lin);
        }
        const QString insuficiente = QStringLiteral("Quantidade em armazem do produto [") + lin.RefProduto +
            QStringLiteral("] não é suficiente.");
        const QString armazem = QStringLiteral("[PRODUTO/ARMAZEM] - ") + insuficiente;
        // Warehouse 0 marks the product row. PeloMenosUm accepts any positive count, and sp.efeito
        // lets the registration know what this statement does to the row.
        if (AcumuladosAdiados::Executa(db, lin.Produto, 0, sqlP.sql, sqlP.v, AcumuladosAdiados::Esperado::PeloMenosUm,
                                       insuficiente, sp.efeito) < 1) {
            m_MsgErro = insuficiente;
            return false;
        }
        // The movement's cost of sales is the average cost the product statement multiplied
        // by, the one before this posting's recomputation.
        LePMCVenda(lin);
        // The recomputation follows LePMCVenda, so the cost read for the movement is the
        // pre-posting average.
        if (m_ActValor)
            RecalculaPMC(lin);
        bool r = RegistaMovimento(lin);
        // The warehouse row is updated only after the movement is recorded, and exactly one row
        // must match. No effect is passed for it.
        if (lin.FazMovArmazem && r &&
            AcumuladosAdiados::Executa(db, lin.Produto, lin.ArmazemID, sqlA.sql, sqlA.v,
                                       AcumuladosAdiados::Esperado::Um, armazem) != 1) {
            m_MsgErro = armazem;
            r = false;
        }
        // The entrou flag filled in by RegistarEntradaProducao is not used here. The phase entry
        // is recorded only when that registration succeeds.
        if (moveQt && r) {
            bool entrou = false;
            r = RegistarEntradaProducao(lin, entrou);
            if (r)
                r = RegistaFaseEntrada(lin);
        }
        return r;
    });
}

// Receives goods from production, in the same order as the issue: product row, PMC recomputation,
// movement, warehouse row, then the phase exit when quantities moved. There is no sufficiency
// guard, since a receipt only adds to stock.
bool clsMoveStockProducao::LancaEntradaProducao(LinhaStock &lin)
{
    return ComErroProducao(QStringLiteral("falha ao registar entradas da produção"), 6101, [&] {
        Connection &db = *m_AdoST;
        const QVariant q = NumLigado(lin.qt), v = NumLigado(lin.ValorLiq), p = NumLigado(lin.Preco),
                       d = TextoLigado(m_DATA);
        const bool moveQt = m_ActQt && !lin.ProcStock;
        Parte sp {{QStringLiteral(" SET ExportProduto = 0, DtUltInProduto = ?"), {d}},
                  Efeito().Define(QStringLiteral("ExportProduto")).Define(QStringLiteral("DtUltInProduto"), d)};
        Frase sa {QStringLiteral(" SET DtUltInProduto = ?"), {d}};
        if (moveQt) {
            // Only the product row also feeds the PMC base totals QtAcCompPMC and ValAcCompPMC.
            // The warehouse row gets the in-movement and production totals only.
            sp += mais("AcQtInProduto", q) + mais("QtStockProduto", q, "  +  ") + mais("QtAcCompPMC", q, "  +  ") +
                mais("QtAcInProdProduto", q);
            sa += mais("AcQtInProduto", q) + mais("QtStockProduto", q, "  +  ") + mais("QtAcInProdProduto", q);
        }
        if (m_ActValor) {
            // Both the last entry price and the cost price are set to the line's price. These are
            // Define effects, so the deferred registration can answer reads of them.
            sp += mais("ValAcInProduto", v) + igual("PUInProduto", p) + igual("PUCProduto", p) +
                mais("ValAcCompPMC", v) + mais("ValAcInProdProduto", v);
            sa += mais("ValAcInProduto", v) + igual("PUInProduto", p) + igual("PUCProduto", p) +
                mais("ValAcInProdProduto", v);
        }
        const QString falha = QStringLiteral("Falha na actualização da ficha do produto [") + lin.RefProduto + u']';
        const QString armazem = QStringLiteral("[PRODUTO/ARMAZEM] - ") + falha;
        const Frase produto = emProduto(sp, lin.Produto), noArmazem = emArmazem(sa, lin.Produto, lin.ArmazemID);
        if (AcumuladosAdiados::Executa(db, lin.Produto, 0, produto.sql, produto.v,
                                       AcumuladosAdiados::Esperado::PeloMenosUm, falha, sp.efeito) < 1) {
            m_MsgErro = falha;
            return false;
        }
        // Recomputed after the product row update has been sent.
        if (m_ActValor)
            RecalculaPMC(lin);
        bool r = RegistaMovimento(lin);
        if (lin.FazMovArmazem && r &&
            AcumuladosAdiados::Executa(db, lin.Produto, lin.ArmazemID, noArmazem.sql, noArmazem.v,
                                       AcumuladosAdiados::Esperado::Um, armazem) != 1) {
            m_MsgErro = armazem;
            r = false;
        }
        if (moveQt && r)
            r = RegistaFaseSaida(lin);
        return r;
    });
}

// Undoes an issue by running the reverse moves directly through Executa, without the deferred
// registration. The effects carried by mais and menos are dropped once the parts become Frase.
bool clsMoveStockProducao::AnulaSaidaProducao(LinhaStock &lin)
{
    return ComErroProducao(QStringLiteral("Falha ao registar produtos em produção"), 8010, [&] {
        Connection &db = *m_AdoST;
        const QVariant q = NumLigado(lin.qt), v = NumLigado(lin.ValorLiq);
        // The "+ 0" assignment changes nothing. It gives the SET list a first item, so the ", col
        // = ..." parts can follow.
        Frase sp {QStringLiteral(" SET ExportProduto = 0, PUOutProduto = PUOutProduto + 0 ")};
        Frase sa {QStringLiteral(" SET PUOutProduto = PUOutProduto + 0 ")};
        if (m_ActQt) {
            const Frase parte =
                menos("AcQtOutProduto", q) + mais("QtStockProduto", q, "  +  ") + menos("QtAcOutProdProduto", q);
            sp += parte;
            sa += parte;
        }
        if (m_ActValor) {
            const Frase parte = menos("ValAcOutProduto", v) + menos("ValAcOutProdProduto", v);
            // Cost of sales is reduced by the value stored on the movement (CustoVendaMov), not
            // recomputed from the current PMC.
            sp += parte + menos("ValAcCVProduto", NumLigado(lin.CustoVendaMov));
            sa += parte;
        }
        Frase sqlP = emProduto(sp, lin.Produto), sqlA = emArmazem(sa, lin.Produto, lin.ArmazemID);
        // The guards keep the outgoing totals from going below what is being undone. For example,
        // AcQtOutProduto 2 with q = 5 matches no row. Only products that manage stock and refuse
        // negative stock are guarded, on the warehouse row when they have warehouses.
        if (!lin.ExistenciaNegativa() && lin.GereStock) {
            Frase &alvo = lin.TemArmazens ? sqlA : sqlP;
            if (m_ActQt)
                alvo += minimo("AcQtOutProduto", q);
            if (m_ActValor)
                alvo += minimo("ValAcOutProduto", v);
        }
        const QString insuficiente =
            QStringLiteral("Quantidade/Valor do produto [") + lin.RefProduto + QStringLiteral("] não é suficiente.");
        // No movement is recorded on this path. The order is the product row, the PMC
        // recomputation, then the warehouse row.
        if (Executa(db, sqlP) < 1) {
            m_MsgErro = insuficiente;
            return false;
        }
        if (m_ActValor)
            RecalculaPMC(lin);
        if (lin.FazMovArmazem && Executa(db, sqlA) != 1) {
            m_MsgErro = QStringLiteral("[PRODUTO/ARMAZEM] - ") + insuficiente;
            return false;
        }
        // The phase entry is undone only when quantities were moved.
        return m_ActQt ? AnulaFaseEntrada(lin) : true;
    });
}

// Undoes a receipt. Unlike the issue undo, guards are collected separately and appended to both
// statements, so both the product row and the warehouse row are checked.
bool clsMoveStockProducao::AnulaEntradaProducao(LinhaStock &lin)
{
    return ComErroProducao(QStringLiteral("Falha ao registar produtos em produção"), 8011, [&] {
        Connection &db = *m_AdoST;
        const QVariant q = NumLigado(lin.qt), v = NumLigado(lin.ValorLiq);
        Frase sp {QStringLiteral(" SET ExportProduto = 0, PUInProduto = PUInProduto + 0 ")};
        Frase sa {QStringLiteral(" SET PUInProduto = PUInProduto + 0 ")};
        Frase gp, ga;
        // The guard applies only to stock-managed products where negative stock is refused.
        const bool guarda = !lin.ExistenciaNegativa() && lin.GereStock;
        if (m_ActQt) {
            sp += menos("AcQtInProduto", q) + menos("QtStockProduto", q, "  -  ") + menos("QtAcCompPMC", q, "  -  ") +
                menos("QtAcInProdProduto", q);
            sa += menos("AcQtInProduto", q) + menos("QtStockProduto", q, "  -  ") + menos("QtAcInProdProduto", q);
            if (guarda) {
                // With QtAcCompPMC 5 and q = 6, the product UPDATE matches no row and the undo
                // fails, rather than driving the PMC base negative.
                gp += minimo("QtAcCompPMC", q) + minimo("AcQtInProduto", q);
                ga += minimo("AcQtInProduto", q);
            }
        }
        if (m_ActValor) {
            sp += menos("ValAcInProduto", v) + menos("ValAcCompPMC", v) + menos("ValAcInProdProduto", v);
            sa += menos("ValAcInProduto", v) + menos("ValAcInProdProduto", v);
            if (guarda) {
                gp += minimo("ValAcCompPMC", v) + minimo("ValAcInProduto", v);
                ga += minimo("ValAcInProduto", v);
            }
        }
        const QString insuficiente =
            QStringLiteral("Valor/Quantidade do produto [") + lin.RefProduto + QStringLiteral("] não é suficiente.");
        // gp is appended after the WHERE key, so its bound values come after the product id.
        if (Executa(db, emProduto(sp, lin.Produto) + gp) < 1) {
            m_MsgErro = insuficiente;
            return false;
        }
        if (m_ActValor)
            RecalculaPMC(lin);
        if (lin.FazMovArmazem && Executa(db, emArmazem(sa, lin.Produto, lin.ArmazemID) + ga) != 1) {
            m_MsgErro = QStringLiteral("[PRODUTO/ARMAZEM] - ") + insuficiente;
            return false;
        }
        return m_ActQt ? AnulaFaseSaida(lin) : true;
    });
}
