/*
 * Reads and sets single flags in a text of "0"/"1" characters, padded with "0" up to 40.
 */
#include "MV2004RotinasGrelha.h"

namespace {
constexpr int Tamanho = 40;
}

bool OpcaoActiva(const QString &texto, qint32 n)
{
    if (n < 1 || n > 25)
        return false;
    const QString padded = texto + QString(Tamanho, QLatin1Char('0'));
    return padded.at(n - 1) == QLatin1Char('1');
}

bool DefineOpcao(QString &texto, qint32 n, bool valor)
{
    // The padding comes before the range check, so a refused n still leaves the text at 40
    // characters.
    texto = QString(texto + QString(Tamanho, QLatin1Char('0'))).left(Tamanho);
    if (n < 1 || n > 25)
        return false;
    texto[n - 1] = valor ? QLatin1Char('1') : QLatin1Char('0');
    return true;
}
