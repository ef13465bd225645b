#include "AdminTool.h"

#include "Catalogue.h"

#include "base/SchemaCatalogue.h"
#include "base/cls2004MotorSQL.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/system/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringConverter>

namespace {

constexpr auto DemoDatabase = "plant.db";

// Writes a text file of the program folder: Windows-1252, CR LF, all or nothing.
bool writeProgramFile(const QString &path, const QStringList &lines, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    auto encode = QStringEncoder("windows-1252");
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += encode(line + QStringLiteral("\r\n"));
    if (encode.hasError()) {
        *error = QStringLiteral("text not representable in Windows-1252");
        return false;
    }
    file.write(bytes);
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

AdminTool::AdminTool(Output out, Output err)
    : m_out(std::move(out))
    , m_err(std::move(err))
{
}

QString AdminTool::Usage()
{
    return QStringLiteral(
        "usage: vorta-db create-schema \"<connection string>\"\n"
        "       vorta-db init-demo [--force] <folder>");
}

int AdminTool::Run(const QStringList &arguments)
{
    if (arguments.isEmpty()) {
        m_err(Usage());
        return 2;
    }
    const QString command = arguments.first();
    const QStringList rest = arguments.mid(1);
    if (command == u"create-schema") {
        if (rest.size() != 1) {
            m_err(QStringLiteral("create-schema takes one argument: the connection string"));
            return 2;
        }
        return CreateSchema(rest.first());
    }
    if (command == u"init-demo") {
        const bool force = rest.contains(QStringLiteral("--force"));
        QStringList folders = rest;
        folders.removeAll(QStringLiteral("--force"));
        if (folders.size() != 1) {
            m_err(QStringLiteral("init-demo takes one argument: the program folder to create"));
            return 2;
        }
        return InitDemo(folders.first(), force);
    }
    if (command == u"--help" || command == u"help") {
        m_out(Usage());
        return 0;
    }
    m_err(QStringLiteral("unknown command \"%1\"\n").arg(command) + Usage());
    return 2;
}

int AdminTool::CreateSchema(const QString &connectionText)
{
    const ConnectionString cs = ConnectionString::Parse(connectionText);
    if (!cs.isValid()) {
        m_err(cs.error());
        return 1;
    }
    try {
        // Only this tool may create a SQLite file; the terminal refuses a missing one.
        Connection db(connectionText, Connection::DefaultTimeout, Connection::Create::IfMissing);
        db.Open();
        cls2004MotorSQL dialect;
        dialect.Iniciar(cls2004MotorSQL::KindFor(cs.engine()));
        const QStringList created = FullCatalogue().Create(db, dialect);
        m_out(QStringLiteral("created %1 tables").arg(created.size()));
        return 0;
    } catch (const RuntimeError &e) {
        m_err(e.Description().simplified());
        return 1;
    }
}

int AdminTool::InitDemo(const QString &folder, bool force)
{
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("."))) {
        m_err(QStringLiteral("cannot create the folder %1").arg(folder));
        return 1;
    }
    const QString dbFile = dir.filePath(QLatin1String(DemoDatabase));
    if (QFileInfo::exists(dbFile)) {
        if (!force) {
            m_err(QStringLiteral("%1 already holds a demo plant (use --force to make a new one)").arg(dir.absolutePath()));
            return 1;
        }
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(dbFile + suffix);
    }
    ProgramFolder::SetPath(dir.absolutePath());
    // The terminal finds the plant relative to its program folder.
    const QString connectionText = QStringLiteral("Driver=SQLite3;Database=") + QLatin1String(DemoDatabase);
    if (const int rc = CreateSchema(connectionText))
        return rc;
    QString error;
    if (!writeProgramFile(dir.filePath(QStringLiteral("InstMV.txt")), {connectionText}, &error)) {
        m_err(QStringLiteral("cannot write InstMV.txt: %1").arg(error));
        return 1;
    }
    m_out(QStringLiteral("demo plant ready in %1").arg(dir.absolutePath()));
    return 0;
}
