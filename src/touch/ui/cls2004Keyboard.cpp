/*
 * Types into the program by sending synthetic Qt key events to whatever holds focus, starting from
 * virtual-key codes or from characters. VirtualKeyInfo turns a code into a Qt key and the texts it
 * types with and without Shift; it covers letters, digits, F-keys and the number pad, and takes
 * the other keys from a table. StrokeOf searches those codes for the key that types a given
 * character. Every press and release goes through SendHalf, which updates one process-wide state
 * of held keys and lock toggles and reads the modifiers from it. So a Shift sent down before a
 * letter makes its text upper-case until the Shift is sent up.
 */
#include "cls2004Keyboard.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QSet>
#include <QWidget>

// Warnings of this category are on by default; its debug and info messages stay off unless logging
// rules enable them.
Q_LOGGING_CATEGORY(lcKeyboard, "vorta.touch.keyboard", QtWarningMsg)

namespace {

// The shared keyboard state: keys held down by injected half strokes, and the lock keys.
struct KeyboardState
{
    // Generic codes of keys whose down half was sent and whose up half has not been; HeldModifiers
    // reads them.
    QSet<int> held;
    // The lock toggles, each flipped on every down half of its key.
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

KeyboardState &State()
{
    // One state for the whole process, shared by every keyboard object and created on first use.
    static KeyboardState state;
    return state;
}

// Left and right modifier keys count as the modifier.
int GenericVk(int vk)
{
    // Folding both sides into one code means a Shift pressed on one side and released on the other
    // still clears the held Shift.
    switch (vk) {
    case 0xA0:
    case 0xA1: return cls2004Keyboard::VK_SHIFT;
    case 0xA2:
    case 0xA3: return cls2004Keyboard::VK_CONTROL;
    case 0xA4:
    case 0xA5: return cls2004Keyboard::VK_MENU;
    default: return vk;
    }
}

struct TableEntry
{
    int vk;
    Qt::Key key;
    const char *text; // typed without Shift (Latin-1)
    const char *shifted; // typed with Shift
};

// Keys that are not letters, digits, F-keys or the number pad. The typing keys follow the
// Portuguese layout of the plant's keyboards.
const TableEntry KeyTable[] = {
    {0x08, Qt::Key_Backspace, "\b", "\b"},
    {0x09, Qt::Key_Tab, "\t", ""},
    {0x0C, Qt::Key_Clear, "", ""},
    {0x0D, Qt::Key_Return, "\r", "\r"},
    {0x10, Qt::Key_Shift, "", ""},
    {0x11, Qt::Key_Control, "", ""},
    {0x12, Qt::Key_Alt, "", ""},
    {0x13, Qt::Key_Pause, "", ""},
    {0x14, Qt::Key_CapsLock, "", ""},
    {0x1B, Qt::Key_Escape, "\x1b", "\x1b"},
    {0x20, Qt::Key_Space, " ", " "},
    {0x21, Qt::Key_PageUp, "", ""},
    {0x22, Qt::Key_PageDown, "", ""},
    {0x23, Qt::Key_End, "", ""},
    {0x24, Qt::Key_Home, "", ""},
    {0x25, Qt::Key_Left, "", ""},
    {0x26, Qt::Key_Up, "", ""},
    {0x27, Qt::Key_Right, "", ""},
    {0x28, Qt::Key_Down, "", ""},
    {0x2C, Qt::Key_Print, "", ""},
    {0x2D, Qt::Key_Insert, "", ""},
    {0x2E, Qt::Key_Delete, "", ""},
    {0x2F, Qt::Key_Help, "", ""},
    {0x5B, Qt::Key_Meta, "", ""},
    {0x5C, Qt::Key_Meta, "", ""},
    {0x5D, Qt::Key_Menu, "", ""},
    {0x90, Qt::Key_NumLock, "", ""},
    {0x91, Qt::Key_ScrollLock, "", ""},
    {0xA0, Qt::Key_Shift, "", ""},
    {0xA1, Qt::Key_Shift, "", ""},
    {0xA2, Qt::Key_Control, "", ""},
    {0xA3, Qt::Key_Control, "", ""},
    {0xA4, Qt::Key_Alt, "", ""},
    {0xA5, Qt::Key_Alt, "", ""},
    {0xBA, Qt::Key_acute, "\xb4", "`"},
    {0xBB, Qt::Key_Plus, "+", "*"},
    {0xBC, Qt::Key_Comma, ",", ";"},
    {0xBD, Qt::Key_Minus, "-", "_"},
    {0xBE, Qt::Key_Period, ".", ":"},
    {0xBF, Qt::Key_AsciiTilde, "~", "^"},
    {0xC0, Qt::Key_Ccedilla, "\xe7", "\xc7"},
    {0xDB, Qt::Key_Apostrophe, "'", "?"},
    {0xDC, Qt::Key_Backslash, "\\", "|"},
    {0xDD, Qt::Key_guillemotleft, "\xab", "\xbb"},
    {0xDE, Qt::Key_masculine, "\xba", "\xaa"},
    {0xE2, Qt::Key_Less, "<", ">"},
};

// Indexed by digit: DigitShifted[1] is "!", the text of Shift+1.
const char DigitShifted[] = "=!\"#$%&/()"; // Shift + 0 .. 9

// Number pad with Num Lock off: the navigation keys.
const Qt::Key PadNavigation[] = {Qt::Key_Insert, Qt::Key_End,   Qt::Key_Down, Qt::Key_PageDown, Qt::Key_Left,
                                 Qt::Key_Clear,  Qt::Key_Right, Qt::Key_Home, Qt::Key_Up,       Qt::Key_PageUp};

bool IsLetterKey(int vk)
{
    // Only these keys follow Caps Lock in SendHalf; every other key ignores it.
    return (vk >= 'A' && vk <= 'Z') || vk == 0xC0; // Caps Lock also capitalises "ç"
}

// Qt names a typing key by the upper-case form of what it types.
Qt::Key KeyOfText(const QString &text, Qt::Key fallback)
{
    // Only a single printable character names a key; longer text or control text keeps the
    // fallback. Example: "a" gives Qt::Key_A, and "*" gives Qt::Key_Asterisk, because Qt's key
    // codes for Latin-1 characters equal the code points of their upper-case forms.
    if (text.size() != 1 || !text.at(0).isPrint())
        return fallback;
    return Qt::Key(text.at(0).toUpper().unicode());
}

void Send(QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text, int vk)
{
    QObject *receiver = cls2004Keyboard::Receiver();
    // When nothing has focus, the event is dropped without a warning.
    if (!receiver)
        return;
    // The virtual-key code goes out as the native virtual key, with no scan code and no native
    // modifiers.
    QKeyEvent event(type, key, modifiers, 0, quint32(vk), 0, text);
    QCoreApplication::sendEvent(receiver, &event);
}

// One half of a stroke of a known key, keeping the shared state as the system would:
// a lock key toggles when it goes down.
void SendHalf(const cls2004Keyboard::KeyInfo &info, bool down)
{
    KeyboardState &s = State();
    const int vk = GenericVk(info.vk);
    // Qt reports a modifier key's own event with the state before it (QKeyEvent::modifiers()
    // flips the key's own bit), as the window system does.
    Qt::KeyboardModifiers mods = cls2004Keyboard::HeldModifiers();
    if (down) {
        if (vk == cls2004Keyboard::VK_CAPITAL)
            s.caps = !s.caps;
        else if (vk == cls2004Keyboard::VK_NUMLOCK)
            s.num = !s.num;
        else if (vk == cls2004Keyboard::VK_SCROLL)
            s.scroll = !s.scroll;
        // Inserting a key that is already held changes nothing, so a repeated down half needs only
        // one up half to clear it.
        s.held.insert(vk);
    } else {
        s.held.remove(vk);
    }
    // Shift picks the text, and for a letter key Caps Lock swaps that choice: key 'A' with Caps
    // Lock on and Shift held types "a".
    const bool shift = mods.testFlag(Qt::ShiftModifier);
    QString text = shift ? info.shiftedText : info.text;
    if (IsLetterKey(info.vk) && s.caps)
        text = shift ? info.text : info.shiftedText;
    if (info.keypad)
        mods |= Qt::KeypadModifier;
    Qt::Key key = info.key;
    // Apart from Tab, the key follows the text typed: key 0xBB with Shift types "*" and is sent as
    // Qt::Key_Asterisk, not Key_Plus.
    if (key == Qt::Key_Tab && shift)
        key = Qt::Key_Backtab; // as Qt reports Shift+Tab
    else if (!text.isEmpty())
        key = KeyOfText(text, info.key);
    // The side-specific code, not the generic one, goes out as the native key.
    Send(down ? QEvent::KeyPress : QEvent::KeyRelease, key, mods, text, info.vk);
}

} // namespace

cls2004Keyboard::KeyInfo cls2004Keyboard::VirtualKeyInfo(int vk)
{
    KeyInfo info;
    info.vk = vk;
    // A code matched by no branch returns info with only vk set; PressKeyVK tests for that through
    // Qt::Key_unknown.
    if (vk >= 'A' && vk <= 'Z') {
        info.key = Qt::Key(vk);
        // Adding 32 gives the lower-case letter: 'A' + 32 is 'a'.
        info.text = QString(QChar(vk + 32));
        info.shiftedText = QString(QChar(vk));
    } else if (vk >= '0' && vk <= '9') {
        info.key = Qt::Key(vk);
        info.text = QString(QChar(vk));
        info.shiftedText = QString(QChar::fromLatin1(DigitShifted[vk - '0']));
    } else if (vk >= 0x70 && vk <= 0x87) {
        // Twenty-four codes map in order onto F1 to F24: 0x70 gives F1 and 0x87 gives F24.
        info.key = Qt::Key(Qt::Key_F1 + (vk - 0x70));
    } else if (vk >= 0x60 && vk <= 0x6F) {
        info.keypad = true;
        // Read at call time, so the same pad key gives a digit or a navigation key depending on
        // the Num Lock state at that moment.
        const bool numLock = State().num;
        if (vk <= 0x69) {
            // Example: 0x65 gives Key_5 and the text "5" with Num Lock on, and PadNavigation[5],
            // Key_Clear, with no text when it is off.
            info.key = numLock ? Qt::Key(Qt::Key_0 + (vk - 0x60)) : PadNavigation[vk - 0x60];
            if (numLock)
                info.text = info.shiftedText = QString(QChar('0' + (vk - 0x60)));
        } else {
            static const Qt::Key keys[] = {Qt::Key_Asterisk, Qt::Key_Plus,   Qt::Key_Comma,
                                           Qt::Key_Minus,    Qt::Key_Period, Qt::Key_Slash};
            static const char texts[] = "*+,-./";
            // 0x6A to 0x6F index the six operator keys; 0x6E (index 4, the period) becomes Delete,
            // with no text, when Num Lock is off.
            const int i = vk - 0x6A;
            if (vk == 0x6E && !numLock) {
                info.key = Qt::Key_Delete;
            } else {
                info.key = keys[i];
                info.text = info.shiftedText = QString(QChar::fromLatin1(texts[i]));
            }
        }
    } else {
        // A linear search; a code not in the table falls through with no key set.
        for (const TableEntry &e : KeyTable) {
            if (e.vk == vk) {
                info.key = e.key;
                info.text = QString::fromLatin1(e.text);
                info.shiftedText = QString::fromLatin1(e.shifted);
                break;
            }
        }
    }
    return info;
}

cls2004Keyboard::CharacterStroke cls2004Keyboard::StrokeOf(QChar c)
{
    CharacterStroke stroke;
    stroke.text = QString(c);
    switch (c.unicode()) {
    // Newline and carriage return both become Return typing "\r".
    case '\n':
    case '\r':
        stroke.vk = VK_RETURN;
        stroke.key = Qt::Key_Return;
        stroke.text = QStringLiteral("\r");
        stroke.valid = true;
        return stroke;
    case '\t':
        stroke.vk = VK_TAB;
        stroke.key = Qt::Key_Tab;
        stroke.valid = true;
        return stroke;
    case '\b':
        stroke.vk = VK_BACK;
        stroke.key = Qt::Key_Backspace;
        stroke.valid = true;
        return stroke;
    default: break;
    }
    // Control characters and each half of a surrogate pair are refused, so a character outside the
    // basic plane sent through PressString types nothing.
    if (!c.isPrint() || c.isSurrogate())
        return stroke;
    stroke.valid = true;
    // The Qt key comes from the character itself, so it is set even when no layout key is found.
    stroke.key = KeyOfText(stroke.text, Qt::Key_unknown);
    // The key of the layout that types the character, and whether it needs Shift.
    auto find = [&](int vk) {
        const KeyInfo info = VirtualKeyInfo(vk);
        if (info.text == stroke.text) {
            stroke.vk = vk;
            return true;
        }
        if (info.shiftedText == stroke.text) {
            stroke.vk = vk;
            stroke.shift = true;
            return true;
        }
        return false;
    };
    // The search order settles ties: digits, letters, space, then the table keys from 0xBA on, and
    // the first plain or shifted text that matches wins. The number pad is never chosen. Example:
    // "!" matches the shifted text of '1', giving vk '1' with shift.
    for (int vk = '0'; vk <= '9'; ++vk)
        if (find(vk))
            return stroke;
    for (int vk = 'A'; vk <= 'Z'; ++vk)
        if (find(vk))
            return stroke;
    if (find(VK_SPACE))
        return stroke;
    for (const TableEntry &e : KeyTable)
        if (e.vk >= 0xBA && find(e.vk))
            return stroke;
    // No key of the layout types it (accented letters, "@", "€"...): typed as text all the
    // same, so nothing the operator typed is lost.
    stroke.shift = c.isUpper();
    // For such a character vk stays 0 and shift follows its case: "É" is sent between Shift's down
    // and up halves, as Qt::Key_Eacute.
    return stroke;
}

void cls2004Keyboard::PressKey(const QString &key, bool hold, bool release)
{
    // Only the first character of key is used. `hold` sends just the down halves and leaves them
    // held, and `release` sends just the up halves, so a later call with release ends an earlier
    // hold.
    if (key.isEmpty())
        return;
    const CharacterStroke stroke = StrokeOf(key.at(0));
    if (!stroke.valid)
        return;
    const KeyInfo shiftKey = VirtualKeyInfo(VK_SHIFT);
    KeyInfo info;
    if (stroke.vk != 0) {
        info = VirtualKeyInfo(stroke.vk);
    } else {
        // A character with no layout key is sent with info built from the stroke itself, typing
        // the same text with or without Shift.
        info.key = stroke.key;
        info.text = info.shiftedText = stroke.text;
    }
    if (!release) {
        // Shift goes down before the key and up after it, so the key's events carry ShiftModifier.
        if (stroke.shift)
            SendHalf(shiftKey, true);
        SendHalf(info, true);
    }
    if (hold)
        return;
    SendHalf(info, false);
    if (stroke.shift)
        SendHalf(shiftKey, false);
}

void cls2004Keyboard::PressString(const QString &text, bool processEvents)
{
    // Events are delivered at once (sendEvent), so the target has handled each character
    // before the next is sent: the pause the system needed between characters is not.
    for (const QChar c : text) {
        PressKey(QString(c));
        // Lets the event loop run between characters, so repaints and queued work set off by one
        // character happen before the next is sent.
        if (processEvents)
            QCoreApplication::processEvents();
    }
}

void cls2004Keyboard::PressKeyVK(int vk, bool hold, bool release, bool compatible)
{
    Q_UNUSED(compatible);
    // Codes outside 1 to 255 are logged and ignored.
    if (vk < 1 || vk > 255) {
        qCWarning(lcKeyboard) << "virtual-key code out of range, nothing sent:" << vk;
        return;
    }
    const KeyInfo info = VirtualKeyInfo(vk);
    if (info.key == Qt::Key_unknown) {
        qCWarning(lcKeyboard) << "unknown virtual-key code, nothing sent:" << vk;
        return;
    }
    if (!release)
        SendHalf(info, true);
    if (!hold)
        SendHalf(info, false);
}

void cls2004Keyboard::GetLockStatus(bool &capsLock, bool &numLock, bool &scrollLock) const
{
    const KeyboardState &s = State();
    // A lock key counts as on while it is held down, as well as when its toggle is set.
    capsLock = s.caps || s.held.contains(VK_CAPITAL);
    numLock = s.num || s.held.contains(VK_NUMLOCK);
    scrollLock = s.scroll || s.held.contains(VK_SCROLL);
}

bool cls2004Keyboard::IsLockStatus() const
{
    bool caps = false, num = false, scroll = false;
    GetLockStatus(caps, num, scroll);
    // Only Caps Lock's status is returned.
    return caps;
}

void cls2004Keyboard::PressStringCAPS(const QString &text, bool processEvents)
{
    // Each character is sent by its layout key alone, without the Shift its stroke may need, and
    // characters with no layout key are left out. So the text follows Caps Lock and any held
    // Shift: "a1" with Caps Lock on types "A1".
    for (const QChar c : text) {
        const CharacterStroke stroke = StrokeOf(c);
        if (stroke.valid && stroke.vk != 0)
            PressKeyVK(stroke.vk);
        if (processEvents)
            QCoreApplication::processEvents();
    }
}

void cls2004Keyboard::PressAltkey(int vk)
{
    // Alt is sent down only and stays held across the key, so the key's events carry AltModifier.
    PressKeyVK(VK_MENU, true, false);
    PressKeyVK(vk);
    PressKeyVK(VK_MENU);
}

void cls2004Keyboard::PressShiftkey(int vk)
{
    // The key is sent while Shift is held, so its text is the shifted one: 0xBC then types ";".
    PressKeyVK(VK_SHIFT, true, false);
    PressKeyVK(vk);
    PressKeyVK(VK_SHIFT);
}

void cls2004Keyboard::PressAltTecla(const QString &text)
{
    // Every character of text is typed while Alt is held, with event processing between
    // characters.
    PressKeyVK(VK_MENU, true, false);
    PressString(text, true);
    PressKeyVK(VK_MENU);
}

Qt::KeyboardModifiers cls2004Keyboard::HeldModifiers()
{
    const QSet<int> &held = State().held;
    Qt::KeyboardModifiers mods;
    if (held.contains(VK_SHIFT))
        mods |= Qt::ShiftModifier;
    if (held.contains(VK_CONTROL))
        mods |= Qt::ControlModifier;
    if (held.contains(VK_MENU))
        mods |= Qt::AltModifier;
    // Both codes that the table maps to Key_Meta give MetaModifier.
    if (held.contains(0x5B) || held.contains(0x5C))
        mods |= Qt::MetaModifier;
    return mods;
}

void cls2004Keyboard::SetLockStatus(bool capsLock, bool numLock, bool scrollLock)
{
    KeyboardState &s = State();
    // Sets only the toggles; held keys are left as they are.
    s.caps = capsLock;
    s.num = numLock;
    s.scroll = scrollLock;
}

void cls2004Keyboard::ResetState()
{
    // Forgets held keys and lock toggles, so a key left held by an interrupted sequence stops
    // adding its modifier.
    State() = KeyboardState();
}

QObject *cls2004Keyboard::Receiver()
{
    // The focus object covers focus outside widgets too. The widget fallback applies only when the
    // application is a QApplication, because QApplication::focusWidget needs one.
    if (QObject *focus = QGuiApplication::focusObject())
        return focus;
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        return QApplication::focusWidget();
    return nullptr;
}

cls2004Keyboard &TecladoVirtual()
{
    // One keyboard object for the program, built on the first call; any object works on the same
    // shared KeyboardState.
    static cls2004Keyboard keyboard;
    return keyboard;
}
