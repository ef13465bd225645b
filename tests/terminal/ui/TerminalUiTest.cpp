/*
 * Tests the touch message box frmMsgBox, the widget prompter's dialogs and the button painters. A
 * parameterised table drives the real box through each flag value and checks the visible buttons,
 * their captions, the icon and the answer each button leaves in myResp. Arrange is checked
 * directly for its twip layout: minimum width, margins, gaps and button placement. The painter
 * tests give every colour slot a value that encodes its number, so the colours on a painted button
 * show which slot PintaBotoes or PintaVistas read. They also build small image lists to check
 * which picture each tag gets.
 */
#include "QtPrinters.h"
#include "base/Cls2004DadosEmpresa.h"
#include "platform/system/RuntimeError.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"
#include "terminal/clsCfgVorta.h"
#include "terminal/ui/PintaBotoes.h"
#include "terminal/ui/WidgetPrompter.h"
#include "terminal/ui/frmMsgBox.h"
#include "touch/ui/ColourSwatches.h"
#include "touch/ui/TouchColourDialog.h"
#include "touch/ui/TouchFontDialog.h"
#include "touch/ui/TouchPictures.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// --- The flag table, driven on the real dialog ---------------------------------------------------

struct FlagCase
{
    const char *name;
    int flags;
    const char *captions[3]; // Bt(0), Bt(1), Bt(2); nullptr: hidden
    const char *icon;
    // The value myResp holds after pressing Bt(0), Bt(1) and Bt(2), in that order. It is unused
    // where the button is hidden.
    int results[3];
};

class MsgBoxFlags : public ::testing::TestWithParam<FlagCase>
{
};

TEST_P(MsgBoxFlags, ButtonsIconAndResults)
{
    const FlagCase &c = GetParam();
    // A new box is built for each pressed button, because a click closes the box.
    for (int pressed = 0; pressed < 3; ++pressed) {
        if (!c.captions[pressed])
            continue;
        frmMsgBox box;
        box.myButton = c.flags;
        box.MyMsg = QStringLiteral("Confirma a operação?");
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        EXPECT_EQ(box.IconKey(), QString::fromLatin1(c.icon));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(box.Bt(i)->isVisible(), c.captions[i] != nullptr) << "Bt(" << i << ")";
            if (c.captions[i]) {
                EXPECT_EQ(box.Bt(i)->text(), QString::fromUtf8(c.captions[i]));
            }
        }
        QTest::mouseClick(box.Bt(pressed), Qt::LeftButton);
        // The answer is read after the click has already closed the box.
        EXPECT_EQ(box.myResp, c.results[pressed]) << "pressing Bt(" << pressed << ")";
        EXPECT_FALSE(box.isVisible());
    }
}

// A lone Fechar always sits in Bt(1) and answers 1. Sim, Não and Cancelar answer 6, 7 and 2. Flag
// 1 still shows only Fechar, and 16452, which is 16384 + 68 with 68 = 64 + 4, behaves like 68.
INSTANTIATE_TEST_SUITE_P(
    Flags, MsgBoxFlags,
    ::testing::Values(FlagCase {"ok_0", 0, {nullptr, "&Fechar", nullptr}, "INFORMACAO", {0, 1, 0}},
                      FlagCase {"yes_no_4", 4, {"&Sim", "&Não", nullptr}, "INFORMACAO", {6, 7, 0}},
                      FlagCase {"critical_16", 16, {nullptr, "&Fechar", nullptr}, "GRAVE", {0, 1, 0}},
                      FlagCase {"question_32", 32, {nullptr, "&Fechar", nullptr}, "QUESTAO", {0, 1, 0}},
                      FlagCase {"yes_no_cancel_question_35", 35, {"&Sim", "&Não", "&Cancelar"}, "QUESTAO", {6, 7, 2}},
                      FlagCase {"yes_no_question_36", 36, {"&Sim", "&Não", nullptr}, "QUESTAO", {6, 7, 0}},
                      FlagCase {"exclamation_48", 48, {nullptr, "&Fechar", nullptr}, "EXCLAMACAO", {0, 1, 0}},
                      FlagCase {"information_64", 64, {nullptr, "&Fechar", nullptr}, "INFORMACAO", {0, 1, 0}},
                      FlagCase {"ok_cancel_1_shows_fechar", 1, {nullptr, "&Fechar", nullptr}, "INFORMACAO", {0, 1, 0}},
                      FlagCase {"help_bit_16452_is_68", 16452, {"&Sim", "&Não", nullptr}, "INFORMACAO", {6, 7, 0}}),
    [](const auto &p) { return std::string(p.param.name); });

TEST(MsgBox, ThreeButtonRowReadsSimNaoCancelarToTheRightMargin)
{
    // With text 3000 wide and a title 500 wide, the three buttons run left to right with 120
    // between them, and the last one ends 435 before the right edge.
    const auto a = frmMsgBox::Arrange(QSizeF(3000, 200), 500, frmMsgBox::ButtonSet::SimNaoCancelar);
    EXPECT_LT(a.buttons[0].right(), a.buttons[1].left());
    EXPECT_LT(a.buttons[1].right(), a.buttons[2].left());
    EXPECT_DOUBLE_EQ(a.buttons[2].right(), a.client.width() - 435);
    EXPECT_DOUBLE_EQ(a.buttons[1].left() - a.buttons[0].right(), 120);
}

TEST(MsgBox, ShortMessageAndTitleGiveTheMinimumWidth)
{
    // Text 2000 and title 1000 both fit, so the width falls to the 7000 minimum and Fechar's left
    // edge is 7000 - ButtonWidth - 435.
    const auto a = frmMsgBox::Arrange(QSizeF(2000, 200), 1000, frmMsgBox::ButtonSet::Fechar);
    EXPECT_DOUBLE_EQ(a.client.width(), 7000);
    // Fechar right-aligned: the same right margin as the text's left margin halved.
    EXPECT_DOUBLE_EQ(a.buttons[1].left(), 7000 - frmMsgBox::ButtonWidth - 435);
    EXPECT_DOUBLE_EQ(a.buttons[0].left(), a.buttons[1].left() - frmMsgBox::ButtonWidth - 120);
}

TEST(MsgBox, TitleOrMessageWiderThanTheMinimumWidensTheBox)
{
    // A title of 8000 gives a width of 8000 + 120. A message of 9000 gives 9000 plus one and a
    // half left margins of 870, which is 1305, so either one can widen the box.
    EXPECT_DOUBLE_EQ(frmMsgBox::Arrange(QSizeF(2000, 200), 8000, frmMsgBox::ButtonSet::Fechar, 30).client.width(),
                     8000 + 120);
    EXPECT_DOUBLE_EQ(frmMsgBox::Arrange(QSizeF(9000, 200), 100, frmMsgBox::ButtonSet::Fechar, 30).client.width(),
                     1.5 * 870 + 9000);
}

TEST(MsgBox, MoreLinesPushTheButtonsDown)
{
    // The button top is 300 + text height + 240, which gives 740 for a 200-high line and 1140 for
    // 600. The client area ends 120 below the buttons.
    const auto one = frmMsgBox::Arrange(QSizeF(2000, 200), 0, frmMsgBox::ButtonSet::SimNao);
    const auto three = frmMsgBox::Arrange(QSizeF(2000, 600), 0, frmMsgBox::ButtonSet::SimNao);
    EXPECT_DOUBLE_EQ(one.buttons[0].top(), 300 + 200 + 240);
    EXPECT_DOUBLE_EQ(three.buttons[0].top(), 300 + 600 + 240);
    EXPECT_DOUBLE_EQ(three.client.height(), three.buttons[1].bottom() + 120);
}

TEST(MsgBox, EmptyTitleShowsTheProgramName)
{
    frmMsgBox box;
    // With no title set, Carregar uses the program name, and the box is at least the 7000-twip
    // minimum wide once converted to pixels.
    box.Carregar();
    EXPECT_EQ(box.windowTitle(), DadosEmpresa().AppNome());
    EXPECT_GE(box.width(), Twips::ToPixels(7000.0));
}

TEST(MsgBox, EnterIsSimAndEscIsCancelarInTheThreeButtonBox)
{
    // In the yes/no/cancel box, Return answers 6 (Sim) and Escape answers 2 (Cancelar), and both
    // close the box.
    for (const auto &[key, expected] : {std::pair {Qt::Key_Return, 6}, std::pair {Qt::Key_Escape, 2}}) {
        frmMsgBox box;
        box.myButton = 35;
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        QTest::keyClick(&box, key);
        EXPECT_EQ(box.myResp, expected);
        EXPECT_FALSE(box.isVisible());
    }
}

TEST(MsgBox, EscDoesNotCloseAYesNoBox)
{
    frmMsgBox box;
    box.myButton = 36;
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // A yes/no box has no Cancelar, so Escape leaves it open. Closing it directly leaves myResp at
    // 1.
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_TRUE(box.isVisible());
    box.close();
    EXPECT_EQ(box.myResp, 1);
}

TEST(MsgBox, WidgetPrompterOpensTheTouchBox)
{
    WidgetPrompter prompter;
    QString seenTitle;
    // This runs inside TouchMessage's modal loop. Bt(1) is Não, so the prompter returns 7.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<frmMsgBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seenTitle = box->windowTitle();
        QTest::mouseClick(box->Bt(1), Qt::LeftButton);
    });
    // The third argument becomes the box's window title.
    EXPECT_EQ(prompter.TouchMessage(QStringLiteral("Sair?"), 36, QStringLiteral("Marovell")), 7);
    EXPECT_EQ(seenTitle, QStringLiteral("Marovell"));
}

// The terminal's prompter asks for a colour and a font on the touch dialogs of ours.
TEST(WidgetPrompterChoices, ColourAndFontOpenTheTouchDialogs)
{
    WidgetPrompter prompter;
    // Closes whatever else opened, so that a wrong dialog fails the test instead of hanging it.
    auto operate = [](auto *dialog, const std::function<void()> &work) {
        QWidget *open = QApplication::activeModalWidget();
        if (!dialog) {
            if (auto *d = qobject_cast<QDialog *>(open))
                d->reject();
            return;
        }
        work();
    };
    const qint32 blue = OleColor::Rgb(0, 0, 255);
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<TouchColourDialog *>(QApplication::activeModalWidget());
        operate(d, [&] {
            // The swatch keyed by the blue value is clicked, then the dialog is confirmed, and the
            // answer must carry that same value.
            QTest::mouseClick(d->Swatches()->KeyOf(blue), Qt::LeftButton);
            QTest::mouseClick(d->ConfirmButton(), Qt::LeftButton);
        });
    });
    const ColourAnswer cor = prompter.AskColour({QStringLiteral("COR DE FUNDO"), OleColor::ButtonFace, nullptr});
    EXPECT_TRUE(cor.Ok);
    EXPECT_EQ(cor.Colour, blue);

    FontRequest pedido;
    // This font name matches no installed font, and confirming must still return the name
    // unchanged along with the colour.
    pedido.Font.Name = QStringLiteral("Letra Que Nao Existe");
    pedido.Font.Colour = blue;
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<TouchFontDialog *>(QApplication::activeModalWidget());
        operate(d, [&] { QTest::mouseClick(d->ConfirmButton(), Qt::LeftButton); });
    });
    const FontAnswer letra = prompter.AskFont(pedido);
    EXPECT_TRUE(letra.Ok);
    EXPECT_EQ(letra.Font.Name, pedido.Font.Name);
    EXPECT_EQ(letra.Font.Colour, blue);
}

// --- Button painters -------------------------------------------------------------------------------

class Painters : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Slot n gets face colour (n,0,0) and text colour (0,n,0), so a painted button's colours
        // name the slot that was read: (10,0,0) means slot 10.
        for (int slot = 1; slot <= 18; ++slot) {
            cfg.setCor(slot, OleColor::Rgb(slot, 0, 0));
            cfg.setTextoCor(slot, OleColor::Rgb(0, slot, 0));
        }
        QPixmap red(8, 8), grey(8, 8);
        red.fill(Qt::red);
        grey.fill(Qt::gray);
        // menus holds VISTO and UP, off holds only a grey UP, and vistas holds only LAYOUT. listas
        // keeps them in the order menus, off, vistas.
        menus.Add(QStringLiteral("VISTO"), QIcon(red));
        menus.Add(QStringLiteral("UP"), QIcon(red));
        off.Add(QStringLiteral("UP"), QIcon(grey));
        vistas.Add(QStringLiteral("LAYOUT"), QIcon(red));
        listas = {&menus, &off, &vistas};
    }

    TouchButton *Button(const QString &tag, const QString &caption)
    {
        // The fixture owns every button, so the raw pointers stay valid for the whole test.
        owned.push_back(std::make_unique<TouchButton>(caption));
        owned.back()->setTag(tag);
        return owned.back().get();
    }

    clsCfgVorta cfg;
    ImageList menus, off, vistas;
    ListasPintura listas;
    std::vector<std::unique_ptr<TouchButton>> owned;
};

TEST_F(Painters, SlotOfEachScreenKind)
{
    // Screen kind 0 uses slot 9, 1 uses slot 10 and 2 uses slot 13. The other values tried, 5 and
    // -1, fall back to 9.
    EXPECT_EQ(SlotPintura(0), 9);
    EXPECT_EQ(SlotPintura(1), 10);
    EXPECT_EQ(SlotPintura(2), 13);
    EXPECT_EQ(SlotPintura(5), 9);
    EXPECT_EQ(SlotPintura(-1), 9);
}

TEST_F(Painters, PaintsPicturesColoursAndMovesTheCaption)
{
    // The tag " visto " still finds the VISTO picture, so surrounding spaces and case do not
    // matter.
    TouchButton *visto = Button(QStringLiteral(" visto "), QStringLiteral("Confirmar"));
    TouchButton *up = Button(QStringLiteral("UP"), QString());
    TouchButton *none = Button(QString(), QStringLiteral("Sair"));
    // Screen kind 1 means slot 10 for every button.
    PintaBotoes({visto, up, none}, 1, cfg, listas);

    EXPECT_FALSE(visto->picture().isNull());
    // No disabled picture under the key: the normal picture serves for both.
    EXPECT_EQ(visto->pictureDisabled().cacheKey(), visto->picture().cacheKey());
    // UP has a grey picture in off, so its disabled picture differs from the normal one.
    EXPECT_NE(up->pictureDisabled().cacheKey(), up->picture().cacheKey());
    EXPECT_TRUE(none->picture().isNull());
    EXPECT_TRUE(none->pictureDisabled().isNull());
    for (TouchButton *b : {visto, up, none}) {
        EXPECT_EQ(b->faceColor(), QColor(10, 0, 0));
        EXPECT_EQ(b->descriptionColor(), QColor(0, 10, 0));
        EXPECT_EQ(b->pictureOffsetY(), -6);
        // The caption moves from the text into the description, leaving the text empty on every
        // button.
        EXPECT_TRUE(b->text().isEmpty());
    }
    EXPECT_EQ(visto->descriptionText(), QStringLiteral("Confirmar"));
    EXPECT_EQ(visto->descriptionOffsetY(), -5);
    EXPECT_EQ(none->descriptionText(), QStringLiteral("Sair"));
    EXPECT_TRUE(up->descriptionText().isEmpty());
}

TEST_F(Painters, PaintingAgainKeepsTheDescriptionAndRenewsTheColours)
{
    TouchButton *b = Button(QStringLiteral("VISTO"), QStringLiteral("Confirmar"));
    PintaBotoes({b}, 1, cfg, listas);
    // The second paint uses kind 2, so slot 13. The description set by the first paint survives
    // even though the text was already emptied.
    PintaBotoes({b}, 2, cfg, listas);
    EXPECT_EQ(b->descriptionText(), QStringLiteral("Confirmar"));
    EXPECT_EQ(b->faceColor(), QColor(13, 0, 0));
    EXPECT_EQ(b->descriptionColor(), QColor(0, 13, 0));
}

TEST_F(Painters, AnUnknownKeyShowsNoPictureRatherThanAnotherButtonsPicture)
{
    TouchButton *known = Button(QStringLiteral("VISTO"), QString());
    TouchButton *unknown = Button(QStringLiteral("NADA"), QString());
    // NADA is in no list, and the check makes sure no picture from the previous button is carried
    // over.
    PintaBotoes({known, unknown}, 0, cfg, listas);
    EXPECT_TRUE(unknown->picture().isNull());
}

TEST_F(Painters, PintaVistasColoursAndFailsOnAnUnknownTag)
{
    TouchButton *layout = Button(QStringLiteral("LAYOUT"), QString());
    // PintaVistas takes its picture from vistas and, for kind 2, its colours from slot 13.
    PintaVistas({layout}, 2, cfg, listas);
    EXPECT_FALSE(layout->picture().isNull());
    EXPECT_EQ(layout->faceColor(), QColor(13, 0, 0));
    TouchButton *bad = Button(QStringLiteral("NADA"), QString());
    try {
        // An unknown tag throws a RuntimeError numbered 35601 instead of leaving the button blank.
        PintaVistas({bad}, 0, cfg, listas);
        FAIL() << "no error for an unknown tag";
    } catch (const RuntimeError &e) {
        EXPECT_EQ(e.Number(), 35601);
    }
}

TEST_F(Painters, TheProgramsListsCoverTheSystemKeys)
{
    TouchButton *b = Button(QStringLiteral("concluir"), QStringLiteral("Concluir"));
    // ListasDoMain returns the program's own lists, and the lower-case tag still finds its picture
    // there.
    PintaBotoes({b}, 0, cfg, ListasDoMain());
    EXPECT_FALSE(b->picture().isNull());
}

} // namespace
