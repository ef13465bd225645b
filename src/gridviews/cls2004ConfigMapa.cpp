/*
 * Holds one print model's printer, type and margins and fills them from the Modelos row of a code.
 * The printer list comes from a static source that can be replaced through DefineFonteImpressoras
 * and otherwise falls back to the print system. DeviceName checks the stored name against that
 * list on every call. Loading a model with a type above 0 also loads its ConfModelo text into the
 * shared scratch grid.
 */
#include "cls2004ConfigMapa.h"

#include "GrelhaRascunho.h"

#include "base/LeadingNumber.h"
#include "base/MV2004RotinasBase.h"
#include "platform/db/Connection.h"
#include "platform/system/Printers.h"

namespace {
std::function<cls2004ConfigMapa::Impressoras()> &Fonte()
{
    // Empty until a source is set; a function-local static, so it exists before its first use.
    static std::function<cls2004ConfigMapa::Impressoras()> fonte;
    return fonte;
}
} // namespace

void cls2004ConfigMapa::DefineFonteImpressoras(std::function<Impressoras()> fonte)
{
    Fonte() = std::move(fonte);
}

cls2004ConfigMapa::Impressoras cls2004ConfigMapa::ImpressorasDoSistema()
{
    const Printers &p = Printers::Current();
    return Impressoras {p.Names(), p.Default()};
}

QString cls2004ConfigMapa::DeviceName() const
{
    // The list is asked for anew on each call, so a printer removed since loading gives way to the
    // current one.
    const Impressoras imp = Fonte() ? Fonte()() : ImpressorasDoSistema();
    // The match is exact and case-sensitive: a stored "prn1" against an installed "PRN1" gives the
    // current printer.
    if (!m_deviceName.isEmpty() && imp.instaladas.contains(m_deviceName, Qt::CaseSensitive))
        return m_deviceName;
    return imp.actual;
}

bool cls2004ConfigMapa::LoadMapa(const QString &codigo, Connection *cn)
{
    if (!cn || !cn->IsOpen())
        return false;
    try {
        QString cod = codigo.trimmed();
        Recordset r =
            cn->Query(QStringLiteral("SELECT * FROM Modelos WHERE CodModelo = ") + TextoSQL(cod) + QStringLiteral(" "));
        if (r.IsEmpty())
            return false;
        r.MoveFirst();
        m_bottom = float(TextoParaValor(r.Text(QStringLiteral("MInfModelo"))).toDouble());
        m_top = float(TextoParaValor(r.Text(QStringLiteral("MTopModelo"))).toDouble());
        m_left = float(TextoParaValor(r.Text(QStringLiteral("MEsqModelo"))).toDouble());
        m_right = float(TextoParaValor(r.Text(QStringLiteral("MDirModelo"))).toDouble());
        // TipoModelo's leading number is rounded to a 16-bit integer, and it decides below whether
        // the grid layout is loaded.
        m_tipoMapa = RoundedInteger<qint16>(LeadingNumber(r.Text(QStringLiteral("TipoModelo"))));
        m_deviceName = r.Text(QStringLiteral("ImpressoraModelo")).trimmed();
        // A type of 0 or less leaves the scratch grid as it was.
        if (m_tipoMapa > 0)
            GrelhaLogo().CarregaTexto(r.Text(QStringLiteral("ConfModelo")).trimmed());
        return true;
    } catch (...) {
        // A model row that does not read is no model: the caller keeps its defaults.
        return false;
    }
}
