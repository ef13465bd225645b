/*
 * Tests for NumericKeypadLayout::Compute and for MVTecladoNumCtrl, the keypad built on it. A table
 * of option combinations checks the inner size and the command-key positions in twips. The widget
 * is checked to take that size in pixels and keep it. The other tests cover the trimmed first row,
 * the single signal each key raises, handlers that throw, change notices, defaults, reading and
 * writing QSettings, and special-key colours. Everything is measured in twips and converted with
 * Twips::ToPixels, so these tests depend on the current touch scale.
 */
#include "QtPrinters.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"
#include "touch/NumericKeypadLayout.h"
#include "touch/ui/MVTecladoNumCtrl.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace {

namespace L = NumericKeypadLayout;

// --- Size table -----------------------------------------------------------------------------

struct SizeCase
{
    const char *name;
    L::Options options;
    // The visible area in twips, the size the widget must take.
    QSizeF inner;
    // The width of each shown command key, or 0 when no command row is shown.
    double commandWidth;
    // Left of Escape, Anula, Executa in the inner area (-1: not shown).
    double escLeft, anulaLeft, executaLeft;
};

class KeypadSizes : public ::testing::TestWithParam<SizeCase>
{
};

// Converts a key's left edge from layout coordinates to the visible area by adding blockPos.x. A
// null rect means the key is not shown and gives the table's -1.
double innerLeft(const QRectF &rect, const L::Result &r)
{
    return rect.isNull() ? -1 : rect.left() + r.blockPos.x();
}

TEST_P(KeypadSizes, InnerSizeAndCommandKeys)
{
    const SizeCase &c = GetParam();
    const L::Result r = L::Compute(c.options);
    EXPECT_EQ(r.inner, c.inner);
    // The block is shifted by the trimmed margins, so its position is always their negative.
    EXPECT_EQ(r.blockPos, QPointF(-r.cutLeft, -r.cutTop));
    EXPECT_DOUBLE_EQ(r.commandWidth, c.commandWidth);
    EXPECT_DOUBLE_EQ(innerLeft(r.escape, r), c.escLeft);
    EXPECT_DOUBLE_EQ(innerLeft(r.anula, r), c.anulaLeft);
    EXPECT_DOUBLE_EQ(innerLeft(r.executa, r), c.executaLeft);
    for (const QRectF &key : {r.escape, r.anula, r.executa}) {
        if (!key.isNull()) {
            EXPECT_DOUBLE_EQ(key.width(), c.commandWidth);
            // Down to the first row of keys, never over it.
            EXPECT_DOUBLE_EQ(key.height(), 750);
            for (const L::KeyDef &k : L::Keys()) {
                EXPECT_FALSE(k.rect.intersects(key)) << k.caption;
            }
            // No command key reaches beyond the visible area.
            EXPECT_LE(key.right() + r.blockPos.x(), r.inner.width());
        }
    }
}

TEST_P(KeypadSizes, TheWidgetTakesTheSizeOfTheVisibleKeysAndKeepsIt)
{
    const SizeCase &c = GetParam();
    MVTecladoNumCtrl pad;
    pad.setEscape(c.options.escape);
    pad.setAnula(c.options.anula);
    pad.setExecuta(c.options.executa);
    pad.setOperadores(c.options.operadores);
    pad.show();
    // The size set through the options is kept even after an explicit resize 120 by 80 pixels
    // larger.
    EXPECT_EQ(pad.size(), Twips::ToPixels(c.inner));
    pad.resize(pad.width() + 120, pad.height() + 80);
    EXPECT_EQ(pad.size(), Twips::ToPixels(c.inner));

    pad.setBorderStyle(1);
    // With a border, the outer size grows, so it is the contents rect that keeps the visible-key
    // size.
    EXPECT_EQ(pad.contentsRect().size(), Twips::ToPixels(c.inner));
    EXPECT_EQ(pad.Outra(L::Escape)->isVisible(), c.options.escape);
    EXPECT_EQ(pad.Outra(L::Anula)->isVisible(), c.options.anula);
    EXPECT_EQ(pad.Outra(L::Executa)->isVisible(), c.options.executa);
    EXPECT_EQ(pad.Tecla(0)->isVisible(), c.options.operadores);
}

// Operators widen the inner area from 3690 to 4545 twips. A command row adds 765 twips of height,
// giving 3945 instead of 3180.
INSTANTIATE_TEST_SUITE_P(
    Combinations, KeypadSizes,
    ::testing::Values(
        SizeCase {"AllThreeCommandsWithoutOperators", {true, true, true, false}, {3690, 3945}, 1230, 0, 1230, 2460},
        SizeCase {"AllThreeCommandsWithOperators", {true, true, true, true}, {4545, 3945}, 1515, 0, 1515, 3030},
        SizeCase {"OnlyEscapeWithoutOperators", {true, false, false, false}, {3690, 3945}, 3690, 0, -1, -1},
        SizeCase {"OnlyEscapeWithOperators", {true, false, false, true}, {4545, 3945}, 4545, 0, -1, -1},
        SizeCase {"AnulaAndExecutaWithOperatorsLeaveTheLastTwipUncovered",
                  {false, true, true, true},
                  {4545, 3945},
                  2272,
                  -1,
                  0,
                  2272},
        SizeCase {"EscapeAndExecutaWithoutOperators", {true, false, true, false}, {3690, 3945}, 1845, 0, -1, 1845},
        SizeCase {"NoCommandRowWithOperators", {false, false, false, true}, {4545, 3180}, 0, -1, -1, -1},
        SizeCase {"NoCommandRowWithoutOperators", {false, false, false, false}, {3690, 3180}, 0, -1, -1, -1}),
    [](const ::testing::TestParamInfo<SizeCase> &p) { return std::string(p.param.name); });

TEST(KeypadLayout, WithoutCommandRowTheFirstKeyRowLosesItsTop15Twips)
{
    // Default options show no command row and no operators.
    const L::Result r = L::Compute({});
    EXPECT_DOUBLE_EQ(r.cutTop, 765);
    const auto &keys = L::Keys();
    const auto seven =
        std::find_if(keys.begin(), keys.end(), [](const L::KeyDef &k) { return k.caption == std::string("7"); });
    ASSERT_NE(seven, keys.end());
    // Cutting 765 twips from the top puts the "7" row's top at -15 in the visible area. That row
    // is therefore shown 15 twips short, with its top at 750 in layout coordinates.
    EXPECT_DOUBLE_EQ(seven->rect.top() + r.blockPos.y(), -15);
}

// --- Events ---------------------------------------------------------------------------------

// Records every signal of a keypad as one line.
struct Recorder
{
    // One line per signal, in the order they are emitted. OnKeyDown lines carry its two numbers.
    QStringList events;
    explicit Recorder(MVTecladoNumCtrl &pad)
    {
        QObject::connect(&pad, &MVTecladoNumCtrl::OnCaracter,
                         [this](const QString &c) { events << "OnCaracter " + c; });
        QObject::connect(&pad, &MVTecladoNumCtrl::OnKeyDown,
                         [this](qint32 k, qint16 s) { events << QStringLiteral("OnKeyDown %1 %2").arg(k).arg(s); });
        QObject::connect(&pad, &MVTecladoNumCtrl::OnHide, [this] { events << "OnHide"; });
        QObject::connect(&pad, &MVTecladoNumCtrl::OnToque, [this] { events << "OnToque"; });
        QObject::connect(&pad, &MVTecladoNumCtrl::OnReturn, [this] { events << "OnReturn"; });
        QObject::connect(&pad, &MVTecladoNumCtrl::OnAnula, [this] { events << "OnAnula"; });
        QObject::connect(&pad, &MVTecladoNumCtrl::OnExecuta, [this] { events << "OnExecuta"; });
        QObject::connect(&pad, &MVTecladoNumCtrl::OnEscape, [this] { events << "OnEscape"; });
    }
};

TouchButton *keyOf(const MVTecladoNumCtrl &pad, const L::KeyDef &def)
{
    // The layout table says which of the pad's two key arrays holds a key, and at which index.
    return def.array == L::KeyArray::Teclas ? pad.Tecla(def.index) : pad.Outra(def.index);
}

QString expectedEvent(const L::KeyDef &def)
{
    switch (def.event) {
    case L::KeyEvent::Caracter: return "OnCaracter " + QString::fromLatin1(def.caption);
    // Every KeyDown key is expected to send the values 8 and 0.
    case L::KeyEvent::KeyDown: return QStringLiteral("OnKeyDown 8 0");
    case L::KeyEvent::Return: return QStringLiteral("OnReturn");
    case L::KeyEvent::Escape: return QStringLiteral("OnEscape");
    case L::KeyEvent::Anula: return QStringLiteral("OnAnula");
    case L::KeyEvent::Executa: return QStringLiteral("OnExecuta");
    }
    return {};
}

TEST(KeypadEvents, EveryKeyRaisesExactlyItsOwnEvent)
{
    MVTecladoNumCtrl pad;
    // All options are turned on so every key in the layout table is shown and clickable.
    pad.setEscape(true);
    pad.setAnula(true);
    pad.setExecuta(true);
    pad.setOperadores(true);
    pad.show();
    Recorder rec(pad);
    for (const L::KeyDef &def : L::Keys()) {
        TouchButton *key = keyOf(pad, def);
        ASSERT_NE(key, nullptr);
        ASSERT_TRUE(key->isVisible()) << def.caption;
        // The log is cleared for each key, so an extra or missing signal for that key alone fails.
        rec.events.clear();
        QTest::mouseClick(key, Qt::LeftButton);
        EXPECT_EQ(rec.events, QStringList {expectedEvent(def)}) << "key " << def.caption << " index " << def.index;
    }
}

TEST(KeypadEvents, CharacterKeysSendTheFirstCharacterOfTheirCaption)
{
    MVTecladoNumCtrl pad;
    pad.setOperadores(true);
    pad.show();
    Recorder rec(pad);
    // These indices hold the operator keys, 0 and the point. Each sends only the first character
    // of its caption.
    for (int i : {0, 4, 8, 12, 13, 14})
        QTest::mouseClick(pad.Tecla(i), Qt::LeftButton);
    EXPECT_EQ(
        rec.events,
        (QStringList {"OnCaracter +", "OnCaracter -", "OnCaracter *", "OnCaracter /", "OnCaracter 0", "OnCaracter ."}));
}

TEST(KeypadEvents, AThrowingHandlerEndsOnlyThatTouch)
{
    MVTecladoNumCtrl pad;
    pad.show();
    int calls = 0;
    QObject::connect(&pad, &MVTecladoNumCtrl::OnCaracter, [&calls](const QString &) {
        ++calls;
        // The throw must not reach the event loop. The second click still reaching the handler
        // shows that one failing touch does not stop later ones.
        throw std::runtime_error("handler failed");
    });
    QTest::mouseClick(pad.Tecla(1), Qt::LeftButton);
    QTest::mouseClick(pad.Tecla(2), Qt::LeftButton);
    EXPECT_EQ(calls, 2);
}

// --- Properties and stored settings ---------------------------------------------------------

TEST(KeypadProperties, ShowingTheOperatorsTwiceSendsOneChangeNotice)
{
    MVTecladoNumCtrl pad;
    QStringList changes;
    // PropertyChanged fires only on a real change, so the second MostraOperadores sends no notice.
    QObject::connect(&pad, &MVTecladoNumCtrl::PropertyChanged, [&changes](const QString &n) { changes << n; });
    pad.MostraOperadores();
    pad.MostraOperadores();
    EXPECT_EQ(changes, QStringList {"Operadores"});
    EXPECT_TRUE(pad.Operadores());
    pad.EscondeOperadores();
    EXPECT_FALSE(pad.Operadores());
}

TEST(KeypadProperties, TextoAnulaShowsOnceTheKeyIsShown)
{
    MVTecladoNumCtrl pad;
    pad.show();
    // A caption set while its key is hidden shows as soon as the key is shown.
    pad.setTextoAnula(QStringLiteral("Anula"));
    EXPECT_FALSE(pad.Outra(L::Anula)->isVisible());
    pad.setAnula(true);
    EXPECT_TRUE(pad.Outra(L::Anula)->isVisible());
    EXPECT_EQ(pad.Outra(L::Anula)->caption(), QStringLiteral("Anula"));
}

TEST(KeypadProperties, ACreatedKeypadHasTheDocumentedDefaults)
{
    MVTecladoNumCtrl pad;
    EXPECT_FALSE(pad.Operadores());
    EXPECT_FALSE(pad.Escape());
    EXPECT_FALSE(pad.Anula());
    EXPECT_FALSE(pad.Executa());
    EXPECT_EQ(pad.TextoAnula(), QStringLiteral("Anular"));
    EXPECT_EQ(pad.TextoExecuta(), QStringLiteral("Executar"));
    EXPECT_TRUE(pad.EspecialSimbPretos());
    // With no command row and no operators, a new keypad is 3690 by 3180 twips, the same as the
    // matching table case.
    EXPECT_EQ(pad.size(), Twips::ToPixels(QSizeF(3690, 3180)));
}

class KeypadSettings : public ::testing::Test
{
protected:
    // A fresh temporary folder for each test keeps one test's settings file from reaching another.
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("host.ini")); }
};

TEST_F(KeypadSettings, MissingKeysGiveDefaultsAndNumericoShowsTheOperators)
{
    {
        QSettings s(path(), QSettings::IniFormat);
        // The stored name "Numerico" controls the operators.
        s.setValue("Numerico", true);
        s.setValue("Escape", true);
        s.setValue("LetraFundo", 255);
        s.setValue("EspecialSimbPretos", "not a boolean");
    }
    QSettings s(path(), QSettings::IniFormat);
    MVTecladoNumCtrl pad;
    pad.ReadProperties(s);
    EXPECT_TRUE(pad.Operadores());
    EXPECT_TRUE(pad.Escape());
    EXPECT_EQ(pad.LetraFundo(), 255);
    // No "LetraCor": white captions on the character keys.
    EXPECT_EQ(pad.LetraCor(), 0xFFFFFF);
    EXPECT_EQ(pad.Tecla(1)->textColor(), QColor(255, 255, 255));
    // A LetraFundo of 255 is read as an OLE colour, which gives pure red.
    EXPECT_EQ(pad.Tecla(1)->faceColor(), QColor(255, 0, 0));
    // The unreadable value is skipped; the others still load.
    EXPECT_TRUE(pad.EspecialSimbPretos());
    // Operators and Escape are on, so the size is the 4545 by 3945 case.
    EXPECT_EQ(pad.size(), Twips::ToPixels(QSizeF(4545, 3945)));
}

TEST_F(KeypadSettings, OnlyValuesThatDifferFromTheirDefaultsAreWritten)
{
    MVTecladoNumCtrl pad;
    pad.setAnula(true);
    pad.setTextoExecuta(QStringLiteral("Feito"));
    pad.setOperadores(true);
    {
        QSettings s(path(), QSettings::IniFormat);
        pad.WriteProperties(s);
    }
    QSettings s(path(), QSettings::IniFormat);
    QStringList keys = s.allKeys();
    keys.sort();
    // Only the three changed values are stored, and operators are stored under "Numerico". Reading
    // them back into a new pad restores each one.
    EXPECT_EQ(keys, (QStringList {"Anula", "Numerico", "TextoExecuta"}));
    MVTecladoNumCtrl copy;
    copy.ReadProperties(s);
    EXPECT_TRUE(copy.Anula());
    EXPECT_TRUE(copy.Operadores());
    EXPECT_EQ(copy.TextoExecuta(), QStringLiteral("Feito"));
}

TEST(KeypadSkin, SpecialKeysTakeBlackOrWhiteCaptionsAndTheClassFace)
{
    MVTecladoNumCtrl pad;
    pad.setEscape(true);
    // 0x00FF00 is the same green whichever byte order the colour is read in.
    pad.setEspecialFundo(0x00FF00);
    // Special keys start with black captions. Turning EspecialSimbPretos off makes them white.
    EXPECT_EQ(pad.Outra(L::Escape)->textColor(), QColor(0, 0, 0));
    EXPECT_EQ(pad.Outra(L::Escape)->faceColor(), QColor(0, 255, 0));
    pad.setEspecialSimbPretos(false);
    EXPECT_EQ(pad.Outra(L::Escape)->textColor(), QColor(255, 255, 255));
    // Enter and Backspace carry glyph pictures rather than being left empty.
    EXPECT_FALSE(pad.Outra(L::Enter)->picture().isNull());
    EXPECT_FALSE(pad.Outra(L::Backspace)->picture().isNull());
    EXPECT_TRUE(pad.Outra(L::Enter)->isEnabled());
}

} // namespace
