// The open and save dialogs.
#include "WidgetPrompter.h"

#include "touch/ui/frmMain.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// "Description|pattern|..." becomes the toolkit's "Description (pattern);;...". A description
// that already shows its pattern in parentheses is kept as it is.
QStringList nameFilters(const QString &filter)
{
    QStringList out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString desc = parts[i].trimmed();
        const QString pattern = parts[i + 1].trimmed().replace(QLatin1Char(';'), QLatin1Char(' '));
        if (desc.endsWith(QLatin1Char(')')) && desc.contains(QLatin1Char('(')))
            out << desc;
        else
            out << desc + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    return out;
}

} // namespace

FileDialogAnswer WidgetPrompter::AskFile(const FileDialogRequest &request)
{
    QFileDialog dlg(request.Owner ? request.Owner : frmMain::Instance(), request.Title);
    dlg.setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (request.Save)
        dlg.setFileMode(QFileDialog::AnyFile);
    else if (request.MultiSelect)
        dlg.setFileMode(QFileDialog::ExistingFiles);
    else
        dlg.setFileMode(request.MustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dlg.setOption(QFileDialog::DontConfirmOverwrite, request.Save && !request.OverwritePrompt);

    const QStringList filters = nameFilters(request.Filter);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        const int index = request.FilterIndex >= 1 && request.FilterIndex <= filters.size() ? request.FilterIndex : 1;
        dlg.selectNameFilter(filters[index - 1]);
    }
    QString suffix = request.DefaultExtension;
    suffix.remove(QStringLiteral("*")).remove(QRegularExpression(QStringLiteral("^\\.")));
    dlg.setDefaultSuffix(suffix);

    // The proposed name may be a folder (start there), a file with a folder, or a bare name.
    const QFileInfo proposed(request.FileName);
    if (!request.InitialFolder.isEmpty())
        dlg.setDirectory(request.InitialFolder);
    if (!request.FileName.isEmpty() && proposed.isDir()) {
        dlg.setDirectory(proposed.absoluteFilePath());
    } else if (!request.FileName.isEmpty() && !proposed.fileName().contains(QLatin1Char('*'))) {
        if (request.FileName.contains(QLatin1Char('/')))
            dlg.setDirectory(proposed.absolutePath());
        dlg.selectFile(proposed.fileName());
    } else if (!request.FileName.isEmpty() && request.FileName.contains(QLatin1Char('/'))) {
        dlg.setDirectory(proposed.absolutePath());
    }

    FileDialogAnswer answer;
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return answer;
    answer.Ok = true;
    answer.Path = dlg.selectedFiles().constFirst();
    answer.FileTitle = QFileInfo(answer.Path).fileName();
    const qsizetype chosen = filters.indexOf(dlg.selectedNameFilter());
    answer.FilterIndex = chosen >= 0 ? int(chosen) + 1 : 1;
    return answer;
}
