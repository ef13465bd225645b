/*
 * Database tests of the requirements explosion, through cls2004ListaCalNec and through the
 * PRODUÇÃO and RECURSOS commands of cls2004ListaFazSQL. VORTA_INSTANTIATE_ENGINES runs every test
 * once per engine. SetUp creates the stock, production and listing tables, inserts five products
 * and three sheets forming a three-level bill, and fixes the working date. Each test adds the rows
 * it needs, runs a calculation and reads the result table back as numbers. Errors surface either
 * as MsgErro text or, through ProcessarComandos, as one error box recorded by the ScriptedPrompter
 * together with Erros().
 */
#include "EngineFixture.h"
#include "ScriptedPrompter.h"

#include "base/SchemaCatalogue.h"
#include "base/cls2004MotorSQL.h"
#include "listings/ListingsSchema.h"
#include "listings/cls2004ListaCalNec.h"
#include "listings/cls2004ListaFazSQL.h"
#include "platform/db/Recordset.h"
#include "production/ProductionSchema.h"
#include "stock/StockSchema.h"

namespace {

// A three-level bill: sheet F1 makes A from 2 B and 1 D; F2 makes B from 3 C; F3 makes C
// (2 per run) from 4 E. D and E are bought.
class Necessidades : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // A skipped engine has no usable connection, so setup stops before touching Db().
        if (IsSkipped())
            return;
        // The catalogue is created through a motor set to the connection's engine kind.
        cls2004MotorSQL m;
        m.Iniciar(cls2004MotorSQL::KindFor(Db().Engine()));
        SchemaCatalogue c;
        AddStockTables(c);
        AddProductionTables(c);
        AddListingTables(c);
        c.Create(Db(), m);
        // Ids 1 to 5 are A to E. Type 1 marks A, B and C, which the sheets make; type 0 marks D
        // and E, which are bought. IdFolhaRef starts at 0 until folha points a product at its
        // sheet.
        for (const auto &[id, ref, tipo] : std::initializer_list<std::tuple<int, const char *, int>> {
                 {1, "A", 1}, {2, "B", 1}, {3, "C", 1}, {4, "D", 0}, {5, "E", 0}})
            Db().Execute(
                QStringLiteral("INSERT INTO Produto (IdProduto, RefProduto, DescProduto, TipoProdProduto, IdFolhaRef) "
                               "VALUES (?, ?, ?, ?, 0)"),
                {id, QString::fromLatin1(ref), QString(QStringLiteral("Produto ") + QString::fromLatin1(ref)), tipo});
        // Arguments: sheet id, code, product made, quantity out per run, and the (product,
        // quantity) inputs; F3 yields 2 C per run.
        folha(1, "F1", 1, 1, {{2, 2.0}, {4, 1.0}});
        folha(2, "F2", 2, 1, {{3, 3.0}});
        folha(3, "F3", 3, 2, {{5, 4.0}});
        ctx.DataTrabalho = QDate(2026, 5, 4);
    }
    // Inserts one sheet with a single phase 1, numbered input lines, a final output row, and the
    // link from the product to the sheet. The identity check assumes the sheets receive ids 1, 2
    // and 3 in insertion order on the fresh tables.
    void folha(int id, const char *codigo, int produto, int saida, const QList<std::pair<int, double>> &entradas)
    {
        Db().Execute(QStringLiteral("INSERT INTO FolhaProducao (CodFolha, DescFolha) VALUES (?, 'x')"),
                     {QString::fromLatin1(codigo)});
        const int idFolha = Db().Scalar(QStringLiteral("SELECT IDFolha FROM FolhaProducao WHERE CodFolha = ?"),
                                        {QString::fromLatin1(codigo)})
                                .toInt();
        EXPECT_EQ(idFolha, id);
        Db().Execute(QStringLiteral("INSERT INTO FolhaFase (IdFolha, NumFase) VALUES (?, 1)"), {id});
        const int fase = Db().Scalar(QStringLiteral("SELECT IdFase FROM FolhaFase WHERE IdFolha = ?"), {id}).toInt();
        int linha = 0;
        for (const auto &[p, q] : entradas)
            Db().Execute(
                QStringLiteral(
                    "INSERT INTO FolhaFase_IN (IdFase, IdProduto, Qt, Origem, NumLinha) VALUES (?, ?, ?, 0, ?)"),
                {fase, p, q, ++linha});
        Db().Execute(QStringLiteral("INSERT INTO FolhaSaidas_FINAIS (IdFolha, IdProduto, QT) VALUES (?, ?, ?)"),
                     {id, produto, saida});
        Db().Execute(QStringLiteral("UPDATE Produto SET IdFolhaRef = ? WHERE IdProduto = ?"), {id, produto});
    }
    // Unlike the text form in Linhas.h, each field is read as a double and printed with
    // QString::number, so 2.0 shows as "2" on every engine.
    QStringList Linhas(const QString &sql)
    {
        QStringList r;
        for (Recordset rs = Db().Query(sql); !rs.IsEOF(); rs.MoveNext()) {
            QStringList c;
            for (int i = 0; i < rs.FieldCount(); ++i)
                c << QString::number(rs.Double(rs.FieldNames().at(i)));
            r << c.join(QLatin1Char('|'));
        }
        return r;
    }

    // The working date of this context becomes DtNecessidade in the result table.
    ContextoListagem ctx;
    // Records each box the code under test shows; tests read its kind, message and detail.
    ScriptedPrompter prompter;
};

TEST_P(Necessidades, ExplodesAThreeLevelBill)
{
    cls2004ListaCalNec calc(Db(), ctx);
    QString tabela = QStringLiteral("Z_NEC_TESTE");
    qint16 tipoTabela = 1;
    bool cria = true;
    // First argument 0 looks the code up as a sheet code. The table name, its type and the
    // creation flag are passed by reference.
    ASSERT_TRUE(calc.CalculoNecessidades(0, 0, QStringLiteral("F1"), tipoTabela, tabela, cria))
        << calc.MsgErro().toStdString();
    // Traced: one A needs 2 B, 2 B need 3 × 2 = 6 C, 6 C need 4 × 6 = 24 E, and A also needs 1 D.
    // Item is 1 only on the rows of D and E, the bought products.
    EXPECT_EQ(Linhas(QStringLiteral(
                  "SELECT Nivel, IdNo, IdComposto, IdCompoe, Item, Qt FROM Z_NEC_TESTE ORDER BY IdNecessidade")),
              (QStringList {QStringLiteral("0|2|2|2|0|2"), QStringLiteral("1|2|2|3|0|6"),
                            QStringLiteral("2|2|3|5|1|24"), QStringLiteral("0|4|4|4|1|1")}));
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT MAX(DtNecessidade) FROM Z_NEC_TESTE")).toString(),
              QStringLiteral("2026-05-04"));

    // A second run with the same name starts from an empty table.
    ASSERT_TRUE(calc.CalculoNecessidades(0, 0, QStringLiteral("F1"), tipoTabela, tabela, cria));
    // Four rows again, not eight: the earlier rows are gone before the second run.
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM Z_NEC_TESTE")).toInt(), 4);
    Db().Execute(QStringLiteral("DROP TABLE Z_NEC_TESTE"));
}

TEST_P(Necessidades, ACompositionThatContainsItselfStopsNamingTheProduct)
{
    // C is now also made of B: B -> C -> B.
    const int faseC = Db().Scalar(QStringLiteral("SELECT IdFase FROM FolhaFase WHERE IdFolha = 3")).toInt();
    Db().Execute(
        QStringLiteral("INSERT INTO FolhaFase_IN (IdFase, IdProduto, Qt, Origem, NumLinha) VALUES (?, 2, 1, 0, 9)"),
        {faseC});
    cls2004ListaCalNec calc(Db(), ctx);
    QString tabela = QStringLiteral("Z_NEC_CICLO");
    qint16 tipoTabela = 1;
    bool cria = true;
    EXPECT_FALSE(calc.CalculoNecessidades(0, 0, QStringLiteral("F1"), tipoTabela, tabela, cria));
    // The message names the product where the cycle is found, in brackets.
    EXPECT_TRUE(calc.MsgErro().contains(QStringLiteral("[B]"))) << calc.MsgErro().toStdString();
    Db().Execute(QStringLiteral("DROP TABLE Z_NEC_CICLO"));
}

TEST_P(Necessidades, RefusesWhatItCannotNameOrFind)
{
    cls2004ListaCalNec calc(Db(), ctx);
    qint16 tipoTabela = 1;
    bool cria = true;
    QString vazia = QStringLiteral("  ");
    // A blank name and a name holding ";" are both refused with the same message.
    EXPECT_FALSE(calc.CalculoNecessidades(0, 0, QStringLiteral("F1"), tipoTabela, vazia, cria));
    EXPECT_EQ(calc.MsgErro(), QStringLiteral("Nome Tabela Inválido !"));
    QString injectada = QStringLiteral("X; DROP TABLE Produto");
    EXPECT_FALSE(calc.CalculoNecessidades(0, 0, QStringLiteral("F1"), tipoTabela, injectada, cria));
    EXPECT_EQ(calc.MsgErro(), QStringLiteral("Nome Tabela Inválido !"));
    QString tabela = QStringLiteral("Z_NEC_X");
    // A quote in the code is only looked up and matches no sheet.
    EXPECT_FALSE(calc.CalculoNecessidades(0, 0, QStringLiteral("F'9"), tipoTabela, tabela, cria));
    EXPECT_EQ(calc.MsgErro(), QStringLiteral("Folha de Fabrico não encontrada !"));
    // With 1 the code names a production order, and an unknown order gives the product message.
    EXPECT_FALSE(calc.CalculoNecessidades(1, 0, QStringLiteral("OP9"), tipoTabela, tabela, cria));
    EXPECT_EQ(calc.MsgErro(), QStringLiteral("Produto Inexistente !"));
    Db().Execute(QStringLiteral("DROP TABLE Z_NEC_X"));
}

TEST_P(Necessidades, TheProducaoCommandFillsTheTableOfTheScript)
{
    Db().Execute(QStringLiteral(
        "INSERT INTO OrdemProducao (CodOrdem, DescOrdem, IdOrdemRef, TemSubOrdem) VALUES ('OP1', 'x', 0, 0)"));
    const int ordem = Db().Scalar(QStringLiteral("SELECT IdOrdem FROM OrdemProducao WHERE CodOrdem = 'OP1'")).toInt();
    Db().Execute(QStringLiteral("INSERT INTO OrdemFase (IdOrdem, NumFase, DescFase) VALUES (?, 1, 'f')"), {ordem});
    const int fase = Db().Scalar(QStringLiteral("SELECT IdFase FROM OrdemFase WHERE IdOrdem = ?"), {ordem}).toInt();
    // Two input lines of the same phase, 2 C and 1 C, add up to 3 C in the result.
    Db().Execute(QStringLiteral("INSERT INTO OrdemFase_In (IdFase, IdProduto, Qt, Origem) VALUES (?, 3, 2, 0)"),
                 {fase});
    Db().Execute(QStringLiteral("INSERT INTO OrdemFase_In (IdFase, IdProduto, Qt, Origem) VALUES (?, 3, 1, 0)"),
                 {fase});
    ctx.CodigoOperador = QStringLiteral("OP");
    cls2004ListaFazSQL f(ctx);
    Cls2004ListaParSql p;
    f.ListaParametros = &p;
    // The [[F]1]] token names the same temporary table in the command and in the SELECT. With
    // operator code OP it becomes Z_TEMP_OP_1, the table read below.
    QString s = QStringLiteral("#[PRODUÇÃO 1, 'OP1', 0, [[F]1]]]#SELECT * FROM [[F]1]]");
    f.ProcessarComandos(s, Db());
    EXPECT_FALSE(f.Erros());
    // Traced: 3 C at level 0, and 3 × 4 = 12 E at level 1.
    EXPECT_EQ(Linhas(QStringLiteral("SELECT Nivel, IdCompoe, Item, Qt FROM Z_TEMP_OP_1 ORDER BY IdNecessidade")),
              (QStringList {QStringLiteral("0|3|0|3"), QStringLiteral("1|5|1|12")}));
    // Removes the temporary tables this object created, so the next test's names are free.
    f.DropTables(Db());
}

TEST_P(Necessidades, ARequirementsCommandThatCannotCalculateSaysWhyAndSetsErros)
{
    // C is also made of B: B -> C -> B.
    const int faseC = Db().Scalar(QStringLiteral("SELECT IdFase FROM FolhaFase WHERE IdFolha = 3")).toInt();
    Db().Execute(
        QStringLiteral("INSERT INTO FolhaFase_IN (IdFase, IdProduto, Qt, Origem, NumLinha) VALUES (?, 2, 1, 0, 9)"),
        {faseC});
    struct Caso
    {
        const char *comando;
        const char *motivo;
    };
    // Each command is paired with text its error box must contain. A hyphen in Z-RES is refused
    // like a blank name, an unknown product reads as ID=0, and D has no technical sheet because it
    // is bought.
    const Caso casos[] = {{"PRODUÇÃO 0, 'F9', 0, [[F]1]]", "Folha de Fabrico não encontrada !"},
                          {"PRODUÇÃO 1, 'OP9', 0, [[F]1]]", "Produto Inexistente !"},
                          {"PRODUÇÃO 0, 'F1', 0,  ", "Nome Tabela Inválido !"},
                          {"PRODUÇÃO 0, 'F1', 0, [[F]1]]", "[B]"},
                          {"RECURSOS , 10, B", "Nome Tabela Inválido !"},
                          {"RECURSOS Z-RES, 10, B", "Nome Tabela Inválido !"},
                          {"RECURSOS [[F]1]], 10, NADA", "(PN):O Produto [ID=0] não tem ficha técnica"},
                          // D is bought: no sheet makes it.
                          {"RECURSOS [[F]1]], 10, D", "(PN):O Produto [D] não tem ficha técnica"}};
    ctx.CodigoOperador = QStringLiteral("OP");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.comando);
        // A new object and an empty prompter log for each case keep exactly one box per command.
        prompter.asked.clear();
        cls2004ListaFazSQL f(ctx);
        Cls2004ListaParSql p;
        f.ListaParametros = &p;
        QString s = QStringLiteral("#[") + QString::fromUtf8(c.comando) + QStringLiteral("]#SELECT * FROM [[F]1]]");
        f.ProcessarComandos(s, Db());
        EXPECT_TRUE(f.Erros());
        ASSERT_EQ(prompter.asked.size(), 1);
        EXPECT_EQ(prompter.asked.at(0).kind, QStringLiteral("ErrorBox"));
        EXPECT_TRUE(prompter.asked.at(0).detail.contains(QString::fromUtf8(c.motivo)))
            << prompter.asked.at(0).detail.toStdString();
        f.DropTables(Db());
    }
}

// The server refuses a query in the middle of the summary (here the people lines of the sheets,
// whose table is gone): the summary shows its own error, and the command is the listing's
// failure (Erros) without a second box for the same fault.
TEST_P(Necessidades, ASummaryTheServerRefusesMidwaySetsErrosAndIsToldOnce)
{
    // Dropping the table makes the server refuse the summary's people query partway through the
    // run.
    Db().Execute(QStringLiteral("DROP TABLE FolhaFase_PESSOA"));
    ctx.CodigoOperador = QStringLiteral("OP");
    cls2004ListaFazSQL f(ctx);
    Cls2004ListaParSql p;
    f.ListaParametros = &p;
    QString s = QStringLiteral("#[RECURSOS [[F]1]], 10, A]#SELECT * FROM [[F]1]]");
    f.ProcessarComandos(s, Db());
    EXPECT_TRUE(f.Erros());
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(prompter.asked.at(0).kind, QStringLiteral("ErrorBox"));
    // The exact message of the summary's own box; no second box follows for the same fault.
    EXPECT_EQ(prompter.asked.at(0).message, QStringLiteral("FALHA A INESPERADA A PROCESSAR NECESSIDADES"));
    f.DropTables(Db());
}

TEST_P(Necessidades, ValidaComposicaoRefusesCycles)
{
    // B contains C, C contains A.
    Db().Execute(QStringLiteral("INSERT INTO ProdutoComposto (IdProduto, IdProdutoCompoe, Linha) VALUES (2, 3, 1)"));
    // These rows add B to C and C to A, so A reaches itself through B.
    Db().Execute(QStringLiteral("INSERT INTO ProdutoComposto (IdProduto, IdProdutoCompoe, Linha) VALUES (3, 1, 1)"));
    cls2004ListaCalNec calc(Db(), ctx);
    // Putting A in A, or B in A, would close a cycle and is refused; D in A and B in D are
    // accepted.
    EXPECT_FALSE(calc.ValidaComposicao(1, 1));
    EXPECT_FALSE(calc.ValidaComposicao(1, 2));
    EXPECT_TRUE(calc.ValidaComposicao(1, 4));
    EXPECT_TRUE(calc.ValidaComposicao(4, 2));
    // A structure that already holds a cycle (C -> B) ends too.
    Db().Execute(QStringLiteral("INSERT INTO ProdutoComposto (IdProduto, IdProdutoCompoe, Linha) VALUES (3, 2, 2)"));
    // The walk from B meets the existing B to C to B loop and ends with false instead of running
    // on.
    EXPECT_FALSE(calc.ValidaComposicao(5, 2));
}

TEST_P(Necessidades, ResourcesSummaryAddsEquipmentPeopleAndMaterials)
{
    const int faseB = Db().Scalar(QStringLiteral("SELECT IdFase FROM FolhaFase WHERE IdFolha = 2")).toInt();
    // Two lines of equipment 70 in B's phase: times 2 and 1, each with a start-up of 1.
    Db().Execute(
        QStringLiteral(
            "INSERT INTO FolhaFase_EQUIP (IdFase, IdEquip, Tempo, Arranque, NumLinha) VALUES (?, 70, 2, 1, 1)"),
        {faseB});
    Db().Execute(
        QStringLiteral(
            "INSERT INTO FolhaFase_EQUIP (IdFase, IdEquip, Tempo, Arranque, NumLinha) VALUES (?, 70, 1, 1, 2)"),
        {faseB});
    Db().Execute(
        QStringLiteral(
            "INSERT INTO FolhaFase_PESSOA (IdFase, IdPessoa, Tempo, Quantidade, NumLinha) VALUES (?, 80, 3, 2, 1)"),
        {faseB});
    cls2004ListaCalNec calc(Db(), ctx);
    QString tabela = QStringLiteral("Z_RES");
    // Summarises 10 units of B into table Z_RES.
    ASSERT_TRUE(calc.CriarResumoNecessidades(QStringLiteral("B"), Currency(10.0), tabela))
        << calc.MsgErro().toStdString();
    // 10 B: 10 runs of F2; equipment 2*10+1 + 1*10+1; people 3*2*10; 30 C = 15 runs of F3
    // (2 per run), so 60 E.
    EXPECT_EQ(Linhas(QStringLiteral("SELECT Tipo, IDPROD, QTNEC FROM Z_RES ORDER BY Tipo, IDPROD")),
              (QStringList {QStringLiteral("0|2|10"), QStringLiteral("0|3|30"), QStringLiteral("0|5|60"),
                            QStringLiteral("1|70|32"), QStringLiteral("2|80|60")}));
    Db().Execute(QStringLiteral("DROP TABLE Z_RES"));
}

// Instantiates every TEST_P above for each engine.
VORTA_INSTANTIATE_ENGINES(Necessidades);

} // namespace
