#include "Printers.h"

namespace {

const FixedPrinters &NoPrinters()
{
    static const FixedPrinters none;
    return none;
}

const Printers *g_installed = nullptr;

} // namespace

Printers::~Printers() = default;

const Printers &Printers::Current()
{
    return g_installed ? *g_installed : NoPrinters();
}

void Printers::Install(const Printers *printers)
{
    g_installed = printers;
}

QStringList FixedPrinters::Names() const
{
    QStringList names;
    for (const Printer &p : printers)
        names.append(p.name);
    return names;
}

std::optional<Printers::Paper> FixedPrinters::PaperOf(const QString &name) const
{
    for (const Printer &p : printers)
        if (p.name == name)
            return p.paper;
    return std::nullopt;
}
