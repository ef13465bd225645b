#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The administrator's tool (`vorta-db`): creates the schema on an empty database of any
// engine and seeds the demo plant. Each command returns 0, or non-zero after writing a
// one-line reason to `err`.
class AdminTool
{
public:
    using Output = std::function<void(const QString &)>;

    AdminTool(Output out, Output err);

    // Runs the command line (without the program name).
    int Run(const QStringList &arguments);

    int CreateSchema(const QString &connectionText);
    int InitDemo(const QString &folder, bool force);

    static QString Usage();

private:
    Output m_out;
    Output m_err;
};
