#pragma once

#include <QList>
#include <QtGlobal>

// The origin lines that the lines of one document process: for each destination line (by
// its line number) the origin document, origin line and quantity, in insertion order. A
// document writer empties it at the start of each document and hands it to the stock
// poster. Touches no database; never fails.
class clsProcessa
{
public:
    // Always true. The entry goes right after the last entry of the same line (its Ordem
    // one more), or at the end with Ordem 1 when the line has none yet.
    bool InserirProcessamento(qint16 iLinha, qint32 iDocOrigem, qint32 iLinOrigem, double iQtProc);
    // Removes every entry of the line; true when at least one was removed.
    bool EliminarLinha(qint16 iLinha);
    // Copies the entry (iLinha, iOrdem) into the outputs, the quantity rounded to four
    // decimals; false, outputs untouched, when there is no such entry.
    bool DocumentoProcessado(qint16 iLinha, qint16 iOrdem, qint32 &iDocOrigem, qint32 &iLinOrigem,
                             double &iQtProc) const;
    qint16 NumeroDocProcessados(qint16 iLinha) const;
    void Limpar() { m_entradas.clear(); }

private:
    struct Entrada
    {
        qint16 Linha;
        qint16 Ordem;
        qint32 DocOrigem;
        qint32 LinOrigem;
        double QtProc;
    };
    QList<Entrada> m_entradas;
};
