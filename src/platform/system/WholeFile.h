#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QSaveFile>
#include <QString>

// Files that replace an older one whole or not at all. A write counts only when every byte
// reached the file; until then the old file stays as it was. (QSaveFile alone commits a
// file whose bytes the disk refused part way: a short write is no error to it, so on a full
// disk it leaves an empty or cut file and answers true.)
//
// Symbolic links: a link to a file is written through (the file it points to is replaced
// and the link stays); a link that points to nothing is refused. The same rule for every
// file the program writes whole but the operator's exports, which go through
// GravaExportacao: there a link at the name is replaced, never followed, since the export
// folder may be shared and the link may have been put there after the name was judged.
//
// Failures are texts that name the file and the reason in the terminal's words
// (SystemErrorText), as "<file>: o disco está cheio".

// Writes `bytes` to `path`. False with `why` (may be null) set when the file was not replaced.
bool WriteWholeFile(const QString &path, const QByteArray &bytes, QString *why = nullptr);

// For writers that stream into a device (the PDF writer): Open, write into Device(), then
// Commit. Destroyed without a commit, the new file is dropped and the old one stays.
class WholeFile
{
public:
    explicit WholeFile(const QString &path);
    ~WholeFile();
    WholeFile(const WholeFile &) = delete;
    WholeFile &operator=(const WholeFile &) = delete;

    bool Open(QString *why = nullptr);
    // Takes every write whole or fails it (-1), keeping the system's reason.
    QIODevice *Device();
    // Puts the file in place when every byte written reached it.
    bool Commit(QString *why = nullptr);
    // Drops what was written; the old file stays.
    void Cancel() { m_file.cancelWriting(); }
    // "<file>: <reason>" when a write into Device() failed, else "".
    QString Failure() const;

    // The file the write replaces: `path` itself, or the file its link points to. Empty with
    // `why` set for a link to nothing.
    static QString Target(const QString &path, QString *why = nullptr);

private:
    class Writer;
    bool fail(QString *why, const QString &reason);
    qint64 writeWhole(const char *data, qint64 size);

    QString m_path;
    QSaveFile m_file;
    QString m_failure; // the first write's refusal
    Writer *m_writer = nullptr;
};
