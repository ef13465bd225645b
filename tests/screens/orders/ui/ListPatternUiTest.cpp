/*
 * Drives PadraoListaUi, the list pattern, on a dialog that holds a three-row GridView read from an
 * in-memory SQLite query, a title label and a running refresh timer, then checks what the pattern
 * does to them. The pattern reaches the fixture only through the callbacks in its Ecra. Each
 * reload request is appended to cargas and each exit adds to saidas, so tests read those instead
 * of opening real screens. User rights and view settings live in the global UserTarvo and
 * CfgVorta, so SetUp and TearDown put them back to no supervisor and plain properties. The last
 * test checks the terminal screen factory against what was registered.
 */
#include "config/cls2004UserTarvo.h"
#include "gridviews/ui/frm2004Filtrar.h"
#include "platform/grid/DataCombo.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridView.h"
#include "platform/ui/TouchButton.h"
#include "screens/orders/ui/PadraoListaUi.h"
#include "terminal/clsCfgVorta.h"
#include "terminal/ui/DialogScreen.h"
#include "terminal/ui/FabricaEcrasTerminal.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStyleHints>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A screen with a grid of three rows, a title label and the pattern on it.
class ListPatternUi : public ::testing::Test
{
protected:
    // The globals are reset before anything is built, so each test starts with a plain operator:
    // not a supervisor, every character of the 1000-long property string '0', and personalised
    // views off. The rights test changes these one at a time from that starting point.
    void SetUp() override
    {
        UserTarvo().setSupervisor(false);
        UserTarvo().setPropriedades(QString(1000, '0'));
        CfgVorta().setPersonalizaVistas(false);
        grelha = new GridView(&ecra);
        grelha->AddColumn("A", "A", "A");
        grelha->AddColumn("B", "B", "B");
        grelha->Refresh();
        // A named connection keeps this database apart from any default one. The query yields
        // three rows, A = 1, 2, 3 with B = 'x', 'y', 'z', which the navigation and sort tests
        // count on.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "patterntest");
        db.setDatabaseName(":memory:");
        ASSERT_TRUE(db.open());
        {
            // The query lives in its own block, so it is destroyed before the connection is closed
            // and later removed; Qt warns when a connection is removed while queries still use it.
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec("SELECT 1 AS A, 'x' AS B UNION ALL SELECT 2, 'y' UNION ALL SELECT 3, 'z'"));
            grelha->SetRecordset(Recordset::FromQuery(q));
        }
        db.close();
        titulo = new QLabel("Titulo", &ecra);
        // The timer is started with a 60-second interval so it is active when a test begins; the
        // filter test reads isActive to see the pattern stop it around the dialog and start it
        // again.
        refresh = new QTimer(&ecra);
        refresh->start(60000);
        // Both ecra and barra are the dialog. The lambdas only record: carregaLista appends its
        // flag to cargas in call order, and sair counts in saidas. temporizadores hands the
        // pattern the timer it pauses.
        PadraoListaUi::Ecra e;
        e.ecra = &ecra;
        e.barra = &ecra;
        e.grelha = grelha;
        e.idForm = 305005;
        e.carregaLista = [this](bool aplicar) { cargas.append(aplicar); };
        e.sair = [this] { ++saidas; };
        e.temporizadores = {refresh};
        padrao = new PadraoListaUi(e);
        // Linking the label routes its mouse presses to the pattern, which is how the right-click
        // and long-press tests reach the view tools.
        padrao->LigaEtiqueta(titulo);
        // Showing the dialog at 800 x 600 gives the header real section geometry for tap positions
        // and lets the grid take keyboard focus.
        ecra.resize(800, 600);
        ecra.show();
    }

    void TearDown() override
    {
        // Removing the named connection lets the next SetUp add it again under the same name
        // without Qt's duplicate-connection warning.
        QSqlDatabase::removeDatabase("patterntest");
        UserTarvo().setSupervisor(false);
        UserTarvo().setPropriedades(QString());
    }

    // The dialog is a member, so grelha, titulo and refresh, created with it as parent, are freed
    // with it.
    QDialog ecra;
    GridView *grelha = nullptr;
    QLabel *titulo = nullptr;
    QTimer *refresh = nullptr;
    PadraoListaUi *padrao = nullptr;
    QList<bool> cargas;
    int saidas = 0;
};

TEST_F(ListPatternUi, NavigationButtonsMoveTheGrid)
{
    // Rows are one-based: BOTTOM goes to row 3 of three, UP to 2, TOP to 1 and DOWN to 2. VISTO is
    // not a move and leaves row 2 where it was.
    padrao->Navega("BOTTOM");
    EXPECT_EQ(grelha->CurrentRow(), 3);
    padrao->Navega("UP");
    EXPECT_EQ(grelha->CurrentRow(), 2);
    padrao->Navega("TOP");
    EXPECT_EQ(grelha->CurrentRow(), 1);
    padrao->Navega("DOWN");
    EXPECT_EQ(grelha->CurrentRow(), 2);
    padrao->Navega("VISTO");
    EXPECT_EQ(grelha->CurrentRow(), 2);
}

TEST_F(ListPatternUi, GridSwallowsEnterAndF12AndLeavesOnEscape)
{
    grelha->setFocus();
    grelha->SetCurrentRow(1);
    // The grid takes Return and F12 without calling sair. Down still moves from row 1 to row 2,
    // and Escape calls sair exactly once.
    QTest::keyClick(grelha, Qt::Key_Return);
    QTest::keyClick(grelha, Qt::Key_F12);
    EXPECT_EQ(saidas, 0);
    QTest::keyClick(grelha, Qt::Key_Down);
    EXPECT_EQ(grelha->CurrentRow(), 2);
    QTest::keyClick(grelha, Qt::Key_Escape);
    EXPECT_EQ(saidas, 1);
}

TEST_F(ListPatternUi, RightClickOnTheTitleShowsTheViewToolsOnlyWithRight444OrASupervisor)
{
    // With neither the supervisor flag nor any right, a right click leaves both frames hidden.
    QTest::mouseClick(titulo, Qt::RightButton);
    EXPECT_TRUE(padrao->frBotoesVistas()->isHidden());
    EXPECT_TRUE(padrao->frVistas()->isHidden());

    UserTarvo().setSupervisor(true);
    // As supervisor a left click changes nothing, and each right click then toggles both frames,
    // first shown and then hidden again.
    QTest::mouseClick(titulo, Qt::LeftButton);
    EXPECT_TRUE(padrao->frBotoesVistas()->isHidden());
    QTest::mouseClick(titulo, Qt::RightButton);
    EXPECT_FALSE(padrao->frBotoesVistas()->isHidden());
    EXPECT_FALSE(padrao->frVistas()->isHidden());
    QTest::mouseClick(titulo, Qt::RightButton);
    EXPECT_TRUE(padrao->frBotoesVistas()->isHidden());
    EXPECT_TRUE(padrao->frVistas()->isHidden());

    UserTarvo().setSupervisor(false);
    // Without the supervisor flag, a single '1' at zero-based index 443 of the property string is
    // enough for the right click to show the tools.
    QString direitos(1000, '0');
    direitos[443] = '1';
    UserTarvo().setPropriedades(direitos);
    QTest::mouseClick(titulo, Qt::RightButton);
    EXPECT_FALSE(padrao->frBotoesVistas()->isHidden());
}

TEST_F(ListPatternUi, ALongPressOnTheTitleIsTheFingersRightClick)
{
    // A finger has no right button: holding it on the title does what the right click does,
    // and a short touch does nothing.
    UserTarvo().setSupervisor(true);
    // The click releases before the hold interval ends, so even after waiting twice that interval
    // the tools stay hidden.
    QTest::mouseClick(titulo, Qt::LeftButton);
    QTest::qWait(2 * QGuiApplication::styleHints()->mousePressAndHoldInterval());
    EXPECT_TRUE(padrao->frBotoesVistas()->isHidden());

    // Holding the press shows the tools before the release, with qWaitFor polling for up to 10
    // seconds. A second hold toggles them back to hidden.
    QTest::mousePress(titulo, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !padrao->frBotoesVistas()->isHidden(); }, 10000));
    QTest::mouseRelease(titulo, Qt::LeftButton);
    EXPECT_FALSE(padrao->frVistas()->isHidden());

    QTest::mousePress(titulo, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return padrao->frBotoesVistas()->isHidden(); }, 10000)) << "and hides them again";
    QTest::mouseRelease(titulo, Qt::LeftButton);
}

TEST_F(ListPatternUi, ATapOnAColumnCaptionSortsByIt)
{
    QHeaderView *h = grelha->header();
    // tap clicks the middle of a section in the header viewport's coordinates, so section 1 is
    // column B.
    const auto tap = [&](int section) {
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2));
    };
    // The first tap gives one sort key on B with order 1, putting x first. A second tap on the
    // same column keeps one key and flips the order to -1, putting z first.
    tap(1);
    ASSERT_EQ(grelha->CurrentLayout().sortKeys.size(), 1);
    EXPECT_EQ(grelha->CurrentLayout().sortKeys.at(0).columnKey, QStringLiteral("B"));
    EXPECT_EQ(grelha->CurrentLayout().sortKeys.at(0).order, 1);
    EXPECT_EQ(grelha->model()->index(0, 1).data().toString(), QStringLiteral("x"));
    tap(1);
    ASSERT_EQ(grelha->CurrentLayout().sortKeys.size(), 1);
    EXPECT_EQ(grelha->CurrentLayout().sortKeys.at(0).order, -1) << "a second tap turns the order";
    EXPECT_EQ(grelha->model()->index(0, 1).data().toString(), QStringLiteral("z")) << "shown first";
}

TEST_F(ListPatternUi, FilterDialogPausesTheTimersAndReloadsKeepingTheArrangementWhenConfirmed)
{
    bool pausado = false;
    // The hook replaces the modal run. It notes whether refresh was stopped while the dialog ran
    // and marks a filter dialog as confirmed.
    padrao->ExecutaDialogo = [&](QDialog &d) {
        pausado = !refresh->isActive();
        if (auto *f = qobject_cast<frm2004Filtrar *>(&d))
            f->Ok = true;
        return 1;
    };
    // View button 4 with a confirmed filter pauses the timer during the dialog, starts it again
    // afterwards and asks for one reload with the flag false.
    padrao->btVistas_Click(4);
    EXPECT_TRUE(pausado);
    EXPECT_TRUE(refresh->isActive());
    EXPECT_EQ(cargas, (QList<bool> {false}));

    // A dialog that returns 0 without Ok asks for no reload, so cargas keeps its single entry.
    padrao->ExecutaDialogo = [&](QDialog &) { return 0; };
    padrao->btVistas_Click(4);
    EXPECT_EQ(cargas.size(), 1);
    // A timer that was already stopped is not started by view button 1.
    refresh->stop();
    padrao->btVistas_Click(1);
    EXPECT_FALSE(refresh->isActive());
}

TEST_F(ListPatternUi, AGroupHidesItsColumnAndRemovingItShowsItAgain)
{
    // qWait(0) lets queued events run before the column's visible flag is read. A group on index 2
    // hides that column, and removing the group shows it again.
    padrao->GroupChange(2, true);
    QTest::qWait(0);
    EXPECT_FALSE(grelha->ColumnByIndex(2)->visible);
    padrao->GroupChange(2, false);
    QTest::qWait(0);
    EXPECT_TRUE(grelha->ColumnByIndex(2)->visible);
}

TEST_F(ListPatternUi, ViewButtonsAndComboAreTouchSized)
{
    // 34 px is the least width and height allowed for each view button, and the least minimum
    // height for the combo.
    const int minimo = 34;
    for (TouchButton *b : padrao->btVistas()) {
        EXPECT_GE(b->width(), minimo);
        EXPECT_GE(b->height(), minimo);
    }
    EXPECT_GE(padrao->cbViews()->minimumHeight(), minimo);
}

// The factory gives the screen a library registered, and nothing for one not registered.
class FakeScreen : public LoopScreen
{
public:
    // Show answers 2 without opening anything, so the factory test can recognise a created screen
    // by its answer.
    ScreenAnswer Show() override { return qint16(2); }
};

TEST(ScreenRegistration, TheFactoryCreatesWhatALibraryRegistered)
{
    FabricaEcrasTerminal fabrica;
    // With no maker registered for this kind, CreateWork gives nullptr.
    EXPECT_EQ(fabrica.CreateWork(WorkScreen::frmListaPecaExp), nullptr);
    int criados = 0;
    // RegistaEcra stores a maker for each WorkScreen value, and each CreateWork calls it again, so
    // two creations count 2.
    RegistaEcra(WorkScreen::frmListaPecaExp, [&] {
        ++criados;
        return std::make_unique<FakeScreen>();
    });
    auto screen = fabrica.CreateWork(WorkScreen::frmListaPecaExp);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Show(), ScreenAnswer(2));
    EXPECT_NE(fabrica.CreateWork(WorkScreen::frmListaPecaExp), nullptr);
    EXPECT_EQ(criados, 2);
    // List screens are looked up separately and stay empty. Registering an empty function removes
    // the work-screen maker.
    EXPECT_EQ(fabrica.CreateList(ListScreen::frmListaEncExp), nullptr);
    RegistaEcra(WorkScreen::frmListaPecaExp, {});
    EXPECT_EQ(fabrica.CreateWork(WorkScreen::frmListaPecaExp), nullptr);
}

} // namespace
