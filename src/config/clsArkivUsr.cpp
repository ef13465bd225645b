/*
 * Resets the store user's record, answers store rights from the supervisor flag or the rights
 * text, and writes the user's four margins back to the store's user row.
 */
#include "clsArkivUsr.h"

#include "ClsArkivTabelas.h"
#include "UserErros.h"

#include "base/MVGlobais.h"
#include "platform/db/Connection.h"

clsArkivUsr::clsArkivUsr()
{
    Iniciar();
}

void clsArkivUsr::Iniciar()
{
    m_r = Registo {};
    // A reset record holds 1000 '0' characters of rights.
    m_r.propriedades = QString(1000, QLatin1Char('0'));
}

bool clsArkivUsr::PropArkiv(qint32 n) const
{
    // Numbers below 1 are refused before the supervisor flag is looked at, so not even a
    // supervisor holds right 0.
    if (n < 1)
        return false;
    return m_r.supervisor || DireitoNoTexto(m_r.propriedades, n);
}

void clsArkivUsr::SaveConfigUsr()
{
    try {
        Connection db(TextoLigacao);
        db.Open();
        const ClsArkivTabelas &tabelas = ArkivTabelas();
        ClsArkivTabelas::LigaArkiv(db, tabelas.BD());
        db.Execute(QStringLiteral("UPDATE ") + tabelas.User() +
                       QStringLiteral(" SET MarginLeft = ?, MarginRight = ?, MarginTop = ?, MarginBottom = ?"
                                      " WHERE CodUsr = ?"),
                   {double(m_r.leftMargin), double(m_r.rightMargin), double(m_r.topMargin), double(m_r.bottomMargin),
                    m_r.codigo});
    } catch (const std::exception &e) {
        // The failure is shown and not rethrown, so the caller carries on as if the margins were
        // saved.
        MostraErroUser(QStringLiteral("FALHA AO ACTUALIZAR DADOS DO UTILIZADOR"), e);
    }
}
