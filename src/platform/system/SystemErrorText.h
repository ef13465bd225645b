#pragma once

#include <QString>

// The reason an operator reads for a failed file operation. The common ones are said in the
// terminal's Portuguese whatever language the machine runs in (a kiosk often runs under
// LANG=C, where the system says "Permission denied"); any other is the system's own text
// after a Portuguese lead, so the box still says what the system saw.
QString SystemErrorText(int error);

// The reason of a failed QFile, QSaveFile or QTemporaryDir call: SystemErrorText of the errno
// the call left (the caller clears errno before it), else `otherwise`, the object's own text
// for a failure that is not the system's.
inline QString SystemErrorText(int error, const QString &otherwise)
{
    return error ? SystemErrorText(error) : otherwise;
}
