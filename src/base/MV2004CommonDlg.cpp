/*
 * Runs the shared open and save dialogs through the Prompter. Each public routine turns its
 * options into dialog flags and a FileDialogRequest, then hands both to run. run checks the name
 * lengths, converts the filter, asks the Prompter and writes the answer back into the caller's
 * variables. The two CFS routines build on this and cut the chosen path before ".CFS"; the save
 * one first lets PreparaEscolhaExportacao set the starting name.
 */
#include "MV2004CommonDlg.h"

#include "DestinoExportacao.h"
#include "MV2004RotinasBaseFicheiros.h"
#include "MV2004RotinasBaseMensagens.h"
#include "Prompter.h"

#include "platform/system/ProgramFolder.h"
#include "platform/system/RuntimeError.h"

#include <QFileInfo>

namespace {

constexpr int MaxName = 1024;
constexpr qint32 FlagsCFS = 2621444; // hide read-only, explorer style, long names

void checkLength(const QString &name)
{
    if (name.size() > MaxName)
        throw RuntimeError(RuntimeError::InvalidProcedureCall,
                           QStringLiteral("Nome de ficheiro com mais de 1024 caracteres."));
}

// The platform's filter list: every separator a NUL, two NULs at the end.
QString filterList(const QString &filter)
{
    QString list = filter;
    // Example: "Configuracao (*.CFS)|*.CFS" becomes "Configuracao (*.CFS)", NUL, "*.CFS", NUL,
    // NUL, the form ExtraiNome splits.
    list.replace(QLatin1Char('|'), QChar(0)).replace(QLatin1Char(':'), QChar(0));
    return list + QChar(0) + QChar(0);
}

// The prompter's filter: the same pairs, "|" only.
QString prompterFilter(const QString &filter)
{
    QString f = filter;
    return f.replace(QLatin1Char(':'), QLatin1Char('|'));
}

bool run(FileDialogRequest &request, QString &fileName, QString &fileTitle, QString &filter, qint32 &filterIndex,
         qint32 &flags, qint32 askedFlags, qint32 cancelledIndex)
{
    // Both checks come before anything is assigned, so a throw leaves the caller's variables
    // untouched.
    checkLength(fileName);
    checkLength(fileTitle);
    request.FileName = fileName;
    request.Filter = prompterFilter(filter);
    request.FilterIndex = filterIndex;
    const FileDialogAnswer answer = Prompter::Current().AskFile(request);
    if (!answer.Ok) {
        fileName.clear();
        fileTitle.clear();
        filter.clear();
        flags = 0;
        filterIndex = cancelledIndex;
        return false;
    }
    fileName = answer.Path;
    // When the Prompter gives no title, the file name part of the path stands in for it.
    fileTitle = answer.FileTitle.isEmpty() ? QFileInfo(answer.Path).fileName() : answer.FileTitle;
    // The flags reported back are the ones built from the caller's options, not any that the
    // Prompter returns.
    flags = askedFlags;
    filterIndex = answer.FilterIndex;
    // The old filter is read here before being overwritten. With index 1 on the example above,
    // ExtraiNome gives the description and the pattern joined by a NUL.
    filter = ExtraiNome(filterList(filter), answer.FilterIndex);
    return true;
}

// Step shared by both CFS dialogs: cut the path before ".CFS".
bool cutCFS(QString &path, bool chosen)
{
    // toUpper makes ".cfs" match too; the first occurrence wins, so "C:/x/Grid.cfs" becomes
    // "C:/x/Grid". A cancelled dialog leaves an empty path, so the search fails and false comes
    // back.
    const qsizetype at = path.toUpper().indexOf(QStringLiteral(".CFS"));
    if (at < 0)
        return false;
    path = path.left(at);
    return chosen;
}

} // namespace

namespace MV2004CommonDlg {

bool AbrirFicheiro(QString &fileName, QString &fileTitle, bool mustExist, bool multiSelect, bool &readOnly,
                   bool hideReadOnly, QString &filter, qint32 &filterIndex, const QString &initialFolder,
                   const QString &title, const QString &defaultExtension, QWidget *owner, qint32 &flags)
{
    // The hook and template bits never reach the reported flags, while the booleans add their own
    // bits to whatever else the caller passed.
    qint32 f = flags & ~(OFN_ENABLEHOOK | OFN_ENABLETEMPLATE);
    if (mustExist)
        f |= OFN_FILEMUSTEXIST;
    if (multiSelect)
        f |= OFN_ALLOWMULTISELECT;
    if (readOnly)
        f |= OFN_READONLY;
    if (hideReadOnly)
        f |= OFN_HIDEREADONLY;
    FileDialogRequest request;
    request.Save = false;
    request.Title = title;
    request.InitialFolder = initialFolder;
    request.DefaultExtension = defaultExtension;
    request.MustExist = mustExist;
    request.MultiSelect = multiSelect;
    request.Owner = owner;
    const bool ok = run(request, fileName, fileTitle, filter, filterIndex, flags, f, -1);
    // The read-only bit can come from the caller's flags as well as from readOnly, and readOnly is
    // only ever raised here.
    if (ok && (flags & OFN_READONLY))
        readOnly = true;
    return ok;
}

bool GravarFicheiro(QString &fileName, QString &fileTitle, bool overwritePrompt, QString &filter, qint32 &filterIndex,
                    const QString &initialFolder, const QString &title, const QString &defaultExtension, QWidget *owner,
                    qint32 &flags)
{
    // The save dialog always hides the read-only box, whatever the caller asks.
    qint32 f = (flags & ~(OFN_ENABLEHOOK | OFN_ENABLETEMPLATE)) | OFN_HIDEREADONLY;
    if (overwritePrompt)
        f |= OFN_OVERWRITEPROMPT;
    FileDialogRequest request;
    request.Save = true;
    request.Title = title;
    request.InitialFolder = initialFolder;
    request.DefaultExtension = defaultExtension;
    request.OverwritePrompt = overwritePrompt;
    request.Owner = owner;
    return run(request, fileName, fileTitle, filter, filterIndex, flags, f, 0);
}

bool EscolheFicheiroCFS(QString &path, QWidget *owner)
{
    if (path.trimmed().isEmpty())
        path = ProgramFolder::Path();
    QString title;
    bool readOnly = false;
    QString filter = QStringLiteral("Configuracao (*.CFS)|*.CFS");
    qint32 index = 1;
    qint32 flags = FlagsCFS;
    const bool ok = AbrirFicheiro(path, title, true, false, readOnly, false, filter, index, QString(),
                                  QStringLiteral("Importar Configuracao "), QStringLiteral("*.CFS"), owner, flags);
    return cutCFS(path, ok);
}

bool GravaFicheiroCFS(QString &path, QWidget *owner)
{
    // The operator's file: it goes to the export folder, as every export does.
    FileDialogRequest request;
    request.Save = true;
    request.Title = QStringLiteral("Exportar para CFS ");
    request.DefaultExtension = QStringLiteral("*.CFS");
    request.OverwritePrompt = true;
    request.Owner = owner;
    QString title;
    QString filter = QStringLiteral("Formato CFS (*.cfs)| *.CFS");
    qint32 index = 1;
    qint32 flags = 0;
    request.FileName = path;
    // Without its export folder there is nowhere the file may go: say why, not a silent cancel.
    if (QString porque; !PreparaEscolhaExportacao(request, &porque)) {
        MostraErro(QStringLiteral("FALHA AO EXPORTAR CONFIGURAÇÃO"), 0, 0, porque);
        path.clear();
        return false;
    }
    // run copies path into request.FileName, so path has to take the prepared name first, or the
    // export folder would be lost.
    path = request.FileName;
    const bool ok = run(request, path, title, filter, index, flags, FlagsCFS | OFN_OVERWRITEPROMPT, 0);
    return cutCFS(path, ok);
}

} // namespace MV2004CommonDlg
