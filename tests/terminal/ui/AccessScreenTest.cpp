#include "EngineFixture.h"
#include "GloveAudit.h"
#include "KeyboardTaps.h"
#include "PlainTextAudit.h"
#include "QtPrinters.h"
#include "ScriptedPrompter.h"
#include "TestPace.h"

#include "admin/Catalogue.h"
#include "base/Cls2004DadosEmpresa.h"
#include "base/MVGlobais.h"
#include "base/SchemaCatalogue.h"
#include "base/ui/frm2004Info.h"
#include "base/ui/frm2004Msg.h"
#include "config/CriaUtilizador.h"
#include "config/cls2004UserTarvo.h"
#include "platform/system/ProgramFolder.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"
#include "terminal/AcessoUtilizador.h"
#include "terminal/Principal.h"
#include "terminal/TerminalDemo.h"
#include "terminal/clsCfgVorta.h"
#include "terminal/ui/FrmAcesso.h"
#include "terminal/ui/ListaUtilizadoresModel.h"
#include "terminal/ui/frmAutoriza.h"
#include "terminal/ui/frmLogo.h"
#include "terminal/ui/frmMsgBox.h"
#include "terminal/ui/frmSelPosto.h"
#include "terminal/ui/WidgetPrompter.h"
#include "terminal/ui/frmStop.h"
#include "terminal/ui/frmSenhaTouch.h"
#include "textlistings/ui/frm2004EditorMapas.h"
#include "touch/ui/MVTecladoIncCtrl.h"
#include "touch/ui/MVVisto3D.h"
#include "touch/ui/cls2004Keyboard.h"
#include "touch/ui/frmMain.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// A PostgreSQL socket folder where no server listens: the server cannot be reached.
const QString UnreachableServer = QStringLiteral("Driver=PostgreSQL;Server=/nonexistent/vorta-socket;Port=5432;"
                                                 "Database=erp;UID=u");

// The demo plant on the test's engine: operators SUP (supervisor), ANA (CORTE, MONT, EMBAL)
// and RUI (TEMP, EXPED, CORTE), all with "1234"; terminal 1 serves CORTE, MONT, TEMP and EMBAL
// (EXPED is the shipping terminal's).
class AccessScreen : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        UseGlobalDialect([](SchemaCatalogue &catalogue) { catalogue = FullCatalogue(); });
        SeedDemoUsers(Db());
        SeedDemoStations(Db());
        SeedDemoStationUsers(Db());
        ProgramFolder::SetPath(Folder());
        frmMain::SetSettingsFile(Folder() + QStringLiteral("/settings.ini"));
        ASSERT_TRUE(WriteDemoCfgVorta(Folder()));
        TextoLigacao = ConnectionText();
        DataTrabalho = DataTrabalhoVazia();
        ReiniciarPrograma = false;
        UserTarvo().LogOff();
        cls2004Keyboard::ResetState();
    }
    void TearDown() override
    {
        TextoLigacao.clear();
        DataTrabalho = DataTrabalhoVazia();
        ReiniciarPrograma = false;
        UserTarvo().LogOff();
        NovaCfgVorta();
        frmMain::SetSettingsFile(QString());
        ProgramFolder::SetPath({});
        EngineTest::TearDown();
    }

    std::unique_ptr<FrmAcesso> open()
    {
        auto f = std::make_unique<FrmAcesso>();
        f->Carregar();
        f->show();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        // The 50 ms timer gives the code box the focus: waited for, however late it fires.
        const QList<QTimer *> timers = f->findChildren<QTimer *>(Qt::FindDirectChildrenOnly);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return std::none_of(timers.cbegin(), timers.cend(),
                                    [](const QTimer *t) { return t->isSingleShot() && t->isActive(); });
            },
            PacedMs(5000)));
        return f;
    }
    void loginAs(const QString &code)
    {
        NovaCfgVorta();
        CfgVorta().LoadCfgRecolha(Folder());
        CfgVorta().LoadDadosPontos(Db());
        QString message;
        ASSERT_EQ(ValidaLogin(Db(), code, QStringLiteral("1234"), true, CfgVorta().LoadLista(), UserTarvo(), message),
                  ResultadoLogin::Aceite);
    }
    bool sqlite() const { return Engine() == TestEngine::SQLite; }

    ScriptedPrompter prompter;
};

TEST_P(AccessScreen, LoadsTheTerminalsOperatorsAndTheServerDate)
{
    // The server's date is read while the screen opens; a run across midnight may see either day.
    const QDate before = QDate::currentDate();
    auto f = open();
    const QDate after = QDate::currentDate();
    QAbstractItemModelTester tester(f->Utilizadores(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QStringList codes;
    for (int r = 0; r < f->Utilizadores()->rowCount(); ++r)
        codes << f->Utilizadores()->Codigo(r);
    EXPECT_EQ(codes, (QStringList {"ANA", "RUI", "SUP"}));
    EXPECT_EQ(f->InfoBarra(1)->text(), QStringLiteral("RECOLHA DE VÁRIOS PONTOS DE TRABALHO"));
    EXPECT_TRUE(DataTrabalho == before || DataTrabalho == after) << DataTrabalho.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(CfgVorta().NumLocais(), 4);
    EXPECT_EQ(f->CampoActivo(), f->EcrCodigo());
    EXPECT_TRUE(prompter.asked.isEmpty()) << prompter.Messages().join(u'|').toStdString();
}

// The operator's name and the company's come from the ERP: text that looks like HTML shows
// as its characters on the access screen and on the main window behind it.
TEST_P(AccessScreen, MarkedUpNamesShowAsTheirCharacters)
{
    const QStringList names = MarkedUpNames();
    Db().Execute(QStringLiteral("UPDATE Users SET NomeUsr = ? WHERE CodUsr = 'ANA'"), {names.at(0)});
    auto f = open();
    for (int r = 0; r < f->Utilizadores()->rowCount(); ++r)
        if (f->Utilizadores()->Codigo(r) == u"ANA")
            f->EscolheLinha(r);
    ExpectShownAsTyped(f.get(), {names.at(0)});

    const QString empresa = DadosEmpresa().AppEmpresa();
    const QString titulo = DadosEmpresa().AppTitulo();
    DadosEmpresa().setAppEmpresa(names.at(1));
    DadosEmpresa().setAppTitulo(names.at(2));
    frmMain main;
    main.Activa();
    ExpectShownAsTyped(&main, {names.at(1), names.at(2)});
    DadosEmpresa().setAppEmpresa(empresa);
    DadosEmpresa().setAppTitulo(titulo);
}

TEST_P(AccessScreen, TouchKeysLogInAndSendTheOperatorToTheStationChoice)
{
    auto f = open();
    TapKeys(*f->Teclado(), QStringLiteral("ANA"));
    EXPECT_EQ(f->EcrCodigo()->text().toUpper(), QStringLiteral("ANA"));
    // ENTER in the code box moves to the password and logs nobody in yet.
    TapEnter(*f->Teclado());
    EXPECT_EQ(f->CampoActivo(), f->Visor());
    EXPECT_TRUE(prompter.asked.isEmpty()) << prompter.Messages().join(u'|').toStdString();
    TapKeys(*f->Teclado(), QStringLiteral("1234"));
    EXPECT_EQ(f->Visor()->text(), QStringLiteral("1234"));
    TapEnter(*f->Teclado());
    EXPECT_EQ(CfgVorta().StatusSaida(), 2);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(UserTarvo().CODIGO(), QStringLiteral("ANA"));
    EXPECT_TRUE(prompter.asked.isEmpty()) << prompter.Messages().join(u'|').toStdString();
}

TEST_P(AccessScreen, RefusedLoginKeepsTheScreenAndItsEntries)
{
    auto f = open();
    f->EscolheLinha(1);
    EXPECT_EQ(f->EcrCodigo()->text(), QStringLiteral("RUI"));
    EXPECT_EQ(f->CampoActivo(), f->Visor());
    f->Visor()->setText(QStringLiteral("9999"));
    f->Confirma();
    EXPECT_EQ(prompter.Messages(), QStringList {QStringLiteral("Senha ou Utilizador inválido.")});
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(CfgVorta().StatusSaida(), 1);
    EXPECT_EQ(f->EcrCodigo()->text(), QStringLiteral("RUI"));
}

TEST_P(AccessScreen, ToolKeysNeedALoginWithRight444)
{
    auto f = open();
    EXPECT_TRUE(f->TeclaFuncao(Qt::Key_F4));
    f->EcrCodigo()->setText(QStringLiteral("ANA"));
    f->Visor()->setText(QStringLiteral("1234"));
    EXPECT_TRUE(f->TeclaFuncao(Qt::Key_F3));
    f->EcrCodigo()->setText(QStringLiteral("SUP"));
    EXPECT_TRUE(f->TeclaFuncao(Qt::Key_F5));
    EXPECT_EQ(
        prompter.Messages(),
        (QStringList {QStringLiteral("Tem de Indicar o código de utilizador!"),
                      QStringLiteral("Não tem permissões para esta operação"), FrmAcesso::TextoEditorIndisponivel()}));
    EXPECT_TRUE(f->isVisible());
}

TEST_P(AccessScreen, F5OpensTheInstalledListingEditorForRight444)
{
    int aberto = 0;
    FrmAcesso::DefineEditorListagens([&aberto](QWidget *, Connection *ligacao) { aberto += ligacao ? 1 : 100; });
    auto f = open();
    f->EcrCodigo()->setText(QStringLiteral("SUP"));
    f->Visor()->setText(QStringLiteral("1234"));
    EXPECT_TRUE(f->TeclaFuncao(Qt::Key_F5));
    FrmAcesso::DefineEditorListagens({});
    EXPECT_EQ(aberto, 1);
    EXPECT_TRUE(prompter.Messages().isEmpty());
}

// MENU starts menu.exe of the program folder and brings its window to the front; without
// the program (or without its window) the error box says "CHAMADA INVÁLIDA".
TEST_P(AccessScreen, MenuWithoutTheMenuProgramIsAnInvalidCall)
{
    auto f = open();
    f->Bt(5)->click();
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(prompter.asked.first().kind, QStringLiteral("ErrorBox"));
    EXPECT_EQ(prompter.asked.first().message, QStringLiteral("CHAMADA INVÁLIDA"));
    EXPECT_TRUE(prompter.asked.first().detail.contains(QStringLiteral("menu.exe")));
    EXPECT_TRUE(f->isVisible());
}

// The hidden grid form is loaded by whoever needs it and unloaded when the access screen
// goes; the next use loads it again.
TEST_P(AccessScreen, ClosingTheScreenUnloadsTheHiddenGridForm)
{
    auto f = open();
    frmLogo &logo = frmLogo::Instancia();
    EXPECT_FALSE(logo.isVisible());
    EXPECT_FALSE(logo.isEnabled());
    EXPECT_FALSE(logo.GridEX1()->isVisibleTo(&logo));
    EXPECT_EQ(logo.LblTituloSombra()->text(), QStringLiteral("Procedimentos Gerais"));
    f.reset();
    EXPECT_FALSE(frmLogo::Carregado());
    EXPECT_EQ(frmLogo::Instancia().LblTituloSombra()->text(), QStringLiteral("Procedimentos Gerais"));
    EXPECT_TRUE(frmLogo::Carregado());
    frmLogo::Descarrega();
}

TEST_P(AccessScreen, AnotherWorkDateAsksAndNoKeepsTheScreen)
{
    auto f = open();
    DataTrabalho = QDate(2001, 1, 1);
    prompter.touchAnswers = {7};
    f->EcrCodigo()->setText(QStringLiteral("SUP"));
    f->Visor()->setText(QStringLiteral("1234"));
    f->Confirma();
    EXPECT_EQ(prompter.Messages(),
              QStringList {QStringLiteral("Data de trabalho diferente da data do sistema. Continua?")});
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(CfgVorta().StatusSaida(), 1);
}

TEST_P(AccessScreen, StationChoiceAllowedAndRefused)
{
    loginAs(QStringLiteral("ANA"));
    frmSelPosto s;
    s.Carregar();
    s.show();
    // Stations by code: CORTE, EMBAL, MONT, TEMP. ANA works at CORTE, MONT and EMBAL.
    ASSERT_EQ(s.ListaPosto()->count(), 4);
    EXPECT_EQ(s.ListaPosto()->item(0)->text(), QStringLiteral("CORTE - Corte por Peças"));
    s.Toque(1); // UP on the first entry stays
    EXPECT_EQ(s.ListaPosto()->currentRow(), 0);
    s.Toque(3); // BOTTOM
    s.Toque(0); // DOWN on the last entry stays
    EXPECT_EQ(s.ListaPosto()->currentRow(), 3);
    s.Toque(5); // VISTO on TEMP
    EXPECT_EQ(prompter.Messages(), QStringList {QStringLiteral("Não tem permissão de acesso a este posto.")});
    EXPECT_EQ(CfgVorta().StatusSaida(), 0);
    EXPECT_EQ(CfgVorta().Posto(), 1);
    EXPECT_TRUE(s.isVisible());
    s.Toque(1); // UP to MONT
    s.Toque(5);
    EXPECT_EQ(CfgVorta().StatusSaida(), 1);
    EXPECT_EQ(CfgVorta().Posto(), 3);
    EXPECT_EQ(CfgVorta().CODIGO(), QStringLiteral("MONT"));
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(s.Resposta(), ScreenAnswer(1));
    if (sqlite()) {
        frmSelPosto shot;
        shot.Carregar();
        shot.show();
        QTest::qWait(20);
        shot.grab().save(QStringLiteral("/tmp/frmSelPosto.png"));
    }
}

// A failure in a handler is shown with its context and the screen stays usable: the
// operator may try again or leave with SAIR.
TEST_P(AccessScreen, StationChoiceFailureIsShownAndTheScreenStays)
{
    loginAs(QStringLiteral("ANA"));
    frmSelPosto s;
    s.Carregar();
    s.show();
    Db().Execute(QStringLiteral("DROP TABLE WorkUserPT"));
    QTest::mouseClick(s.Botao(5), Qt::LeftButton); // VISTO
    ASSERT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 1);
    EXPECT_EQ(prompter.asked.first().message, QStringLiteral("ACESSO AO POSTO"));
    EXPECT_TRUE(s.isVisible());
    EXPECT_FALSE(s.Resposta().has_value());
    EXPECT_EQ(CfgVorta().Posto(), 1);
    QTest::mouseClick(s.Botao(4), Qt::LeftButton); // SAIR
    EXPECT_EQ(s.Resposta(), ScreenAnswer(0));
    EXPECT_FALSE(s.isVisible());
}

TEST_P(AccessScreen, AuthorisationForARightTheOperatorLacks)
{
    loginAs(QStringLiteral("ANA"));
    frmAutoriza a;
    a.AdoCn = &Db();
    a.Titulo = QStringLiteral("CONCLUIR TODO O TRABALHO?");
    a.Autorizacao = 447;
    a.PedeAutorizacao = !UserTarvo().StatusProp(447);
    ASSERT_TRUE(a.PedeAutorizacao);
    a.VerVisto = true;
    // Mostra without its exec: prepared and shown, then driven.
    QTimer::singleShot(0, &a, [&] {
        a.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&a));
        a.TxtUser()->setFocus();
        TapKeys(*a.Teclado(), QStringLiteral("SUP"));
        TapEnter(*a.Teclado()); // ENTER switches to the password
        TapKeys(*a.Teclado(), QStringLiteral("1234"));
        // Every key, field, button and the tick fits a gloved finger.
        EXPECT_EQ(GloveAudit(&a), QStringList());
        if (sqlite())
            a.grab().save(QStringLiteral("/tmp/frmAutoriza.png"));
        a.Toque(0);
    });
    a.Mostra(nullptr);
    EXPECT_TRUE(a.Confirmou);
    EXPECT_TRUE(a.Concluir);
    EXPECT_EQ(a.CodigoUsr, QStringLiteral("SUP"));
    EXPECT_EQ(UserTarvo().CODIGO(), QStringLiteral("ANA"));

    // ANA herself does not hold it; a second use starts with empty fields.
    QTimer::singleShot(0, &a, [&] {
        EXPECT_TRUE(a.TxtUser()->text().isEmpty());
        EXPECT_TRUE(a.CodigoUsr.isEmpty());
        a.TxtUser()->setText(QStringLiteral("ANA"));
        a.txtSenha()->setText(QStringLiteral("1234"));
        a.Toque(0);
    });
    a.Mostra(nullptr);
    EXPECT_FALSE(a.Confirmou);
    EXPECT_EQ(prompter.Messages(), QStringList {QStringLiteral("UTILIZADOR/SENHA INVÁLIDO(A)")});

    // Confirmation only: no database, the operator's own code.
    a.PedeAutorizacao = false;
    a.VerVisto = false;
    a.AdoCn = nullptr;
    QTimer::singleShot(0, &a, [&] {
        EXPECT_FALSE(a.frUser()->isEnabled());
        a.Toque(0);
    });
    a.Mostra(nullptr);
    EXPECT_TRUE(a.Confirmou);
    EXPECT_FALSE(a.Concluir);
    EXPECT_EQ(a.CodigoUsr, QStringLiteral("ANA"));
}

TEST_P(AccessScreen, PasswordChangeThenLoginWithTheNewPassword)
{
    loginAs(QStringLiteral("ANA"));
    frmSenhaTouch s;
    s.AdoCn = &Db();
    s.LastSenha = QStringLiteral("1234");
    if (sqlite()) {
        s.show();
        QTest::qWait(20);
        s.grab().save(QStringLiteral("/tmp/frmSenhaTouch.png"));
    }
    s.Texto(0)->setText(QStringLiteral("1"));
    s.Texto(1)->setText(QStringLiteral("2"));
    s.Confirma();
    EXPECT_FALSE(s.MudouSenha);
    EXPECT_TRUE(s.Texto(0)->text().isEmpty());
    s.Texto(0)->setText(QStringLiteral("4321"));
    s.Texto(1)->setText(QStringLiteral("4321"));
    s.Confirma();
    EXPECT_TRUE(s.MudouSenha);
    EXPECT_EQ(prompter.Messages(), QStringList {QStringLiteral("Nova senha não está correcta!")});
    cls2004UserTarvo u;
    QString message;
    EXPECT_EQ(
        ValidaLogin(Db(), QStringLiteral("ANA"), QStringLiteral("4321"), true, CfgVorta().LoadLista(), u, message),
        ResultadoLogin::Aceite);
}

// The server lost while the screen loads: the opener's message, then the restart it
// announces, at once; nothing is asked of the closed connection.
TEST_P(AccessScreen, ServerGoneWhileLoadingRestartsAtOnce)
{
    TextoLigacao = UnreachableServer;
    FrmAcesso f;
    f.Carregar();
    EXPECT_EQ(f.Resposta(), ScreenAnswer(-1));
    EXPECT_EQ(CfgVorta().StatusSaida(), -1);
    EXPECT_TRUE(ReiniciarPrograma);
    EXPECT_EQ(prompter.Messages(), QStringList {TextoReinicio()});
    EXPECT_EQ(DataTrabalho, DataTrabalhoVazia());
}

// The server lost at the login check: one message, the two sentences joined with nothing
// between them, and the restart it announces happens then, not at some later touch.
TEST_P(AccessScreen, ServerGoneAtLoginRestartsAsTheMessageSays)
{
    auto f = open();
    f->EscolheLinha(0);
    f->Visor()->setText(QStringLiteral("1234"));
    if (sqlite()) {
        // The screen's connection closed, and the server gone when it reopens it.
        f->AdoCn()->Close();
        TextoLigacao = UnreachableServer;
    } else {
        // The server ends the screen's session under it.
        Db().Execute(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                    "WHERE datname = current_database() AND pid <> pg_backend_pid()"));
    }
    f->Confirma();
    EXPECT_EQ(prompter.Messages(), QStringList {TextoReinicio()});
    EXPECT_EQ(TextoReinicio(),
              QStringLiteral("Falha ao comunicar com o servidor.Aplicação vai ser reiniciada, aguarde um "
                             "momento por favor!"));
    EXPECT_TRUE(ReiniciarPrograma);
    EXPECT_EQ(f->Resposta(), ScreenAnswer(-1));
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(UserTarvo().CODIGO().isEmpty()) << "nobody logged in";
}

// A restart happens when it is announced and only then: a request left standing from an
// earlier outage does not turn a touch on the operator list into a relaunch.
TEST_P(AccessScreen, AStandingRestartRequestDoesNotTurnATouchIntoARestart)
{
    ReiniciarPrograma = true;
    auto f = open();
    f->EscolheLinha(0);
    f->EscolheLinha(1);
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->Resposta().has_value());
    EXPECT_EQ(f->EcrCodigo()->text(), QStringLiteral("RUI"));
    EXPECT_TRUE(prompter.asked.isEmpty()) << prompter.Messages().join(u'|').toStdString();
}

VORTA_INSTANTIATE_ENGINES(AccessScreen);

TEST(AccessScreenLayout, OkCoversMenusPlaceWhenThereIsNoMenu)
{
    const QSizeF kb(9960, 2385);
    const auto with = FrmAcesso::Arrange(QSizeF(15000, 11000), kb, true);
    const auto without = FrmAcesso::Arrange(QSizeF(15000, 11000), kb, false);
    EXPECT_EQ(without.ok.top(), with.ok.top());
    EXPECT_EQ(without.ok.bottom(), with.menu.bottom());
    EXPECT_FALSE(with.ok.intersects(with.menu));
    // The panel is as wide as the keyboard and centred; the keyboard lies 30 twips under the list.
    EXPECT_EQ(with.ref.width(), kb.width());
    EXPECT_EQ(with.ref.left(), std::trunc((15000 - kb.width()) / 2));
    EXPECT_EQ(with.teclado.top(), with.lista.bottom() + 30);
    EXPECT_EQ(with.in.right(), with.ref.width());
    EXPECT_EQ(with.barra.bottom(), with.ref.height());
    for (const QRectF &n : with.nav)
        EXPECT_TRUE(QRectF(QPointF(0, 0), with.lista.size()).contains(n));
    EXPECT_LE(with.nome.bottom(), with.senha.height());
}

TEST(AuthorisationLayout, ButtonsRunDownToThePasswordField)
{
    const auto plain = frmAutoriza::ArrangeButtons(false);
    EXPECT_EQ(plain.confirmar.top(), 60 + 630);
    // frUser lies 60 twips down the form.
    EXPECT_EQ(plain.confirmar.bottom(), 60 + 1320 + 585);
    EXPECT_EQ(plain.cancelar.top(), plain.confirmar.top());
    const auto tick = frmAutoriza::ArrangeButtons(true);
    EXPECT_EQ(tick.confirmar.top(), 570 + 525 + 45);
    EXPECT_GE(tick.visto.height(), Twips::MinTouchTarget);
    EXPECT_GE(tick.confirmar.height(), Twips::MinTouchTarget);
    EXPECT_EQ(tick.visto.left(), tick.confirmar.left());
    EXPECT_EQ(tick.visto.right(), tick.cancelar.right());
}

TEST(UserListModel, PassesTheModelTester)
{
    ListaUtilizadoresModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    m.setUtilizadores(
        {{QStringLiteral("ANA"), QStringLiteral("Ana")}, {QStringLiteral("SUP"), QStringLiteral("Supervisor")}});
    m.setRowHeight(57);
    EXPECT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.index(1).data().toString(), QStringLiteral("SUP"));
    EXPECT_EQ(m.index(1).data(ListaUtilizadoresModel::NomeRole).toString(), QStringLiteral("Supervisor"));
    EXPECT_EQ(m.index(0).data(Qt::SizeHintRole).toSize().height(), 57);
    EXPECT_EQ(m.Codigo(5), QString());
    m.setUtilizadores({});
    EXPECT_EQ(m.rowCount(), 0);
}

// The access, station, message, authorisation, password and exit screens on the main
// window at the two screen sizes of the plants (800 x 600 and 1280 x 1024), audited for
// gloved hands: every target 9 mm at the touch scale, every caption whole, nothing over its
// neighbour, the screen inside the main window. With $VORTA_SCREENSHOT_DIR set, their
// pictures are saved there for a person to look at. SQLite only: the screens are the same
// on every engine.
class GloveFit : public AccessScreen
{
protected:
    void SetUp() override
    {
        if (GetParam() != TestEngine::SQLite)
            GTEST_SKIP() << "the screens are the same on every engine";
        AccessScreen::SetUp();
        folder = qEnvironmentVariable("VORTA_SCREENSHOT_DIR");
    }
    void TearDown() override
    {
        if (GetParam() == TestEngine::SQLite)
            AccessScreen::TearDown();
    }

    // Audits the shown screen `w` on the main window `main`; its picture goes to `name`.
    void Audit(QWidget &w, const frmMain &main, const QString &name)
    {
        if (!w.isVisible())
            w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        QTest::qWait(50);
        for (const QString &f : GloveAudit(&w) + ClippedCaptions(&w))
            findings << name + QStringLiteral(": ") + f;
        // The main window takes the whole screen: no control of the screen lies beyond it.
        for (const QString &f : OutsideScreen(&w, main.geometry()))
            findings << name + QStringLiteral(": off the screen: ") + f;
        if (!main.frameGeometry().contains(w.frameGeometry()))
            findings << name +
                    QStringLiteral(": outside the main window, %1,%2 %3 x %4")
                        .arg(w.x())
                        .arg(w.y())
                        .arg(w.width())
                        .arg(w.height());
        if (!folder.isEmpty()) {
            EXPECT_TRUE(w.grab().save(QDir(folder).filePath(name)));
        }
    }

    QString folder;
    QStringList findings;
};

const QSize ScreenSizes[] = {QSize(800, 600), QSize(1280, 1024)};

QString Tag(const QSize &size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

TEST_P(GloveFit, AccessAndStationScreens)
{
    for (const QSize size : ScreenSizes) {
        frmMain main;
        main.show();
        main.OcupaEcra(QRect(QPoint(0, 0), size)); // a screen of that size
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        {
            FrmAcesso access;
            access.Carregar();
            access.show();
            access.EscolheLinha(1);
            Audit(access, main, QStringLiteral("FrmAcesso-%1.png").arg(Tag(size)));
        }
        {
            loginAs(QStringLiteral("ANA"));
            frmSelPosto station;
            station.Carregar();
            Audit(station, main, QStringLiteral("frmSelPosto-%1.png").arg(Tag(size)));
        }
    }
    EXPECT_EQ(findings, QStringList());
}

// The boxes a message reaches the operator in: the touch message box, the information box
// and the error box.
enum class Caixa { Toque, Informacao, Erro };

// The lines of the message a shown box draws, top to bottom, and the control that draws them.
// A plain-text label starts a new line at a line feed only (a carriage return is drawn as a
// blank); the error box's text box at every line break.
QStringList ShownLines(QWidget *box, QWidget *&control)
{
    if (auto *info = qobject_cast<frm2004Info *>(box)) {
        control = info->LblMsg();
        return info->LblMsg()->text().split(u'\n');
    }
    if (auto *touch = qobject_cast<frmMsgBox *>(box)) {
        control = touch->MsgText();
        return touch->MsgText()->text().split(u'\n');
    }
    auto *error = qobject_cast<frm2004Msg *>(box);
    control = error->lblMsg();
    QStringList lines;
    for (QTextBlock b = error->lblMsg()->document()->begin(); b.isValid(); b = b.next())
        lines << b.text();
    return lines;
}

// What of `w` is not cut off by the widgets that hold it, in global pixels.
QRect VisiblePart(const QWidget *w)
{
    QRect shown(w->mapToGlobal(QPoint(0, 0)), w->size());
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        shown &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
    return shown;
}

// How much of a message its box shows at once.
enum class Mostra {
    Tudo, // every line in sight: the message is as high as it takes, no scroll bar
    Rola, // taller than the screen: the rest scrolls
    Qualquer, // either, as the screen's height decides
};

// The scroll bar the message `control` scrolls under, and whether it has anything to scroll.
QScrollBar *MessageBar(QWidget *control, bool &scrolls)
{
    auto *area = qobject_cast<QAbstractScrollArea *>(control);
    if (!area)
        area = qobject_cast<QAbstractScrollArea *>(control->parentWidget()->parentWidget());
    QScrollBar *bar = area->verticalScrollBar();
    scrolls = bar->maximum() > 0;
    return bar;
}

// Each box at both sizes: every line of its message, broken where the message breaks it (CR,
// CR LF or LF) and a long line wrapped inside the box, with the box and its message on the
// screen; a message the screen has room for shown whole, without a scroll bar, and only one
// taller than the screen scrolled.
TEST_P(GloveFit, MessageBoxes)
{
    struct Box
    {
        const char *name;
        Caixa caixa;
        int flags; // the touch box's flags, the information box's kind
        const char *text;
        Mostra mostra = Mostra::Tudo;
    };
    const char *const longo =
        "A QUANTIDADE REGISTADA É SUPERIOR À QUANTIDADE EM FALTA NA LINHA DA ENCOMENDA 2026/3 NO POSTO MONT.";
    // A database's refusal as the engine hands it on, line after line.
    QByteArray muitas = "Falha ao gravar o registo.";
    for (int i = 1; i <= 40; ++i)
        muitas += "\nDETAIL: linha " + QByteArray::number(i) + " da resposta do servidor";
    // A line the words wrap to more lines than its width over the box's would say.
    const char *const correio = "Não é possível enviar por e-mail.\nFalta xdg-email: programa de correio do ambiente "
                                "de trabalho (instale o pacote xdg-utils)";
    const char *const caminho = "/srv/partilha/exportacoes/posto de embalagem 2/Mapa de produção da semana 51 de "
                                "2026.pdf: o disco está cheio";
    const char *const cinco = "Linha um\nLinha dois\nLinha três\nLinha quatro\nLinha cinco";
    // Taller than the largest screen.
    QByteArray altas = "Falha ao gravar o registo.";
    for (int i = 1; i <= 120; ++i)
        altas += "\nDETAIL: linha " + QByteArray::number(i);
    const Box boxes[] = {
        {"frmMsgBox-fechar", Caixa::Toque, 64, "Registo gravado com sucesso."},
        {"frmMsgBox-simnao", Caixa::Toque, 36, "Deseja concluir a encomenda 2024/0153\nno posto CORTE?"},
        {"frmMsgBox-simnaocancelar", Caixa::Toque, 35, "Existem alterações não gravadas.\nGravar antes de sair?"},
        {"frmMsgBox-longo", Caixa::Toque, 48, longo},
        {"frmMsgBox-duaslinhas", Caixa::Toque, 16,
         "Número sequêncial da Listagem incorrecto.\rContacte o seu revendedor ou os n/ serviços técnicos."},
        {"frm2004Info-impressora", Caixa::Informacao, 4,
         "Não há impressora disponível neste posto.\rNada foi impresso."},
        {"frm2004Info-simnao", Caixa::Informacao, 5,
         "A encomenda 2024/0153 ainda tem peças por terminar.\r\nDeseja fechá-la mesmo assim?"},
        {"frm2004Info-longo", Caixa::Informacao, 2,
         "Falha ao produzir o mapa ou listagem.\r(A QUANTIDADE REGISTADA É SUPERIOR À QUANTIDADE EM FALTA NA LINHA "
         "DA ENCOMENDA 2026/3 NO POSTO MONT. A QUANTIDADE REGISTADA É SUPERIOR À QUANTIDADE EM FALTA.)"},
        {"frmMsgBox-muitaslinhas", Caixa::Toque, 16, muitas.constData(), Mostra::Qualquer},
        {"frm2004Info-muitaslinhas", Caixa::Informacao, 1, muitas.constData(), Mostra::Qualquer},
        {"frm2004Msg-duaslinhas", Caixa::Erro, 0, "SELECT * FROM Mapas WHERE\rFALHA NO EXECUÇÃO DO COMANDO SQL"},
        {"frmMsgBox-correio", Caixa::Toque, 16, correio},
        {"frm2004Info-correio", Caixa::Informacao, 2, correio},
        {"frm2004Msg-correio", Caixa::Erro, 0, correio},
        {"frmMsgBox-caminho", Caixa::Toque, 16, caminho},
        {"frm2004Info-caminho", Caixa::Informacao, 4, caminho},
        {"frm2004Msg-caminho", Caixa::Erro, 0, caminho},
        {"frmMsgBox-cinco", Caixa::Toque, 64, cinco},
        {"frm2004Info-cinco", Caixa::Informacao, 1, cinco},
        {"frm2004Msg-cinco", Caixa::Erro, 0, cinco},
        {"frmMsgBox-altas", Caixa::Toque, 16, altas.constData(), Mostra::Rola},
        {"frm2004Info-altas", Caixa::Informacao, 1, altas.constData(), Mostra::Rola},
        {"frm2004Msg-altas", Caixa::Erro, 0, altas.constData(), Mostra::Rola},
    };
    for (const QSize size : ScreenSizes) {
        frmMain main;
        main.show();
        main.OcupaEcra(QRect(QPoint(0, 0), size)); // a screen of that size
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        for (const Box &b : boxes) {
            const QString message = QString::fromUtf8(b.text);
            const QString name = QStringLiteral("%1-%2.png").arg(QString::fromLatin1(b.name), Tag(size));
            std::unique_ptr<QDialog> box;
            switch (b.caixa) {
            case Caixa::Toque: {
                auto *touch = new frmMsgBox(&main);
                touch->myButton = b.flags;
                touch->MyMsg = message;
                box.reset(touch);
                box->show();
                main.CentrarForm(box.get());
                break;
            }
            case Caixa::Informacao:
                box = std::make_unique<frm2004Info>(b.flags, message, 0, QStringLiteral("Marovell"), &main);
                break;
            case Caixa::Erro: box = std::make_unique<frm2004Msg>(message, 0, QString(), false, &main); break;
            }
            Audit(*box, main, name);
            // The information and error boxes stand centred on their owner, where the owner
            // lies on the screen (the offscreen platform's screen is 800 x 800: a larger main
            // window runs past it, and a dialog is kept on its screen).
            const QPoint off = box->frameGeometry().center() - main.frameGeometry().center();
            const bool onScreen = box->screen()->geometry().contains(main.frameGeometry());
            if (b.caixa != Caixa::Toque && onScreen && (std::abs(off.x()) > 1 || std::abs(off.y()) > 1))
                findings << name + QStringLiteral(": %1,%2 off the owner's centre").arg(off.x()).arg(off.y());
            QWidget *control = nullptr;
            const QStringList lines = ShownLines(box.get(), control);
            const QStringList wanted = message.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
            if (lines != wanted)
                findings << name + QStringLiteral(": shows the lines \"%1\"").arg(lines.join(QStringLiteral("|")));
            // Every line whole across: nothing of the message is cut at the sides, nor by the
            // screen's edge; at least the first two lines in sight.
            const QRect visible = VisiblePart(control) & main.geometry();
            const QRect whole(control->mapToGlobal(QPoint(0, 0)), control->size());
            const int twoLines = std::min(whole.height(), 2 * control->fontMetrics().lineSpacing());
            if (visible.left() != whole.left() || visible.right() != whole.right() || visible.height() < twoLines)
                findings << name +
                        QStringLiteral(": the message shows %1,%2 %3 x %4 of %5,%6 %7 x %8")
                            .arg(visible.x())
                            .arg(visible.y())
                            .arg(visible.width())
                            .arg(visible.height())
                            .arg(whole.x())
                            .arg(whole.y())
                            .arg(whole.width())
                            .arg(whole.height());
            if (auto *label = qobject_cast<QLabel *>(control)) {
                // A line wider than the label is cut, unless the label breaks it between words.
                const QFontMetrics fm = label->fontMetrics();
                for (const QString &line : lines) {
                    if (!label->wordWrap() && fm.horizontalAdvance(line) > label->contentsRect().width())
                        findings << name + QStringLiteral(": \"%1\" wider than the label").arg(line);
                }
                if (label->height() < std::min(int(lines.size()), 2) * fm.lineSpacing())
                    findings << name + QStringLiteral(": the label is %1 high").arg(label->height());
            } else if (auto *text = qobject_cast<QPlainTextEdit *>(control)) {
                if (text->horizontalScrollBar()->maximum() > 0)
                    findings << name + QStringLiteral(": the message scrolls sideways");
            }
            // A label is as high as its lines take at its width, and the viewport holds all of
            // it; the error box's text box keeps its bar (it is made so) with nothing to scroll.
            bool scrolls = false;
            const QScrollBar *bar = MessageBar(control, scrolls);
            const auto *label = qobject_cast<QLabel *>(control);
            if (b.mostra == Mostra::Tudo) {
                if (scrolls || (label && bar->isVisible()))
                    findings << name + QStringLiteral(": a message the screen has room for scrolls");
                if (label) {
                    const int needed =
                        label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
                    const QWidget *viewport = label->parentWidget();
                    if (label->height() < needed || needed > viewport->height())
                        findings << name +
                                QStringLiteral(": the label takes %1 px, is %2 high in a viewport %3 high")
                                    .arg(needed)
                                    .arg(label->height())
                                    .arg(viewport->height());
                }
                // The area that shows the message, whole on the screen.
                const QWidget *area = label ? control->parentWidget()->parentWidget() : control;
                if ((VisiblePart(area) & main.geometry()) != QRect(area->mapToGlobal(QPoint(0, 0)), area->size()))
                    findings << name + QStringLiteral(": the message's area is cut by the box or the screen");
            } else if (b.mostra == Mostra::Rola && (!scrolls || !bar->isVisible())) {
                findings << name + QStringLiteral(": a message taller than the screen does not scroll");
            }
        }
    }
    EXPECT_EQ(findings, QStringList());
}

TEST_P(GloveFit, AuthorisationPasswordAndExitDialogs)
{
    loginAs(QStringLiteral("ANA"));
    for (const QSize size : ScreenSizes) {
        frmMain main;
        main.show();
        main.OcupaEcra(QRect(QPoint(0, 0), size)); // a screen of that size
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        for (const bool supervisor : {true, false}) {
            frmAutoriza a(&main);
            a.AdoCn = &Db();
            a.Titulo = QStringLiteral("CONCLUIR TODO O TRABALHO?");
            a.Autorizacao = 447;
            a.PedeAutorizacao = supervisor;
            a.VerVisto = supervisor;
            QTimer::singleShot(0, &a, [&] {
                Audit(a, main,
                      QStringLiteral("frmAutoriza-%1-%2.png")
                          .arg(supervisor ? QStringLiteral("supervisor") : QStringLiteral("confirmar"), Tag(size)));
                a.Toque(1);
            });
            a.Mostra(&main);
        }
        {
            frmSenhaTouch s(&main);
            s.AdoCn = &Db();
            s.LastSenha = QStringLiteral("1234");
            s.show();
            main.CentrarForm(&s);
            Audit(s, main, QStringLiteral("frmSenhaTouch-%1.png").arg(Tag(size)));
        }
        {
            frmStop s(&main);
            s.Carregar();
            s.show();
            Audit(s, main, QStringLiteral("frmStop-%1.png").arg(Tag(size)));
        }
    }
    EXPECT_EQ(findings, QStringList());
}

// Runs `step` on the next modal window that opens over `below`, once it shows.
void OnNextModal(QWidget *below, std::function<void(QWidget *)> step)
{
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, below, step] {
        QWidget *shown = QApplication::activeModalWidget();
        if (!shown || shown == below || !shown->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        step(shown);
    });
    poll->start();
}

// The shown key of `w` with the caption, as an operator finds it.
TouchButton *KeyOf(QWidget *w, const QString &caption)
{
    for (TouchButton *b : w->findChildren<TouchButton *>())
        if (b->isVisible() && b->text() == caption)
            return b;
    ADD_FAILURE() << "no key " << caption.toStdString();
    return nullptr;
}

// Leaves a tool without a change.
void Leave(QWidget *tool)
{
    if (auto *d = qobject_cast<QDialog *>(tool))
        d->done(QDialog::Rejected);
}

void Tap(TouchButton *key)
{
    if (key)
        QTest::mouseClick(key, Qt::LeftButton);
}

// The tools the access screen's keys open for a supervisor, F3 the terminal configuration,
// F4 the work date, F5 the listing editor with its SQL editor and text window, F6 the
// password, each at both screen sizes with every page of its tabs: every target 9 mm, every
// caption whole, every control on the screen.
TEST_P(GloveFit, TheAccessScreenToolsFitBothScreens)
{
    FrmAcesso::DefineEditorListagens(&frm2004EditorMapas::Mostra);
    for (const QSize size : ScreenSizes) {
        frmMain main;
        main.show();
        main.OcupaEcra(QRect(QPoint(0, 0), size)); // a screen of that size
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        FrmAcesso access;
        access.Carregar();
        access.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&access));
        access.EcrCodigo()->setText(QStringLiteral("SUP"));
        access.Visor()->setText(QStringLiteral("1234"));
        // Every page of every tab control the window shows.
        auto auditPages = [&](QWidget *w, const QString &name) {
            Audit(*w, main, QStringLiteral("%1-%2.png").arg(name, Tag(size)));
            const QList<QTabWidget *> tabControls = w->findChildren<QTabWidget *>();
            for (qsizetype k = 0; k < tabControls.size(); ++k) {
                QTabWidget *tabs = tabControls.at(k);
                if (!tabs->isVisible())
                    continue;
                for (int i = 1; i < tabs->count(); ++i) {
                    tabs->setCurrentIndex(i);
                    Audit(*w, main, QStringLiteral("%1-tab%2-%3-%4.png").arg(name).arg(k).arg(i).arg(Tag(size)));
                }
                tabs->setCurrentIndex(0);
            }
        };
        OnNextModal(&access, [&](QWidget *cfg) {
            auditPages(cfg, QStringLiteral("frmCFGRecolha"));
            Leave(cfg);
        });
        access.TeclaFuncao(Qt::Key_F3);
        {
            // The work date is asked through the prompter: the terminal's own.
            WidgetPrompter widgets;
            Prompter::Install(&widgets);
            OnNextModal(&access, [&](QWidget *month) {
                auditPages(month, QStringLiteral("frmVerMes-F4"));
                Leave(month);
            });
            access.TeclaFuncao(Qt::Key_F4);
            Prompter::Install(&prompter);
        }
        OnNextModal(&access, [&](QWidget *editor) {
            auditPages(editor, QStringLiteral("frm2004EditorMapas"));
            OnNextModal(editor, [&](QWidget *sql) {
                auditPages(sql, QStringLiteral("frm2004ListaEscSQL"));
                OnNextModal(sql, [&](QWidget *text) {
                    auditPages(text, QStringLiteral("frm2004ListaTxt"));
                    Tap(KeyOf(text, QStringLiteral("Cancel")));
                });
                Tap(KeyOf(sql, QStringLiteral("Exportar para Listagem")));
                Tap(KeyOf(sql, QStringLiteral("Cancel")));
            });
            editor->findChild<QTabWidget *>()->setCurrentIndex(1); // "COMANDO SQL"
            Tap(KeyOf(editor, QStringLiteral("Editar SQL")));
            Tap(KeyOf(editor, QStringLiteral("Sair")));
        });
        access.TeclaFuncao(Qt::Key_F5);
        OnNextModal(&access, [&](QWidget *password) {
            auditPages(password, QStringLiteral("frmSenhaTouch-F6"));
            Leave(password);
        });
        access.TeclaFuncao(Qt::Key_F6);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a tool stayed open";
    }
    FrmAcesso::DefineEditorListagens({});
    EXPECT_EQ(findings, QStringList());
    EXPECT_TRUE(prompter.asked.isEmpty()) << prompter.Messages().join(u'|').toStdString();
}

VORTA_INSTANTIATE_ENGINES(GloveFit);

} // namespace
