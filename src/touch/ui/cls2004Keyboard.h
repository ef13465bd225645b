#pragma once

#include <QString>
#include <Qt>

class QObject;

// Types into whatever has the keyboard focus as if a physical key had been pressed: each key
// stroke becomes QKeyEvents (press, release) sent synchronously to the application's focus
// object, so shortcuts, focus moves (Tab) and text entry behave as for a real key. Callers give
// the focus to the target first and inject afterwards; with no focus object nothing is sent.
//
// The state of the modifier keys (Shift, Ctrl, Alt held down by an injected half stroke) and of
// the three lock keys is ours and shared by every object of the class, as the system's keyboard
// state is shared by every program: Caps Lock, Num Lock and Scroll Lock toggle when their key
// is injected down, and a held modifier is added to the keys that follow until it is released.
// Nothing here reports a failure. User-interface thread only.
class cls2004Keyboard
{
public:
    // Windows virtual-key codes the callers name.
    enum VirtualKey : int {
        VK_BACK = 0x08,
        VK_TAB = 0x09,
        VK_RETURN = 0x0D,
        VK_SHIFT = 0x10,
        VK_CONTROL = 0x11,
        VK_MENU = 0x12, // Alt
        VK_CAPITAL = 0x14,
        VK_ESCAPE = 0x1B,
        VK_SPACE = 0x20,
        VK_END = 0x23,
        VK_HOME = 0x24,
        VK_LEFT = 0x25,
        VK_UP = 0x26,
        VK_RIGHT = 0x27,
        VK_DOWN = 0x28,
        VK_INSERT = 0x2D,
        VK_DELETE = 0x2E,
        VK_F1 = 0x70,
        VK_NUMLOCK = 0x90,
        VK_SCROLL = 0x91,
    };

    // One virtual key as Qt knows it. `text` / `shiftedText`: what the key types without and
    // with Shift (empty for keys that type nothing); letters follow Caps Lock.
    struct KeyInfo
    {
        int vk = 0;
        Qt::Key key = Qt::Key_unknown;
        QString text;
        QString shiftedText;
        bool keypad = false;
    };
    // The key of a virtual-key code; key Qt::Key_unknown for a code we do not know.
    static KeyInfo VirtualKeyInfo(int vk);

    // How a character is typed: the virtual key and whether Shift is needed (the Portuguese
    // layout of the plant's keyboards). Characters that no key of the layout types (accented
    // letters, for example) are still typed as text, with vk 0 and no Shift.
    struct CharacterStroke
    {
        int vk = 0;
        Qt::Key key = Qt::Key_unknown;
        bool shift = false;
        QString text;
        bool valid = false; // false: nothing to type (an empty text or a control character
            // other than line feed, carriage return, tab and backspace)
    };
    static CharacterStroke StrokeOf(QChar c);

    // Presses the key that types the first character of `key`, with Shift when the character
    // needs it. `hold`: only the down half (the key and Shift stay down); `release`: only the
    // up half. Both false: a full stroke. An empty text sends nothing.
    void PressKey(const QString &key, bool hold = false, bool release = false);
    // Types every character of the text with PressKey. With `processEvents` the application
    // handles its pending events between characters (repaints, queued work of the target).
    void PressString(const QString &text, bool processEvents = false);
    // Presses a key given by its virtual-key code; hold and release as for PressKey.
    // `compatible` is accepted for the callers' sake: Qt has no extended-key flag to clear.
    // A code outside 1..255 or one we do not know sends nothing (logged).
    void PressKeyVK(int vk, bool hold = false, bool release = false, bool compatible = false);
    void GetLockStatus(bool &capsLock, bool &numLock, bool &scrollLock) const;
    // True when Caps Lock is on or its key is being held down.
    bool IsLockStatus() const;
    // Each character typed by its virtual key (letters follow Shift and Caps Lock).
    void PressStringCAPS(const QString &text, bool processEvents = false);
    // Alt (Shift) held around a full stroke of the key; Alt (Shift) is released after it.
    void PressAltkey(int vk);
    void PressShiftkey(int vk);
    // Alt held while the text is typed.
    void PressAltTecla(const QString &text);

    // The modifiers that injected half strokes hold down now.
    static Qt::KeyboardModifiers HeldModifiers();
    // Sets the lock keys (a host that knows the real keyboard's state, tests). Releases no key.
    static void SetLockStatus(bool capsLock, bool numLock, bool scrollLock);
    // Releases every held key without sending events and turns the lock keys off.
    static void ResetState();

    // Where strokes go: the focus object of the application (the focus widget); nullptr when
    // nothing has the focus.
    static QObject *Receiver();
};

// The object the screens share, created on first use.
cls2004Keyboard &TecladoVirtual();
