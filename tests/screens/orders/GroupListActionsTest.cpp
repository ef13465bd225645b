#include "GroupListFixture.h"

#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "production/ClsProdItens.h"
#include "screens/orders/EscolhaListaGrupos.h"
#include "screens/orders/MudaDadosGravar.h"
#include "terminal/Principal.h"
#include "terminal/clsCfgVorta.h"

#include "QtMessageGuard.h"

#include <QHash>
#include <QRegularExpression>

#include <future>
#include <optional>

namespace {

LeitorColuna Row(const QHash<QString, QString> &values)
{
    return [values](const QString &column) { return values.value(column); };
}

TEST(GroupListHandOver, OfAGroupAnOrderATwinOrderAndNoRow)
{
    const qint32 twin = 7;
    auto group = EntregaDaLinha(Row({{"TipoI", "1"},
                                     {"IdGrp", "12"},
                                     {"IdDoc", "0"},
                                     {"Semana", " GRP 1 "},
                                     {"Cliente", "Grupo "},
                                     {"DataX", "2026-12-28"},
                                     {"MyState", "0"},
                                     {"StatusOrdem", "0"},
                                     {"IDP", "3"}}),
                                twin);
    ASSERT_TRUE(group);
    EXPECT_TRUE(group->grupo);
    EXPECT_EQ(group->docID, 12);
    EXPECT_EQ(group->docNumero, QStringLiteral("-X-"));
    EXPECT_EQ(group->docSemana, QStringLiteral("GRP 1"));
    EXPECT_EQ(group->docCliente, QStringLiteral("Grupo"));
    EXPECT_EQ(group->docEntrega, QStringLiteral("28-12-2026"));
    EXPECT_TRUE(group->docAberto);
    EXPECT_EQ(group->gemeo, std::optional<bool>(false));

    auto own = EntregaDaLinha(Row({{"TipoI", "0"},
                                   {"IdGrp", "0"},
                                   {"IdDoc", "40"},
                                   {"Numero", "3"},
                                   {"MyState", "1"},
                                   {"StatusOrdem", "1"},
                                   {"ClienteFinal", " Final "},
                                   {"IDP", "3"}}),
                              twin);
    ASSERT_TRUE(own);
    EXPECT_FALSE(own->grupo);
    EXPECT_EQ(own->docID, 40);
    EXPECT_EQ(own->docNumero, QStringLiteral("000003"));
    EXPECT_EQ(own->docEstado, 1);
    EXPECT_FALSE(own->docAberto);
    EXPECT_EQ(own->docClienteFinal, QStringLiteral("Final"));
    EXPECT_EQ(own->docEntrega, QString());
    EXPECT_EQ(own->gemeo, std::optional<bool>(false));

    auto other = EntregaDaLinha(Row({{"TipoI", "0"}, {"IdDoc", "41"}, {"Numero", "4"}, {"IDP", "7"}}), twin);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->gemeo, std::optional<bool>(true));
    // Without an associated station (the position list) twin mode is not touched.
    EXPECT_FALSE(EntregaDaLinha(Row({{"TipoI", "0"}, {"IdDoc", "41"}, {"IDP", "7"}}), 0)->gemeo);

    // No row: nothing is handed over, twin mode is not set.
    EXPECT_FALSE(EntregaDaLinha(Row({}), twin));
    EXPECT_FALSE(EntregaDaLinha(Row({}), 0));

    clsCfgVorta cfg;
    cfg.setGemeo(false);
    AplicaEntrega(cfg, *other);
    EXPECT_TRUE(cfg.Gemeo());
    EXPECT_EQ(cfg.DocID(), 41);
    EXPECT_EQ(cfg.DocNumero(), QStringLiteral("000004"));
    EXPECT_FALSE(cfg.Grupo());

    // A twin row whose station row is gone cannot be worked.
    EXPECT_TRUE(LinhaDePostoInexistente(Row({{"TipoI", "0"}, {"IDP", "7"}, {"CodWPT", ""}}), twin));
    EXPECT_FALSE(LinhaDePostoInexistente(Row({{"TipoI", "0"}, {"IDP", "7"}, {"CodWPT", "MONT"}}), twin));
    EXPECT_FALSE(LinhaDePostoInexistente(Row({{"TipoI", "0"}, {"IDP", "3"}, {"CodWPT", ""}}), twin));
}

class GroupListActionsTest : public DemoPlantTest
{
protected:
    ParametrosListaGrupos Params(qint32 post)
    {
        ParametrosListaGrupos p;
        p.idPosto = post;
        p.mostraGrupo = true;
        return p;
    }
    qint32 Order(int number)
    {
        return Db()
            .Scalar(QStringLiteral("SELECT IdDocumento FROM Documento WHERE NumDocumento = ?"), {number})
            .toInt();
    }
    qint32 Group() { return Db().Scalar(QStringLiteral("SELECT IdGrupo FROM PrdGrupo")).toInt(); }
    QString States(const QString &table, qint32 post)
    {
        QStringList out;
        Recordset r = Db().Query(
            QStringLiteral("SELECT Estado, COUNT(*) AS N FROM %1 WHERE IdWPT = ? GROUP BY Estado ORDER BY Estado")
                .arg(table),
            {post});
        for (; !r.IsEOF(); r.MoveNext())
            out << r.Text(QStringLiteral("Estado")) + QLatin1Char(':') + r.Text(QStringLiteral("N"));
        return out.join(u' ');
    }
};

// GOENC looks among the station's own single orders at the station: an order in a group,
// one finished there, and a number no order has are refused; a number two orders share is
// refused too, rather than handing over one of them at random.
TEST_P(GroupListActionsTest, AnOrderIsFoundByItsNumberOnlyWhenItIsTheOne)
{
    QString refusal;
    Db().Execute(QStringLiteral("DELETE FROM U_Documento WHERE IdDocumento = ?"), {Order(3)});
    Db().Execute(QStringLiteral("INSERT INTO U_Documento (IdDocumento, NomeSubCli) VALUES (?, 'Loja do Porto ')"),
                 {Order(3)});
    auto found = ProcuraEncomendaPosto(Db(), Params(corte), true, 3, refusal);
    ASSERT_TRUE(found) << refusal.toStdString();
    EXPECT_EQ(found->docID, Order(3));
    EXPECT_EQ(found->docNumero, QStringLiteral("000003"));
    EXPECT_EQ(found->docClienteFinal, QStringLiteral("Loja do Porto"));
    EXPECT_EQ(found->docEstado, 0);
    EXPECT_TRUE(found->docAberto);
    EXPECT_FALSE(found->gemeo);

    for (int number : {1, 4, 99, 0}) {
        refusal.clear();
        EXPECT_FALSE(ProcuraEncomendaPosto(Db(), Params(corte), true, number, refusal)) << number;
        EXPECT_EQ(refusal, TextoEncomendaInexistente()) << number;
    }

    // A second order numbered 3 (another series) with pieces at CORTE.
    const qint32 twin = qint32(Db().InsertReturningId(
        QStringLiteral("INSERT INTO Documento (NumDocumento, TxtNumDocumento, IdTipoDoc) VALUES (3, 'FAB 2026/3', 9)"),
        {}, QStringLiteral("IdDocumento")));
    Db().Execute(QStringLiteral("INSERT INTO OrdemProducao (TipoDestOrdem, IdEntidade, EstadoOrdem) VALUES (2, ?, 1)"),
                 {twin});
    Db().Execute(
        QStringLiteral("INSERT INTO WorkPecaLinha (IdGrp, IdDoc, IdWPT, Tipo, Estado, Qt) VALUES (0, ?, ?, 0, 0, 1)"),
        {twin, corte});
    EXPECT_FALSE(ProcuraEncomendaPosto(Db(), Params(corte), true, 3, refusal));
    EXPECT_EQ(refusal, TextoEncomendaAmbigua(3));

    // The position list looks among the positions of type 3; EMBAL's work is still waiting.
    EXPECT_FALSE(ProcuraEncomendaPosto(Db(), Params(embal), false, 3, refusal));
    auto withLine = Params(embal);
    withLine.juntaPostoLinha = true;
    withLine.mostraGrupo = false;
    auto atEmbal = ProcuraEncomendaPosto(Db(), withLine, false, 5, refusal);
    ASSERT_TRUE(atEmbal) << refusal.toStdString();
    EXPECT_EQ(atEmbal->docEstado, -1);
    withLine.mostraGrupo = true;
    EXPECT_FALSE(ProcuraEncomendaPosto(Db(), withLine, false, 5, refusal)) << "an order of the group";
}

// Putting the production group in line at EMBAL: one transaction; a second terminal that
// tries it afterwards, as one whose list was loaded before the first did it, is refused with
// the engine's text and writes nothing.
TEST_P(GroupListActionsTest, TwoTerminalsPutOneGroupInLine)
{
    const QString before = States(QStringLiteral("WorkPeca"), embal);
    const qint32 group = Group();
    // The other terminal: its own connection, on a thread of its own.
    auto otherTerminal = [this, group] {
        Connection other(ConnectionText());
        other.Open();
        QString m;
        const bool done = ColocarEmLinhaLista(other, ContextoTrabalhoTerminal(), true, true, group, embal, 3, m);
        return std::pair {done, m};
    };
    {
        // The first terminal holds its transaction while the second one starts.
        Transaction t(Db());
        ClsProdItens engine(Db(), ContextoTrabalhoTerminal());
        ASSERT_TRUE(engine.ColocarGrupoPosicaoLinha(group, embal, 3)) << engine.Mensagem().toStdString();
        auto second = std::async(std::launch::async, otherTerminal);
        EXPECT_EQ(second.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout) << "the second waits";
        t.Commit();
        const auto [done, m] = second.get();
        // Either it found nothing left to do, or it did nothing more.
        if (!done) {
            EXPECT_EQ(m, QStringLiteral("Grupo de posição não encontrado para colocar em Linha!"));
        }
    }
    const QString after = States(QStringLiteral("WorkPeca"), embal);
    EXPECT_NE(before, after);
    // Once more, now that nothing waits: refused, nothing written, no transaction left open.
    const auto [done, message] = otherTerminal();
    EXPECT_FALSE(done);
    EXPECT_EQ(message, QStringLiteral("Grupo de posição não encontrado para colocar em Linha!"));
    EXPECT_FALSE(Db().InTransaction());
    EXPECT_EQ(States(QStringLiteral("WorkPeca"), embal), after);
}

// A piece group at CORTE that another terminal emptied (its pieces already put in line):
// refused with the engine's text; an order is put in line whole.
TEST_P(GroupListActionsTest, APieceGroupOrAnOrderGoesInLineOnce)
{
    QString message;
    EXPECT_FALSE(ColocarEmLinhaLista(Db(), ContextoTrabalhoTerminal(), true, false, Group(), corte, 0, message));
    EXPECT_EQ(message, QStringLiteral("Grupo não encontrado para colocar em Linha!"));
    Db().Execute(QStringLiteral("UPDATE WorkPecaLinha SET Estado = -1 WHERE IdGrp = ? AND IdWPT = ?"),
                 {Group(), corte});
    ASSERT_TRUE(ColocarEmLinhaLista(Db(), ContextoTrabalhoTerminal(), true, false, Group(), corte, 0, message))
        << message.toStdString();
    EXPECT_EQ(
        Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM WorkPecaLinha WHERE IdGrp = ? AND IdWPT = ? AND Estado <> 0"),
                    {Group(), corte})
            .toInt(),
        0);
    EXPECT_FALSE(ColocarEmLinhaLista(Db(), ContextoTrabalhoTerminal(), false, false, Order(3), corte, 0, message));
    EXPECT_EQ(message, QStringLiteral("Não foi encontrada a encomenda na Linha!"));
}

// A database error inside the put-in-line (a table the engine reads is gone): refused with a
// text, nothing written and no transaction left open; once the table is back the same action
// goes through.
TEST_P(GroupListActionsTest, ADatabaseErrorInsideGetRollsBackAndTheActionWorksAfterwards)
{
    Db().Execute(QStringLiteral("UPDATE WorkPecaLinha SET Estado = -1 WHERE IdGrp = ? AND IdWPT = ?"),
                 {Group(), corte});
    const QString before = States(QStringLiteral("WorkPeca"), corte);
    Db().Execute(QStringLiteral("ALTER TABLE WorkPecaLinha RENAME TO WorkPecaLinhaFora"));
    QString message;
    EXPECT_FALSE(ColocarEmLinhaLista(Db(), ContextoTrabalhoTerminal(), true, false, Group(), corte, 0, message));
    EXPECT_FALSE(message.isEmpty());
    EXPECT_FALSE(Db().InTransaction());
    EXPECT_EQ(States(QStringLiteral("WorkPeca"), corte), before);
    Db().Execute(QStringLiteral("ALTER TABLE WorkPecaLinhaFora RENAME TO WorkPecaLinha"));
    EXPECT_TRUE(ColocarEmLinhaLista(Db(), ContextoTrabalhoTerminal(), true, false, Group(), corte, 0, message))
        << message.toStdString();
}

class OrderDataChangeTest : public GroupListActionsTest
{
protected:
    void SetUp() override
    {
        GroupListActionsTest::SetUp();
        if (IsSkipped())
            return;
        engine.emplace(Db(), ContextoTrabalhoTerminal());
        order = Order(3);
        normal = Db().Scalar(QStringLiteral("SELECT IdWPrio FROM WorkPrio")).toInt();
        urgent = qint32(Db().InsertReturningId(
            QStringLiteral("INSERT INTO WorkPrio (CodWPrio, DescWPrio, NumWPrio) VALUES ('U', 'Urgente', 0)"), {},
            QStringLiteral("IdWPrio")));
    }
    QString Now()
    {
        return QStringLiteral("%1 %2 %3")
            .arg(Db().Scalar(QStringLiteral("SELECT MAX(IdWPrio) FROM OrdemProducao WHERE IdEntidade = ?"), {order})
                     .toInt())
            .arg(Db().Scalar(QStringLiteral("SELECT DataCarga FROM Documento WHERE IdDocumento = ?"), {order})
                     .toString())
            .arg(Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM InfoBase WHERE IdRefST = ? AND DescST LIKE 'MUDOU%'"),
                             {order})
                     .toInt());
    }
    QString LastLog()
    {
        return Db()
            .Scalar(QStringLiteral("SELECT DescST FROM InfoBase WHERE IdRefST = ? ORDER BY IdST DESC"), {order})
            .toString();
    }
    AlteracaoDadosEncomenda Opened(qint32 prio)
    {
        AlteracaoDadosEncomenda a;
        a.docEncID = order;
        a.prioID = prio;
        a.dataCargaEnc = QDate(2026, 12, 23);
        a.novaData = a.dataCargaEnc;
        return a;
    }
    std::optional<ClsProdItens> engine;
    qint32 order = 0, normal = 0, urgent = 0;
};

TEST_P(OrderDataChangeTest, SavesWhatChangedInOneTransaction)
{
    const QString start = QStringLiteral("%1 2026-12-23 0").arg(normal);
    ASSERT_EQ(Now(), start);
    QString message;

    // Nothing changed, or the operator moved back to the order's own priority.
    auto a = Opened(normal);
    EXPECT_FALSE(GravarAlteracoesEncomenda(*engine, a, message));
    EXPECT_EQ(message, QStringLiteral("Não houve alteração de dados"));
    a.prioEscolhida = QString::number(normal);
    EXPECT_FALSE(GravarAlteracoesEncomenda(*engine, a, message));
    // An empty priority row with a new date: nothing, not even the date.
    a.prioEscolhida = QString();
    a.novaData = QDate(2027, 1, 8);
    EXPECT_FALSE(GravarAlteracoesEncomenda(*engine, a, message));
    EXPECT_EQ(message, QStringLiteral("Não indicou a prioridade"));
    EXPECT_EQ(Now(), start);

    // The date only.
    a.prioEscolhida.reset();
    ASSERT_TRUE(GravarAlteracoesEncomenda(*engine, a, message)) << message.toStdString();
    EXPECT_EQ(Now(), QStringLiteral("%1 2027-01-08 1").arg(normal));
    EXPECT_EQ(LastLog(), QStringLiteral("MUDOU ENTREGA"));

    // The priority only, then both.
    a = Opened(normal);
    a.dataCargaEnc = QDate(2027, 1, 8);
    a.novaData = a.dataCargaEnc;
    a.prioEscolhida = QString::number(urgent);
    ASSERT_TRUE(GravarAlteracoesEncomenda(*engine, a, message)) << message.toStdString();
    EXPECT_EQ(Now(), QStringLiteral("%1 2027-01-08 2").arg(urgent));
    EXPECT_EQ(LastLog(), QStringLiteral("MUDOU PRIORIDADE"));
    a = Opened(urgent);
    a.prioEscolhida = QString::number(normal);
    a.novaData = QDate(2027, 2, 1);
    ASSERT_TRUE(GravarAlteracoesEncomenda(*engine, a, message)) << message.toStdString();
    EXPECT_EQ(Now(), QStringLiteral("%1 2027-02-01 3").arg(normal));
    EXPECT_EQ(LastLog(), QStringLiteral("MUDOU ENTR+PRIO"));
}

// An order without a priority whose delivery date alone changes keeps having no priority:
// the first row of the grid, current without the operator's choice, is not given to it.
TEST_P(OrderDataChangeTest, ADateChangeDoesNotGiveTheFirstPriority)
{
    Db().Execute(QStringLiteral("UPDATE OrdemProducao SET IdWPrio = 0 WHERE IdEntidade = ?"), {order});
    auto a = Opened(0);
    a.novaData = QDate(2027, 3, 3);
    QString message;
    ASSERT_TRUE(GravarAlteracoesEncomenda(*engine, a, message)) << message.toStdString();
    EXPECT_EQ(Now(), QStringLiteral("0 2027-03-03 1"));
}

// The audit entry cannot be written: the priority and the date go back with it.
TEST_P(OrderDataChangeTest, AFailedLogEntryTakesEverythingBack)
{
    Db().Execute(QStringLiteral("DROP TABLE InfoBase"));
    // A log table without the date column: the entry's INSERT fails.
    Db().Execute(QStringLiteral("CREATE TABLE InfoBase (IdST INTEGER, IdRefST INTEGER, DescST VARCHAR(100))"));
    ExpectedQtMessage failed(QRegularExpression(QStringLiteral("datast|DataST")));
    auto a = Opened(normal);
    a.prioEscolhida = QString::number(urgent);
    a.novaData = QDate(2027, 4, 4);
    QString message;
    EXPECT_FALSE(GravarAlteracoesEncomenda(*engine, a, message));
    EXPECT_FALSE(message.isEmpty());
    EXPECT_FALSE(Db().InTransaction());
    EXPECT_EQ(Now(), QStringLiteral("%1 2026-12-23 0").arg(normal));
}

} // namespace

VORTA_INSTANTIATE_ENGINES(GroupListActionsTest);
VORTA_INSTANTIATE_ENGINES(OrderDataChangeTest);
