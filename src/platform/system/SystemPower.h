#pragma once

#include <QList>
#include <QString>

// Leaving the machine's session: power off, reboot, log the user off. The program asks
// through SystemPower::Current(); the start-up installs the logind implementation, tests
// install a RecordingSystemPower so that nothing is ever switched off by a test run.
// Without an installed service a refusing one answers (nothing happens, an error comes back).
// User-interface thread only.
class SystemPower
{
public:
    enum class Action { PowerOff, Reboot, LogOff };

    struct Result
    {
        enum class Status {
            Accepted, // the system took the request; the session is ending
            Refused, // the service answered and said no (rights, inhibitors...)
            Unavailable, // the service could not be reached at all
        };
        Status status = Status::Unavailable;
        QString detail; // the service's error text; empty when accepted

        bool Accepted() const { return status == Status::Accepted; }
    };

    virtual ~SystemPower();

    // Asks the system to carry out the action without asking the other running programs
    // (the request is forced). Never throws.
    virtual Result Request(Action action) = 0;

    // The service in use; never null.
    static SystemPower &Current();
    // Installs a service (not owned); nullptr restores the refusing one.
    static void Install(SystemPower *power);

    static QString ActionName(Action action);
};

// systemd-logind over the system D-Bus: org.freedesktop.login1.Manager PowerOff / Reboot
// (never interactive: no authentication dialog is raised), and Terminate on this process's
// own session for the log-off.
class LogindSystemPower : public SystemPower
{
public:
    Result Request(Action action) override;
};

// Records the requests and answers with `answer` (accepted by default). For tests and demos.
class RecordingSystemPower : public SystemPower
{
public:
    RecordingSystemPower();
    ~RecordingSystemPower() override;

    Result answer {Result::Status::Accepted, {}};
    QList<Action> requests;

    Result Request(Action action) override;
};
