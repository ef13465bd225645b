#include "cls07Connection.h"

#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcLigacao)

namespace {

cls07Connection::ProgressShower &progressShower()
{
    static cls07Connection::ProgressShower shower;
    return shower;
}

} // namespace

void cls07Connection::SetProgressShower(ProgressShower shower)
{
    progressShower() = std::move(shower);
}

cls07Connection::cls07Connection(int tempoLigacao)
    : m_tempoLigacao(tempoLigacao)
{
}

bool cls07Connection::ShowConnect(const QString &ligacao)
{
    setConnString(ligacao);
    m_activa = false;
    if (const ProgressShower &shower = progressShower()) {
        try {
            shower(*this);
        } catch (...) {
            // The window must not let the start-up go on as if the test had passed.
            m_activa = false;
        }
    } else {
        Connect();
    }
    return m_activa;
}

bool cls07Connection::Connect()
{
    try {
        Connection db(m_connString, m_tempoLigacao);
        db.Open();
        db.Close();
        m_msgErro = QStringLiteral("LIGAÇÃO ESTABELECIDA C/ SUCESSO");
        m_activa = true;
        return true;
    } catch (const std::exception &e) {
        qCWarning(lcLigacao).noquote() << "Connection test failed:" << QString::fromUtf8(e.what());
    }
    // The outcome may reach a screen or a log: never with the password.
    m_msgErro = QStringLiteral("LIGAÇÃO ESTABELECIDA N/ESTABELECIDA.\r\n(") + ConnectionString::Mask(m_connString)
        + u')';
    m_activa = false;
    return false;
}
