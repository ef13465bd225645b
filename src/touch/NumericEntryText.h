#pragma once

#include <QString>

// The typing rules of the numeric entry dialog (frmPedidoNum), apart from its widgets: the
// text never grows beyond 9 characters nor takes a second ".", and a "." is dropped unless
// decimals are in use. Pure functions; any thread may call them.
namespace NumericEntryText {

constexpr int MaxLength = 9;
// The keypad's backspace key code.
constexpr int KeyBackspace = 8;

// Appends the first character of `key` when the rules allow it; answers whether the text changed.
bool Type(QString &text, const QString &key, bool usoDecimal);
// KeyCode 8 removes the last character of a non-empty text; other key codes do nothing.
// Answers whether the text changed.
bool KeyDown(QString &text, int keyCode);

} // namespace NumericEntryText
