/*
 * Tests clsControloLog, which writes audit rows into an InfoBase table through a connection it is
 * given, on every engine the fixture instantiates. OperationLogTest sets up a dialect for the
 * connection's engine and an operator provider that answers a different code from the log's own.
 * It then builds a log for "OP7", so each row's UserST shows which of the two the log used. The
 * tests check that the first call creates the table, and what each Log method writes into LocalST,
 * IdRefST, EstadoST, DescST, ObsST and ValorST. They also check that rows follow the caller's
 * transaction, and how a failure shows through Status and Message. DocumentOrdersLogTest seeds an
 * OrdemProducao table for the -2 case of LogOrdemProducao, which writes the document's row and
 * then one row per matching order. TearDown resets the provider so that later tests see the
 * default.
 */
#include "EngineFixture.h"
#include "QtPrinters.h"

#include "base/IdentitySchema.h"
#include "base/SchemaCatalogue.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "base/clsControloLog.h"
#include "base/cls2004MotorSQL.h"
#include "base/Cls2004DadosEmpresa.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/system/RuntimeError.h"

#include <QRegularExpression>

#include <functional>
#include <memory>
#include <type_traits>

namespace {

// A log without its connection cannot be made at all.
static_assert(!std::is_constructible_v<clsControloLog, const ContextoTrabalho &>);

// The exact text the log is expected to set when its connection is not open. It is compared whole,
// so any change to that wording breaks these tests.
const QString NoConnection = QStringLiteral("Ligação à Base dados não estabelecida(001).");

TEST(ControloLog, WithoutAnOpenConnectionNothingIsWritten)
{
    // The database path cannot exist, so the connection never opens; this test uses no engine
    // fixture and runs without one.
    Connection closed(QStringLiteral("Driver=SQLite3;Database=/nonexistent/plant.db"));
    clsControloLog log(closed, ContextoTrabalho {{}, QStringLiteral("OP7")});
    EXPECT_FALSE(log.LogDocFacturacao(3, 1, Currency(), QStringLiteral("ENCOMENDA")));
    EXPECT_FALSE(log.Status());
    EXPECT_EQ(log.Message(), NoConnection);

    // The message is cleared so that the next expectation proves LogOrdemProducao set it itself,
    // rather than leaving the first call's text in place.
    log.setMessage({});
    // -2 is the case that otherwise goes on to read the document's production orders; it stops at
    // the same connection check.
    EXPECT_FALSE(log.LogOrdemProducao(-2, 1, Currency(), {}, {}));
    EXPECT_EQ(log.Message(), NoConnection) << "the per-order rows are not tried either";
}

TEST(ControloLog, VersionReferenceDoesNotOverflowForLargeMinorVersions)
{
    // The expected values fit major*10000 + minor*1000 + revision: 2,5,3 gives 20000+5000+3 =
    // 25003. The third case gives 10000+40000+5 = 50005, which is above 32767, so the result must
    // be held wider than 16 bits.
    EXPECT_EQ(clsControloLog::VersionReference(0, 1, 0), 1000);
    EXPECT_EQ(clsControloLog::VersionReference(2, 5, 3), 25003);
    EXPECT_EQ(clsControloLog::VersionReference(1, 40, 5), 50005);
}

class OperationLogTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // When the base SetUp skipped the engine, nothing below may touch Db().
        if (IsSkipped())
            return;
        // The dialect gets the same engine kind as the connection, so its DDL and TableExists use
        // that engine's syntax.
        m_dialect.Iniciar(cls2004MotorSQL::KindFor(Db().Engine()));
        // The terminal has someone else logged in: the rows are the log's own operator's.
        DefineCodigoUtilizadorLog([] { return QStringLiteral("RUI"); });
        // The second field of the context, "OP7", is the value every test expects in UserST, never
        // the provider's "RUI".
        m_log = std::make_unique<clsControloLog>(Db(), ContextoTrabalho {{}, QStringLiteral("OP7")});
    }

    void TearDown() override
    {
        // An empty function removes the provider, so tests that run later get the default operator
        // again.
        DefineCodigoUtilizadorLog({});
        EngineTest::TearDown();
    }

    void create(const TableDef &table)
    {
        // Runs every statement the definition renders for the dialect: the table first, then its
        // indexes.
        for (const QString &s : table.CreateStatements(m_dialect))
            Db().Execute(s);
    }

    bool tableExists() { return m_dialect.TableExists(Db(), QStringLiteral("InfoBase")); }
    // Ordered by IdST, so row 0 is the earliest insert; the tests rely on the identity growing
    // with each insert.
    Recordset rows() { return Db().Query(QStringLiteral("SELECT * FROM InfoBase ORDER BY IdST")); }
    int rowCount() { return Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM InfoBase")).toInt(); }

    cls2004MotorSQL m_dialect;
    std::unique_ptr<clsControloLog> m_log;
};

TEST_P(OperationLogTest, FirstCallCreatesTheTableAndWritesItsRow)
{
    // The fixture's fresh database has no InfoBase, so the log has to create it.
    ASSERT_FALSE(tableExists());
    EXPECT_TRUE(m_log->LogDocFacturacao(3, 4711, Currency(), QStringLiteral("ENCOMENDA")));
    EXPECT_TRUE(m_log->Status());
    ASSERT_TRUE(tableExists());

    Recordset rs = rows();
    ASSERT_EQ(rs.RecordCount(), 1);
    // DataST must be text in yyyy-mm-dd form and HoraST hh:mm with no seconds; the failure output
    // prints the stored value.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$")).match(rs.Text("DataST")).hasMatch())
        << rs.Text("DataST").toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{2}:\\d{2}$")).match(rs.Text("HoraST")).hasMatch())
        << rs.Text("HoraST").toStdString();
    EXPECT_EQ(rs.Text("UserST"), QStringLiteral("OP7"));
    // LogDocFacturacao writes LocalST 1. A default Currency is stored as 0, and a method with no
    // observation argument leaves ObsST empty.
    EXPECT_EQ(rs.Int("LocalST"), 1);
    EXPECT_EQ(rs.Int("IdRefST"), 4711);
    EXPECT_EQ(rs.Int("EstadoST"), 3);
    EXPECT_EQ(rs.Text("DescST"), QStringLiteral("ENCOMENDA"));
    EXPECT_EQ(rs.Double("ValorST"), 0.0);
    EXPECT_EQ(rs.Text("ObsST"), QString());
    // Every column of the table is there, as other programs of the ERP read it.
    for (const TableDef &t = InfoBaseTable(); const ColumnDef &c : t.Columns())
        EXPECT_GE(rs.FieldIndex(c.name), 0) << c.name.toStdString();
}

// One row of the table-driven test: the call under test, and the column values that the newest
// InfoBase row must hold after it.
struct MethodCase
{
    const char *name;
    std::function<bool(clsControloLog &)> call;
    int local;
    int idRef;
    int estado;
    const char *desc;
    const char *obs;
    double valor;
};

TEST_P(OperationLogTest, EachMethodWritesItsKindOfRecord)
{
    // LogEspecial has no reference argument, and the expected IdRefST is built from the running
    // program's version.
    const ProgramVersion v = ProgramVersion::Current();
    const Currency amount(12.5);
    // LocalST runs 1 to 10, one code per method. LogEspecial stores ValorST 0 and the version
    // reference in place of a reference. LogBancario has no state argument and stores EstadoST 0.
    const std::vector<MethodCase> cases {
        {"LogDocFacturacao",
         [&](clsControloLog &l) { return l.LogDocFacturacao(8, 11, amount, QStringLiteral("PRODUÇÃO")); }, 1, 11, 8,
         "PRODUÇÃO", "", 12.5},
        {"LogDocCCorrente", [&](clsControloLog &l) { return l.LogDocCCorrente(2, 12, amount, QStringLiteral("CC")); },
         2, 12, 2, "CC", "", 12.5},
        {"LogTipoDocumento",
         [&](clsControloLog &l) {
             return l.LogTipoDocumento(1, 13, amount, QStringLiteral("TD"), QStringLiteral("o3"));
         },
         3, 13, 1, "TD", "o3", 12.5},
        {"LogCliente",
         [&](clsControloLog &l) { return l.LogCliente(4, 14, amount, QStringLiteral("CLI"), QStringLiteral("o4")); }, 4,
         14, 4, "CLI", "o4", 12.5},
        {"LogFornecedor",
         [&](clsControloLog &l) { return l.LogFornecedor(5, 15, amount, QStringLiteral("FOR"), QStringLiteral("o5")); },
         5, 15, 5, "FOR", "o5", 12.5},
        {"LogProduto",
         [&](clsControloLog &l) { return l.LogProduto(6, 16, amount, QStringLiteral("PRO"), QStringLiteral("o6")); }, 6,
         16, 6, "PRO", "o6", 12.5},
        {"LogEspecial",
         [&](clsControloLog &l) { return l.LogEspecial(-7, QStringLiteral("ESP"), QStringLiteral("o7")); }, 7,
         clsControloLog::VersionReference(v.major, v.minor, v.revision), -7, "ESP", "o7", 0.0},
        {"LogBancario",
         [&](clsControloLog &l) { return l.LogBancario(18, amount, QStringLiteral("BAN"), QStringLiteral("o8")); }, 8,
         18, 0, "BAN", "o8", 12.5},
        {"LogFTecnica",
         [&](clsControloLog &l) { return l.LogFTecnica(9, 19, amount, QStringLiteral("FT"), QStringLiteral("o9")); }, 9,
         19, 9, "FT", "o9", 12.5},
        {"LogOrdemProducao",
         [&](clsControloLog &l) {
             // A state other than -2 writes only this one row, with LocalST 10 and the description
             // unchanged.
             return l.LogOrdemProducao(3, 20, amount, QStringLiteral("ENTRADA EM PRODUÇÃO"), {});
         },
         10, 20, 3, "ENTRADA EM PRODUÇÃO", "", 12.5},
    };
    for (const MethodCase &c : cases) {
        SCOPED_TRACE(c.name);
        // ASSERT stops at the first failure, because the later cases read the newest row and would
        // otherwise compare against an older one.
        ASSERT_TRUE(c.call(*m_log)) << m_log->Message().toStdString();
        // The newest row is the one with the highest IdST.
        const Recordset rs =
            Db().Query(QStringLiteral("SELECT * FROM InfoBase WHERE IdST = (SELECT MAX(IdST) FROM InfoBase)"));
        EXPECT_EQ(rs.Int("LocalST"), c.local);
        EXPECT_EQ(rs.Int("IdRefST"), c.idRef);
        EXPECT_EQ(rs.Int("EstadoST"), c.estado);
        EXPECT_EQ(rs.Text("DescST"), QString::fromUtf8(c.desc));
        EXPECT_EQ(rs.Text("ObsST"), QString::fromUtf8(c.obs));
        EXPECT_DOUBLE_EQ(rs.Double("ValorST"), c.valor);
        EXPECT_EQ(rs.Text("UserST"), QStringLiteral("OP7"));
    }
    // Each call added exactly one row.
    EXPECT_EQ(rowCount(), int(cases.size()));
}

TEST_P(OperationLogTest, LogEspecialRefusesAnOperationBeyondSixteenBits)
{
    // 40000 is above the signed 16-bit maximum of 32767. The log is expected to throw before doing
    // anything, since the table is still missing afterwards.
    EXPECT_THROW(m_log->LogEspecial(40000, {}, {}), RuntimeError);
    EXPECT_FALSE(tableExists());
}

TEST_P(OperationLogTest, ApostrophesAreStoredAsAcuteAccentsAndNeverReachTheStatement)
{
    const QString hostile = QStringLiteral("O'Neil'); DROP TABLE InfoBase; --");
    // Both the description and the observation contain apostrophes.
    ASSERT_TRUE(m_log->LogCliente(1, 2, Currency(), QStringLiteral("D'Ávila"), hostile))
        << m_log->Message().toStdString();
    const Recordset rs = rows();
    // Each apostrophe is stored as an acute accent, and the rest of the text is kept whole. The
    // table survives, so the DROP in the text never ran.
    EXPECT_EQ(rs.Text("DescST"), QStringLiteral("D´Ávila"));
    EXPECT_EQ(rs.Text("ObsST"), QStringLiteral("O´Neil´); DROP TABLE InfoBase; --"));
}

TEST_P(OperationLogTest, RowsRollBackWithTheCallersTransaction)
{
    {
        Transaction t(Db());
        // The table does not exist yet, so it is created inside the caller's transaction.
        ASSERT_TRUE(m_log->LogDocFacturacao(3, 1, Currency(), QStringLiteral("ENCOMENDA")));
        // The caller's transaction is still usable after the table was created in it.
        EXPECT_EQ(rowCount(), 1);
        t.Rollback();
    }
    // The expectation relies on the table's DDL being undone by the rollback on each tested
    // engine.
    EXPECT_FALSE(tableExists()) << "the table made inside the rolled-back transaction is gone too";

    // This time the table is made outside any transaction, so the next block tests only the row.
    create(InfoBaseTable());
    {
        Transaction t(Db());
        ASSERT_TRUE(m_log->LogDocFacturacao(3, 1, Currency(), QStringLiteral("ENCOMENDA")));
    }
    EXPECT_EQ(rowCount(), 0) << "an uncommitted transaction takes the row with it";
}

// The table's existence is remembered per connection only once it was found, never when it
// was made inside a transaction that may still roll back.
TEST_P(OperationLogTest, TableMadeInARolledBackTransactionIsMadeAgainOnTheSameConnection)
{
    // Two rounds, each creating the table inside a transaction that is then rolled back. The calls
    // after the loop must still find the table missing and create it again.
    for (int i = 0; i < 2; ++i) {
        Transaction t(Db());
        ASSERT_TRUE(m_log->LogDocFacturacao(3, 1, Currency(), QStringLiteral("ENCOMENDA")));
        t.Rollback();
    }
    EXPECT_TRUE(m_log->LogDocFacturacao(3, 2, Currency(), QStringLiteral("ENCOMENDA")))
        << m_log->Message().toStdString();
    EXPECT_TRUE(m_log->LogDocFacturacao(3, 3, Currency(), QStringLiteral("ENCOMENDA")))
        << m_log->Message().toStdString();
    // Only the two rows written outside a transaction remain.
    EXPECT_EQ(rowCount(), 2);

    // Dropped by someone else while the connection lives: the next connection finds out.
    Db().Execute(QStringLiteral("DROP TABLE InfoBase"));
    // Closing and reopening the same object counts as a new connection. The call below succeeds
    // only if the log looks for the table again and recreates it.
    Db().Close();
    Db().Open();
    EXPECT_TRUE(m_log->LogDocFacturacao(3, 4, Currency(), QStringLiteral("ENCOMENDA")))
        << m_log->Message().toStdString();
}

TEST_P(OperationLogTest, RowsCommitWithTheCallersTransaction)
{
    // The caller's own table, used to show that the caller's rows and the log's rows commit
    // together.
    Db().Execute(QStringLiteral("CREATE TABLE Work (Id INT)"));
    {
        Transaction t(Db());
        Db().Execute(QStringLiteral("INSERT INTO Work (Id) VALUES (1)"));
        // The log rows are written between the caller's statements, in the same transaction.
        ASSERT_TRUE(m_log->LogOrdemProducao(5, 9, Currency(), QStringLiteral("NOVO ESTADO"), {}));
        ASSERT_TRUE(m_log->LogOrdemProducao(6, 9, Currency(), QStringLiteral("NOVO ESTADO"), {}));
        Db().Execute(QStringLiteral("INSERT INTO Work (Id) VALUES (2)"));
        t.Commit();
    }
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM Work")).toInt(), 2);
    const Recordset rs = rows();
    ASSERT_EQ(rs.RecordCount(), 2);
    // The first row by IdST is the state-5 call. At reads row 1 directly, and that row's IdST must
    // be higher.
    EXPECT_EQ(rs.Int("EstadoST"), 5);
    EXPECT_LT(rs.Int("IdST"), rs.At(1, rs.FieldIndex(QStringLiteral("IdST"))).toInt());
}

TEST_P(OperationLogTest, ABrokenTableGivesTheErrorAfterOneAttempt)
{
    // An InfoBase of another shape: the table exists, so nothing is created, and the insert fails.
    Db().Execute(QStringLiteral("CREATE TABLE InfoBase (IdST INT, DataST VARCHAR(10))"));
    // The log reports the insert's failure through both the result and Status.
    EXPECT_FALSE(m_log->LogDocFacturacao(3, 1, Currency(), QStringLiteral("ENCOMENDA")));
    EXPECT_FALSE(m_log->Status());
    // The message carries a fixed prefix, followed by the text the engine gave.
    EXPECT_TRUE(m_log->Message().startsWith(QStringLiteral("INFO(001):"))) << m_log->Message().toStdString();
    EXPECT_GT(m_log->Message().size(), QStringLiteral("INFO(001):").size()) << "the engine's reason follows";

    // The next call reports afresh.
    m_log->setMessage({});
    // A second call with empty texts tries the insert again and fails the same way.
    EXPECT_FALSE(m_log->LogCliente(1, 1, Currency(), {}, {}));
    EXPECT_TRUE(m_log->Message().startsWith(QStringLiteral("INFO(001):")));
}

class DocumentOrdersLogTest : public OperationLogTest
{
protected:
    void SetUp() override
    {
        OperationLogTest::SetUp();
        if (IsSkipped())
            return;
        // Creates OrdemProducao from the catalogue's definition.
        create(OrdemProducaoLogColumnsTable());
        const QString insert = QStringLiteral(
            "INSERT INTO OrdemProducao (IdOrdem, EstadoOrdem, TipodestOrdem, IdEntidade) VALUES (?, ?, ?, ?)");
        // Orders 101 and 102 are the only ones with both IdEntidade 77 and TipodestOrdem 2. The
        // rows below differ in one of those two columns, so the expected result shows the log
        // filters on both.
        Db().Execute(insert, {101, 3, 2, 77});
        Db().Execute(insert, {102, 4, 2, 77});
        Db().Execute(insert, {103, 5, 1, 77}); // owned by something else with the same id
        Db().Execute(insert, {104, 6, 2, 78}); // another document
    }
};

TEST_P(DocumentOrdersLogTest, MinusTwoAddsOneRowPerProductionOrderOfTheDocument)
{
    // The call expects three rows: first the document's own row, then one for each of the two
    // matching orders.
    ASSERT_TRUE(m_log->LogOrdemProducao(-2, 77, Currency(), QStringLiteral("ENVIAR"), {}))
        << m_log->Message().toStdString();
    Recordset rs = rows();
    ASSERT_EQ(rs.RecordCount(), 3);
    // The document's row has LocalST 10, IdRefST set to the document, and EstadoST -2.
    EXPECT_EQ(rs.Int("LocalST"), 10);
    EXPECT_EQ(rs.Int("IdRefST"), 77);
    EXPECT_EQ(rs.Int("EstadoST"), -2);
    struct Expected
    {
        int idOrdem;
        int estado;
    };
    // Each per-order row carries the order's own EstadoOrdem rather than the -2 passed in.
    const Expected expected[] = {{101, 3}, {102, 4}};
    for (const Expected &e : expected) {
        rs.MoveNext();
        SCOPED_TRACE(e.idOrdem);
        // Per-order rows have LocalST -2 and IdRefST set to the order, and " PRODUÇÃO" is appended
        // to their description.
        EXPECT_EQ(rs.Int("LocalST"), -2);
        EXPECT_EQ(rs.Int("IdRefST"), e.idOrdem);
        EXPECT_EQ(rs.Int("EstadoST"), e.estado);
        EXPECT_EQ(rs.Text("DescST"), QStringLiteral("ENVIAR PRODUÇÃO"));
        EXPECT_EQ(rs.Text("UserST"), QStringLiteral("OP7"));
        EXPECT_EQ(rs.Text("ObsST"), QString());
        EXPECT_EQ(rs.Text("HoraST").size(), 5);
    }
}

TEST_P(DocumentOrdersLogTest, MinusTwoForADocumentWithoutOrdersAnswersFalseAfterItsOwnRow)
{
    // Document 99 has no orders, so the result is false even though the document's row was
    // written.
    EXPECT_FALSE(m_log->LogOrdemProducao(-2, 99, Currency(), QStringLiteral("ENVIAR"), {}));
    EXPECT_EQ(m_log->Message(), QStringLiteral("LOG:Não foram encontradas ordens para o documento"));
    EXPECT_TRUE(m_log->Status()) << "the document's own row was written";
    // Only the document's row is in the table.
    EXPECT_EQ(rowCount(), 1);
}

TEST_P(DocumentOrdersLogTest, MinusTwoWithoutTheOrdersTableGivesTheDocumentProductionError)
{
    Db().Execute(QStringLiteral("DROP TABLE OrdemProducao"));
    // Without the orders table, the message carries its own prefix, different from the insert
    // failure's.
    EXPECT_FALSE(m_log->LogOrdemProducao(-2, 77, Currency(), QStringLiteral("ENVIAR"), {}));
    EXPECT_TRUE(m_log->Message().startsWith(QStringLiteral("(ER) LOG DOC PROD:"))) << m_log->Message().toStdString();
}

TEST_P(DocumentOrdersLogTest, MinusTwoIsNotReportedAsSuccessWhenTheDocumentsOwnRowFails)
{
    // A table that takes the per-order rows (LocalST -2) but refuses the document's own row.
    Db().Execute(QStringLiteral("CREATE TABLE InfoBase (IdST INT, DataST VARCHAR(10), UserST VARCHAR(10), "
                                "HoraST VARCHAR(10), LocalST SMALLINT CHECK (LocalST <> 10), IdRefST INT, "
                                "DescST VARCHAR(50), EstadoST SMALLINT, ValorST NUMERIC(19,4), ObsST VARCHAR(250))"));
    // The CHECK refuses LocalST 10, so the document's row fails. The call reports the insert error
    // and leaves no per-order rows behind either.
    EXPECT_FALSE(m_log->LogOrdemProducao(-2, 77, Currency(), QStringLiteral("ENVIAR"), {}));
    EXPECT_TRUE(m_log->Message().startsWith(QStringLiteral("INFO(001):"))) << m_log->Message().toStdString();
    EXPECT_EQ(rowCount(), 0);
}

// Runs each fixture's tests once per engine the fixture provides.
VORTA_INSTANTIATE_ENGINES(OperationLogTest);
VORTA_INSTANTIATE_ENGINES(DocumentOrdersLogTest);

} // namespace
