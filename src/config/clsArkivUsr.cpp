#include "clsArkivUsr.h"

#include "ClsArkivTabelas.h"
#include "UserErros.h"

#include "base/Currency.h"
#include "base/LeadingNumber.h"
#include "base/MVGlobais.h"
#include "platform/db/Connection.h"
#include "platform/system/RuntimeError.h"

#include <limits>

NivelUtilizador LerNivel(const QString &nivel)
{
    const double lido = Currency::RoundHalfEven(LeadingNumber(nivel));
    if (lido < std::numeric_limits<qint16>::min() || lido > std::numeric_limits<qint16>::max())
        throw RuntimeError::overflow();
    const int v = static_cast<int>(lido);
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

clsArkivUsr::clsArkivUsr()
{
    Iniciar();
}

void clsArkivUsr::Iniciar()
{
    repoe(Valores{});
    m_propriedades = QString(1000, QLatin1Char('0'));
}

void clsArkivUsr::Permissao(const QString &nivel)
{
    // Every flag of the level code is set afresh, Reflete and RECLASSIFICA included: a flag
    // left over from an earlier code would grant what the current one does not.
    const NivelUtilizador n = LerNivel(nivel);
    m_supervisor = n.Supervisor;
    m_iva = m_reflete = n.Iva;
    m_anularDoc = m_reclassifica = n.AnularDoc;
    m_logOn = true;
}

clsArkivUsr::Valores clsArkivUsr::valores() const
{
    Valores v;
    v.codigo = m_codigo;
    v.nome = m_nome;
    v.propriedades = m_propriedades;
    v.supervisor = m_supervisor;
    v.reflete = m_reflete;
    v.iva = m_iva;
    v.anularDoc = m_anularDoc;
    v.reclassifica = m_reclassifica;
    v.left = m_leftMargin;
    v.right = m_rightMargin;
    v.top = m_topMargin;
    v.bottom = m_bottomMargin;
    v.onLine = m_onLine;
    v.logOn = m_logOn;
    return v;
}

void clsArkivUsr::repoe(const Valores &v)
{
    m_codigo = v.codigo;
    m_nome = v.nome;
    m_propriedades = v.propriedades;
    m_supervisor = v.supervisor;
    m_reflete = v.reflete;
    m_iva = v.iva;
    m_anularDoc = v.anularDoc;
    m_reclassifica = v.reclassifica;
    m_leftMargin = v.left;
    m_rightMargin = v.right;
    m_topMargin = v.top;
    m_bottomMargin = v.bottom;
    m_onLine = v.onLine;
    m_logOn = v.logOn;
}

void clsArkivUsr::GuardaValores()
{
    m_guardados = valores();
}

void clsArkivUsr::ReporValores()
{
    repoe(m_guardados);
}

bool clsArkivUsr::PropArkiv(qint32 n) const
{
    if (n < 1)
        return false;
    return m_supervisor || DireitoNoTexto(m_propriedades, n);
}

void clsArkivUsr::SaveConfigUsr()
{
    try {
        Connection db(TextoLigacao);
        db.Open();
        const ClsArkivTabelas &tabelas = ArkivTabelas();
        ClsArkivTabelas::LigaArkiv(db, tabelas.BD());
        db.Execute(QStringLiteral("UPDATE ") + tabelas.User()
                       + QStringLiteral(" SET MarginLeft = ?, MarginRight = ?, MarginTop = ?, MarginBottom = ?"
                                        " WHERE CodUsr = ?"),
                   {double(m_leftMargin), double(m_rightMargin), double(m_topMargin), double(m_bottomMargin),
                    m_codigo});
    } catch (const std::exception &e) {
        MostraErroUser(QStringLiteral("FALHA AO ACTUALIZAR DADOS DO UTILIZADOR"), e);
    }
}
