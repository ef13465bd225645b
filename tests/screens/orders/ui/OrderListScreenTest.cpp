/*
 * Runs frmListaEnc, the order list, on demo plant data for each test engine, with the scripted
 * prompter supplying the operator's answers, queued before each button press. The fixture points
 * the connection text and work date at the test database, logs in as SUP with no rights and loads
 * station MONT. Abre builds the screen, loads it and runs one Timer1_Tick; tests then read the
 * grid through Documentos or pick a row with Vai. Windows the screen would open are replaced
 * through DefineListagem, DefineMudaDados, DefineExecutaDialogo and DefineExecucaoJanela, and each
 * hook is cleared with an empty function before its test ends. Station config, user rights and
 * listing settings are global, so tests that change them put them back themselves or rely on
 * TearDown.
 */
#include "DemoListFixture.h"
#include "GloveAudit.h"
#include "GridAudit.h"
#include "PlainTextAudit.h"

#include "base/MVGlobais.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/grid/GridView.h"
#include "platform/ui/Twips.h"
#include "platform/ui/TouchButton.h"
#include "screens/orders/ui/PadraoListaUi.h"
#include "screens/orders/ui/frmEncStatus.h"
#include "screens/orders/ui/frmListaEnc.h"
#include "screens/orders/ui/frmPeriodo.h"
#include "screens/orders/ui/RegistaEcrasEncomendas.h"
#include "config/ConfigBase.h"
#include "config/cls2004ListaCfg.h"
#include "gridviews/GrelhaRascunho.h"
#include "gridviews/report/ui/frm2004ArPreview.h"
#include "listings/ListingsDemo.h"
#include "listings/cls2004ListaFazSQL.h"
#include "listings/ui/frm2004ListaPreview.h"
#include "listings/ui/frmSelMapa.h"
#include "platform/report/ui/ReportViewer.h"
#include "terminal/Principal.h"
#include "terminal/clsCfgVorta.h"

#include <QAbstractButton>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QHeaderView>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The order list of a demo station on the test's engine, run offscreen with the scripted
// prompter.
class OrderListScreen : public DemoListTest
{
protected:
    void SetUp() override
    {
        DemoListTest::SetUp();
        // The rest of the setup uses the database, so it is left out when the base fixture has
        // skipped the test.
        if (IsSkipped())
            return;
        TextoLigacao = ConnectionText();
        DataTrabalho = hoje;
        // SUP is the operator code that UserLista rows are matched on and that the listing context
        // carries.
        UserTarvo().setCODIGO("SUP");
        UserTarvo().setSupervisor(false);
        UserTarvo().setPropriedades(QString(1000, '0'));
        Station("MONT");
    }

    void TearDown() override
    {
        // The screen goes first, while the connection and config it uses still exist. The station
        // list and any order maps added with AddMapaEC are then cleared.
        ecra.reset();
        CfgVorta().SaveLista({});
        CfgVorta().ClearListasMapas();
        UserTarvo().setPropriedades(QString());
        TextoLigacao.clear();
        DemoListTest::TearDown();
    }

    void Station(const QString &codigo)
    {
        // A failing ASSERT in this void helper only returns from the helper; the calling test goes
        // on, with the failure recorded.
        clsCfgVorta &cfg = CfgVorta();
        cfg.SaveLista({codigo});
        ASSERT_TRUE(cfg.LoadDadosPontos(Db()));
        // TempoRefresh 1 makes every refresh tick reload. DocID -1 and StatusSaida 99 are starting
        // values that tests compare against to tell whether an order was handed over.
        cfg.setPosto(1);
        cfg.setTempoRefresh(1);
        cfg.setDocID(-1);
        cfg.setStatusSaida(99);
    }

    frmListaEnc &Abre()
    {
        // A new screen replaces, and so destroys, any earlier one held in ecra. One Timer1_Tick is
        // run so tests see the screen as it is after its first tick.
        ecra = std::make_unique<frmListaEnc>();
        ecra->Carregar();
        ecra->Timer1_Tick();
        return *ecra;
    }

    QStringList Documentos()
    {
        QStringList out;
        // Rows are one-based. The texts are sorted so comparisons do not depend on the grid's
        // order or view.
        for (int r = 1; r <= ecra->GridEX1()->DataRowCount(); ++r)
            out << ecra->GridEX1()->ValueAt(r, "Designacao").toString();
        out.sort();
        return out;
    }

    void Vai(const QString &designacao)
    {
        GridView *g = ecra->GridEX1();
        // Each match becomes current in turn, so with duplicates the last one wins; no match
        // leaves the current row unchanged.
        for (int r = 1; r <= g->DataRowCount(); ++r)
            if (g->ValueAt(r, "Designacao").toString() == designacao)
                g->SetCurrentRow(r);
    }

    static NumberAnswer Numero(int n)
    {
        // Stands for a pad where the operator typed n and confirmed: Valido is true and the value
        // is carried as Currency.
        NumberAnswer a;
        a.Valido = true;
        a.ValorOUT = Currency(double(n));
        return a;
    }

    std::unique_ptr<frmListaEnc> ecra;
};

TEST_P(OrderListScreen, TheOptionPadShowsEachSubsetWithItsButtons)
{
    frmListaEnc &e = Abre();
    // The screen opens on option 0, where ENC 2026/2 is the only order listed at MONT.
    EXPECT_EQ(Documentos(), QStringList {"ENC 2026/2"});
    EXPECT_EQ(e.LblMsg(0)->text(), "ENCOMENDAS NO POSTO");
    struct Caso
    {
        int opcao;
        QStringList docs;
        bool get, goenc, visto, editor;
    };
    // Each case gives the option, the orders it lists, and whether GET (9), GOENC (8), VISTO (1)
    // and the editor (11) are shown. Option 0 comes last to check that the pad returns to its
    // start.
    const Caso casos[] = {{1, {"ENC 2026/3", "ENC 2026/4", "ENC 2026/5"}, true, false, false, true},
                          {2, {"ENC 2026/1"}, false, true, true, false},
                          {0, {"ENC 2026/2"}, false, true, true, true}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.opcao);
        e.OpV_Click(c.opcao);
        EXPECT_EQ(Documentos(), c.docs);
        EXPECT_EQ(!e.Botao(9)->isHidden(), c.get);
        EXPECT_EQ(!e.Botao(8)->isHidden(), c.goenc);
        EXPECT_EQ(!e.Botao(1)->isHidden(), c.visto);
        EXPECT_EQ(!e.Botao(11)->isHidden(), c.editor);
    }
    EXPECT_EQ(prompter.Count("ErrorBox"), 0) << prompter.Messages().join("|").toStdString();
}

TEST_P(OrderListScreen, VistoHandsTheCurrentOrderOverAndAnswersTwo)
{
    frmListaEnc &e = Abre();
    // VISTO hands over the current and only row, ENC 2026/2. The answer and the exit status become
    // 2, and CfgVorta holds its id, number 2 as 000002, week, client, delivery date as dd-MM-yyyy,
    // state 0 and the open flag, with no group and no last view.
    e.Botao_Click(1);
    const clsCfgVorta &cfg = CfgVorta();
    EXPECT_EQ(e.Resposta(), ScreenAnswer(2));
    EXPECT_EQ(cfg.StatusSaida(), 2);
    EXPECT_FALSE(cfg.Grupo());
    EXPECT_EQ(cfg.DocID(), Db().Scalar("SELECT IdDocumento FROM Documento WHERE NumDocumento = 2").toInt());
    EXPECT_EQ(cfg.DocNumero(), "000002");
    EXPECT_EQ(cfg.DocSemana(), "S50");
    EXPECT_EQ(cfg.DocCliente(), QString::fromUtf8("Casa O´Neill"));
    EXPECT_EQ(cfg.DocClienteFinal(), "");
    EXPECT_EQ(cfg.DocEntrega(), "29-12-2026");
    EXPECT_EQ(cfg.DocEstado(), 0);
    EXPECT_TRUE(cfg.DocAberto());
    EXPECT_EQ(cfg.LastVista(), "");
}

TEST_P(OrderListScreen, VistoAndGoencOnAnEmptyListChangeNothing)
{
    Station("EMBAL");
    frmListaEnc &e = Abre();
    // EMBAL lists nothing here. VISTO with no row gives no answer and leaves DocID at -1. GOENC
    // still asks for a number and refuses 1 with the same message as for an unknown order.
    ASSERT_EQ(e.GridEX1()->DataRowCount(), 0);
    e.Botao_Click(1);
    EXPECT_FALSE(e.Resposta());
    EXPECT_EQ(CfgVorta().DocID(), -1);
    prompter.numberAnswers.push_back(Numero(1)); // all in line at EMBAL
    e.Botao_Click(8);
    EXPECT_FALSE(e.Resposta());
    EXPECT_EQ(prompter.Messages().last(), QString::fromUtf8("Documento não existe ou não pode ser editado."));
}

TEST_P(OrderListScreen, GoencChoosesAnOrderByItsNumberAndRefusesBadNumbers)
{
    frmListaEnc &e = Abre();
    // No such order; an order all in line at MONT.
    for (const NumberAnswer &a : {Numero(99), Numero(3)}) {
        prompter.numberAnswers.push_back(a);
        e.Botao_Click(8);
        EXPECT_FALSE(e.Resposta());
        EXPECT_EQ(prompter.Messages().last(), QString::fromUtf8("Documento não existe ou não pode ser editado."));
    }
    NumberAnswer enorme;
    enorme.Valido = true;
    enorme.ValorOUT = Currency(99999999999.0); // beyond an order number
    prompter.numberAnswers.push_back(enorme);
    e.Botao_Click(8);
    // The too-large number is refused without an answer.
    EXPECT_FALSE(e.Resposta());
    // Two orders at the station with one number: neither is guessed.
    CfgVorta().setJuntaPostoLinha(true);
    // Renumbering order 3 to 2 makes two orders share number 2 at the station while
    // JuntaPostoLinha is on. Order 3 is then put back by its text, since both now carry number 2.
    Db().Execute("UPDATE Documento SET NumDocumento = 2 WHERE NumDocumento = 3");
    prompter.numberAnswers.push_back(Numero(2));
    e.Botao_Click(8);
    EXPECT_FALSE(e.Resposta());
    EXPECT_TRUE(prompter.Messages().last().startsWith(QString::fromUtf8("Há mais de um documento")));
    Db().Execute("UPDATE Documento SET NumDocumento = 3 WHERE TxtNumDocumento = 'ENC 2026/3'");
    CfgVorta().setJuntaPostoLinha(false);
    // The pad left with Esc, and 0 typed: both end there, without a word.
    prompter.numberAnswers.push_back(NumberAnswer {});
    prompter.numberAnswers.push_back(Numero(0));
    // The counts taken first show that both presses opened the pad and neither ended in a touch
    // message.
    const int antes = prompter.Count("TouchMessage");
    const int pedidos = prompter.Count("AskNumber");
    e.Botao_Click(8);
    e.Botao_Click(8);
    EXPECT_EQ(prompter.Count("AskNumber"), pedidos + 2);
    EXPECT_EQ(prompter.Count("TouchMessage"), antes);
    EXPECT_FALSE(e.Resposta());
    // With the data restored, 2 is accepted and hands ENC 2026/2 over just as VISTO does.
    prompter.numberAnswers.push_back(Numero(2));
    e.Botao_Click(8);
    EXPECT_EQ(e.Resposta(), ScreenAnswer(2));
    EXPECT_EQ(CfgVorta().DocNumero(), "000002");
    EXPECT_EQ(CfgVorta().DocEntrega(), "29-12-2026");
    EXPECT_EQ(CfgVorta().DocEstado(), 0);
    EXPECT_TRUE(CfgVorta().DocAberto());
}

// On the demo plant the order list opens with its system view: the state, which order, for
// whom and when, every caption and value whole at 800 x 600.
TEST_P(OrderListScreen, TheDemoViewShowsEveryValueWholeAt800x600)
{
    // The system views are rebuilt first so the list opens with them. qWait(0) lets the shown
    // screen lay out before captions and clipped cells are read, and each clipped cell becomes its
    // own failure.
    RecriaVistasSistema(Db());
    frmListaEnc &e = Abre();
    e.resize(800, 600);
    e.show();
    QTest::qWait(0);
    ASSERT_GT(e.GridEX1()->DataRowCount(), 0);
    EXPECT_EQ(ShownCaptions(*e.GridEX1()),
              QStringList({"Estado", "Documento", "Cliente", "Entrega", "Semana", "Prioridade"}));
    for (const QString &f : ClippedCells(*e.GridEX1()))
        ADD_FAILURE() << f.toStdString();
}

TEST_P(OrderListScreen, GoencInFeitasDoesNothing)
{
    frmListaEnc &e = Abre();
    e.OpV_Click(2);
    // Under option 2, VaiParaEncomenda called directly opens no pad and gives no answer.
    e.VaiParaEncomenda();
    EXPECT_EQ(prompter.Count("AskNumber"), 0);
    EXPECT_FALSE(e.Resposta());
}

TEST_P(OrderListScreen, KeysLeaveToTheAccessScreenOrEndTheProgramOnlyWithPersonalisedViews)
{
    {
        frmListaEnc &e = Abre();
        // Without personalised views F12 does nothing. Escape answers 0, hands no order over and
        // stops the refresh timer.
        QTest::keyClick(&e, Qt::Key_F12);
        EXPECT_FALSE(e.Resposta());
        QTest::keyClick(&e, Qt::Key_Escape);
        EXPECT_EQ(e.Resposta(), ScreenAnswer(0));
        EXPECT_EQ(CfgVorta().DocID(), -1);
        EXPECT_FALSE(e.Timer_Act()->isActive());
    }
    // With personalised views F12 answers -100. The setting is global, so it is turned off again
    // at the end.
    CfgVorta().setPersonalizaVistas(true);
    frmListaEnc &e = Abre();
    QTest::keyClick(&e, Qt::Key_F12);
    EXPECT_EQ(e.Resposta(), ScreenAnswer(-100));
    CfgVorta().setPersonalizaVistas(false);
}

TEST_P(OrderListScreen, AReloadFindsTheRememberedOrderAgain)
{
    Station("EMBAL");
    frmListaEnc &e = Abre();
    // At EMBAL under option 1, ENC 2026/3 is chosen, the list is reloaded and the cursor is moved
    // away. The next Timer1_Tick puts the cursor back on the remembered order.
    e.OpV_Click(1);
    Vai("ENC 2026/3");
    e.Actualizar();
    e.GridEX1()->MoveFirst();
    e.Timer1_Tick();
    EXPECT_EQ(e.GridEX1()->Value("Designacao").toString(), "ENC 2026/3");
}

// A prompter that notes whether the list's refresh timer runs while the pad is open.
struct PadEspia : ScriptedPrompter
{
    QTimer *timer = nullptr;
    QList<bool> activo;
    // Each pad opening appends the timer's state and then returns the queued answer as usual;
    // timer must be set before the first call.
    NumberAnswer AskNumber(const NumberRequest &request) override
    {
        activo << timer->isActive();
        return ScriptedPrompter::AskNumber(request);
    }
};

TEST_P(OrderListScreen, TheRefreshTimerIsPausedWhileProcurarAsksAndGoencKeepsIt)
{
    frmListaEnc &e = Abre();
    // Procurar (0) asks with the timer paused and finds ENC 2026/2 from the answer 2. GOENC (8)
    // asks with the timer running, and its empty answer does nothing.
    PadEspia espia;
    espia.timer = e.Timer_Act();
    espia.numberAnswers.push_back(Numero(2));
    espia.numberAnswers.push_back(NumberAnswer {});
    e.Botao_Click(0);
    e.Botao_Click(8);
    EXPECT_EQ(espia.activo, (QList<bool> {false, true}));
    EXPECT_TRUE(e.Timer_Act()->isActive());
    EXPECT_EQ(e.GridEX1()->Value("Designacao").toString(), "ENC 2026/2");
    // espia is local, so the fixture's prompter is installed again before espia goes out of scope.
    Prompter::Install(&prompter);
}

TEST_P(OrderListScreen, RefreshRunsEveryTempoRefreshTicks)
{
    // With TempoRefresh 2, the first tick leaves the renamed order showing its old text and the
    // second tick reloads it. The reload reuses the same SQL.
    CfgVorta().setTempoRefresh(2);
    frmListaEnc &e = Abre();
    const QString antes = e.SQL();
    Db().Execute("UPDATE Documento SET TxtNumDocumento = 'ENC 2026/2B' WHERE NumDocumento = 2");
    e.Timer_Act_Tick();
    EXPECT_EQ(Documentos(), QStringList {"ENC 2026/2"});
    e.Timer_Act_Tick();
    EXPECT_EQ(Documentos(), QStringList {"ENC 2026/2B"});
    EXPECT_TRUE(e.Timer_Act()->isActive());
    EXPECT_EQ(e.SQL(), antes);
}

// GET on two terminals: the first puts the order in line; the second, whose list still
// shows it waiting, is told and nothing is written.
TEST_P(OrderListScreen, GetPutsTheOrderInLineOnceAndTheOtherTerminalIsTold)
{
    // Two screens on one database stand for two terminals, both on option 1. Screen a chooses ENC
    // 2026/3, and the other stays on its first row.
    frmListaEnc &a = Abre();
    auto outro = std::make_unique<frmListaEnc>();
    outro->Carregar();
    outro->OpV_Click(1);
    a.OpV_Click(1);
    Vai("ENC 2026/3");
    outro->GridEX1()->MoveFirst();
    // Without right 449 a supervisor must authorise; refused, nothing happens.
    prompter.authorizationAnswers.push_back(AuthorizationAnswer {});
    // The refused authorisation is asked with code 449, and the list is unchanged.
    a.Botao_Click(9);
    EXPECT_EQ(prompter.asked.last().code, 449);
    EXPECT_EQ(Documentos(), (QStringList {"ENC 2026/3", "ENC 2026/4", "ENC 2026/5"}));

    AuthorizationAnswer sim;
    sim.Confirmou = true;
    prompter.authorizationAnswers.push_back(sim);
    // Once authorised, GET moves a to the Posto subset, where 2 and 3 now show, and the next tick
    // returns to 3. Order 3 is left with no WorkPeca row at MONT whose Estado is below 0.
    a.Botao_Click(9);
    EXPECT_EQ(a.Subconjunto(), SubconjuntoEnc::Posto);
    EXPECT_EQ(Documentos(), (QStringList {"ENC 2026/2", "ENC 2026/3"}));
    a.Timer1_Tick();
    EXPECT_EQ(a.GridEX1()->Value("Designacao").toString(), "ENC 2026/3");
    EXPECT_EQ(Db().Scalar("SELECT COUNT(*) FROM WorkPeca AS W INNER JOIN Documento AS D ON W.IdDoc = D.IdDocumento "
                          "WHERE D.NumDocumento = 3 AND W.IdWPT = ? AND W.Estado < 0",
                          {Posto("MONT")})
                  .toInt(),
              0);

    prompter.authorizationAnswers.push_back(sim);
    // The other terminal, also authorised, gets an InfoBox and stays on EmLinha, with no open
    // transaction and its grid enabled.
    outro->Botao_Click(9);
    EXPECT_EQ(prompter.asked.last().kind, "InfoBox");
    EXPECT_EQ(prompter.asked.last().message, QString::fromUtf8("Não foi encontrada a encomenda na Linha!"));
    EXPECT_EQ(outro->Subconjunto(), SubconjuntoEnc::EmLinha);
    EXPECT_FALSE(outro->Ligacao()->InTransaction());
    EXPECT_TRUE(outro->GridEX1()->isEnabled());
    // The second screen is destroyed here, before the fixture's TearDown.
    outro.reset();
}

TEST_P(OrderListScreen, AFailureInsideGetRollsBackAndKeepsTheScreenUsable)
{
    frmListaEnc &e = Abre();
    e.OpV_Click(1);
    Vai("ENC 2026/3");
    AuthorizationAnswer sim;
    sim.Confirmou = true;
    prompter.authorizationAnswers.push_back(sim);
    // Dropping a table on the screen's own connection makes GET fail partway. The screen must end
    // with no open transaction, its grid enabled, the timer running, no order handed over and no
    // answer.
    e.Ligacao()->Execute("DROP TABLE WorkOrdem");
    e.Botao_Click(9);
    EXPECT_FALSE(e.Ligacao()->InTransaction());
    EXPECT_TRUE(e.GridEX1()->isEnabled());
    EXPECT_TRUE(e.Timer_Act()->isActive());
    EXPECT_EQ(CfgVorta().DocID(), -1);
    EXPECT_FALSE(e.Resposta());
}

TEST_P(OrderListScreen, EditorWithoutARowSaysSoAndTheChangeDialogGetsTheRow)
{
    frmListaEnc::PedidoMudaDados visto;
    // The hook takes the change request in place of a dialog, so its fields can be read: the order
    // text, load date 2026-12-29, the screen's own connection and a positive priority id.
    frmListaEnc::DefineMudaDados([&](const frmListaEnc::PedidoMudaDados &p) { visto = p; });
    frmListaEnc &e = Abre();
    e.Botao_Click(11);
    EXPECT_EQ(visto.infoEncomenda, "ENC 2026/2");
    EXPECT_EQ(visto.dataCargaEnc, QDate(2026, 12, 29));
    EXPECT_EQ(visto.adoCn, e.Ligacao());
    EXPECT_GT(visto.prioID, 0);
    // The hook is cleared before the empty EMBAL list, where the editor only reports that no order
    // is selected.
    frmListaEnc::DefineMudaDados({});
    Station("EMBAL");
    frmListaEnc &vazia = Abre();
    vazia.Botao_Click(11);
    EXPECT_EQ(prompter.asked.last().message, QString::fromUtf8("Encomenda não seleccionada"));
}

TEST_P(OrderListScreen, StoredListingsRunOnlyWhenAllowedAndGetTheScreensParameters)
{
    // The listing engine's tables, where the catalogue does not make them.
    if (!motor.TableExists(Db(), "Listagens"))
        Db().Execute("CREATE TABLE Listagens (NumListagem INTEGER, TodosListagem SMALLINT, DescListagem VARCHAR(50), "
                     "ImpressoraListagem VARCHAR(50), ConfListagem VARCHAR(200), TemListagem SMALLINT)");
    if (!motor.TableExists(Db(), "UserLista"))
        Db().Execute("CREATE TABLE UserLista (CodUser VARCHAR(10), NumListagem INTEGER)");
    Db().Execute("INSERT INTO Listagens (NumListagem, TodosListagem, DescListagem, ImpressoraListagem, ConfListagem, "
                 "TemListagem) VALUES (240011, 0, 'Encomenda', 'lp0', 'def', 1)");
    Db().Execute("INSERT INTO Listagens (NumListagem, TodosListagem, DescListagem, ImpressoraListagem, ConfListagem, "
                 "TemListagem) VALUES (900, 1, 'Inactiva', '', '', 0)");
    QList<frmListaEnc::PedidoListagem> corridas;
    frmListaEnc::DefineListagem([&](const frmListaEnc::PedidoListagem &p) { corridas << p; });
    frmListaEnc &e = Abre();
    e.Botao_Click(7); // VER: 240010 + type 1, only through UserLista
    // Before the UserLista row exists, VER runs nothing and reports the listing as missing or
    // unauthorised.
    EXPECT_TRUE(corridas.isEmpty());
    EXPECT_EQ(prompter.Messages().last(), QString::fromUtf8("LISTAGEM Nº 240011 NÃO EXISTE OU NÃO TEM AUTORIZAÇÃO"));
    Db().Execute("INSERT INTO UserLista (CodUser, NumListagem) VALUES ('SUP', 240011)");
    e.Botao_Click(7);
    ASSERT_EQ(corridas.size(), 1);
    EXPECT_EQ(corridas[0].impressora, "lp0");
    // The seven parameters are the order's id, the station's id, two dates as yyyy-MM-dd text, 0,
    // an empty string and the list's current SQL.
    const QVariantList p = corridas[0].parametros;
    ASSERT_EQ(p.size(), 7);
    EXPECT_EQ(p[0].toInt(), Db().Scalar("SELECT IdDocumento FROM Documento WHERE NumDocumento = 2").toInt());
    EXPECT_EQ(p[1].toInt(), Posto("MONT"));
    EXPECT_EQ(p[2].toString(), "2026-01-01");
    EXPECT_EQ(p[3].toString(), "2026-12-14");
    EXPECT_EQ(p[4].toInt(), 0);
    EXPECT_EQ(p[5].toString(), "");
    EXPECT_EQ(p[6].toString(), e.SQL());
    // ActivaListagem(900) returns true yet runs nothing, and reports the listing type as
    // unauthorised.
    EXPECT_TRUE(e.ActivaListagem(900));
    EXPECT_EQ(corridas.size(), 1);
    EXPECT_EQ(prompter.Messages().last(), QString::fromUtf8("TIPO DE LISTAGEM NÃO AUTORIZADA"));
    frmListaEnc::DefineListagem({});
}

// With order maps for the chooser, VER hands the order map and the list's parameters to the
// chooser, which reads and checks each listing it runs; a failure to open it is told as every
// listing road of the screens tells it, and the list stays open.
TEST_P(OrderListScreen, VerWithOrderMapsGoesThroughTheChooserOnTheListingsRoad)
{
    // Registering an order map sends VER through the chooser: escolher is set, and the number is
    // still the station's listing.
    CfgVorta().AddMapaEC(240012);
    QList<frmListaEnc::PedidoListagem> corridas;
    bool falha = false;
    frmListaEnc::DefineListagem([&](const frmListaEnc::PedidoListagem &p) {
        corridas << p;
        if (falha)
            throw DbError(QStringLiteral("sem ecrã"));
    });
    frmListaEnc &e = Abre();
    e.Botao_Click(7); // VER
    ASSERT_EQ(corridas.size(), 1);
    EXPECT_TRUE(corridas[0].escolher);
    EXPECT_EQ(corridas[0].numero, 240011); // 240010 + the station's type
    EXPECT_EQ(corridas[0].parametros.size(), 7);
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 0);
    // The second run throws DbError inside the hook. The screen shows exactly one ErrorBox with
    // the load-failure text and gives no answer, so the list stays open.
    falha = true;
    e.Botao_Click(7);
    frmListaEnc::DefineListagem({});
    EXPECT_EQ(corridas.size(), 2);
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 1);
    EXPECT_EQ(prompter.Messages().filter(QString::fromUtf8("FALHA AO CARREGAR NOVO ECRÃ")).size(), 1)
        << prompter.Messages().join(u'\n').toStdString();
    EXPECT_FALSE(e.Resposta());
}

TEST_P(OrderListScreen, VerOpensTheOrderMapThroughTheListingWindow)
{
    // Seeding the listings and registering the order screens lets VER reach a real
    // frm2004ListaPreview.
    SeedDemoListings(Db());
    RegistaEcrasEncomendas();
    QStringList paginas;
    // The hook stands in for running the window: it shows it, waits with QTRY_VERIFY until the
    // viewer has pages, keeps the first page's texts and rejects the window.
    DefineExecucaoJanela([&](QDialog &d) {
        auto &j = static_cast<frm2004ListaPreview &>(d);
        j.show();
        // The order map runs at once: wait for the viewer to hold its pages.
        QTRY_VERIFY(j.Visualizador()->HasDocument() && j.Visualizador()->PageCount() > 0);
        paginas = j.Visualizador()->Document().PageTexts(0);
        j.reject();
    });
    frmListaEnc &e = Abre();
    e.Botao_Click(7); // VER
    DefineExecucaoJanela({});
    frmListaEnc::DefineListagem({});
    ASSERT_FALSE(paginas.isEmpty()) << prompter.Messages().join(u'\n').toStdString();
    EXPECT_TRUE(paginas.contains(QStringLiteral("Mapa da encomenda")));
    // Takes the first product line of order 2 by line number, leaving out lines whose IdProduto is
    // 0 or below; its description must appear on the map's first page.
    const QString linha =
        Db().Scalar("SELECT DesProduto FROM LinhaDocumento L JOIN Documento D ON D.IdDocumento = "
                    "L.IdDocumento WHERE D.NumDocumento = 2 AND L.IdProduto > 0 ORDER BY L.NumLinhaDoc")
            .toString();
    EXPECT_TRUE(paginas.contains(linha)) << paginas.join(u'|').toStdString();
    EXPECT_EQ(prompter.Count("ErrorBox"), 0) << prompter.Messages().join(u'\n').toStdString();
}

// A listing is read once on its way to the run window: the window gets the row the screen's
// road read (definition, printer, number), with no second reading of the operator's rights.
TEST_P(OrderListScreen, AListingsRowIsReadOnceOnItsWayToTheRunWindow)
{
    SeedDemoListings(Db());
    RegistaEcrasEncomendas();
    const qint32 numero = 240011;
    const Recordset linha = Db().Query(
        QStringLiteral("SELECT ConfListagem, ImpressoraListagem FROM Listagens WHERE NumListagem = ?"), {numero});
    ASSERT_FALSE(linha.IsEOF());
    frmListaEnc &e = Abre();
    quint64 antes = 0;
    std::optional<quint64> lidas;
    QString definicao, impressora;
    qint32 numeroJanela = 0;
    DefineExecucaoJanela([&](QDialog &d) {
        // antes is taken just before ActivaListagem, so the difference counts the statements
        // Connection::Count saw on the way to the window; exactly one means the listing row is
        // read once.
        lidas = Connection::Count().statements - antes;
        auto &j = static_cast<frm2004ListaPreview &>(d);
        definicao = j.ListagemLayout;
        impressora = j.Impressora;
        numeroJanela = j.NumeroListagem;
    });
    antes = Connection::Count().statements;
    EXPECT_TRUE(e.ActivaListagem(numero));
    DefineExecucaoJanela({});
    ASSERT_TRUE(lidas) << prompter.Messages().join(u'\n').toStdString();
    EXPECT_EQ(*lidas, 1u);
    EXPECT_EQ(numeroJanela, numero);
    // The definition and printer are compared trimmed, against the row read before the run.
    EXPECT_EQ(definicao, linha.Text(QStringLiteral("ConfListagem")).trimmed());
    EXPECT_EQ(impressora, linha.Text(QStringLiteral("ImpressoraListagem")).trimmed());
}

TEST_P(OrderListScreen, AListingRunFromTheScreenCarriesTheConfigurationValues)
{
    SeedDemoListings(Db());
    RegistaEcrasEncomendas();
    // ListaCfg and the CTB link are copied first and put back right after the run, since both are
    // global.
    const cls2004ListaCfg valores = ListaCfg();
    const QString ligacao = ConfigGlobal().LigacaoCTB();
    ListaCfg().setPvp1(QStringLiteral("Revenda"));
    ListaCfg().setPvp4(QStringLiteral("Público"));
    ListaCfg().setDecimaisVendas(2);
    ListaCfg().setDecimaisPvp(3);
    ListaCfg().setProdutoSt(1, QStringLiteral("Família"));
    ListaCfg().setClienteSt(2, QStringLiteral("Zona"));
    ConfigGlobal().setLigacaoCTB(QStringLiteral("CTB2026.dbo."));
    ContextoListagem visto;
    QString script;
    DefineExecucaoJanela([&](QDialog &d) {
        visto = static_cast<frm2004ListaPreview &>(d).Contexto;
        // The hook runs cls2004ListaFazSQL's substitution on a placeholder script with the
        // window's context and swaps [[CTB]] for its link. The expected text shows that each value
        // reached the window: pvp1 Revenda, pvp4 Público, decimals 2 and 3, product field 1 and
        // client field 2.
        script = QStringLiteral("SELECT 'pvp1=#Pvp1#', 'pvp4=#Pvp4#', 'dec=#DecFV#/#DecPVP#', '#ProdutoST1#', "
                                "'#ClienteST2#' FROM [[CTB]]Conta");
        cls2004ListaFazSQL f(visto);
        f.SubstituirConfiguracoes(script);
        script.replace(QStringLiteral("[[CTB]]"), visto.LigacaoCTB);
    });
    frmListaEnc &e = Abre();
    e.Botao_Click(7); // VER
    DefineExecucaoJanela({});
    frmListaEnc::DefineListagem({});
    ListaCfg() = valores;
    ConfigGlobal().setLigacaoCTB(ligacao);
    EXPECT_EQ(visto.CodigoOperador, QStringLiteral("SUP"));
    EXPECT_EQ(visto.DataTrabalho, hoje);
    EXPECT_EQ(script,
              QStringLiteral("SELECT 'pvp1=Revenda', 'pvp4=Público', 'dec=2/3', 'Família', 'Zona' "
                             "FROM CTB2026.dbo.Conta"));
}

// IMPRIMIR without a listing prints the list as the grid shows it: the grid report gets the
// list's own grid and SQL from the screen, and the scratch grid that layouts are read through
// keeps what its last user left there.
TEST_P(OrderListScreen, TheGridReportPrintsTheListsOwnGrid)
{
    // With no map for the views, IMPRIMIR (14) has no listing to run and prints the grid. The
    // scratch grid's tag is set to ANTES so the test can see the print leave it alone.
    CfgVorta().setMapaVistas(0);
    GrelhaLogo().Layout().tag = QStringLiteral("ANTES");
    frmListaEnc &e = Abre();
    ASSERT_GT(e.GridEX1()->DataRowCount(), 0);
    QStringList textos;
    // The dialog hook collects the text of every page from a preview that has a document, and
    // returns 1 so no window waits.
    frmListaEnc::DefineExecutaDialogo([&](QDialog &d) {
        if (auto *p = qobject_cast<frm2004ArPreview *>(&d); p && p->arv()->HasDocument())
            for (int i = 0; i < p->arv()->Document().PageCount(); ++i)
                textos << p->arv()->Document().PageTexts(i);
        return 1;
    });
    e.Botao_Click(14);
    frmListaEnc::DefineExecutaDialogo({});
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 0) << prompter.Messages().join(u'\n').toStdString();
    // Each listed order must appear somewhere in the printed text.
    for (const QString &documento : Documentos())
        EXPECT_TRUE(textos.contains(documento)) << documento.toStdString() << " in " << textos.join(u'|').toStdString();
    EXPECT_EQ(GrelhaLogo().Layout().tag, "ANTES");
}

TEST_P(OrderListScreen, TheStatusWindowShowsTheCurrentOrdersMatrix)
{
    QStringList visto;
    // The status window is prepared and read in place of being run: its title, its row count and
    // the style of the cell in row 1 at column index 3, after which it is closed.
    frmListaEnc::DefineExecutaDialogo([&](QDialog &d) {
        if (auto *s = qobject_cast<frmEncStatus *>(&d)) {
            s->PreparaDados();
            visto << s->lblTitulo()->text() << QString::number(s->GridEX1()->DataRowCount())
                  << frmEncStatus::EstiloCelula(s->GridEX1()->ValueAt(1, s->GridEX1()->ColumnByIndex(3)->key).toInt());
            s->ExitForm();
        }
        return 1;
    });
    frmListaEnc &e = Abre();
    e.Botao_Click(12);
    frmListaEnc::DefineExecutaDialogo({});
    // The second order is cut: its wardrobe is done at CORTE.
    EXPECT_EQ(visto, (QStringList {"ENC 2026/2 ", "2", "CONCLUIDA"}));
    // After the status window the screen holds no transaction, and its refresh timer is running.
    EXPECT_FALSE(e.Ligacao()->InTransaction());
    EXPECT_TRUE(e.Timer_Act()->isActive());
}

// The status window at the terminal's two sizes: the order's dates in the terminal's short
// date form (not as the ERP stores them, 2026-12-10), and every station's caption whole (they
// were cut at a fixed width: "Corte por P"). The pictures are GroupListScreenTest's.
TEST_P(OrderListScreen, TheStatusWindowShowsShortDatesAndWholeStationCaptions)
{
    // CORTE gets a long caption, so any section too narrow for it shows up.
    Db().Execute(QStringLiteral("UPDATE WorkPT SET DescWPT = 'Corte por Pantógrafo' WHERE CodWPT = 'CORTE'"));
    QStringList vistos;
    QSize tamanho;
    // At the current size, each run shows the window, prepares it and waits 20 ms for layout. It
    // keeps NotasDoc from its third line on, checks that each visible section is at least its size
    // hint, and keeps the caption that starts with Corte.
    frmListaEnc::DefineExecutaDialogo([&](QDialog &d) {
        if (auto *s = qobject_cast<frmEncStatus *>(&d)) {
            s->resize(tamanho);
            s->show();
            s->PreparaDados();
            QTest::qWait(20);
            vistos << s->NotasDoc()->text().section(QLatin1Char('\n'), 2);
            QHeaderView *h = s->GridEX1()->header();
            for (int c = 0; c < h->count(); ++c) {
                const QString titulo = h->model()->headerData(c, Qt::Horizontal).toString();
                if (!h->isSectionHidden(c)) {
                    EXPECT_GE(h->sectionSize(c), h->sectionSizeHint(c)) << titulo.toStdString();
                }
                if (titulo.startsWith(QLatin1String("Corte")))
                    vistos << titulo;
            }
            s->ExitForm();
        }
        return 1;
    });
    frmListaEnc &e = Abre();
    // The two sizes each add a date line and a caption, giving four entries: dates at 0 and 2,
    // captions at 1 and 3.
    for (const QSize t : {QSize(800, 600), QSize(1280, 1024)}) {
        tamanho = t;
        e.Botao_Click(12);
    }
    frmListaEnc::DefineExecutaDialogo({});
    ASSERT_EQ(vistos.size(), 4);
    // The short form is dd-dd-yyyy for both dates, three spaces apart.
    const QRegularExpression curta(QStringLiteral("^Data: \\d\\d-\\d\\d-\\d{4}   Entrega: \\d\\d-\\d\\d-\\d{4}$"));
    for (int i : {0, 2})
        EXPECT_TRUE(curta.match(vistos.at(i)).hasMatch()) << vistos.at(i).toStdString();
    EXPECT_EQ(vistos.at(1), QStringLiteral("Corte por Pantógrafo"));
}

// The order's number, its client and its final client come from the ERP: text that looks
// like HTML shows as its characters in the status window.
TEST_P(OrderListScreen, TheStatusWindowShowsMarkedUpNamesAsTheirCharacters)
{
    // The three names go to the client, the final client (NomeSubCli) and the order text of every
    // order.
    const QStringList names = MarkedUpNames();
    Db().Execute(QStringLiteral("UPDATE Documento SET NomeCliente = ?, TxtNumDocumento = ?"),
                 {names.at(0), names.at(2)});
    Db().Execute(QStringLiteral("UPDATE U_Documento SET NomeSubCli = ?"), {names.at(1)});
    int abertas = 0;
    frmListaEnc::DefineExecutaDialogo([&](QDialog &d) {
        if (auto *s = qobject_cast<frmEncStatus *>(&d)) {
            s->PreparaDados();
            ExpectShownAsTyped(s, names);
            ++abertas;
            s->ExitForm();
        }
        return 1;
    });
    frmListaEnc &e = Abre();
    e.Botao_Click(12);
    frmListaEnc::DefineExecutaDialogo({});
    EXPECT_EQ(abertas, 1);
    ExpectShownAsTyped(&e, {});
}

TEST_P(OrderListScreen, APeriodWithTheFirstDayAfterTheLastIsRefusedAndNothingChanges)
{
    int vistos = 0;
    // The hook drives the period dialog: it picks date type 2, has a first date of 2026-12-31
    // refused with Ok false, then gives 21 to 22 December, which is accepted.
    frmListaEnc::DefineExecutaDialogo([&](QDialog &d) {
        if (auto *p = qobject_cast<frmPeriodo *>(&d)) {
            p->OptData_Click(2);
            prompter.dateAnswers.push_back(DateAnswer {true, QDate(2026, 12, 31)});
            p->btData_Click(0);
            p->Botao_Click(1); // refused
            ++vistos;
            EXPECT_FALSE(p->Ok);
            prompter.dateAnswers.push_back(DateAnswer {true, QDate(2026, 12, 21)});
            p->btData_Click(0);
            prompter.dateAnswers.push_back(DateAnswer {true, QDate(2026, 12, 22)});
            p->btData_Click(1);
            p->Botao_Click(1);
        }
        return 1;
    });
    Station("EMBAL");
    frmListaEnc &e = Abre();
    e.OpV_Click(1);
    e.Botao_Click(13);
    frmListaEnc::DefineExecutaDialogo({});
    // Afterwards the refusal message was shown, TipoDt is 2, only ENC 2026/1 is listed and the
    // label starts with the delivery range.
    EXPECT_EQ(vistos, 1);
    EXPECT_EQ(prompter.Messages().contains(QString::fromUtf8("Intervalo de datas Inválido.")), true);
    EXPECT_EQ(e.TipoDt(), 2);
    EXPECT_EQ(Documentos(), QStringList {"ENC 2026/1"});
    EXPECT_TRUE(e.LblMsg(0)->text().startsWith("EM LINHA, A ENTREGAR DE "));
}

// Instantiates every TEST_P above for each engine the macro lists.
VORTA_INSTANTIATE_ENGINES(OrderListScreen);

} // namespace

namespace {

// At 1280 x 1024 the client's name is whole ("Móveis Atlântico, Lda", cut to "Móveis
// Atlântic…" while some 500 px stood empty beside the grid): the client column takes the room
// the columns leave. At 800 x 600 the columns keep the view's widths.
TEST_P(OrderListScreen, TheClientsNameIsWholeOnTheLargeScreen)
{
    // Tests that only check the picture run on SQLite alone.
    if (Engine() != TestEngine::SQLite)
        GTEST_SKIP() << "one engine is enough for the picture";
    frmListaEnc &e = Abre();
    e.show();
    GridView *g = e.GridEX1();
    const GridColumnLayout *cliente = g->ColumnByKey(QStringLiteral("Cliente"));
    ASSERT_NE(cliente, nullptr);
    // The header section is the model column of the Cliente layout column, which need not equal
    // its layout index.
    const int secao = g->Model()->ModelColumnOf(cliente->index);
    ASSERT_GE(secao, 0);
    e.resize(1280, 1024);
    QTest::qWait(0);
    // Header length plus the scroll bar's hinted width reaching the viewport's width means no
    // empty band is left beside the grid.
    EXPECT_GE(g->header()->length() + g->verticalScrollBar()->sizeHint().width(), g->viewport()->width())
        << "no room left empty beside the grid";
    const QFontMetrics letra(g->font());
    for (int linha = 1; linha <= g->DataRowCount(); ++linha) {
        const QString nome = g->ValueAt(linha, QStringLiteral("Cliente")).toString();
        // Each client's name, measured in the grid's font, must be narrower than its section.
        EXPECT_GT(g->header()->sectionSize(secao), letra.horizontalAdvance(nome)) << "whole: " << nome.toStdString();
    }
    e.resize(800, 600);
    QTest::qWait(0);
    // At 800 x 600 the section is at least the view's stored width, which is in twips and is
    // converted to pixels.
    const double largura = g->CurrentLayout().ColumnByKey(QStringLiteral("Cliente"))->width;
    EXPECT_GE(g->header()->sectionSize(secao), Twips::ToPixels(largura));
}

// At both screen sizes every touch target is at least 9 mm (34 px at the scale 1) and the
// bottom bar's items stand apart inside the bar; with VORTA_SCREENSHOT_DIR set the screen
// is saved there for a person to look at.
TEST_P(OrderListScreen, FitsGlovedHandsAt800x600And1280x1024)
{
    if (Engine() != TestEngine::SQLite) {
        GTEST_SKIP() << "one engine is enough for the picture";
    }
    // The supervisor flag and personalised views are on for this test and are reset at its end,
    // since both are global.
    UserTarvo().setSupervisor(true);
    CfgVorta().setPersonalizaVistas(true);
    frmListaEnc &e = Abre();
    e.show();
    const QString pasta = qEnvironmentVariable("VORTA_SCREENSHOT_DIR");
    for (const QSize tamanho : {QSize(800, 600), QSize(1280, 1024)}) {
        SCOPED_TRACE(tamanho.width());
        e.resize(tamanho);
        QTest::qWait(0);
        QList<QWidget *> barra;
        // Every shown button must measure at least 34 px both ways and lie wholly inside the
        // screen; hidden buttons are skipped.
        for (int i = 0; i < frmListaEnc::NumBotoes; ++i) {
            TouchButton *b = e.Botao(i);
            if (b->isHidden())
                continue;
            EXPECT_GE(b->width(), 34) << i;
            EXPECT_GE(b->height(), 34) << i;
            EXPECT_TRUE(e.rect().contains(QRect(b->mapTo(&e, QPoint(0, 0)), b->size()))) << i;
        }
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e.OpV(i)->width(), 34);
            EXPECT_GE(e.OpV(i)->height(), 34);
        }
        // GloveAudit and ClippedCaptions return failure texts, and each one becomes its own
        // failure.
        for (const QString &f : GloveAudit(&e) + ClippedCaptions(&e))
            ADD_FAILURE() << f.toStdString();
        // The bottom bar's buttons are compared in pairs so that no two geometries overlap.
        for (int i : {9, 1, 0, 8, 7, 2})
            barra << e.Botao(i);
        for (int a = 0; a < barra.size(); ++a) {
            for (int b = a + 1; b < barra.size(); ++b) {
                EXPECT_FALSE(barra[a]->geometry().intersects(barra[b]->geometry())) << a << " " << b;
            }
        }
        // The picture is saved, named by size, only when VORTA_SCREENSHOT_DIR is set.
        if (!pasta.isEmpty()) {
            EXPECT_TRUE(e.grab().save(QDir(pasta).filePath(
                QStringLiteral("frmListaEnc-%1x%2.png").arg(tamanho.width()).arg(tamanho.height()))));
        }
    }
    CfgVorta().setPersonalizaVistas(false);
    UserTarvo().setSupervisor(false);
}

} // namespace
