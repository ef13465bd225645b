// The stock totals kept for the end of a registration (AcumuladosAdiados) on their own: the
// statements run in the order handed in, a failed guard refuses with its own text, a read
// runs what waits for its product first, and the rows are held from the end only.
#include "PostingPlant.h"

#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "stock/AcumuladosAdiados.h"

namespace {

using Esperado = AcumuladosAdiados::Esperado;

class DeferredTotals : public PostingPlant
{
protected:
    int Stock(const char *where)
    {
        return Db().Scalar(QStringLiteral("SELECT QtStockProduto FROM ") + QString::fromLatin1(where)).toInt();
    }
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
    Transaction t(Db());
    const int stock = Stock("Produto WHERE IdProduto = 1");
    AcumuladosAdiados totals(Db());
    EXPECT_EQ(Keep(QStringLiteral("QtStockProduto = QtStockProduto + 10")), 1);
    // Reads the figure the first leaves: run in another order it would read the stock before.
    EXPECT_EQ(Keep(QStringLiteral("PUCProduto = QtStockProduto")), 1);
    EXPECT_EQ(Keep(QStringLiteral("QtStockProduto = QtStockProduto + 5"), 1), 1);
    EXPECT_EQ(totals.Pendentes(), 3);
    EXPECT_TRUE(totals.Pendente(1));
    EXPECT_EQ(Stock("Produto WHERE IdProduto = 1"), stock) << "nothing ran yet";

    ASSERT_TRUE(totals.Fecha()) << totals.DescErro().toStdString();
    EXPECT_EQ(Stock("Produto WHERE IdProduto = 1"), stock + 10);
    EXPECT_EQ(Numero(QStringLiteral("SELECT PUCProduto FROM Produto WHERE IdProduto = 1")), stock + 10);
    EXPECT_EQ(totals.Pendentes(), 0);
}

// Each row of the table: the statements handed in and what Fecha answers.
struct Case
{
    const char *name;
    QList<std::tuple<QString, qint32, Esperado, QString>> statements;
    bool ok;
    QString text;
};

TEST_P(DeferredTotals, AGuardThatFailsAtTheEndRefusesWithTheTextOfTheFirstThatFailed)
{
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
        Db().BeginTrans();
        {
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

// A read of a price that a waiting statement sets runs that product's statements first.
TEST_P(DeferredTotals, AReadOfAPriceAWaitingStatementSetsRunsItsProductFirst)
{
    Transaction t(Db());
    AcumuladosAdiados totals(Db());
    Keep(QStringLiteral("QtStockProduto = QtStockProduto + 1"));
    const QString read = QStringLiteral("SELECT IdProduto, PUCProduto FROM Produto WHERE IdProduto = 1");
    Recordset rs = Db().Query(read);
    EXPECT_FALSE(
        AcumuladosAdiados::DescarregaLidos(Db(), rs, QStringLiteral("IdProduto"), QStringLiteral("PUCProduto")))
        << "the stock is not the price read";
    Keep(QStringLiteral("PUCProduto = 42"));
    EXPECT_FALSE(
        AcumuladosAdiados::DescarregaLidos(Db(), rs, QStringLiteral("IdProduto"), QStringLiteral("PMCProduto")));
    EXPECT_TRUE(AcumuladosAdiados::DescarregaLidos(Db(), rs, QStringLiteral("IdProduto"),
                                                   QStringLiteral("PMCProduto|PUCProduto")));
    EXPECT_FALSE(totals.Pendente(1));
    EXPECT_EQ(Numero(QStringLiteral("SELECT PUCProduto FROM Produto WHERE IdProduto = 1")), 42);
    EXPECT_TRUE(totals.Fecha());
}

// On a server that locks rows, the registration holds its totals from the end only: before
// Fecha a second terminal changes the product at once; after it, it waits.
TEST_P(DeferredTotals, TheRowsAreHeldFromTheEndOnly)
{
    if (Engine() != TestEngine::PostgreSQL)
        GTEST_SKIP() << "SQLite's transaction holds the whole database";
    Connection other(ConnectionText());
    other.Open();
    other.Execute(QStringLiteral("SET lock_timeout = '200ms'"));
    const auto touch = [&] {
        Transaction t(other);
        other.Execute(
            QStringLiteral("UPDATE ArmProd SET QtExtProduto = QtExtProduto WHERE IdProduto = 1 AND IdArmazem = 1"));
        t.Commit();
    };
    Transaction t(Db());
    AcumuladosAdiados totals(Db());
    Keep(QStringLiteral("QtStockProduto = QtStockProduto - 1"), 1);
    EXPECT_NO_THROW(touch());
    ASSERT_TRUE(totals.Fecha());
    EXPECT_THROW(touch(), DbError);
}

VORTA_INSTANTIATE_ENGINES(DeferredTotals);

} // namespace
