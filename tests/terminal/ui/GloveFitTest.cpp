/*
 * Audits the terminal's touch screens for glove use against a seeded SQLite demo database. SetUp
 * fills the global state the screens read: connection text, working date, logged-off user,
 * keyboard state, program folder, settings file and a demo configuration. TearDown clears the same
 * globals, so later tests start clean. Each test builds a fresh main window for each screen size,
 * opens screens on it and passes each one to Audit. Audit gathers every problem into findings
 * instead of failing at once, and the single comparison at the end reports them all together.
 */
#include "EngineFixture.h"
#include "GloveAudit.h"
#include "ScriptedPrompter.h"

#include "admin/Catalogue.h"
#include "base/MVGlobais.h"
#include "base/SchemaCatalogue.h"
#include "config/CriaUtilizador.h"
#include "config/cls2004UserTarvo.h"
#include "platform/system/ProgramFolder.h"
#include "platform/ui/Twips.h"
#include "terminal/AcessoUtilizador.h"
#include "terminal/Principal.h"
#include "terminal/TerminalDemo.h"
#include "terminal/clsCfgVorta.h"
#include "terminal/ui/FrmAcesso.h"
#include "terminal/ui/frmAutoriza.h"
#include "terminal/ui/frmMsgBox.h"
#include "terminal/ui/frmSelPosto.h"
#include "terminal/ui/frmSenhaTouch.h"
#include "terminal/ui/frmStop.h"
#include "touch/ui/cls2004Keyboard.h"
#include "touch/ui/frmMain.h"

#include <QDir>
#include <QTest>
#include <QTimer>

namespace {

// The access, station, message, authorisation, password and exit screens on the main
// window at the two screen sizes of the plants (800 x 600 and 1280 x 1024), audited for
// gloved hands: every target 9 mm at the touch scale, every caption whole, nothing over its
// neighbour, the screen inside the main window. With $VORTA_SCREENSHOT_DIR set, their
// pictures are saved there for a person to look at. SQLite only: the screens are the same
// on every engine.
class GloveFit : public EngineTest
{
protected:
    void SetUp() override
    {
        // The engine check comes before EngineTest::SetUp, so no database is prepared for skipped
        // engines. TearDown makes the same check and returns without calling the base class.
        if (GetParam() != TestEngine::SQLite)
            GTEST_SKIP() << "the screens are the same on every engine";
        EngineTest::SetUp();
        // The base SetUp may skip on its own, and then none of the seeding below may run.
        if (IsSkipped())
            return;
        folder = qEnvironmentVariable("VORTA_SCREENSHOT_DIR");
        // The global dialect gets the full schema catalogue before any seeding uses it.
        UseGlobalDialect([](SchemaCatalogue &catalogue) { catalogue = FullCatalogue(); });
        SeedDemoUsers(Db());
        SeedDemoStations(Db());
        SeedDemoStationUsers(Db());
        // The program folder and settings file point at the test's own folder, where
        // WriteDemoCfgVorta also writes the configuration that loginAs later loads.
        ProgramFolder::SetPath(Folder());
        frmMain::SetSettingsFile(Folder() + QStringLiteral("/settings.ini"));
        ASSERT_TRUE(WriteDemoCfgVorta(Folder()));
        TextoLigacao = ConnectionText();
        DataTrabalho = DataTrabalhoVazia();
        // These globals are reset here as well as in TearDown, so a test does not depend on what
        // an earlier test left behind.
        ReiniciarPrograma = false;
        UserTarvo().LogOff();
        cls2004Keyboard::ResetState();
    }
    void TearDown() override
    {
        if (GetParam() != TestEngine::SQLite)
            return;
        TextoLigacao.clear();
        DataTrabalho = DataTrabalhoVazia();
        ReiniciarPrograma = false;
        UserTarvo().LogOff();
        NovaCfgVorta();
        frmMain::SetSettingsFile(QString());
        ProgramFolder::SetPath({});
        EngineTest::TearDown();
    }

    // Replaces the configuration with a fresh one, loads it from the test folder, binds it to this
    // database and loads its points before logging in, because ValidaLogin is given
    // CfgVorta().LoadLista(). The login with password 1234 must come back Aceite.
    void loginAs(const QString &code)
    {
        NovaCfgVorta();
        CfgVorta().LoadCfgRecolha(Folder());
        CfgVorta().setAdoCn(&Db());
        CfgVorta().LoadDadosPontos();
        QString message;
        ASSERT_EQ(ValidaLogin(Db(), code, QStringLiteral("1234"), true, CfgVorta().LoadLista(), UserTarvo(), message),
                  ResultadoLogin::Aceite);
    }

    // Audits the shown screen `w` on the main window `main`; its picture goes to `name`.
    void Audit(QWidget &w, const frmMain &main, const QString &name)
    {
        // Screens already shown, for example by Mostra, are left as they are. Only hidden ones are
        // shown here.
        if (!w.isVisible())
            w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        // The extra 50 ms lets layout and painting settle after exposure before anything is
        // measured.
        QTest::qWait(50);
        // Each finding is prefixed with the picture name, so the final list tells which screen and
        // size it came from.
        for (const QString &f : GloveAudit(&w) + ClippedCaptions(&w))
            findings << name + QStringLiteral(": ") + f;
        // The whole frame, title bar included, must lie inside the main window's frame.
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
    ScriptedPrompter prompter;
};

// These sizes are in pixels, and each is turned into twips before the main window is sized.
const QSize ScreenSizes[] = {QSize(800, 600), QSize(1280, 1024)};

QString Tag(const QSize &size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

TEST_P(GloveFit, AccessAndStationScreens)
{
    // A new main window is built for each size, so no geometry carries over from the previous
    // size.
    for (const QSize size : ScreenSizes) {
        frmMain main;
        main.SetGeometryTwips(Twips::FromPixels(QRect(QPoint(0, 0), size)));
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        {
            FrmAcesso access;
            access.Carregar();
            access.show();
            // The screen is audited in the state left after choosing row 1.
            access.EscolheLinha(1);
            Audit(access, main, QStringLiteral("FrmAcesso-%1.png").arg(Tag(size)));
        }
        {
            // Logging in again for each size replaces the configuration, so each station screen
            // loads from a fresh one.
            loginAs(QStringLiteral("ANA"));
            frmSelPosto station;
            station.Carregar();
            Audit(station, main, QStringLiteral("frmSelPosto-%1.png").arg(Tag(size)));
        }
    }
    EXPECT_EQ(findings, QStringList());
}

TEST_P(GloveFit, MessageBoxes)
{
    struct Box
    {
        const char *name;
        int flags;
        const char *text;
    };
    const Box boxes[] = {
        {"frmMsgBox-fechar", 64, "Registo gravado com sucesso."},
        {"frmMsgBox-simnao", 36, "Deseja concluir a encomenda 2024/0153\nno posto CORTE?"},
        {"frmMsgBox-simnaocancelar", 35, "Existem alterações não gravadas.\nGravar antes de sair?"},
        {"frmMsgBox-longo", 48,
         "A QUANTIDADE REGISTADA É SUPERIOR À QUANTIDADE EM FALTA NA LINHA DA ENCOMENDA 2026/3 NO POSTO MONT."},
    };
    for (const QSize size : ScreenSizes) {
        frmMain main;
        main.SetGeometryTwips(Twips::FromPixels(QRect(QPoint(0, 0), size)));
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        for (const Box &b : boxes) {
            frmMsgBox box(&main);
            box.myButton = b.flags;
            box.MyMsg = QString::fromUtf8(b.text);
            box.show();
            // The box is centred on the main window after it is shown, so Audit's containment
            // check sees the placed box.
            main.CentrarForm(&box);
            Audit(box, main, QStringLiteral("%1-%2.png").arg(QString::fromLatin1(b.name), Tag(size)));
        }
    }
    EXPECT_EQ(findings, QStringList());
}

TEST_P(GloveFit, AuthorisationPasswordAndExitDialogs)
{
    loginAs(QStringLiteral("ANA"));
    for (const QSize size : ScreenSizes) {
        frmMain main;
        main.SetGeometryTwips(Twips::FromPixels(QRect(QPoint(0, 0), size)));
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        // Both forms of the authorisation dialog are audited: with supervisor authorisation and
        // visto, and as a plain confirmation.
        for (const bool supervisor : {true, false}) {
            frmAutoriza a(&main);
            a.AdoCn = &Db();
            a.Titulo = QStringLiteral("CONCLUIR TODO O TRABALHO?");
            a.Autorizacao = 447;
            a.PedeAutorizacao = supervisor;
            a.VerVisto = supervisor;
            // The audit runs from a queued callback inside the loop Mostra runs. The context
            // object &a drops the callback if the dialog is destroyed first, and Toque(1) then
            // answers the dialog so Mostra can return for the next case.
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
    // Findings from both sizes and every screen are compared in one check.
    EXPECT_EQ(findings, QStringList());
}

VORTA_INSTANTIATE_ENGINES(GloveFit);

} // namespace
