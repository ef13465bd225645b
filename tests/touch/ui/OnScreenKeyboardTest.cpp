/*
 * Checks the on-screen keyboard control MVTecladoIncCtrl from several sides: its static key table
 * and panel geometry, the case rule of CharacterOf, the signals raised by clicks, the skin pass,
 * storage of its properties in QSettings, and screenshots at two scales. The fixture records every
 * event signal as a line in log and property notifications in changed, so each test compares a
 * whole ordered sequence. Setters only store colours and switches; the keys take them when
 * ConfiguraBotoes runs, and some setters run that pass or repaint panels themselves. Lock status
 * set through cls2004Keyboard outlives a test, so the fixture resets it before and after each
 * test.
 */
#include "QtPrinters.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"
#include "touch/ui/KeySkins.h"
#include "touch/ui/MVTecladoIncCtrl.h"

#include <QDir>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using KeySkins::KeyClass;
using Panel = MVTecladoIncCtrl::Panel;

// --- Layout ----------------------------------------------------------------------------------

TEST(OnScreenKeyboardLayout, EveryKeyHasItsIndexAndLiesInsideItsPanel)
{
    // teclas takes the indices of character keys and outras those of the other keys; the two
    // numberings are separate, so an index may appear once in each set but never twice in one.
    QSet<int> teclas, outras;
    for (const auto &k : MVTecladoIncCtrl::KeyPlaces()) {
        SCOPED_TRACE(k.caption.toStdString() + " " + k.glyph.toStdString());
        auto &set = k.character ? teclas : outras;
        EXPECT_FALSE(set.contains(k.index)) << "index used twice";
        set.insert(k.index);
        // Key rects are compared with the panel's size placed at the origin, so each key rect is
        // taken as relative to its own panel.
        const QRectF panel(QPointF(0, 0), MVTecladoIncCtrl::PanelRect(k.panel).size());
        EXPECT_TRUE(panel.contains(k.rect)) << k.rect.x() << "," << k.rect.y();
        EXPECT_NE(k.keyClass, KeyClass::None);
    }
    EXPECT_EQ(teclas.size(), MVTecladoIncCtrl::TeclasCount);
    // The layout holds exactly 32 keys that are not characters, and neither index 5 nor index 15
    // is used by any of them.
    EXPECT_EQ(outras.size(), 32);
    EXPECT_FALSE(outras.contains(5));
    EXPECT_FALSE(outras.contains(15));
    // Fixo starts where Letras ends and ends at the inner width, so it is the rightmost panel and
    // touches Letras with no gap.
    EXPECT_EQ(MVTecladoIncCtrl::PanelRect(Panel::Fixo).left(), MVTecladoIncCtrl::PanelRect(Panel::Letras).right());
    EXPECT_EQ(MVTecladoIncCtrl::PanelRect(Panel::Fixo).right(), MVTecladoIncCtrl::InnerSize().width());
}

// A touch lands on one key only: no key of a panel reaches into another, and every key
// still fits a gloved finger.
TEST(OnScreenKeyboardLayout, NoKeyLiesOverAnother)
{
    const auto &keys = MVTecladoIncCtrl::KeyPlaces();
    for (const auto &a : keys) {
        // The smaller side of each key must reach Twips::MinTouchTarget, in the same units as the
        // key rects.
        EXPECT_GE(std::min(a.rect.width(), a.rect.height()), Twips::MinTouchTarget) << a.caption.toStdString();
        for (const auto &b : keys) {
            // Only keys of the same panel are compared, because Letras and Numeros are shown one
            // at a time and may cover the same area.
            if (&a != &b && a.panel == b.panel) {
                EXPECT_FALSE(a.rect.intersects(b.rect)) << a.caption.toStdString() << a.glyph.toStdString() << " / "
                                                        << b.caption.toStdString() << b.glyph.toStdString();
            }
        }
    }
}

TEST(OnScreenKeyboardLayout, OuterSizeIsTheBorderPlusTheFixedInnerArea)
{
    // With no border the outer size is the inner area itself; a border of 60 by 60 adds exactly 60
    // to each side length, so the argument is the whole extra size and not an amount per edge.
    EXPECT_EQ(MVTecladoIncCtrl::OuterSize(QSizeF(0, 0)), QSizeF(9930, 2355));
    EXPECT_EQ(MVTecladoIncCtrl::OuterSize(QSizeF(60, 60)), QSizeF(9990, 2415));
}

// shown is the key's caption, capsLock the injector's Caps Lock state, maiusculas the control's
// case switch and typed the character expected.
struct CaseRule
{
    const char *shown;
    bool capsLock;
    bool maiusculas;
    const char *typed;
};

class CapsAgainstCapsLock : public ::testing::TestWithParam<CaseRule>
{
};

TEST_P(CapsAgainstCapsLock, CharacterTypedIsTheShownOneInvertedWhileCapsLockIsOn)
{
    const CaseRule r = GetParam();
    // In these cases the result follows shown and capsLock only: "A" with Caps Lock on gives "a",
    // and "a" with it on gives "A", whatever maiusculas is.
    EXPECT_EQ(MVTecladoIncCtrl::CharacterOf(QString::fromUtf8(r.shown), r.capsLock, r.maiusculas),
              QString::fromUtf8(r.typed));
}

// Digits and the space keep their case under Caps Lock; the caption "&&" is the escaped ampersand
// of a button text and types a single "&".
INSTANTIATE_TEST_SUITE_P(Cases, CapsAgainstCapsLock,
                         ::testing::Values(CaseRule {"A", false, true, "A"}, CaseRule {"A", true, true, "a"},
                                           CaseRule {"a", true, false, "A"}, CaseRule {"a", false, false, "a"},
                                           CaseRule {"Ç", true, true, "ç"}, CaseRule {"1", true, true, "1"},
                                           CaseRule {"1", true, false, "1"}, CaseRule {"&&", false, true, "&"},
                                           CaseRule {" ", true, true, " "}));

// --- The control --------------------------------------------------------------------------------

class OnScreenKeyboard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SetLockStatus is called without an object, so the lock state is shared by all controls
        // and would carry into the next test.
        cls2004Keyboard::ResetState();
        // Signals are logged in the order they are emitted, each as one string, so a test can
        // check both which events came and their order.
        auto rec = [this](const QString &s) { log << s; };
        QObject::connect(&kb, &MVTecladoIncCtrl::OnCaracter, [rec](const QString &c) { rec("Caracter " + c); });
        QObject::connect(&kb, &MVTecladoIncCtrl::OnKeyDown,
                         [rec](int code, int shift) { rec(QStringLiteral("KeyDown %1 %2").arg(code).arg(shift)); });
        QObject::connect(&kb, &MVTecladoIncCtrl::OnHide, [rec] { rec("Hide"); });
        QObject::connect(&kb, &MVTecladoIncCtrl::OnToque, [rec] { rec("Toque"); });
        QObject::connect(&kb, &MVTecladoIncCtrl::OnReturn, [rec] { rec("Return"); });
        QObject::connect(&kb, &MVTecladoIncCtrl::OnAnula, [rec] { rec("Anula"); });
        QObject::connect(&kb, &MVTecladoIncCtrl::PropertyChanged, [this](const QString &p) { changed << p; });
    }
    void TearDown() override { cls2004Keyboard::ResetState(); }

    // gtest builds a new fixture for each test, so every test starts with a control in its default
    // state.
    MVTecladoIncCtrl kb;
    QStringList log;
    QStringList changed;
};

struct CommandCase
{
    // index is the Outra key to click; events is the expected log joined with '|'.
    int index;
    const char *events;
};

class CommandKeys : public OnScreenKeyboard, public ::testing::WithParamInterface<CommandCase>
{
};

TEST_P(CommandKeys, EachCommandKeyRaisesItsEvents)
{
    const CommandCase c = GetParam();
    ASSERT_NE(kb.Outra(c.index), nullptr);
    // The click goes through Qt's mouse events, as a real tap would, and not through click().
    QTest::mouseClick(kb.Outra(c.index), Qt::LeftButton);
    // The Enter cases expect two entries, KeyDown first and then Return.
    EXPECT_EQ(log.join(QLatin1Char('|')), QString::fromLatin1(c.events));
}

// Several keys share an event, such as 0 and 28; 7 and 13 send a shift value of 16 with code 9,
// where 12 and 29 send 0. Each case is named after its index, such as Outras10.
INSTANTIATE_TEST_SUITE_P(
    Keys, CommandKeys,
    ::testing::Values(
        CommandCase {0, "KeyDown 8 0"}, CommandCase {28, "KeyDown 8 0"}, CommandCase {1, "KeyDown 46 0"},
        CommandCase {2, "KeyDown 36 0"}, CommandCase {3, "KeyDown 35 0"}, CommandCase {4, "KeyDown 37 0"},
        CommandCase {6, "KeyDown 39 0"}, CommandCase {26, "KeyDown 38 0"}, CommandCase {25, "KeyDown 40 0"},
        CommandCase {30, "KeyDown 45 0"}, CommandCase {7, "KeyDown 9 16"}, CommandCase {13, "KeyDown 9 16"},
        CommandCase {12, "KeyDown 9 0"}, CommandCase {29, "KeyDown 9 0"}, CommandCase {14, "KeyDown 27 0"},
        CommandCase {31, "KeyDown 27 0"}, CommandCase {10, "KeyDown 13 0|Return"},
        CommandCase {27, "KeyDown 13 0|Return"}, CommandCase {32, "KeyDown 114 0"}, CommandCase {16, "KeyDown 115 0"},
        CommandCase {19, "KeyDown 118 0"}, CommandCase {20, "KeyDown 119 0"}, CommandCase {24, "KeyDown 123 0"},
        CommandCase {9, "Toque"}, CommandCase {8, "Toque"}, CommandCase {11, "Hide"}, CommandCase {33, "Anula"}),
    [](const ::testing::TestParamInfo<CommandCase> &p) { return "Outras" + std::to_string(p.param.index); });

TEST_F(OnScreenKeyboard, EveryCharacterKeyRaisesItsCharacter)
{
    kb.setNumerico(true); // keys of the hidden panel work the same; show one of them anyway
    for (const auto &k : MVTecladoIncCtrl::KeyPlaces()) {
        if (!k.character)
            continue;
        log.clear();
        kb.Tecla(k.index)->click();
        // Maiusculas starts on and Caps Lock off, so the character typed is the first character of
        // the caption; "&&" thus gives "&".
        EXPECT_EQ(log, QStringList {"Caracter " + k.caption.left(1)}) << k.index;
    }
}

TEST_F(OnScreenKeyboard, CapsRecasesEveryLetterAndRaisesOnlyOnToque)
{
    // Outra(9) flips Maiusculas off from its default and raises only Toque, never a KeyDown.
    QTest::mouseClick(kb.Outra(9), Qt::LeftButton);
    EXPECT_EQ(log, QStringList {"Toque"});
    EXPECT_FALSE(kb.Maiusculas());
    EXPECT_TRUE(changed.contains(QStringLiteral("Maiusculas")));
    // Letters, Ç included, show their lower case caption; digits and "&&" keep the one they had.
    EXPECT_EQ(kb.TeclaOf(QStringLiteral("Q"))->text(), QStringLiteral("q"));
    EXPECT_EQ(kb.TeclaOf(QStringLiteral("Ç"))->text(), QStringLiteral("ç"));
    EXPECT_EQ(kb.TeclaOf(QStringLiteral("1"))->text(), QStringLiteral("1"));
    EXPECT_EQ(kb.TeclaOf(QStringLiteral("&&"))->text(), QStringLiteral("&&"));
    log.clear();
    // TeclaOf still finds the key by its upper case caption after the caption on screen has become
    // "q".
    kb.TeclaOf(QStringLiteral("Q"))->click();
    kb.TeclaOf(QStringLiteral("W"))->click(); // the case switch stays: not a one-shot Shift
    EXPECT_EQ(log, (QStringList {"Caracter q", "Caracter w"}));
    // A second press brings the upper case captions back.
    QTest::mouseClick(kb.Outra(9), Qt::LeftButton);
    EXPECT_EQ(kb.TeclaOf(QStringLiteral("Q"))->text(), QStringLiteral("Q"));
}

TEST_F(OnScreenKeyboard, CapsLockOfTheInjectorInvertsTheTypedCase)
{
    auto *a = kb.TeclaOf(QStringLiteral("A"));
    // Trace: Caps Lock off and Maiusculas on gives "A"; Caps Lock on inverts it to "a"; Maiusculas
    // off makes the caption "a", which Caps Lock turns into "A"; the digit stays "1".
    a->click();
    cls2004Keyboard::SetLockStatus(true, false, false);
    a->click();
    kb.setMaiusculas(false);
    a->click();
    kb.TeclaOf(QStringLiteral("1"))->click();
    EXPECT_EQ(log, (QStringList {"Caracter A", "Caracter a", "Caracter A", "Caracter 1"}));
}

TEST_F(OnScreenKeyboard, PanelSwitchShowsTheOtherPanelAndRenamesItself)
{
    // isVisible needs the control itself to be shown, which the tests without show() never do.
    kb.show();
    EXPECT_TRUE(kb.PanelWidget(Panel::Letras)->isVisible());
    EXPECT_FALSE(kb.PanelWidget(Panel::Numeros)->isVisible());
    EXPECT_EQ(kb.Outra(8)->text(), QStringLiteral("123..."));
    // Outra(8) flips Numerico, swaps which of Letras and Numeros is shown, renames itself and
    // raises Toque, with one "Numerico" notification.
    QTest::mouseClick(kb.Outra(8), Qt::LeftButton);
    EXPECT_TRUE(kb.Numerico());
    EXPECT_FALSE(kb.PanelWidget(Panel::Letras)->isVisible());
    EXPECT_TRUE(kb.PanelWidget(Panel::Numeros)->isVisible());
    EXPECT_TRUE(kb.PanelWidget(Panel::Fixo)->isVisible());
    EXPECT_EQ(kb.Outra(8)->text(), QStringLiteral("ABC..."));
    EXPECT_EQ(log, QStringList {"Toque"});
    EXPECT_EQ(changed, QStringList {"Numerico"});
    QTest::mouseClick(kb.Outra(8), Qt::LeftButton);
    EXPECT_TRUE(kb.PanelWidget(Panel::Letras)->isVisible());
    EXPECT_EQ(kb.Outra(8)->text(), QStringLiteral("123..."));
}

TEST_F(OnScreenKeyboard, MostraOperationsChangeOnlyWhatIsNotShown)
{
    // The call is a no-op when the letters are already shown: no property notification. Neither
    // Mostra call raises an event, whereas Outra(8) raises Toque.
    kb.MostraAlfaNumerico();
    EXPECT_TRUE(changed.isEmpty());
    kb.MostraNumerico();
    EXPECT_TRUE(kb.Numerico());
    EXPECT_EQ(changed, QStringList {"Numerico"});
    kb.MostraNumerico();
    EXPECT_EQ(changed, QStringList {"Numerico"});
    EXPECT_TRUE(log.isEmpty()) << "no event";
}

TEST_F(OnScreenKeyboard, EnterRaisesOnReturnEvenWhenTheHostsKeyHandlerFails)
{
    // This handler is connected after the fixture's, so KeyDown is logged before the throw; the
    // test requires Return to be raised all the same.
    QObject::connect(&kb, &MVTecladoIncCtrl::OnKeyDown, [](int, int) { throw std::runtime_error("host failed"); });
    QTest::mouseClick(kb.Outra(10), Qt::LeftButton);
    EXPECT_EQ(log, (QStringList {"KeyDown 13 0", "Return"}));
}

TEST_F(OnScreenKeyboard, KeysNeverTakeTheFocus)
{
    for (const auto &k : MVTecladoIncCtrl::KeyPlaces()) {
        // Character keys are reached through Tecla and the others through Outra, with the same
        // indices as in the key table.
        auto *key = k.character ? kb.Tecla(k.index) : kb.Outra(k.index);
        EXPECT_EQ(key->focusPolicy(), Qt::NoFocus);
    }
}

TEST_F(OnScreenKeyboard, HostSizeIsIgnoredAndTheBorderComesOnTop)
{
    // The inner area of 9930 by 2355 twips, converted to pixels, is the size the control keeps
    // whatever the host asks.
    const QSize inner = Twips::ToPixels(QSizeF(9930, 2355));
    kb.resize(Twips::ToPixels(QSizeF(12000, 5000)));
    EXPECT_EQ(kb.size(), inner);
    EXPECT_EQ(kb.contentsRect().size(), inner);
    // With BorderStyle 1 the contents keep the inner size and the widget grows by 2 pixels each
    // way, one per edge; Fixo still ends at the contents edge.
    kb.setBorderStyle(1);
    kb.resize(Twips::ToPixels(QSizeF(12000, 5000)));
    EXPECT_EQ(kb.contentsRect().size(), inner);
    EXPECT_EQ(kb.size(), inner + QSize(2, 2));
    EXPECT_EQ(kb.PanelWidget(Panel::Fixo)->geometry().right(), kb.contentsRect().right());
}

// --- Skin pass ------------------------------------------------------------------------------------

TEST_F(OnScreenKeyboard, ClassRecordsReachTheKeysAtTheNextSkinPassOnly)
{
    auto *q = kb.TeclaOf(QStringLiteral("Q"));
    const QColor before = q->faceColor();
    // These setters store the Letra record only; Q keeps its old colour until ConfiguraBotoes
    // runs.
    kb.setLetraFundo(OleColor::Rgb(255, 255, 0));
    kb.setLetraCor(OleColor::Rgb(0, 0, 0));
    EXPECT_EQ(q->faceColor(), before);
    kb.ConfiguraBotoes();
    EXPECT_EQ(q->faceColor(), QColor(255, 255, 0));
    EXPECT_EQ(q->textColor(), QColor(0, 0, 0));
    // Digits take the Letra colours and "!" does not, as it belongs to the Pontua class.
    EXPECT_EQ(kb.TeclaOf(QStringLiteral("7"))->faceColor(), QColor(255, 255, 0)) << "digits are Letra";
    EXPECT_NE(kb.TeclaOf(QStringLiteral("!"))->faceColor(), QColor(255, 255, 0)) << "punctuation is Pontua";
}

TEST_F(OnScreenKeyboard, TemplateChangeRunsTheSkinPassAtOnce)
{
    kb.setFuncaoFundo(OleColor::Rgb(0, 255, 0));
    // setTemplateEX runs the skin pass itself, so FuncaoFundo set just before reaches Outra(2)
    // without a call to ConfiguraBotoes.
    kb.setTemplateEX(QStringLiteral("TT03.3bt"));
    EXPECT_EQ(kb.Outra(2)->faceColor(), QColor(0, 255, 0));
    EXPECT_TRUE(changed.contains(QStringLiteral("TemplateEX")));
}

TEST_F(OnScreenKeyboard, BackColorPaintsThePanelsAtOnceAndTheKeysAtTheNextPass)
{
    // The panels take the colour at once through their palettes; the keys' background keeps its
    // value until the next pass.
    kb.setBackColor(OleColor::Rgb(1, 2, 3));
    EXPECT_EQ(kb.PanelWidget(Panel::Fixo)->palette().color(QPalette::Window), QColor(1, 2, 3));
    EXPECT_EQ(kb.PanelWidget(Panel::Numeros)->palette().color(QPalette::Window), QColor(1, 2, 3));
    EXPECT_NE(kb.Tecla(0)->backgroundColor(), QColor(1, 2, 3));
    kb.ConfiguraBotoes();
    EXPECT_EQ(kb.Tecla(0)->backgroundColor(), QColor(1, 2, 3));
    EXPECT_EQ(kb.Outra(33)->backgroundColor(), QColor(1, 2, 3));
}

// The ink colour of a key's picture.
QRgb PictureInk(const TouchButton *key)
{
    // The icon is drawn at 32 by 32 and scanned row by row; the first fully opaque pixel gives the
    // ink, with alpha masked off.
    const QImage img = key->picture().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) == 255)
                return img.pixel(x, y) & 0xFFFFFF;
    // This value is neither black nor white, so a key without a picture fails both checks below.
    return 0x123456; // no ink at all
}

TEST_F(OnScreenKeyboard, SymbolSwitchesChooseBlackOrWhiteGlyphsPerClass)
{
    // With EspecialSimbPretos off, keys of the Especial class get white text and white pictures,
    // while the Funcao keys keep black pictures.
    kb.setEspecialSimbPretos(false);
    kb.ConfiguraBotoes();
    EXPECT_EQ(kb.Outra(14)->textColor(), QColor(Qt::white)) << "Esc";
    EXPECT_EQ(kb.Outra(9)->textColor(), QColor(Qt::white)) << "Caps";
    for (int especial : {10, 27, 0, 28, 12, 29, 7, 13})
        EXPECT_EQ(PictureInk(kb.Outra(especial)), 0xFFFFFFu) << especial;
    for (int funcao : {26, 25, 4, 6, 11, 33})
        EXPECT_EQ(PictureInk(kb.Outra(funcao)), 0x000000u) << funcao;

    // Pictures are white or black only: with FuncaoSimbPretos off they turn white although
    // FuncaoCor is navy, while keys with text take FuncaoCor.
    kb.setFuncaoCor(OleColor::Rgb(0, 0, 128));
    kb.setFuncaoSimbPretos(false);
    kb.ConfiguraBotoes();
    for (int funcao : {26, 25, 4, 6, 11, 33})
        EXPECT_EQ(PictureInk(kb.Outra(funcao)), 0xFFFFFFu) << funcao;
    EXPECT_EQ(kb.Outra(2)->textColor(), QColor(0, 0, 128)) << "Home follows FuncaoCor";
    EXPECT_EQ(kb.Outra(32)->textColor(), QColor(0, 0, 128)) << "F3 follows FuncaoCor";
}

TEST_F(OnScreenKeyboard, FontAndShadowFieldsChangeNoKey)
{
    // A first pass before the grab, so both images come from the same pass.
    kb.ConfiguraBotoes();
    const QImage before = kb.grab().toImage();
    QFont f(QStringLiteral("Serif"), 30);
    kb.setLetraFont(f);
    kb.setLetraSombraAlt(9);
    kb.setPontuaSombraEsq(OleColor::Rgb(255, 0, 0));
    kb.ConfiguraBotoes();
    // The font and shadow values are kept and read back, yet the drawn control is identical pixel
    // for pixel.
    EXPECT_EQ(kb.grab().toImage(), before);
    EXPECT_EQ(kb.LetraFont(), f);
    EXPECT_EQ(kb.LetraSombraAlt(), 9);
}

TEST_F(OnScreenKeyboard, UnknownTemplateStillColoursEveryKey)
{
    kb.setLetraFundo(OleColor::Rgb(255, 255, 0));
    kb.setTemplateEX(QStringLiteral("missing.3bt"));
    for (int i = 0; i < MVTecladoIncCtrl::TeclasCount; ++i) {
        // Keys tagged "3" must still take LetraFundo when the named template cannot be found.
        if (kb.Tecla(i)->tag() == QStringLiteral("3")) {
            EXPECT_EQ(kb.Tecla(i)->faceColor(), QColor(255, 255, 0)) << i;
        }
    }
}

// --- Stored properties --------------------------------------------------------------------------

class KeyboardSettings : public OnScreenKeyboard
{
protected:
    // One new temporary folder per test, deleted with the fixture.
    QTemporaryDir dir;
    QString File() const { return dir.filePath(QStringLiteral("frmAcesso.ini")); }
};

TEST_F(KeyboardSettings, PropertiesSurviveSavingAndReloading)
{
    QFont font(QStringLiteral("DejaVu Sans"), 17);
    kb.setLetraCor(OleColor::Rgb(0, 0, 0));
    kb.setBackColor(OleColor::Rgb(10, 20, 30));
    kb.setBorderStyle(1);
    kb.setNumerico(true);
    kb.setMaiusculas(false);
    kb.setFuncaoFundo(OleColor::Rgb(0, 255, 0));
    kb.setPontuaFont(font);
    kb.setEspecialSombraExtra(false);
    kb.setEspecialSimbPretos(false);
    kb.setTemplateEX(QStringLiteral("TT03.3bt"));
    {
        // The inner scope destroys this QSettings, writing its values to the file before the copy
        // reads them.
        QSettings s(File(), QSettings::IniFormat);
        s.beginGroup(QStringLiteral("MVTecladoIncCtrl1"));
        kb.WriteProperties(s);
    }
    // A control that has never been changed, so every value checked comes from the file.
    MVTecladoIncCtrl copy;
    QSettings s(File(), QSettings::IniFormat);
    s.beginGroup(QStringLiteral("MVTecladoIncCtrl1"));
    copy.ReadProperties(s);
    EXPECT_EQ(copy.LetraCor(), OleColor::Rgb(0, 0, 0));
    EXPECT_EQ(copy.BackColor(), OleColor::Rgb(10, 20, 30));
    EXPECT_EQ(copy.BorderStyle(), 1);
    EXPECT_TRUE(copy.Numerico());
    // isVisibleTo is used because copy is never shown.
    EXPECT_TRUE(copy.PanelWidget(Panel::Numeros)->isVisibleTo(&copy));
    EXPECT_FALSE(copy.Maiusculas());
    // Reading Maiusculas back also recases the captions, not just the property.
    EXPECT_EQ(copy.TeclaOf(QStringLiteral("Q"))->text(), QStringLiteral("q"));
    EXPECT_EQ(copy.FuncaoFundo(), OleColor::Rgb(0, 255, 0));
    EXPECT_EQ(copy.PontuaFont(), font);
    EXPECT_FALSE(copy.EspecialSombraExtra());
    EXPECT_FALSE(copy.EspecialSimbPretos());
    EXPECT_EQ(copy.TemplateEX(), QStringLiteral("TT03.3bt"));
    // The BackColor read back reaches the panel palettes at once, as the setter does.
    EXPECT_EQ(copy.PanelWidget(Panel::Letras)->palette().color(QPalette::Window), QColor(10, 20, 30));
}

TEST_F(KeyboardSettings, DefaultsAreNotStoredAndMissingKeysReadAsDefaults)
{
    QSettings s(File(), QSettings::IniFormat);
    // A value from an earlier save, which must be removed when the property is back at its
    // default.
    s.setValue(QStringLiteral("LetraCor"), 5); // a value of an earlier save
    kb.setLetraCor(OleColor::Rgb(255, 255, 255));
    kb.WriteProperties(s);
    // White is LetraCor's default, as the read below shows, so writing it removes the key.
    EXPECT_FALSE(s.contains(QStringLiteral("LetraCor"))) << "equal to its default: removed";
    EXPECT_FALSE(s.contains(QStringLiteral("BackColor")));
    EXPECT_FALSE(s.contains(QStringLiteral("TemplateEX")));
    EXPECT_FALSE(s.contains(QStringLiteral("Maiusculas")));

    s.clear();
    kb.setLetraCor(OleColor::Rgb(1, 1, 1));
    kb.setNumerico(true);
    kb.setTemplateEX(QStringLiteral("TT03.3bt"));
    // After clear() every key is missing, and reading resets each property to its default instead
    // of keeping the value set just above.
    kb.ReadProperties(s);
    EXPECT_EQ(kb.LetraCor(), OleColor::Rgb(255, 255, 255));
    EXPECT_FALSE(kb.Numerico());
    EXPECT_EQ(kb.TemplateEX(), QStringLiteral("TT01.3bt"));
    EXPECT_EQ(kb.BackColor(), qint32(0x8000000F));
    EXPECT_EQ(kb.FuncaoFundo(), OleColor::Rgb(192, 192, 192));
    EXPECT_EQ(kb.FuncaoCor(), qint32(0x80000012));
    EXPECT_EQ(kb.PontuaFundo(), OleColor::Rgb(224, 224, 224));
    // LetraFont's default is the control's own font.
    EXPECT_EQ(kb.LetraFont(), kb.font());
}

TEST_F(KeyboardSettings, UnreadableValueKeepsItsPropertyAndTheRestAreRead)
{
    QSettings s(File(), QSettings::IniFormat);
    // Text that does not parse as the property's type is skipped and the property keeps its value;
    // the plain number for LetraFundo is read.
    s.setValue(QStringLiteral("BorderStyle"), QStringLiteral("thick"));
    s.setValue(QStringLiteral("Numerico"), QStringLiteral("perhaps"));
    s.setValue(QStringLiteral("LetraFundo"), 255);
    kb.setBorderStyle(1);
    kb.setNumerico(true);
    kb.ReadProperties(s);
    EXPECT_EQ(kb.BorderStyle(), 1);
    EXPECT_TRUE(kb.Numerico());
    EXPECT_EQ(kb.LetraFundo(), 255);
}

TEST_F(KeyboardSettings, ReadingChangesNoKeyUntilTheSkinPass)
{
    QSettings s(File(), QSettings::IniFormat);
    s.setValue(QStringLiteral("LetraFundo"), OleColor::Rgb(255, 0, 0));
    const QColor before = kb.Tecla(0)->faceColor();
    // Reading stores the record only, like the setters; the key keeps its colour until the pass.
    kb.ReadProperties(s);
    EXPECT_EQ(kb.Tecla(0)->faceColor(), before);
    kb.ConfiguraBotoes();
    EXPECT_EQ(kb.Tecla(0)->faceColor(), QColor(255, 0, 0));
}

// --- Screenshot --------------------------------------------------------------------------------

struct LookCase
{
    double scale;
    const char *file;
};

class OnScreenKeyboardLook : public ::testing::TestWithParam<LookCase>
{
protected:
    void TearDown() override { Twips::SetScale(saved); }
    // Taken when the fixture is built, before the scale changes, so TearDown restores it even when
    // the test fails.
    double saved = Twips::Scale();
};

TEST_P(OnScreenKeyboardLook, Screenshot)
{
    // SetScale reports whether it took the scale; without it the screenshot would not show the
    // scale the case names.
    ASSERT_TRUE(Twips::SetScale(GetParam().scale));
    // Coloured as the access screen does it.
    MVTecladoIncCtrl kb;
    kb.setBackColor(OleColor::Rgb(226, 232, 240));
    kb.setLetraCor(OleColor::Rgb(0, 0, 0));
    kb.setLetraFundo(OleColor::Rgb(255, 255, 0));
    kb.setFuncaoCor(OleColor::Rgb(0, 0, 0));
    kb.setFuncaoFundo(OleColor::Rgb(0, 255, 0));
    kb.setFuncaoSimbPretos(true);
    kb.setPontuaCor(OleColor::Rgb(0, 0, 0));
    kb.setPontuaFundo(OleColor::Rgb(255, 255, 255));
    kb.setEspecialFundo(OleColor::System(17));
    kb.setEspecialSimbPretos(false);
    kb.ConfiguraBotoes();
    kb.show();
    // Images go to the folder in VORTA_SCREENSHOTS, else to /tmp.
    const QDir folder(qEnvironmentVariable("VORTA_SCREENSHOTS", QStringLiteral("/tmp")));
    const QString name = QString::fromLatin1(GetParam().file);
    EXPECT_TRUE(kb.grab().save(folder.filePath(name + QStringLiteral(".png"))));
    // A second image with the Numeros panel shown.
    kb.setNumerico(true);
    EXPECT_TRUE(kb.grab().save(folder.filePath(name + QStringLiteral("_numeros.png"))));
}

// Cases are named by their position: Large for the first, Scale1 for the second.
INSTANTIATE_TEST_SUITE_P(Scales, OnScreenKeyboardLook,
                         ::testing::Values(LookCase {1.5, "MVTecladoIncCtrl"},
                                           LookCase {1.0, "MVTecladoIncCtrl_scale1"}),
                         [](const ::testing::TestParamInfo<LookCase> &p) { return p.index == 0 ? "Large" : "Scale1"; });

} // namespace
