// The multi-row inserter of the document writers: every row goes under the columns of its
// statement, which are the first row's.

#include "EngineFixture.h"

#include "documents/AutoDocComum.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/system/RuntimeError.h"

#include <gtest/gtest-spi.h>

namespace {

using AutoDoc::InsercaoEmLotes;
using AutoDoc::Registo;

class InsercaoLotes : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        Db().Execute(QStringLiteral("CREATE TABLE Lotes (Quant INTEGER, Preco INTEGER, Obs VARCHAR(20))"));
    }

    static Registo linha(qint64 quant, qint64 preco)
    {
        Registo r;
        r.numero("Quant", quant);
        r.numero("Preco", preco);
        return r;
    }

    QStringList linhas()
    {
        QStringList l;
        for (Recordset rs = Db().Query(QStringLiteral("SELECT Quant, Preco FROM Lotes ORDER BY Quant")); !rs.IsEOF();
             rs.MoveNext())
            l << rs.Text(QStringLiteral("Quant")) + u'/' + rs.Text(QStringLiteral("Preco"));
        return l;
    }
};

// A row whose columns (their order, their number, or which are bound) are not the first
// row's would have its values stored under the first row's columns: it is refused before it
// waits, and the rows before it go as they were.
TEST_P(InsercaoLotes, ARowOfOtherColumnsIsRefusedAndNothingOfItIsStored)
{
    Registo trocada;
    trocada.numero("Preco", 99);
    trocada.numero("Quant", 3);
    Registo curta;
    curta.numero("Quant", 4);
    Registo fixa;
    fixa.numero("Quant", 5);
    fixa.fixo("Preco", "0");
    for (const Registo &outra : {trocada, curta, fixa}) {
        Db().Execute(QStringLiteral("DELETE FROM Lotes"));
        InsercaoEmLotes lotes(Db(), QStringLiteral("Lotes"));
        lotes.Junta(1, linha(1, 10));
        lotes.Junta(2, linha(2, 20));
        EXPECT_NONFATAL_FAILURE(EXPECT_THROW(lotes.Junta(3, outra), RuntimeError), "Condition broken");
        lotes.Envia();
        EXPECT_EQ(linhas(), (QStringList {QStringLiteral("1/10"), QStringLiteral("2/20")})) << outra.ListaColunas().toStdString();
        EXPECT_EQ(lotes.Gravadas(), 2);
    }
}

TEST(RecusaColunas, NamesTheTableAndBothCounts)
{
    try {
        AutoDoc::RecusaColunas(QStringLiteral("LinhaDocumento"), 51, 52);
        FAIL() << "no refusal";
    } catch (const RuntimeError &e) {
        EXPECT_EQ(e.Description(), QStringLiteral("O registo de LinhaDocumento tem 51 colunas em vez de 52: não foi gravado."));
    }
}

VORTA_INSTANTIATE_ENGINES(InsercaoLotes);

} // namespace
