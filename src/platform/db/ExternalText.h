#pragma once

#include <QString>

// Texts from outside (operator input, files, pasted text, other rows) reach SQL through
// two doors: bound parameters (Connection) and the literal routines (TextoSQL). Both pass
// them through here. A NUL ends a text on PostgreSQL (the server refuses it) and is kept
// on SQLite, so the same input would store differently or fail with the engine's raw
// error; the other control characters are never typed or stored on purpose. They are
// dropped; tab, line feed and carriage return, which notes hold, stay.
// A lone UTF-16 surrogate (half of a pair, high or low) becomes U+FFFD: SQLite reads a
// statement as UTF-16 and takes a lone surrogate and the character after it as one pair,
// so the apostrophe that closed a literal ending in one was lost and the rest of the
// statement was read as the literal's text, and what followed it as SQL.
QString CleanExternalText(const QString &text);

// True when every surrogate of the text is part of a whole pair. When it is not, `where`
// (if given) receives the 0-based position of the first lone one.
bool IsValidUtf16(const QString &text, qsizetype *where = nullptr);
