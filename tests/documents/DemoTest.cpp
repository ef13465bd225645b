// The demo plant's document types and products give the production main road what it
// reads: consumption, entry and valuation types with their stock operations.

#include "DocumentFixture.h"

#include "documents/Cls2004Numeracao.h"
#include "documents/DocumentDemo.h"
#include "stock/StockDemo.h"

namespace {

class DemoDocumentos : public DocumentTest
{
};

TEST_P(DemoDocumentos, ProductionTypesCarryTheirStockOperations)
{
    SeedDemoDocuments(Db());
    SeedDemoProducts(Db());
    // Expected values per demo type: stock operation number, whether quantities and values are
    // updated, and warehouse.
    struct Caso
    {
        const char *codigo;
        qint16 operacao;
        bool quantidades;
        bool valores;
        qint32 armazem;
    };
    // EPR is the only type on warehouse 2; VSP and VEP update values only, the others quantities
    // only.
    for (const Caso &c :
         {Caso {"CPR", 10, true, false, 1}, Caso {"EPR", 0, true, false, 2}, Caso {"VSP", 10, false, true, 1},
          Caso {"VEP", 0, false, true, 1}, Caso {"EC", 12, true, false, 1}}) {
        SCOPED_TRACE(c.codigo);
        // A new numbering object per type, so one loaded type does not carry into the next.
        Cls2004Numeracao t(Db());
        ASSERT_TRUE(t.CarregaDocumento(0, QString::fromLatin1(c.codigo)));
        EXPECT_TRUE(t.MovStock());
        EXPECT_EQ(t.OperacaoStock(), c.operacao);
        EXPECT_EQ(t.ActQuantidade(), c.quantidades);
        EXPECT_EQ(t.ActValor(), c.valores);
        EXPECT_EQ(t.Armazem(), c.armazem);
        // Each type must hand out 1 as its first number.
        ASSERT_TRUE(t.CarregaNovoNumero());
        EXPECT_EQ(t.NumeroGerado(), 1);
    }
    // Eight warehouse-product rows are seeded, and MDF19 starts with 250 in warehouse 1.
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM ArmProd")).toInt(), 8);
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT A.QtStockProduto FROM ArmProd AS A INNER JOIN Produto AS P "
                                         "ON A.IdProduto = P.IdProduto WHERE RefProduto = 'MDF19' AND IdArmazem = 1"))
                  .toDouble(),
              250.0);
}

VORTA_INSTANTIATE_ENGINES(DemoDocumentos);

} // namespace
