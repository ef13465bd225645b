#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

class QRegularExpression;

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
    // The texts of the statements that `which` matches, without their timing.
    QSet<QString> Texts(const QRegularExpression &which) const;
    void Clear();
};
