/*
 * Holds the installed printer list behind one unowned pointer, falling back to a static empty
 * FixedPrinters. It also implements the file printer, which appends its own name to the other
 * list's names, answers for that name itself and passes every other name to the other list.
 */
#include "Printers.h"

namespace {

const FixedPrinters &NoPrinters()
{
    static const FixedPrinters none;
    return none;
}

// Not owned; whoever installs a list keeps it alive while it stays installed.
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

QString Printers::OutputFile(const QString &) const
{
    return {};
}

FilePrinter::FilePrinter(const Printers &others, QString file)
    : m_others(others)
    , m_file(std::move(file))
{
}

QStringList FilePrinter::Names() const
{
    return m_others.Names() << QString::fromLatin1(Name);
}

QString FilePrinter::Default() const
{
    // With no other printers, the file printer is the default even when the other list names a
    // default.
    return m_others.Names().isEmpty() ? QString::fromLatin1(Name) : m_others.Default();
}

std::optional<Printers::Paper> FilePrinter::PaperOf(const QString &name) const
{
    if (name != QLatin1String(Name))
        return m_others.PaperOf(name);
    // A4 in twips (1440 an inch), 10 mm (567 twips) of margin all round.
    const QSizeF a4(11906, 16838);
    return Paper {a4, QRectF(567, 567, a4.width() - 2 * 567, a4.height() - 2 * 567)};
}

QString FilePrinter::OutputFile(const QString &name) const
{
    return name == QLatin1String(Name) ? m_file : m_others.OutputFile(name);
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
