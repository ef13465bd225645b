#pragma once

#include "platform/system/Printers.h"

// The print system's printers (CUPS through Qt's print support): each printer's default
// paper and the area its driver can print on. Asks the print system at every call, so a
// printer added or changed while the program runs is seen.
class SystemPrinters : public Printers
{
public:
    QStringList Names() const override;
    QString Default() const override;
    std::optional<Paper> PaperOf(const QString &name) const override;
};
