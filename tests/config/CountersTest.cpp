/*
 * Tests the counters that ConfigBase draws from the database, once for each database engine,
 * through the EngineTest fixture. The counters are the listing number NumMapa in ConfigBase row 1
 * and the export number kept under the EXPNUM key of ConfigParam. SetUp builds the config tables
 * and points a ConfigBase at the fixture's connection, and each test then drives a counter through
 * its edge cases. Two tests draw from two threads, each with its own connection, to show that no
 * number is handed out twice. The file also checks TrocaDataSource on connection texts, that each
 * table-name variable holds its table, and the month, year and index checks of cls2004ListaCfg.
 */
#include "EngineFixture.h"
#include "QtPrinters.h"
#include "ScriptedPrompter.h"

#include "base/SchemaCatalogue.h"
#include "base/cls2004MotorSQL.h"
#include "config/ConfigBase.h"
#include "config/ConfigSchema.h"
#include "config/Tarvo2004Rotinas.h"
#include "config/cls2004ListaCfg.h"
#include "platform/system/Clock.h"
#include "platform/system/RuntimeError.h"

#include <QSet>

#include <thread>
#include <type_traits>

namespace {

// Fixture for the engine-parameterised counter tests; each test starts from freshly created config
// tables that hold no rows.
class ConfigCounters : public EngineTest
{
protected:
    // The base SetUp runs first because it provides Db() and ConnectionText(); when the fixture
    // marks the engine as skipped, SetUp returns before touching the database.
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        cls2004MotorSQL m;
        // The SQL helper is started for the fixture's engine kind, and Create uses it to build the
        // config tables for that engine.
        m.Iniciar(cls2004MotorSQL::KindFor(Db().Engine()));
        SchemaCatalogue c;
        AddConfigTables(c);
        c.Create(Db(), m);
        // cfg only receives the connection text; the counter calls without an argument draw
        // through it, while the calls that take Db() use the fixture's open connection.
        cfg.setAdoConnection(ConnectionText());
    }
    // Reads the stored listing counter straight from row 1, without cfg, so a test can see what
    // NumSeqMapa left in the table.
    QVariant NumMapa() { return Db().Scalar(QStringLiteral("SELECT NumMapa FROM ConfigBase WHERE IdConf = 1")); }

    // Collects the prompts raised while a test runs; tests read Count and the asked entries from
    // it.
    ScriptedPrompter prompter;
    ConfigBase cfg;
};

// NumSeqMapa returns the stored value plus one and writes it back, so 41 gives 42 both as the
// result and in the row. A NULL counts as 0, so the next draw gives 1 and stores 1.
TEST_P(ConfigCounters, NumSeqMapaRaisesTheStoredNumber)
{
    Db().Execute(QStringLiteral("INSERT INTO ConfigBase (IdConf, NumMapa) VALUES (1, 41)"));
    EXPECT_EQ(cfg.NumSeqMapa(), 42);
    EXPECT_EQ(NumMapa().toInt(), 42);
    Db().Execute(QStringLiteral("UPDATE ConfigBase SET NumMapa = NULL"));
    EXPECT_EQ(cfg.NumSeqMapa(), 1);
    EXPECT_EQ(NumMapa().toInt(), 1);
}

// With no row 1 the draw still answers 1 but inserts nothing, so a second call again gives 1 and
// the table stays empty.
TEST_P(ConfigCounters, NumSeqMapaWithoutTheRowGivesOneAndStoresNothing)
{
    EXPECT_EQ(cfg.NumSeqMapa(), 1);
    EXPECT_EQ(cfg.NumSeqMapa(), 1);
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM ConfigBase")).toInt(), 0);
}

// 2147483647 is the largest 32-bit signed value, so one more cannot be stored. The draw is
// expected to give 0, raise exactly one TouchMessage with code 16, and leave the stored value as
// it was.
TEST_P(ConfigCounters, NumSeqMapaAtTheMaximumShowsTheMessageAndGivesZero)
{
    Db().Execute(QStringLiteral("INSERT INTO ConfigBase (IdConf, NumMapa) VALUES (1, 2147483647)"));
    EXPECT_EQ(cfg.NumSeqMapa(), 0);
    ASSERT_EQ(prompter.Count(QStringLiteral("TouchMessage")), 1);
    // Only the start of the message is fixed, up to its first carriage return.
    EXPECT_TRUE(prompter.asked.at(0).message.startsWith(QStringLiteral("Número sequêncial da Listagem incorrecto.\r")));
    EXPECT_EQ(prompter.asked.at(0).code, 16);
    EXPECT_EQ(NumMapa().toLongLong(), 2147483647LL) << "the failed raise was rolled back";
}

// Two terminals drawing at the same time never receive the same number.
TEST_P(ConfigCounters, TwoTerminalsNeverDrawTheSameNumber)
{
    // Starting from 0, the 200 draws across both threads must give 200 distinct values, none of
    // them 0, and leave 200 stored.
    Db().Execute(QStringLiteral("INSERT INTO ConfigBase (IdConf, NumMapa) VALUES (1, 0)"));
    constexpr int PerTerminal = 100;
    std::vector<qint32> a, b;
    const QString text = ConnectionText();
    // Each thread opens its own Connection from the text, so the two threads draw in separate
    // database sessions; the static NumSeqMapa overload takes that connection instead of a
    // ConfigBase.
    const auto draw = [&text](std::vector<qint32> &out) {
        Connection db(text);
        db.Open();
        for (int i = 0; i < PerTerminal; ++i)
            out.push_back(ConfigBase::NumSeqMapa(db));
    };
    // std::ref makes each thread fill the caller's vector; std::thread otherwise passes a copy,
    // which cannot bind to the lambda's non-const reference.
    std::thread t1(draw, std::ref(a));
    std::thread t2(draw, std::ref(b));
    t1.join();
    t2.join();
    // A number drawn twice would collapse into one set entry, so a size of exactly 200 shows there
    // were no duplicates.
    QSet<qint32> all;
    for (qint32 n : a)
        all.insert(n);
    for (qint32 n : b)
        all.insert(n);
    EXPECT_EQ(all.size(), 2 * PerTerminal);
    EXPECT_FALSE(all.contains(0));
    EXPECT_EQ(NumMapa().toInt(), 2 * PerTerminal);
}

// GetNumExport gives 1 when the EXPNUM row is absent, and PutNumExport then fails. Once the row
// holds 7, PutNumExport succeeds only while the row still holds the value last read; it moves the
// row to 8 and keeps 7 in ExportNum, so an immediate second call fails.
TEST_P(ConfigCounters, ExportCounterCompareAndSet)
{
    EXPECT_EQ(cfg.GetNumExport(Db()), 1) << "no EXPNUM row";
    EXPECT_FALSE(cfg.PutNumExport(Db()));

    Db().Execute(QStringLiteral("INSERT INTO ConfigParam (FieldCFG, ValueCFG) VALUES ('EXPNUM', '7')"));
    EXPECT_EQ(cfg.GetNumExport(Db()), 7);
    EXPECT_TRUE(cfg.PutNumExport(Db()));
    EXPECT_EQ(cfg.ExportNum(), 7);
    EXPECT_FALSE(cfg.PutNumExport(Db())) << "the row moved on to 8";

    // A stored '07' is read back as 7, yet PutNumExport still refuses it.
    Db().Execute(QStringLiteral("UPDATE ConfigParam SET ValueCFG = '07' WHERE FieldCFG = 'EXPNUM'"));
    EXPECT_EQ(cfg.GetNumExport(Db()), 7);
    EXPECT_FALSE(cfg.PutNumExport(Db()));
}

TEST_P(ConfigCounters, ExportCounterNextNumberIsOneStep)
{
    // ProximoNumExport creates the EXPNUM row on first use and returns 1, then steps by one and
    // copies each value into ExportNum.
    EXPECT_EQ(cfg.ProximoNumExport(Db()), 1) << "the row is created";
    EXPECT_EQ(cfg.ProximoNumExport(Db()), 2);
    EXPECT_EQ(cfg.ExportNum(), 2);
    // Inside the caller's transaction, undone with it.
    Db().BeginTrans();
    EXPECT_EQ(cfg.ProximoNumExport(Db()), 3);
    // The step to 3 ran inside the caller's transaction, so rolling back undoes it and the next
    // call hands out 3 again.
    Db().RollbackTrans();
    EXPECT_EQ(cfg.ProximoNumExport(Db()), 3);

    std::vector<qint32> a, b;
    const QString text = ConnectionText();
    // Each thread has its own ConfigBase as well as its own connection, so the threads share no
    // object state; 100 distinct values from 50 draws each means no number was repeated.
    const auto draw = [&text](std::vector<qint32> &out) {
        Connection db(text);
        db.Open();
        ConfigBase own;
        for (int i = 0; i < 50; ++i)
            out.push_back(own.ProximoNumExport(db));
    };
    std::thread t1(draw, std::ref(a));
    std::thread t2(draw, std::ref(b));
    t1.join();
    t2.join();
    // The QSet range constructor and unite gather both threads' results, so a shared value would
    // show as a smaller size.
    QSet<qint32> all(a.begin(), a.end());
    all.unite(QSet<qint32>(b.begin(), b.end()));
    EXPECT_EQ(all.size(), 100);
}

// Instantiates the parameterised ConfigCounters tests; in gtest, TEST_P suites run only once they
// are instantiated.
VORTA_INSTANTIATE_ENGINES(ConfigCounters);

// One TrocaDataSource case: the test name, the connection text, the new source, and the text
// expected back.
struct SourceCase
{
    const char *name;
    const char *text;
    const char *source;
    const char *expected;
};

class ConfigTrocaDataSource : public ::testing::TestWithParam<SourceCase>
{
};

// TrocaDataSource swaps the value of the Data Source item, which is matched in any case and
// written back as "Data Source". Per the cases, when that item is last with no closing semicolon,
// or is absent, the result is an empty string rather than the input.
TEST_P(ConfigTrocaDataSource, ReplacesTheDataSourceItem)
{
    const SourceCase &c = GetParam();
    EXPECT_EQ(ConfigBase::TrocaDataSource(QString::fromUtf8(c.text), QString::fromUtf8(c.source)),
              QString::fromUtf8(c.expected));
}

// The lambda turns each case's name into the test-name suffix, which gtest requires to contain
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigTrocaDataSource,
    ::testing::Values(SourceCase {"Middle", "Provider=SQLOLEDB;Data Source=SRV1;Initial Catalog=ERP", "SRV2",
                                  "Provider=SQLOLEDB;Data Source=SRV2;Initial Catalog=ERP"},
                      SourceCase {"LowerCaseItem", "Provider=SQLOLEDB;data source=SRV1;", "SRV2",
                                  "Provider=SQLOLEDB;Data Source=SRV2;"},
                      SourceCase {"LastWithoutSemicolon", "Provider=SQLOLEDB;Data Source=SRV1", "SRV2", ""},
                      SourceCase {"NoItem", "Driver=PostgreSQL;Server=h;Database=erp", "SRV2", ""}),
    [](const auto &p) { return std::string(p.param.name); });

// Each TbX variable must hold the table name X: the loop prefixes "Tb" to the value and compares
// the result with the variable's own spelled name. TbTabDescontos2 is the one exception, holding
// the same table as TbTabDescontos.
TEST(ConfigTableNames, EveryVariableHoldsItsTable)
{
    // Nothing can change a table's name once the program runs.
    static_assert(std::is_const_v<decltype(TbProduto)> && std::is_const_v<decltype(TbConcessionarioMarca)>);
    EXPECT_EQ(TbProduto, QStringLiteral("Produto"));
    EXPECT_EQ(TbOrdemFase_In, QStringLiteral("OrdemFase_In"));
    EXPECT_EQ(TbTabDescontos, QStringLiteral("TabDescontos"));
    EXPECT_EQ(TbTabDescontos2, QStringLiteral("TabDescontos"));
    struct Constante
    {
        const char *nome;
        const QString *valor;
    };
// CONSTANTE(x) pairs #x, the variable's name as written, with &x, its address, so the name and the
// value checked always come from the same variable.
#define CONSTANTE(x)                                                                                                   \
    Constante                                                                                                          \
    {                                                                                                                  \
#x, &x                                                                                                         \
    }
    // The list is kept by hand; a table variable left out here is simply not checked.
    const Constante constantes[] = {CONSTANTE(TbDocumento),
                                    CONSTANTE(TbAutoProcessa),
                                    CONSTANTE(TbTipoDocumento),
                                    CONSTANTE(TbMapaImpressao),
                                    CONSTANTE(TbTipoProduto),
                                    CONSTANTE(TbTabDescontos),
                                    CONSTANTE(TbTabDescontos2),
                                    CONSTANTE(TbFamilia),
                                    CONSTANTE(TbProduto),
                                    CONSTANTE(TbTipoIva),
                                    CONSTANTE(TbTipoBanco),
                                    CONSTANTE(TbPaises),
                                    CONSTANTE(TbFornecedorProduto),
                                    CONSTANTE(TbEncomenda),
                                    CONSTANTE(TbLinhaDocumento),
                                    CONSTANTE(TbMovimento),
                                    CONSTANTE(TbProcessa),
                                    CONSTANTE(TbLiquidaCC),
                                    CONSTANTE(TbCliente),
                                    CONSTANTE(TbClienteContacto),
                                    CONSTANTE(TbFornecedor),
                                    CONSTANTE(TbFornecedorContacto),
                                    CONSTANTE(TbFornecedorCompra),
                                    CONSTANTE(TbModoPagamento),
                                    CONSTANTE(TbTipoCliente),
                                    CONSTANTE(TbPessoa),
                                    CONSTANTE(TbCCorrente),
                                    CONSTANTE(TbDescViaDoc),
                                    CONSTANTE(TbControloVia),
                                    CONSTANTE(TbControloLinha),
                                    CONSTANTE(TbLayout),
                                    CONSTANTE(TbEntidade),
                                    CONSTANTE(TbZona),
                                    CONSTANTE(TbProdutoLinear),
                                    CONSTANTE(TbMoeda),
                                    CONSTANTE(TbArmazem),
                                    CONSTANTE(TbVendedor),
                                    CONSTANTE(TbComissoes),
                                    CONSTANTE(TbGrupoVendedores),
                                    CONSTANTE(TbArmProd),
                                    CONSTANTE(TbFamiliaDesconto),
                                    CONSTANTE(TbClienteDesconto),
                                    CONSTANTE(TbTipoClienteDesconto),
                                    CONSTANTE(TbContabanco),
                                    CONSTANTE(TbMovimentoContaB),
                                    CONSTANTE(TbTipoPagamento),
                                    CONSTANTE(TbTipoConta),
                                    CONSTANTE(TbCCusto),
                                    CONSTANTE(TbCategoria),
                                    CONSTANTE(TbTipoLinhaCC),
                                    CONSTANTE(TbLinhaCCorrente),
                                    CONSTANTE(TbReservas),
                                    CONSTANTE(TbVendedorVendas),
                                    CONSTANTE(TbCCorrenteVendedor),
                                    CONSTANTE(TbPeriodo),
                                    CONSTANTE(TbEncomendaProduto),
                                    CONSTANTE(TbFolhaFase),
                                    CONSTANTE(TbFolhaFase_Equip),
                                    CONSTANTE(TbFolhaFase_In),
                                    CONSTANTE(TbFolhaFase_Out),
                                    CONSTANTE(TbFolhaFase_Pessoa),
                                    CONSTANTE(TbFolhaSaidas_Finais),
                                    CONSTANTE(TbFolhaProducao),
                                    CONSTANTE(TbOrdemFase),
                                    CONSTANTE(TbOrdemFase_Equip),
                                    CONSTANTE(TbOrdemFase_In),
                                    CONSTANTE(TbOrdemFase_Out),
                                    CONSTANTE(TbOrdemFase_Pessoa),
                                    CONSTANTE(TbOrdemSaidas_Finais),
                                    CONSTANTE(TbOrdemProducao),
                                    CONSTANTE(TbTipoEquipamento),
                                    CONSTANTE(TbEquipamento),
                                    CONSTANTE(TbTipoPessoa),
                                    CONSTANTE(TbMercado),
                                    CONSTANTE(TbRHumanos),
                                    CONSTANTE(TbHumidade),
                                    CONSTANTE(TbDescontoDoc),
                                    CONSTANTE(TbDocumentoDesconto),
                                    CONSTANTE(TbMarca),
                                    CONSTANTE(TbHistoria),
                                    CONSTANTE(TbTipoHistoria),
                                    CONSTANTE(TbTipoContacto),
                                    CONSTANTE(TbTipoAssistencia),
                                    CONSTANTE(TbConcessionarioAssistencia),
                                    CONSTANTE(TbConcessionarioZona),
                                    CONSTANTE(TbConcessionarioMarca)};
#undef CONSTANTE
    for (const Constante &c : constantes) {
        const QString var = QString::fromLatin1(c.nome);
        // Skipped because its name does not follow the Tb-plus-table rule.
        if (var == QLatin1String("TbTabDescontos2"))
            continue;
        EXPECT_EQ(QStringLiteral("Tb") + *c.valor, var);
    }
}

TEST(ConfigListaCfg, MonthAndYearOfTheStartAndCheckedIndexes)
{
    // The clock is fixed only while cls2004ListaCfg is built, so MesActual and AnoActual are taken
    // at construction: 5 March 2011 gives "3", with no leading zero, and "2011".
    Clock::SetSource([] { return QDateTime(QDate(2011, 3, 5), QTime(10, 0)); });
    cls2004ListaCfg lista;
    // Resetting with an empty function straight away keeps the fixed time from reaching the checks
    // below or other tests.
    Clock::SetSource({});
    EXPECT_EQ(lista.MesActual(), QStringLiteral("3"));
    EXPECT_EQ(lista.AnoActual(), QStringLiteral("2011"));
    EXPECT_EQ(lista.ProdutoSt(0), QString());
    // ProdutoSt accepts index 0 but throws RuntimeError at 5, while ClienteSt accepts 5 and throws
    // at 6, so the two lists have different bounds.
    EXPECT_THROW(lista.ProdutoSt(5), RuntimeError);
    EXPECT_THROW(lista.ClienteSt(6), RuntimeError);
    lista.setClienteSt(5, QStringLiteral("Zona"));
    EXPECT_EQ(lista.ClienteSt(5), QStringLiteral("Zona"));
}

} // namespace
