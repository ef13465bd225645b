// The stock totals kept for the end of a registration (AcumuladosAdiados) on their own: the
// statements run in the order handed in, a failed guard refuses with its own text, a read
// takes the price they leave (answered, or after running them), and the rows are held
// from the end only.
#include "PostingPlant.h"

#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "stock/AcumuladosAdiados.h"
#include "stock/clsMoveStockSql.h"

#include "base/MV2004RotinasBase.h"

namespace {

using Esperado = AcumuladosAdiados::Esperado;
using Efeito = AcumuladosAdiados::Efeito;

class DeferredTotals : public PostingPlant
{
protected:
    // Reads QtStockProduto from whatever table and filter the caller writes after FROM, taking the
    // first row as an int.
    int Stock(const char *where)
    {
        return Db().Scalar(QStringLiteral("SELECT QtStockProduto FROM ") + QString::fromLatin1(where)).toInt();
    }
    // Builds an UPDATE of product 1, on Produto when armazem is 0 or else on its ArmProd row with
    // the warehouse bound, and hands it to Executa for product 1; while an AcumuladosAdiados is
    // alive the tests expect 1 back although nothing has run yet.
    int Keep(const QString &set, qint32 armazem = 0, Esperado esperado = Esperado::Um, const QString &texto = QString())
    {
        const QString sql = armazem == 0
            ? QStringLiteral("UPDATE Produto SET ") + set + QStringLiteral(" WHERE IdProduto = 1")
            : QStringLiteral("UPDATE ArmProd SET ") + set + QStringLiteral(" WHERE IdProduto = 1 AND IdArmazem = ?");
        return AcumuladosAdiados::Executa(Db(), 1, armazem, sql,
                                          armazem == 0 ? QVariantList {} : QVariantList {armazem}, esperado, texto);
    }
};

TEST_P(DeferredTotals, StatementsWaitForTheEndAndRunThereInTheOrderHandedIn)
{
    // Everything here happens in one transaction.
    Transaction t(Db());
    const int stock = Stock("Produto WHERE IdProduto = 1");
    AcumuladosAdiados totals(Db());
    EXPECT_EQ(Keep(QStringLiteral("QtStockProduto = QtStockProduto + 10")), 1);
    // Reads the figure the first leaves: run in another order it would read the stock before.
    EXPECT_EQ(Keep(QStringLiteral("PUCProduto = QtStockProduto")), 1);
    EXPECT_EQ(Keep(QStringLiteral("QtStockProduto = QtStockProduto + 5"), 1), 1);
    // Both the Produto and the ArmProd statements are pending under product 1.
    EXPECT_EQ(totals.Pendentes(), 3);
    EXPECT_TRUE(totals.Pendente(1));
    EXPECT_EQ(Stock("Produto WHERE IdProduto = 1"), stock) << "nothing ran yet";

    // Fecha runs them in the order handed in, e.g. stock 7 becomes 17, then PUCProduto reads 17;
    // the ArmProd +5 never reaches Produto's stock.
    ASSERT_TRUE(totals.Fecha()) << totals.DescErro().toStdString();
    EXPECT_EQ(Stock("Produto WHERE IdProduto = 1"), stock + 10);
    EXPECT_EQ(Numero(QStringLiteral("SELECT PUCProduto FROM Produto WHERE IdProduto = 1")), stock + 10);
    EXPECT_EQ(totals.Pendentes(), 0);
}

// Each row of the table: the statements handed in and what Fecha answers.
struct Case
{
    const char *name;
    // Each tuple holds the SET text with its own WHERE, the warehouse, the expected row count and
    // the refusal text.
    QList<std::tuple<QString, qint32, Esperado, QString>> statements;
    bool ok;
    QString text;
};

TEST_P(DeferredTotals, AGuardThatFailsAtTheEndRefusesWithTheTextOfTheFirstThatFailed)
{
    // Second row: the warehouse guard QtStockProduto < 0 matches no row, so Um fails; the later
    // statement would fail too, but the text must be the warehouse one. Third row: warehouse 9 has
    // no ArmProd row. Fourth row: Qualquer accepts zero rows changed.
    const QList<Case> cases {
        {"every guard holds",
         {{QStringLiteral("QtStockProduto = QtStockProduto - 1 WHERE IdProduto = 1"), 0, Esperado::Um,
           QStringLiteral("P")},
          {QStringLiteral("QtStockProduto = QtStockProduto - 1 WHERE IdProduto = 1 AND IdArmazem = 1"), 1, Esperado::Um,
           QStringLiteral("A")}},
         true,
         QString()},
        {"the warehouse row's guard fails",
         {{QStringLiteral("QtStockProduto = QtStockProduto - 1 WHERE IdProduto = 1"), 0, Esperado::Um,
           QStringLiteral("P")},
          {QStringLiteral("QtStockProduto = QtStockProduto - 1 WHERE IdProduto = 1 AND IdArmazem = 1 AND "
                          "QtStockProduto < 0"),
           1, Esperado::Um, QStringLiteral("[PRODUTO/ARMAZEM] - A")},
          {QStringLiteral("QtStockProduto = QtStockProduto - 1 WHERE IdProduto = 1 AND 1 = 0"), 0,
           Esperado::PeloMenosUm, QStringLiteral("later")}},
         false,
         QStringLiteral("[PRODUTO/ARMAZEM] - A")},
        {"a missing warehouse row where one must change",
         {{QStringLiteral("QtStockProduto = QtStockProduto - 1 WHERE IdProduto = 1 AND IdArmazem = 9"), 9, Esperado::Um,
           QStringLiteral("none")}},
         false,
         QStringLiteral("none")},
        {"a statement that may change nothing",
         {{QStringLiteral("PMCProduto = 1 WHERE IdProduto = 1 AND 1 = 0"), 0, Esperado::Qualquer, QStringLiteral("x")}},
         true,
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One transaction per case, so the decrements never build up across cases.
        Db().BeginTrans();
        {
            // The block ends the AcumuladosAdiados before the rollback.
            AcumuladosAdiados totals(Db());
            for (const auto &[set, armazem, esperado, texto] : c.statements)
                AcumuladosAdiados::Executa(
                    Db(), 1, armazem,
                    QString::fromLatin1(armazem == 0 ? "UPDATE Produto SET " : "UPDATE ArmProd SET ") + set, {},
                    esperado, texto);
            EXPECT_EQ(totals.Fecha(), c.ok);
            EXPECT_EQ(totals.DescErro(), c.text);
        }
        Db().RollbackTrans();
    }
}

// A read of a price that waiting statements set: answered without running them where the
// price they leave is known from what their callers said of them, run first otherwise.
// Either way the caller takes the price the row has once they ran.
struct Leitura
{
    const char *name;
    const char *figures; // product 1's row before
    QList<std::tuple<QString, QVariantList, Efeito>> kept; // SET lists on product 1's row
    // The expected row count handed in with every kept statement of the case.
    Esperado esperado;
    const char *read; // the price columns read
    bool withAnswers; // the caller takes answered prices
    bool runs; // the product's statements run at the read
    // Whether DescarregaLidos filled any answer.
    bool answered;
};

TEST_P(DeferredTotals, AReadOfAPriceWaitingStatementsSetIsAnsweredWhereKnownAndRunsThemOtherwise)
{
    // recalc is the average-cost formula's SQL, guard its WHERE condition, and recomputation the
    // Efeito that marks a statement as that recomputation.
    const QString recalc = StockSql::FormulaPMC(), guard = StockSql::GuardaPMC();
    const Efeito recomputation = Efeito::RecalculoPMC();
    // Efeito declaring that a column is set, with its value when it is bound and known.
    const auto sets = [](const char *c, const QVariant &v = {}) { return Efeito().Define(QString::fromLatin1(c), v); };
    const char *costs = "PMCProduto = 50, QtAcIniPMC = 1, ValAcIniPMC = 2, QtAcCompPMC = 2, ValAcCompPMC = 8, "
                        "QtPorValProduto = 0";
    // Expected pattern: a bound price is answered when the statement has to change a row (Um or
    // PeloMenosUm) and the caller takes answers, where the last of two wins (7.5); Qualquer, no
    // answer buffer, or an earlier statement that moves the recomputation's figures or is not
    // known forces a run instead.
    const QList<Leitura> cases {
        {"a quantity moved: the price read stands",
         "PUCProduto = 3",
         {{QStringLiteral("QtStockProduto = QtStockProduto + 1"), {}, Efeito()}},
         Esperado::Um,
         "PUCProduto",
         true,
         false,
         false},
        {"a statement not known that sets the price",
         "PUCProduto = 3",
         {{QStringLiteral("PUCProduto = 42"), {}, Efeito()}},
         Esperado::Um,
         "PMCProduto|PUCProduto",
         true,
         true,
         false},
        {"a bound price, as the column stores it",
         "PUCProduto = 3",
         {{QStringLiteral("PUCProduto = ?"), {12.3456789}, sets("PUCProduto", 12.3456789)}},
         Esperado::PeloMenosUm,
         "PUCProduto",
         true,
         false,
         true},
        {"the last of two bound prices",
         "PUCProduto = 3",
         {{QStringLiteral("PUCProduto = ?, QtStockProduto = QtStockProduto + 1"),
           {5.0},
           sets("PUCProduto", 5.0).Define(QStringLiteral("QtStockProduto"))},
          {QStringLiteral("PUCProduto = ?"), {7.5}, sets("PUCProduto", 7.5)}},
         Esperado::Um,
         "PUCProduto",
         true,
         false,
         true},
        {"a bound price a statement that may change nothing sets",
         "PUCProduto = 3",
         {{QStringLiteral("PUCProduto = ?"), {7.5}, sets("PUCProduto", 7.5)}},
         Esperado::Qualquer,
         "PUCProduto",
         true,
         true,
         false},
        {"a bound price where the caller takes no answers",
         "PUCProduto = 3",
         {{QStringLiteral("PUCProduto = ?"), {7.5}, sets("PUCProduto", 7.5)}},
         Esperado::Um,
         "PUCProduto",
         false,
         true,
         false},
        {"the average cost recomputed over figures nothing moves",
         costs,
         {{QStringLiteral("ValAcOutProduto = ValAcOutProduto + 4, PUOutProduto = ?"),
           {2.0},
           sets("ValAcOutProduto").Define(QStringLiteral("PUOutProduto"), 2.0)},
          {QStringLiteral("PMCProduto = ") + recalc, {}, recomputation},
          {QStringLiteral("PMCProduto = ") + recalc, {}, recomputation}},
         Esperado::Qualquer,
         "PUCProduto|PMCProduto",
         true,
         false,
         true},
        {"the average cost where the recomputation's guard fails",
         "PMCProduto = 50, QtAcIniPMC = 1, QtAcCompPMC = 1, QtPorValProduto = 2, ValAcCompPMC = 8",
         {{QStringLiteral("PMCProduto = ") + recalc + QStringLiteral(" WHERE IdProduto = 1 AND ") + guard,
           {},
           recomputation}},
         Esperado::Qualquer,
         "PMCProduto",
         true,
         false,
         true},
        {"the average cost recomputed after its figures moved",
         costs,
         {{QStringLiteral("QtAcCompPMC = QtAcCompPMC + 1"), {}, sets("QtAcCompPMC")},
          {QStringLiteral("PMCProduto = ") + recalc, {}, recomputation}},
         Esperado::Qualquer,
         "PMCProduto",
         true,
         true,
         false},
        {"the average cost recomputed after a statement not known",
         costs,
         {{QStringLiteral("QtStockProduto = QtStockProduto + 1"), {}, Efeito()},
          {QStringLiteral("PMCProduto = ") + recalc, {}, recomputation}},
         Esperado::Qualquer,
         "PMCProduto",
         true,
         true,
         false},
    };
    for (const Leitura &c : cases) {
        SCOPED_TRACE(c.name);
        Transaction t(Db());
        Db().Execute(QStringLiteral("UPDATE Produto SET ") + QString::fromLatin1(c.figures) +
                     QStringLiteral(" WHERE IdProduto = 1"));
        AcumuladosAdiados totals(Db());
        for (const auto &[set, values, efeito] : c.kept) {
            // The guard case carries its own WHERE.
            const QString sql = QStringLiteral("UPDATE Produto SET ") + set +
                (set.contains(QStringLiteral(" WHERE ")) ? QString() : QStringLiteral(" WHERE IdProduto = 1"));
            // Every kept statement targets product 1's Produto row, with no warehouse and no
            // refusal text.
            AcumuladosAdiados::Executa(Db(), 1, 0, sql, values, c.esperado, QString(), efeito);
        }
        const QStringList columns = QString::fromLatin1(c.read).split(u'|');
        const QString read = QStringLiteral("SELECT IdProduto, ") + columns.join(QStringLiteral(", ")) +
            QStringLiteral(" FROM Produto WHERE IdProduto = 1");
        Recordset rs = Db().Query(read);
        AcumuladosAdiados::Precos answers;
        // Returns whether the product's statements ran; passing nullptr refuses answers, so even a
        // known price forces a run.
        EXPECT_EQ(AcumuladosAdiados::DescarregaLidos(Db(), rs, QStringLiteral("IdProduto"), QString::fromLatin1(c.read),
                                                     c.withAnswers ? &answers : nullptr),
                  c.runs);
        // Once they have run, nothing is pending for product 1; when answered, they still wait.
        EXPECT_EQ(totals.Pendente(1), !c.runs);
        EXPECT_EQ(!answers.isEmpty(), c.answered);
        if (c.runs)
            rs = Db().Query(read);
        QStringList taken;
        for (const QString &column : columns)
            taken << Recordset::ToText(answers.value(1).value(column, rs.Value(column)));
        ASSERT_TRUE(totals.Fecha()) << totals.DescErro().toStdString();
        const Recordset after = Db().Query(read);
        for (qsizetype i = 0; i < columns.size(); ++i)
            EXPECT_EQ(TextoParaValor(taken[i]), TextoParaValor(after.Text(columns[i]))) << columns[i].toStdString();
    }
}

// On a server that locks rows, the registration holds its totals from the end only: before
// Fecha a second terminal changes the product at once; after it, it waits.
TEST_P(DeferredTotals, TheRowsAreHeldFromTheEndOnly)
{
    // Only PostgreSQL locks single rows here; SQLite's transaction holds the whole database.
    if (Engine() != TestEngine::PostgreSQL)
        GTEST_SKIP() << "SQLite's transaction holds the whole database";
    Connection other(ConnectionText());
    other.Open();
    // A waiting update gives up after 200 ms with an error instead of blocking the test.
    other.Execute(QStringLiteral("SET lock_timeout = '200ms'"));
    // Touches the same ArmProd row from the second connection, in its own committed transaction.
    const auto touch = [&] {
        Transaction t(other);
        other.Execute(
            QStringLiteral("UPDATE ArmProd SET QtExtProduto = QtExtProduto WHERE IdProduto = 1 AND IdArmazem = 1"));
        t.Commit();
    };
    Transaction t(Db());
    AcumuladosAdiados totals(Db());
    Keep(QStringLiteral("QtStockProduto = QtStockProduto - 1"), 1);
    // The decrement is only held, so the row is not locked yet and the other connection goes
    // straight through.
    EXPECT_NO_THROW(touch());
    ASSERT_TRUE(totals.Fecha());
    // Fecha ran the update inside t, so the row stays locked; the other update waits past the
    // timeout and throws.
    EXPECT_THROW(touch(), DbError);
}

VORTA_INSTANTIATE_ENGINES(DeferredTotals);

} // namespace
