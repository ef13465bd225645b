#pragma once

#include "TouchDialog.h"

#include "base/Prompter.h"

#include <QStringList>

class QLabel;
namespace report {
class ReportViewer;
}
class QListWidget;
class QRadioButton;
class TouchSpinBox;

// Printing by touch: the printers of the print system (the default one first, marked),
// the number of copies and, for a document whose pages can be chosen, all pages or a range.
// "IMPRIMIR" answers the choice; a machine without printers says so and cannot confirm.
// User-interface thread only.
class TouchPrintDialog : public TouchDialog
{
    Q_OBJECT

public:
    // The printers come from Printers::Current().
    TouchPrintDialog(const PrintRequest &request, QWidget *parent = nullptr);

    // The installed printers in the order the dialog lists them: the default first, then the
    // others as the print system gives them.
    static QStringList Ordered(const QStringList &names, const QString &defaultName);

    // The choice; Ok false until the dialog was confirmed.
    PrintAnswer Answer() const { return m_answer; }

    QListWidget *PrinterList() const { return m_printers; }
    TouchSpinBox *Copies() const { return m_copies; }
    QRadioButton *AllPages() const { return m_all; }
    QRadioButton *PageRange() const { return m_range; }
    TouchSpinBox *FromPage() const { return m_from; }
    TouchSpinBox *ToPage() const { return m_to; }

protected:
    void Confirm() override;

private:
    QStringList m_names;
    QListWidget *m_printers;
    TouchSpinBox *m_copies;
    QRadioButton *m_all = nullptr;
    QRadioButton *m_range = nullptr;
    TouchSpinBox *m_from = nullptr;
    TouchSpinBox *m_to = nullptr;
    PrintAnswer m_answer;
};

// PRINT in a report window: the prompter asks for the printer (the viewer's own preselected),
// copies and pages, and the viewer's document is printed there. False when the operator
// cancelled or the printer could not start; the second the operator is told (PrinterNotStarted).
bool PrintWithChoice(report::ReportViewer &viewer, QWidget *owner);

// "Imprimir Tudo" in a report window: every page of the viewer's document on the printer it
// prints with, without a dialog. False when the printer could not start, which the operator
// is told (PrinterNotStarted).
bool PrintWhole(report::ReportViewer &viewer, QWidget *owner);

// What the operator reads when a printer could not start (none installed, none reachable,
// an output it cannot write): which printer, and that nothing was printed.
QString PrinterNotStartedText(const QString &printerName);
// Tells it through the prompter's information box (stop kind), owned by `owner`.
void PrinterNotStarted(const QString &printerName, QWidget *owner);

// SETUP in a report window: the prompter asks for the printer the viewer prints with and the
// copies, which the viewer keeps for its next print. The page itself is the document's own.
// False when the operator cancelled.
bool PrinterSetup(report::ReportViewer &viewer, QWidget *owner);
