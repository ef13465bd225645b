#pragma once

#include "base/Currency.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <utility>
#include <vector>

class Connection;
class QProcess;

// One simulated terminal of a run: its operator code, its post and how it misbehaves.
struct TerminalSpec
{
    TerminalSpec() = default;
    TerminalSpec(QString operatorCode, QString post, int timeout = 120, int pauseMs = 0, int every = 0)
        : code(std::move(operatorCode))
        , station(std::move(post))
        , timeoutSeconds(timeout)
        , holdMs(pauseMs)
        , holdEvery(every)
    {
    }

    QString code;
    QString station;
    int timeoutSeconds = 120;
    int holdMs = 0; // pause between the work and the commit...
    int holdEvery = 0; // ...every n-th action (0: never)
    QString holdKind; // ...of this kind only ("F": the final post's conclusion; empty: any)
    int window = 3; // how many of the post's open orders its operator looks at
};

// What one terminal's log says it did.
struct TerminalLog
{
    QString code;
    QString station; // its post, as the run started it
    QStringList lines;
    int committed = 0;
    int lost = 0;
    int connects = 0;
    QList<qint64> totalsUs; // begin to commit of every committed action
    QList<qint64> waitsUs; // how long each begin waited for the database
    QMap<QString, int> refusals; // engine's refusal text -> times
    QMap<QString, int> refusedByKind; // "P", "C"... (the action's letter) -> times
    QMap<QString, int> committedByKind;
    QMap<QString, QList<qint64>> totalsByKind; // the totals of each action kind
    QMap<QString, int> failures; // database errors outside the engine -> times
    Currency ledger; // sum of the committed deltas
    QList<Currency> inDoubt; // deltas whose commit may or may not have happened
    bool ended = false; // wrote END (ran to its end)

    static TerminalLog Parse(const QString &code, const QStringList &lines);
    // Actions committed after the (skip + 1)-th line that starts with `prefix`.
    int CommittedAfter(const QString &prefix, int skip = 0) const;
};

// Figures of a run, over every terminal.
struct LoadFigures
{
    int committed = 0;
    double perSecond = 0;
    double medianMs = 0, p99Ms = 0;
    double waitMedianMs = 0, waitP99Ms = 0, waitMaxMs = 0;
    double registrationMedianMs = 0, registrationP99Ms = 0; // one piece or position registered ("P", "S")
    double finalMedianMs = 0, finalP99Ms = 0; // the conclusions with production at the final post ("F")
    int refused = 0, failed = 0, lost = 0;
    QMap<QString, QPair<int, int>> byKind; // action letter -> committed, refused
    // Begin to commit of the committed actions of one group.
    struct Spread
    {
        int committed = 0;
        double medianMs = 0, p99Ms = 0;
    };
    QMap<QString, Spread> registrationsByStation; // post -> its registrations ("P", "S")
    QMap<QString, Spread> byStationAndAction; // "post letter" -> every committed action of the kind there

    static LoadFigures Of(const QList<TerminalLog> &logs, double seconds);
    QString Text() const;
    // One line per post (its registrations) and per post and action: committed, median, p99.
    QStringList SpreadLines() const;
    // Every refusal text of the run, one line each with how often it came.
    static QStringList RefusalLines(const QList<TerminalLog> &logs);
};

// Starts the simulated terminals (each its own process, on the connection string given),
// lets a test strike them while they run, and collects their logs. The terminals work
// until Finish() stops them, `seconds` after the start at the earliest: a test that waits
// for what they do is never cut short by the run's end, however slow the machine. Every
// time-out below is what a quiet machine is given, scaled to this one's pace (TestPace.h).
class LoadRun
{
public:
    LoadRun(QString terminalProgram, QString connectionText);
    ~LoadRun();

    void Start(const QList<TerminalSpec> &terminals, int seconds, quint32 seed = 1);
    // Waits until the terminal's log has a line starting with `prefix` beyond the first
    // `skip` such lines; returns that line ("" after `timeoutMs`, or at once when the
    // terminal ended without it).
    QString WaitForLine(const QString &code, const QString &prefix, int timeoutMs, int skip = 0);
    // Waits until any terminal's log has a line starting with `prefix`; false after `timeoutMs`.
    bool WaitForAnyLine(const QString &prefix, int timeoutMs);
    // How many lines of the terminal's log start with `prefix` so far.
    int LinesSoFar(const QString &code, const QString &prefix) const;
    void Kill(const QString &code);
    // Waits for the run's end, stops every terminal and waits for it to end, and reads the logs.
    QList<TerminalLog> Finish();

private:
    QString logFile(const QString &code) const;
    QString stopFile() const;
    bool ended(const QString &code) const;

    QString m_program;
    QString m_connection;
    QTemporaryDir m_dir;
    std::vector<std::unique_ptr<QProcess>> m_processes;
    QStringList m_codes;
    QStringList m_stations; // of each code
    qint64 m_until = 0;
};

// The invariants of the work data after any run, whatever was struck: one text per
// violation, empty when all hold.
//  - every piece line's and position's QtFeito is the sum of its quantity history, and
//    lies between 0 and Qt;
//  - every item not annulled has the state its quantities give;
//  - every position with piece lines, once in line, has the state its lines give;
//  - every route step in line has the state its post's items give (the pieces of the
//    order at a pieces-only post, the position's pieces, or the position itself);
//  - the order's work at a post complete means the next steps and their items are in line;
//  - production documents: none twice for one production order, phase and type, every
//    concluded production order with its documents, numbers distinct and gap-free per type;
//  - stock of every product = its opening stock + the sum of its Movimento rows;
//  - the average cost's figures of every product (quantity QtAcIniPMC + QtAcCompPMC, value
//    ValAcIniPMC + ValAcCompPMC) = their opening + what its Movimento rows brought in;
//  - the average cost of every product that the ledger brought anything in to is its
//    figures' value over their quantity less the quantity still to be valued (as the
//    column stores it, to 4 places);
//  - every document line that a Movimento row names as its quantity or value line has the
//    quantity or value of those rows.
QStringList CheckInvariants(Connection &db, const QMap<qint32, double> &openingStock = {},
                            const QMap<qint32, QPair<double, double>> &openingCosts = {});
// Each product's stock less what its Movimento rows explain, taken before a run: the
// opening stock that CheckInvariants adds the run's movements to.
QMap<qint32, double> OpeningStock(Connection &db);
// The same for the average cost's figures: quantity and value less what the Movimento rows
// brought in.
QMap<qint32, QPair<double, double>> OpeningCosts(Connection &db);

// Nothing committed lost, nothing rolled back kept: each terminal's registered quantities
// in the history equal what its log says it committed (give or take the commits in doubt).
QStringList CheckLedger(Connection &db, const QList<TerminalLog> &logs);
