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

class QPrinter;

// Points the printer at the printer of the list in use (Printers::Current()) named `name`:
// a printer of the print system, or the PDF file of a file printer. Every print road chooses
// its printer through this, so that each can print on every printer the dialogs offer.
void SelectPrinter(QPrinter &printer, const QString &name);
