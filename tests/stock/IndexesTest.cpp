// Every key that the stock, document and numbering statements filter or join on is served
// by an index: at plant scale (a million ledger rows) a scan of a whole table per line
// posted would make an operator's action cost as much as the plant. SQLite's planner shows
// it on an empty database already.

#include "base/SchemaCatalogue.h"
#include "base/cls2004MotorSQL.h"
#include "documents/DocumentSchema.h"
#include "platform/db/Connection.h"
#include "stock/StockSchema.h"
#include "stock/clsMoveStockSql.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// An empty SQLite database with the document and stock tables.
class Indices : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db.Open();
        cls2004MotorSQL dialecto;
        dialecto.Iniciar(cls2004MotorSQL::KindFor(db.Engine()));
        SchemaCatalogue catalogo;
        AddDocumentTables(catalogo);
        AddStockTables(catalogo);
        catalogo.Create(db, dialecto);
    }
    // The steps of SQLite's plan of `sql`.
    QStringList Plano(const QString &sql, const QVariantList &valores = {})
    {
        QStringList passos;
        for (Recordset plano = db.Query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, valores); !plano.IsEOF();
             plano.MoveNext())
            passos.append(plano.Text(QStringLiteral("detail")));
        return passos;
    }
    QTemporaryDir dir;
    Connection db {QStringLiteral("Driver=SQLite3;Database=") + dir.filePath(QStringLiteral("plan.db")),
                   Connection::DefaultTimeout, Connection::Create::IfMissing};
};

TEST_F(Indices, KeyStatementsSearchAnIndex)
{
    const char *consultas[] = {
        "SELECT * FROM Movimento WHERE IdLinDocQtMov = 1",
        "SELECT * FROM Movimento WHERE IdLinDocValMov = 1",
        "SELECT * FROM Movimento WHERE IdProduto = 1 AND TipoOpMov = 1 AND IdDocValMov > 0",
        "SELECT * FROM Movimento WHERE IdEntidade = 1 AND TipoEntMov = 4",
        "SELECT * FROM Movimento WHERE IdMov = 1",
        "SELECT * FROM MovimentoEnc WHERE IdLinhaDoc = 1",
        "SELECT * FROM Processa WHERE IdLinDestino = 1",
        "SELECT * FROM Processa WHERE IdLinOrigem = 1",
        "SELECT * FROM LinhaDocumento WHERE IdDocumento = 1 AND IdProduto > 0",
        "SELECT * FROM LinhaDocumento WHERE IdDocOrigem = 1",
        "SELECT * FROM LinhaDocumento WHERE IdLinhaDoc = 1",
        "SELECT * FROM Documento WHERE NumDocumento = 1 AND IdTipoDoc = 1",
        "SELECT * FROM Documento WHERE IdVendedor = 1",
        "SELECT * FROM ArmProd WHERE IdProduto = 1 AND IdArmazem = 1",
        "SELECT * FROM Produto WHERE IdProduto = 1",
        "SELECT * FROM Reservas WHERE IdprodutoRes = 1 AND IdArmazemRes = 1 AND DataEntregaRes <= '2026-01-01'",
        "SELECT * FROM ProcessoREQ WHERE IdLinhaDoc = 1",
        "SELECT * FROM ProcessoOUT WHERE IdLinhaDoc = 1",
        "SELECT * FROM ProcessoOUT WHERE IdLinhaProc = 1",
        "SELECT * FROM ProcessoIN WHERE IdLinhaDoc = 1",
        "SELECT * FROM MovimentoLote WHERE IdLinhaDoc = 1",
        "SELECT * FROM ArmazemLote WHERE IdLote = 1 AND IdProduto = 1 AND IdArmazem = 1",
        "SELECT * FROM FornecedorProduto WHERE IdProduto = 1 AND IdFornecedor = 1",
        "SELECT * FROM FornecedorCompra WHERE IdEntidade = 1 AND Idproduto = 1",
        "SELECT * FROM ProdutoComposto WHERE IdProduto = 1",
        "SELECT * FROM ProdutoLinear WHERE IdProduto = 1 AND IdArmazem = 1",
        "SELECT * FROM EncomendaProduto WHERE IdProduto = 1 AND IdArmazem = 1",
        "SELECT * FROM TipoDocumento WHERE CodTipoDoc = 'FT'",
        "SELECT * FROM UserDoc WHERE IdTipoDoc = 1 AND CodUser = 'ANA'",
        "SELECT * FROM AutoProcessa WHERE IdTipoDocOrig = 1",
        "SELECT * FROM AutoProcessa WHERE IdTipoDocDest = 1",
        "SELECT * FROM NumeraDoc WHERE IdTipoDoc = 1 AND IdEntidade = 1 AND TipoEntidade = 0",
    };
    for (const char *sql : consultas) {
        const QString texto = Plano(QString::fromLatin1(sql)).join(QStringLiteral("; "));
        EXPECT_TRUE(texto.startsWith(QStringLiteral("SEARCH "))) << sql << "\n  plan: " << texto.toStdString();
    }
}

// The margin test's cost, each product's last valued purchase, reads the product's
// purchases in one index and the ledger only for the row it finds: at a million ledger
// rows, reading the ledger row of every purchase of the posted products cost most of a
// posting.
TEST_F(Indices, TheLastPurchaseIsReadInTheIndexAndOneLedgerRow)
{
    const QStringList passos = Plano(StockSql::UltimaCompraValorizada(3), {1, 2, 3});
    const QString texto = passos.join(QStringLiteral("; "));
    int leituras = 0;
    for (const QString &p : passos) {
        if (p.startsWith(QLatin1String("SEARCH Movimento ")) || p.startsWith(QLatin1String("SEARCH MM "))) {
            ++leituras;
            EXPECT_TRUE(p.contains(QLatin1String(" USING COVERING INDEX "))) << texto.toStdString();
        } else if (p.startsWith(QLatin1String("SEARCH M "))) {
            ++leituras;
            EXPECT_TRUE(p.contains(QLatin1String("INTEGER PRIMARY KEY"))) << texto.toStdString();
        }
        EXPECT_FALSE(p.startsWith(QLatin1String("SCAN Movimento")) || p.startsWith(QLatin1String("SCAN MM")) ||
                     p.startsWith(QLatin1String("SCAN M ")) || p == QLatin1String("SCAN M"))
            << texto.toStdString();
    }
    EXPECT_EQ(leituras, 3) << texto.toStdString();
}

} // namespace
