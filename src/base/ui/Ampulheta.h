#pragma once

#include <QCursor>
#include <QGuiApplication>

// The wait cursor of a piece of work: shown when the guard is made and taken away once, when
// the guard goes or at Liberta, whichever comes first, however the work ends (an exception
// included). Guards stack as Qt's override cursors do, so the cursor that an outer piece of
// work shows stays until that work ends. Every window that shows the wait cursor shows it
// through one; none sets or restores Qt's override cursor by hand.
class Ampulheta
{
public:
    Ampulheta() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ampulheta() { Liberta(); }
    Ampulheta(const Ampulheta &) = delete;
    Ampulheta &operator=(const Ampulheta &) = delete;

    // The work is over before the guard's scope ends: the cursor this guard showed goes now.
    void Liberta()
    {
        if (!m_activa)
            return;
        m_activa = false;
        QGuiApplication::restoreOverrideCursor();
    }

private:
    bool m_activa = true;
};
