#pragma once

#include <QString>

class QFileDevice;
class QProcess;

// The reason an operator reads for a failed file operation. The common ones are said in the
// terminal's Portuguese whatever language the machine runs in (a kiosk often runs under
// LANG=C, where the system says "Permission denied"); any other is the system's own text
// after a Portuguese lead, so the box still says what the system saw.
QString SystemErrorText(int error);

// The reason of a failed QFile, QSaveFile or QTemporaryDir call: SystemErrorText of the errno
// the call left (the caller clears errno before it), else `otherwise`, a Portuguese text for a
// failure that is not the system's.
inline QString SystemErrorText(int error, const QString &otherwise)
{
    return error ? SystemErrorText(error) : otherwise;
}

// The same for a file object: without an errno, what the object failed at (to open, read,
// write...) in the terminal's words, never the object's own English text.
QString SystemErrorText(int error, const QFileDevice &file);

// Why a program run through QProcess did not run to its end, in the terminal's words: not
// found, not started, crashed, no answer in time. Qt's own text ("execve: No such file or
// directory", "Process crashed") never reaches an operator.
QString ProcessErrorText(const QProcess &process);
