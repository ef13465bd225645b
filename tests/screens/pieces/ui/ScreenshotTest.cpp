/*
 * Opens the piece list, the piece history, the PDF viewer (once with a drawing, once with a file
 * that was never written) and the drawings list at two window sizes, and passes each one through
 * Save. Save shows the screen, runs the glove, caption and grid-cell audits, and collects what
 * they find under the picture's name. SetUp skips every engine but SQLite, sets the global
 * connection text and program folder, calls HandOverOrderThreeAtCorte and makes the user a
 * supervisor; TearDown undoes these. All findings are checked in one assertion at the end, so one
 * run reports every screen's problems.
 */
#include "DemoPieces.h"
#include "GloveAudit.h"
#include "GridAudit.h"
#include "SamplePdf.h"
#include "ScriptedPrompter.h"

#include "base/MVGlobais.h"
#include "config/ClsArkivEditSys.h"
#include "config/ClsArkivTabelas.h"
#include "config/cls2004UserTarvo.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridView.h"
#include "platform/system/ProgramFolder.h"
#include "screens/pieces/ListaPecas.h"
#include "screens/pieces/RegistoPecas.h"
#include "screens/pieces/ui/frmListaDesenhos.h"
#include "screens/pieces/ui/frmListaPecaPeca.h"
#include "screens/pieces/ui/frmPecasEdit.h"
#include "screens/pieces/ui/frmVerPDF.h"
#include "terminal/Principal.h"
#include "terminal/clsCfgVorta.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// The piece screens at the two screen sizes, audited for gloved hands (touch targets of
// 9 mm, captions shown whole, nothing lying over its neighbour); with $VORTA_SCREENSHOT_DIR
// set their pictures are saved there for a person to look at. SQLite only: the screens
// are the same on every engine.
class PieceScreenshots : public DemoPiecesTest
{
protected:
    void SetUp() override
    {
        // Empty when the variable is unset, and then Save audits without writing any picture.
        folder = qEnvironmentVariable("VORTA_SCREENSHOT_DIR");
        // Skips before the base SetUp, so no demo database is built for the other engines.
        if (GetParam() != TestEngine::SQLite)
            GTEST_SKIP() << "the screens are the same on every engine";
        DemoPiecesTest::SetUp();
        // These globals outlive the test, so TearDown clears each of them again.
        TextoLigacao = ConnectionText();
        ProgramFolder::SetPath(Folder());
        HandOverOrderThreeAtCorte();
        UserTarvo().setSupervisor(true);
    }
    void TearDown() override
    {
        // Same test as in SetUp, so nothing is undone for an engine whose setup never ran.
        if (GetParam() != TestEngine::SQLite)
            return;
        UserTarvo().setSupervisor(false);
        ProgramFolder::SetPath({});
        TextoLigacao.clear();
        DemoPiecesTest::TearDown();
    }
    // Each finding is prefixed with the picture's name, so the final check says which screen it
    // came from. A picture that fails to save is only an EXPECT, so the remaining screens are
    // still audited.
    void Save(QWidget &w, const QString &name)
    {
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        // Short wait after exposure so layout and painting settle before the audits measure the
        // widgets.
        QTest::qWait(100);
        QStringList found = GloveAudit(&w) + ClippedCaptions(&w);
        // Grids hidden inside the screen are not audited.
        for (const GridView *g : w.findChildren<GridView *>())
            if (g->isVisibleTo(&w))
                found += RoomLeftBesideCutCells(*g);
        for (const QString &f : found)
            findings << name + QStringLiteral(": ") + f;
        if (!folder.isEmpty()) {
            EXPECT_TRUE(w.grab().save(QDir(folder).filePath(name)));
        }
    }
    QString folder;
    QStringList findings;
    ScriptedPrompter prompter;
};

TEST_P(PieceScreenshots, PieceScreenHistoryDrawingsAndViewer)
{
    // Some work done, so that the states and their colours show.
    {
        // Records work on the first three rows of order 3 at CORTE. Row 0 records its missing
        // quantity, rows 1 and 2 record 2.0, and row 2 passes 0 where the others pass 1. The list
        // then shows several states and their colours.
        ListaPecas::Construir(Db(), Terminal, Request(3, "CORTE"));
        Recordset r = ListaPecas::Ler(Db(), Terminal);
        RegistoPecas registo(Db(), Terminal, ContextoTrabalhoTerminal());
        qint16 estado = 1;
        for (int row : {0, 1, 2}) {
            r.Move(row);
            const LinhaPeca l = LinhaPeca::Ler([&](const QString &c) { return r.Text(c); });
            registo.GravarRegisto(l, row == 0 ? l.EmFalta() : Currency(2.0), row == 2 ? 0 : 1, 0, estado);
        }
    }
    for (const QSize size : {QSize(800, 600), QSize(1280, 1024)}) {
        // For example "800x600", used in every picture name of that size.
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        frmListaPecaPeca screen;
        screen.resize(size);
        screen.Carregar();
        Save(screen, QStringLiteral("frmListaPecaPeca-%1.png").arg(tag));

        frmPecasEdit history(&screen);
        // The history shares the list's connection and opens the piece line of the list's first
        // row.
        history.AdoCn = screen.AdoCn();
        history.TabID = screen.ValorColunaLinha(0, QStringLiteral("IdWPecaLin")).toInt();
        history.Carregar();
        Save(history, QStringLiteral("frmPecasEdit-%1.png").arg(tag));
        history.hide();

        // A three-page sample PDF written into the program folder.
        const QString pdf = SamplePdf::Write(QDir(Folder()).filePath(QStringLiteral("desenho.pdf")), 3);
        frmVerPDF viewer;
        viewer.myFile = pdf;
        viewer.resize(size);
        viewer.Carregar();
        Save(viewer, QStringLiteral("frmVerPDF-%1.png").arg(tag));

        frmVerPDF missing;
        // This file is never written, so the picture shows how the viewer looks without its
        // drawing.
        missing.myFile = QDir(Folder()).filePath(QStringLiteral("DOC_TMP_12.pdf"));
        missing.resize(size);
        missing.Carregar();
        Save(missing, QStringLiteral("frmVerPDF-missing-%1.png").arg(tag));
    }

    // The drawings of the first order's wardrobe at MONT.
    ChooseStation("MONT");
    // The smallest position of order 1 at MONT; the drawings below are attached to it.
    const qint32 line = Db().Scalar(QStringLiteral("SELECT MIN(IdLinha) FROM WorkPeca WHERE IdDoc = ? AND IdWPT = ?"),
                                    {Order(1), Station("MONT")})
                            .toInt();
    // Each drawing gets a bare "%PDF-1.4" body. The wardrobe's goes on the position itself, and
    // each other one on the lowest piece line still without a drawing, so the two land on
    // different lines.
    for (const char *name : {"Roupeiro 2 portas - conjunto", "Lateral esquerda", "Porta"}) {
        const qint32 id = qint32(Db().InsertReturningId(
            QStringLiteral(
                "INSERT INTO ArkivLinha (NomeGLin, ObsGLin, ObjGLin, ZipObjGLin) VALUES (?, 'Rev. A', ?, 0)"),
            {QString::fromUtf8(name), QByteArray("%PDF-1.4")}, QStringLiteral("IdGLin")));
        if (QByteArray(name).startsWith("Roupeiro"))
            Db().Execute(QStringLiteral("UPDATE WorkPeca SET IdGlin = ? WHERE IdLinha = ? AND IdWPT = ?"),
                         {id, line, Station("MONT")});
        else
            Db().Execute(
                QStringLiteral("UPDATE WorkPecaLinha SET IdGlin = ? WHERE IdWPecaLin = (SELECT MIN(L.IdWPecaLin) "
                               "FROM WorkPecaLinha AS L INNER JOIN WorkPeca AS W ON L.IdWPeca = W.IdWPeca "
                               "WHERE W.IdLinha = ? AND W.IdWPT = ? AND L.IdGlin = 0)"),
                {id, line, Station("MONT")});
    }
    ClsArkivEditSys editor;
    editor.setTArkiv(&ArkivTabelas());
    editor.setDirTmp(Folder());
    for (const QSize size : {QSize(800, 600), QSize(1280, 1024)}) {
        frmListaDesenhos list;
        list.ObEditar = &editor;
        list.LinhaID = line;
        // Three quarters of each screen size, e.g. 600x450 and 960x768.
        list.resize(size.width() * 3 / 4, size.height() * 3 / 4);
        list.Carregar();
        Save(list, QStringLiteral("frmListaDesenhos-%1x%2.png").arg(size.width()).arg(size.height()));
    }
    // Joined into one string so a failure prints every finding; none is expected.
    EXPECT_EQ(findings.join(u'\n').toStdString(), std::string());
}

// Only SQLite is instantiated, matching the skip in SetUp.
INSTANTIATE_TEST_SUITE_P(Engines, PieceScreenshots, ::testing::Values(TestEngine::SQLite), EngineParamName);

} // namespace
