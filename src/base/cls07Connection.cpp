#include "cls07Connection.h"

#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/system/RuntimeError.h"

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
        m_erroNumero = 0;
        m_erroDescricao.clear();
        return true;
    } catch (const RuntimeError &e) {
        m_erroNumero = e.Number();
        m_erroDescricao = e.Description();
    } catch (const std::exception &e) {
        m_erroNumero = -1;
        m_erroDescricao = QString::fromLocal8Bit(e.what());
    }
    // The engine's text may quote the string: never with the password.
    if (!m_connString.isEmpty())
        m_erroDescricao.replace(m_connString, ConnectionString::Mask(m_connString));
    qCWarning(lcLigacao).noquote() << "Connection test failed:" << m_erroDescricao;
    // The outcome may reach a screen or a log: never with the password.
    m_msgErro =
        QStringLiteral("LIGAÇÃO ESTABELECIDA N/ESTABELECIDA.\r\n(") + ConnectionString::Mask(m_connString) + u')';
    m_activa = false;
    return false;
}
