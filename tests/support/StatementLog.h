#pragma once

#include <QString>
#include <QStringList>

// The statements that every connection of the process runs while one of these lives (the
// data layer's trace), for tests that look at how much a routine sends. One at a time;
// user-interface thread only.
class StatementLog
{
public:
    StatementLog();
    ~StatementLog();
    StatementLog(const StatementLog &) = delete;
    StatementLog &operator=(const StatementLog &) = delete;

    const QStringList &Statements() const;
    // The statements holding `part`.
    int Count(const QString &part) const;
    void Clear();
};
