/*
 * Checks that the listing editor model ModeloEditorMapas reads a listing file into its fields and
 * writes it back without losing entries. A first save after a read keeps every tagged line, and
 * reading that save and saving again gives identical bytes. The clock is pinned in each test so
 * the two saves compare byte for byte, whatever they take from it. An empty model round-trips the
 * same way, a printer control name with a folder in it is refused before any file is written, and
 * total lists renumber after a deletion.
 */
#include "platform/system/Clock.h"
#include "platform/system/ProgramFolder.h"
#include "textlistings/ModeloEditorMapas.h"

#include <QFile>
#include <QStringDecoder>

#include <gtest/gtest.h>

namespace {

QByteArray Ler(const QString &caminho)
{
    QFile f(caminho);
    // A file that cannot be opened reads as empty bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class EditorFicheiro : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The clock is pinned so two saves made at different moments compare byte for byte,
        // whatever they take from it.
        Clock::SetSource([] { return QDateTime(QDate(2026, 3, 4), QTime(9, 5, 7)); });
    }
    // Clears the pinned source again after each test.
    void TearDown() override { Clock::SetSource({}); }
};

// The guillemets are single raw bytes, matching the windows-1252 decoding used on the saved file
// below.
const char *const Original = "#PT:Etiqueta\r\n#PN:3\r\n#PV:1.2\r\n#AI:1\r\n#PI:impeti\r\n"
                             "#SL:SELECT A,\r\n#SL:  B FROM T\r\n#SL:\r\n"
                             "#C0:\xAB[RESET]\xBB"
                             "cab\r\n#C1:nivel um\r\n#C2:nivel dois\r\n#C0:\r\n"
                             "#H1:A\r\n#TT:B\r\n#T2:B\r\n#T2:A\r\n#T2:C\r\n"
                             "#G1:grupo\r\n#L0:det \xABS:A:E:5\xBB\r\n#L5:cinco\r\n#L9:nove\r\n#L2:dois\r\n"
                             "#R0:rod\r\n#R1:r1\r\n#R2:r2\r\n#F3:fim3\r\n#F3:\r\n";

TEST_F(EditorFicheiro, CarriesEveryEntryAndSavesTheSameFileTwice)
{
    const QString origem = ProgramFolder::File(QStringLiteral("origem.txt"));
    {
        QFile f(origem);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Original);
    }
    ModeloEditorMapas m;
    ASSERT_TRUE(m.LerFicheiro(origem));
    // #AI:1 in the file sets EcrFlag.
    EXPECT_TRUE(m.EcrFlag);
    // Consecutive #SL lines are joined with CRLF, and the empty third one only adds the last line
    // end.
    EXPECT_EQ(m.EcrSQL, QStringLiteral("SELECT A,\r\n  B FROM T\r\n"));
    // The two #C0 lines are joined; the second is empty, so the level-0 header ends with a single
    // CRLF.
    EXPECT_EQ(m.EditCab[0], QString::fromUtf8("«[RESET]»cab\r\n"));
    // Level-2 totals are numbered T01, T02, T03 in file order, each followed by its field name.
    EXPECT_EQ(m.EditTot[2], (QStringList {QStringLiteral("T01-B"), QStringLiteral("T02-A"), QStringLiteral("T03-C")}));
    EXPECT_EQ(m.EditRoda[3], QStringLiteral("fim3\r\n"));
    // No printer control file yet: the area keeps the default text.
    EXPECT_EQ(m.EditImpressora, ModeloEditorMapas::ImpressoraDefeito());

    const QString primeira = ProgramFolder::File(QStringLiteral("primeira.txt"));
    // Saving also writes the printer control file impeti.txt named by #PI, holding the default
    // text.
    ASSERT_TRUE(m.GravarFicheiro(primeira));
    QStringDecoder dec("windows-1252");
    const QString texto = dec(Ler(primeira));
    // Each entry must come back, including the empty lines whose place matters: the blank #SL, the
    // second #C0 and the trailing #F3.
    for (const char *entrada : {"#PV:1.2", "#C1:nivel um", "#C2:nivel dois", "#L5:cinco", "#L9:nove", "#R1:r1",
                                "#R2:r2", "#SL:  B FROM T\r\n#SL:\r\n#", "#C0:\r\n#C1", "#F3:\r\n", "#T2:C"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(entrada))) << entrada;
    // Three #SL lines come back: two with text and the empty one.
    EXPECT_EQ(texto.count(QStringLiteral("#SL:")), 3);
    EXPECT_EQ(Ler(ProgramFolder::File(QStringLiteral("impeti.txt"))),
              ModeloEditorMapas::ImpressoraDefeito().toLatin1());

    ModeloEditorMapas outro;
    ASSERT_TRUE(outro.LerFicheiro(primeira));
    const QString segunda = ProgramFolder::File(QStringLiteral("segunda.txt"));
    ASSERT_TRUE(outro.GravarFicheiro(segunda));
    // A save of a read save equals the first save byte for byte.
    EXPECT_EQ(Ler(segunda), Ler(primeira));
}

TEST_F(EditorFicheiro, EmptyListingWritesOneSqlLineAndStaysStable)
{
    ModeloEditorMapas m;
    m.Limpar();
    const QString a = ProgramFolder::File(QStringLiteral("a.txt"));
    ASSERT_TRUE(m.GravarFicheiro(a));
    // Even with no SQL at all the save writes exactly one #SL line.
    EXPECT_EQ(QString::fromLatin1(Ler(a)).count(QStringLiteral("#SL:")), 1);
    ModeloEditorMapas lido;
    ASSERT_TRUE(lido.LerFicheiro(a));
    const QString b = ProgramFolder::File(QStringLiteral("b.txt"));
    ASSERT_TRUE(lido.GravarFicheiro(b));
    EXPECT_EQ(Ler(b), Ler(a));
}

TEST_F(EditorFicheiro, RefusesAPrinterControlNameWithAFolder)
{
    ModeloEditorMapas m;
    m.Limpar();
    m.EcrImp = QStringLiteral("../fora");
    QString porque;
    // The reason names the refused value, and no listing file is created.
    EXPECT_FALSE(m.GravarFicheiro(ProgramFolder::File(QStringLiteral("c.txt")), &porque));
    EXPECT_TRUE(porque.contains(QStringLiteral("../fora")));
    EXPECT_FALSE(QFile::exists(ProgramFolder::File(QStringLiteral("c.txt"))));
}

TEST(TotaisEditor, RenumberAfterADeletion)
{
    QStringList l {QStringLiteral("T01-A"), QStringLiteral("T03-C")};
    // Renumerar rewrites the numbers in list order and keeps the text after the dash.
    ModeloEditorMapas::Renumerar(l);
    EXPECT_EQ(l, (QStringList {QStringLiteral("T01-A"), QStringLiteral("T02-C")}));
}

} // namespace
