#include "FuzzSetup.h"

#include "platform/system/ProgramFolder.h"

#include <QDir>
#include <QStringDecoder>
#include <QtGlobal>
#include <QTemporaryDir>

namespace FuzzSetup {

QString ProgramFolder()
{
    static QTemporaryDir *folder = [] {
        auto *dir = new QTemporaryDir;
        ProgramFolder::SetPath(dir->path());
        // A folder where the log should be: every entry fails to open and is dropped.
        QDir(dir->path()).mkdir(QStringLiteral("LOG_ERROS_MV.txt"));
        // The messages the inputs provoke (unanswered boxes) would drown the fuzzer's own.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        return dir;
    }();
    return folder->path();
}

QString Text(const uint8_t *data, size_t size)
{
    QStringDecoder decoder("windows-1252");
    return decoder(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
}

} // namespace FuzzSetup
