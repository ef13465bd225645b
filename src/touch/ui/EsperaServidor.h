#pragma once

#include "MVFundoStar.h"

#include "platform/db/Connection.h"

#include <QPointer>

// The busy overlay over the screen in front while the user-interface thread waits on the
// database: shown and painted at the first statement of a burst (the thread is about to
// block, so nothing waits for the event loop), hidden as soon as the event loop runs again.
// Installed by the terminal's start-up as the data access's Activity. User-interface
// thread only.
class EsperaServidor : public Connection::Activity
{
public:
    ~EsperaServidor() override;

    void StatementStarting() override;

    // The overlay of the burst in progress; null between bursts.
    MVFundoStar *Overlay() const { return m_overlay.data(); }

    static QString Texto() { return QStringLiteral("A aguardar resposta do servidor..."); }

private:
    QPointer<MVFundoStar> m_overlay;
};
