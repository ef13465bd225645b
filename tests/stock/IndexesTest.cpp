// Every key that the stock, document and numbering statements filter or join on is served
// by an index: at plant scale (a million ledger rows) a scan of a whole table per line
// posted would make an operator's action cost as much as the plant. SQLite's planner shows
// it on an empty database already.

#include "base/SchemaCatalogue.h"
#include "base/cls2004MotorSQL.h"
#include "documents/DocumentSchema.h"
#include "platform/db/Connection.h"
#include "stock/StockSchema.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(Indices, KeyStatementsSearchAnIndex)
{
    QTemporaryDir dir;
    Connection db(QStringLiteral("Driver=SQLite3;Database=") + dir.filePath(QStringLiteral("plan.db")),
                  Connection::DefaultTimeout, Connection::Create::IfMissing);
    db.Open();
    cls2004MotorSQL dialecto;
    dialecto.Iniciar(cls2004MotorSQL::KindFor(db.Engine()));
    SchemaCatalogue catalogo;
    AddDocumentTables(catalogo);
    AddStockTables(catalogo);
    catalogo.Create(db, dialecto);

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
        Recordset plano = db.Query(QStringLiteral("EXPLAIN QUERY PLAN ") + QString::fromLatin1(sql));
        QStringList passos;
        for (; !plano.IsEOF(); plano.MoveNext())
            passos.append(plano.Text(QStringLiteral("detail")));
        const QString texto = passos.join(QStringLiteral("; "));
        EXPECT_TRUE(texto.startsWith(QStringLiteral("SEARCH "))) << sql << "\n  plan: " << texto.toStdString();
    }
}

} // namespace
