#include "StatementWatchdog.h"

#include <sys/socket.h>

StatementWatchdog &StatementWatchdog::Instance()
{
    // Never destroyed: a watch may still be disarmed while the process ends, and the
    // watcher thread ends with the process.
    static auto *watchdog = new StatementWatchdog;
    return *watchdog;
}

StatementWatchdog::~StatementWatchdog()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

StatementWatchdog::Ticket StatementWatchdog::Watch(int fd, std::chrono::milliseconds limit)
{
    if (fd < 0)
        return Ticket();
    std::uint64_t id = 0;
    bool wake = false;
    {
        std::lock_guard lock(m_mutex);
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
        id = m_next++;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        m_entries.emplace(id, Entry {fd, deadline});
        // Every statement's limit is about the same, so the watcher, asleep until an earlier
        // deadline, seldom needs waking.
        wake = deadline < m_wakeAt;
        if (wake)
            m_wakeAt = deadline;
    }
    if (wake)
        m_changed.notify_all();
    return Ticket(id);
}

void StatementWatchdog::disarm(std::uint64_t id)
{
    std::lock_guard lock(m_mutex);
    m_entries.erase(id);
}

bool StatementWatchdog::fired(std::uint64_t id)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_entries.find(id);
    return it != m_entries.end() && it->second.fired;
}

void StatementWatchdog::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        auto next = std::chrono::steady_clock::time_point::max();
        const auto now = std::chrono::steady_clock::now();
        for (auto &[id, entry] : m_entries) {
            if (entry.fired)
                continue;
            if (entry.deadline <= now) {
                // Shut down, not closed: the descriptor stays the connection's, and the
                // blocked read on it returns at once with the connection gone.
                ::shutdown(entry.fd, SHUT_RDWR);
                entry.fired = true;
            } else if (entry.deadline < next) {
                next = entry.deadline;
            }
        }
        m_wakeAt = next;
        if (next == std::chrono::steady_clock::time_point::max())
            m_changed.wait(lock);
        else
            m_changed.wait_until(lock, next);
    }
}

StatementWatchdog::Ticket::~Ticket()
{
    if (m_id != 0)
        StatementWatchdog::Instance().disarm(m_id);
}

bool StatementWatchdog::Ticket::Fired() const
{
    return m_id != 0 && StatementWatchdog::Instance().fired(m_id);
}
