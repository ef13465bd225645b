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

    using Input = std::function<QString()>;

    // `in` reads one line of standard input (a connection string given as "-", the password
    // of add-user).
    AdminTool(Output out, Output err, Input in = {});

    // Runs the command line (without the program name).
    int Run(const QStringList &arguments);

    int CreateSchema(const QString &connectionText);
    int InitDemo(const QString &folder, bool force);
    // Writes the folder's InstMV.txt with the connection string, its password replaced by
    // the marked cipher text that the terminal restores (mode 0600).
    int SetConnection(const QString &folder, const QString &connectionText);

    static QString Usage();

    // Adds an operator (the password from standard input) and links it to the work stations
    // `stations` (their codes); an unknown station refuses the whole before anything is written.
    int AddUser(const QString &connectionText, const QString &code, const QString &name, const QString &level,
                const QString &rights, const QStringList &stations = {});

    // Writes listing `number` of the database into `file`, or writes the definition in
    // `file` into the database under its own number; an existing listing of that number is
    // replaced only when `replace` asks for it, and a file whose report is not whole is
    // refused (one line, nothing changed).
    int ExportListing(const QString &connectionText, const QString &number, const QString &file);
    int ImportListing(const QString &connectionText, const QString &file, bool replace = false);

private:
    // Takes the connection of a command from its arguments ("--folder <dir>", "-" or a
    // string without a password); 0, or the exit code after a one-line reason.
    int takeConnection(QStringList &arguments, QString &connectionText);

    Output m_out;
    Output m_err;
    Input m_in;
};
