/*
 * Qt message handlers for the tests. The guard prints each message and turns a warning, critical
 * or fatal message into a test failure unless its category, an offscreen-plugin notice or a live
 * ExpectedQtMessage excuses it. Expectations register themselves in a global list guarded by a
 * mutex. RecordedQtMessages puts its handler in front of the one already installed, forwards to
 * it, and puts it back on destruction. The folder helpers set environment variables before the
 * application object exists.
 */
#include "QtMessageGuard.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

// Guards g_expected, since Qt may deliver messages from any thread.
QMutex g_mutex;
// Holds live expectations only: the constructor adds each one and the destructor removes it.
std::vector<ExpectedQtMessage *> g_expected;

const char *kindName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return "debug";
    case QtInfoMsg: return "info";
    case QtWarningMsg: return "warning";
    case QtCriticalMsg: return "critical";
    case QtFatalMsg: return "fatal";
    }
    // Covers a type value outside the listed ones.
    return "message";
}

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QByteArray text = message.toLocal8Bit();
    std::fprintf(stderr, "Qt %s: %s\n", kindName(type), text.constData());
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    // A broken condition of "vorta.assert" is a fault, whoever provoked it.
    const bool garante = context.category && std::strcmp(context.category, "vorta.assert") == 0;
    // Other "vorta." categories are printed and not failed. "vorta.assert" falls through to the
    // checks below.
    if (!garante && context.category && std::strncmp(context.category, "vorta.", 6) == 0)
        return;
    // The offscreen platform the tests run on lacks a few window-system features and says
    // so; the program asks nothing wrong of Qt there.
    if (message.startsWith(QStringLiteral("This plugin does not support ")))
        return;
    // This runs before the in-test check, so a matching message is counted even outside a test.
    if (ExpectedQtMessage::Match(message))
        return;
    // Outside a test (discovery, static set-up) there is nothing to fail.
    if (!::testing::UnitTest::GetInstance()->current_test_info())
        return;
    // Prints, for example, "Qt warning [qt.core]: text", with the bracketed part only when a
    // category is set.
    ADD_FAILURE() << "Qt " << kindName(type) << (context.category ? std::string(" [") + context.category + "]" : "")
                  << ": " << text.constData();
}

} // namespace

bool ExpectedQtMessage::Match(const QString &message)
{
    QMutexLocker lock(&g_mutex);
    for (ExpectedQtMessage *e : g_expected) {
        // Only the first matching expectation, in registration order, counts the message.
        if (e->m_pattern.match(message).hasMatch()) {
            ++e->m_count;
            return true;
        }
    }
    return false;
}

ExpectedQtMessage::ExpectedQtMessage(const QRegularExpression &pattern)
    : m_pattern(pattern)
{
    QMutexLocker lock(&g_mutex);
    g_expected.push_back(this);
}

ExpectedQtMessage::~ExpectedQtMessage()
{
    QMutexLocker lock(&g_mutex);
    std::erase(g_expected, this);
}

void UsePrivateRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    // One folder per user id, so test users on the same machine never share one.
    const QString folder = QDir::tempPath() + QStringLiteral("/vorta-tests-runtime-") + QString::number(::getuid());
    QDir().mkpath(folder);
    // Qt wants the runtime folder to be accessible only by its owner (0700).
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
}

void InstallQtMessageGuard()
{
    qInstallMessageHandler(handler);
}

void UsePrivateProgramFolder()
{
    if (!qEnvironmentVariableIsEmpty("VORTA_HOME"))
        return;
    // Being static, the folder lives until exit, when its destructor removes it. If it cannot be
    // made, VORTA_HOME stays unset.
    static QTemporaryDir folder;
    if (folder.isValid())
        qputenv("VORTA_HOME", QFile::encodeName(folder.path()));
}

namespace {

QString g_recordedPrefix;
QStringList g_recorded;
QtMessageHandler g_beforeRecording = nullptr;

void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(g_recordedPrefix))
        g_recorded << message;
    if (g_beforeRecording)
        g_beforeRecording(type, context, message);
}

} // namespace

RecordedQtMessages::RecordedQtMessages(const QString &prefix)
{
    g_recordedPrefix = prefix;
    g_recorded.clear();
    // The handler that was in place is kept so messages can be forwarded to it and it can be
    // reinstalled later. The state is global, so only one recorder may live at a time.
    g_beforeRecording = qInstallMessageHandler(recordMessage);
}

RecordedQtMessages::~RecordedQtMessages()
{
    qInstallMessageHandler(g_beforeRecording);
    g_beforeRecording = nullptr;
}

QStringList RecordedQtMessages::Messages() const
{
    // Returns a copy of what has been recorded so far.
    return g_recorded;
}
