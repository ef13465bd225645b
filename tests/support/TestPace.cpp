#include "TestPace.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <thread>

namespace {

const char ProbeVariable[] = "VORTA_TEST_PACE_PROBE";
// Set by a main that answers the probe: only such a program may be started to be timed
// (another one, a benchmark linking the load harness, would run whole).
bool answersProbe = false;

// A test program started and ended on a quiet machine of the project: its shared libraries
// loaded and relocated, main entered and left (about 110 ms of processor time, nearly all of
// it the loader's and the kernel's). A sanitizer build takes longer, which rightly counts
// as a slower machine.
constexpr double QuietStartMs = 110.0;

double startMs()
{
    if (!answersProbe)
        return 0;
    const QString program = QCoreApplication::applicationFilePath();
    if (program.isEmpty())
        return 0;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(ProbeVariable), QStringLiteral("1"));
    std::array<double, 3> times {};
    for (double &ms : times) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer clock;
        clock.start();
        p.start(program, {});
        // A program that returns from main at once: no deadline of its own is needed.
        if (!p.waitForFinished(-1))
            return 0;
        ms = double(clock.nsecsElapsed()) / 1e6;
    }
    std::sort(times.begin(), times.end());
    return times[1];
}

// Runnable tasks per core over the last minute, as the load average tells.
double loadPerCore()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    bool ok = false;
    const double load = QString::fromLatin1(f.readLine()).section(QLatin1Char(' '), 0, 0).toDouble(&ok);
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return ok ? load / cores : 0;
}

double measure()
{
    bool ok = false;
    const double given = qEnvironmentVariable("VORTA_TEST_TIME_SCALE").toDouble(&ok);
    if (ok && given > 0)
        return std::max(1.0, given);
    const double pace = std::max({1.0, startMs() / QuietStartMs, loadPerCore()});
    // Said once, so that a failure's log tells which deadlines the test had.
    std::fprintf(stderr, "test pace: %.1f times a quiet machine's time\n", pace);
    return pace;
}

} // namespace

double TestPace()
{
    static const double pace = measure();
    return pace;
}

int PacedMs(int quietMs)
{
    return int(std::min(double(INT_MAX), quietMs * TestPace()));
}

bool IsPaceProbe()
{
    answersProbe = true;
    return qEnvironmentVariableIsSet(ProbeVariable);
}
