/*
 * Runs the terminal program as separate processes and turns their line logs into figures. Start
 * launches each terminal with a shared end time, a stop-file path and a log file in a temporary
 * folder. WaitForLine, WaitForAnyLine and LinesSoFar poll those files so a test can time its
 * strikes, and Kill ends one process outright. Finish sleeps out the run, creates the stop file,
 * waits for the processes and parses each log with TerminalLog::Parse, tagging it with its post.
 * LoadFigures::Of pools the parsed logs, and Text, SpreadLines and RefusalLines format the result.
 * m_processes, m_codes and m_stations stay in step by index.
 */
#include "LoadRun.h"

#include "TestPace.h"

#include "base/MV2004RotinasBase.h"
#include "platform/db/Connection.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <optional>

namespace {

// Nearest-rank percentile of microsecond values, returned in milliseconds; 0 for an empty list.
// The list is taken by value, so the sort leaves the caller's list as it was.
double percentileMs(QList<qint64> values, double p)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    // The index is p times the count, truncated and capped at the last. With 10 values, p 0.5
    // picks index 5 (the sixth smallest), p 0.99 picks index 9, and p 1.0 gives min(9, 10) = 9,
    // the maximum.
    const qsizetype i = qMin(values.size() - 1, qsizetype(p * double(values.size())));
    return double(values.at(i)) / 1000.0;
}

// A log that cannot be opened yet reads as no lines. Empty lines are dropped, so the trailing
// newline adds no entry.
QStringList readLines(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines;
}

} // namespace

// One pass over the lines, with words split on single spaces. Field positions follow the
// terminal's line formats: OK kind delta waitUs totalUs, NO kind waitUs totalUs text, BUSY waitUs
// text.
TerminalLog TerminalLog::Parse(const QString &code, const QStringList &lines)
{
    TerminalLog log;
    log.code = code;
    log.lines = lines;
    // Holds the delta of the last PENDING line until an OK settles it or a LOST decides whether it
    // is in doubt.
    std::optional<Currency> pending;
    for (const QString &line : lines) {
        const QStringList w = line.split(QLatin1Char(' '));
        const QString &kind = w.first();
        if (kind == u"CONNECT") {
            ++log.connects;
        } else if (kind == u"PENDING" && w.size() > 1) {
            pending = TextoParaValor(w.at(1));
        } else if (kind == u"OK" && w.size() >= 5) {
            ++log.committed;
            ++log.committedByKind[w.at(1)];
            log.ledger += TextoParaValor(w.at(2));
            log.waitsUs << w.at(3).toLongLong();
            log.totalsUs << w.at(4).toLongLong();
            log.totalsByKind[w.at(1)] << w.at(4).toLongLong();
            pending.reset();
        } else if (kind == u"NO" && w.size() >= 4) {
            log.waitsUs << w.at(2).toLongLong();
            ++log.refusals[w.mid(4).join(QLatin1Char(' '))];
            ++log.refusedByKind[w.at(1)];
        } else if (kind == u"BUSY" && w.size() >= 2) {
            log.waitsUs << w.at(1).toLongLong();
            ++log.failures[w.mid(2).join(QLatin1Char(' '))];
        } else if (kind == u"LOST") {
            ++log.lost;
            if (w.value(1) == u"1" && pending)
                log.inDoubt << *pending;
            pending.reset();
        } else if (kind == u"ERR") {
            ++log.failures[w.mid(1).join(QLatin1Char(' '))];
        } else if (kind == u"END") {
            log.ended = true;
        }
    }
    // Killed between the request to commit and the answer.
    if (pending)
        log.inDoubt << *pending;
    return log;
}

// The match counter rises only after a line is checked, so the (skip+1)-th prefix line itself is
// never counted. With skip 0 and lines "HOLD", "OK …", "OK …", the result is 2.
int TerminalLog::CommittedAfter(const QString &prefix, int skip) const
{
    int n = 0;
    int seen = 0;
    for (const QString &line : lines) {
        if (seen > skip && line.startsWith(u"OK "))
            ++n;
        seen += line.startsWith(prefix);
    }
    return n;
}

// Pools every terminal's log. Registrations are kinds P and S, final-post conclusions are kind F.
// Post groupings use the station that Finish set on each log.
LoadFigures LoadFigures::Of(const QList<TerminalLog> &logs, double seconds)
{
    LoadFigures f;
    QList<qint64> totals, waits, registrations, finals;
    QMap<QString, QList<qint64>> stationRegistrations, stationActions;
    for (const TerminalLog &log : logs) {
        for (auto it = log.totalsByKind.cbegin(); it != log.totalsByKind.cend(); ++it) {
            // A key such as "MONT S" groups one action kind at one post.
            stationActions[log.station + QLatin1Char(' ') + it.key()] << *it;
            if (it.key() == u"P" || it.key() == u"S")
                stationRegistrations[log.station] << *it;
        }
        f.committed += log.committed;
        f.lost += log.lost;
        totals << log.totalsUs;
        waits << log.waitsUs;
        // value() gives an empty list for a kind the terminal never committed, so that kind adds
        // nothing.
        registrations << log.totalsByKind.value(QStringLiteral("P")) << log.totalsByKind.value(QStringLiteral("S"));
        finals << log.totalsByKind.value(QStringLiteral("F"));
        for (const int n : log.refusals)
            f.refused += n;
        for (const int n : log.failures)
            f.failed += n;
        for (auto it = log.committedByKind.cbegin(); it != log.committedByKind.cend(); ++it)
            f.byKind[it.key()].first += it.value();
        for (auto it = log.refusedByKind.cbegin(); it != log.refusedByKind.cend(); ++it)
            f.byKind[it.key()].second += it.value();
    }
    // Zero or negative seconds give 0 rather than a division.
    f.perSecond = seconds > 0 ? f.committed / seconds : 0;
    f.medianMs = percentileMs(totals, 0.5);
    f.p99Ms = percentileMs(totals, 0.99);
    f.registrationMedianMs = percentileMs(registrations, 0.5);
    f.registrationP99Ms = percentileMs(registrations, 0.99);
    f.finalMedianMs = percentileMs(finals, 0.5);
    f.finalP99Ms = percentileMs(finals, 0.99);
    f.waitMedianMs = percentileMs(waits, 0.5);
    f.waitP99Ms = percentileMs(waits, 0.99);
    // p 1.0 lands on the last sorted index, so this is the longest wait.
    f.waitMaxMs = percentileMs(waits, 1.0);
    const auto spread = [](const QList<qint64> &us) {
        return Spread {int(us.size()), percentileMs(us, 0.5), percentileMs(us, 0.99)};
    };
    for (auto it = stationRegistrations.cbegin(); it != stationRegistrations.cend(); ++it)
        f.registrationsByStation[it.key()] = spread(*it);
    for (auto it = stationActions.cbegin(); it != stationActions.cend(); ++it)
        f.byStationAndAction[it.key()] = spread(*it);
    return f;
}

// QMap iterates in key order, so posts and "post letter" keys come out sorted.
QStringList LoadFigures::SpreadLines() const
{
    QStringList lines;
    const auto add = [&](const QString &what, const Spread &s) {
        lines << QStringLiteral("  %1: %2 committed, median %3 ms, p99 %4 ms")
                     .arg(what)
                     .arg(s.committed)
                     .arg(s.medianMs, 0, 'f', 2)
                     .arg(s.p99Ms, 0, 'f', 2);
    };
    for (auto it = registrationsByStation.cbegin(); it != registrationsByStation.cend(); ++it)
        add(QStringLiteral("registrations at ") + it.key(), *it);
    for (auto it = byStationAndAction.cbegin(); it != byStationAndAction.cend(); ++it)
        add(QStringLiteral("action ") + it.key(), *it);
    return lines;
}

// Counts of the same refusal text are summed across terminals, and the lines come out sorted by
// text.
QStringList LoadFigures::RefusalLines(const QList<TerminalLog> &logs)
{
    QMap<QString, int> refusals;
    for (const TerminalLog &log : logs)
        for (auto it = log.refusals.cbegin(); it != log.refusals.cend(); ++it)
            refusals[it.key()] += it.value();
    QStringList lines;
    for (auto it = refusals.cbegin(); it != refusals.cend(); ++it)
        lines << QStringLiteral("  refused %1x: %2").arg(it.value()).arg(it.key());
    return lines;
}

// Each chained arg fills the lowest placeholder still present, so the fifteen args fill %1 to %15
// in order, however the text orders them. Each byKind entry reads like " P 30/2"
// (committed/refused).
QString LoadFigures::Text() const
{
    QString kinds;
    for (auto it = byKind.cbegin(); it != byKind.cend(); ++it)
        kinds += QStringLiteral(" %1 %2/%3").arg(it.key()).arg(it->first).arg(it->second);
    return QStringLiteral(
               "%1 committed (%2/s), one action median %3 ms, p99 %4 ms (one registration median %12 ms, p99 "
               "%13 ms; final post conclusion median %14 ms, p99 %15 ms); begin waited median %5 ms, p99 %6 ms, "
               "max %7 ms; %8 refused, %9 failed, %10 connections lost; committed/refused by action:%11")
        .arg(committed)
        .arg(perSecond, 0, 'f', 1)
        .arg(medianMs, 0, 'f', 2)
        .arg(p99Ms, 0, 'f', 2)
        .arg(waitMedianMs, 0, 'f', 2)
        .arg(waitP99Ms, 0, 'f', 2)
        .arg(waitMaxMs, 0, 'f', 2)
        .arg(refused)
        .arg(failed)
        .arg(lost)
        .arg(kinds)
        .arg(registrationMedianMs, 0, 'f', 2)
        .arg(registrationP99Ms, 0, 'f', 2)
        .arg(finalMedianMs, 0, 'f', 2)
        .arg(finalP99Ms, 0, 'f', 2);
}

LoadRun::LoadRun(QString terminalProgram, QString connectionText)
    : m_program(std::move(terminalProgram))
    , m_connection(std::move(connectionText))
{
}

// Terminals still running are killed, so none outlives the test, and each is given up to a paced 5
// s to exit.
LoadRun::~LoadRun()
{
    for (auto &p : m_processes) {
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(PacedMs(5000));
        }
    }
}

// Each log is named by its terminal's code, so two terminals with the same code would share one
// file.
QString LoadRun::logFile(const QString &code) const
{
    return m_dir.filePath(code + QStringLiteral(".log"));
}

QString LoadRun::stopFile() const
{
    return m_dir.filePath(QStringLiteral("stop"));
}

// Terminals receive lastResort, not m_until, so they keep working until Finish writes the stop
// file.
void LoadRun::Start(const QList<TerminalSpec> &terminals, int seconds, quint32 seed)
{
    // A common end, so that a slow start of one terminal does not lengthen the run.
    m_until = QDateTime::currentMSecsSinceEpoch() + 500 + qint64(seconds) * 1000;
    // The terminals stop at the stop file; the time they are given is only there to end
    // them should this process die before it writes the file.
    const qint64 lastResort = m_until + PacedMs(600000);
    // The connection string travels in the environment, which the terminal reads from
    // VORTA_LOAD_DB.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VORTA_LOAD_DB"), m_connection);
    for (const TerminalSpec &t : terminals) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        // The terminal's errors reach the test's own stderr. Its stdout is discarded, because the
        // log file is its channel.
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->setStandardOutputFile(QProcess::nullDevice());
        p->start(m_program, {QStringLiteral("--code"),       t.code,
                             QStringLiteral("--station"),    t.station,
                             QStringLiteral("--until"),      QString::number(lastResort),
                             QStringLiteral("--stop"),       stopFile(),
                             QStringLiteral("--log"),        logFile(t.code),
                             QStringLiteral("--seed"),       QString::number(seed * 1000 + quint32(m_processes.size())),
                             QStringLiteral("--timeout"),    QString::number(t.timeoutSeconds),
                             QStringLiteral("--hold-ms"),    QString::number(t.holdMs),
                             QStringLiteral("--hold-every"), QString::number(t.holdEvery),
                             QStringLiteral("--hold-kind"),  t.holdKind,
                             QStringLiteral("--window"),     QString::number(t.window)});
        p->waitForStarted(PacedMs(10000));
        m_processes.push_back(std::move(p));
        m_codes << t.code;
        m_stations << t.station;
    }
}

// A code never started counts as ended, so a wait on it returns at once.
bool LoadRun::ended(const QString &code) const
{
    const qsizetype i = m_codes.indexOf(code);
    return i < 0 || m_processes.at(size_t(i))->state() == QProcess::NotRunning;
}

// Polls every 10 ms, re-reading the whole log each time. The post-increment compares the count
// before this match, so skip 1 returns the second matching line.
QString LoadRun::WaitForLine(const QString &code, const QString &prefix, int timeoutMs, int skip)
{
    const QDeadlineTimer deadline(PacedMs(timeoutMs));
    for (;;) {
        // Whether it ended is asked before its log is read: a line it wrote last is still seen.
        const bool over = ended(code);
        int seen = 0;
        for (const QString &line : readLines(logFile(code))) {
            if (line.startsWith(prefix) && seen++ == skip)
                return line;
        }
        if (over || deadline.hasExpired())
            return {};
        QThread::msleep(10);
    }
}

// Unlike WaitForLine, this does not stop when terminals end; only the deadline ends it.
bool LoadRun::WaitForAnyLine(const QString &prefix, int timeoutMs)
{
    const QDeadlineTimer deadline(PacedMs(timeoutMs));
    for (;;) {
        for (const QString &code : std::as_const(m_codes)) {
            if (LinesSoFar(code, prefix) > 0)
                return true;
        }
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
}

int LoadRun::LinesSoFar(const QString &code, const QString &prefix) const
{
    int n = 0;
    for (const QString &line : readLines(logFile(code)))
        n += line.startsWith(prefix) ? 1 : 0;
    return n;
}

// An unknown code is ignored.
void LoadRun::Kill(const QString &code)
{
    const qsizetype i = m_codes.indexOf(code);
    if (i < 0)
        return;
    m_processes.at(size_t(i))->kill(); // SIGKILL: no handler runs, nothing is flushed
    m_processes.at(size_t(i))->waitForFinished(PacedMs(5000));
}

// Sleeps until the common end, so Finish never cuts the run short.
QList<TerminalLog> LoadRun::Finish()
{
    const qint64 left = m_until - QDateTime::currentMSecsSinceEpoch();
    if (left > 0)
        QThread::msleep(ulong(left));
    QFile stop(stopFile());
    // Only the file's existence matters, so it is left empty.
    stop.open(QIODevice::WriteOnly);
    stop.close();
    // What a terminal is doing when told to stop ends first: a wait for the database, a
    // reconnection to a server that restarts.
    const QDeadlineTimer deadline(PacedMs(60000));
    // One paced 60 s deadline is shared by all terminals. Each still gets at least 1 s, so if the
    // first takes 59 s, the rest get 1 s each.
    for (auto &p : m_processes)
        p->waitForFinished(int(qMax<qint64>(1000, deadline.remainingTime())));
    QList<TerminalLog> logs;
    for (qsizetype i = 0; i < m_codes.size(); ++i) {
        // The log does not carry its post, so the station is copied in from the list kept at
        // Start.
        logs << TerminalLog::Parse(m_codes.at(i), readLines(logFile(m_codes.at(i))));
        logs.last().station = m_stations.at(i);
    }
    return logs;
}
