/*
 * Tests for cls2004Keyboard, which makes key press and release events and sends them to the
 * focused widget. A fixture shows a window with two RecordingEdits, focuses the first, and checks
 * that the keyboard reports it as the receiver. Each edit logs every key event it gets, so tests
 * compare exact sequences of presses, releases, texts and modifiers. Lock and held-modifier state
 * is shared by every keyboard object, so the fixture resets it before and after each test to keep
 * one test from leaking into the next.
 */
#include "QtPrinters.h"
#include "touch/ui/cls2004Keyboard.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A line edit that records every key event it receives, as "+Key text [mods]" (press) or
// "-Key" (release).
class RecordingEdit : public QLineEdit
{
public:
    // One entry per key event, in the order they arrive.
    QStringList log;

protected:
    bool event(QEvent *e) override
    {
        // Logging happens before QLineEdit::event runs, so the edit still acts on the key and
        // tests can check both the log and the resulting text.
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
            const auto *k = static_cast<QKeyEvent *>(e);
            // For example, a Tab press logs "+Tab" and its release logs "-Tab".
            QString entry = (e->type() == QEvent::KeyPress ? QStringLiteral("+") : QStringLiteral("-")) +
                QKeySequence(k->key()).toString();
            // Text is logged only on press and only when printable. Releases and keys such as Tab
            // and Return therefore show none, while a shifted A logs "+A A [Shift+]".
            if (e->type() == QEvent::KeyPress && !k->text().isEmpty() && k->text().at(0).isPrint())
                entry += QLatin1Char(' ') + k->text();
            // Only Shift, Control and Alt are kept, so keypad or meta flags never show in the log.
            // QKeySequence renders a lone Shift as "Shift+".
            const auto mods = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
            if (mods)
                entry += QStringLiteral(" [") + QKeySequence(mods.toInt()).toString() + QLatin1Char(']');
            log << entry;
        }
        return QLineEdit::event(e);
    }
};

class KeyboardInjector : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Resetting first keeps locks or held modifiers left by an earlier test from changing this
        // one.
        cls2004Keyboard::ResetState();
        auto *layout = new QVBoxLayout(&window);
        first = new RecordingEdit;
        second = new RecordingEdit;
        layout->addWidget(first);
        layout->addWidget(second);
        window.show();
        window.activateWindow();
        // Focus only takes effect in the active window, and injected events go to the focus
        // widget, so the window must be active before setFocus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        first->setFocus();
        // The keyboard's receiver is the focus widget, so every event below reaches the first edit
        // unless focus moves.
        ASSERT_EQ(cls2004Keyboard::Receiver(), first);
    }
    void TearDown() override { cls2004Keyboard::ResetState(); }

    // The window owns both edits through the layout, so first and second are not deleted
    // separately.
    QWidget window;
    RecordingEdit *first = nullptr;
    RecordingEdit *second = nullptr;
    cls2004Keyboard kb;
};

TEST_F(KeyboardInjector, TabByCodeIsOnePressAndOneReleaseAndMovesTheFocus)
{
    // With no extra flags, a key code gives a full stroke, a press and then a release.
    kb.PressKeyVK(cls2004Keyboard::VK_TAB);
    // The focus moves on the press, so the release reaches the next field, as with a real key.
    EXPECT_EQ(first->log, QStringList {QStringLiteral("+Tab")});
    EXPECT_EQ(second->log, QStringList {QStringLiteral("-Tab")});
    EXPECT_EQ(QApplication::focusWidget(), second);
}

TEST_F(KeyboardInjector, NavigationKeyHasNoTextAndActsOnTheField)
{
    first->setText(QStringLiteral("abc"));
    first->setCursorPosition(3);
    // The second argument alone sends only the down half and the third alone only the up half.
    // With both false, as here, the key gets a full stroke even with the fourth argument set.
    kb.PressKeyVK(cls2004Keyboard::VK_LEFT, false, false, true);
    EXPECT_EQ(first->log, (QStringList {QStringLiteral("+Left"), QStringLiteral("-Left")}));
    EXPECT_EQ(first->cursorPosition(), 2);
    // Backspace removes the character before the cursor, which sits at 2, so "abc" becomes "ac".
    kb.PressKeyVK(cls2004Keyboard::VK_BACK);
    EXPECT_EQ(first->text(), QStringLiteral("ac"));
}

TEST_F(KeyboardInjector, HoldSendsTheDownHalfOnlyAndReleaseTheUpHalf)
{
    // Shift stays held and is reported by HeldModifiers until its up half is sent. Meanwhile, '1'
    // is typed as '!', which logs with the Shift flag on both halves.
    kb.PressKeyVK(cls2004Keyboard::VK_SHIFT, true, false);
    EXPECT_EQ(cls2004Keyboard::HeldModifiers(), Qt::ShiftModifier);
    kb.PressKeyVK('1');
    kb.PressKeyVK(cls2004Keyboard::VK_SHIFT, false, true);
    EXPECT_EQ(cls2004Keyboard::HeldModifiers(), Qt::NoModifier);
    EXPECT_EQ(first->log,
              (QStringList {QStringLiteral("+Shift [Shift+]"), QStringLiteral("+! ! [Shift+]"),
                            QStringLiteral("-! [Shift+]"), QStringLiteral("-Shift")}));
    EXPECT_EQ(first->text(), QStringLiteral("!"));
}

TEST_F(KeyboardInjector, HeldShiftTurnsTabIntoBacktab)
{
    second->setFocus();
    // PressShiftkey wraps the key in Shift, so Tab acts as Backtab and sends focus back to the
    // first edit. Shift is released afterwards.
    kb.PressShiftkey(cls2004Keyboard::VK_TAB);
    EXPECT_EQ(QApplication::focusWidget(), first);
    EXPECT_EQ(cls2004Keyboard::HeldModifiers(), Qt::NoModifier);
}

TEST_F(KeyboardInjector, CapitalLetterIsTypedWithShiftAroundIt)
{
    // A capital letter is typed by wrapping the letter's key in a Shift press and release.
    kb.PressKey(QStringLiteral("A"));
    EXPECT_EQ(first->log,
              (QStringList {QStringLiteral("+Shift [Shift+]"), QStringLiteral("+A A [Shift+]"),
                            QStringLiteral("-A [Shift+]"), QStringLiteral("-Shift")}));
    EXPECT_EQ(first->text(), QStringLiteral("A"));
}

// A character, the key code expected to type it, and whether Shift is needed.
struct StrokeCase
{
    char16_t c;
    int vk;
    bool shift;
};

class CharacterStrokes : public ::testing::TestWithParam<StrokeCase>
{
};

TEST_P(CharacterStrokes, CharacterIsTypedByItsKeyOfThePortugueseLayout)
{
    const StrokeCase c = GetParam();
    // StrokeOf returns a record with valid, vk and shift fields. Every case here expects valid to
    // be true.
    const auto s = cls2004Keyboard::StrokeOf(QChar(c.c));
    EXPECT_TRUE(s.valid);
    EXPECT_EQ(s.vk, c.vk);
    EXPECT_EQ(s.shift, c.shift);
}

// Letters use their upper-case code, with Shift only for capitals. Symbols come from shifted digit
// keys, for example '/' on 7 and '=' on 0. The last two characters are expected to give code 0
// without Shift.
INSTANTIATE_TEST_SUITE_P(Layout, CharacterStrokes,
                         ::testing::Values(StrokeCase {u'a', 'A', false}, StrokeCase {u'Z', 'Z', true},
                                           StrokeCase {u'7', '7', false}, StrokeCase {u'/', '7', true},
                                           StrokeCase {u'=', '0', true}, StrokeCase {u' ', 0x20, false},
                                           StrokeCase {u'ç', 0xC0, false}, StrokeCase {u'Ç', 0xC0, true},
                                           StrokeCase {u'?', 0xDB, true}, StrokeCase {u'_', 0xBD, true},
                                           StrokeCase {u'>', 0xE2, true}, StrokeCase {u'ª', 0xDE, true},
                                           StrokeCase {u'é', 0, false}, StrokeCase {u'€', 0, false}));

TEST_F(KeyboardInjector, StringArrivesWholeIncludingShiftedAndAccentedCharacters)
{
    // The text mixes shifted symbols with characters whose table code is 0, such as é and €. All
    // of it must still reach the field unchanged.
    const QString text = QStringLiteral("Olá, José Ç/ª 12€!");
    kb.PressString(text, true);
    EXPECT_EQ(first->text(), text);
}

TEST_F(KeyboardInjector, EmptyStringAndControlCharactersSendNothing)
{
    // Empty input and a control character such as BEL produce no events at all, not even a lone
    // press.
    kb.PressString(QString());
    kb.PressKey(QString());
    kb.PressKey(QString(QChar(0x07)));
    EXPECT_TRUE(first->log.isEmpty());
}

TEST_F(KeyboardInjector, LineFeedIsTypedAsReturn)
{
    // A line feed is typed as the Return key. Return has no printable text, so its log entries
    // show only the key name.
    kb.PressString(QStringLiteral("\n"));
    EXPECT_EQ(first->log, (QStringList {QStringLiteral("+Return"), QStringLiteral("-Return")}));
}

TEST_F(KeyboardInjector, CapsLockTogglesOnItsKeyDownAndRecasesLetters)
{
    EXPECT_FALSE(kb.IsLockStatus());
    kb.PressKeyVK(cls2004Keyboard::VK_CAPITAL);
    EXPECT_TRUE(kb.IsLockStatus());
    // A newly made keyboard object sees the lock, which shows that the lock state is static. This
    // is why the fixture resets it.
    EXPECT_TRUE(cls2004Keyboard().IsLockStatus()) << "the state is shared by every object";
    // With Caps Lock on, "aB1" arrives as "Ab1".
    kb.PressString(QStringLiteral("aB1"));
    // As on a real keyboard: Caps Lock inverts the case of letters, never of digits.
    EXPECT_EQ(first->text(), QStringLiteral("Ab1"));
    kb.PressKeyVK(cls2004Keyboard::VK_CAPITAL);
    EXPECT_FALSE(kb.IsLockStatus());
}

TEST_F(KeyboardInjector, LockKeyHeldDownCountsAsOnAndLocksAreReportedApart)
{
    kb.PressKeyVK(cls2004Keyboard::VK_NUMLOCK);
    // Each down half of a lock key toggles its state. While the key is held, IsLockStatus reports
    // it as on even after the second toggle has turned it off.
    kb.PressKeyVK(cls2004Keyboard::VK_CAPITAL, true, false); // down: toggles on, held
    kb.PressKeyVK(cls2004Keyboard::VK_CAPITAL, true, false); // down again: toggles off, still held
    EXPECT_TRUE(kb.IsLockStatus());
    // Scroll starts true so the test can tell that GetLockStatus writes all three outputs, not
    // only the locks that are on.
    bool caps = false, num = false, scroll = true;
    kb.GetLockStatus(caps, num, scroll);
    EXPECT_TRUE(caps);
    EXPECT_TRUE(num);
    EXPECT_FALSE(scroll);
    // Once the held key is released, the toggled-off state shows.
    kb.PressKeyVK(cls2004Keyboard::VK_CAPITAL, false, true);
    EXPECT_FALSE(kb.IsLockStatus());
}

TEST_F(KeyboardInjector, VirtualKeyLettersFollowShiftAndCapsLock)
{
    // PressStringCAPS types through key codes. Without a lock this gives "ab" and, after
    // SetLockStatus turns Caps on, "AB". Shift held with Caps on then gives "c", giving "abABc".
    kb.PressStringCAPS(QStringLiteral("ab"));
    cls2004Keyboard::SetLockStatus(true, false, false);
    kb.PressStringCAPS(QStringLiteral("ab"));
    kb.PressKeyVK(cls2004Keyboard::VK_SHIFT, true, false);
    kb.PressKeyVK('C');
    kb.PressKeyVK(cls2004Keyboard::VK_SHIFT, false, true);
    EXPECT_EQ(first->text(), QStringLiteral("abABc"));
}

TEST_F(KeyboardInjector, AltKeyIsPressedAroundTheKeyAndReleasedAfter)
{
    // The second Alt press comes while Alt is held: Qt reports a modifier key's event with the
    // key's own bit flipped, so that one shows no Alt.
    kb.PressAltkey(cls2004Keyboard::VK_F1 + 3);
    EXPECT_EQ(first->log,
              (QStringList {QStringLiteral("+Alt [Alt+]"), QStringLiteral("+F4 [Alt+]"), QStringLiteral("-F4 [Alt+]"),
                            QStringLiteral("+Alt"), QStringLiteral("-Alt")}));
    // After the call, no modifier stays held.
    EXPECT_EQ(cls2004Keyboard::HeldModifiers(), Qt::NoModifier);
}

TEST_F(KeyboardInjector, CodesOutOfRangeOrUnknownSendNothing)
{
    // The codes 0, 256 and -9 fall outside the accepted range. 0x07 is inside it but maps to no
    // key. None of them log anything.
    kb.PressKeyVK(0);
    kb.PressKeyVK(256);
    kb.PressKeyVK(-9);
    kb.PressKeyVK(0x07); // no key
    EXPECT_TRUE(first->log.isEmpty());
}

} // namespace
