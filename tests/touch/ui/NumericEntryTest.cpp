/*
 * Tests for frmPedidoNum, the numeric entry dialog, together with its MVTecladoNumCtrl keypad and
 * MVViewValor display. A glove audit checks key sizes at two touch scales. Table cases click
 * keypad keys found through NumericKeypadLayout, then check the typed text, the display, and the
 * dialog's outputs after each ending key. A fixture dialog under English settings covers layout,
 * typing from a real keyboard, closing and an out-of-range starting value. An optional test saves
 * screenshots to a folder.
 */
#include "EnglishSettings.h"
#include "GloveAudit.h"
#include "QtPrinters.h"

#include "base/RegionalSettings.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"
#include "touch/NumericKeypadLayout.h"
#include "touch/ui/MVTecladoNumCtrl.h"
#include "touch/ui/MVViewValor.h"
#include "touch/ui/frmPedidoNum.h"

#include <QLabel>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

namespace {

namespace L = NumericKeypadLayout;

// A key sequence: digits and "." are the keypad's keys, "<" backspace; the ending is one of
// 'E' Enter, 'A' Anula, 'F' Feito, 'X' Escape.
struct EntryCase
{
    // Used as the generated test name, so it must be a valid identifier.
    const char *name;
    bool usoDecimal;
    const char *valorIn;
    const char *keys;
    char ending;
    // What Texto() returns. It keeps the ValorIN text the typing was appended to, for example "0"
    // then "12" gives "012".
    const char *text; // the typed text before the ending
    // The display text under en_US settings, with "," grouping and "." decimals.
    const char *shown; // the display
    bool valido;
    double valorOut;
    bool anular;
    bool feito;
};

class NumericEntry : public ::testing::TestWithParam<EntryCase>
{
protected:
    void SetUp() override
    {
        // Regional settings are set before each dialog is built, so every case formats and parses
        // with en_US rules. TearDown returns to the system settings.
        RegionalSettings::SetCurrent(RegionalSettings::FromLocale(QLocale(QStringLiteral("en_US"))));
    }
    void TearDown() override { RegionalSettings::ResetToSystem(); }
};

TouchButton *keyFor(const MVTecladoNumCtrl &pad, QChar c)
{
    // '<' stands for backspace. Any other character is matched to the Teclas key whose caption
    // starts with it, for example '7' to the key captioned "7".
    if (c == QLatin1Char('<'))
        return pad.Outra(L::Backspace);
    for (const L::KeyDef &def : L::Keys()) {
        if (def.array == L::KeyArray::Teclas && QLatin1Char(def.caption[0]) == c)
            return pad.Tecla(def.index);
    }
    // Returned when no key matches, which the caller asserts against.
    return nullptr;
}

TouchButton *endingKey(const MVTecladoNumCtrl &pad, char ending)
{
    switch (ending) {
    case 'E': return pad.Outra(L::Enter);
    case 'A': return pad.Outra(L::Anula);
    // 'F' maps to the Executa key, which the dialog captions Feito.
    case 'F': return pad.Outra(L::Executa);
    // Any unknown ending also presses Escape.
    default: return pad.Outra(L::Escape);
    }
}

// Every key of the pad fits a gloved finger, at the demo's scale and at a larger touch scale.
TEST(NumericEntryPad, EveryKeyFitsAGlove)
{
    // The touch scale is global, so the previous value is saved and restored after both scales are
    // audited.
    const double previous = Twips::Scale();
    for (double scale : {1.0, 1.5}) {
        ASSERT_TRUE(Twips::SetScale(scale));
        frmPedidoNum dialog;
        dialog.Titulo = QStringLiteral("Peças feitas");
        dialog.ValorIN = QStringLiteral("0");
        dialog.TeclaAnula = true;
        dialog.TeclaFeito = true;
        dialog.show();
        // GloveAudit returns one finding per fault, so an empty list means every key passed.
        EXPECT_EQ(GloveAudit(&dialog), QStringList()) << "scale " << scale;
    }
    Twips::SetScale(previous);
}

TEST_P(NumericEntry, KeySequenceGivesTheValueAndTheEnding)
{
    const EntryCase &c = GetParam();
    frmPedidoNum dialog;
    dialog.Titulo = QStringLiteral("Peças feitas");
    dialog.ValorIN = QString::fromLatin1(c.valorIn);
    dialog.UsoDecimal = c.usoDecimal;
    dialog.TeclaAnula = true;
    dialog.TeclaFeito = true;
    dialog.show();
    ASSERT_TRUE(dialog.isVisible());

    for (QChar k : QString::fromLatin1(c.keys)) {
        TouchButton *key = keyFor(*dialog.Teclado(), k);
        ASSERT_NE(key, nullptr) << "no key for " << k.toLatin1();
        // A hidden key is rejected, because clicking it would test nothing the user could do.
        ASSERT_TRUE(key->isVisible());
        QTest::mouseClick(key, Qt::LeftButton);
    }
    EXPECT_EQ(dialog.Texto(), QString::fromLatin1(c.text));
    EXPECT_EQ(dialog.Visor()->TextoValor(), QString::fromLatin1(c.shown));

    TouchButton *end = endingKey(*dialog.Teclado(), c.ending);
    ASSERT_TRUE(end->isVisible());
    QTest::mouseClick(end, Qt::LeftButton);
    // Every ending closes the dialog, whichever key it is.
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Valido, c.valido);
    // ValorOUT is a Currency, so the expected double is converted before comparing.
    EXPECT_EQ(dialog.ValorOUT, Currency(c.valorOut));
    EXPECT_EQ(dialog.AnularValor, c.anular);
    EXPECT_EQ(dialog.FeitoValor, c.feito);
}

// Worked cases. Typing stops at nine characters ("012345678"), and the point counts toward that,
// so "01234567." ends with the point. With decimals the display shows three places ("1.520").
// Backspace first eats the starting "0" and then does nothing. Escape leaves Valido false and the
// value 0. Anula and Feito end valid, with value 0 and their own flag set. A starting text that is
// not a number shows 0.
INSTANTIATE_TEST_SUITE_P(
    Sequences, NumericEntry,
    ::testing::Values(
        EntryCase {"NinthCharacterAndLaterAreIgnored", false, "0", "1234567890", 'E', "012345678", "12345678", true,
                   12345678, false, false},
        EntryCase {"ZeroThenOneTwoIsTwelve", false, "0", "12", 'E', "012", "12", true, 12, false, false},
        EntryCase {"PointIgnoredWithoutDecimals", false, "0", "1.5", 'E', "015", "15", true, 15, false, false},
        EntryCase {"SecondPointIgnored", true, "0", "1.5.2", 'E', "01.52", "1.520", true, 1.52, false, false},
        EntryCase {"PointCountsTowardsTheCap", true, "0", "1234567.89", 'E', "01234567.", "1,234,567.000", true,
                   1234567, false, false},
        EntryCase {"BackspaceRemovesTheLastCharacter", true, "0", "12.5<", 'E', "012.", "12.000", true, 12, false,
                   false},
        EntryCase {"BackspaceOnEmptyDoesNothing", false, "0", "<<<7", 'E', "7", "7", true, 7, false, false},
        EntryCase {"RemovingEverythingShowsZero", false, "0", "5<<", 'E', "", "0", true, 0, false, false},
        EntryCase {"EnterRightAwayIsZero", false, "0", "", 'E', "0", "0", true, 0, false, false},
        EntryCase {"EscapeLosesTheTyping", false, "0", "55", 'X', "055", "55", false, 0, false, false},
        EntryCase {"AnulaEndsWithZero", false, "0", "7", 'A', "07", "7", true, 0, true, false},
        EntryCase {"FeitoEndsWithZero", true, "0", "3.5", 'F', "03.5", "3.500", true, 0, false, true},
        EntryCase {"TextWithoutANumberIsZero", false, "abc", "", 'E', "abc", "0", true, 0, false, false}),
    [](const ::testing::TestParamInfo<EntryCase> &p) { return std::string(p.param.name); });

class NumericEntryDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dialog.Titulo = QStringLiteral("Nº ENCOMENDA");
        dialog.ValorIN = QStringLiteral("0");
    }

    // English is declared before the dialog, so the settings are in force when the dialog is built
    // and last until after it is destroyed.
    EnglishSettings english;
    frmPedidoNum dialog;
};

TEST_F(NumericEntryDialog, LoadShowsTheTitleTheFormatAndOnlyTheAskedKeys)
{
    // Only decimals are turned on here, so TeclaAnula and TeclaFeito stay off.
    dialog.UsoDecimal = true;
    dialog.FormatoQuantidade = QStringLiteral("#,##0.00");
    dialog.show();
    EXPECT_EQ(dialog.lblTitulo()->text(), QStringLiteral("Nº ENCOMENDA"));
    // An explicit FormatoQuantidade replaces the dialog's own format, and the starting 0 shows as
    // "0.00".
    EXPECT_EQ(dialog.Visor()->ValorFormat(), QStringLiteral("#,##0.00"));
    EXPECT_EQ(dialog.Visor()->TextoValor(), QStringLiteral("0.00"));
    MVTecladoNumCtrl *pad = dialog.Teclado();
    EXPECT_TRUE(pad->Outra(L::Escape)->isVisible());
    // Only Escape is shown. The Anula and Feito keys and the operator key Tecla(0) stay hidden,
    // though the dialog still sets their captions.
    EXPECT_FALSE(pad->Outra(L::Anula)->isVisible());
    EXPECT_FALSE(pad->Outra(L::Executa)->isVisible());
    EXPECT_FALSE(pad->Tecla(0)->isVisible());
    EXPECT_EQ(pad->TextoAnula(), QStringLiteral("Anula"));
    EXPECT_EQ(pad->TextoExecuta(), QStringLiteral("Feito"));
    // Everything fits inside the dialog.
    for (QWidget *w : {static_cast<QWidget *>(dialog.lblTitulo()), static_cast<QWidget *>(dialog.Visor()),
                       static_cast<QWidget *>(pad)})
        EXPECT_TRUE(dialog.rect().contains(w->geometry())) << w->metaObject()->className();
}

TEST_F(NumericEntryDialog, WithoutDecimalsTheDisplayShowsWholeNumbers)
{
    dialog.show();
    // Without decimals, the format has no decimal places.
    EXPECT_EQ(dialog.Visor()->ValorFormat(), QStringLiteral("##0"));
}

TEST_F(NumericEntryDialog, AKeyboardTypesLikeTheKeypad)
{
    dialog.UsoDecimal = true;
    dialog.show();
    // A typed ',' is taken as the decimal point and 'x' is ignored, giving "04.25". Backspace then
    // drops the 5, so Return gives 4.2.
    QTest::keyClicks(&dialog, QStringLiteral("4,25x"));
    EXPECT_EQ(dialog.Texto(), QStringLiteral("04.25"));
    QTest::keyClick(&dialog, Qt::Key_Backspace);
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_TRUE(dialog.Valido);
    EXPECT_EQ(dialog.ValorOUT, Currency(4.2));
}

TEST_F(NumericEntryDialog, ClosingTheWindowCountsAsEscape)
{
    dialog.show();
    QTest::mouseClick(dialog.Teclado()->Tecla(1), Qt::LeftButton);
    // Closing the window ends the dialog like Escape: the result is not valid and the dialog is
    // rejected, even though a key was typed.
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.Valido);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(NumericEntryDialog, AStartingTextBeyondTheCurrencyRangeReadsAsZero)
{
    // "1E400" is beyond the Currency range. The display reads it as 0, and Enter still ends valid
    // with an empty Currency.
    dialog.ValorIN = QStringLiteral("1E400");
    dialog.show();
    EXPECT_EQ(dialog.Visor()->valor(), 0.0);
    QTest::mouseClick(dialog.Teclado()->Outra(L::Enter), Qt::LeftButton);
    EXPECT_TRUE(dialog.Valido);
    EXPECT_EQ(dialog.ValorOUT, Currency());
}

// Pictures for a person to look at: set VORTA_SCREENSHOTS to a folder to write them.
TEST(NumericEntryPictures, Screenshots)
{
    const QString folder = qEnvironmentVariable("VORTA_SCREENSHOTS");
    // Without the folder the test is skipped, so normal runs write no files.
    if (folder.isEmpty())
        GTEST_SKIP() << "VORTA_SCREENSHOTS not set";
    // VORTA_SCREENSHOT_SCALE shows the pictures at a larger touch scale.
    const double scale = qEnvironmentVariable("VORTA_SCREENSHOT_SCALE", QStringLiteral("1")).toDouble();
    const double previous = Twips::Scale();
    ASSERT_TRUE(Twips::SetScale(scale));
    frmPedidoNum dialog;
    dialog.Titulo = QStringLiteral("Peças feitas");
    dialog.ValorIN = QStringLiteral("0");
    dialog.UsoDecimal = true;
    dialog.TeclaAnula = true;
    dialog.TeclaFeito = true;
    dialog.show();
    for (int i : {9, 10, 14, 6})
        QTest::mouseClick(dialog.Teclado()->Tecla(i), Qt::LeftButton);
    // The first picture shows the dialog after four keypad clicks.
    EXPECT_TRUE(dialog.grab().save(folder + QStringLiteral("/frmPedidoNum.png")));

    // The second picture is a bare keypad with every command key and the operators shown, its
    // Anula caption changed and the caption colour set to 0.
    MVTecladoNumCtrl pad;
    pad.setEscape(true);
    pad.setAnula(true);
    pad.setExecuta(true);
    pad.setOperadores(true);
    pad.setTextoAnula(QStringLiteral("Anular"));
    pad.setLetraCor(0);
    pad.show();
    EXPECT_TRUE(pad.grab().save(folder + QStringLiteral("/MVTecladoNumCtrl.png")));
    // The scale is restored because it is global and later tests depend on it.
    Twips::SetScale(previous);
}

} // namespace
