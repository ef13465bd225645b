/*
 * Checks cls2004MotorSQL, which holds the SQL dialect texts for an engine kind and builds
 * engine-specific SQL fragments from them. Iniciar fills the texts: kinds 2 and 3 get SQL Server
 * texts with the engine equal to the kind, and every other kind gets Access-like texts with engine
 * 1. Plain tests compare the SQL Server output with golden strings and check that cross-database
 * names are validated. MotorSQLEngine then runs each helper's SQL against every engine the fixture
 * offers. It initialises the object with KindFor of the connection's engine and works on a small
 * Peca table.
 */
#include "EngineFixture.h"

#include "base/cls2004MotorSQL.h"
#include "platform/system/RuntimeError.h"

#include <QRegularExpression>

#include <vector>

namespace {

// --- The documented texts per engine kind ---------------------------------------------------

struct KindCase
{
    // The kind passed to Iniciar; engine is the SQLEngine value it must produce.
    int kind;
    int engine;
    // Expected texts, compared exactly, including the trailing blank in the SQL Server SmallInt.
    const char *juntar, *meio, *primaryKey, *typeDouble, *typeInteger, *typeLong, *typeText;
};

class MotorSQLIniciar : public ::testing::TestWithParam<KindCase>
{
};

TEST_P(MotorSQLIniciar, FillsEveryText)
{
    const KindCase &c = GetParam();
    cls2004MotorSQL m;
    m.Iniciar(c.kind);
    EXPECT_EQ(m.SQLEngine(), c.engine);
    EXPECT_EQ(m.Juntar(), QString::fromUtf8(c.juntar));
    EXPECT_EQ(m.Meio(), QString::fromUtf8(c.meio));
    EXPECT_EQ(m.PrimaryKey(), QString::fromUtf8(c.primaryKey));
    EXPECT_EQ(m.TypeDouble(), QString::fromUtf8(c.typeDouble));
    EXPECT_EQ(m.TypeInteger(), QString::fromUtf8(c.typeInteger));
    EXPECT_EQ(m.TypeLong(), QString::fromUtf8(c.typeLong));
    EXPECT_EQ(m.TypeText(), QString::fromUtf8(c.typeText));
    // Iniciar also sets NumUsers to 5, clears Disco and leaves MonoPosto off, whatever the kind.
    EXPECT_EQ(m.NumUsers(), 5);
    EXPECT_EQ(m.Disco(), QString());
    EXPECT_FALSE(m.MonoPosto());
}

constexpr KindCase sqlServer(int kind)
{
    // For SQL Server kinds the engine number equals the kind.
    return {kind, kind, " + ", "SUBSTRING", "Int Identity(1,1)", "Money", "SmallInt ", "Int", "nvarchar"};
}
constexpr KindCase access(int kind)
{
    // Access-like kinds always report engine 1, whatever kind was given.
    return {kind, 1, " & ", "MID", "AutoIncrement", "Currency", "Short", "Integer", "Text"};
}

INSTANTIATE_TEST_SUITE_P(Kinds, MotorSQLIniciar,
                         ::testing::Values(sqlServer(2), sqlServer(3), access(0), access(1), access(4), access(-1)),
                         [](const auto &p) {
                             // Test names may not contain '-', so kind -1 is named kind_minus1.
                             return "kind_" + std::string(p.param.kind < 0 ? "minus" : "") +
                                 std::to_string(std::abs(p.param.kind));
                         });

TEST(MotorSQL, BeforeIniciarEverythingIsEmptyAndTheKindIsZero)
{
    cls2004MotorSQL m;
    // A fresh object has engine 0, empty texts and NumUsers 0 until Iniciar runs.
    EXPECT_EQ(m.SQLEngine(), 0);
    EXPECT_TRUE(m.Juntar().isEmpty());
    EXPECT_EQ(m.NumUsers(), 0);
    // Kind 0 is read like SQL Server, not like Access.
    EXPECT_EQ(m.SelectTop(1, QStringLiteral("* FROM CONFIG")), QStringLiteral("SELECT TOP 1 * FROM CONFIG"));
}

TEST(MotorSQL, SecondIniciarReplacesEveryText)
{
    cls2004MotorSQL m;
    m.Iniciar(1);
    m.Iniciar(2);
    EXPECT_EQ(m.Juntar(), QStringLiteral(" + "));
    EXPECT_EQ(m.TypeText(), QStringLiteral("nvarchar"));
    // The unknown kind 7 replaces the SQL Server texts with Access ones, so nothing from the
    // earlier call is left.
    m.Iniciar(7);
    EXPECT_EQ(m.SQLEngine(), 1);
    EXPECT_EQ(m.TypeInteger(), QStringLiteral("Short"));
}

TEST(MotorSQL, KindFollowsTheConnectionDriver)
{
    // A SQL Server connection maps to kind 2, while SQLite and PostgreSQL map to the class's own
    // named kinds.
    EXPECT_EQ(cls2004MotorSQL::KindFor(ConnectionString::Engine::SqlServer), 2);
    EXPECT_EQ(cls2004MotorSQL::KindFor(ConnectionString::Engine::SQLite), cls2004MotorSQL::MotorSQLite);
    EXPECT_EQ(cls2004MotorSQL::KindFor(ConnectionString::Engine::PostgreSQL), cls2004MotorSQL::MotorPostgreSQL);
}

// --- SQL Server texts of the helpers (golden) -----------------------------------------------

TEST(MotorSQL, SqlServerHelperTexts)
{
    cls2004MotorSQL m;
    m.Iniciar(2);
    const auto s = [](const char *t) { return QString::fromUtf8(t); };
    EXPECT_EQ(m.SelectTop(1, s("* FROM CONFIG")), s("SELECT TOP 1 * FROM CONFIG"));
    EXPECT_EQ(m.ServerDateText(), s("CONVERT(varchar(10), GETDATE(), 120)"));
    EXPECT_EQ(m.ServerTimeText(), s("CONVERT(varchar(5), GETDATE(), 108)"));
    EXPECT_EQ(m.ServerNow(), s("GETDATE()"));
    // Concat joins its parts with the Juntar separator, " + " on SQL Server.
    EXPECT_EQ(m.Concat({s("a"), s("'-'"), s("b")}), s("a + '-' + b"));
    EXPECT_EQ(m.Substring(s("Cod"), s("1"), s("3")), s("SUBSTRING(Cod, 1, 3)"));
    EXPECT_EQ(m.Coalesce(s("Qtd"), s("0")), s("COALESCE(Qtd, 0)"));
    EXPECT_EQ(m.Length(s("Nome")), s("LEN(Nome)"));
    EXPECT_EQ(m.DayDiff(s("DataA"), s("DataB")), s("DATEDIFF(day, DataA, DataB)"));
    EXPECT_EQ(m.WeekOfYear(s("DataCarga")), s("DATEPART(WW, CONVERT(DateTime, DataCarga, 120))"));
    EXPECT_EQ(m.SelectInto(s("Id, Nome"), s("Z_Lista1"), s("FROM Peca WHERE Id > 1")),
              s("SELECT Id, Nome INTO Z_Lista1 FROM Peca WHERE Id > 1"));
    EXPECT_EQ(m.DropTableIfExists(s("Z_Lista1")), s("IF OBJECT_ID('Z_Lista1', 'U') IS NOT NULL DROP TABLE Z_Lista1"));
    EXPECT_EQ(m.DropViewIfExists(s("V_Lista1")), s("IF OBJECT_ID('V_Lista1', 'V') IS NOT NULL DROP VIEW V_Lista1"));
    EXPECT_EQ(m.EqualsNoCase(s("CODIGO"), s("?")), s("CODIGO = ?"));
    EXPECT_EQ(m.LikeNoCase(s("Nome"), s("?")), s("Nome LIKE ?"));
    // The database and table are joined with two dots, leaving the owner out.
    EXPECT_EQ(m.CrossDatabaseName(s("Arkiv"), s("ArkivDoc")), s("Arkiv..ArkivDoc"));
    EXPECT_EQ(m.TableWithIndex(s("Movimento"), s("ChaveMovimentoLinhaQt")),
              s("Movimento WITH (INDEX(ChaveMovimentoLinhaQt))"));
    EXPECT_EQ(m.ColumnExistsQuery(),
              s("SELECT COUNT(*) FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = ? AND COLUMN_NAME = ?"));
    EXPECT_EQ(m.TableExistsQuery(), s("SELECT COUNT(*) FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_NAME = ?"));

    const std::pair<ColumnType, const char *> types[] = {{ColumnType::Identity, "INT IDENTITY(1,1)"},
                                                         {ColumnType::Int, "INT"},
                                                         {ColumnType::SmallInt, "SMALLINT"},
                                                         {ColumnType::Money, "MONEY"},
                                                         {ColumnType::Float, "FLOAT"},
                                                         {ColumnType::Memo, "NVARCHAR(MAX)"},
                                                         {ColumnType::Date, "DATETIME"},
                                                         {ColumnType::DateTime, "DATETIME"},
                                                         {ColumnType::Blob, "VARBINARY(MAX)"}};
    for (const auto &[type, text] : types)
        EXPECT_EQ(m.ColumnTypeName(type), s(text));
    // Text is the only type shown taking a length, which goes into the parentheses.
    EXPECT_EQ(m.ColumnTypeName(ColumnType::Text, 40), s("NVARCHAR(40)"));
}

TEST(MotorSQL, CrossDatabaseNamesAreChecked)
{
    cls2004MotorSQL m;
    m.Iniciar(2);
    // Empty names, a semicolon, a blank, a dotted name and a bracket are all rejected with
    // RuntimeError, so none of them can reach the SQL text.
    for (const char *bad : {"", "Arkiv;DROP", "Ark iv", "a..b", "x]"})
        EXPECT_THROW(m.CrossDatabaseName(QString::fromUtf8(bad), QStringLiteral("T")), RuntimeError) << bad;
    // The table part is validated as well as the database part.
    EXPECT_THROW(m.CrossDatabaseName(QStringLiteral("Arkiv"), QStringLiteral("T;x")), RuntimeError);
}

// --- Every helper runs on the engines -------------------------------------------------------

class MotorSQLEngine : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // When the fixture skips this engine, SetUp stops before touching Db().
        if (IsSkipped())
            return;
        // The texts are chosen from the connection's engine, so the same test body produces each
        // engine's dialect.
        m.Iniciar(cls2004MotorSQL::KindFor(Db().Engine()));
        Db().Execute(
            QStringLiteral("CREATE TABLE Peca (Id INT NOT NULL, Nome VARCHAR(20), Data VARCHAR(10), Qtd INT)"));
        // Row 1 has a NULL Qtd for Coalesce, row 2 a name with two trailing blanks for Length, and
        // row 3 a lower-case name dated in the previous year. Data is stored as text, not as a
        // date.
        Db().Execute(QStringLiteral("INSERT INTO Peca (Id, Nome, Data, Qtd) VALUES (1, 'Tampo', '2024-02-28', NULL)"));
        Db().Execute(QStringLiteral("INSERT INTO Peca (Id, Nome, Data, Qtd) VALUES (2, 'Porta  ', '2024-03-01', 4)"));
        Db().Execute(QStringLiteral("INSERT INTO Peca (Id, Nome, Data, Qtd) VALUES (3, 'gaveta', '2023-12-31', 2)"));
    }
    QVariant scalar(const QString &select, const QVariantList &params = {})
    {
        // Each call is prefixed with SELECT, so a fragment alone or one followed by a FROM clause
        // forms a full query.
        return Db().Scalar(QStringLiteral("SELECT ") + select, params);
    }
    cls2004MotorSQL m;
};

TEST_P(MotorSQLEngine, SelectTopLimitsTheRows)
{
    // With descending order and a limit of 2, only Ids 3 and 2 come back.
    const Recordset rs = Db().Query(m.SelectTop(2, QStringLiteral("Id FROM Peca ORDER BY Id DESC")));
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.At(0, 0).toInt(), 3);
    EXPECT_EQ(rs.At(1, 0).toInt(), 2);
}

TEST_P(MotorSQLEngine, ServerDateAndTimeAreTexts)
{
    const QString date = scalar(m.ServerDateText()).toString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$")).match(date).hasMatch())
        << date.toStdString();
    // One day of difference is allowed between the server's date and the test machine's.
    EXPECT_LE(std::abs(QDate::fromString(date, Qt::ISODate).daysTo(QDate::currentDate())), 1);
    const QString time = scalar(m.ServerTimeText()).toString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{2}:\\d{2}$")).match(time).hasMatch()) << time.toStdString();
    // ServerNow is only checked to start with the same year as ServerDateText.
    EXPECT_TRUE(scalar(m.ServerNow()).toString().startsWith(date.left(4)));
}

TEST_P(MotorSQLEngine, TextFunctions)
{
    const QString where = QStringLiteral(" FROM Peca WHERE Id = 1");
    EXPECT_EQ(
        scalar(m.Concat({QStringLiteral("Nome"), QStringLiteral("'-'"), QStringLiteral("Data")}) + where).toString(),
        QStringLiteral("Tampo-2024-02-28"));
    // Positions are 1-based: from 2024-02-28, starting at 6 and taking 2 gives 02.
    EXPECT_EQ(scalar(m.Substring(QStringLiteral("Data"), QStringLiteral("6"), QStringLiteral("2")) + where).toString(),
              QStringLiteral("02"));
    EXPECT_EQ(scalar(m.Coalesce(QStringLiteral("Qtd"), QStringLiteral("-1")) + where).toInt(), -1);
    // LEN does not count trailing blanks.
    EXPECT_EQ(scalar(m.Length(QStringLiteral("Nome")) + QStringLiteral(" FROM Peca WHERE Id = 2")).toInt(), 5);
}

// A rights text holds "1" at each right it grants; positions count characters, not bytes,
// and a text too short for a position does not grant it.
TEST_P(MotorSQLEngine, FlagsSetReadsTheCharactersAtTheirPositions)
{
    Db().Execute(QStringLiteral("CREATE TABLE Direitos (Id INT NOT NULL, Texto VARCHAR(20))"));
    int id = 0;
    for (const QVariant &texto :
         {QVariant(QStringLiteral("0101")), QVariant(QStringLiteral("01")), QVariant(QStringLiteral("é1x1")),
          QVariant(QMetaType(QMetaType::QString)), QVariant(QStringLiteral("1111"))})
        Db().Execute(QStringLiteral("INSERT INTO Direitos (Id, Texto) VALUES (?, ?)"), {++id, texto});
    const struct
    {
        QList<int> positions;
        QList<int> ids;
    } cases[] = {
        {{2, 4}, {1, 3, 5}}, {{4, 2}, {1, 3, 5}}, {{2}, {1, 2, 3, 5}}, {{1}, {5}}, {{3}, {5}}, {{1, 2, 3, 4, 5}, {}},
    };
    for (const auto &c : cases) {
        // The positions are printed with each failure, so a failing case can be told apart.
        SCOPED_TRACE(::testing::PrintToString(std::vector<int>(c.positions.cbegin(), c.positions.cend())));
        QList<int> ids;
        for (Recordset rs =
                 Db().Query(QStringLiteral("SELECT Id FROM Direitos WHERE ") +
                            m.FlagsSet(QStringLiteral("Texto"), c.positions) + QStringLiteral(" ORDER BY Id"));
             !rs.IsEOF(); rs.MoveNext())
            ids << rs.Value(QStringLiteral("Id")).toInt();
        EXPECT_EQ(ids, c.ids);
    }
}

TEST_P(MotorSQLEngine, DayDifferenceCountsWholeDaysAcrossMonthAndYearEnds)
{
    // 2024 is a leap year, so 28 February to 1 March is 2 days. The result is the second date
    // minus the first, so going back a day gives -1.
    EXPECT_EQ(scalar(m.DayDiff(QStringLiteral("'2024-02-28'"), QStringLiteral("'2024-03-01'"))).toInt(), 2);
    EXPECT_EQ(scalar(m.DayDiff(QStringLiteral("'2024-01-01'"), QStringLiteral("'2023-12-31'"))).toInt(), -1);
    // From row 3's 2023-12-31 to the bound 2024-03-01 is 1 + 31 + 29 = 61 days. The column is read
    // as text and compared with a parameter.
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT ") + m.DayDiff(QStringLiteral("Data"), QStringLiteral("?")) +
                              QStringLiteral(" FROM Peca WHERE Id = 3"),
                          {QStringLiteral("2024-03-01")})
                  .toInt(),
              61);
}

TEST_P(MotorSQLEngine, WeekOfYearCountsSundayWeeksFromTheOneHoldingTheFirstOfJanuary)
{
    // 2026 starts on a Thursday, 2023 on a Sunday.
    const std::pair<const char *, int> cases[] = {{"2026-01-01", 1},  {"2026-01-03", 1}, {"2026-01-04", 2},
                                                  {"2026-12-31", 53}, {"2023-01-01", 1}, {"2023-01-07", 1},
                                                  {"2023-01-08", 2},  {"2024-12-31", 53}};
    // Weeks start on Sunday and week 1 holds 1 January. 2026 begins on a Thursday, so the 3rd (a
    // Saturday) is still week 1 and the 4th (a Sunday) starts week 2. 2023 begins on a Sunday, so
    // the 8th starts week 2.
    for (const auto &[date, week] : cases)
        EXPECT_EQ(scalar(m.WeekOfYear(QStringLiteral("'%1'").arg(QLatin1String(date)))).toInt(), week) << date;
    // An empty date text gives NULL rather than an error.
    EXPECT_TRUE(scalar(m.WeekOfYear(QStringLiteral("''"))).isNull());
}

TEST_P(MotorSQLEngine, SelectIntoMakesAScratchTableAndDropIfExistsIsQuietWhenAbsent)
{
    // Dropping first makes the test rerunnable, and shows that dropping an absent table does not
    // fail.
    Db().Execute(m.DropTableIfExists(QStringLiteral("Z_Lista1")));
    Db().Execute(
        m.SelectInto(QStringLiteral("Id, Nome"), QStringLiteral("Z_Lista1"), QStringLiteral("FROM Peca WHERE Id > 1")));
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM Z_Lista1")).toInt(), 2);
    // TableExists matches names without regard to case.
    EXPECT_TRUE(m.TableExists(Db(), QStringLiteral("z_lista1")));
    Db().Execute(m.DropTableIfExists(QStringLiteral("Z_Lista1")));
    EXPECT_FALSE(m.TableExists(Db(), QStringLiteral("Z_Lista1")));

    Db().Execute(QStringLiteral("CREATE VIEW V_Lista1 AS SELECT Id FROM Peca"));
    Db().Execute(m.DropViewIfExists(QStringLiteral("V_Lista1")));
    // The second drop finds no view and must stay quiet.
    Db().Execute(m.DropViewIfExists(QStringLiteral("V_Lista1")));
    EXPECT_FALSE(m.TableExists(Db(), QStringLiteral("V_Lista1")));
}

TEST_P(MotorSQLEngine, TempTableFromAQueryIsSeenByItsConnectionOnly)
{
    // The drop is given the engine's temporary name, which may differ from the plain name used in
    // the queries below.
    Db().Execute(m.DropTableIfExists(m.TempTableName(QStringLiteral("Z_Temp1"))));
    Db().Execute(m.SelectIntoTemp(QStringLiteral("Id, Nome"), QStringLiteral("Z_Temp1"),
                                  QStringLiteral("FROM Peca WHERE Id > 1")));
    Db().Execute(QStringLiteral("CREATE UNIQUE INDEX keyZ_Temp1 ON Z_Temp1 ( Id )"));
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM Z_Temp1")).toInt(), 2);
    // A second connection on the same database checks that the temporary table is private to each
    // connection.
    Connection other(ConnectionText());
    other.Open();
    // The same name on another connection is another table, with an index of the same name.
    other.Execute(m.SelectIntoTemp(QStringLiteral("Id"), QStringLiteral("Z_Temp1"), QStringLiteral("FROM Peca")));
    // Creating an index with the same name on the other connection's table must not clash with the
    // first one.
    other.Execute(QStringLiteral("CREATE UNIQUE INDEX keyZ_Temp1 ON Z_Temp1 ( Id )"));
    // The other connection copied all three rows while the first kept its two, so the tables are
    // separate.
    EXPECT_EQ(other.Scalar(QStringLiteral("SELECT COUNT(*) FROM Z_Temp1")).toInt(), 3);
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM Z_Temp1")).toInt(), 2);
}

TEST_P(MotorSQLEngine, NumberOrZeroReadsPlainNumbersAndGivesZeroForAnythingElse)
{
    // Accepted: surrounding blanks, a leading sign, and a single point or comma with digits on at
    // least one side. An exponent, letters, a second separator, inner blanks, a lone sign or
    // separator, a currency mark and a 20-digit value all give 0.
    const std::pair<const char *, double> cases[] = {{"12", 12},
                                                     {" 7 ", 7},
                                                     {"-3", -3},
                                                     {"+4", 4},
                                                     {"1.5", 1.5},
                                                     {"2,25", 2.25},
                                                     {".5", 0.5},
                                                     {"5.", 5},
                                                     {"1e5", 0},
                                                     {"12a", 0},
                                                     {"1.2.3", 0},
                                                     {"", 0},
                                                     {"   ", 0},
                                                     {"-", 0},
                                                     {".", 0},
                                                     {"1-2", 0},
                                                     {"$5", 0},
                                                     {"1 000", 0},
                                                     {"12345678901234567890", 0},
                                                     {"A12", 0}};
    for (const auto &[text, value] : cases)
        EXPECT_DOUBLE_EQ(scalar(m.NumberOrZero(QStringLiteral("X.T")) +
                                    QStringLiteral(" FROM (SELECT CAST(? AS VARCHAR(40)) AS T) AS X"),
                                {QString::fromLatin1(text)})
                             .toDouble(),
                         value)
            << text;
    // NULL gives 0 rather than NULL.
    EXPECT_DOUBLE_EQ(scalar(m.NumberOrZero(QStringLiteral("NULL"))).toDouble(), 0);
}

TEST_P(MotorSQLEngine, CaseInsensitiveComparisons)
{
    const QString count = QStringLiteral("SELECT COUNT(*) FROM Peca WHERE ");
    EXPECT_EQ(
        Db().Scalar(count + m.EqualsNoCase(QStringLiteral("Nome"), QStringLiteral("?")), {QStringLiteral("TAMPO")})
            .toInt(),
        1);
    // The pattern G% matches the lower-case gaveta.
    EXPECT_EQ(
        Db().Scalar(count + m.LikeNoCase(QStringLiteral("Nome"), QStringLiteral("?")), {QStringLiteral("G%")}).toInt(),
        1);
    // InNoCase builds as many placeholders as it is told. TAMPO and Gaveta match rows 1 and 3, and
    // x matches nothing, giving 2.
    EXPECT_EQ(Db().Scalar(count + m.InNoCase(QStringLiteral("Nome"), 3),
                          {QStringLiteral("TAMPO"), QStringLiteral("Gaveta"), QStringLiteral("x")})
                  .toInt(),
              2);
    // With zero values the condition matches no row and needs no parameters.
    EXPECT_EQ(Db().Scalar(count + m.InNoCase(QStringLiteral("Nome"), 0)).toInt(), 0);
}

TEST_P(MotorSQLEngine, ColumnProbesReadTheCatalogueAndNeverFailATransaction)
{
    // The probes run inside an open transaction, so any server error they raised would show up in
    // the UPDATE below.
    Db().BeginTrans();
    EXPECT_TRUE(m.ColumnExists(Db(), QStringLiteral("Peca"), QStringLiteral("nome")));
    EXPECT_TRUE(m.ColumnExists(Db(), QStringLiteral("PECA"), QStringLiteral("Data")));
    EXPECT_FALSE(m.ColumnExists(Db(), QStringLiteral("Peca"), QStringLiteral("DataExp")));
    EXPECT_FALSE(m.ColumnExists(Db(), QStringLiteral("NoSuchTable"), QStringLiteral("Id")));
    EXPECT_FALSE(m.TableExists(Db(), QStringLiteral("NoSuchTable")));
    // The transaction is still usable: nothing failed on the server.
    EXPECT_EQ(Db().Execute(QStringLiteral("UPDATE Peca SET Qtd = 9 WHERE Id = 1")), 1);
    Db().CommitTrans();
}

TEST_P(MotorSQLEngine, EveryColumnTypeTakesItsValues)
{
    // Each column name is followed by the engine's type text; Id is the identity column the insert
    // leaves out.
    const QStringList columns = {QStringLiteral("Id ") + m.ColumnTypeName(ColumnType::Identity),
                                 QStringLiteral("I ") + m.ColumnTypeName(ColumnType::Int),
                                 QStringLiteral("S ") + m.ColumnTypeName(ColumnType::SmallInt),
                                 QStringLiteral("M ") + m.ColumnTypeName(ColumnType::Money),
                                 QStringLiteral("F ") + m.ColumnTypeName(ColumnType::Float),
                                 QStringLiteral("T ") + m.ColumnTypeName(ColumnType::Text, 10),
                                 QStringLiteral("Me ") + m.ColumnTypeName(ColumnType::Memo),
                                 QStringLiteral("D ") + m.ColumnTypeName(ColumnType::Date),
                                 QStringLiteral("DT ") + m.ColumnTypeName(ColumnType::DateTime),
                                 QStringLiteral("B ") + m.ColumnTypeName(ColumnType::Blob)};
    Db().Execute(QStringLiteral("CREATE TABLE Tipos (%1)").arg(columns.join(QStringLiteral(", "))));
    const qint64 id = Db().InsertReturningId(
        QStringLiteral("INSERT INTO Tipos (I, S, M, F, T, Me, D, DT, B) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {2147483647, 32767, 1234.5678, 0.5, QStringLiteral("abcdefghij"), QString(5000, QLatin1Char('x')),
         QStringLiteral("2024-03-05"), QStringLiteral("2024-03-05 14:30:00"), QByteArray("\x00\x01\xff", 3)},
        QStringLiteral("Id"));
    const Recordset rs = Db().Query(QStringLiteral("SELECT * FROM Tipos WHERE Id = ?"), {id});
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Int(QStringLiteral("I")), 2147483647);
    EXPECT_EQ(rs.Int(QStringLiteral("S")), 32767);
    // Money and Float are read back as text, so their exact decimal form is compared.
    EXPECT_EQ(rs.Text(QStringLiteral("M")), QStringLiteral("1234.5678"));
    EXPECT_EQ(rs.Text(QStringLiteral("F")), QStringLiteral("0.5"));
    EXPECT_EQ(rs.Text(QStringLiteral("T")), QStringLiteral("abcdefghij"));
    EXPECT_EQ(rs.Text(QStringLiteral("Me")).size(), 5000);
    EXPECT_EQ(rs.Date(QStringLiteral("D")), QDate(2024, 3, 5));
    EXPECT_EQ(rs.Value(QStringLiteral("B")).toByteArray(), QByteArray("\x00\x01\xff", 3));
    // Text columns compare without regard to case, as on SQL Server.
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM Tipos WHERE ") +
                          m.EqualsNoCase(QStringLiteral("T"), QStringLiteral("'ABCDEFGHIJ'")))
                  .toInt(),
              1);
}

// Instantiates MotorSQLEngine once for each engine the fixture provides.
VORTA_INSTANTIATE_ENGINES(MotorSQLEngine);

} // namespace
