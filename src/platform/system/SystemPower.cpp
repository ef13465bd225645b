/*
 * Carries out power-off, reboot and log-off requests through a service chosen at run time. Current
 * answers the installed service or, when none is installed, a static one that refuses everything
 * as Unavailable. Install only swaps a pointer without taking ownership, so the installed object
 * must outlive its use. The logind implementation sends plain method calls on the system bus and
 * sorts each D-Bus error into Unavailable or Refused. The recording one keeps each action and
 * returns a preset answer.
 */
#include "SystemPower.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>

namespace {

class RefusingSystemPower : public SystemPower
{
public:
    Result Request(Action) override
    {
        return {Result::Status::Unavailable, QStringLiteral("no system power service installed")};
    }
};

// Not owned; null selects the refusing service in Current.
SystemPower *g_installed = nullptr;

const QString Service = QStringLiteral("org.freedesktop.login1");
const QString ManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString ManagerInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString SessionInterface = QStringLiteral("org.freedesktop.login1.Session");

// A D-Bus error that means nobody answered, as opposed to logind saying no.
bool IsUnreachable(const QDBusError &error)
{
    // Failures to reach the bus, service, object or interface count as unreachable. Any other
    // error, such as an access denial, becomes Refused.
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::NoServer:
    case QDBusError::NoNetwork:
    case QDBusError::Disconnected:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface: return true;
    default: return false;
    }
}

SystemPower::Result FromError(const QDBusError &error)
{
    // Falls back to the error's name when its message is empty, so a named error never leaves the
    // detail blank.
    const QString text = error.message().isEmpty() ? error.name() : error.message();
    return {IsUnreachable(error) ? SystemPower::Result::Status::Unavailable : SystemPower::Result::Status::Refused,
            text};
}

} // namespace

SystemPower::~SystemPower() = default;

SystemPower &SystemPower::Current()
{
    static RefusingSystemPower refusing;
    return g_installed ? *g_installed : refusing;
}

void SystemPower::Install(SystemPower *power)
{
    g_installed = power;
}

QString SystemPower::ActionName(Action action)
{
    switch (action) {
    case Action::PowerOff: return QStringLiteral("power-off");
    case Action::Reboot: return QStringLiteral("reboot");
    case Action::LogOff: return QStringLiteral("log-off");
    }
    // Reached only for a value outside the enum, and answers an empty name.
    return {};
}

SystemPower::Result LogindSystemPower::Request(Action action)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    // Without a bus connection the answer is Unavailable before any call is sent, carrying the
    // bus's own message when it has one.
    if (!bus.isConnected())
        return {Result::Status::Unavailable,
                bus.lastError().message().isEmpty() ? QStringLiteral("the system bus is not reachable")
                                                    : bus.lastError().message()};

    // Plain method calls (no QDBusInterface): no introspection round trip before the call.
    auto call = [&bus](const QString &path, const QString &interface, const QString &method, const QVariantList &args) {
        QDBusMessage m = QDBusMessage::createMethodCall(Service, path, interface, method);
        m.setArguments(args);
        // The call waits for the reply or an error reply, so Request returns only once logind has
        // answered or the call failed.
        return bus.call(m);
    };

    if (action == Action::LogOff) {
        // Our own session: the one this process belongs to.
        const QDBusReply<QDBusObjectPath> session =
            call(ManagerPath, ManagerInterface, QStringLiteral("GetSessionByPID"),
                 {QVariant::fromValue(quint32(QCoreApplication::applicationPid()))});
        // An invalid reply, whether an error or the wrong type, ends the log-off here, before
        // Terminate is ever sent.
        if (!session.isValid())
            return FromError(session.error());
        // Terminate goes to the object path of the session found above, not to the manager.
        const QDBusMessage reply = call(session.value().path(), SessionInterface, QStringLiteral("Terminate"), {});
        if (reply.type() == QDBusMessage::ErrorMessage)
            return FromError(QDBusError(reply));
        return {Result::Status::Accepted, {}};
    }

    // interactive = false: logind must not wait for an authentication agent; the request is
    // taken or refused at once.
    const QString method = action == Action::Reboot ? QStringLiteral("Reboot") : QStringLiteral("PowerOff");
    // PowerOff and Reboot take their single boolean argument, false here.
    const QDBusMessage reply = call(ManagerPath, ManagerInterface, method, {QVariant(false)});
    if (reply.type() == QDBusMessage::ErrorMessage)
        return FromError(QDBusError(reply));
    return {Result::Status::Accepted, {}};
}

RecordingSystemPower::RecordingSystemPower() = default;
RecordingSystemPower::~RecordingSystemPower() = default;

SystemPower::Result RecordingSystemPower::Request(Action action)
{
    // Appended in call order, so a test can check the exact sequence of actions asked for.
    requests.append(action);
    return answer;
}
