/*
 * Builds the touch print dialog from the print system's printer list and answers with the chosen
 * printer, the number of copies and an optional page range. It also provides the report-window
 * actions. PrintWithChoice and PrinterSetup ask through the prompter and apply the answer to the
 * viewer, and PrintWhole prints without asking. When a printer does not start, both printing paths
 * tell the operator with the same message.
 */
#include "TouchPrintDialog.h"

#include "base/MV2004RotinasBaseMensagens.h"
#include "platform/report/ui/ReportViewer.h"
#include "platform/report/ui/SystemPrinters.h"
#include "platform/system/Printers.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/TouchSpinBox.h"
#include "platform/ui/Twips.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QRadioButton>

#include <algorithm>

// Example: names {A, B, C} with default B give {B, A, C}. A default that is empty or not installed
// leaves the order as given. Every copy of the default is skipped by the loop, so a repeated
// default name appears only once.
QStringList TouchPrintDialog::Ordered(const QStringList &names, const QString &defaultName)
{
    QStringList out;
    if (!defaultName.isEmpty() && names.contains(defaultName))
        out << defaultName;
    for (const QString &n : names) {
        if (n != defaultName)
            out << n;
    }
    return out;
}

TouchPrintDialog::TouchPrintDialog(const PrintRequest &request, QWidget *parent)
    : TouchDialog(parent, request.Title.isEmpty() ? QStringLiteral("IMPRIMIR") : request.Title,
                  request.ConfirmText.isEmpty() ? QStringLiteral("IMPRIMIR") : request.ConfirmText)
    , m_printers(MakeList())
    , m_copies(new TouchSpinBox(this))
{
    const Printers &printers = Printers::Current();
    const QString predefinida = printers.Default();
    m_names = Ordered(printers.Names(), predefinida);

    auto *lblImpressora = new QLabel(QStringLiteral("Impressora:"), this);
    Body()->addWidget(lblImpressora);
    m_printers->setObjectName(QStringLiteral("Impressoras"));
    // The rows add a suffix to the default, so Confirm reads the chosen name from m_names by row
    // index and never from the row text; both lists must be filled in the same order.
    for (const QString &n : m_names)
        m_printers->addItem(n == predefinida ? n + QStringLiteral("  (predefinida)") : n);
    Body()->addWidget(m_printers, 1);
    // With no printers the list stays empty and confirm is disabled; Confirm's own row check
    // covers this case as well.
    if (m_names.isEmpty()) {
        Body()->addWidget(new QLabel(QStringLiteral("Não há impressoras instaladas."), this));
        ConfirmButton()->setEnabled(false);
    } else {
        // A requested printer that is not in the list falls back to the first row, which is the
        // default whenever the default is installed.
        const qsizetype pedida = m_names.indexOf(request.Printer);
        m_printers->setCurrentRow(pedida >= 0 ? int(pedida) : 0);
    }

    auto *grelha = new QGridLayout;
    const int alto = Twips::ToPixels(Twips::MinTouchTarget);
    const int largo = Twips::ToPixels(2200);
    grelha->addWidget(new QLabel(QStringLiteral("Cópias:"), this), 0, 0);
    m_copies->setObjectName(QStringLiteral("Copias"));
    m_copies->setRange(1, 999);
    // The request's copies are forced into the spin box's range: 0 becomes 1 and 5000 becomes 999.
    m_copies->setValue(std::clamp(request.Copies, 1, 999));
    m_copies->setMinimumSize(largo, alto);
    grelha->addWidget(m_copies, 0, 1, 1, 3);

    // Pages can only be chosen when the page count is known; otherwise m_all, m_range, m_from and
    // m_to stay null.
    if (request.PageCount > 0) {
        m_all = new QRadioButton(QStringLiteral("Todas as páginas"), this);
        m_range = new QRadioButton(QStringLiteral("Páginas de"), this);
        m_from = new TouchSpinBox(this);
        m_to = new TouchSpinBox(this);
        auto *grupo = new QButtonGroup(this);
        grupo->addButton(m_all);
        grupo->addButton(m_range);
        m_all->setChecked(true);
        for (TouchSpinBox *s : {m_from, m_to}) {
            s->setRange(1, request.PageCount);
            s->setMinimumSize(largo, alto);
            // The range boxes start disabled and follow the "Páginas de" button through the
            // toggled connection below.
            s->setEnabled(false);
        }
        m_from->setObjectName(QStringLiteral("DaPagina"));
        m_to->setObjectName(QStringLiteral("AtePagina"));
        m_from->setValue(1);
        m_to->setValue(request.PageCount);
        connect(m_range, &QRadioButton::toggled, this, [this](bool on) {
            m_from->setEnabled(on);
            m_to->setEnabled(on);
        });
        grelha->addWidget(m_all, 1, 0, 1, 4);
        grelha->addWidget(m_range, 2, 0);
        grelha->addWidget(m_from, 2, 1);
        grelha->addWidget(new QLabel(QStringLiteral("a"), this), 2, 2);
        grelha->addWidget(m_to, 2, 3);
    }
    // The empty fifth column takes the spare width, which keeps the controls at their minimum
    // sizes on the left.
    grelha->setColumnStretch(4, 1);
    Body()->addLayout(grelha);
}

void TouchPrintDialog::Confirm()
{
    // Guards against a confirm with no row selected.
    const int linha = m_printers->currentRow();
    if (linha < 0 || linha >= m_names.size())
        return;
    PrintAnswer a;
    a.Ok = true;
    a.Printer = m_names.at(linha);
    a.Copies = m_copies->value();
    // m_range is null when no page count was given, so the range is read only when it exists and
    // is chosen; otherwise the pages stay as PrintAnswer sets them. Example: from 7 to 3 gives
    // pages 3 to 7.
    if (m_range && m_range->isChecked()) {
        // A range typed backwards is the same pages.
        a.FirstPage = std::min(m_from->value(), m_to->value());
        a.LastPage = std::max(m_from->value(), m_to->value());
    }
    m_answer = a;
    accept();
}

bool PrintWithChoice(report::ReportViewer &viewer, QWidget *owner)
{
    PrintRequest pedido;
    pedido.Title = QStringLiteral("IMPRIMIR");
    pedido.Printer = viewer.Printer().printerName();
    pedido.PageCount = viewer.PageCount();
    // As SETUP left them.
    pedido.Copies = viewer.Printer().copyCount();
    pedido.Owner = owner;
    // Only the answer is used here; how the question is put is up to the prompter.
    const PrintAnswer r = Prompter::Current().AskPrint(pedido);
    if (!r.Ok)
        return false;
    // The answer's pages count from 1 and PrintOn's from 0: a range 3 to 7 is passed as 2 and 6,
    // and a LastPage of 0 (no range) is passed as -1.
    if (viewer.PrintOn(r.Printer, r.Copies, r.FirstPage - 1, r.LastPage > 0 ? r.LastPage - 1 : -1))
        return true;
    // The operator is told here, so callers only act on the false result.
    PrinterNotStarted(viewer.Printer().printerName(), owner);
    return false;
}

bool PrintWhole(report::ReportViewer &viewer, QWidget *owner)
{
    // Print uses the printer and settings the viewer already holds; nothing is asked.
    if (viewer.Print())
        return true;
    PrinterNotStarted(viewer.Printer().printerName(), owner);
    return false;
}

QString PrinterNotStartedText(const QString &printerName)
{
    // The printer's name is the print system's, shown as it is.
    if (printerName.trimmed().isEmpty())
        return QStringLiteral("Não há impressora disponível neste posto.\rNada foi impresso.");
    return QStringLiteral("Não foi possível iniciar a impressora «%1».\rNada foi impresso.").arg(printerName);
}

void PrinterNotStarted(const QString &printerName, QWidget *owner)
{
    MostraMensagem(PrinterNotStartedText(printerName), QStringLiteral("Marovell"), 4, 0, owner);
}

bool PrinterSetup(report::ReportViewer &viewer, QWidget *owner)
{
    PrintRequest pedido;
    pedido.Title = QStringLiteral("CONFIGURAR IMPRESSORA");
    pedido.ConfirmText = QStringLiteral("CONFIRMAR");
    pedido.Printer = viewer.Printer().printerName();
    pedido.Copies = viewer.Printer().copyCount();
    pedido.Owner = owner;
    const PrintAnswer r = Prompter::Current().AskPrint(pedido);
    if (!r.Ok)
        return false;
    // Changes the viewer's printer only; nothing is printed here.
    SelectPrinter(viewer.Printer(), r.Printer);
    // At least one copy is kept, even if the answer carries fewer.
    viewer.Printer().setCopyCount(std::max(1, r.Copies));
    return true;
}
