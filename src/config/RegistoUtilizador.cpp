#include "RegistoUtilizador.h"

#include "base/Currency.h"
#include "base/LeadingNumber.h"
#include "platform/system/RuntimeError.h"

#include <limits>

NivelUtilizador LerNivel(const QString &nivel)
{
    const int v = LeadingInteger<qint16>(nivel);
    const int r = v % 100;
    NivelUtilizador n;
    n.Supervisor = v / 100 == 1;
    n.Iva = r / 10 == 1;
    n.AnularDoc = r % 10 == 1;
    return n;
}

bool DireitoNoTexto(const QString &direitos, qint32 n)
{
    if (n < 1 || n > direitos.size())
        return false;
    return direitos.at(n - 1) == QLatin1Char('1');
}

void RegistoUtilizador::Permissao(const QString &nivel)
{
    // Every flag is set afresh, Reflete and RECLASSIFICA included: the global operator is
    // filled again at every login, and a flag left over from an earlier code would grant
    // what the current one does not.
    const NivelUtilizador n = LerNivel(nivel);
    m_r.supervisor = n.Supervisor;
    m_r.iva = m_r.reflete = n.Iva;
    m_r.anularDoc = m_r.reclassifica = n.AnularDoc;
    m_r.logOn = true;
}
