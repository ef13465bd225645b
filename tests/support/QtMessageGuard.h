#pragma once

#include <QRegularExpression>
#include <QStringList>

// Every test executable's main installs a Qt message handler that turns each Qt warning,
// critical or fatal message raised while a test runs into a failure of that test: a
// program that misuses Qt (a recursive exec, a connection still in use, a widget without
// a parent window) prints a warning that nobody reads unless a test fails on it. Messages
// of the program's own "vorta.*" logging categories are its diagnostics of failures the
// tests provoke on purpose; they are printed, not failed, but for "vorta.assert", whose
// messages are conditions the program relies on (base/Garante.h). Debug and info messages are
// printed only.
void InstallQtMessageGuard();

// Where XDG_RUNTIME_DIR is not set (a CI shell, a container), points it at a folder of the
// test user's own (mode 0700), so that what asks Qt for the runtime folder finds one
// without a warning. Call before the application object exists.
void UsePrivateRuntimeFolder();

// Where VORTA_HOME is not set, points it at a temporary folder of this test run, removed at
// exit: whatever a test writes into the program folder without choosing one (the error log
// of an error box, for one) lands there, never beside the test program in the build tree.
void UsePrivateProgramFolder();

// For the life of the object, a Qt warning whose text matches `pattern` is expected: it is
// printed, not failed. For a test that provokes one on purpose.
class ExpectedQtMessage
{
public:
    explicit ExpectedQtMessage(const QRegularExpression &pattern);
    ~ExpectedQtMessage();
    ExpectedQtMessage(const ExpectedQtMessage &) = delete;
    ExpectedQtMessage &operator=(const ExpectedQtMessage &) = delete;

    // How many matching messages arrived.
    int Count() const { return m_count; }

    // Used by the handler: true when one of the living expectations matches (and counts it).
    static bool Match(const QString &message);

private:
    QRegularExpression m_pattern;
    int m_count = 0;
};

// For the life of the object, keeps the messages of any category (the program's own
// diagnostics too) whose text starts with `prefix`, for a test that a failure is told no more
// than it should be; they still reach the handler in place before it. One at a time.
class RecordedQtMessages
{
public:
    explicit RecordedQtMessages(const QString &prefix);
    ~RecordedQtMessages();
    RecordedQtMessages(const RecordedQtMessages &) = delete;
    RecordedQtMessages &operator=(const RecordedQtMessages &) = delete;

    QStringList Messages() const;
};
