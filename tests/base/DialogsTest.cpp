/*
 * Drives the file-dialog wrappers AbrirFicheiro, GravarFicheiro, EscolheFicheiroCFS and
 * GravaFicheiroCFS through a scripted prompter instead of a real dialog. Each test queues answers
 * on the prompter, or none, which reads as a cancel. It then calls a wrapper and checks two
 * things: the in/out arguments the wrapper rewrites, and the request the prompter received. The
 * CFS tests point ProgramFolder at a temporary directory and set it back to empty at the end,
 * because the program folder is process-wide state that later tests read.
 */
#include "QtPrinters.h"
#include "ScriptedPrompter.h"

#include "base/MV2004CommonDlg.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/RuntimeError.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace MV2004CommonDlg;

namespace {

// A prompter that also keeps the last file request whole.
class FilePrompter : public ScriptedPrompter
{
public:
    // Records the request before delegating, so a test can inspect exactly what the wrapper asked
    // for while the base class still hands back the scripted answer.
    FileDialogAnswer AskFile(const FileDialogRequest &request) override
    {
        last = request;
        return ScriptedPrompter::AskFile(request);
    }
    // Copy of the most recent request; it stays default-constructed until the first AskFile call.
    FileDialogRequest last;
};

// Builds an accepted answer; index is the filter position the user picked, 1 unless given.
FileDialogAnswer Chosen(const QString &path, int index = 1)
{
    FileDialogAnswer a;
    a.Ok = true;
    a.Path = path;
    a.FilterIndex = index;
    return a;
}

TEST(FileDialogs, OpenAnswersTheChosenFileFilterAndFlags)
{
    FilePrompter prompter;
    prompter.fileAnswers.push_back(Chosen(QStringLiteral("/dados/rel/mapa.rpt"), 2));
    // The filter list mixes a '|' and a ':' separator; the prompter receives it with the ':'
    // turned into '|'.
    QString name = QStringLiteral("proposto.rpt"), title, filter = QStringLiteral("Relatorios|*.rpt|Todos:*.*");
    bool readOnly = true;
    qint32 index = 1, flags = OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_EXPLORER;
    ASSERT_TRUE(AbrirFicheiro(name, title, true, false, readOnly, true, filter, index, QStringLiteral("/dados"),
                              QStringLiteral("Abrir"), QStringLiteral("rpt"), nullptr, flags));
    EXPECT_EQ(name, QStringLiteral("/dados/rel/mapa.rpt"));
    // The title is the file-name part of the chosen path.
    EXPECT_EQ(title, QStringLiteral("mapa.rpt"));
    // On return the filter holds only the pair picked by index 2, description and pattern joined
    // by a NUL, not the whole list.
    EXPECT_EQ(filter, QStringLiteral("Todos") + QChar(0) + QStringLiteral("*.*"));
    EXPECT_EQ(index, 2);
    // The hook and template flags passed in are gone; OFN_EXPLORER stays, and must-exist,
    // read-only and hide-read-only are added.
    EXPECT_EQ(flags, OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_READONLY | OFN_HIDEREADONLY);
    EXPECT_TRUE(readOnly);

    EXPECT_FALSE(prompter.last.Save);
    EXPECT_TRUE(prompter.last.MustExist);
    // The prompter is offered the proposed name as the caller gave it, not the answer's path.
    EXPECT_EQ(prompter.last.FileName, QStringLiteral("proposto.rpt"));
    EXPECT_EQ(prompter.last.Filter, QStringLiteral("Relatorios|*.rpt|Todos|*.*"));
    EXPECT_EQ(prompter.last.InitialFolder, QStringLiteral("/dados"));
    EXPECT_EQ(prompter.last.Title, QStringLiteral("Abrir"));
}

TEST(FileDialogs, CancelledDialogsEmptyEverything)
{
    ScriptedPrompter prompter; // no answer queued: cancelled
    QString name = QStringLiteral("a.txt"), title = QStringLiteral("a"), filter = QStringLiteral("T|*.txt");
    bool readOnly = false;
    qint32 index = 1, flags = OFN_EXPLORER;
    // A cancelled open clears name, title and filter and sets index to -1 and flags to 0, whatever
    // came in.
    EXPECT_FALSE(AbrirFicheiro(name, title, false, false, readOnly, false, filter, index, {}, {}, {}, nullptr, flags));
    EXPECT_TRUE(name.isEmpty() && title.isEmpty() && filter.isEmpty());
    EXPECT_EQ(index, -1);
    EXPECT_EQ(flags, 0);

    name = QStringLiteral("b.txt"), filter = QStringLiteral("T|*.txt"), index = 1, flags = 5;
    // A cancelled save differs from a cancelled open: index becomes 0 rather than -1; the name is
    // still cleared.
    EXPECT_FALSE(GravarFicheiro(name, title, true, filter, index, {}, {}, {}, nullptr, flags));
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(name.isEmpty());
}

TEST(FileDialogs, SaveAddsOverwriteAndHideReadOnly)
{
    FilePrompter prompter;
    prompter.fileAnswers.push_back(Chosen(QStringLiteral("/tmp/out.pdf")));
    QString name, title, filter = QStringLiteral("PDF|*.pdf");
    qint32 index = 1, flags = 0;
    ASSERT_TRUE(GravarFicheiro(name, title, true, filter, index, {}, QStringLiteral("Gravar"), QStringLiteral("pdf"),
                               nullptr, flags));
    // Save adds overwrite-prompt and hide-read-only to flags that start at 0 here.
    EXPECT_EQ(flags, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY);
    EXPECT_TRUE(prompter.last.Save);
    EXPECT_TRUE(prompter.last.OverwritePrompt);
    EXPECT_EQ(filter, QStringLiteral("PDF") + QChar(0) + QStringLiteral("*.pdf"));
}

TEST(FileDialogs, OverlongProposedNameReachesTheCaller)
{
    ScriptedPrompter prompter;
    // A 1025-character proposed name makes the wrapper throw RuntimeError before any prompt is
    // shown, so the prompter records no AskFile call.
    QString name(1025, QLatin1Char('a')), title, filter;
    bool readOnly = false;
    qint32 index = 1, flags = 0;
    EXPECT_THROW(AbrirFicheiro(name, title, false, false, readOnly, false, filter, index, {}, {}, {}, nullptr, flags),
                 RuntimeError);
    EXPECT_EQ(prompter.Count(QStringLiteral("AskFile")), 0);
}

TEST(FileDialogs, CfsDialogsCutTheExtension)
{
    QTemporaryDir home;
    // Gives the blank-path case a known program folder to propose.
    ProgramFolder::SetPath(home.path());
    FilePrompter prompter;
    prompter.fileAnswers.push_back(Chosen(QStringLiteral("/dados/vista1.cfs")));
    QString path;
    EXPECT_TRUE(EscolheFicheiroCFS(path, nullptr));
    // The chosen path comes back without its extension.
    EXPECT_EQ(path, QStringLiteral("/dados/vista1"));
    EXPECT_EQ(prompter.last.FileName, home.path()); // a blank path proposes the program folder
    EXPECT_EQ(prompter.last.Title, QStringLiteral("Importar Configuracao "));
    EXPECT_EQ(prompter.last.Filter, QStringLiteral("Configuracao (*.CFS)|*.CFS"));
    EXPECT_TRUE(prompter.last.MustExist);

    path = QStringLiteral("/dados/vista1");
    // The queue is now empty, so this call reads as a cancel and clears the path.
    EXPECT_FALSE(EscolheFicheiroCFS(path, nullptr)); // cancelled
    EXPECT_TRUE(path.isEmpty());

    prompter.fileAnswers.push_back(Chosen(QStringLiteral("/dados/Export.CFS")));
    path = QStringLiteral("/dados/x");
    EXPECT_TRUE(GravaFicheiroCFS(path, nullptr));
    // The upper-case '.CFS' is cut as the lower-case one was.
    EXPECT_EQ(path, QStringLiteral("/dados/Export"));
    // Unlike the blank path in the import, a non-blank path is proposed as it stands.
    EXPECT_EQ(prompter.last.FileName, QStringLiteral("/dados/x"));
    EXPECT_EQ(prompter.last.Title, QStringLiteral("Exportar para CFS "));
    EXPECT_TRUE(prompter.last.Save && prompter.last.OverwritePrompt);

    // A chosen name without the extension is no CFS file.
    prompter.fileAnswers.push_back(Chosen(QStringLiteral("/dados/semext")));
    path.clear();
    EXPECT_FALSE(GravaFicheiroCFS(path, nullptr));
    // Resets the shared program folder so later tests do not see this temporary path.
    ProgramFolder::SetPath({});
}

TEST(FileDialogs, ACfsExportWithoutItsExportFolderSaysWhyAndAsksNothing)
{
    QTemporaryDir home;
    ProgramFolder::SetPath(home.path());
    // A file where the export folder should be: the folder cannot be made.
    QFile blocker(home.filePath(QStringLiteral("Exportacao")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    FilePrompter prompter;
    // Scripts the answer to the error box the same way file answers are scripted.
    prompter.errorBoxAnswers.push_back(false);
    QString path = QStringLiteral("vista1");
    EXPECT_FALSE(GravaFicheiroCFS(path, nullptr));
    EXPECT_TRUE(path.isEmpty());
    // The failure stops the export before the file dialog, and the path is cleared.
    EXPECT_EQ(prompter.Count(QStringLiteral("AskFile")), 0);
    ASSERT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 1);
    // With no AskFile recorded, the first recorded prompt is the error box.
    EXPECT_EQ(prompter.asked.first().message, QStringLiteral("FALHA AO EXPORTAR CONFIGURAÇÃO"));
    // The detail must name the folder that could not be made; the streamed text shows it if the
    // check fails.
    EXPECT_TRUE(prompter.asked.first().detail.contains(QStringLiteral("Exportacao")))
        << prompter.asked.first().detail.toStdString();
    ProgramFolder::SetPath({});
}

} // namespace
