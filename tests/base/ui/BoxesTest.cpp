/*
 * Tests the message boxes. First comes InfoBoxLayout's pure arithmetic in twips: splitting text
 * into lines, counting wrapped lines against a reference width, sizing the message area within its
 * limits and beside a scroll bar, and placing the border, button row and buttons. Then the error
 * box frm2004Msg, with its fields, its tabs, the ways it closes and the bSair each way leaves.
 * Then the information box frm2004Info, with its buttons per kind, the S, N and A keys, help
 * through a replaceable HelpViewer opener, and wrapping and scrolling of long text. The Mostra
 * tests answer the modal loop from a zero-delay timer, and the last test saves screenshots.
 */
#include "QtPrinters.h"

#include "base/MV2004RotinasBaseMensagens.h"
#include "base/ui/InfoBoxLayout.h"
#include "base/ui/frm2004Info.h"
#include "base/ui/frm2004Msg.h"
#include "platform/system/HelpViewer.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace InfoBoxLayout;

// --- Layout arithmetic -------------------------------------------------------------------

TEST(InfoBoxLayout, SplitsAtCrLfLoneCrAndLoneLf)
{
    // CR LF counts as one break, while a lone CR and a lone LF each break once.
    EXPECT_EQ(SplitLines(QStringLiteral("a\r\nb\rc\nd")), (QStringList {"a", "b", "c", "d"}));
    // An empty line between two breaks is kept as an empty entry.
    EXPECT_EQ(SplitLines(QStringLiteral("a\n\nb")), (QStringList {"a", "", "b"}));
}

struct CountCase
{
    const char *name;
    QList<int> widths;
    int count;
};

class WrappedLines : public ::testing::TestWithParam<CountCase>
{
};

TEST_P(WrappedLines, Count)
{
    EXPECT_EQ(WrappedLineCount(GetParam().widths), GetParam().count);
}

// The reference width is 6645 twips. A line up to 6645 takes one row, and each further 6645 or
// part of it adds a row: 6646 gives 2, 13290 gives 2, 13291 gives 3. {2000, 14000} gives 1 + 3 =
// 4, and an empty line still counts as 1, so {0, 7000} gives 1 + 2 = 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrappedLines,
    ::testing::Values(CountCase {"one_narrow_line", {3000}, 1}, CountCase {"exactly_the_reference", {6645}, 1},
                      CountCase {"one_twip_over", {6646}, 2}, CountCase {"twice_the_reference", {13290}, 2},
                      CountCase {"twice_plus_one", {13291}, 3}, CountCase {"narrow_and_14000", {2000, 14000}, 4},
                      CountCase {"empty_line_counts", {0, 7000}, 3}),
    [](const auto &p) { return std::string(p.param.name); });

struct SizeCase
{
    const char *name;
    QSize natural;
    QList<int> widths;
    int lineHeight;
    QSize size;
    bool wrapped;
    int scrollBar = 0;
    bool scrolls = false;
};

class MessageArea : public ::testing::TestWithParam<SizeCase>
{
};

TEST_P(MessageArea, Size)
{
    const SizeCase &c = GetParam();
    // natural is the label's own size in twips, widths are its lines, and scrollBar is the width
    // to leave for a bar when the area scrolls.
    const MessageSize m = SizeMessage(c.natural, c.widths, c.lineHeight, c.scrollBar);
    EXPECT_EQ(m.size, c.size);
    EXPECT_EQ(m.wrapped, c.wrapped);
    EXPECT_EQ(m.scrolls, c.scrolls);
}

// Widths below 3765 are raised to it, and heights below 495 likewise. Widths up to 6645 are kept.
// Heights stop at 3225, and 20 lines of 285 (5700) scroll. The scroll bar's 510 is added only when
// scrolling. Wider text wraps at 6645 with 15 between lines: 4*285 + 3*15 = 1185.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageArea,
    ::testing::Values(
        SizeCase {"short_is_widened_and_raised", {1200, 285}, {1200}, 285, {3765, 495}, false},
        SizeCase {"middle_width_kept", {5000, 570}, {5000, 4000}, 285, {5000, 570}, false},
        SizeCase {"reference_width_is_not_wrapped", {6645, 285}, {6645}, 285, {6645, 495}, false},
        SizeCase {
            "many_short_lines_cut_at_3225", {3000, 285 * 20}, QList<int>(20, 3000), 285, {3765, 3225}, false, 0, true},
        SizeCase {"many_lines_make_room_for_the_scroll_bar",
                  {5000, 285 * 20},
                  QList<int>(20, 5000),
                  285,
                  {5000 + 510, 3225},
                  false,
                  510,
                  true},
        SizeCase {"no_scroll_bar_room_where_all_lines_show", {5000, 570}, {5000, 4000}, 285, {5000, 570}, false, 510},
        SizeCase {"wide_wraps_with_gaps", {14000, 570}, {2000, 14000}, 285, {6645, 4 * 285 + 3 * 15}, true},
        SizeCase {"wide_wrapped_cut_at_3225", {70000, 285}, {70000}, 285, {6645, 3225}, true, 0, true},
        SizeCase {
            "wide_wrapped_scrolls_beside_its_lines", {70000, 285}, {70000}, 285, {6645 + 510, 3225}, true, 510, true},
        SizeCase {"wrapped_single_line_raised", {6700, 240}, {6700}, 200, {6645, 495}, true}),
    [](const auto &p) { return std::string(p.param.name); });

TEST(InfoBoxLayout, ArrangesBorderRowAndWindowAroundTheMessage)
{
    // Arrange takes the message size, whether Sim shows and whether help shows. Three 1500-wide
    // buttons with 75 between them make the 4650 row, right-aligned to the message's right edge at
    // 1020 + 5000 = 6020. Não is at 3150, Sim at 1575 and help at 0.
    const Arrangement a = Arrange(QSize(5000, 600), true, true);
    EXPECT_EQ(a.message, QRect(1020, 360, 5000, 600));
    EXPECT_EQ(a.border, QRect(60, 60, 6020 + 120 - 60, 960 + 900 + 30 + 120 - 60));
    EXPECT_EQ(a.buttonRow, QRect(6020 - 4650, 990, 4650, 900));
    EXPECT_EQ(a.client, QSize(6080 + 120, 1950 + 120));
    EXPECT_EQ(a.nao, QRect(3150, 0, 1500, 900));
    EXPECT_EQ(a.sim, QRect(1575, 0, 1500, 900));
    EXPECT_EQ(a.help, QRect(0, 0, 1500, 900));
}

TEST(InfoBoxLayout, HelpTakesTheSimPlaceWhenSimIsHidden)
{
    // With Sim hidden, help moves into Sim's slot at 1575. Without help, its rectangle is empty.
    const Arrangement a = Arrange(QSize(3765, 495), false, true);
    EXPECT_TRUE(a.sim.isEmpty());
    EXPECT_EQ(a.help, QRect(1575, 0, 1500, 900));
    EXPECT_TRUE(Arrange(QSize(3765, 495), true, false).help.isEmpty());
    EXPECT_GE(a.buttonRow.left(), a.border.left()) << "the row stays inside the border at the narrowest";
}

// --- The error box -----------------------------------------------------------------------

TEST(ErrorBox, ShowsMessageNumberAndDescription)
{
    // The number is shown exactly as its decimal text.
    frm2004Msg box(QStringLiteral("FALHA AO CARREGAR LISTA DE PEÇAS"), -2147467259, QStringLiteral("Erro de ligação"),
                   false);
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Ocorrência/Anomalia"));
    EXPECT_EQ(box.lblMsg()->toPlainText(), QStringLiteral("FALHA AO CARREGAR LISTA DE PEÇAS"));
    EXPECT_EQ(box.lblnerr()->text(), QStringLiteral("-2147467259"));
    EXPECT_EQ(box.lblSys()->toPlainText(), QStringLiteral("Erro de ligação"));
    EXPECT_TRUE(box.lblMsg()->isReadOnly());
    EXPECT_TRUE(box.lblSys()->isReadOnly());
    ASSERT_EQ(box.Paginas()->count(), 2);
    EXPECT_EQ(box.Paginas()->tabText(0), QStringLiteral("Ocorrência"));
    EXPECT_EQ(box.Paginas()->tabText(1), QStringLiteral("Informação de Sistema"));
    // OK is the default button, which is why Enter closes the box as OK in the close cases below.
    EXPECT_TRUE(box.OKButton()->isDefault());
}

TEST(ErrorBox, TerminarOnlyWhenOffered)
{
    // The last constructor argument decides whether TERMINAR is shown.
    frm2004Msg mode0(QStringLiteral("m"), 1, QStringLiteral("d"), false);
    mode0.show();
    EXPECT_FALSE(mode0.BTExit()->isVisible());
    frm2004Msg mode1(QStringLiteral("m"), 1, QStringLiteral("d"), true);
    mode1.show();
    EXPECT_TRUE(mode1.BTExit()->isVisible());
    EXPECT_EQ(mode1.BTExit()->text(), QStringLiteral("TERMINAR"));
}

enum class Close { Ok, Terminar, Enter, Escape, CloseButton };

struct CloseCase
{
    const char *name;
    Close how;
    bool bSair;
};

class ErrorBoxClose : public ::testing::TestWithParam<CloseCase>
{
};

// Only TERMINAR leaves bSair true. Enter in the read-only text, Escape and closing the window all
// count as not leaving.
TEST_P(ErrorBoxClose, SetsbSair)
{
    frm2004Msg box(QStringLiteral("m"), 1, QStringLiteral("d"), true);
    box.show();
    // Waiting for exposure makes sure the clicks and keys below reach a shown window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    switch (GetParam().how) {
    case Close::Ok: QTest::mouseClick(box.OKButton(), Qt::LeftButton); break;
    case Close::Terminar: QTest::mouseClick(box.BTExit(), Qt::LeftButton); break;
    case Close::Enter: QTest::keyClick(box.lblMsg(), Qt::Key_Return); break;
    case Close::Escape: QTest::keyClick(&box, Qt::Key_Escape); break;
    case Close::CloseButton: box.close(); break;
    }
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.bSair(), GetParam().bSair);
}

INSTANTIATE_TEST_SUITE_P(Cases, ErrorBoxClose,
                         ::testing::Values(CloseCase {"ok", Close::Ok, false},
                                           CloseCase {"terminar", Close::Terminar, true},
                                           CloseCase {"enter_presses_ok", Close::Enter, false},
                                           CloseCase {"escape", Close::Escape, false},
                                           CloseCase {"close_button", Close::CloseButton, false}),
                         [](const auto &p) { return std::string(p.param.name); });

TEST(ErrorBox, MostraRunsModallyAndAnswersTerminar)
{
    // Mostra runs a modal loop. The timer fires inside it, finds the box as the active modal
    // widget and presses TERMINAR, so Mostra returns bSair.
    QTimer::singleShot(0, [] {
        auto *box = qobject_cast<frm2004Msg *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->BTExit()->click();
    });
    EXPECT_TRUE(frm2004Msg::Mostra(QStringLiteral("m"), 1, QStringLiteral("d"), true, nullptr));
}

// --- The information box -----------------------------------------------------------------

struct KindCase
{
    const char *name;
    int kind;
    bool simShown;
    const char *naoCaption;
};

class InfoBoxKind : public ::testing::TestWithParam<KindCase>
{
};

TEST_P(InfoBoxKind, ButtonsKeysAndResults)
{
    const KindCase &c = GetParam();
    {
        // Help topic 0 means no help button.
        frm2004Info box(c.kind, QStringLiteral("Mensagem"), 0, QStringLiteral("Marovell"));
        box.show();
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Marovell"));
        EXPECT_EQ(box.btSim()->isVisible(), c.simShown);
        EXPECT_EQ(box.BtNao()->caption(), QString::fromUtf8(c.naoCaption));
        EXPECT_FALSE(box.BtHelp()->isVisible());
        // S and N do nothing where there is no Sim; A does nothing without help.
        QTest::keyClick(box.BtNao(), 'a');
        EXPECT_TRUE(box.isVisible());
        if (!c.simShown) {
            QTest::keyClick(box.BtNao(), 's');
            QTest::keyClick(box.BtNao(), 'n');
            EXPECT_TRUE(box.isVisible()) << "S and N are swallowed";
        }
        QTest::mouseClick(box.BtNao(), Qt::LeftButton);
        EXPECT_FALSE(box.isVisible());
        EXPECT_FALSE(box.bContinua());
    }
    if (c.simShown) {
        // Each check uses a new box, because every answer closes the one it is given.
        frm2004Info sim(c.kind, QStringLiteral("Mensagem"), 0, QStringLiteral("Marovell"));
        sim.show();
        QTest::keyClick(sim.BtNao(), 's');
        EXPECT_FALSE(sim.isVisible());
        EXPECT_TRUE(sim.bContinua()) << "S presses Sim even with the focus on Não";

        frm2004Info nao(c.kind, QStringLiteral("Mensagem"), 0, QStringLiteral("Marovell"));
        nao.show();
        // An upper-case N works as well.
        QTest::keyClick(nao.btSim(), 'N');
        EXPECT_FALSE(nao.isVisible());
        EXPECT_FALSE(nao.bContinua());

        frm2004Info click(c.kind, QStringLiteral("Mensagem"), 0, QStringLiteral("Marovell"));
        click.show();
        QTest::mouseClick(click.btSim(), Qt::LeftButton);
        EXPECT_TRUE(click.bContinua());

        frm2004Info closed(c.kind, QStringLiteral("Mensagem"), 0, QStringLiteral("Marovell"));
        closed.show();
        // Closing the window answers false, like Não.
        closed.close();
        EXPECT_FALSE(closed.bContinua());
    }
}

// Only kinds 3 and 5 are questions, with Sim and "&Não". 0 and 6 fall back to the information
// kind.
INSTANTIATE_TEST_SUITE_P(Kinds, InfoBoxKind,
                         ::testing::Values(KindCase {"information", 1, false, "OK"},
                                           KindCase {"exclamation", 2, false, "OK"},
                                           KindCase {"question", 3, true, "&Não"}, KindCase {"stop", 4, false, "OK"},
                                           KindCase {"question_no_preferred", 5, true, "&Não"},
                                           KindCase {"zero_shows_as_information", 0, false, "OK"},
                                           KindCase {"six_shows_as_information", 6, false, "OK"}),
                         [](const auto &p) { return std::string(p.param.name); });

TEST(InfoBox, KindsWithoutPictureShowTheInformationPicture)
{
    // An unknown kind reports EcraTipo 1 and shows the same picture as kind 1; the pixmaps are
    // compared as images.
    frm2004Info odd(9, QStringLiteral("m"), 0, QStringLiteral("Marovell"));
    frm2004Info info(1, QStringLiteral("m"), 0, QStringLiteral("Marovell"));
    EXPECT_EQ(odd.EcraTipo(), 1);
    const QImage a = odd.findChild<QLabel *>(QStringLiteral("Image1"))->pixmap().toImage();
    const QImage b = info.findChild<QLabel *>(QStringLiteral("Image1"))->pixmap().toImage();
    EXPECT_FALSE(a.isNull());
    EXPECT_EQ(a, b);
}

TEST(InfoBox, Kind5PutsTheFocusOnNao)
{
    // Kind 5 is the question whose preferred answer is Não.
    frm2004Info box(5, QStringLiteral("Apagar?"), 0, QStringLiteral("Marovell"));
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    EXPECT_EQ(box.focusWidget(), box.BtNao());
    QTest::keyClick(box.focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(box.isVisible());
    EXPECT_FALSE(box.bContinua()) << "Enter takes the preferred No";
}

TEST(InfoBox, MostraRunsModallyAndAnswersSim)
{
    QTimer::singleShot(0, [] {
        auto *box = qobject_cast<frm2004Info *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // The key is sent to the box itself, with no button focused.
        QTest::keyClick(box, 's');
    });
    EXPECT_TRUE(frm2004Info::Mostra(3, QStringLiteral("Continuar?"), 0, QStringLiteral("Marovell"), nullptr));
}

class InfoBoxHelp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // Empty pages are enough, because the opener is replaced and nothing reads them.
        for (const char *page : {"index.html", "40.html"}) {
            QFile f(folder.filePath(QLatin1String(page)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        // With index.html as the application's help file, topic 40 resolves to 40.html in the same
        // folder, as the expected URL shows.
        DefineFicheiroAjudaAplicacao(folder.filePath(QStringLiteral("index.html")));
        // The opener records each URL instead of launching a viewer, and answers that it opened.
        HelpViewer::SetOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
    }
    void TearDown() override
    {
        // Both are reset, so other tests see no help file and the normal opener.
        HelpViewer::SetOpener({});
        DefineFicheiroAjudaAplicacao({});
    }
    QTemporaryDir folder;
    QList<QUrl> opened;
};

TEST_F(InfoBoxHelp, HelpButtonAndKeyAOpenTheTopic)
{
    frm2004Info box(3, QStringLiteral("m"), 40, QStringLiteral("Marovell"));
    box.show();
    ASSERT_TRUE(box.BtHelp()->isVisible());
    EXPECT_TRUE(box.findChild<QLabel *>(QStringLiteral("Imghelp"))->isVisible());
    // Help sits to the left of Sim in a question box.
    EXPECT_LT(box.BtHelp()->x(), box.btSim()->x());
    // The key and the click each open the topic once, so two equal URLs are expected.
    QTest::keyClick(box.BtNao(), 'a');
    QTest::mouseClick(box.BtHelp(), Qt::LeftButton);
    EXPECT_TRUE(box.isVisible()) << "help leaves the box open";
    const QUrl topic = QUrl::fromLocalFile(folder.filePath(QStringLiteral("40.html")));
    EXPECT_EQ(opened, (QList<QUrl> {topic, topic}));
}

TEST_F(InfoBoxHelp, SingleButtonKindsPutHelpInTheSimPlace)
{
    frm2004Info box(1, QStringLiteral("m"), 40, QStringLiteral("Marovell"));
    frm2004Info question(3, QStringLiteral("m"), 40, QStringLiteral("Marovell"));
    // A single-button box puts help exactly where a question box puts Sim.
    EXPECT_EQ(box.BtHelp()->geometry(), question.btSim()->geometry());
}

// The box grows past the reference height as far as the screen has room; the rest scrolls.
TEST(InfoBox, ALongMessageWrapsAtTheWideReferenceAndScrollsBeyondTheLimit)
{
    // Thirty repetitions give far more text than the height limit holds.
    const QString longText =
        QStringLiteral("A quantidade indicada excede a quantidade em falta nesta operação. ").repeated(30);
    frm2004Info box(2, longText, 0, QStringLiteral("Marovell"));
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    auto *area = box.findChild<QScrollArea *>();
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(box.LblMsg()->wordWrap());
    // The viewport keeps the wide reference width, so the scroll bar adds width instead of taking
    // it from the text.
    EXPECT_EQ(area->viewport()->width(), Twips::ToPixels(WideReference)) << "the scroll bar stands beside the lines";
    EXPECT_GT(area->height(), Twips::ToPixels(MaxMessageHeight));
    // The window must still fit within the screen's available area.
    EXPECT_TRUE(box.screen()->availableGeometry().contains(box.frameGeometry()));
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());
    EXPECT_GT(box.LblMsg()->height(), area->viewport()->height()) << "the rest scrolls instead of being lost";
}

// A message its reference size holds keeps that size: the label's height only ever adds.
TEST(InfoBox, AShortMessageKeepsTheReferenceArea)
{
    // The box is not shown, so this checks the geometry the constructor alone sets.
    frm2004Info box(1, QStringLiteral("Registo gravado."), 0, QStringLiteral("Marovell"));
    auto *area = box.findChild<QScrollArea *>();
    ASSERT_NE(area, nullptr);
    // The area is the message origin with the narrow reference width and minimum height, converted
    // to pixels.
    EXPECT_EQ(area->geometry(),
              Twips::ToPixels(QRectF(QPointF(MessageOrigin), QSizeF(NarrowReference, MinMessageHeight))));
}

// --- Screenshots to look at ------------------------------------------------------------------

TEST(Screenshots, BothBoxes)
{
    // The error box is built with TERMINAR offered, and both of its tabs are captured.
    frm2004Msg error(QStringLiteral("FALHA AO CARREGAR LISTA DE ENCOMENDAS"), -2147467259,
                     QStringLiteral("[unixODBC][FreeTDS][SQL Server]Unable to connect to data source"), true);
    error.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&error));
    EXPECT_TRUE(error.grab().save(QStringLiteral("/tmp/frm2004Msg.png")));
    error.Paginas()->setCurrentIndex(1);
    EXPECT_TRUE(error.grab().save(QStringLiteral("/tmp/frm2004Msg-2.png")));

    // A question box with a two-line message, captured as shown.
    frm2004Info info(
        5, QStringLiteral("A encomenda 2024/0153 ainda tem peças por terminar.\nDeseja fechá-la mesmo assim?"), 7,
        QStringLiteral("Marovell"));
    info.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&info));
    EXPECT_TRUE(info.grab().save(QStringLiteral("/tmp/frm2004Info.png")));
    frm2004Info one(1, QStringLiteral("Registo gravado."), 0, QStringLiteral("Marovell"));
    one.show();
    // A single-button box with a short message.
    EXPECT_TRUE(one.grab().save(QStringLiteral("/tmp/frm2004Info-1.png")));
}

} // namespace
