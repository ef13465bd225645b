/*
 * Checks how clsCfgVorta reads and writes the station settings file CFGVORTA.txt. The reading
 * tests are driven by a table: each ReadCase writes its raw bytes into a temporary folder,
 * LoadCfgRecolha reads them, and the case's check compares the getters, while a ScriptedPrompter
 * records any error box. The failure tests put an overflowing number, a folder, a fifo or a link
 * where the file should be, and each expects exactly one error box. The writing tests fill every
 * setting through full(), compare the bytes written with a golden file, read them back with
 * expectSameSettings, and check that a refused write leaves the previous file as it was.
 */
#include "QtPrinters.h"
#include "DiskFault.h"
#include "ScriptedPrompter.h"

#include "platform/system/Clock.h"
#include "platform/system/ProgramFolder.h"
#include "terminal/clsCfgVorta.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace {

// Default of colour slot 2, and what a colour written as -2147483643 reads as: the cast keeps the
// bits of the unsigned pattern, so the value is negative (-2147483648 + 5).
constexpr qint32 JanelaFundo = static_cast<qint32>(0x80000005u);
// Text colour that slot 17 keeps when its TCR17 line is skipped.
constexpr qint32 BotaoTexto = static_cast<qint32>(0x80000012u);

// Gives an empty array when the file cannot be opened, so a missing golden file is caught by the
// isEmpty assertion and not compared as text.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper returns only from the helper: the failure is recorded, but the
// calling test goes on.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QString goldenFolder()
{
    // A macro naming the folder that holds CFGVORTA-full.txt.
    return QStringLiteral(VORTA_TERMINAL_TEST_DATA);
}

// --- Reading: one row per file, checked against the values read -------------------------------

struct ReadCase
{
    const char *name;
    QByteArray file; // raw bytes, as found on disk
    std::function<void(const clsCfgVorta &)> check;
};

// Found by gtest through argument-dependent lookup, so a case is shown by its name and not as a
// dump of its bytes.
void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << c.name;
}

// The error box logs into the program folder: keep it in a folder of the test's own.
class ProgramFolderGuard
{
public:
    // The destructor hands ProgramFolder an empty path again, so later tests do not log into a
    // folder that is about to be deleted.
    ProgramFolderGuard() { ProgramFolder::SetPath(m_dir.path()); }
    ~ProgramFolderGuard() { ProgramFolder::SetPath({}); }

private:
    QTemporaryDir m_dir;
};

// Each case gets a fresh temporary folder and a program folder of its own, and both are removed
// when the case ends.
class CfgVortaRead : public ::testing::TestWithParam<ReadCase>
{
protected:
    ProgramFolderGuard folder;
    QTemporaryDir dir;
};

TEST_P(CfgVortaRead, GivesTheValues)
{
    const ReadCase &c = GetParam();
    writeAll(QDir(dir.path()).filePath(QStringLiteral("CFGVORTA.txt")), c.file);
    // Made before the read. The check below expects it to be asked nothing, so every row must
    // parse without an error box.
    ScriptedPrompter prompter;
    clsCfgVorta cfg;
    // 99 differs from every expected station number, so a row that sets no POST must read back 0,
    // which shows the load reset it.
    cfg.setNumeroPosto(99); // the reader starts from the defaults
    EXPECT_TRUE(cfg.LoadCfgRecolha(dir.path()));
    EXPECT_EQ(prompter.asked.size(), 0) << prompter.Messages().join(u'|').toStdString();
    c.check(cfg);
}

// Each row's name also names its test instance, so every name must be unique and made of letters,
// digits and underscores.
const ReadCase readCases[] = {
    {"only_POST_gives_the_number_and_defaults_elsewhere", "POST=12\r\n",
     [](const clsCfgVorta &c) {
         EXPECT_EQ(c.NumeroPosto(), 12);
         EXPECT_EQ(c.NumLocais(), 0);
         EXPECT_EQ(c.DiasVisiveis(), 10);
         EXPECT_TRUE(c.AutoImp());
         EXPECT_TRUE(c.AutoImpGemeo());
         EXPECT_FALSE(c.Expedicao());
         EXPECT_EQ(c.Cor(1), 0x0000FFFF);
         EXPECT_EQ(c.TamanhoEC(), 0);
     }},
    {"lower_case_key_with_blanks_around_the_line", "   post=7   \r\n",
     [](const clsCfgVorta &c) { EXPECT_EQ(c.NumeroPosto(), 7); }},
    {"blank_before_the_equals_sign_matches_no_key", "POST = 7\r\nPOST =8\r\n",
     [](const clsCfgVorta &c) { EXPECT_EQ(c.NumeroPosto(), 0); }},
    {"comments_short_lines_and_lines_without_equals_are_skipped", "#POST=7\r\nP=1\r\nWPTX\r\n\r\n# x=1\r\n",
     [](const clsCfgVorta &c) {
         EXPECT_EQ(c.NumeroPosto(), 0);
         EXPECT_EQ(c.NumLocais(), 0);
     }},
    {"station_codes_append_in_order_with_repeats", "WPT=A\r\nWPT=B\r\nWPT=A\r\n",
     [](const clsCfgVorta &c) {
         // Three lines give three entries, repeats kept. GetWPT counts from 1, so index 4 is past
         // the end and gives an empty string.
         EXPECT_EQ(c.NumLocais(), 3);
         EXPECT_EQ(c.LoadLista(), (QStringList {"A", "B", "A"}));
         EXPECT_EQ(c.GetWPT(3), QStringLiteral("A"));
         EXPECT_EQ(c.GetWPT(4), QString());
     }},
    {"a_repeated_key_keeps_its_last_value", "POST=3\r\nMODP=first\r\nPOST=4\r\nMODP=second\r\n",
     [](const clsCfgVorta &c) {
         EXPECT_EQ(c.NumeroPosto(), 4);
         EXPECT_EQ(c.ModeloPecas(), QStringLiteral("second"));
     }},
    {"switch_is_on_only_for_the_number_one",
     "IMPA=0\r\nIMPG=-1\r\nPVIS=1\r\nIMPL=1.0\r\nFILL=\r\nEXPP=yes\r\nMENU= 1\r\nGRUP=2\r\nJUNT=1abc\r\n",
     [](const clsCfgVorta &c) {
         // A switch is on when its value reads as the number 1: "1.0", " 1" and "1abc" do, while
         // "0", "-1", "2", "yes" and an empty value do not.
         EXPECT_FALSE(c.AutoImp());
         EXPECT_FALSE(c.AutoImpGemeo());
         EXPECT_TRUE(c.PersonalizaVistas());
         EXPECT_TRUE(c.ImpLista());
         EXPECT_FALSE(c.FiltraLista());
         EXPECT_FALSE(c.Expedicao());
         EXPECT_TRUE(c.MenuOutros());
         EXPECT_FALSE(c.MostraGrupo());
         EXPECT_TRUE(c.JuntaPostoLinha());
     }},
    {"colour_slot_above_the_version_is_skipped_until_VERS", "COR16=255\r\nTCR17=1\r\nVERS=18\r\nCOR18=65280\r\n",
     [](const clsCfgVorta &c) {
         // COR16 and TCR17 come before VERS=18 and are skipped, so Cor(16) does not take COR16's
         // 255 and TextoCor(17) keeps BotaoTexto; COR18, after VERS, is stored.
         EXPECT_EQ(c.Cor(16), 0x0000FF00);
         EXPECT_EQ(c.TextoCor(17), BotaoTexto);
         EXPECT_EQ(c.Cor(18), 0x0000FF00);
     }},
    {"colour_slot_after_VERS_18_is_read", "VERS=18\r\nCOR16=255\r\n",
     [](const clsCfgVorta &c) { EXPECT_EQ(c.Cor(16), 0x000000FF); }},
    {"colour_slot_numbers_read_as_numbers", "COR05=1\r\ntcr5=2\r\nCOR 7=3\r\nCOR15=4\r\n",
     [](const clsCfgVorta &c) {
         // The slot digits are read as a number, so "05" and "5" name the same slot and "COR 7"
         // reaches slot 7. Keys match whatever their case ("tcr5").
         EXPECT_EQ(c.Cor(5), 1);
         EXPECT_EQ(c.TextoCor(5), 2);
         EXPECT_EQ(c.Cor(7), 3);
         EXPECT_EQ(c.Cor(15), 4);
     }},
    {"slot_zero_no_number_and_beyond_18_store_into_slot_1",
     "COR00=255\r\nCORX=256\r\nTCR=7\r\nVERS=20\r\nCOR19=257\r\n",
     [](const clsCfgVorta &c) {
         // COR00, CORX, TCR and COR19 all land in slot 1, and the last of them, COR19=257, wins.
         // Slot 2 keeps JanelaFundo.
         EXPECT_EQ(c.Cor(1), 257);
         EXPECT_EQ(c.TextoCor(1), 7);
         EXPECT_EQ(c.Cor(2), JanelaFundo);
     }},
    {"system_colours_are_negative_decimals", "COR02=-2147483634\r\nTCR02=-2147483643\r\nCOR03=&H80000005\r\n",
     [](const clsCfgVorta &c) {
         // -2147483634 is -2147483648 + 14, which as qint32 is 0x8000000E. The &H form is read as
         // hexadecimal too.
         EXPECT_EQ(c.Cor(2), static_cast<qint32>(0x8000000Eu));
         EXPECT_EQ(c.TextoCor(2), JanelaFundo);
         EXPECT_EQ(c.Cor(3), JanelaFundo);
     }},
    {"texts_keep_everything_after_the_first_equals", "ESPD=Etiqueta = grande\r\nMODP=  Peca   \r\nMODG=\r\n",
     [](const clsCfgVorta &c) {
         // Everything after the first '=' is kept, later '=' signs included. Leading blanks stay
         // and trailing ones go: "  Peca   " gives "  Peca".
         EXPECT_EQ(c.MapaEspDesign(), QStringLiteral("Etiqueta = grande"));
         EXPECT_EQ(c.ModeloPecas(), QStringLiteral("  Peca"));
         EXPECT_EQ(c.ModeloGemeo(), QString());
     }},
    {"packing_code_is_trimmed", "CODE=   EMB 1   \r\n",
     [](const clsCfgVorta &c) { EXPECT_EQ(c.EmbalagemPosto(), QStringLiteral("EMB 1")); }},
    {"numbers_read_like_the_system_reads_text",
     "POST=12.5\r\nTIME=13.5\r\nDIAV= 1 234x\r\nESPV=&H10\r\nENCM=abc\r\nGRPM=-7\r\nESPN=2.4e3\r\n",
     [](const clsCfgVorta &c) {
         EXPECT_EQ(c.NumeroPosto(), 12); // halves go to the even number
         // 13.5 gives 14 and 12.5 gives 12. " 1 234x" drops the inner blank and stops at x, giving
         // 1234. &H10 gives 16, "abc" gives 0 and 2.4e3 gives 2400.
         EXPECT_EQ(c.TempoRefresh(), 14);
         EXPECT_EQ(c.DiasVisiveis(), 1234);
         EXPECT_EQ(c.MapaVistas(), 16);
         EXPECT_EQ(c.MapaEncomenda(), 0);
         EXPECT_EQ(c.MapaGrupo(), -7);
         EXPECT_EQ(c.MapaEspNumero(), 2400);
     }},
    {"listing_lines_append", "MMEC=240010\r\nMMDT=5\r\nMMEC=240011\r\n",
     [](const clsCfgVorta &c) {
         // MMEC and MMDT lines append to separate lists, each counted from 1, whatever lines come
         // between them.
         EXPECT_EQ(c.TamanhoEC(), 2);
         EXPECT_EQ(c.ListagemEC(1), 240010);
         EXPECT_EQ(c.ListagemEC(2), 240011);
         EXPECT_EQ(c.TamanhoDT(), 1);
         EXPECT_EQ(c.ListagemDT(1), 5);
     }},
    {"windows_1252_characters_are_decoded",
     "MODP=Pe\xe7"
     "as \x80 \xbd\r\nWPT=CORTE-\xc7\r\n",
     [](const clsCfgVorta &c) {
         // The bytes are read as Windows-1252: 0x80 gives € here, where Latin-1 would give a
         // control character and the byte alone is not valid UTF-8.
         EXPECT_EQ(c.ModeloPecas(), QStringLiteral("Peças € ½"));
         EXPECT_EQ(c.GetWPT(1), QStringLiteral("CORTE-Ç"));
     }},
    {"line_feed_only_line_ends_are_read", "POST=3\nWPT=A\nMODG=x\n",
     [](const clsCfgVorta &c) {
         EXPECT_EQ(c.NumeroPosto(), 3);
         EXPECT_EQ(c.GetWPT(1), QStringLiteral("A"));
         EXPECT_EQ(c.ModeloGemeo(), QStringLiteral("x"));
     }},
    {"unknown_keys_are_ignored", "FOOB=1\r\nPOSTO=5\r\nWPT1=X\r\n",
     [](const clsCfgVorta &c) {
         // Keys must match whole: FOOB, POSTO and WPT1 set nothing.
         EXPECT_EQ(c.NumeroPosto(), 0);
         EXPECT_EQ(c.NumLocais(), 0);
     }},
};

// The fourth argument names each instance after its case, so a failure reports for example
// Lines/CfgVortaRead.GivesTheValues/packing_code_is_trimmed.
INSTANTIATE_TEST_SUITE_P(Lines, CfgVortaRead, ::testing::ValuesIn(readCases),
                         [](const auto &p) { return std::string(p.param.name); });

// --- Reading failures --------------------------------------------------------------------------

TEST(CfgVortaReadFailure, MissingFileKeepsTheDefaultsSilently)
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    clsCfgVorta cfg;
    // A missing file is not an error: the load returns true, asks nothing, and the station number
    // stays 0.
    EXPECT_TRUE(cfg.LoadCfgRecolha(dir.path()));
    EXPECT_TRUE(prompter.asked.isEmpty());
    EXPECT_EQ(cfg.NumeroPosto(), 0);
}

TEST(CfgVortaReadFailure, OutOfRangeNumberStopsTheReadAndKeepsWhatCameBefore)
{
    ProgramFolderGuard folder;
    struct Case
    {
        const char *file;
        qint32 numeroPosto;
    };
    // Each file holds one value outside its field's range: VERS=40000, one past the largest
    // qint32, 4294967295, and 1E400. The read stops there, keeps what came before, and never
    // reaches MODP.
    const Case cases[] = {
        {"POST=5\r\nVERS=40000\r\nMODP=after\r\n", 5},
        {"POST=2147483648\r\nMODP=after\r\n", 0},
        {"POST=6\r\nCOR01=4294967295\r\nMODP=after\r\n", 6},
        {"POST=7\r\nMMEC=1E400\r\nMODP=after\r\n", 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        QTemporaryDir dir;
        writeAll(QDir(dir.path()).filePath(QStringLiteral("CFGVORTA.txt")), c.file);
        ScriptedPrompter prompter;
        clsCfgVorta cfg;
        EXPECT_FALSE(cfg.LoadCfgRecolha(dir.path()));
        ASSERT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 1);
        EXPECT_EQ(prompter.asked.first().message,
                  QStringLiteral("FALHA AO CARREGAR CONFIGURAÇÕES DO FICHEIRO: CfgVorta.txt"));
        EXPECT_EQ(prompter.asked.first().code, 6); // overflow
        EXPECT_EQ(cfg.NumeroPosto(), c.numeroPosto);
        EXPECT_EQ(cfg.ModeloPecas(), QString());
    }
}

TEST(CfgVortaReadFailure, UnreadableFileIsReported)
{
    ProgramFolderGuard folder;
    QTemporaryDir dir;
    // A folder under the file's name cannot be read as a file, so the load returns false with one
    // error box.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("CFGVORTA.txt")));
    ScriptedPrompter prompter;
    clsCfgVorta cfg;
    EXPECT_FALSE(cfg.LoadCfgRecolha(dir.path()));
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 1);
}

TEST(CfgVortaReadFailure, AFifoOrADeviceIsRefusedByNameWithoutWaitingOrReading)
{
    ProgramFolderGuard folder;
    // Opening a fifo blocks until a writer appears, and /dev/zero never ends. Each must be refused
    // by its path, before any read.
    const std::function<bool(const QString &)> intrusos[] = {
        [](const QString &p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; },
        [](const QString &p) { return QFile::link(QStringLiteral("/dev/zero"), p); },
    };
    for (const auto &cria : intrusos) {
        QTemporaryDir dir;
        const QString caminho = QDir(dir.path()).filePath(QStringLiteral("CFGVORTA.txt"));
        ASSERT_TRUE(cria(caminho));
        ScriptedPrompter prompter;
        clsCfgVorta cfg;
        EXPECT_FALSE(cfg.LoadCfgRecolha(dir.path()));
        ASSERT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 1);
        // The detail starts with the full path and a colon, so the box names the file that was
        // refused.
        EXPECT_TRUE(prompter.asked.first().detail.startsWith(caminho + QStringLiteral(": ")))
            << prompter.asked.first().detail.toStdString();
    }
}

TEST(CfgVortaReadFailure, ProgramFolderIsTheDefaultPlace)
{
    QTemporaryDir dir;
    // Set by hand and reset right after the load, so the following tests do not read from this
    // folder.
    ProgramFolder::SetPath(dir.path());
    writeAll(QDir(dir.path()).filePath(QStringLiteral("CFGVORTA.txt")), "POST=21\r\n");
    clsCfgVorta cfg;
    // Without a folder argument the load reads from ProgramFolder::Path().
    cfg.LoadCfgRecolha();
    ProgramFolder::SetPath({});
    EXPECT_EQ(cfg.NumeroPosto(), 21);
}

// --- Writing -----------------------------------------------------------------------------------

class CfgVortaWrite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fixed clock, so whatever the writer takes from Clock is the same on every run and the
        // golden comparison can hold.
        Clock::SetSource([] { return QDateTime(QDate(2024, 12, 31), QTime(13, 5, 9)); });
    }
    void TearDown() override { Clock::SetSource({}); }

    ProgramFolderGuard folder;
    // Every setting away from its default, so that a field the writer forgets shows.
    static clsCfgVorta full()
    {
        clsCfgVorta c;
        // Stations repeat, slots get slot*1000 and -slot, and the maps take the extremes of
        // qint32, non-ASCII text and an '=' inside a value, so the writer and the reader both meet
        // their edge cases.
        c.SaveLista({QStringLiteral("CORTE"), QStringLiteral("TEMP"), QStringLiteral("CORTE")});
        c.setNumeroPosto(-12);
        c.setExpedicao(true);
        c.setEmbalagemPosto(QStringLiteral("EMBAL"));
        c.setMostraGrupo(true);
        c.setMenuOutros(true);
        c.setJuntaPostoLinha(true);
        c.setPersonalizaVistas(true);
        c.setImpLista(true);
        c.setFiltraLista(true);
        c.setTempoRefresh(5);
        c.setDiasVisiveis(30);
        c.setAutoImp(false);
        c.setAutoImpGemeo(false);
        c.setModeloPecas(QStringLiteral("Peças €"));
        c.setModeloGemeo(QStringLiteral("Gémeo"));
        c.setMapaEncomenda(240010);
        c.setMapaGrupo(240011);
        c.setMapaVistas(2147483647);
        // Spells the smallest qint32 without the literal 2147483648, which does not fit an int.
        c.setMapaEspNumero(-2147483647 - 1);
        c.setMapaEspDesign(QStringLiteral("Etiqueta = grande"));
        for (int slot = 1; slot <= clsCfgVorta::NumCores; ++slot) {
            c.setCor(slot, slot * 1000);
            c.setTextoCor(slot, -slot);
        }
        c.AddMapaEC(240010);
        c.AddMapaEC(7);
        c.AddMapaDT(-3);
        return c;
    }

    // Listing sizes are compared with ASSERT, so the loops never index past the shorter list.
    static void expectSameSettings(const clsCfgVorta &a, const clsCfgVorta &b)
    {
        EXPECT_EQ(a.LoadLista(), b.LoadLista());
        EXPECT_EQ(a.NumeroPosto(), b.NumeroPosto());
        EXPECT_EQ(a.Expedicao(), b.Expedicao());
        EXPECT_EQ(a.EmbalagemPosto(), b.EmbalagemPosto());
        EXPECT_EQ(a.MostraGrupo(), b.MostraGrupo());
        EXPECT_EQ(a.MenuOutros(), b.MenuOutros());
        EXPECT_EQ(a.JuntaPostoLinha(), b.JuntaPostoLinha());
        EXPECT_EQ(a.PersonalizaVistas(), b.PersonalizaVistas());
        EXPECT_EQ(a.ImpLista(), b.ImpLista());
        EXPECT_EQ(a.FiltraLista(), b.FiltraLista());
        EXPECT_EQ(a.TempoRefresh(), b.TempoRefresh());
        EXPECT_EQ(a.DiasVisiveis(), b.DiasVisiveis());
        EXPECT_EQ(a.AutoImp(), b.AutoImp());
        EXPECT_EQ(a.AutoImpGemeo(), b.AutoImpGemeo());
        EXPECT_EQ(a.ModeloPecas(), b.ModeloPecas());
        EXPECT_EQ(a.ModeloGemeo(), b.ModeloGemeo());
        EXPECT_EQ(a.MapaEncomenda(), b.MapaEncomenda());
        EXPECT_EQ(a.MapaGrupo(), b.MapaGrupo());
        EXPECT_EQ(a.MapaVistas(), b.MapaVistas());
        EXPECT_EQ(a.MapaEspNumero(), b.MapaEspNumero());
        EXPECT_EQ(a.MapaEspDesign(), b.MapaEspDesign());
        for (int slot = 1; slot <= clsCfgVorta::NumCores; ++slot) {
            EXPECT_EQ(a.Cor(slot), b.Cor(slot)) << "slot " << slot;
            EXPECT_EQ(a.TextoCor(slot), b.TextoCor(slot)) << "slot " << slot;
        }
        ASSERT_EQ(a.TamanhoEC(), b.TamanhoEC());
        for (int i = 1; i <= a.TamanhoEC(); ++i)
            EXPECT_EQ(a.ListagemEC(i), b.ListagemEC(i));
        ASSERT_EQ(a.TamanhoDT(), b.TamanhoDT());
        for (int i = 1; i <= a.TamanhoDT(); ++i)
            EXPECT_EQ(a.ListagemDT(i), b.ListagemDT(i));
    }

    QTemporaryDir dir;
};

TEST_F(CfgVortaWrite, WrittenTextMatchesTheGoldenFile)
{
    clsCfgVorta c = full();
    ASSERT_TRUE(c.EscreverCFgRecolha(dir.path()));
    const QByteArray written = readAll(clsCfgVorta::CaminhoFicheiro(dir.path()));
    const QByteArray golden = readAll(QDir(goldenFolder()).filePath(QStringLiteral("CFGVORTA-full.txt")));
    // A missing golden file reads as empty; stopping here keeps the comparison from failing with a
    // bare byte difference.
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(written, golden);
}

TEST_F(CfgVortaWrite, WriteThenReadGivesTheSameObject)
{
    const clsCfgVorta c = full();
    // EscreverCFgRecolha is called on a non-const object, so a copy is written and c stays as it
    // was for the comparison.
    clsCfgVorta writer = c;
    ASSERT_TRUE(writer.EscreverCFgRecolha(dir.path()));
    clsCfgVorta back;
    ASSERT_TRUE(back.LoadCfgRecolha(dir.path()));
    expectSameSettings(c, back);
}

TEST_F(CfgVortaWrite, DefaultObjectWritesNoStationOrListingLines)
{
    clsCfgVorta c;
    ASSERT_TRUE(c.EscreverCFgRecolha(dir.path()));
    // Read as Latin-1 only to search for ASCII keys.
    const QString text = QString::fromLatin1(readAll(clsCfgVorta::CaminhoFicheiro(dir.path())));
    EXPECT_FALSE(text.contains(QStringLiteral("WPT=")));
    EXPECT_FALSE(text.contains(QStringLiteral("MMEC=")));
    EXPECT_FALSE(text.contains(QStringLiteral("MMDT=")));
    // Even a default object writes colour slot 2, as the negative decimal of JanelaFundo.
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nCOR02=-2147483643\r\n")));
    clsCfgVorta back;
    back.LoadCfgRecolha(dir.path());
    expectSameSettings(c, back);
}

TEST_F(CfgVortaWrite, LineBreakInsideAValueCannotAddAKey)
{
    clsCfgVorta c;
    c.setNumeroPosto(3);
    // The breaks inside the value must not start new lines in the file: on reading back, POST
    // stays 3, EXPP stays off, and each break has become a blank ("A  POST=99").
    c.setModeloPecas(QStringLiteral("A\r\nPOST=99"));
    c.setMapaEspDesign(QStringLiteral("x\nEXPP=1"));
    ASSERT_TRUE(c.EscreverCFgRecolha(dir.path()));
    clsCfgVorta back;
    back.LoadCfgRecolha(dir.path());
    EXPECT_EQ(back.NumeroPosto(), 3);
    EXPECT_FALSE(back.Expedicao());
    EXPECT_EQ(back.ModeloPecas(), QStringLiteral("A  POST=99"));
}

TEST_F(CfgVortaWrite, FailedWriteIsReportedAndKeepsTheOldFile)
{
    // The target is a folder: the new file cannot take its place.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("CFGVORTA.txt/keep")));
    ScriptedPrompter prompter;
    clsCfgVorta c = full();
    EXPECT_FALSE(c.EscreverCFgRecolha(dir.path()));
    ASSERT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 1);
    EXPECT_EQ(prompter.asked.first().message, QStringLiteral("Falha ao gravar ficheiro"));
    EXPECT_TRUE(QFileInfo(QDir(dir.path()).filePath(QStringLiteral("CFGVORTA.txt/keep"))).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 0); // no half-written file left

    // A folder that does not exist.
    EXPECT_FALSE(c.EscreverCFgRecolha(QDir(dir.path()).filePath(QStringLiteral("missing"))));
    // The second failure adds a second error box to the same prompter.
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 2);
}

TEST_F(CfgVortaWrite, ReplacesAnExistingFileWhole)
{
    const QString path = clsCfgVorta::CaminhoFicheiro(dir.path());
    // 5000 bytes, longer than the new content, so a write that only overwrote the start would
    // leave x's at the end.
    writeAll(path, QByteArray(5000, 'x'));
    clsCfgVorta c;
    c.setNumeroPosto(4);
    ASSERT_TRUE(c.EscreverCFgRecolha(dir.path()));
    const QByteArray text = readAll(path);
    EXPECT_FALSE(text.contains('x'));
    // The file ends with the ruled line, so nothing of the old content follows it.
    EXPECT_TRUE(text.endsWith("# =============================================\r\n"));
}

// A disk that refuses the write part way (full, or a size limit) leaves the old file
// complete: the terminal never reads station 0 from an empty CFGVORTA.txt.
TEST_F(CfgVortaWrite, AWriteRefusedPartWayKeepsTheOldFileAndSaysWhy)
{
    clsCfgVorta old;
    old.setNumeroPosto(7);
    ASSERT_TRUE(old.EscreverCFgRecolha(dir.path()));
    const QString path = clsCfgVorta::CaminhoFicheiro(dir.path());
    const QByteArray before = readAll(path);
    ScriptedPrompter prompter;
    clsCfgVorta c = full();
    {
        // A size limit of half the old file, held only for this write: the block lifts it before
        // the file is read back.
        FileSizeLimit limit(rlim_t(before.size() / 2));
        EXPECT_FALSE(c.EscreverCFgRecolha(dir.path()));
    }
    EXPECT_EQ(readAll(path), before);
    ASSERT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 1);
    // The detail carries the path and the system's message for the refused write.
    EXPECT_TRUE(prompter.asked.first().detail.contains(path + QStringLiteral(": erro do sistema: File too large")))
        << prompter.asked.first().detail.toStdString();
    clsCfgVorta back;
    ASSERT_TRUE(back.LoadCfgRecolha(dir.path()));
    // 7 is the old value, not full()'s -12, so the half-done write changed nothing.
    EXPECT_EQ(back.NumeroPosto(), 7);
}

} // namespace
