// The stock poster object: the movement-kind rule, its properties, result lists, the
// error text and the prepared commands.

#include "EngineFixture.h"

#include "base/SchemaCatalogue.h"
#include "base/cls2004MotorSQL.h"
#include "config/Tarvo2004Rotinas.h"
#include "documents/DocumentSchema.h"
#include "platform/db/DbError.h"
#include "stock/StockSchema.h"
#include "stock/clsMoveStock.h"
#include "config/cls2004UserTarvo.h"

namespace {

// --- Movement kind ------------------------------------------------------------------------

struct CasoModo
{
    // Entity kind, stock operation and requisition kind as a document type gives them, and the
    // movement kind the rule must return; -1 is the kind that posts nothing.
    qint16 entidade, operacao, requisicao, modo;
};

// Google Test calls this to name a failing parameter; the expected kind is left out because the
// assertion already prints it.
void PrintTo(const CasoModo &c, std::ostream *os)
{
    *os << "entity " << c.entidade << " operation " << c.operacao << " requisition " << c.requisicao;
}

// Each row of the table below runs as its own test.
class ModoMovimento : public ::testing::TestWithParam<CasoModo>
{
};

TEST_P(ModoMovimento, FollowsTheTable)
{
    const CasoModo c = GetParam();
    // The static rule takes entity, operation and requisition and returns a result whose modo
    // field is the kind.
    EXPECT_EQ(clsMoveStock::DeterminaModoMovimento(c.entidade, c.operacao, c.requisicao).modo, c.modo);
    // The setters reach the same kind whatever order they are called in.
    // The current line's properties need no database.
    Connection notOpen {QString()};
    // The connection is never opened, so any setter or getter that reached the database would fail
    // here.
    clsMoveStock m(notOpen, ContextoTrabalho {});
    // The setters run in the opposite order to the static rule's arguments, so the kind must be
    // worked out again on each setter and not fixed by whichever came first.
    m.setRequisicao(c.requisicao);
    m.setOperacao(c.operacao);
    m.setTipoEntidade(c.entidade);
    EXPECT_EQ(m.ModoMovimento(), c.modo);
}

// Rows are {entity, operation, requisition, expected kind}. For suppliers under operation 5 the
// requisition picks the kind: 1, 2 and 3 give 13, 14 and 15, 4 and 7 give 0, and 0 gives -1. Under
// operations 0, 10 and 12 it is ignored: {2, 0, 3} still gives 1.
INSTANTIATE_TEST_SUITE_P(
    Tabela, ModoMovimento,
    ::testing::Values(
        // internal documents
        CasoModo {0, 0, 0, 2}, CasoModo {0, 3, 0, 8}, CasoModo {0, 4, 0, 9}, CasoModo {0, 10, 2, 5},
        CasoModo {0, 12, 0, 12}, CasoModo {0, 13, 0, 7}, CasoModo {0, 16, 0, -1},
        // customers
        CasoModo {1, 0, 0, 6}, CasoModo {1, 10, 0, 4}, CasoModo {1, 12, 0, 10}, CasoModo {1, 16, 0, 16},
        CasoModo {1, 4, 0, -1},
        // suppliers: the requisition kind counts only for other operations
        CasoModo {2, 0, 3, 1}, CasoModo {2, 10, 2, 3}, CasoModo {2, 12, 0, 11}, CasoModo {2, 16, 0, 16},
        CasoModo {2, 5, 1, 13}, CasoModo {2, 5, 2, 14}, CasoModo {2, 5, 3, 15}, CasoModo {2, 5, 4, 0},
        CasoModo {2, 5, 7, 0}, CasoModo {2, 5, 0, -1}, CasoModo {2, -1, -1, -1},
        // warehouses
        CasoModo {3, 4, 0, 9}, CasoModo {3, 0, 0, 0}, CasoModo {3, 10, 0, 0},
        // production orders and works
        CasoModo {4, 0, 0, 2}, CasoModo {4, 10, 0, 5}, CasoModo {4, 12, 0, 12}, CasoModo {4, 3, 0, -1},
        CasoModo {5, 0, 0, 2}, CasoModo {5, 10, 0, 5}, CasoModo {5, 12, 0, 12}, CasoModo {5, 4, 0, -1},
        // any other entity kind
        CasoModo {6, 0, 0, -1}, CasoModo {6, 10, 0, -1}, CasoModo {-1, 0, 0, -1}),
    [](const ::testing::TestParamInfo<CasoModo> &p) {
        // A test name may hold only letters, digits and underscores, so a minus becomes "m": -1 is
        // written "m1". The name leaves out the expected kind, so the entity, operation and
        // requisition triple must stay unique across rows.
        const auto sinal = [](int v) { return v < 0 ? "m" + std::to_string(-v) : std::to_string(v); };
        return "Entity" + sinal(p.param.entidade) + "Op" + sinal(p.param.operacao) + "Req" + sinal(p.param.requisicao);
    });

TEST(MoveStock, ProductionAndWorksOverrideTheTypeSwitches)
{
    // The current line's properties need no database.
    Connection notOpen {QString()};
    clsMoveStock m(notOpen, ContextoTrabalho {});
    m.setActExi(true);
    m.setActQt(false);
    m.setActValor(false);
    m.setOperacao(0);
    // Entity 4 with operation 0 has kind 2 in the table; with that kind the object reports ActExi
    // and ActQt off even though ActExi was set on.
    m.setTipoEntidade(4);
    EXPECT_FALSE(m.ActExi()) << "a production entry never posts initial stock";
    EXPECT_FALSE(m.ActQt());

    m.setActExi(true);
    // Entity 5 with operation 0 reports ActQt and ActValor on although both were set off, and
    // ActExi off although it was set on.
    m.setTipoEntidade(5);
    EXPECT_FALSE(m.ActExi());
    EXPECT_TRUE(m.ActQt());
    EXPECT_TRUE(m.ActValor());

    m.setActExi(true);
    // Operation 3 with entity 5 gives kind -1, and with no kind the switch keeps the value it was
    // set to.
    m.setOperacao(3);
    EXPECT_EQ(m.ModoMovimento(), -1);
    EXPECT_TRUE(m.ActExi()) << "no override without a posting";
}

TEST(MoveStock, PropertiesWithRules)
{
    // The current line's properties need no database.
    Connection notOpen {QString()};
    clsMoveStock m(notOpen, ContextoTrabalho {});
    // A new object reads a base quantity of 1.0 before anything is set.
    EXPECT_EQ(m.QtBaseproduto(), 1.0);
    m.setQtBaseproduto(2.5);
    EXPECT_EQ(m.QtBaseproduto(), 2.5);

    m.setExistenciaNegativa(false);
    // With stock management off, ExistenciaNegativa reads true whatever was set; once management
    // is on, the false that was set shows through.
    m.setGereStock(false);
    EXPECT_TRUE(m.ExistenciaNegativa());
    m.setGereStock(true);
    EXPECT_FALSE(m.ExistenciaNegativa());

    m.setValorIliMd(12.3456789);
    EXPECT_EQ(m.ValorIliMd(), 12.3456789);
    // The currency value keeps its full precision and setting it leaves the plain value at 0: the
    // two are held apart.
    EXPECT_EQ(m.ValorIli(), 0.0);

    EXPECT_FALSE(m.UsaRequisicao());
    m.setRequisicao(2);
    // A requisition kind of 2 is enough to switch UsaRequisicao on, and the circuit-error flag
    // stays off.
    EXPECT_TRUE(m.UsaRequisicao());
    EXPECT_FALSE(m.CircuitoErro());
}

// The minimum-price and margin controls are products of the product's flag and the type's
// multiplier; a type that stores 2 or -1 switches them on.
TEST(MoveStock, PriceControlsAreOnWhenNotZero)
{
    // The current line's properties need no database.
    Connection notOpen {QString()};
    clsMoveStock m(notOpen, ContextoTrabalho {});
    EXPECT_FALSE(m.ControloPrecoLigado());
    // Positive and negative values of 1 and 2 are each tried alone on each control; resetting to 0
    // after each check keeps the other control from holding the result on.
    for (const qint16 v : {qint16(1), qint16(2), qint16(-1), qint16(-2)}) {
        m.setControloPVP(v);
        EXPECT_TRUE(m.ControloPrecoLigado()) << v;
        m.setControloPVP(0);
        m.setControloMargem(v);
        EXPECT_TRUE(m.ControloPrecoLigado()) << v;
        m.setControloMargem(0);
    }
}

TEST(MoveStock, ResultList)
{
    // The current line's properties need no database.
    Connection notOpen {QString()};
    clsMoveStock m(notOpen, ContextoTrabalho {});
    // A fresh object has no flagged line and reports 0.
    EXPECT_EQ(m.GetLinhaUltimoErro(), 0);
    m.LimparLinhasErro();
    m.LoadValoresErros(1, 101, 0);
    m.LoadValoresErros(2, 102, 1);
    m.LoadValoresErros(3, 103, 0);
    EXPECT_EQ(m.nLinhasErro(), 3);
    EXPECT_EQ(m.GetLinhaUltimoErro(), 2);

    qint16 linha = -5, erro = -5;
    qint32 id = -5;
    m.ReadValoresErros(2, linha, id, erro);
    EXPECT_EQ(linha, 2);
    EXPECT_EQ(id, 102);
    EXPECT_EQ(erro, 1);
    // With 3 rows, index 4 writes nothing, so the outputs still hold what the read of row 2 left
    // in them.
    m.ReadValoresErros(4, linha, id, erro);
    EXPECT_EQ(id, 102) << "an index above the list leaves the outputs";

    m.LimparLinhasErro();
    m.LoadValoresErros(1, 101, 0);
    EXPECT_EQ(m.GetLinhaUltimoErro(), 0);
    EXPECT_EQ(m.nLinhasErro(), 1);
}

TEST(MoveStock, ProcessedOriginDocuments)
{
    // The current line's properties need no database.
    Connection notOpen {QString()};
    clsMoveStock m(notOpen, ContextoTrabalho {});
    m.PrepararProcessamento();
    // Document 40 is added twice but listed once; the list keeps the order of first addition and
    // joins with a comma and a space.
    for (qint32 d : {40, 15, 40})
        m.AddProcessamento(d);
    EXPECT_EQ(m.ListaDocProcessados(), QStringLiteral("40, 15"));
    // Preparing again empties the list, so it reads as an empty string.
    m.PrepararProcessamento();
    EXPECT_EQ(m.ListaDocProcessados(), QString());
}

TEST(MoveStock, ErrorTextByteForByte)
{
    // The current line's properties need no database.
    Connection notOpen {QString()};
    clsMoveStock m(notOpen, ContextoTrabalho {});
    // The message has three parts split by carriage returns: a fixed text, the database text in
    // brackets and the code padded to four digits.
    m.RegistaErroStock(1001, QStringLiteral("no such column: QtX"));
    // The expected text is compared as UTF-8 bytes, so each accented character in it must match
    // exactly.
    const QByteArray esperado = "Falha ao processar Stock.\r(no such column: QtX)\r"
                                "Processo de Actualiza\xC3\xA7\xC3\xA3o Stock N\xC2\xBA 1001";
    EXPECT_EQ(m.MsgErro().toUtf8(), esperado);
    EXPECT_EQ(m.Erro(), 1001);
    // Registering an error stores its code and also sets CancelarTudo, so a single stock error
    // cancels the whole run.
    EXPECT_TRUE(m.CancelarTudo());
    EXPECT_EQ(m.MsgErro().split(QChar(13)).size(), 3);

    // Code 7 prints as 0007, and an empty database text still leaves its empty brackets between
    // the two carriage returns; no line feed is ever used.
    m.RegistaErroStock(7, QString());
    EXPECT_TRUE(m.MsgErro().endsWith(QStringLiteral("Nº 0007")));
    EXPECT_TRUE(m.MsgErro().contains(QStringLiteral("\r()\r")));
    EXPECT_FALSE(m.MsgErro().contains(u'\n'));
}

// --- Prepared commands on a real database --------------------------------------------------

class ComandosStock : public EngineTest
{
protected:
    void SetUp() override
    {
        // The base fixture opens the engine's database; when that engine is skipped, no schema is
        // built.
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        cls2004MotorSQL dialecto;
        dialecto.Iniciar(cls2004MotorSQL::KindFor(Db().Engine()));
        SchemaCatalogue catalogo;
        AddDocumentTables(catalogo);
        AddStockTables(catalogo);
        // The schema is built in the dialect of the engine actually under test.
        catalogo.Create(Db(), dialecto);
    }
};

TEST_P(ComandosStock, CommandsRunWithPositionalParameters)
{
    Db().Execute(QStringLiteral(
        "INSERT INTO Movimento (IdProduto, IdEntidade, TipoEntMov, TipoOpMov, IdLinDocQtMov, IdLinDocValMov, "
        "IdArmazemMov, QtInMov, ValInMov) VALUES (3, 9, 4, 2, 70, 0, 1, 5, 0), (3, 9, 4, 5, 70, 0, 1, 0, 0), "
        "(4, 9, 4, 2, 71, 70, 1, 2, 8)"));
    Db().Execute(QStringLiteral("INSERT INTO ArmProd (IdProduto, IdArmazem) VALUES (3, 1)"));
    // Type 8 stores stock kind 1, stock column 2 and service 3; the type command below reads it
    // back as OpStock 12 and Requisicao 3.
    Db().Execute(QStringLiteral("INSERT INTO TipoDocumento (IdTipoDoc, TipoMovDoc, TipoStockDoc, ServicoTipoDoc) "
                                "VALUES (8, 1, 2, 3)"));

    clsMoveStock m(Db(), ContextoTrabalho {{}, UserTarvo().CODIGO()});
    // The commands exist only after PrepararComandos, and running one before that throws DbError.
    EXPECT_THROW(m.CmdExisteArmProd().Execute({3, 1}), DbError) << "run before it was prepared";
    m.PrepararComandos();
    // The count is 1 for product 3 in warehouse 1, the pair inserted, and 0 for warehouse 2.
    EXPECT_EQ(m.CmdExisteArmProd().Execute({3, 1}), 1);
    EXPECT_EQ(m.CmdExisteArmProd().Execute({3, 2}), 0);

    Recordset rs = m.CmdMovimentoPorValorizar().Open({70, 1, 3, 9});
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.Double(QStringLiteral("QtMov")), 5.0);

    rs = m.CmdOperacaoTipoDoc().Open({8});
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.Int(QStringLiteral("OpStock")), 12);
    EXPECT_EQ(rs.Int(QStringLiteral("Requisicao")), 3);

    EXPECT_EQ(m.CmdMovimentosLinha().Open({70, 70}).RecordCount(), 3);
    m.setOperacao(0);
    m.setTipoEntidade(4); // production rows of the movement kind only: entries
    // With entity kind 4 and operation 0 set on the poster, the same command returns only 2 of the
    // 3 rows.
    EXPECT_EQ(m.CmdMovimentosLinha().Open({70, 70}).RecordCount(), 2);
    // No Processa rows were inserted, so the line has no processing rows.
    EXPECT_EQ(m.CmdProcessamentosLinha().Open({70}).RecordCount(), 0);
}

// The undo of a line names these two indexes: every engine must carry them.
TEST_P(ComandosStock, LedgerLineIndexesExist)
{
    // PostgreSQL folds unquoted names to lower case, so its catalogue is searched for movimento
    // and every index name is lowered before the check.
    const QString sql = Engine() == TestEngine::SQLite
        ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Movimento'")
        : QStringLiteral("SELECT indexname FROM pg_indexes WHERE tablename = 'movimento'");
    Recordset rs = Db().Query(sql);
    QStringList nomes;
    for (; !rs.IsEOF(); rs.MoveNext())
        nomes.append(rs.Text(0).toLower());
    EXPECT_TRUE(nomes.contains(QStringLiteral("chavemovimentolinhaqt"))) << nomes.join(u',').toStdString();
    EXPECT_TRUE(nomes.contains(QStringLiteral("chavemovimentolinhaval")));
}

// Runs the command tests on each test engine; on an engine that is skipped, SetUp returns before
// building the schema.
VORTA_INSTANTIATE_ENGINES(ComandosStock);

} // namespace
