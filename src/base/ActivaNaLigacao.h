#pragma once

// Marks an object as the one active on a connection for as long as it lives, so that code
// deep in a posting can find the scope its caller opened (the deferred numbers, the deferred
// stock totals) without it being passed down.

#include <QHash>

class Connection;

template <class T>
class ActivaNaLigacao
{
public:
    // Becomes active only where nothing of the kind is active on the connection yet (and
    // where `permitido`): an inner scope leaves the outer one to do the work.
    ActivaNaLigacao(const Connection &db, T *objecto, bool permitido = true)
        : m_db(db)
    {
        if (permitido && !mapa().contains(&db)) {
            mapa().insert(&db, objecto);
            m_activa = true;
        }
    }
    ~ActivaNaLigacao()
    {
        if (m_activa)
            mapa().remove(&m_db);
    }
    ActivaNaLigacao(const ActivaNaLigacao &) = delete;
    ActivaNaLigacao &operator=(const ActivaNaLigacao &) = delete;

    bool Activa() const { return m_activa; }
    // The object active on the connection, or nullptr.
    static T *Na(const Connection &db) { return mapa().value(&db, nullptr); }

private:
    // A connection is used on the thread that made it, so each thread keeps its own (tests
    // run a second terminal on a thread of its own).
    static QHash<const Connection *, T *> &mapa()
    {
        thread_local QHash<const Connection *, T *> m;
        return m;
    }

    const Connection &m_db;
    bool m_activa = false;
};
