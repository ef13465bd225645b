/*
 * Chooses the printer name to use. It returns the requested name when an installed printer has
 * exactly that name, otherwise the default printer, and throws when there is no default. The
 * one-argument form asks Qt's printing system for both lists.
 */
#include "ImpressoraValida.h"

#include "platform/system/RuntimeError.h"

#include <QPrinterInfo>

namespace {

// The error the printer object raises when there is no printer.
constexpr int PrinterError = 482;

} // namespace

QString ImpressoraValida(const QString &nome, const QStringList &instaladas, const QString &predefinida)
{
    if (instaladas.contains(nome, Qt::CaseSensitive))
        return nome;
    if (predefinida.isEmpty())
        throw RuntimeError(PrinterError, QStringLiteral("Não existe nenhuma impressora predefinida."));
    return predefinida;
}

QString ImpressoraValida(const QString &nome)
{
    return ImpressoraValida(nome, QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName());
}
