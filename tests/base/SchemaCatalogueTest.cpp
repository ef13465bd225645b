#include "EngineFixture.h"

#include "base/SchemaCatalogue.h"

namespace {

TableDef sampleTable()
{
    return TableDef(QStringLiteral("WorkHist"))
        .Identity(QStringLiteral("IdHist"))
        .Int(QStringLiteral("IdPeca"))
        .Money(QStringLiteral("Qtd"))
        .Text(QStringLiteral("Utilizador"), 20)
        .Date(QStringLiteral("Data"))
        .Key({QStringLiteral("IdHist")})
        .Index(QStringLiteral("IX_WorkHist_Peca"), {QStringLiteral("IdPeca")});
}

TEST(SchemaCatalogue, RendersSqlServerDdl)
{
    cls2004MotorSQL m;
    m.Iniciar(2);
    EXPECT_EQ(sampleTable().CreateStatements(m),
              QStringList({QStringLiteral("CREATE TABLE WorkHist (IdHist INT IDENTITY(1,1), IdPeca INT DEFAULT 0 NOT NULL, "
                                          "Qtd MONEY DEFAULT 0 NOT NULL, Utilizador NVARCHAR(20) NULL, Data DATETIME NULL, "
                                          "CONSTRAINT PK_WorkHist PRIMARY KEY (IdHist))"),
                           QStringLiteral("CREATE INDEX IX_WorkHist_Peca ON WorkHist (IdPeca)")}));
}

TEST(SchemaCatalogue, SQLiteIdentityIsTheKeyItself)
{
    cls2004MotorSQL m;
    m.Iniciar(cls2004MotorSQL::MotorSQLite);
    const QString create = sampleTable().CreateStatements(m).first();
    EXPECT_TRUE(create.contains(QStringLiteral("IdHist INTEGER PRIMARY KEY AUTOINCREMENT")));
    EXPECT_FALSE(create.contains(QStringLiteral("CONSTRAINT PK_")));
    EXPECT_TRUE(create.contains(QStringLiteral("Utilizador VARCHAR(20) COLLATE NOCASE NULL")));
}

TEST(SchemaCatalogue, SameNameReplaces)
{
    SchemaCatalogue c;
    c.Add(TableDef(QStringLiteral("A")).Int(QStringLiteral("x")));
    c.Add(TableDef(QStringLiteral("a")).Int(QStringLiteral("y")));
    ASSERT_EQ(c.Tables().size(), 1);
    EXPECT_NE(c.Find(QStringLiteral("A"))->FindColumn(QStringLiteral("Y")), nullptr);
}

class SchemaCatalogueEngine : public EngineTest
{
};

TEST_P(SchemaCatalogueEngine, CreatesMissingTablesOnceAndNumbersDefaultToZero)
{
    cls2004MotorSQL m;
    m.Iniciar(cls2004MotorSQL::KindFor(Db().Engine()));
    SchemaCatalogue c;
    c.Add(sampleTable());
    EXPECT_EQ(c.Create(Db(), m), QStringList{QStringLiteral("WorkHist")});
    EXPECT_TRUE(c.Create(Db(), m).isEmpty());

    const qint64 id = Db().InsertReturningId(QStringLiteral("INSERT INTO WorkHist (Utilizador) VALUES (?)"),
                                             {QStringLiteral("ana")}, QStringLiteral("IdHist"));
    Db().Execute(QStringLiteral("UPDATE WorkHist SET Qtd = Qtd + 2.5 WHERE IdHist = ?"), {id});
    const Recordset rs = Db().Query(QStringLiteral("SELECT IdPeca, Qtd FROM WorkHist WHERE ")
                                    + m.EqualsNoCase(QStringLiteral("Utilizador"), QStringLiteral("'ANA'")));
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Int(QStringLiteral("IdPeca")), 0);
    EXPECT_EQ(rs.Double(QStringLiteral("Qtd")), 2.5);
}

VORTA_INSTANTIATE_ENGINES(SchemaCatalogueEngine);

} // namespace
