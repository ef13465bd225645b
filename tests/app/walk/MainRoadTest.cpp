#include "EngineFixture.h"
#include "FinishedWork.h"
#include "TestPace.h"
#include "TouchDriver.h"

#include "admin/AdminTool.h"
#include "admin/Catalogue.h"
#include "platform/db/Recordset.h"
#include "platform/pdf/PdfDocument.h"
#include "terminal/TerminalDemo.h"
#include "textlistings/TextListingsDemo.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

// The pages of a PDF file; 0 for a file that is not (yet) a whole PDF.
int PdfPages(const QString &file)
{
    PdfDocument pdf;
    return pdf.Open(file) ? pdf.PageCount() : 0;
}

// The demo plant's main road walked on the real terminal, on a private X display, only
// through touches, as a new operator walks it: RUI cuts "ENC 2026/3" at CORTE, ANA assembles
// it at MONT and packs it at EMBAL, the last station of its production, where SUP authorises
// the conclusion that posts the production; SUP then ships it on the shipping terminal, the
// demo's second program folder. Every step waits, with a bound, for
// what the screen shows. The terminal runs alone on the display (no window manager) on the
// plants' small screen, 800 x 600, and walks again on their large one, 1280 x 1024.
// VORTA_SCREENSHOTS names a folder for the pictures of the walk (docs/screens/main-road holds
// them, the large screen's in its subfolder 1280x1024); without it they go to the test's own
// folder.
class MainRoadTest : public EngineTest
{
protected:
    // Each step's bound on a quiet machine; the driver scales it to this one.
    static constexpr int Bound = 60000;

    virtual QSize ScreenSize() const { return {800, 600}; }

    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        PrepareDisplay();
        if (IsSkipped() || HasFatalFailure())
            return;
        QStringList out;
        AdminTool tool([&](const QString &s) { out << s; }, [&](const QString &s) { out << s; },
                       [this] { return ConnectionText(); });
        ASSERT_EQ(tool.CreateSchema(ConnectionText()), 0) << out.join(u'\n').toStdString();
        SeedDemoPlant(Db());
        ASSERT_EQ(tool.Run({QStringLiteral("set-connection"), Folder(), QStringLiteral("-")}), 0)
            << out.join(u'\n').toStdString();
        ASSERT_TRUE(WriteDemoCfgVorta(Folder()));
        // The shipping terminal's own program folder on the same plant, as init-demo makes it.
        m_shipping = Folder() + QStringLiteral("/expedicao");
        ASSERT_TRUE(QDir().mkpath(m_shipping));
        ASSERT_EQ(tool.Run({QStringLiteral("set-connection"), m_shipping, QStringLiteral("-")}), 0)
            << out.join(u'\n').toStdString();
        ASSERT_TRUE(WriteDemoCfgExpedicao(m_shipping));
        // The demo terminal prints a piece label after each registration, as init-demo sets it up.
        ASSERT_TRUE(WriteDemoEtiquetas(Folder()));
    }

    // The private display, the terminal's private runtime folder and the pictures' folder.
    void PrepareDisplay()
    {
        if (!m_display.Start(ScreenSize().width(), ScreenSize().height()))
            GTEST_SKIP() << "Xvfb is not available";
        m_shots = qEnvironmentVariable("VORTA_SCREENSHOTS");
        if (m_shots.isEmpty())
            m_shots = Folder() + QStringLiteral("/main-road");
        if (ScreenSize() != QSize(800, 600))
            m_shots += QStringLiteral("/%1x%2").arg(ScreenSize().width()).arg(ScreenSize().height());
        QDir().mkpath(m_shots);
        ASSERT_TRUE(m_runtime.isValid());
        QFile::setPermissions(m_runtime.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void TearDown() override
    {
        if (m_terminal.state() != QProcess::NotRunning) {
            m_terminal.kill();
            m_terminal.waitForFinished(PacedMs(30000));
        }
        m_driver.reset();
        EngineTest::TearDown();
    }

    // `describeMs`: how often the terminal looks at its screen (0: its own interval); `home`:
    // its program folder (empty: the main terminal's).
    void StartTerminal(int describeMs = 0, const QString &home = {})
    {
        const QString description = Folder() + QStringLiteral("/screen.json");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VORTA_HOME"), home.isEmpty() ? Folder() : home);
        env.remove(QStringLiteral("VORTA_SCREENSHOT"));
        env.insert(QStringLiteral("VORTA_SCREEN_DESCRIPTION"), description);
        if (describeMs > 0)
            env.insert(QStringLiteral("VORTA_SCREEN_DESCRIPTION_MS"), QString::number(describeMs));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), m_display.Name());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        // The machine may have no printer: the terminal offers one that writes this file.
        env.insert(QStringLiteral("VORTA_PRINT_FILE"), printFile());
        m_terminal.setProcessEnvironment(env);
        // Into a file, not a pipe: a pipe nobody reads while the walk waits would fill and
        // stop the terminal in the middle of a write.
        m_terminal.setProcessChannelMode(QProcess::MergedChannels);
        m_terminal.setStandardOutputFile(terminalLog());
        m_terminal.start(QStringLiteral(VORTA_PROGRAM), {});
        ASSERT_TRUE(m_terminal.waitForStarted(PacedMs(30000))) << m_terminal.errorString().toStdString();
        m_driver = std::make_unique<TouchDriver>(m_display, description);
        ASSERT_TRUE(m_driver->IsConnected());
    }

    QString terminalLog() const { return Folder() + QStringLiteral("/terminal.log"); }
    QString printFile() const { return Folder() + QStringLiteral("/impresso.pdf"); }
    QString terminalOutput() const
    {
        QFile f(terminalLog());
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }

    // --- What the screen shows ------------------------------------------------------------

    static QString topClass(const QJsonObject &s)
    {
        return TouchDriver::TopWindow(s).value(QStringLiteral("class")).toString();
    }
    static QJsonArray widgets(const QJsonObject &s)
    {
        return TouchDriver::TopWindow(s).value(QStringLiteral("widgets")).toArray();
    }
    // The texts of the top window's line edits, in order.
    static QStringList fields(const QJsonObject &s)
    {
        QStringList texts;
        for (const QJsonValue &v : widgets(s)) {
            if (v.toObject().value(QStringLiteral("class")).toString() == u"QLineEdit")
                texts << v.toObject().value(QStringLiteral("text")).toString();
        }
        return texts;
    }
    // The index of the line edit that has the keyboard focus, or -1.
    static int focusedField(const QJsonObject &s)
    {
        int i = 0;
        for (const QJsonValue &v : widgets(s)) {
            const QJsonObject w = v.toObject();
            if (w.value(QStringLiteral("class")).toString() != u"QLineEdit")
                continue;
            if (w.value(QStringLiteral("focus")).toBool())
                return i;
            ++i;
        }
        return -1;
    }
    // Every row of the top window's grids that holds `cell` also shows `state`, and there is one.
    static bool everyRow(const QJsonObject &s, const QString &cell, const QString &state)
    {
        int found = 0;
        for (const QJsonValue &v : widgets(s)) {
            for (const QJsonValue &r : v.toObject().value(QStringLiteral("rows")).toArray()) {
                QStringList cells;
                for (const QJsonValue &c : r.toObject().value(QStringLiteral("cells")).toArray())
                    cells << c.toString().trimmed();
                if (!cells.contains(cell))
                    continue;
                if (!cells.contains(state))
                    return false;
                ++found;
            }
        }
        return found > 0;
    }
    static bool rowSelected(const QJsonObject &s, const QStringList &cells)
    {
        const auto row = TouchDriver::FindRow(TouchDriver::TopWindow(s), cells);
        return row && row->value(QStringLiteral("selected")).toBool() && row->value(QStringLiteral("current")).toBool();
    }

    // Fails the test with what the screen shows when `ready` does not hold within the bound.
    void expectScreen(const std::function<bool(const QJsonObject &)> &ready, const char *what)
    {
        if (!m_driver->WaitFor(ready, Bound)) {
            m_driver->SaveScreenshot(m_shots + QStringLiteral("/failure.png"));
            ADD_FAILURE() << what << " never showed\n"
                          << m_driver->Explain().toStdString() << terminalOutput().toStdString();
            throw std::runtime_error(what);
        }
    }
    void expectScreen(const QString &className)
    {
        const std::string what = "screen " + className.toStdString();
        expectScreen([&](const QJsonObject &s) { return topClass(s) == className; }, what.c_str());
    }

    void shot(const QString &name)
    {
        EXPECT_TRUE(m_driver->SaveScreenshot(
            QStringLiteral("%1/%2-%3.png").arg(m_shots).arg(++m_shot, 2, 10, QChar(u'0')).arg(name)));
    }

    // --- Touches ------------------------------------------------------------------------

    // Taps the widget once it shows (a key, a button: its caption, description or name).
    void tap(const QString &text, bool captionOnly = false)
    {
        if (!m_driver->TapWidget(text, {}, Bound, captionOnly)) {
            ADD_FAILURE() << "no \"" << text.toStdString() << "\" to tap\n"
                          << m_driver->Explain().toStdString() << terminalOutput().toStdString();
            throw std::runtime_error("tap");
        }
    }
    // Taps a key and waits until the line edit `field` (its index) grew by one character.
    void typeKey(const QString &key, int field)
    {
        m_driver->Refresh();
        const qsizetype before = fields(m_driver->Screen()).value(field).size();
        tap(key, true);
        expectScreen([&](const QJsonObject &s) { return fields(s).value(field).size() == before + 1; },
                     "the typed key");
    }
    // Taps a row of the grid on top and waits until it shows chosen; a list that takes
    // the choice back (its re-selection after a load, say) fails the walk.
    void chooseRow(const QStringList &cells)
    {
        // A list longer than the small screen shows: its DOWN key brings the row into view,
        // as an operator's finger does.
        const auto shown = [&](const QJsonObject &s) {
            return TouchDriver::FindRow(TouchDriver::TopWindow(s), cells).has_value();
        };
        for (int n = 0; n < 12 && !m_driver->WaitFor(shown, 1500); ++n) {
            if (!TouchDriver::FindWidget(TouchDriver::TopWindow(m_driver->Screen()), QStringLiteral("DOWN")))
                break;
            tap(QStringLiteral("DOWN"));
        }
        if (!m_driver->TapRow(cells, 0.5, Bound)) {
            ADD_FAILURE() << "no row " << cells.join(u',').toStdString() << " to tap\n"
                          << m_driver->Explain().toStdString() << terminalOutput().toStdString();
            throw std::runtime_error("row");
        }
        expectScreen([&](const QJsonObject &s) { return rowSelected(s, cells); }, "the row tapped shown as chosen");
    }

    // The access screen's code and password: the operator from the list, the password on
    // the keypad.
    void typeCredentials(const QString &user, const QString &password)
    {
        expectScreen(QStringLiteral("FrmAcesso"));
        chooseRow({user});
        expectScreen([&](const QJsonObject &s) { return fields(s).value(0) == user; }, "the operator's code");
        for (const QChar c : password)
            typeKey(QString(c), 1);
    }

    // The access screen: the operator from the list, the password on the keypad, ENTER; the
    // station from the list, VISTO. A terminal of one station (no `station`) asks none.
    void login(const QString &user, const QString &station, const QString &password = QStringLiteral("1234"))
    {
        typeCredentials(user, password);
        shot(QStringLiteral("access-") + user.toLower());
        tap(QStringLiteral("Outras_27")); // ENTER
        if (station.isEmpty())
            return;
        expectScreen(QStringLiteral("frmSelPosto"));
        chooseRow({station});
        shot(QStringLiteral("station-") + user.toLower());
        tap(QStringLiteral("VISTO"));
    }

    // VER on the screen on top (`screen`, its class) runs the listing of the line chosen: the
    // run window shows its first page of at least one ("de N"), and SAIR, once the run is over
    // and the key takes touches again, brings the screen back.
    void seeListing(const QString &screen)
    {
        tap(QStringLiteral("VER"));
        // Where the terminal offers listings beside the order map (the demo's order lists),
        // VER opens the chooser, whose own VER runs the map, its first entry.
        expectScreen(
            [](const QJsonObject &s) { return topClass(s) == u"frmSelMapa" || topClass(s) == u"frm2004ListaPreview"; },
            "the listing chooser or the listing");
        const bool chooser = topClass(m_driver->Screen()) == u"frmSelMapa";
        if (chooser)
            tap(QStringLiteral("VER"));
        const QString back = chooser ? QStringLiteral("frmSelMapa") : screen;
        expectScreen(
            [](const QJsonObject &s) {
                static const QRegularExpression pages(QStringLiteral("^de [1-9][0-9]*$"));
                const QJsonArray all = widgets(s);
                const auto sair = TouchDriver::FindWidget(TouchDriver::TopWindow(s), QStringLiteral("SAIR"));
                return topClass(s) == u"frm2004ListaPreview" && sair &&
                    sair->value(QStringLiteral("enabled")).toBool() &&
                    std::any_of(all.cbegin(), all.cend(), [](const QJsonValue &v) {
                           return pages.match(v.toObject().value(QStringLiteral("text")).toString()).hasMatch();
                       });
            },
            "a page of the listing VER runs");
        tap(QStringLiteral("SAIR"));
        // A touch the run window took while it still laid its pages out may do nothing, as
        // it may for an operator, who touches SAIR again: only the run window's own SAIR.
        for (int n = 0; n < 3 && !m_driver->WaitFor([&](const QJsonObject &s) { return topClass(s) == back; }, 5000);
             ++n) {
            const QJsonObject s = m_driver->Screen();
            const auto sair = TouchDriver::FindWidget(TouchDriver::TopWindow(s), QStringLiteral("SAIR"));
            if (topClass(s) != u"frm2004ListaPreview" || !sair)
                break;
            std::printf("SAIR of the listing touched again at %s\n", qPrintable(screen));
            m_driver->Tap(TouchDriver::RectOf(*sair).center());
        }
        expectScreen(back);
        if (chooser) {
            tap(QStringLiteral("SAIR"));
            expectScreen(screen);
        }
    }

    // The authorisation dialog: the supervisor's code on the letters, the password on the
    // numbers, Confirmar. A supervisor logged in is asked nothing but Confirmar.
    void authorise(const QString &picture)
    {
        expectScreen(QStringLiteral("frmAutoriza"));
        bool asks = false;
        for (const QJsonValue &v : widgets(m_driver->Screen())) {
            const QJsonObject w = v.toObject();
            if (w.value(QStringLiteral("class")).toString() == u"QLineEdit")
                asks = asks || w.value(QStringLiteral("enabled")).toBool();
        }
        if (asks) {
            tap(QStringLiteral("ABC..."));
            for (const QChar c : QStringLiteral("SUP"))
                typeKey(QString(c), 0);
            tap(QStringLiteral("Outras_10")); // ENTER of the letters: on to the password
            expectScreen([](const QJsonObject &s) { return focusedField(s) == 1; },
                         "the password field taking the keys");
            tap(QStringLiteral("123..."));
            for (const QChar c : QStringLiteral("1234"))
                typeKey(QString(c), 1);
        }
        shot(picture);
        doubleTap(QStringLiteral("Confirmar"));
    }

    // A dialog's confirming key tapped twice, as a bouncing glove does: the dialog closes on
    // the first tap, and the second never reaches the screen beneath: the line `chosen` (a
    // cell of it) chosen before stays chosen.
    void doubleTap(const QString &key, const QString &chosen = {})
    {
        expectScreen(
            [&](const QJsonObject &s) {
                return TouchDriver::TakesInput(s) &&
                    TouchDriver::FindWidget(TouchDriver::TopWindow(s), key).has_value();
            },
            "the confirming key");
        const QJsonObject before = m_driver->Screen();
        const QString dialog = topClass(before);
        const auto w = TouchDriver::FindWidget(TouchDriver::TopWindow(before), key);
        ASSERT_TRUE(m_driver->DoubleTap(TouchDriver::RectOf(*w).center(), 30)) << "the double tap taken";
        expectScreen([&](const QJsonObject &s) { return topClass(s) != dialog; }, "the dialog closed");
        // Whatever the screen beneath does with the dialog's answer, it shows the line chosen
        // before once it takes touches again.
        expectScreen(
            [&](const QJsonObject &s) {
                return TouchDriver::TakesInput(s) && topClass(s) != dialog &&
                    (chosen.isEmpty() || rowSelected(s, {chosen}));
            },
            "the line chosen before the dialog still chosen");
    }

    // The terminal is a kiosk: its main window covers the display, the status bar with the
    // work date on it, and the screen on top lies inside it.
    void expectWholeScreen()
    {
        const QRect display(QPoint(0, 0), ScreenSize());
        expectScreen(
            [&](const QJsonObject &s) {
                for (const QJsonValue &v : s.value(QStringLiteral("windows")).toArray()) {
                    const QJsonObject w = v.toObject();
                    if (w.value(QStringLiteral("class")).toString() != u"frmMain")
                        continue;
                    if (TouchDriver::RectOf(w) != display)
                        return false;
                    const QJsonArray all = w.value(QStringLiteral("widgets")).toArray();
                    const bool dateShown = std::any_of(all.cbegin(), all.cend(), [&](const QJsonValue &l) {
                        const QRect r = TouchDriver::RectOf(l.toObject());
                        return l.toObject().value(QStringLiteral("text")).toString() == m_workDate &&
                            display.contains(r) && r.bottom() > display.height() * 3 / 4;
                    });
                    return dateShown && display.contains(TouchDriver::RectOf(TouchDriver::TopWindow(s)));
                }
                return false;
            },
            "the terminal over the whole screen, the work date at its foot");
    }

    // --- The database ---------------------------------------------------------------------

    int count(const QString &sql, const QVariantList &values = {}) { return Db().Scalar(sql, values).toInt(); }
    double stock(const QString &product)
    {
        return Db()
            .Scalar(QStringLiteral("SELECT QtStockProduto FROM Produto WHERE RefProduto = ?"), {product})
            .toDouble();
    }

    void WalkTheMainRoad();
    void WalkADrawingAndAListingWithPrompts();

    PrivateDisplay m_display;
    QTemporaryDir m_runtime;
    // The shipping terminal's program folder.
    QString m_shipping;
    QProcess m_terminal;
    std::unique_ptr<TouchDriver> m_driver;
    QString m_shots;
    // The work date as the status bar shows it.
    QString m_workDate;
    int m_shot = 0;
    QList<qint64> m_tapTimes;
};

TEST_P(MainRoadTest, ANewOperatorsWalkFromCuttingToShipping)
{
    WalkTheMainRoad();
}

// The same road on the plants' large screen.
class MainRoadOnALargeScreen : public MainRoadTest
{
protected:
    QSize ScreenSize() const override { return {1280, 1024}; }
};

TEST_P(MainRoadOnALargeScreen, ANewOperatorsWalkFromCuttingToShipping)
{
    WalkTheMainRoad();
}

TEST_P(MainRoadOnALargeScreen, ADrawingOpensTurnsAndPrintsAndAListingAsksItsPromptsByTouch)
{
    WalkADrawingAndAListingWithPrompts();
}

VORTA_INSTANTIATE_ENGINES(MainRoadOnALargeScreen);

void MainRoadTest::WalkTheMainRoad()
{
    const qint32 doc = count(QStringLiteral("SELECT IdDocumento FROM Documento WHERE TxtNumDocumento = 'ENC 2026/3'"));
    ASSERT_GT(doc, 0);
    const double cabinetsBefore = stock(QStringLiteral("ROUP2P")) + stock(QStringLiteral("COM4G"));
    const int historyBefore = count(QStringLiteral("SELECT COUNT(*) FROM WorkHist"));
    m_workDate = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
    StartTerminal();
    try {
        // RUI at CORTE: the group list shows the demo orders.
        login(QStringLiteral("RUI"), QStringLiteral("CORTE - Corte por Peças"));
        expectScreen(QStringLiteral("frmListaGrpEnc"));
        expectWholeScreen();
        // VER on a group's row and on an order's: each runs a listing of the plant.
        chooseRow({QStringLiteral("GRP 2026/1")});
        seeListing(QStringLiteral("frmListaGrpEnc"));
        chooseRow({QStringLiteral("ENC 2026/3")});
        seeListing(QStringLiteral("frmListaGrpEnc"));
        chooseRow({QStringLiteral("ENC 2026/3")});
        shot(QStringLiteral("group-list-corte"));
        tap(QStringLiteral("VISTO"));

        // The piece screen: the first line registered whole on the pad, the entry removed
        // through the history, then every piece concluded with the supervisor's word.
        expectScreen(QStringLiteral("frmListaPecaPeca"));
        expectScreen(
            [](const QJsonObject &s) {
                return TouchDriver::FindRow(TouchDriver::TopWindow(s), {QStringLiteral("LAT")}).has_value();
            },
            "the piece lines");
        expectWholeScreen();
        shot(QStringLiteral("pieces-corte"));
        tap(QStringLiteral("Registar"));
        expectScreen(QStringLiteral("frmPedidoNum"));
        expectWholeScreen();
        shot(QStringLiteral("keypad"));
        doubleTap(QStringLiteral("Feito"), QStringLiteral("LAT"));
        expectScreen(
            [](const QJsonObject &s) {
                return TouchDriver::FindRow(TouchDriver::TopWindow(s),
                                            {QStringLiteral("Concluído"), QStringLiteral("LAT")})
                    .has_value();
            },
            "the registered line");
        tap(QStringLiteral("Editar"));
        expectScreen(QStringLiteral("frmPecasEdit"));
        expectScreen(
            [](const QJsonObject &s) {
                return TouchDriver::FindRow(TouchDriver::TopWindow(s), {QStringLiteral("Feito")}).has_value();
            },
            "the history entry");
        shot(QStringLiteral("history"));
        tap(QStringLiteral("REMOVER"));
        expectScreen(QStringLiteral("frmListaPecaPeca"));
        expectScreen(
            [](const QJsonObject &s) {
                return !TouchDriver::FindRow(TouchDriver::TopWindow(s), {QStringLiteral("Concluído")}).has_value();
            },
            "the line open again");
        tap(QStringLiteral("Tudo"));
        authorise(QStringLiteral("authorisation"));
        expectScreen(
            [](const QJsonObject &s) {
                return topClass(s) == u"frmListaPecaPeca" &&
                    everyRow(s, QStringLiteral("MDF19"), QStringLiteral("Concluído"));
            },
            "every piece concluded");
        tap(QStringLiteral("Sair"));
        expectScreen(QStringLiteral("frmListaGrpEnc"));
        tap(QStringLiteral("SAIR"));

        // ANA at MONT: the order list shows the order cut; each position concluded at its
        // pieces level.
        login(QStringLiteral("ANA"), QStringLiteral("MONT - Montagem de Posições"));
        expectScreen(QStringLiteral("frmListaEnc"));
        chooseRow({QStringLiteral("ENC 2026/3")});
        seeListing(QStringLiteral("frmListaEnc"));
        chooseRow({QStringLiteral("ENC 2026/3")});
        shot(QStringLiteral("order-list-mont"));
        tap(QStringLiteral("VISTO"));
        const QList<QPair<QString, QString>> mont {{QStringLiteral("ROUP2P"), QStringLiteral("Roupeiro 2 portas")},
                                                   {QStringLiteral("COM4G"), QStringLiteral("Cómoda 4 gavetas")}};
        for (const QPair<QString, QString> &entry : mont) {
            const QString &position = entry.first, &description = entry.second;
            // The position chosen is the one opened, even when the list was made again
            // (back from the pieces) just before the touch.
            expectScreen(QStringLiteral("frmListaPecaPos"));
            chooseRow({position});
            if (position == mont.first().first) {
                seeListing(QStringLiteral("frmListaPecaPos"));
                chooseRow({position});
            }
            tap(QStringLiteral("Seleccionar"));
            expectScreen(
                [&](const QJsonObject &s) {
                    const QJsonArray all = widgets(s);
                    return TouchDriver::FindWidget(TouchDriver::TopWindow(s), QStringLiteral("Concluir")).has_value() &&
                        TouchDriver::FindRow(TouchDriver::TopWindow(s), {QStringLiteral("MDF19")}).has_value() &&
                        std::any_of(all.cbegin(), all.cend(), [&](const QJsonValue &v) {
                               return v.toObject().value(QStringLiteral("text")).toString().startsWith(description);
                           });
                },
                "the pieces of the position chosen");
            shot(QStringLiteral("position-pieces-mont-") + position.toLower());
            tap(QStringLiteral("Concluir"));
            authorise(QStringLiteral("authorisation-mont"));
            expectScreen(
                [](const QJsonObject &s) {
                    return topClass(s) == u"frmListaPecaPos" &&
                        everyRow(s, QStringLiteral("MDF19"), QStringLiteral("Concluído"));
                },
                "the position's pieces concluded");
            tap(QStringLiteral("Abandonar"));
            expectScreen(
                [&](const QJsonObject &s) {
                    return TouchDriver::FindRow(TouchDriver::TopWindow(s), {position}).has_value();
                },
                "the positions");
        }
        shot(QStringLiteral("positions-mont"));
        tap(QStringLiteral("Abandonar"));
        expectScreen(QStringLiteral("frmListaEnc"));
        tap(QStringLiteral("SAIR"));

        // ANA at EMBAL: the order in line is put at the station, one position registered
        // (a bouncing double tap on the key registers once), the order concluded with SUP.
        login(QStringLiteral("ANA"), QStringLiteral("EMBAL - Embalagem"));
        expectScreen(QStringLiteral("frmListaGrpPos"));
        tap(QStringLiteral("EM LINHA"));
        chooseRow({QStringLiteral("ENC 2026/3")});
        tap(QStringLiteral("LINHA"));
        authorise(QStringLiteral("authorisation-in-line"));
        expectScreen(
            [](const QJsonObject &s) {
                return topClass(s) == u"frmListaGrpPos" &&
                    TouchDriver::FindRow(TouchDriver::TopWindow(s),
                                         {QStringLiteral("Para Execução"), QStringLiteral("ENC 2026/3")})
                        .has_value();
            },
            "the order at the station");
        chooseRow({QStringLiteral("ENC 2026/3")});
        seeListing(QStringLiteral("frmListaGrpPos"));
        chooseRow({QStringLiteral("ENC 2026/3")});
        shot(QStringLiteral("group-list-embal"));
        tap(QStringLiteral("VISTO"));
        expectScreen(QStringLiteral("frmListaPecaPos"));
        chooseRow({QStringLiteral("ROUP2P")});
        shot(QStringLiteral("positions-embal"));
        const int embalHistory = count(QStringLiteral("SELECT COUNT(*) FROM WorkHist"));
        expectScreen([](const QJsonObject &s) { return TouchDriver::TakesInput(s); }, "the screen taking touches");
        const auto key =
            TouchDriver::FindWidget(TouchDriver::TopWindow(m_driver->Screen()), QStringLiteral("Registar"));
        ASSERT_TRUE(key.has_value());
        ASSERT_TRUE(m_driver->DoubleTap(TouchDriver::RectOf(*key).center(), 30)) << "the double tap taken";
        expectScreen(QStringLiteral("frmPedidoNum"));
        const qint64 tapped = QDateTime::currentMSecsSinceEpoch();
        doubleTap(QStringLiteral("Feito"), QStringLiteral("ROUP2P"));
        expectScreen(
            [](const QJsonObject &s) {
                return topClass(s) == u"frmListaPecaPos" &&
                    TouchDriver::FindRow(TouchDriver::TopWindow(s),
                                         {QStringLiteral("Concluído"), QStringLiteral("ROUP2P")})
                        .has_value();
            },
            "the registered position");
        m_tapTimes << m_driver->Screen().value(QStringLiteral("msecs")).toInteger() - tapped;
        // No second pad: the screen on top stays the position screen.
        EXPECT_FALSE(m_driver->WaitFor([](const QJsonObject &s) { return topClass(s) == u"frmPedidoNum"; }, 1500));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WorkHist")), embalHistory + 1) << "one tap, one write";
        // EMBAL is the last station of the order's routes: the conclusion, with "Concluir
        // Encomenda" left ticked, posts the production, and the posted order leaves the
        // position screen for the list.
        tap(QStringLiteral("Concluir"));
        authorise(QStringLiteral("conclusion-embal"));
        expectScreen(QStringLiteral("frmListaGrpPos"));
        shot(QStringLiteral("group-list-embal-posted"));
        tap(QStringLiteral("SAIR"));
        expectScreen(QStringLiteral("FrmAcesso"));

        // The shipping terminal, the demo's second program folder on the same plant: SUP at
        // EXPED finds the order posted at EMBAL still to ship, ships what was packed and
        // finds it shipped.
        m_terminal.kill();
        m_terminal.waitForFinished(PacedMs(30000));
        QFile::remove(Folder() + QStringLiteral("/screen.json")); // what the main terminal showed last
        StartTerminal(0, m_shipping);
        login(QStringLiteral("SUP"), {});
        expectScreen(QStringLiteral("frmListaEncExp"));
        chooseRow({QStringLiteral("ENC 2026/3")});
        expectScreen(
            [](const QJsonObject &s) {
                const auto row = TouchDriver::FindRow(TouchDriver::TopWindow(s), {QStringLiteral("ENC 2026/3")});
                return row && !row->value(QStringLiteral("cells")).toArray().contains(QStringLiteral("Expedida"));
            },
            "the posted order still to ship");
        seeListing(QStringLiteral("frmListaEncExp"));
        chooseRow({QStringLiteral("ENC 2026/3")});
        shot(QStringLiteral("shipping-list"));
        tap(QStringLiteral("VISTO"));
        expectScreen(QStringLiteral("frmListaPecaExp"));
        expectScreen(
            [](const QJsonObject &s) {
                return TouchDriver::FindRow(TouchDriver::TopWindow(s), {QStringLiteral("COM4G")}).has_value();
            },
            "the positions to ship");
        seeListing(QStringLiteral("frmListaPecaExp"));
        tap(QStringLiteral("Concluir"));
        authorise(QStringLiteral("shipping-conclusion"));
        expectScreen(
            [](const QJsonObject &s) {
                return topClass(s) == u"frmListaPecaExp" &&
                    everyRow(s, QStringLiteral("ROUP2P"), QStringLiteral("Expedida")) &&
                    everyRow(s, QStringLiteral("COM4G"), QStringLiteral("Expedida"));
            },
            "every position shipped");
        shot(QStringLiteral("shipping-positions"));
        tap(QStringLiteral("Abandonar"));
        expectScreen(QStringLiteral("frmListaEncExp"));
        tap(QStringLiteral("EXPEDIDAS"));
        expectScreen(
            [](const QJsonObject &s) {
                return TouchDriver::FindRow(TouchDriver::TopWindow(s),
                                            {QStringLiteral("ENC 2026/3"), QStringLiteral("Expedida")})
                    .has_value();
            },
            "the order shipped");
        chooseRow({QStringLiteral("ENC 2026/3")});
        shot(QStringLiteral("shipping-list-shipped"));
        tap(QStringLiteral("SAIR"));
        expectScreen(QStringLiteral("FrmAcesso"));
    } catch (const std::runtime_error &) {
        return;
    }

    // What the road leaves in the database.
    const QString items =
        QStringLiteral("SELECT COUNT(*) FROM WorkPecaLinha AS L INNER JOIN WorkPT AS P ON L.IdWPT = P.IdWPT "
                       "WHERE L.IdDoc = ? AND P.CodWPT = ? AND L.Estado %1");
    EXPECT_GT(count(items.arg(QStringLiteral("= 2")), {doc, QStringLiteral("CORTE")}), 0);
    EXPECT_EQ(count(items.arg(QStringLiteral("<> 2")), {doc, QStringLiteral("CORTE")}), 0) << "every piece cut";
    EXPECT_EQ(count(items.arg(QStringLiteral("<> 2")), {doc, QStringLiteral("MONT")}), 0) << "every piece assembled";
    const QString positions =
        QStringLiteral("SELECT COUNT(*) FROM WorkPeca AS W INNER JOIN WorkPT AS P ON W.IdWPT = P.IdWPT "
                       "WHERE W.IdDoc = ? AND P.CodWPT = ? AND (W.Estado <> 2 OR W.QtFeito <> W.Qt)");
    // Done whole: at MONT in what the position's pieces are.
    for (const char *station : {"MONT", "EMBAL"})
        EXPECT_EQ(count(positions, {doc, QString::fromLatin1(station)}), 0) << station;
    // Shipped at EXPED, every position whole, each with the day it was shipped on.
    const QString shipped = QStringLiteral(
        "SELECT COUNT(*) FROM WorkPeca AS W INNER JOIN WorkPT AS P ON W.IdWPT = P.IdWPT WHERE W.IdDoc = ? AND "
        "P.CodWPT = 'EXPED' %1");
    EXPECT_GT(count(shipped.arg(QString()), {doc}), 0);
    EXPECT_EQ(count(shipped.arg(QStringLiteral("AND (W.Estado <> 2 OR W.QtFeito <> W.Qt OR W.DataExp IS NULL OR "
                                               "W.DataExp = '')")),
                    {doc}),
              0);
    // The history: the registrations, the removed one among them, and the conclusions.
    EXPECT_GE(count(QStringLiteral("SELECT COUNT(*) FROM WorkHist")), historyBefore + 4);
    // Both production orders finished, each with its entry document and number.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM OrdemProducao WHERE IdEntidade = ? AND EstadoOrdem <> 5"), {doc}),
        0);
    const QString documents =
        QStringLiteral("SELECT COUNT(%1) FROM Documento AS D INNER JOIN TipoDocumento AS T ON D.IdTipoDoc = "
                       "T.IdTipoDoc WHERE T.CodTipoDoc = ? AND D.IdEntidade IN (SELECT IdOrdem FROM "
                       "OrdemProducao WHERE IdEntidade = ?)");
    const int orders = count(QStringLiteral("SELECT COUNT(*) FROM OrdemProducao WHERE IdEntidade = ?"), {doc});
    EXPECT_EQ(count(documents.arg(QStringLiteral("*")), {QStringLiteral("EPR"), doc}), orders);
    EXPECT_EQ(count(documents.arg(QStringLiteral("DISTINCT D.NumDocumento")), {QStringLiteral("EPR"), doc}), orders);
    // The demo's cut lists consume nothing (their inputs have no quantity): no consumption
    // document is due; the cabinets came into stock.
    EXPECT_EQ(
        count(documents.arg(QStringLiteral("*")), {QStringLiteral("CPR"), doc}),
        count(QStringLiteral("SELECT COUNT(DISTINCT F.IdOrdem) FROM OrdemFase_In AS I INNER JOIN OrdemFase AS F ON "
                             "I.IdFase = F.IdFase WHERE I.QtFaseIN > 0 AND F.IdOrdem IN (SELECT IdOrdem FROM "
                             "OrdemProducao WHERE IdEntidade = ?)"),
              {doc}));
    EXPECT_GT(stock(QStringLiteral("ROUP2P")) + stock(QStringLiteral("COM4G")), cabinetsBefore);

    for (qint64 ms : m_tapTimes)
        std::printf("tap on the registration key to the new state shown: %lld ms (%s)\n", static_cast<long long>(ms),
                    Engine() == TestEngine::SQLite ? "SQLite" : "PostgreSQL");
}

// Beside the main road, on the demo as shipped: ANA at MONT runs the product list from the
// order list's VER, fills its prompts by touch (a date on the calendar, a text on the letters
// keyboard, a number on the pad), runs it, goes back to the prompts and finds her answers
// there; then opens the wardrobe's drawing from its position, turns its page, zooms and
// prints it (on the file printer the walk gives the terminal, which shows up on the print
// dialog as a plant's printer does). Its pictures go to the subfolder drawing-and-prompts.
TEST_P(MainRoadTest, ADrawingOpensTurnsAndPrintsAndAListingAsksItsPromptsByTouch)
{
    WalkADrawingAndAListingWithPrompts();
}

void MainRoadTest::WalkADrawingAndAListingWithPrompts()
{
    m_shots += QStringLiteral("/drawing-and-prompts");
    QDir().mkpath(m_shots);
    const auto field = [](const QJsonObject &s, const char *name) {
        const auto w = TouchDriver::FindWidget(TouchDriver::TopWindow(s), QString::fromLatin1(name));
        return w ? w->value(QStringLiteral("text")).toString() : QString();
    };
    // The text of the top window's widget that matches, enabled or not (the viewer's page
    // and zoom indicators are not).
    const auto shown = [](const QJsonObject &s, const QString &pattern) {
        const QRegularExpression re(pattern);
        for (const QJsonValue &v : widgets(s)) {
            const QString text = v.toObject().value(QStringLiteral("text")).toString();
            if (re.match(text).hasMatch())
                return text;
        }
        return QString();
    };
    const auto keyboard = [](const QJsonObject &s) {
        return TouchDriver::FindWidget(TouchDriver::TopWindow(s), QStringLiteral("Outras_10")).has_value();
    };
    StartTerminal();
    try {
        login(QStringLiteral("ANA"), QStringLiteral("MONT - Montagem de Posições"));
        expectScreen(QStringLiteral("frmListaEnc"));
        chooseRow({QStringLiteral("ENC 2026/2")});
        tap(QStringLiteral("VER"));
        expectScreen(QStringLiteral("frmSelMapa"));
        chooseRow({QStringLiteral("Lista de produtos")});
        shot(QStringLiteral("listing-chooser"));
        tap(QStringLiteral("VER"));
        // The listing asks its prompts: the panel shows, with its defaults.
        expectScreen(
            [&](const QJsonObject &s) {
                return topClass(s) == u"frm2004ListaPreview" && field(s, "prompt2") == u"A" &&
                    field(s, "prompt3") == u"0";
            },
            "the product list's prompts");
        shot(QStringLiteral("listing-prompts"));

        // The date: the calendar, a month on, OK.
        m_driver->Refresh();
        const QString today = field(m_driver->Screen(), "prompt1");
        tap(QStringLiteral("prompt1"));
        expectScreen(QStringLiteral("frmVerMes"));
        // A day of the month shown other than today's, late in it (the demo's orders load at the
        // end of December): its cell on the calendar's row.
        const QString day = today.startsWith(QStringLiteral("28")) ? QStringLiteral("27") : QStringLiteral("28");
        expectScreen(
            [&](const QJsonObject &s) { return TouchDriver::FindRow(TouchDriver::TopWindow(s), {day}).has_value(); },
            "the calendar's days");
        {
            const auto row = TouchDriver::FindRow(TouchDriver::TopWindow(m_driver->Screen()), {day});
            const QJsonArray cells = row->value(QStringLiteral("cells")).toArray();
            const qsizetype column = cells.toVariantList().indexOf(day);
            ASSERT_GE(column, 0);
            ASSERT_TRUE(m_driver->TapRow({day}, (double(column) + 0.5) / double(cells.size()), Bound));
        }
        shot(QStringLiteral("listing-date"));
        tap(QStringLiteral("OK"));
        expectScreen(
            [&](const QJsonObject &s) {
                return topClass(s) == u"frm2004ListaPreview" && !field(s, "prompt1").isEmpty() &&
                    field(s, "prompt1") != today;
            },
            "the date chosen");
        // The text: the letters keyboard under the prompts, cleared, "P", its ENTER.
        tap(QStringLiteral("prompt2"));
        expectScreen(keyboard, "the letters keyboard");
        tap(QStringLiteral("Outras_33")); // clears the field
        expectScreen([&](const QJsonObject &s) { return field(s, "prompt2").isEmpty(); }, "the text cleared");
        tap(QStringLiteral("P"), true);
        expectScreen([&](const QJsonObject &s) { return field(s, "prompt2") == u"P"; }, "the text typed");
        shot(QStringLiteral("listing-text"));
        tap(QStringLiteral("Outras_10")); // ENTER of the letters
        expectScreen([&](const QJsonObject &s) { return !keyboard(s); }, "the keyboard put away");
        // The number: the pad, 1, its Enter.
        tap(QStringLiteral("prompt3"));
        expectScreen(QStringLiteral("frmPedidoNum"));
        tap(QStringLiteral("1"), true);
        tap(QStringLiteral("Outras_1")); // the pad's Enter
        expectScreen(
            [&](const QJsonObject &s) { return topClass(s) == u"frm2004ListaPreview" && field(s, "prompt3") == u"1"; },
            "the number typed");
        m_driver->Refresh();
        const QString date = field(m_driver->Screen(), "prompt1");
        shot(QStringLiteral("listing-prompts-filled"));

        // The run, and back to the prompts with the answers kept.
        tap(QStringLiteral("VISUALIZAR"));
        expectScreen(
            [](const QJsonObject &s) {
                static const QRegularExpression pages(QStringLiteral("^de [1-9][0-9]*$"));
                const QJsonArray all = widgets(s);
                return topClass(s) == u"frm2004ListaPreview" &&
                    TouchDriver::FindWidget(TouchDriver::TopWindow(s), QStringLiteral("FILTRAR")).has_value() &&
                    std::any_of(all.cbegin(), all.cend(), [](const QJsonValue &v) {
                           return pages.match(v.toObject().value(QStringLiteral("text")).toString()).hasMatch();
                       });
            },
            "the listing run with the key back to its prompts");
        shot(QStringLiteral("listing-run"));
        tap(QStringLiteral("FILTRAR"));
        expectScreen(
            [&](const QJsonObject &s) {
                return field(s, "prompt1") == date && field(s, "prompt2") == u"P" && field(s, "prompt3") == u"1";
            },
            "the prompts again, with the answers given");
        tap(QStringLiteral("SAIR"));
        expectScreen(QStringLiteral("frmSelMapa"));
        tap(QStringLiteral("SAIR"));
        expectScreen(QStringLiteral("frmListaEnc"));

        // The wardrobe's drawing, from its position.
        chooseRow({QStringLiteral("ENC 2026/2")});
        tap(QStringLiteral("VISTO"));
        expectScreen(QStringLiteral("frmListaPecaPos"));
        chooseRow({QStringLiteral("ROUP2P")});
        tap(QStringLiteral("Desenho(s)"));
        expectScreen(QStringLiteral("frmListaDesenhos"));
        chooseRow({QStringLiteral("Roupeiro 2 portas - desenho de montagem")});
        shot(QStringLiteral("drawings"));
        tap(QStringLiteral("Desenho"));
        expectScreen(
            [&](const QJsonObject &s) {
                return topClass(s) == u"frmVerPDF" && shown(s, QStringLiteral("^1/2$")) == u"1/2";
            },
            "the drawing's first page");
        shot(QStringLiteral("drawing"));
        tap(QStringLiteral("DOWN"));
        expectScreen([&](const QJsonObject &s) { return shown(s, QStringLiteral("^2/2$")) == u"2/2"; },
                     "the page turned");
        m_driver->Refresh();
        const QString zoom = shown(m_driver->Screen(), QStringLiteral("^[0-9]+%$"));
        tap(QStringLiteral("Z+"));
        expectScreen(
            [&](const QJsonObject &s) {
                const QString now = shown(s, QStringLiteral("^[0-9]+%$"));
                return !now.isEmpty() && now != zoom;
            },
            "the drawing zoomed");
        shot(QStringLiteral("drawing-page-2"));
        tap(QStringLiteral("PRINT"));
        expectScreen(QStringLiteral("TouchPrintDialog"));
        shot(QStringLiteral("drawing-print"));
        tap(QStringLiteral("IMPRIMIR"));
        expectScreen(QStringLiteral("frmVerPDF"));
        const QDeadlineTimer printed(PacedMs(Bound));
        while (!printed.hasExpired() && PdfPages(printFile()) != 2)
            m_driver->WaitFor([](const QJsonObject &) { return false; }, 200);
        EXPECT_EQ(PdfPages(printFile()), 2) << "both pages of the drawing printed to the file";
        tap(QStringLiteral("EXIT"));
        expectScreen(QStringLiteral("frmListaDesenhos"));
        tap(QStringLiteral("Sair"));
        expectScreen(QStringLiteral("frmListaPecaPos"));
        tap(QStringLiteral("Abandonar"));
        expectScreen(QStringLiteral("frmListaEnc"));
        tap(QStringLiteral("SAIR"));
        expectScreen(QStringLiteral("FrmAcesso"));
    } catch (const std::runtime_error &) {
    }
}

// The view tools answer the right mouse button on a list's title; a finger holds the title
// instead, and a second hold puts them away. A view saved there opens with the list again.
TEST_P(MainRoadTest, AFingerHeldOnTheTitleOpensTheViewToolsAndAViewSavedThereIsKept)
{
    // The demo plant as shipped, with the order list's system views: the station keeps one
    // view of its own beside them, under its fixed name.
    StartTerminal();
    try {
        login(QStringLiteral("SUP"), QStringLiteral("MONT - Montagem de Posições"));
        expectScreen(QStringLiteral("frmListaEnc"));
        const auto tools = [](const QJsonObject &s) {
            return TouchDriver::FindWidget(TouchDriver::TopWindow(s), QStringLiteral("btVistas0")).has_value();
        };
        const auto hold = [&] {
            m_driver->Refresh();
            const auto title = TouchDriver::FindWidget(TouchDriver::TopWindow(m_driver->Screen()),
                                                       QStringLiteral("ENCOMENDAS NO POSTO"));
            ASSERT_TRUE(title.has_value()) << m_driver->Explain().toStdString();
            EXPECT_TRUE(m_driver->Tap(TouchDriver::RectOf(*title).center(), 2000));
        };
        m_driver->Refresh();
        EXPECT_FALSE(tools(m_driver->Screen()));
        hold();
        expectScreen(tools, "the view tools");
        shot(QStringLiteral("view-tools"));
        tap(QStringLiteral("btVistas0"));
        expectScreen(QStringLiteral("frm2004VerColunas"));
        m_driver->Key(0xff1b); // Escape
        expectScreen(QStringLiteral("frmListaEnc"));

        // The view saved by touch, the station's own, is the one the list opens with next time.
        const QString views = QStringLiteral("SELECT COUNT(*) FROM Layout WHERE CodUsr = 'MONT'");
        const int viewsBefore = count(views);
        tap(QStringLiteral("btVistas2"));
        expectScreen(QStringLiteral("frm2004Layout"));
        m_driver->Refresh();
        tap(QStringLiteral("Botao2"));
        expectScreen(QStringLiteral("frmListaEnc"));
        EXPECT_EQ(count(views), viewsBefore + 1);
        hold();
        expectScreen([&](const QJsonObject &s) { return topClass(s) == u"frmListaEnc" && !tools(s); },
                     "the view tools put away");
        tap(QStringLiteral("SAIR"));

        login(QStringLiteral("SUP"), QStringLiteral("MONT - Montagem de Posições"));
        expectScreen(QStringLiteral("frmListaEnc"));
        hold();
        expectScreen(
            [&](const QJsonObject &s) {
                return tools(s) &&
                    TouchDriver::FindWidget(TouchDriver::TopWindow(s), QStringLiteral("MONT")).has_value();
            },
            "the saved view chosen on the list opened again");
        shot(QStringLiteral("view-kept"));
        // It is the view in force: brought up to date, not refused as a system view, and no
        // second one is offered.
        tap(QStringLiteral("btVistas2"));
        expectScreen(QStringLiteral("frm2004Layout"));
        m_driver->Refresh();
        EXPECT_FALSE(
            TouchDriver::FindWidget(TouchDriver::TopWindow(m_driver->Screen()), QStringLiteral("Botao2")).has_value());
        tap(QStringLiteral("Botao0"));
        expectScreen(QStringLiteral("frmListaEnc"));
        EXPECT_EQ(count(views), viewsBefore + 1);
    } catch (const std::runtime_error &) {
    }
}

// Each tool of the access screen closed, the next function key is tapped once, a moment
// later, and opens its window. The tap is a quick one, the finger off the glass before the
// terminal has handled the press, as a glove taps or a busy machine sees it: a screen that
// only then asks for the keyboard gets it after the key was typed into no window.
TEST_P(MainRoadTest, TheFirstTapAfterAToolClosesOpensTheNextTool)
{
    StartTerminal();
    try {
        typeCredentials(QStringLiteral("SUP"), QStringLiteral("1234"));
        const struct
        {
            const char *key;
            const char *tool;
            const char *close;
        } steps[] = {
            {"F4", "frmVerMes", "Cancelar"},
            {"F6", "frmSenhaTouch", "Esc"},
            {"F4", "frmVerMes", "Cancelar"},
            {"F3", "frmCFGRecolha", "Cancel"},
            {"F4", "frmVerMes", "Cancelar"},
        };
        for (const auto &step : steps) {
            const QString key = QString::fromLatin1(step.key);
            const QString tool = QString::fromLatin1(step.tool);
            expectScreen(
                [&](const QJsonObject &s) {
                    return topClass(s) == u"FrmAcesso" && TouchDriver::TakesInput(s) &&
                        TouchDriver::FindWidget(TouchDriver::TopWindow(s), key, {}, true).has_value();
                },
                "the access screen's function key");
            // The moment an operator takes to find the key.
            m_driver->WaitFor([](const QJsonObject &) { return false; }, 500);
            const auto w = TouchDriver::FindWidget(TouchDriver::TopWindow(m_driver->Screen()), key, {}, true);
            ASSERT_TRUE(w.has_value()) << m_driver->Explain().toStdString();
            // Once: a tap the terminal took that did nothing fails the walk.
            ASSERT_TRUE(m_driver->Tap(TouchDriver::RectOf(*w).center(), 0)) << step.key << " taken";
            const std::string opened = step.key + std::string(" opening ") + step.tool;
            expectScreen([&](const QJsonObject &s) { return topClass(s) == tool; }, opened.c_str());
            tap(QString::fromLatin1(step.close), true);
        }
        expectScreen(QStringLiteral("FrmAcesso"));
    } catch (const std::runtime_error &) {
    }
}

VORTA_INSTANTIATE_ENGINES(MainRoadTest);

// The operator the README's example adds, on the README's demo plant: listed at the access
// screen, logged in at CORTE with the password given, and registering a line there. The README
// check (scripts/check-readme.sh) runs it after the README's commands, naming the program
// folder they made (VORTA_README_HOME), the operator's code and password (VORTA_README_USER,
// VORTA_README_PASSWORD); without them it is skipped. The README's plant is SQLite.
class ReadmeOperator : public MainRoadTest
{
protected:
    void SetUp() override
    {
        m_home = qEnvironmentVariable("VORTA_README_HOME");
        if (m_home.isEmpty())
            GTEST_SKIP() << "the README check runs it on the plant the README's commands made";
        if (GetParam() != TestEngine::SQLite)
            GTEST_SKIP() << "the README's demo plant is SQLite";
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        PrepareDisplay();
    }

    QString m_home;
};

TEST_P(ReadmeOperator, LogsInAtCorteAndRegisters)
{
    const QString user = qEnvironmentVariable("VORTA_README_USER");
    const QString password = qEnvironmentVariable("VORTA_README_PASSWORD");
    ASSERT_FALSE(user.isEmpty());
    ASSERT_FALSE(password.isEmpty());
    StartTerminal(0, m_home);
    try {
        // The password on the access screen's number keys, as the demo's are.
        login(user, QStringLiteral("CORTE - Corte por Peças"), password);
        expectScreen(QStringLiteral("frmListaGrpEnc"));
        chooseRow({QStringLiteral("ENC 2026/3")});
        tap(QStringLiteral("VISTO"));
        expectScreen(QStringLiteral("frmListaPecaPeca"));
        chooseRow({QStringLiteral("LAT")});
        tap(QStringLiteral("Registar"));
        expectScreen(QStringLiteral("frmPedidoNum"));
        tap(QStringLiteral("Feito"));
        expectScreen(
            [](const QJsonObject &s) {
                return topClass(s) == u"frmListaPecaPeca" &&
                    TouchDriver::FindRow(TouchDriver::TopWindow(s),
                                         {QStringLiteral("Concluído"), QStringLiteral("LAT")})
                        .has_value();
            },
            "the line registered");
    } catch (const std::runtime_error &) {
    }
}

VORTA_INSTANTIATE_ENGINES(ReadmeOperator);

// The figures of the tap on a registration key, a measurement and no test (it asserts no
// time): with VORTA_TAP_FIGURES set, RUI registers one piece of the drawer fronts of
// "ENC 2026/3" at CORTE twenty times, on the number pad's ENTER, and the time from the
// finger leaving ENTER to the first description that shows the line's new count is taken
// (the terminal describes its screen every 10 ms for it). VORTA_TAP_PLANT_LINES adds that
// many piece lines of finished work to the demo plant first (1000000: a plant of a million
// lines). Prints the median and the worst tap with the load average of the machine.
class TapFigures : public MainRoadTest
{
protected:
    static constexpr int Taps = 20;

    // VORTA_TAP_SCREEN=1280x1024 measures on the large screen.
    QSize ScreenSize() const override
    {
        const QStringList wh = qEnvironmentVariable("VORTA_TAP_SCREEN").split(u'x');
        if (wh.size() == 2 && wh.at(0).toInt() > 0 && wh.at(1).toInt() > 0)
            return {wh.at(0).toInt(), wh.at(1).toInt()};
        return MainRoadTest::ScreenSize();
    }

    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("VORTA_TAP_FIGURES"))
            GTEST_SKIP() << "a measurement: VORTA_TAP_FIGURES=1 asks for it";
        MainRoadTest::SetUp();
    }

    static std::optional<QJsonObject> frontRow(const QJsonObject &s)
    {
        return TouchDriver::FindRow(TouchDriver::TopWindow(s), {QStringLiteral("FRENTE")});
    }
    static QJsonArray cellsOf(const QJsonObject &s)
    {
        const auto row = frontRow(s);
        return row ? row->value(QStringLiteral("cells")).toArray() : QJsonArray();
    }
    // The number pad's ENTER: the tallest key without a caption (backspace is the other).
    static std::optional<QJsonObject> enterKey(const QJsonObject &s)
    {
        std::optional<QJsonObject> enter;
        for (const QJsonValue &v : widgets(s)) {
            const QJsonObject w = v.toObject();
            if (w.value(QStringLiteral("class")).toString() == u"TouchButton" &&
                w.value(QStringLiteral("text")).toString().isEmpty() &&
                (!enter || TouchDriver::RectOf(w).height() > TouchDriver::RectOf(*enter).height()))
                enter = w;
        }
        return enter;
    }
    static QString loadAverage()
    {
        QFile f(QStringLiteral("/proc/loadavg"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(u' ', 0, 2) : QString();
    }
};

TEST_P(TapFigures, FromTheTapOnTheRegistrationKeyToTheNewStateShown)
{
    const qint64 added = qEnvironmentVariableIntValue("VORTA_TAP_PLANT_LINES");
    if (added > 0) {
        QElapsedTimer made;
        made.start();
        AddFinishedWork(Db(), added);
        std::printf("finished work added in %lld s\n", static_cast<long long>(made.elapsed() / 1000));
    }
    const qint64 lines = Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM WorkPecaLinha")).toLongLong();
    StartTerminal(10);
    QList<qint64> times;
    const QString loadBefore = loadAverage();
    try {
        login(QStringLiteral("RUI"), QStringLiteral("CORTE - Corte por Peças"));
        expectScreen(QStringLiteral("frmListaGrpEnc"));
        chooseRow({QStringLiteral("ENC 2026/3")});
        tap(QStringLiteral("VISTO"));
        expectScreen(QStringLiteral("frmListaPecaPeca"));
        expectScreen([](const QJsonObject &s) { return frontRow(s).has_value(); }, "the drawer fronts");
        for (int n = 0; n < Taps; ++n) {
            if (!rowSelected(m_driver->Screen(), {QStringLiteral("FRENTE")}))
                chooseRow({QStringLiteral("FRENTE")});
            const QJsonArray before = cellsOf(m_driver->Screen());
            tap(QStringLiteral("Registar"));
            expectScreen(QStringLiteral("frmPedidoNum"));
            tap(QStringLiteral("1"), true);
            expectScreen(
                [](const QJsonObject &s) {
                    const QJsonArray all = widgets(s);
                    return std::any_of(all.cbegin(), all.cend(), [](const QJsonValue &v) {
                        bool number = false;
                        const double value = v.toObject().value(QStringLiteral("text")).toString().toDouble(&number);
                        return number && value == 1.0;
                    });
                },
                "the pad showing 1");
            expectScreen([](const QJsonObject &s) { return enterKey(s).has_value(); }, "the pad's ENTER");
            const QPoint enter = TouchDriver::RectOf(*enterKey(m_driver->Screen())).center();
            ASSERT_TRUE(m_driver->Tap(enter)) << "ENTER taken";
            expectScreen(
                [&](const QJsonObject &s) {
                    return topClass(s) == u"frmListaPecaPeca" && frontRow(s) && cellsOf(s) != before;
                },
                "the line's new count");
            times << m_driver->Screen().value(QStringLiteral("msecs")).toInteger() - m_driver->LastRelease();
        }
    } catch (const std::runtime_error &) {
        return;
    }
    std::sort(times.begin(), times.end());
    const double median = (times.at(Taps / 2 - 1) + times.at(Taps / 2)) / 2.0;
    std::printf("%s, %lld piece lines: median %.0f ms, worst %lld ms of %d taps (load average %s before, %s after)\n",
                Engine() == TestEngine::SQLite ? "SQLite" : "PostgreSQL", static_cast<long long>(lines), median,
                static_cast<long long>(times.last()), Taps, qPrintable(loadBefore), qPrintable(loadAverage()));
    QStringList all;
    for (qint64 t : times)
        all << QString::number(t);
    std::printf("every tap, sorted (ms): %s\n", qPrintable(all.join(QStringLiteral(", "))));
}

VORTA_INSTANTIATE_ENGINES(TapFigures);

} // namespace
