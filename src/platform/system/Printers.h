#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

// The machine's printers as the print system lists them: their names, the default one, and
// the paper each holds with the area it can print on. The program asks through
// Printers::Current(); the start-up installs the print system's list, tests install a
// FixedPrinters so that nothing depends on the printers of the machine that runs them.
// Without an installed list there are no printers. User-interface thread only.
class Printers
{
public:
    // A printer's paper, portrait, in twips; `printable` lies within (0, 0, paper).
    struct Paper
    {
        QSizeF paper;
        QRectF printable;
    };

    virtual ~Printers();

    virtual QStringList Names() const = 0;
    // Empty when the print system has no default printer.
    virtual QString Default() const = 0;
    // Nothing for a printer that is not installed or that tells no paper.
    virtual std::optional<Paper> PaperOf(const QString &name) const = 0;
    // The PDF file a printer of the list writes to (a file printer, FilePrinter); empty for a
    // printer of the print system.
    virtual QString OutputFile(const QString &name) const;

    // The list in use; never null.
    static const Printers &Current();
    // Installs a list (not owned); nullptr restores the empty one.
    static void Install(const Printers *printers);
};

// A list given by hand: for tests and demos.
class FixedPrinters : public Printers
{
public:
    struct Printer
    {
        QString name;
        Paper paper;
    };
    QList<Printer> printers;
    QString defaultName;

    QStringList Names() const override;
    QString Default() const override { return defaultName; }
    std::optional<Paper> PaperOf(const QString &name) const override;
};

// The printers of another list and one more, "Ficheiro PDF", that writes what is printed on
// it to a PDF file, replacing the file of an earlier print: a terminal without a printer can
// still print, to a file, and the walk test prints through it (VORTA_PRINT_FILE). It is the
// default printer when the other list has no printer. The other list must outlive this one.
class FilePrinter : public Printers
{
public:
    static constexpr auto Name = "Ficheiro PDF";

    FilePrinter(const Printers &others, QString file);

    QStringList Names() const override;
    QString Default() const override;
    // A4, with the margins a PDF writer keeps (10 mm).
    std::optional<Paper> PaperOf(const QString &name) const override;
    QString OutputFile(const QString &name) const override;

private:
    const Printers &m_others;
    QString m_file;
};
