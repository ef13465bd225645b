// The production side of the stock poster: the issue to and receipt from production, the
// phase input and output lines, entering and leaving production, the warehouse row and the
// error handler, on a small plant of one production order with two phases.

#include "EngineFixture.h"
#include "ProductionStockSchema.h"

#include "base/IdentitySchema.h"
#include "base/MV2004RotinasBase.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "base/SchemaCatalogue.h"
#include "base/cls2004MotorSQL.h"
#include "config/ConfigBase.h"
#include "config/Tarvo2004Rotinas.h"
#include "config/cls2004UserTarvo.h"
#include "documents/Cls2004Numeracao.h"
#include "documents/DocumentSchema.h"
#include "platform/db/Transaction.h"
#include "platform/system/Clock.h"
#include "production/ProductionSchema.h"
#include "stock/AcumuladosAdiados.h"
#include "stock/StockSchema.h"
#include "production/clsMoveStockProducao.h"
#include "stock/clsProcessa.h"
#include "terminal/Principal.h"

#include <QDate>

// The private routines of the production side, for the tests.
class clsMoveStockProducaoTeste
{
public:
    // Forwards to the poster's own routine. The tests below show that it returns true without
    // making a row for warehouse 0, makes the ArmProd row when it is missing, and never makes a
    // second row for the same pair.
    static bool GaranteArmazemProduto(clsMoveStockProducao &ms, qint32 armazem, qint32 produto)
    {
        return ms.GaranteArmazemProduto(armazem, produto);
    }
    // Forwards to the routine that takes a phase out of production. Further down it is refused
    // while the phase shows produced or consumed material, or time with a quantity.
    static bool RetiraFaseProducao(clsMoveStockProducao &ms) { return ms.RetiraFaseProducao(); }
    // Forwards to the undo of an issue. It puts the phase input back and reserves again the part
    // that falls back within the plan.
    static bool AnulaSaidaProducao(clsMoveStockProducao &ms) { return ms.AnulaSaidaProducao(); }
    // Forwards to the undo of a receipt. It takes quantities from the last output line first and
    // returns to production what each plan misses again.
    static bool AnulaEntradaProducao(clsMoveStockProducao &ms) { return ms.AnulaEntradaProducao(); }
    // Forwards the order and phase check that the undo routines depend on. On refusal it sets a
    // message, which the last undo test reads.
    static bool VerificaOrdemFaseEmProducao(clsMoveStockProducao &ms, qint32 ordem, qint32 fase)
    {
        return ms.VerificaOrdemFaseEmProducao(ordem, fase);
    }
    // Forwards to the error handler. The first test shows how the handler builds MsgErro, Erro and
    // CancelarTudo from these three arguments.
    static void RegistaErroProducao(clsMoveStockProducao &ms, const QString &texto, qint16 passo,
                                    const QString &descricao)
    {
        ms.RegistaErroProducao(texto, passo, descricao);
    }
};

using T = clsMoveStockProducaoTeste;

namespace {

// Carriage return, the separator the error handler puts between the text, the bracketed
// description and the process line.
const QChar CR(13);

} // namespace

// Materials MAT (1) and FIO (3) and the part PECA (2) made by the order; warehouses 1 and
// 2. Production order 1 (state 1) has phase 11 (number 1, situation 1), which consumes MAT
// from warehouse 1 (planned 10, 10 reserved) and makes 5 PECA into warehouse 1, and phase
// 12 (number 2, situation 1), which consumes the PECA of phase 1 and makes 5 PECA into
// warehouse 2. PECA has no ArmProd row yet.
class ProductionStockTest : public EngineTest
{
protected:
    // Builds the plant described above on a fresh schema. The base SetUp runs first. A skipped
    // engine returns before any table is made or any row is written.
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        CreateProductionStockSchema(Db());
        // These are process-wide settings, so every test here runs with warehouses on and these
        // flags set.
        ConfigBase &cfg = ConfigGlobal();
        cfg.setTemArmazens(true);
        cfg.setPmcData(QStringLiteral("1900-01-01"));
        cfg.setPmcCV(false);
        cfg.setReservaData(false);
        cfg.setIgnoraMesProc(true);
        cfg.setPUCProduto(false);
        // The operator "ANA" is what unplanned lines store in ControloUser. The warehouse row made
        // by the poster stores "SYS" instead.
        UserTarvo().setCODIGO(QStringLiteral("ANA"));
        DefineCodigoUtilizadorLog([] { return QStringLiteral("ANA"); });
        // A fixed work date and clock make every stored date come out as 2026-12-14, and the
        // assertions rely on that.
        DataTrabalho = QDate(2026, 12, 14);
        Clock::SetSource([] { return QDateTime(QDate(2026, 12, 14), QTime(9, 0)); });

        Exec("INSERT INTO Armazem (IdArmazem, CodArmazem) VALUES (1, 'A1')");
        Exec("INSERT INTO Armazem (IdArmazem, CodArmazem) VALUES (2, 'A2')");
        Exec("INSERT INTO Produto (IdProduto, RefProduto, ControlaStock, QtStockProduto, QtResProdProduto, PMCProduto) "
             "VALUES (1, 'MAT', 1, 100, 10, 2)");
        Exec("INSERT INTO Produto (IdProduto, RefProduto, ControlaStock) VALUES (2, 'PECA', 1)");
        Exec("INSERT INTO Produto (IdProduto, RefProduto, ControlaStock, QtStockProduto) VALUES (3, 'FIO', 1, 50)");
        Exec("INSERT INTO ArmProd (IdProduto, IdArmazem, QtStockProduto, QtResProdProduto) VALUES (1, 1, 100, 10)");
        Exec("INSERT INTO ArmProd (IdProduto, IdArmazem, QtStockProduto) VALUES (3, 1, 50)");
        Exec("INSERT INTO OrdemProducao (IdOrdem, CodOrdem, EstadoOrdem, DtIniOrdem) VALUES (1, 'OP1', 1, '')");
        Exec("INSERT INTO OrdemFase (IdFase, IdOrdem, NumFase, SituacaoFase) VALUES (11, 1, 1, 1)");
        Exec("INSERT INTO OrdemFase (IdFase, IdOrdem, NumFase, SituacaoFase) VALUES (12, 1, 2, 1)");
        Entrada(11, 1, 1, 10);
        Saida(11, 2, 1, 5);
        Entrada(12, 2, 1, 5, 0, 1);
        Saida(12, 2, 2, 5);
    }

    // The clock source is reset before the base teardown, so the fixed time does not leak into
    // other suites.
    void TearDown() override
    {
        Clock::SetSource({});
        EngineTest::TearDown();
    }

    void Exec(const char *sql) { Db().Execute(QString::fromUtf8(sql)); }
    void Exec(const QString &sql) { Db().Execute(sql); }
    // Scalar helpers for reading one value. Num and Conta convert the first column of the first
    // row, and Txt renders it through Recordset::ToText for text comparisons.
    double Num(const QString &sql) { return Db().Scalar(sql).toDouble(); }
    QString Txt(const QString &sql) { return Recordset::ToText(Db().Scalar(sql)); }
    int Conta(const QString &sql) { return Db().Scalar(sql).toInt(); }

    // Adds a phase input line. NumLinha is one more than the lines the phase already has, so lines
    // number 1, 2, ... in the order they are added. NumFase is fase - 10, which maps phases 11 and
    // 12 to numbers 1 and 2. For example, Entrada(11, 1, 1, 10) gives NumFase 1 and NumLinha 1. A
    // non-zero ncat sets NCatFaseIn, which the unplanned-issue test shows keeps a line out of the
    // issue's matching.
    void Entrada(qint32 fase, qint32 produto, qint32 armazem, double qt, double real = 0, qint32 origem = 0,
                 int ncat = 0)
    {
        Exec(QStringLiteral(
                 "INSERT INTO OrdemFase_In (IdFase, NumFase, NumLinha, IdProduto, IdArmazem, Qt, QtReal, "
                 "Origem, NCatFaseIn) VALUES (%1, %2, (SELECT COUNT(*) + 1 FROM OrdemFase_In WHERE IdFase = %1), "
                 "%3, %4, %5, %6, %7, %8)")
                 .arg(fase)
                 .arg(fase - 10)
                 .arg(produto)
                 .arg(armazem)
                 .arg(qt)
                 .arg(real)
                 .arg(origem)
                 .arg(ncat));
    }

    // Adds a phase output line, numbered the same way as Entrada. QtInterna is the part of the
    // output already consumed by a later phase.
    void Saida(qint32 fase, qint32 produto, qint32 armazem, double qt, double real = 0, double interna = 0)
    {
        Exec(
            QStringLiteral("INSERT INTO OrdemFase_Out (IdFase, NumFase, NumLinha, IdProduto, IdArmazem, Qt, QtReal, "
                           "QtInterna) VALUES (%1, %2, (SELECT COUNT(*) + 1 FROM OrdemFase_Out WHERE IdFase = %1), %3, "
                           "%4, %5, %6, %7)")
                .arg(fase)
                .arg(fase - 10)
                .arg(produto)
                .arg(armazem)
                .arg(qt)
                .arg(real)
                .arg(interna));
    }

    // A poster set for one line of a production document of order 1.
    void Linha(clsMoveStockProducao &ms, qint16 operacao, qint32 fase, qint32 produto, qint32 armazem, double qt,
               double valor = 0, bool actQt = true, bool actValor = false)
    {
        // Entity kind 4 with entity 1 ties the posting to production order 1. The price is derived
        // as value over quantity, and a zero quantity gives price 0 instead of a division by zero.
        // For example, quantity 7 with value 14 gives price 2.
        ms.setTipoEntidade(4);
        ms.setOperacao(operacao);
        ms.setActQt(actQt);
        ms.setActValor(actValor);
        ms.setEntidade(1);
        ms.setFaseControlo(fase);
        ms.setProduto(produto);
        ms.setRefProduto(Txt(QStringLiteral("SELECT RefProduto FROM Produto WHERE IdProduto = %1").arg(produto)));
        ms.setArmazemID(armazem);
        ms.setqt(qt);
        ms.setValorLiq(valor);
        ms.setPreco(qt != 0 ? valor / qt : 0);
        ms.setDATA(QStringLiteral("2026-12-14"));
        ms.setTemArmazens(true);
        ms.setFazMovArmazem(true);
        ms.setGereStock(true);
    }
    // Operation 10 is the one used for issues to production, posted with LancaSaidaProducao.
    void Saida(clsMoveStockProducao &ms, qint32 fase, qint32 produto, qint32 armazem, double qt)
    {
        Linha(ms, 10, fase, produto, armazem, qt);
    }
    // Operation 0 is the one used for receipts from production, posted with LancaEntradaProducao.
    void Receita(clsMoveStockProducao &ms, qint32 fase, qint32 produto, qint32 armazem, double qt)
    {
        Linha(ms, 0, fase, produto, armazem, qt);
    }

    // Puts order 1 and `fase` into production, as the first issue does.
    void EmProducao(qint32 fase)
    {
        // A zero-quantity issue line is enough to move the order and the phase into production. A
        // failure there stops the helper with the poster's message.
        clsMoveStockProducao ms(Db(), ContextoTrabalhoTerminal());
        Linha(ms, 10, fase, 1, 1, 0);
        bool entrou = false;
        ASSERT_TRUE(ms.RegistarEntradaProducao(entrou)) << ms.MsgErro().toStdString();
    }

    // Document 70 of production order 1 with line 701, an issue of 4 MAT from warehouse 1 to
    // phase 11, which is put into production; and that line described on a poster.
    void DocumentoDeConsumo()
    {
        // Uses the same document and line ids that the ledger-row checks later filter on
        // (IdLinDocQtMov = 701).
        Exec("INSERT INTO Documento (IdDocumento, IdTipoDoc, IdEntidade, TipoDestDocumento, DataEmiDocumento, "
             "JaProcDoc) VALUES (70, 7, 1, 4, '2026-12-14', 0)");
        Exec("INSERT INTO LinhaDocumento (IdLinhaDoc, IdDocumento, NumLinhaDoc, IdProduto, RefProduto, QuantLinhaDoc, "
             "IdArmazemLinhaDoc) VALUES (701, 70, 1, 1, 'MAT', 4, 1)");
        EmProducao(11);
    }
    void LinhaDeConsumo(clsMoveStockProducao &ms)
    {
        Saida(ms, 11, 1, 1, 4);
        ms.setDocActual(70);
        ms.setLinActual(701);
        ms.setLinha(1);
    }

    // Reads one column of a phase input line, QtReal by default. The column name is spliced into
    // the SQL, and only literal names are passed here.
    double In(qint32 fase, qint32 linha, const char *col = "QtReal")
    {
        return Num(QStringLiteral("SELECT %1 FROM OrdemFase_In WHERE IdFase = %2 AND NumLinha = %3")
                       .arg(QString::fromLatin1(col))
                       .arg(fase)
                       .arg(linha));
    }
    double Out(qint32 fase, qint32 linha, const char *col = "QtReal")
    {
        return Num(QStringLiteral("SELECT %1 FROM OrdemFase_Out WHERE IdFase = %2 AND NumLinha = %3")
                       .arg(QString::fromLatin1(col))
                       .arg(fase)
                       .arg(linha));
    }
    double Prod(qint32 produto, const char *col)
    {
        return Num(
            QStringLiteral("SELECT %1 FROM Produto WHERE IdProduto = %2").arg(QString::fromLatin1(col)).arg(produto));
    }
    double Arm(qint32 produto, qint32 armazem, const char *col)
    {
        return Num(QStringLiteral("SELECT %1 FROM ArmProd WHERE IdProduto = %2 AND IdArmazem = %3")
                       .arg(QString::fromLatin1(col))
                       .arg(produto)
                       .arg(armazem));
    }
};

// --- Error handler and warehouse row --------------------------------------------------------

TEST_P(ProductionStockTest, ErrorHandlerWritesTextStepAndCancel)
{
    // A poster with nothing set is enough for the error handler.
    clsMoveStockProducao ms(Db(), ContextoTrabalhoTerminal());
    T::RegistaErroProducao(ms, QStringLiteral("Falha X"), 42, QStringLiteral("disco cheio"));
    // The message is the text, then the description in parentheses, then the process line with the
    // step padded to four digits. For example, step 42 shows as "Nº 0042".
    EXPECT_EQ(ms.MsgErro(),
              QStringLiteral("Falha X") + CR + QStringLiteral("(disco cheio)") + CR +
                  QStringLiteral("Processo da produção Nº 0042"));
    // The step is also kept as the error number, and the error sets CancelarTudo.
    EXPECT_EQ(ms.Erro(), 42);
    EXPECT_TRUE(ms.CancelarTudo());
}

TEST_P(ProductionStockTest, WarehouseRowIsMadeOnceAndNeverForWarehouseZero)
{
    clsMoveStockProducao ms(Db(), ContextoTrabalhoTerminal());
    // Warehouse 0 counts as success but writes nothing.
    EXPECT_TRUE(T::GaranteArmazemProduto(ms, 0, 2));
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM ArmProd WHERE IdProduto = 2")), 0);
    EXPECT_TRUE(T::GaranteArmazemProduto(ms, 1, 2));
    // The second call finds the row and makes no duplicate.
    EXPECT_TRUE(T::GaranteArmazemProduto(ms, 1, 2));
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM ArmProd WHERE IdProduto = 2 AND IdArmazem = 1")), 1);
    // The row made here is stamped "SYS" and the work date, not the operator "ANA".
    EXPECT_EQ(Txt(QStringLiteral("SELECT ControloUser FROM ArmProd WHERE IdProduto = 2")), QStringLiteral("SYS"));
    EXPECT_EQ(Txt(QStringLiteral("SELECT Registo FROM ArmProd WHERE IdProduto = 2")), QStringLiteral("2026-12-14"));
}

// An insert the database refuses inside the caller's transaction is reported with step
// 8008, and the transaction stays usable: the work before it and after it is committed.
TEST_P(ProductionStockTest, RefusedWarehouseRowKeepsTheCallersTransaction)
{
    // Each engine gets its own way to make the database refuse warehouses from 50 up. PostgreSQL
    // uses a check constraint, and the other engine uses a trigger that aborts the insert.
    if (Engine() == TestEngine::PostgreSQL)
        Exec("ALTER TABLE ArmProd ADD CONSTRAINT ck_armazem CHECK (IdArmazem < 50)");
    else
        Exec("CREATE TRIGGER ck_armazem BEFORE INSERT ON ArmProd WHEN NEW.IdArmazem >= 50 "
             "BEGIN SELECT RAISE(ABORT, 'armazem recusado'); END");
    clsMoveStockProducao ms(Db(), ContextoTrabalhoTerminal());
    // The caller's transaction wraps an update before and an update after the refused insert. Both
    // must survive the commit.
    Transaction t(Db());
    Exec("UPDATE Produto SET PMCProduto = 7 WHERE IdProduto = 1");
    // Warehouse 60 is refused by the check. The handler reports step 8008, and the database's own
    // text sits inside the parentheses.
    EXPECT_FALSE(T::GaranteArmazemProduto(ms, 60, 2));
    // Only the ends of the message are compared, because the database's wording in the middle
    // differs by engine.
    EXPECT_TRUE(ms.MsgErro().startsWith(QStringLiteral("Falha ao inserir registo Armazem/produto") + CR + u'('));
    EXPECT_TRUE(ms.MsgErro().endsWith(u')' + QString(CR) + QStringLiteral("Processo da produção Nº 8008")));
    EXPECT_EQ(ms.Erro(), 8008);
    EXPECT_TRUE(ms.CancelarTudo());
    Exec("UPDATE Produto SET PMCProduto = 8 WHERE IdProduto = 3");
    t.Commit();
    // Both updates committed, and no ArmProd row for PECA was left behind.
    EXPECT_EQ(Prod(1, "PMCProduto"), 7);
    EXPECT_EQ(Prod(3, "PMCProduto"), 8);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM ArmProd WHERE IdProduto = 2")), 0);
}

// --- Entering and leaving production -----------------------------------------------------------

TEST_P(ProductionStockTest, EnteringProductionMovesOrderPhaseAndPlannedOutputs)
{
    // Entering production with a zero-quantity issue line. Order 1 goes from state 1 to 3, and
    // phase 11 goes from situation 1 to 2 while phase 12 stays at 1.
    clsMoveStockProducao ms(Db(), ContextoTrabalhoTerminal());
    Linha(ms, 10, 11, 1, 1, 0);
    bool entrou = false;
    ASSERT_TRUE(ms.RegistarEntradaProducao(entrou)) << ms.MsgErro().toStdString();
    EXPECT_TRUE(entrou);
    EXPECT_EQ(Num(QStringLiteral("SELECT EstadoOrdem FROM OrdemProducao WHERE IdOrdem = 1")), 3);
    // DtIniOrdem takes the database server's date, so the expected value is read from the server
    // rather than from the fixed clock.
    const QString hoje = Txt(QStringLiteral("SELECT ") + cls2004MotorSQL::For(Db()).ServerDateText());
    EXPECT_EQ(Txt(QStringLiteral("SELECT DtIniOrdem FROM OrdemProducao WHERE IdOrdem = 1")), hoje);
    EXPECT_EQ(Num(QStringLiteral("SELECT SituacaoFase FROM OrdemFase WHERE IdFase = 11")), 2);
    // The phase start date, by contrast, is the work date set in SetUp.
    EXPECT_EQ(Txt(QStringLiteral("SELECT DtRealIniFase FROM OrdemFase WHERE IdFase = 11")),
              QStringLiteral("2026-12-14"));
    EXPECT_EQ(Num(QStringLiteral("SELECT SituacaoFase FROM OrdemFase WHERE IdFase = 12")), 1);
    // The planned output's warehouse row did not exist: it is made, then raised.
    EXPECT_EQ(Prod(2, "QtEmProdProduto"), 5);
    // The ArmProd row for PECA in warehouse 1 did not exist before this call.
    EXPECT_EQ(Arm(2, 1, "QtEmProdProduto"), 5);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM InfoBase WHERE LocalST = 10 AND IdRefST = 1 AND EstadoST = 3 "
                                   "AND DescST = 'ENTRADA EM PRODUÇÃO'")),
              1);

    // Again: logged once more, nothing else moves.
    clsMoveStockProducao ms2(Db(), ContextoTrabalhoTerminal());
    Linha(ms2, 10, 11, 1, 1, 0);
    ASSERT_TRUE(ms2.RegistarEntradaProducao(entrou));
    EXPECT_FALSE(entrou);
    EXPECT_EQ(Prod(2, "QtEmProdProduto"), 5);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM InfoBase WHERE LocalST = 10 AND IdRefST = 1")), 2);
}

// One row of the entry table. Each row gives the order state and phase situation set before the
// entry, whether controls are off, the expected refusal text, and the states expected after.
struct Recusa
{
    const char *nome;
    int estadoOrdem;
    int situacaoFase;
    bool semControlo;
    // "order" is a marker that the loop replaces with the long order-state message.
    const char *texto; // "" when the entry passes
    int estadoDepois;
    int situacaoDepois;
};

TEST_P(ProductionStockTest, EnteringProductionByOrderStateAndPhaseSituation)
{
    const QString ordem =
        QStringLiteral("Ordem de produção não aceita movimentos.Verifique estado da ordem de produção...");
    // Cases traced from this table: with controls on, order states 5, 4 and 0 are refused and
    // nothing moves. With controls off, state 5 stays 5 but the phase still goes from 1 to 2,
    // while state 4 becomes 3. Phase situation 3 is refused. Situation 5 without controls moves
    // the order to 3 but leaves the phase at 5.
    const Recusa casos[] = {
        {"order concluded", 5, 1, false, "order", 5, 1},
        {"order concluded without controls", 5, 1, true, "", 5, 2},
        {"order suspended", 4, 1, false, "order", 4, 1},
        {"order suspended without controls", 4, 1, true, "", 3, 2},
        {"order launched", 0, 1, false, "order", 0, 1},
        {"order already in production", 3, 1, false, "", 3, 2},
        {"phase cancelled", 1, 3, false, "Fase não permite movimentos.Verifique a situação da fase de produção.", 1, 3},
        {"phase concluded without controls", 1, 5, true, "", 3, 5},
        {"phase already in production", 3, 2, false, "", 3, 2},
    };
    for (const Recusa &c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case runs in its own transaction and is rolled back, so every case starts from the
        // fixture's states.
        Transaction t(Db());
        Exec(QStringLiteral("UPDATE OrdemProducao SET EstadoOrdem = %1").arg(c.estadoOrdem));
        Exec(QStringLiteral("UPDATE OrdemFase SET SituacaoFase = %1 WHERE IdFase = 11").arg(c.situacaoFase));
        clsMoveStockProducao ms(Db(), ContextoTrabalhoTerminal());
        Linha(ms, 10, 11, 1, 1, 0);
        ms.setSemControlo(c.semControlo);
        // entrou starts true so that a call which never sets it would fail the comparison below.
        bool entrou = true;
        const QString texto = QByteArray(c.texto) == "order" ? ordem : QString::fromUtf8(c.texto);
        const bool r = ms.RegistarEntradaProducao(entrou);
        EXPECT_EQ(r, texto.isEmpty());
        if (!r) {
            EXPECT_EQ(ms.MsgErro(), texto);
        }
        // The phase only counts as entered when it goes from situation 1 to 2. Only then are the
        // planned 5 PECA put in production.
        const bool faseEntrou = c.situacaoFase == 1 && c.situacaoDepois == 2;
        EXPECT_EQ(entrou, faseEntrou);
        EXPECT_EQ(Num(QStringLiteral("SELECT EstadoOrdem FROM OrdemProducao")), c.estadoDepois);
        EXPECT_EQ(Num(QStringLiteral("SELECT SituacaoFase FROM OrdemFase WHERE IdFase = 11")), c.situacaoDepois);
        EXPECT_EQ(Prod(2, "QtEmProdProduto"), faseEntrou ? 5 : 0);
        t.Rollback();
    }
}

TEST_P(ProductionStockTest, PhaseWithoutPlannedOutputCannotEnterProduction)
{
    // With the phase's only output planned at 0, the issue cannot put the phase into production
    // and is refused.
    Exec("UPDATE OrdemFase_Out SET Qt = 0 WHERE IdFase = 11");
    clsMoveStockProducao ms(Db(), ContextoTrabalhoTerminal());
    Saida(ms, 11, 1, 1, 2);
    EXPECT_FALSE(ms.LancaSaidaProducao());
    EXPECT_EQ(ms.MsgErro(), QStringLiteral("FASE SEM SAÍDAS DEFINIDAS"));
}

TEST_P(ProductionStockTest, LeavingProductionIsRefusedWhileThePhaseShowsWork)
{
    // A people row with time but no quantity. The final check shows this row alone does not block
    // leaving production.
    Exec("INSERT INTO OrdemFase_Pessoa (IdFase, TempoReal, QuantidadeReal) VALUES (11, 2, 0)");
    const struct
    {
        const char *nome;
        const char *prepara;
        const char *texto;
    } casos[] = {
        {"produced", "UPDATE OrdemFase_Out SET QtReal = 1 WHERE IdFase = 11", "Existe Material Poduzido na fase"},
        {"consumed", "UPDATE OrdemFase_In SET QtReal = 1 WHERE IdFase = 11", "Existem Consumos de material na fase"},
        {"people time", "UPDATE OrdemFase_Pessoa SET QuantidadeReal = 1 WHERE IdFase = 11",
         "Existem tempos de R.Humanos na fase"},
        {"equipment time", "INSERT INTO OrdemFase_Equip (IdFase, TempoReal) VALUES (11, 3)",
         "Existem tempos de Equipamentos na fase"},
    };
    // The phase is put in production once. Each case adds one kind of work inside a transaction
    // that is rolled back, so the cases do not add up.
    EmProducao(11);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        Transaction t(Db());
        Exec(c.prepara);
        clsMoveStockProducao ms(Db(), ContextoTrabalhoTerminal());
        Linha(ms, 10, 11, 1, 1, 0);
        EXPECT_FALSE(T::RetiraFaseProducao(ms));
        EXPECT_EQ(ms.MsgErro(), QString::fromUtf8(c.texto));
        t.Rollback();
    }
    // People time without a quantity does not count: the outputs leave production.
    clsMoveStockProducao ms(Db(), ContextoTrabalhoTerminal());
    Linha(ms, 10, 11, 1, 1, 0);
    ASSERT_TRUE(T::RetiraFaseProducao(ms)) << ms.MsgErro().toStdString();
    EXPECT_EQ(Prod(2, "QtEmProdProduto"), 0);
    EXPECT_EQ(Arm(2, 1, "QtEmProdProduto"), 0);
}

// --- Issue to production ------------------------------------------------------------------------

TEST_P(ProductionStockTest, IssueMovesStockPutsThePhaseInProductionAndReleasesTheReservation)
{
    // Phase 11 has already consumed 6 of its planned 10 MAT, so only 4 remain open.
    Exec("UPDATE OrdemFase_In SET QtReal = 6 WHERE IdFase = 11");
    clsMoveStockProducao ms(Db(), ContextoTrabalhoTerminal());
    // Issue of 7 MAT at value 14, moving quantity and value. Stock falls 100 - 7 = 93, and the
    // cost of sales is 7 at average cost 2 = 14.
    Linha(ms, 10, 11, 1, 1, 7, 14, true, true);
    ASSERT_TRUE(ms.LancaSaidaProducao()) << ms.MsgErro().toStdString();
    EXPECT_EQ(Prod(1, "QtStockProduto"), 93);
    EXPECT_EQ(Arm(1, 1, "QtStockProduto"), 93);
    EXPECT_EQ(Prod(1, "QtAcOutProdProduto"), 7);
    EXPECT_EQ(Prod(1, "ValAcOutProdProduto"), 14);
    EXPECT_EQ(Prod(1, "ValAcCVProduto"), 14); // 7 at the average cost 2 held before the posting
    EXPECT_EQ(Txt(QStringLiteral("SELECT DtUltOutProduto FROM ArmProd WHERE IdProduto = 1 AND IdArmazem = 1")),
              QStringLiteral("2026-12-14"));
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM Movimento WHERE TipoEntMov = 4 AND IdEntidade = 1 AND "
                                   "TipoOpMov = 5 AND QtOutMov = 7")),
              1);
    // The input's real quantity rises 6 + 7 = 13.
    EXPECT_EQ(In(11, 1), 13);
    // Only the 4 still open of the plan of 10 were reserved.
    EXPECT_EQ(Prod(1, "QtResProdProduto"), 6);
    // The issue releases only the 4 still open of the plan, so the reservation goes from 10 to 6.
    EXPECT_EQ(Arm(1, 1, "QtResProdProduto"), 6);
    EXPECT_EQ(Num(QStringLiteral("SELECT SituacaoFase FROM OrdemFase WHERE IdFase = 11")), 2);
    EXPECT_EQ(Prod(2, "QtEmProdProduto"), 5);

    // A further issue of 1 is beyond the plan. The line rises to 14 and the reservation stays 6.
    clsMoveStockProducao ms2(Db(), ContextoTrabalhoTerminal());
    Saida(ms2, 11, 1, 1, 1);
    ASSERT_TRUE(ms2.LancaSaidaProducao());
    EXPECT_EQ(In(11, 1), 14);
    EXPECT_EQ(Prod(1, "QtResProdProduto"), 6);
}

TEST_P(ProductionStockTest, UnplannedIssueGetsALineOfItsOwn)
{
    Exec("DELETE FROM OrdemFase_In WHERE IdFase = 11");
    Entrada(11, 1, 1, 10);
    Entrada(11, 3, 1, 2, 0, 0, 1); // outside the stock flow: not a line the issue may use
    clsMoveStockProducao ms(Db(), ContextoTrabalhoTerminal());
    Saida(ms, 11, 3, 1, 4);
    ASSERT_TRUE(ms.LancaSaidaProducao()) << ms.MsgErro().toStdString();
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM OrdemFase_In WHERE IdFase = 11 AND IdProduto = 3")), 2);
    EXPECT_EQ(In(11, 2), 0);
    EXPECT_EQ(In(11, 3), 4);
    EXPECT_EQ(In(11, 3, "Qt"), 0);
    EXPECT_EQ(In(11, 3, "QtTmp"), 4);
    EXPECT_EQ(In(11, 3, "Origem"), 0);
    EXPECT_EQ(In(11, 3, "NumFase"), 1);
    EXPECT_EQ(Txt(QStringLiteral("SELECT ControloUser FROM OrdemFase_In WHERE IdFase = 11 AND NumLinha = 3")),
              QStringLiteral("ANA"));

    clsMoveStockProducao ms2(Db(), ContextoTrabalhoTerminal());
    Saida(ms2, 11, 3, 1, 1);
    ASSERT_TRUE(ms2.LancaSaidaProducao());
    EXPECT_EQ(In(11, 3), 5);
    EXPECT_EQ(Prod(3, "QtResProdProduto"), 0);
}

// The values an unplanned line carries are bound, and stored as their literals stored them:
// the operator with an apostrophe turned into an acute accent, no operator as an empty text
// (never NULL), the work date as 'yyyy-MM-dd' and no work date as the zero date; the
// quantity as the posting's, to 15 significant digits.
TEST_P(ProductionStockTest, AnUnplannedLineStoresItsOperatorDateAndQuantityAsTheirLiteralsDid)
{
    // One case for each literal: operator and date present, quantity 2.5; and operator and date
    // absent, quantity 1/3. The quantity is compared through TextoParaValor's text form.
    struct Caso
    {
        const char *nome;
        QString operador;
        QDate dia;
        double qt;
        QString guardado, data, quantidade;
    };
    const Caso casos[] = {
        {"apostrophe", QStringLiteral("O'NEIL"), QDate(2026, 12, 14), 2.5, QStringLiteral("O\u00b4NEIL"),
         QStringLiteral("2026-12-14"), QStringLiteral("2.5")},
        {"no operator, no date", QString(), QDate(), 1.0 / 3, QString(), QStringLiteral("1899-12-30"),
         QStringLiteral("0.3333")},
    };
    // Put in production once. Each case clears phase 11's inputs and its FIO outputs, so the only
    // FIO rows read below are the ones this case makes.
    EmProducao(11);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Exec("DELETE FROM OrdemFase_In WHERE IdFase = 11");
        Exec("DELETE FROM OrdemFase_Out WHERE IdFase = 11 AND IdProduto = 3");
        // The case's own work date and operator are used instead of the terminal's, because these
        // are what the unplanned lines store.
        clsMoveStockProducao issue(Db(), ContextoTrabalho {c.dia, c.operador, 0});
        Saida(issue, 11, 3, 1, c.qt);
        ASSERT_TRUE(issue.LancaSaidaProducao()) << issue.MsgErro().toStdString();
        clsMoveStockProducao receipt(Db(), ContextoTrabalho {c.dia, c.operador, 0});
        Receita(receipt, 11, 3, 1, c.qt);
        // FIO has no planned output, so the receipt also makes an unplanned line. Its result is
        // not asserted; only the stored row is checked.
        receipt.LancaEntradaProducao(); // beyond the plan: a line of its own, and a refusal text
        for (const char *tabela : {"OrdemFase_In", "OrdemFase_Out"}) {
            SCOPED_TRACE(tabela);
            // Both the input and the output line must carry the same operator, date and quantity
            // forms.
            const Recordset r = Db().Query(QStringLiteral("SELECT ControloUser, ControloData, Registo, QtReal, QtTmp "
                                                          "FROM %1 WHERE IdFase = 11 AND IdProduto = 3")
                                               .arg(QLatin1String(tabela)));
            ASSERT_FALSE(r.IsEOF());
            // The absent operator must come back as an empty text, not NULL.
            EXPECT_FALSE(r.Value(QStringLiteral("ControloUser")).isNull());
            EXPECT_EQ(r.Text(QStringLiteral("ControloUser")), c.guardado);
            EXPECT_EQ(r.Text(QStringLiteral("ControloData")), c.data);
            EXPECT_EQ(r.Text(QStringLiteral("Registo")), c.data);
            EXPECT_EQ(TextoParaValor(r.Text(QStringLiteral("QtReal"))).ToString(), c.quantidade);
            EXPECT_EQ(TextoParaValor(r.Text(QStringLiteral("QtTmp"))).ToString(), c.quantidade);
        }
    }
}

TEST_P(ProductionStockTest, IssueToAPhaseWithoutLinesStartsAtLineOne)
{
    Exec("DELETE FROM OrdemFase_In WHERE IdFase = 11");
    clsMoveStockProducao ms(Db(), ContextoTrabalhoTerminal());
    Saida(ms, 11, 3, 1, 2);
    ASSERT_TRUE(ms.LancaSaidaProducao()) << ms.MsgErro().toStdString();
    EXPECT_EQ(In(11, 1), 2);
    EXPECT_EQ(In(11, 1, "NumFase"), 0);
}

// Two stock lines of one product and warehouse share an issue: the phase's total rises by
// the issued quantity once, each line up to its plan first.
TEST_P(ProductionStockTest, IssueIsSharedOverLinesOfOneProductAndWarehouse)
{
    Exec("DELETE FROM OrdemFase_In WHERE IdFase = 11");
    Entrada(11, 1, 1, 4);
    Entrada(11, 1, 1, 6, 1);
    clsMoveStockProducao ms(Db(), ContextoTrabalhoTerminal());
    Saida(ms, 11, 1, 1, 7);
    ASSERT_TRUE(ms.LancaSaidaProducao()) << ms.MsgErro().toStdString();
    EXPECT_EQ(In(11, 1), 4);
    EXPECT_EQ(In(11, 2), 4);
    EXPECT_EQ(Prod(1, "QtResProdProduto"), 3);

    // Beyond both plans the rest lands on the last line and releases nothing more.
    clsMoveStockProducao ms2(Db(), ContextoTrabalhoTerminal());
    Saida(ms2, 11, 1, 1, 5);
    ASSERT_TRUE(ms2.LancaSaidaProducao());
    EXPECT_EQ(In(11, 1), 4);
    EXPECT_EQ(In(11, 2), 9);
    EXPECT_EQ(Prod(1, "QtResProdProduto"), 1);
}

TEST_P(ProductionStockTest, IssueOfAnEarlierPhasesPartIsLimitedToWhatItProduced)
{
    // Phase 11 has produced 5 PECA, and 3 of those are already consumed internally. An empty
    // ArmProd row for PECA exists, and negative stock is allowed, so only the internal limit
    // decides.
    Exec("UPDATE OrdemFase_Out SET QtReal = 5, QtInterna = 3 WHERE IdFase = 11");
    Exec("INSERT INTO ArmProd (IdProduto, IdArmazem) VALUES (2, 1)");
    clsMoveStockProducao ms(Db(), ContextoTrabalhoTerminal());
    // The issue of 2 to phase 12 raises phase 11's internal quantity from 3 to 5. It takes the
    // origin phase number 1 from phase 12's input line.
    Saida(ms, 12, 2, 1, 2);
    ms.setExistenciaNegativa(true);
    ASSERT_TRUE(ms.LancaSaidaProducao()) << ms.MsgErro().toStdString();
    EXPECT_EQ(Out(11, 1, "QtInterna"), 5);
    EXPECT_EQ(ms.FaseOrigem(), 1);
    EXPECT_EQ(In(12, 1), 2);

    // One more exceeds the 5 produced and is refused with the internal-quantity text.
    clsMoveStockProducao ms2(Db(), ContextoTrabalhoTerminal());
    Saida(ms2, 12, 2, 1, 1);
    ms2.setExistenciaNegativa(true);
    EXPECT_FALSE(ms2.LancaSaidaProducao());
    EXPECT_EQ(ms2.MsgErro(), QStringLiteral("EXCEDEU A QUANTIDADE INTERNA DE PRODUTO JÁ PRODUZIDA NA OUTRA FASE"));
}

TEST_P(ProductionStockTest, IssueRefusals)
{
    // Four refusals of an issue of 7 MAT. In the first the warehouse holds only 5. In the second
    // the product holds 5 and warehouses are off. In the third there is no ArmProd row. In the
    // fourth the order is concluded.
    const struct
    {
        const char *nome;
        const char *prepara;
        bool temArmazens;
        const char *texto;
    } casos[] = {
        {"warehouse short", "UPDATE ArmProd SET QtStockProduto = 5 WHERE IdProduto = 1", true,
         "Quantidade em armazem do produto [MAT] não é suficiente."},
        {"product short, no warehouses", "UPDATE Produto SET QtStockProduto = 5 WHERE IdProduto = 1", false,
         "Quantidade em armazem do produto [MAT] não é suficiente."},
        {"no warehouse row", "DELETE FROM ArmProd WHERE IdProduto = 1", true,
         "[PRODUTO/ARMAZEM] - Quantidade em armazem do produto [MAT] não é suficiente."},
        {"order concluded", "UPDATE OrdemProducao SET EstadoOrdem = 5", true,
         "Ordem de produção não aceita movimentos.Verifique estado da ordem de produção..."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        Transaction t(Db());
        Exec(c.prepara);
        clsMoveStockProducao ms(Db(), ContextoTrabalhoTerminal());
        Saida(ms, 11, 1, 1, 7);
        ms.setTemArmazens(c.temArmazens);
        EXPECT_FALSE(ms.LancaSaidaProducao());
        // The warehouse statement is the one that finds the shortage.
        if (QByteArray(c.nome) == "warehouse short")
            EXPECT_EQ(ms.MsgErro(), QStringLiteral("[PRODUTO/ARMAZEM] - ") + QString::fromUtf8(c.texto));
        else
            EXPECT_EQ(ms.MsgErro(), QString::fromUtf8(c.texto));
        // After a refusal the input stays at 0 and the phase stays out of production. Each case is
        // rolled back.
        EXPECT_EQ(In(11, 1), 0);
        EXPECT_EQ(Num(QStringLiteral("SELECT SituacaoFase FROM OrdemFase WHERE IdFase = 11")), 1);
        t.Rollback();
    }
}

TEST_P(ProductionStockTest, ValueOnlyAndAlreadyProcessedLinesLeaveThePhaseAlone)
{
    clsMoveStockProducao ms(Db(), ContextoTrabalhoTerminal());
    // A value-only issue of 7 at 21: stock stays 100, and the value posts with unit price 21 / 7 =
    // 3.
    Linha(ms, 10, 11, 1, 1, 7, 21, false, true);
    ASSERT_TRUE(ms.LancaSaidaProducao()) << ms.MsgErro().toStdString();
    EXPECT_EQ(Prod(1, "QtStockProduto"), 100);
    EXPECT_EQ(Prod(1, "ValAcOutProdProduto"), 21);
    EXPECT_EQ(Prod(1, "PUOutProduto"), 3);

    clsMoveStockProducao ms2(Db(), ContextoTrabalhoTerminal());
    Saida(ms2, 11, 1, 1, 7);
    // A line already marked as processed moves no stock. Neither posting puts the phase or order
    // into production (phase 1, order 1 below).
    ms2.setProcStock(true);
    ASSERT_TRUE(ms2.LancaSaidaProducao());
    EXPECT_EQ(Prod(1, "QtStockProduto"), 100);
    EXPECT_EQ(In(11, 1), 0);
    EXPECT_EQ(Num(QStringLiteral("SELECT SituacaoFase FROM OrdemFase WHERE IdFase = 11")), 1);
    EXPECT_EQ(Num(QStringLiteral("SELECT EstadoOrdem FROM OrdemProducao")), 1);
}

// --- Receipt from production ----------------------------------------------------------------------

TEST_P(ProductionStockTest, ReceiptCountsTheOutputAndTakesItOutOfProduction)
{
    EmProducao(11);
    // Plan 10, 6 already received, 10 in production.
    Exec("UPDATE OrdemFase_Out SET Qt = 10, QtReal = 6 WHERE IdFase = 11");
    Exec("UPDATE Produto SET QtEmProdProduto = 10 WHERE IdProduto = 2");
    Exec("UPDATE ArmProd SET QtEmProdProduto = 10 WHERE IdProduto = 2 AND IdArmazem = 1");
    clsMoveStockProducao ms(Db(), ContextoTrabalhoTerminal());
    // Receipt of 8 PECA at 40: real output 6 + 8 = 14. Only the 4 open of the plan leave
    // production (10 - 4 = 6). Stock becomes 8, and the unit cost is 40 / 8 = 5.
    Linha(ms, 0, 11, 2, 1, 8, 40, true, true);
    ASSERT_TRUE(ms.LancaEntradaProducao()) << ms.MsgErro().toStdString();
    EXPECT_EQ(Out(11, 1), 14);
    EXPECT_EQ(Prod(2, "QtEmProdProduto"), 6);
    EXPECT_EQ(Arm(2, 1, "QtEmProdProduto"), 6);
    EXPECT_EQ(Prod(2, "QtStockProduto"), 8);
    EXPECT_EQ(Arm(2, 1, "QtStockProduto"), 8);
    EXPECT_EQ(Prod(2, "QtAcCompPMC"), 8);
    EXPECT_EQ(Prod(2, "PUCProduto"), 5);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM Movimento WHERE TipoEntMov = 4 AND TipoOpMov = 2 AND "
                                   "QtInMov = 8")),
              1);

    // A further receipt of 3 is all beyond the plan, so the in-production total stays 6.
    clsMoveStockProducao ms2(Db(), ContextoTrabalhoTerminal());
    Receita(ms2, 11, 2, 1, 3);
    ASSERT_TRUE(ms2.LancaEntradaProducao());
    EXPECT_EQ(Prod(2, "QtEmProdProduto"), 6);
}

TEST_P(ProductionStockTest, ReceiptBeyondThePlanGoesOnASeparateLine)
{
    EmProducao(11);
    clsMoveStockProducao ms(Db(), ContextoTrabalhoTerminal());
    Receita(ms, 11, 3, 1, 2);
    ASSERT_TRUE(ms.LancaEntradaProducao());
    EXPECT_EQ(ms.MsgErro(), QStringLiteral("EXCEDENTES DE PRODUÇÃO SÃO LANÇADOS EM LINHAS SEPARADAS"));
    EXPECT_EQ(Out(11, 2), 2);
    EXPECT_EQ(Out(11, 2, "Qt"), 0);
    EXPECT_EQ(Out(11, 2, "NumFase"), 1);
    EXPECT_EQ(Prod(2, "QtEmProdProduto"), 5);
}

TEST_P(ProductionStockTest, ReceiptIsSharedOverOutputLinesOfOneProductAndWarehouse)
{
    // A second PECA output line of 3, so entering production puts 5 + 3 = 8 in production.
    Saida(11, 2, 1, 3);
    EmProducao(11); // 5 + 3 in production
    clsMoveStockProducao ms(Db(), ContextoTrabalhoTerminal());
    Receita(ms, 11, 2, 1, 6);
    ASSERT_TRUE(ms.LancaEntradaProducao()) << ms.MsgErro().toStdString();
    EXPECT_EQ(Out(11, 1), 5);
    EXPECT_EQ(Out(11, 2), 1);
    EXPECT_EQ(Prod(2, "QtEmProdProduto"), 2);

    // The undo takes it back from the last line first; what each plan misses again is in
    // production again.
    Exec("UPDATE Produto SET QtStockProduto = 6, AcQtInProduto = 6, QtAcCompPMC = 6 WHERE IdProduto = 2");
    Exec("UPDATE ArmProd SET QtStockProduto = 6, AcQtInProduto = 6 WHERE IdProduto = 2");
    clsMoveStockProducao undo(Db(), ContextoTrabalhoTerminal());
    Receita(undo, 11, 2, 1, 3);
    ASSERT_TRUE(T::AnulaEntradaProducao(undo)) << undo.MsgErro().toStdString();
    EXPECT_EQ(Out(11, 1), 3);
    EXPECT_EQ(Out(11, 2), 0);
    EXPECT_EQ(Prod(2, "QtEmProdProduto"), 5);
    EXPECT_EQ(Arm(2, 1, "QtEmProdProduto"), 5);
}

TEST_P(ProductionStockTest, ReceiptIsRefusedBeforeTheOrderOrPhaseIsInProduction)
{
    // ArmProd rows for PECA exist in both warehouses, so the refusals come from the order and
    // phase state alone.
    Exec("INSERT INTO ArmProd (IdProduto, IdArmazem) VALUES (2, 1)");
    Exec("INSERT INTO ArmProd (IdProduto, IdArmazem) VALUES (2, 2)");
    clsMoveStockProducao ms(Db(), ContextoTrabalhoTerminal());
    Receita(ms, 11, 2, 1, 1);
    EXPECT_FALSE(ms.LancaEntradaProducao());
    EXPECT_EQ(ms.MsgErro(), QStringLiteral("ORDEM AINDA NÃO ENTROU EM PRODUÇÃO"));
    EmProducao(11);
    clsMoveStockProducao ms2(Db(), ContextoTrabalhoTerminal());
    // Phase 11 is now in production, but phase 12 is not, so the phase 12 receipt is refused and
    // its output stays 0.
    Receita(ms2, 12, 2, 2, 1);
    EXPECT_FALSE(ms2.LancaEntradaProducao());
    EXPECT_EQ(ms2.MsgErro(), QStringLiteral("FASE AINDA NÃO ENTROU EM PRODUÇÃO"));
    EXPECT_EQ(Out(12, 1), 0);
}

// --- Undo -------------------------------------------------------------------------------------------

TEST_P(ProductionStockTest, UndoingAnIssueReservesAgainWhatFallsBackWithinThePlan)
{
    // 6 already consumed; the issue of 7 takes the line to 13 of 10 and releases the 4 open.
    Exec("UPDATE OrdemFase_In SET QtReal = 6 WHERE IdFase = 11");
    clsMoveStockProducao ms(Db(), ContextoTrabalhoTerminal());
    Saida(ms, 11, 1, 1, 7);
    ASSERT_TRUE(ms.LancaSaidaProducao()) << ms.MsgErro().toStdString(); // 13 of 10, 4 released
    clsMoveStockProducao undo(Db(), ContextoTrabalhoTerminal());
    // Undoing the same 7 returns the line to 6. The 4 that fall back within the plan are reserved
    // again (6 + 4 = 10), and stock and the output total return to their starting values.
    Saida(undo, 11, 1, 1, 7);
    ASSERT_TRUE(T::AnulaSaidaProducao(undo)) << undo.MsgErro().toStdString();
    EXPECT_EQ(In(11, 1), 6);
    EXPECT_EQ(Prod(1, "QtResProdProduto"), 10);
    EXPECT_EQ(Arm(1, 1, "QtResProdProduto"), 10);
    EXPECT_EQ(Prod(1, "QtStockProduto"), 100);
    EXPECT_EQ(Prod(1, "AcQtOutProduto"), 0);
}

TEST_P(ProductionStockTest, UndoingAnUnplannedIssueRemovesItsLine)
{
    // FIO has no input line, so the issue appends one. Undoing the same quantity deletes that line
    // rather than leaving it at 0.
    clsMoveStockProducao ms(Db(), ContextoTrabalhoTerminal());
    Saida(ms, 11, 3, 1, 4);
    ASSERT_TRUE(ms.LancaSaidaProducao()) << ms.MsgErro().toStdString();
    clsMoveStockProducao undo(Db(), ContextoTrabalhoTerminal());
    Saida(undo, 11, 3, 1, 4);
    ASSERT_TRUE(T::AnulaSaidaProducao(undo)) << undo.MsgErro().toStdString();
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM OrdemFase_In WHERE IdProduto = 3")), 0);
}

TEST_P(ProductionStockTest, UndoingAReceiptConsumedByALaterPhaseIsRefused)
{
    EmProducao(11);
    // Of the 5 received, 3 were consumed by a later phase, so only 2 can be undone.
    Exec("UPDATE OrdemFase_Out SET QtReal = 5, QtInterna = 3 WHERE IdFase = 11");
    Exec("UPDATE Produto SET QtStockProduto = 5, AcQtInProduto = 5, QtAcCompPMC = 5 WHERE IdProduto = 2");
    Exec("UPDATE ArmProd SET QtStockProduto = 5, AcQtInProduto = 5 WHERE IdProduto = 2");
    clsMoveStockProducao undo(Db(), ContextoTrabalhoTerminal());
    // Undoing 3 would cut into the internally consumed part and is refused.
    Receita(undo, 11, 2, 1, 3);
    EXPECT_FALSE(T::AnulaEntradaProducao(undo));
    EXPECT_EQ(undo.MsgErro(), QStringLiteral("ESTES MOVIMENTOS TEM CONSUMOS INTERNOS ASSOCIADOS"));

    clsMoveStockProducao undo2(Db(), ContextoTrabalhoTerminal());
    // Undoing 2 leaves 3 received. Those 2 are missing from the plan again, so 5 + 2 = 7 are in
    // production.
    Receita(undo2, 11, 2, 1, 2);
    ASSERT_TRUE(T::AnulaEntradaProducao(undo2)) << undo2.MsgErro().toStdString();
    EXPECT_EQ(Out(11, 1), 3);
    EXPECT_EQ(Prod(2, "QtEmProdProduto"), 7); // 5 entered, 2 of the plan missing again
}

TEST_P(ProductionStockTest, UndoNeedsOrderAndPhaseInProduction)
{
    // The same poster is reused for all three checks. The message changes with the first failing
    // condition: the order first, then the phase.
    clsMoveStockProducao ms(Db(), ContextoTrabalhoTerminal());
    Saida(ms, 11, 1, 1, 1);
    EXPECT_FALSE(T::VerificaOrdemFaseEmProducao(ms, 1, 11));
    EXPECT_EQ(ms.MsgErro(), QStringLiteral("Ordem não está em produção."));
    EmProducao(11);
    EXPECT_FALSE(T::VerificaOrdemFaseEmProducao(ms, 1, 12));
    EXPECT_EQ(ms.MsgErro(), QStringLiteral("Fase da Ordem não está em Produção."));
    EXPECT_TRUE(T::VerificaOrdemFaseEmProducao(ms, 1, 11));
}

// --- Through the document poster ---------------------------------------------------------------------

// A consumption document of the order (entity kind 4, an exit) goes through the stock
// poster to the issue to production of its phase.
TEST_P(ProductionStockTest, ProductionDocumentPostsThroughTheIssue)
{
    // Document type 7 moves stock for destination 4, so its documents go to the production poster.
    Exec("INSERT INTO Moeda (IdMoeda, CodMoeda) VALUES (1, 'EUR')");
    Exec("INSERT INTO TipoDocumento (IdTipoDoc, CodTipoDoc, DesTipoDoc, ActivoDoc, TodosUsamDoc, MovStockDoc, "
         "DestTipoDoc, TipoMovDoc, TipoStockDoc, ActQuantDoc, ActValorDoc, ActExiDoc) "
         "VALUES (7, 'CPR', 'Consumo', 1, 1, 1, 4, 1, 0, 1, 0, 0)");
    Exec("INSERT INTO Documento (IdDocumento, IdTipoDoc, IdEntidade, TipoDestDocumento, IdVendedor, DataEmiDocumento, "
         "IdMoedaDocumento, CambioDocumento, JaProcDoc) VALUES (70, 7, 1, 4, 11, '2026-12-14', 1, 1, 0)");
    Exec("INSERT INTO LinhaDocumento (IdLinhaDoc, IdDocumento, NumLinhaDoc, IdProduto, RefProduto, QuantLinhaDoc, "
         "IdArmazemLinhaDoc) VALUES (701, 70, 1, 1, 'MAT', 4, 1)");
    Cls2004Numeracao tipo(Db());
    ASSERT_TRUE(tipo.CarregaDocumento(7)) << tipo.DescErro().toStdString();
    clsMoveStockProducao ms(Db(), ContextoTrabalhoTerminal());
    // Controls are off for the document poster.
    ms.setSemControlo(true);
    clsProcessa proc;
    qint32 fase = 11;
    qint16 passos = 0;
    bool procST = true;
    // The posting runs inside the caller's transaction and is checked only after the commit.
    Transaction t(Db());
    // Phase 11 is passed by reference, along with the step counter and the processing flag.
    ASSERT_TRUE(ms.ActualizarStockDoc(70, tipo, proc, 4, QDate(2026, 12, 14), fase, passos, procST))
        << ms.MsgErro().toStdString();
    t.Commit();
    EXPECT_EQ(Prod(1, "QtStockProduto"), 96);
    EXPECT_EQ(In(11, 1), 4);
    EXPECT_EQ(Prod(1, "QtResProdProduto"), 6);
    EXPECT_EQ(Num(QStringLiteral("SELECT EstadoOrdem FROM OrdemProducao")), 3);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM Movimento WHERE IdLinDocQtMov = 701 AND TipoOpMov = 5 AND "
                                   "TipoEntMov = 4")),
              1);
}

// The undo of that document's line, described as for its posting, goes through the ledger
// row to the undo of the issue.
TEST_P(ProductionStockTest, UndoingTheLineOfAProductionDocumentTakesTheIssueBack)
{
    DocumentoDeConsumo();
    const auto linha = [this](clsMoveStockProducao &ms) { LinhaDeConsumo(ms); };
    clsMoveStockProducao ms(Db(), ContextoTrabalhoTerminal());
    // The posting and its undo are described by the same helper, so the undo matches the ledger
    // row the posting wrote.
    linha(ms);
    ASSERT_TRUE(ms.ActualizaStock()) << ms.MsgErro().toStdString();
    ASSERT_EQ(In(11, 1), 4);
    ASSERT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM Movimento WHERE IdLinDocQtMov = 701")), 1);

    clsMoveStockProducao undo(Db(), ContextoTrabalhoTerminal());
    linha(undo);
    // The undo restores stock, the output total and the reservation, and removes the only ledger
    // row.
    ASSERT_TRUE(undo.LimpaMovStock()) << undo.MsgErro().toStdString();
    EXPECT_EQ(In(11, 1), 0);
    EXPECT_EQ(Prod(1, "QtStockProduto"), 100);
    EXPECT_EQ(Arm(1, 1, "QtStockProduto"), 100);
    EXPECT_EQ(Prod(1, "AcQtOutProduto"), 0);
    EXPECT_EQ(Prod(1, "QtResProdProduto"), 10);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM Movimento")), 0);

    clsMoveStockProducao outra(Db(), ContextoTrabalhoTerminal());
    linha(outra);
    // With the ledger row gone, a second undo finds nothing and is refused with the text below.
    EXPECT_FALSE(outra.LimpaMovStock());
    EXPECT_EQ(outra.MsgErro(), QStringLiteral("Linha s/ Movimento de Stock Associado."));
}

// Posted with the totals kept for the end of a registration, undone at once, and posted so
// again: each posting moves the totals only at the end, and each leaves what the plain
// posting leaves.
TEST_P(ProductionStockTest, PostUndoAndPostAgainWithTheTotalsKeptForTheEnd)
{
    DocumentoDeConsumo();
    const auto linha = [this](clsMoveStockProducao &ms) { LinhaDeConsumo(ms); };
    // One posting inside a scope of deferred totals. Until Fecha runs, the product totals and the
    // warehouse reservation do not move. After it, they match a plain posting: stock 96,
    // reservation 6, and a cost of sales of 4 × 2 = 8 on the ledger row.
    const auto posta = [&] {
        // The deferral lasts only while this object is in scope, and Fecha applies the kept
        // totals.
        AcumuladosAdiados totais(Db());
        clsMoveStockProducao ms(Db(), ContextoTrabalhoTerminal());
        linha(ms);
        ASSERT_TRUE(ms.ActualizaStock()) << ms.MsgErro().toStdString();
        EXPECT_EQ(Prod(1, "QtStockProduto"), 100) << "kept for the end";
        EXPECT_EQ(Arm(1, 1, "QtResProdProduto"), 10);
        ASSERT_TRUE(totais.Fecha()) << totais.DescErro().toStdString();
        EXPECT_EQ(Prod(1, "QtStockProduto"), 96);
        EXPECT_EQ(Arm(1, 1, "QtStockProduto"), 96);
        EXPECT_EQ(Prod(1, "AcQtOutProduto"), 4);
        EXPECT_EQ(Prod(1, "QtResProdProduto"), 6);
        EXPECT_EQ(Arm(1, 1, "QtResProdProduto"), 6);
        EXPECT_EQ(In(11, 1), 4);
        EXPECT_EQ(Num(QStringLiteral("SELECT CustoVendaMov FROM Movimento WHERE IdLinDocQtMov = 701")), 8);
    };
    posta();
    // The undo runs without deferral, and it restores every total before the second posting.
    clsMoveStockProducao undo(Db(), ContextoTrabalhoTerminal());
    linha(undo);
    ASSERT_TRUE(undo.LimpaMovStock()) << undo.MsgErro().toStdString();
    EXPECT_EQ(Prod(1, "QtStockProduto"), 100);
    EXPECT_EQ(Arm(1, 1, "QtStockProduto"), 100);
    EXPECT_EQ(Prod(1, "QtResProdProduto"), 10);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM Movimento")), 0);
    // Posting again after the undo must reach the same values as the first time.
    posta();
}

// The TEST_P cases above run only through this instantiation. Engine() inside them tells which
// database a run uses.
VORTA_INSTANTIATE_ENGINES(ProductionStockTest);
