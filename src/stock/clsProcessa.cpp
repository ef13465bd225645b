#include "clsProcessa.h"

#include "base/MV2004RotinasBase.h"

bool clsProcessa::InserirProcessamento(qint16 iLinha, qint32 iDocOrigem, qint32 iLinOrigem, double iQtProc)
{
    // The entries of one line stand together: the new one goes after the last of them.
    qsizetype ultima = -1;
    for (qsizetype i = 0; i < m_entradas.size(); ++i) {
        if (m_entradas.at(i).Linha == iLinha)
            ultima = i;
    }
    if (ultima < 0) {
        m_entradas.append({iLinha, 1, iDocOrigem, iLinOrigem, iQtProc});
        return true;
    }
    const qint16 ordem = static_cast<qint16>(m_entradas.at(ultima).Ordem + 1);
    m_entradas.insert(ultima + 1, {iLinha, ordem, iDocOrigem, iLinOrigem, iQtProc});
    return true;
}

bool clsProcessa::EliminarLinha(qint16 iLinha)
{
    return m_entradas.removeIf([iLinha](const Entrada &e) { return e.Linha == iLinha; }) > 0;
}

bool clsProcessa::DocumentoProcessado(qint16 iLinha, qint16 iOrdem, qint32 &iDocOrigem, qint32 &iLinOrigem,
                                      double &iQtProc) const
{
    for (const Entrada &e : m_entradas) {
        if (e.Linha == iLinha && e.Ordem == iOrdem) {
            iDocOrigem = e.DocOrigem;
            iLinOrigem = e.LinOrigem;
            // The quantity leaves the ledger as the ERP reads every quantity: four decimals.
            iQtProc = TextoParaValor(QString::number(e.QtProc, 'g', 15)).toDouble();
            return true;
        }
    }
    return false;
}

qint16 clsProcessa::NumeroDocProcessados(qint16 iLinha) const
{
    qint16 n = 0;
    for (const Entrada &e : m_entradas) {
        if (e.Linha == iLinha)
            ++n;
    }
    return n;
}
