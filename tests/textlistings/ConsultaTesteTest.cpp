/*
 * Checks ExecutarSQLTeste on each engine the fixture instantiates. Any statement that writes is
 * refused with a DbError, whatever its case, leading blanks, stacking after a SELECT or wrapping
 * in a CTE. A plain SELECT returns its rows. In both cases no transaction is left open, so the
 * connection can still write afterwards.
 */
#include "EngineFixture.h"

#include "platform/db/DbError.h"
#include "textlistings/ConsultaTeste.h"

namespace {

class ConsultaTeste : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        Db().Execute(QStringLiteral("CREATE TABLE TL_T (A INT)"));
        Db().Execute(QStringLiteral("INSERT INTO TL_T (A) VALUES (1)"));
    }
    QString Estado()
    {
        // Joins the row count with the largest A, so "1/1" means the single seeded row is still
        // there with its value 1.
        return Db().Query(QStringLiteral("SELECT COUNT(*) AS N, MAX(A) AS M FROM TL_T")).Text(0) + QLatin1Char('/') +
            Db().Query(QStringLiteral("SELECT MAX(A) FROM TL_T")).Text(0);
    }
};

TEST_P(ConsultaTeste, NeverChangesTheDatabase)
{
    for (const char *sql : {"UPDATE TL_T SET A = 9", "  delete from TL_T", "SELECT 1; DELETE FROM TL_T",
                            "WITH d AS (DELETE FROM TL_T RETURNING A) SELECT * FROM d", "DROP TABLE TL_T",
                            "INSERT INTO TL_T (A) VALUES (5)"}) {
        EXPECT_THROW(ExecutarSQLTeste(Db(), QString::fromUtf8(sql)), DbError) << sql;
        // After each refusal no transaction may stay open, and the table must be as seeded.
        EXPECT_FALSE(Db().InTransaction()) << sql;
        EXPECT_EQ(Estado(), QStringLiteral("1/1")) << sql;
    }
}

TEST_P(ConsultaTeste, ShowsTheRowsOfASelectAndLeavesTheConnectionWritable)
{
    // A leading blank, lower case and a trailing semicolon are all accepted for a read.
    const Recordset rs = ExecutarSQLTeste(Db(), QStringLiteral(" select A from TL_T; "));
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Text(0), QStringLiteral("1"));
    EXPECT_FALSE(Db().InTransaction());
    // A write right after the read succeeds and shows in Estado, proving the read left the
    // connection usable for writes.
    Db().Execute(QStringLiteral("UPDATE TL_T SET A = 2"));
    EXPECT_EQ(Estado(), QStringLiteral("1/2"));
}

VORTA_INSTANTIATE_ENGINES(ConsultaTeste);

} // namespace
