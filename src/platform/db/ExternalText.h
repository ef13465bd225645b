#pragma once

#include <QString>

// Texts from outside (operator input, files, pasted text, other rows) reach SQL through
// two doors: bound parameters (Connection) and the literal routines (TextoSQL). Both pass
// them through here. A NUL ends a text on PostgreSQL (the server refuses it) and is kept
// on SQLite, so the same input would store differently or fail with the engine's raw
// error; the other control characters are never typed or stored on purpose. They are
// dropped; tab, line feed and carriage return, which notes hold, stay.
QString CleanExternalText(const QString &text);
