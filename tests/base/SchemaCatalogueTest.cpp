/*
 * Tests schema definitions. A fluent TableDef lists columns, a key and indexes, and it renders DDL
 * through a cls2004MotorSQL dialect. SchemaCatalogue holds definitions by name without regard to
 * case. Create makes the tables that are missing and returns their names, AddMissing brings
 * existing tables up to their definition, and Complete merges extra definitions such as indexes
 * into a table. The engine tests read query plans to show that the case-insensitive and partial
 * indexes are really used by the queries the dialect writes.
 */
#include "EngineFixture.h"

#include "base/SchemaCatalogue.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

namespace {

TableDef sampleTable()
{
    // One identity key, an integer, a money column, text, a date and one index; shared by the
    // rendering tests and the engine tests.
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
    // Kind 2 renders the SQL Server forms expected below: IDENTITY, MONEY and NVARCHAR.
    m.Iniciar(2);
    // Int and Money get DEFAULT 0 NOT NULL, while Text and Date are nullable. The key becomes a
    // PK_ constraint named after the table, and the index comes as a second statement.
    EXPECT_EQ(
        sampleTable().CreateStatements(m),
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
    // On SQLite the identity column is the primary key itself, so no separate key constraint is
    // emitted, and text columns compare with NOCASE.
    EXPECT_TRUE(create.contains(QStringLiteral("IdHist INTEGER PRIMARY KEY AUTOINCREMENT")));
    EXPECT_FALSE(create.contains(QStringLiteral("CONSTRAINT PK_")));
    EXPECT_TRUE(create.contains(QStringLiteral("Utilizador VARCHAR(20) COLLATE NOCASE NULL")));
}

TEST(SchemaCatalogue, SameNameReplaces)
{
    SchemaCatalogue c;
    c.Add(TableDef(QStringLiteral("A")).Int(QStringLiteral("x")));
    // "a" replaces "A" because names are compared without case; column lookup ignores case too, so
    // "Y" finds "y".
    c.Add(TableDef(QStringLiteral("a")).Int(QStringLiteral("y")));
    ASSERT_EQ(c.Tables().size(), 1);
    EXPECT_NE(c.Find(QStringLiteral("A"))->FindColumn(QStringLiteral("Y")), nullptr);
}

class SchemaCatalogueEngine : public EngineTest
{
protected:
    // The engine's plan of a query, one text.
    QString Plan(const QString &query)
    {
        // PostgreSQL takes EXPLAIN and the other engine here takes EXPLAIN QUERY PLAN. Every field
        // of every row is joined, so one contains() finds an index name wherever the plan prints
        // it.
        const bool pg = Engine() == TestEngine::PostgreSQL;
        const Recordset rs =
            Db().Query((pg ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + query);
        QStringList lines;
        for (int r = 0; r < rs.RecordCount(); ++r)
            for (int f = 0; f < rs.FieldCount(); ++f)
                lines << rs.At(r, f).toString();
        return lines.join(u'\n');
    }
};

TEST_P(SchemaCatalogueEngine, CreatesMissingTablesOnceAndNumbersDefaultToZero)
{
    cls2004MotorSQL m;
    m.Iniciar(cls2004MotorSQL::KindFor(Db().Engine()));
    SchemaCatalogue c;
    c.Add(sampleTable());
    // Create returns only what it made, so a second run returns nothing.
    EXPECT_EQ(c.Create(Db(), m), QStringList {QStringLiteral("WorkHist")});
    EXPECT_TRUE(c.Create(Db(), m).isEmpty());

    // Only Utilizador is given. IdPeca and Qtd take their default of 0, so Qtd + 2.5 yields 2.5
    // rather than NULL.
    const qint64 id = Db().InsertReturningId(QStringLiteral("INSERT INTO WorkHist (Utilizador) VALUES (?)"),
                                             {QStringLiteral("ana")}, QStringLiteral("IdHist"));
    Db().Execute(QStringLiteral("UPDATE WorkHist SET Qtd = Qtd + 2.5 WHERE IdHist = ?"), {id});
    const Recordset rs = Db().Query(QStringLiteral("SELECT IdPeca, Qtd FROM WorkHist WHERE ") +
                                    m.EqualsNoCase(QStringLiteral("Utilizador"), QStringLiteral("'ANA'")));
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Int(QStringLiteral("IdPeca")), 0);
    EXPECT_EQ(rs.Double(QStringLiteral("Qtd")), 2.5);
}

// A database made by an earlier version: its table gains the columns and indexes added since,
// the rows it holds keep their values and get the new columns' defaults, and a second run
// finds nothing to add. Tables it does not have are left to Create.
TEST_P(SchemaCatalogueEngine, AddMissingCompletesAnOlderTableAndKeepsItsRows)
{
    cls2004MotorSQL m;
    m.Iniciar(cls2004MotorSQL::KindFor(Db().Engine()));
    SchemaCatalogue older;
    older.Add(TableDef(QStringLiteral("WorkHist"))
                  .Identity(QStringLiteral("IdHist"))
                  .Int(QStringLiteral("IdPeca"))
                  .Key({QStringLiteral("IdHist")}));
    // Creates the older shape and puts one row in it, before the current definition is applied.
    older.Create(Db(), m);
    Db().Execute(QStringLiteral("INSERT INTO WorkHist (IdPeca) VALUES (7)"));

    SchemaCatalogue now;
    // The third argument false gives a NOT NULL text column with no default.
    now.Add(sampleTable().Text(QStringLiteral("Posto"), 10, false));
    now.Add(TableDef(QStringLiteral("Outra")).Int(QStringLiteral("x")));
    // AddMissing returns the added columns as Table.Column in declaration order, then the index
    // names. It never creates a table, so Outra is left alone.
    EXPECT_EQ(now.AddMissing(Db(), m),
              QStringList({QStringLiteral("WorkHist.Qtd"), QStringLiteral("WorkHist.Utilizador"),
                           QStringLiteral("WorkHist.Data"), QStringLiteral("WorkHist.Posto"),
                           QStringLiteral("IX_WorkHist_Peca")}));
    EXPECT_FALSE(m.TableExists(Db(), QStringLiteral("Outra")));
    EXPECT_TRUE(m.IndexExists(Db(), QStringLiteral("IX_WorkHist_Peca")));
    EXPECT_TRUE(now.AddMissing(Db(), m).isEmpty());

    const Recordset rs = Db().Query(QStringLiteral("SELECT IdPeca, Qtd, Posto FROM WorkHist"));
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Int(QStringLiteral("IdPeca")), 7);
    // The existing row got Qtd's default of 0, so the later Qtd + 1.5 gives 1.5.
    EXPECT_EQ(rs.Double(QStringLiteral("Qtd")), 0);
    // A column asked NOT NULL without a default comes in empty for the rows already there.
    EXPECT_TRUE(rs.Value(QStringLiteral("Posto")).isNull());
    Db().Execute(QStringLiteral("UPDATE WorkHist SET Qtd = Qtd + 1.5, Posto = 'CORTE'"));
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT Qtd FROM WorkHist WHERE Posto = 'CORTE'")).toDouble(), 1.5);
}

// A code compared without regard to case is found through its index on every engine, and a
// unique one refuses the same code in another case.
TEST_P(SchemaCatalogueEngine, CaseInsensitiveIndexServesTheDialectsComparisons)
{
    cls2004MotorSQL m;
    m.Iniciar(cls2004MotorSQL::KindFor(Db().Engine()));
    SchemaCatalogue c;
    c.Add(TableDef(QStringLiteral("Operador"))
              .Identity(QStringLiteral("Id"))
              .Text(QStringLiteral("Codigo"), 10, false)
              .Text(QStringLiteral("Nome"), 50)
              .Key({QStringLiteral("Id")})
              .IndexNoCase(QStringLiteral("IX_Operador_Codigo"), {QStringLiteral("Codigo")}, true));
    c.Create(Db(), m);
    // 300 rows give the planner a reason to prefer the index.
    for (int i = 0; i < 300; ++i)
        Db().Execute(QStringLiteral("INSERT INTO Operador (Codigo, Nome) VALUES (?, 'x')"),
                     {QStringLiteral("OP%1").arg(i)});
    // 'op7' collides with the existing 'OP7' through the unique case-insensitive index.
    EXPECT_THROW(Db().Execute(QStringLiteral("INSERT INTO Operador (Codigo) VALUES ('op7')")), DbError);

    const bool pg = Engine() == TestEngine::PostgreSQL;
    // ANALYZE gives PostgreSQL statistics, and disabling sequential scans makes it pick the index
    // whenever the index can serve the query.
    if (pg) {
        Db().Execute(QStringLiteral("ANALYZE Operador"));
        Db().Execute(QStringLiteral("SET enable_seqscan = off"));
    }
    const auto plan = [&](const QString &where) {
        return Plan(QStringLiteral("SELECT Nome FROM Operador WHERE ") + where);
    };
    // InNoCase yields a case-insensitive IN with two ? placeholders. Each replace fills the first
    // one still left.
    QString in = m.InNoCase(QStringLiteral("Codigo"), 2);
    in.replace(in.indexOf(u'?'), 1, QStringLiteral("'op1'"));
    in.replace(in.indexOf(u'?'), 1, QStringLiteral("'Op2'"));
    for (const QString &where : {m.EqualsNoCase(QStringLiteral("Codigo"), QStringLiteral("'op12'")), in}) {
        SCOPED_TRACE(where.toStdString());
        // Both expression forms must name the index in the plan, which holds only if the dialect's
        // comparison matches the index's expression.
        EXPECT_TRUE(plan(where).contains(QStringLiteral("ix_operador_codigo"), Qt::CaseInsensitive))
            << plan(where).toStdString();
    }
    // 'op1' and 'Op2' find OP1 and OP2, so the count is 2.
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM Operador WHERE ") + in).toInt(), 2);
}

// A partial index holds the rows of its condition and serves a query that repeats it, also
// when a subsystem completes the table with it; SQL Server, whose filtered indexes take no
// functions, gets the whole index.
TEST_P(SchemaCatalogueEngine, APartialIndexServesTheQueryThatRepeatsItsCondition)
{
    cls2004MotorSQL m;
    m.Iniciar(cls2004MotorSQL::KindFor(Db().Engine()));
    // The partial condition is built from the dialect's length of Fim, so each engine gets its own
    // function name.
    const auto irregular = [](const cls2004MotorSQL &d) -> QString {
        return d.Length(QStringLiteral("Fim")) + QStringLiteral(" <> 10");
    };
    const TableDef parcial = TableDef(QStringLiteral("Ordem"))
                                 .IndexWhere(QStringLiteral("IX_Ordem_Irregular"),
                                             {QStringLiteral("Tipo"), QStringLiteral("Ent")}, irregular);
    cls2004MotorSQL sqlServer;
    sqlServer.Iniciar(2);
    // The SQL Server rendering drops the condition and keeps a plain index.
    EXPECT_EQ(parcial.IndexStatement(parcial.Indexes().first(), sqlServer),
              QStringLiteral("CREATE INDEX IX_Ordem_Irregular ON Ordem (Tipo, Ent)"));

    SchemaCatalogue c;
    c.Add(TableDef(QStringLiteral("Ordem"))
              .Identity(QStringLiteral("Id"))
              .SmallInt(QStringLiteral("Tipo"))
              .Int(QStringLiteral("Ent"))
              .Date(QStringLiteral("Fim"))
              .Key({QStringLiteral("Id")}));
    // Complete adds the partial index to the Ordem definition already in the catalogue.
    c.Complete(parcial);
    c.Create(Db(), m);
    for (int i = 0; i < 300; ++i)
        Db().Execute(QStringLiteral("INSERT INTO Ordem (Tipo, Ent, Fim) VALUES (2, ?, '2025-03-14')"), {i});
    // An 8-character value and an empty one are the only rows the condition admits.
    Db().Execute(QStringLiteral("INSERT INTO Ordem (Tipo, Ent, Fim) VALUES (2, 900, '2026-1-5'), (2, 901, '')"));
    const bool pg = Engine() == TestEngine::PostgreSQL;
    if (pg) {
        Db().Execute(QStringLiteral("ANALYZE Ordem"));
        Db().Execute(QStringLiteral("SET enable_seqscan = off"));
    }
    // The query repeats the index's exact expression, which the planner needs in order to match
    // the partial index.
    const QString query =
        QStringLiteral("SELECT Ent FROM Ordem WHERE ") + irregular(m) + QStringLiteral(" AND Tipo = 2 ORDER BY Ent");
    EXPECT_TRUE(Plan(query).contains(QStringLiteral("ix_ordem_irregular"), Qt::CaseInsensitive))
        << Plan(query).toStdString();
    Recordset ents = Db().Query(query);
    QStringList found;
    for (; !ents.IsEOF(); ents.MoveNext())
        found << ents.Text(QStringLiteral("Ent"));
    EXPECT_EQ(found, (QStringList {QStringLiteral("900"), QStringLiteral("901")}));
}

VORTA_INSTANTIATE_ENGINES(SchemaCatalogueEngine);

} // namespace
