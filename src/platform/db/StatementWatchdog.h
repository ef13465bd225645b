#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>

// The client side's own limit on a statement that waits on a server socket. The data
// access blocks the user-interface thread while a statement runs; a server that has stopped
// answering without closing its connection (the process stopped, a network gone) would hold
// it for ever, since the server's own statement time-out cannot fire. A watch armed for the
// statement shuts the socket down once its limit has passed, so that the blocked call
// returns at once with a lost connection.
//
// One watcher thread for the process, started on first use and ended with the process. Watch and the Ticket's end may
// be called from any thread.
class StatementWatchdog
{
public:
    class Ticket
    {
    public:
        Ticket() = default;
        Ticket(Ticket &&other) noexcept
            : m_id(other.m_id)
        {
            other.m_id = 0;
        }
        Ticket &operator=(Ticket &&) = delete;
        // Disarms the watch (the statement came back in time, or failed on its own).
        ~Ticket();
        // True when the limit passed and the socket was shut down.
        bool Fired() const;

    private:
        friend class StatementWatchdog;
        explicit Ticket(std::uint64_t id)
            : m_id(id)
        {
        }
        std::uint64_t m_id = 0;
    };

    static StatementWatchdog &Instance();
    ~StatementWatchdog();

    // Watches socket `fd` for `limit`; a negative fd watches nothing.
    Ticket Watch(int fd, std::chrono::milliseconds limit);

private:
    StatementWatchdog() = default;
    void run();
    void disarm(std::uint64_t id);
    bool fired(std::uint64_t id);

    struct Entry
    {
        int fd;
        std::chrono::steady_clock::time_point deadline;
        bool fired = false;
    };
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<std::uint64_t, Entry> m_entries;
    // When the watcher wakes next (max while it waits for a first watch): a watch that ends
    // later needs no wake-up, so a statement costs the watcher nothing but the lock.
    std::chrono::steady_clock::time_point m_wakeAt = std::chrono::steady_clock::time_point::max();
    std::uint64_t m_next = 1;
    bool m_stop = false;
    std::thread m_thread;
};
