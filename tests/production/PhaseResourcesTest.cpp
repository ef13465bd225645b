// People and equipment time on a phase of a production order.

#include "EngineFixture.h"
#include "ProductionStockSchema.h"

#include "base/IdentitySchema.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "base/SchemaCatalogue.h"
#include "base/cls2004MotorSQL.h"
#include "config/ConfigBase.h"
#include "config/Tarvo2004Rotinas.h"
#include "config/cls2004UserTarvo.h"
#include "documents/DocumentSchema.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/system/Clock.h"
#include "production/ProductionSchema.h"
#include "stock/StockSchema.h"
#include "production/clsMoveStockProducao.h"
#include "terminal/Principal.h"

#include <QDate>

#include <optional>

namespace {

// Production order 1 (confirmed) with phase 11 (scheduled), which makes 5 of product 2.
class PhaseResourcesTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        // Sets process-wide values: warehouses on, operator ANA, the log user, the work date, and
        // a clock fixed at 9:00 on 14 December 2026. TearDown resets most of them.
        CreateProductionStockSchema(Db());
        ConfigGlobal().setTemArmazens(true);
        UserTarvo().setCODIGO(QStringLiteral("ANA"));
        DefineCodigoUtilizadorLog([] { return QStringLiteral("ANA"); });
        DataTrabalho = QDate(2026, 12, 14);
        Clock::SetSource([] { return QDateTime(QDate(2026, 12, 14), QTime(9, 0)); });
        Exec("INSERT INTO Armazem (IdArmazem, CodArmazem) VALUES (1, 'A1')");
        Exec("INSERT INTO Produto (IdProduto, RefProduto, ControlaStock) VALUES (2, 'PECA', 1)");
        // Order 1 starts in state 1 and phase 11 in situation 1. The first recorded time moves
        // them to 3 and 2.
        Exec("INSERT INTO OrdemProducao (IdOrdem, CodOrdem, EstadoOrdem, DtIniOrdem) VALUES (1, 'OP1', 1, '')");
        Exec("INSERT INTO OrdemFase (IdFase, IdOrdem, NumFase, SituacaoFase) VALUES (11, 1, 1, 1)");
        Exec("INSERT INTO OrdemFase_Out (IdFase, NumFase, NumLinha, IdProduto, IdArmazem, Qt) VALUES (11, 1, 1, 2, 1, "
             "5)");
        // The mover is built once the schema and rows exist, with the same work date and operator.
        ms.emplace(Db(), ContextoTrabalho {QDate(2026, 12, 14), QStringLiteral("ANA")});
    }
    void TearDown() override
    {
        // Resets the clock source, log user and operator code so later tests do not inherit this
        // test's values.
        Clock::SetSource({});
        DefineCodigoUtilizadorLog({});
        UserTarvo().setCODIGO({});
        EngineTest::TearDown();
    }

    void Exec(const char *sql) { Db().Execute(QString::fromUtf8(sql)); }
    int Conta(const char *sql) { return Db().Scalar(QString::fromUtf8(sql)).toInt(); }

    // Records time for a person on order 1, phase 11; an equipment id of 0 names no equipment.
    bool Regista(qint32 pessoa, qint32 equipamento, double tempo)
    {
        return ms->ActualizarRecursosPessoa(pessoa, 1, 11, QDate(2026, 12, 14), equipamento, Currency(tempo));
    }
    // Takes time off. The order and phase come first here, before the person and equipment, the
    // reverse of the recording call.
    bool Anula(qint32 pessoa, qint32 equipamento, double tempo)
    {
        return ms->AnularRecursosPessoa(1, 11, pessoa, equipamento, Currency(tempo));
    }

    // "line|kind|who|real|planned|user" of every line of the table, by line number.
    QStringList Linhas(const char *tabela, const char *tipo, const char *quem)
    {
        // The table and the kind and id columns are put into the query text, so one helper reads
        // both the people table and the equipment table.
        Recordset r =
            Db().Query(QStringLiteral("SELECT NumLinha, %2, %3, TempoReal, Tempo, NumFase, ControloUser FROM %1 "
                                      "WHERE IdFase = 11 ORDER BY NumLinha")
                           .arg(QLatin1String(tabela), QLatin1String(tipo), QLatin1String(quem)));
        QStringList linhas;
        for (; !r.IsEOF(); r.MoveNext()) {
            QStringList campos;
            // Numbers go through QString::number, so a stored 1.50 reads "1.5". Other fields are
            // kept as text, so an empty ControloUser leaves a trailing "|".
            for (int i = 0; i < r.FieldCount(); ++i) {
                bool numero = false;
                const double v = r.Text(i).toDouble(&numero);
                campos << (numero ? QString::number(v) : r.Text(i));
            }
            linhas << campos.join(QLatin1Char('|'));
        }
        return linhas;
    }
    QStringList Pessoas() { return Linhas("OrdemFase_Pessoa", "TipoPessoa", "IdPessoa"); }
    QStringList Equipamentos() { return Linhas("OrdemFase_Equip", "TipoEquip", "IdEquip"); }

    // The operator and work date SetUp gives the terminal.
    std::optional<clsMoveStockProducao> ms;
};

TEST_P(PhaseResourcesTest, RecordingTimePutsThePhaseInProductionAndAddsToOneLineEach)
{
    // A planned line of another person, kind 1, numbered 5.
    Exec("INSERT INTO OrdemFase_Pessoa (IdFase, NumFase, NumLinha, TipoPessoa, IdPessoa, Tempo, TempoTmp) "
         "VALUES (11, 1, 5, 1, 9, 10, 3)");

    ASSERT_TRUE(Regista(7, 0, 1.5)) << ms->MsgErro().toStdString();
    EXPECT_EQ(Conta("SELECT EstadoOrdem FROM OrdemProducao WHERE IdOrdem = 1"), 3);
    EXPECT_EQ(Conta("SELECT SituacaoFase FROM OrdemFase WHERE IdFase = 11"), 2);
    // Person 9's planned line keeps Tempo 10 and has 0 real time; its TempoTmp of 3 is cleared, as
    // the last check of this test confirms.
    EXPECT_EQ(Pessoas(), (QStringList {QStringLiteral("5|1|9|0|10|1|"), QStringLiteral("6|1|7|1.5|0|1|SYS")}));
    EXPECT_TRUE(Equipamentos().isEmpty()) << "no equipment was named";
    // Registo and ControloData hold the server's date, read here through the same SQL engine
    // helper.
    const QString hoje =
        Db().Scalar(QStringLiteral("SELECT ") + cls2004MotorSQL::For(Db()).ServerDateText()).toString();
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT Registo FROM OrdemFase_Pessoa WHERE IdPessoa = 7")).toString(), hoje);
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT ControloData FROM OrdemFase_Pessoa WHERE IdPessoa = 7")).toString(),
              hoje);

    // The same person again, now with equipment 4: the person's line grows, the equipment
    // gets line 1 of its own table with the same time.
    ASSERT_TRUE(Regista(7, 4, 2.25)) << ms->MsgErro().toStdString();
    // Person 7 now has 1.5 + 2.25 = 3.75 and person 9 has 0.75 on the planned line. Equipment 4
    // has a single line with 2.25 + 0.75 = 3.
    ASSERT_TRUE(Regista(9, 4, 0.75)) << ms->MsgErro().toStdString();
    EXPECT_EQ(Pessoas(), (QStringList {QStringLiteral("5|1|9|0.75|10|1|"), QStringLiteral("6|1|7|3.75|0|1|SYS")}));
    EXPECT_EQ(Equipamentos(), QStringList {QStringLiteral("1|1|4|3|0|1|SYS")});
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM OrdemFase_Pessoa WHERE TempoTmp <> 0 OR QuantidadeTmp <> 0"), 0);
}

TEST_P(PhaseResourcesTest, RefusedRecordingsWriteNoLine)
{
    // One refused recording: the SQL that sets it up, the time given and the expected text.
    struct Caso
    {
        const char *nome;
        const char *preparar;
        double tempo;
        QString texto;
    };
    const Caso casos[] = {
        {"a negative time", "", -1, QStringLiteral("O tempo não pode ser negativo.")},
        {"a concluded order", "UPDATE OrdemProducao SET EstadoOrdem = 5", 1,
         QStringLiteral("Ordem de produção não aceita movimentos.Verifique estado da ordem de produção...")},
        {"a cancelled phase", "UPDATE OrdemFase SET SituacaoFase = 3", 1,
         QStringLiteral("Fase não permite movimentos.Verifique a situação da fase de produção.")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Transaction t(Db());
        // An empty setup string means the case needs no change to the plant.
        if (*c.preparar)
            Exec(c.preparar);
        EXPECT_FALSE(Regista(7, 4, c.tempo));
        EXPECT_EQ(ms->MsgErro(), c.texto);
        EXPECT_TRUE(Pessoas().isEmpty());
        EXPECT_TRUE(Equipamentos().isEmpty());
        // The phase started in situation 1 and must not have reached 2.
        EXPECT_NE(Conta("SELECT SituacaoFase FROM OrdemFase WHERE IdFase = 11"), 2)
            << "the phase did not enter production";
        t.Rollback();
    }
}

TEST_P(PhaseResourcesTest, TakingTimeOffKeepsPlannedLinesAndDeletesEmptyOnes)
{
    Exec("INSERT INTO OrdemFase_Pessoa (IdFase, NumFase, NumLinha, TipoPessoa, IdPessoa, Tempo) VALUES (11, 1, 1, 1, "
         "9, 10)");
    ASSERT_TRUE(Regista(7, 4, 3)) << ms->MsgErro().toStdString();
    ASSERT_TRUE(Regista(9, 0, 1)) << ms->MsgErro().toStdString();

    // Taking 1 off leaves 3 - 1 = 2 on both person 7's line and the equipment line.
    ASSERT_TRUE(Anula(7, 4, 1)) << ms->MsgErro().toStdString();
    EXPECT_EQ(Pessoas(), (QStringList {QStringLiteral("1|1|9|1|10|1|"), QStringLiteral("2|1|7|2|0|1|SYS")}));
    EXPECT_EQ(Equipamentos(), QStringList {QStringLiteral("1|1|4|2|0|1|SYS")});

    // Once they reach 0, person 7's recorded line and the equipment line are deleted, but person
    // 9's planned line, with Tempo 10, remains.
    ASSERT_TRUE(Anula(7, 4, 2)) << ms->MsgErro().toStdString();
    ASSERT_TRUE(Anula(9, 0, 1)) << ms->MsgErro().toStdString();
    EXPECT_EQ(Pessoas(), QStringList {QStringLiteral("1|1|9|0|10|1|")})
        << "the planned line stays, the recorded one goes";
    EXPECT_TRUE(Equipamentos().isEmpty());
}

TEST_P(PhaseResourcesTest, RefusedTakingOffLeavesTheLines)
{
    // Person 7 and equipment 4 each hold 2; the snapshots below are what every refused case must
    // leave behind.
    ASSERT_TRUE(Regista(7, 4, 2)) << ms->MsgErro().toStdString();
    const QStringList pessoas = Pessoas();
    const QStringList equipamentos = Equipamentos();
    struct Caso
    {
        const char *nome;
        const char *preparar;
        qint32 pessoa;
        double tempo;
        QString texto;
    };
    const Caso casos[] = {
        {"a negative time", "", 7, -1, QStringLiteral("O tempo não pode ser negativo.")},
        {"more than was recorded", "", 7, 2.5, QStringLiteral("FALHA AO ACTUALIZAR A LINHA DE RECURSOS HUMANOS")},
        {"a person without a line", "", 8, 1, QStringLiteral("FALHA AO ACTUALIZAR A LINHA DE RECURSOS HUMANOS")},
        {"an order out of production", "UPDATE OrdemProducao SET EstadoOrdem = 4", 7, 1,
         QStringLiteral("Ordem não está em produção.")},
        {"a phase out of production", "UPDATE OrdemFase SET SituacaoFase = 4", 7, 1,
         QStringLiteral("Fase da Ordem não está em Produção.")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Transaction t(Db());
        if (*c.preparar)
            Exec(c.preparar);
        EXPECT_FALSE(Anula(c.pessoa, 4, c.tempo));
        EXPECT_EQ(ms->MsgErro(), c.texto);
        // Rolling back before comparing undoes each case's setup, so the lines are checked against
        // the snapshot taken before the cases ran.
        t.Rollback();
        EXPECT_EQ(Pessoas(), pessoas);
        EXPECT_EQ(Equipamentos(), equipamentos);
    }

    // The equipment alone, whatever the order's state; more than it holds is refused.
    Exec("UPDATE OrdemProducao SET EstadoOrdem = 5");
    qint32 equipamento = 4;
    Currency demais(3.0), tempo(0.5);
    // 3 is more than equipment 4's 2, so the update is refused.
    EXPECT_FALSE(ms->AnularRecursosEquipamentos(11, equipamento, demais));
    EXPECT_EQ(ms->MsgErro(), QStringLiteral("FALHA AO ACTUALIZAR A LINHA DE EQUIPAMENTOS"));
    // Taking 0.5 off leaves 2 - 0.5 = 1.5.
    ASSERT_TRUE(ms->AnularRecursosEquipamentos(11, equipamento, tempo)) << ms->MsgErro().toStdString();
    EXPECT_EQ(Equipamentos(), QStringList {QStringLiteral("1|1|4|1.5|0|1|SYS")});
    // The equipment and time passed in still hold 4 and 0.5 after the calls.
    EXPECT_EQ(equipamento, 4);
    EXPECT_EQ(tempo, Currency(0.5));
}

// Instantiates the parameterised tests for the database engines this macro names.
VORTA_INSTANTIATE_ENGINES(PhaseResourcesTest);

} // namespace
