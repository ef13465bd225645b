#pragma once

#include <QByteArray>
#include <QString>

// Files the program reads whole: the program folder's settings, connection, listing and
// printer files, stored layouts, definitions the administrator imports. Whoever writes them,
// a mistake must not stop the terminal: a FIFO would block the read for ever, a device such
// as /dev/zero would fill the memory. So only a regular file is read (a link is followed to
// what it names), and only up to a bound no real file of its kind reaches. The kind of the
// file is judged before it is opened, so nothing waits on a FIFO or wakes a device.
//
// Refusals and failures are texts that name the file, as "<file>: <reason>".

// The bound of the program folder's text files. The largest real ones (a listing file with
// its SQL script, a terminal configuration with its stations and listings) hold a few tens
// of kilobytes.
constexpr qint64 MaxTextFileBytes = 4 * 1024 * 1024;

// Reads the regular file `path` whole when it holds at most `limit` bytes. False, with
// `why` (may be null) set, when it is missing or unreadable, is not a regular file (a
// folder, FIFO, socket or device), or holds more than `limit` bytes.
bool ReadRegularFile(const QString &path, qint64 limit, QByteArray &bytes, QString *why = nullptr);
