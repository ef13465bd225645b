/*
 * Checks how clsCtrImp reads a printer control text of KEY=value lines into escape sequences,
 * switches and numbers. LerTexto parses a string directly; it is driven by CasoLinha cases, each
 * holding a checking lambda and the count of invalid-line messages the ScriptedPrompter should
 * record. SequenciaEscape looks a sequence up by its token name. LoadImpressora reads the named
 * file from the program folder, and a number it cannot accept fails the whole load with one
 * message box.
 */
#include "ScriptedPrompter.h"

#include "platform/system/ProgramFolder.h"
#include "textlistings/clsCtrImp.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Builds raw bytes from integer codes, so expectations read like the numeric groups of a control
// line.
QByteArray B(std::initializer_list<int> codes)
{
    QByteArray b;
    for (int c : codes)
        b.append(char(c));
    return b;
}

// One LerTexto case: its gtest name, the control text, and the checks run on the parsed object.
struct CasoLinha
{
    const char *nome;
    const char *texto;
    std::function<void(const clsCtrImp &)> verifica;
    int mensagens = 0; // invalid-line messages expected
};

class LinhasDeConfiguracao : public ::testing::TestWithParam<CasoLinha>
{
};

TEST_P(LinhasDeConfiguracao, SetTheirProperty)
{
    ScriptedPrompter prompter;
    clsCtrImp c;
    // The prompter created above records the messages LerTexto shows, which are then counted by
    // kind.
    ASSERT_TRUE(c.LerTexto(QString::fromUtf8(GetParam().texto)));
    GetParam().verifica(c);
    EXPECT_EQ(prompter.Count(QStringLiteral("TouchMessage")), GetParam().mensagens);
}

const CasoLinha Casos[] = {
    {"empty_file_gives_the_esc_p_defaults", "",
     [](const clsCtrImp &c) {
         // With no lines every key keeps its built-in value; note that ResetOFF starts on while
         // CRLFOFF starts off, and that Printer falls back to printer.txt.
         EXPECT_EQ(c.Reset(), B({27, 64}));
         EXPECT_EQ(c.Condensado(), B({15}));
         EXPECT_EQ(c.FimCondensado(), B({18}));
         EXPECT_EQ(c.Normal(), B({18}));
         EXPECT_EQ(c.SaltoPagina(), B({12}));
         EXPECT_EQ(c.CRLF(), B({10, 13}));
         EXPECT_EQ(c.Topo(), QStringLiteral("0"));
         EXPECT_TRUE(c.FINAL().isEmpty());
         EXPECT_FALSE(c.CRLFOFF());
         EXPECT_TRUE(c.ResetOFF());
         EXPECT_TRUE(c.Printer().endsWith(QStringLiteral("/printer.txt")));
     }},
    {"key_in_lower_case", "reset=027,064",
     [](const clsCtrImp &c) {
         EXPECT_EQ(c.Reset(), B({27, 64}));
     }},
    {"blank_before_the_key_makes_it_unknown", " RESET=001\r\nRESET =002",
     [](const clsCtrImp &c) {
         // Only the exact key before '=' counts: a blank before the key or before '=' leaves RESET
         // at its default, with no message.
         EXPECT_EQ(c.Reset(), B({27, 64}));
     }},
    {"empty_sequence_replaces_the_default", "RESET=", [](const clsCtrImp &c) { EXPECT_TRUE(c.Reset().isEmpty()); }},
    {"semicolon_separator", "COND=027;064",
     [](const clsCtrImp &c) {
         EXPECT_EQ(c.Condensado(), B({27, 64}));
     }},
    {"no_separator", "COND=027064",
     [](const clsCtrImp &c) {
         // Groups are three digits wide, so 027064 splits into the same two bytes as 027,064.
         EXPECT_EQ(c.Condensado(), B({27, 64}));
     }},
    {"groups_without_leading_zeros", "COND=27,64",
     [](const clsCtrImp &c) {
         // Groups written without leading zeros do not give 27 and 64; the bytes pinned here are
         // 27 and 4.
         EXPECT_EQ(c.Condensado(), B({27, 4}));
     }},
    {"two_trailing_blanks_add_a_zero", "COND=027,064  ",
     [](const clsCtrImp &c) {
         // Two trailing blanks add a third group, a zero byte.
         EXPECT_EQ(c.Condensado(), B({27, 64, 0}));
     }},
    {"group_above_255_is_erro_and_reading_goes_on", "COND=027,256\r\nNORMAL=020",
     [](const clsCtrImp &c) {
         // A group above 255 turns the whole sequence into the literal ERRO and shows one
         // invalid-line message, yet the later NORMAL line is still read.
         EXPECT_EQ(c.Condensado(), QByteArrayLiteral("ERRO"));
         EXPECT_EQ(c.Normal(), B({20}));
     },
     1},
    {"cmd_is_trimmed", "CMD=   /usr/bin/lp -d fila   ",
     [](const clsCtrImp &c) { EXPECT_EQ(c.Comando(), QStringLiteral("/usr/bin/lp -d fila")); }},
    {"printer_keeps_its_blank", "PRINTER= saida.txt",
     [](const clsCtrImp &c) { EXPECT_EQ(c.Printer(), QStringLiteral(" saida.txt")); }},
    {"switch_one_is_on", "CANCELMSG=1", [](const clsCtrImp &c) { EXPECT_TRUE(c.CancelMsg()); }},
    {"switch_zero_one_is_on", "CANCELMSG=01", [](const clsCtrImp &c) { EXPECT_TRUE(c.CancelMsg()); }},
    {"switch_two_is_off", "CANCELMSG=2", [](const clsCtrImp &c) { EXPECT_FALSE(c.CancelMsg()); }},
    {"switch_s_is_off", "CANCELMSG=S", [](const clsCtrImp &c) { EXPECT_FALSE(c.CancelMsg()); }},
    {"drawer_as_text", "GAVETA=#abc",
     [](const clsCtrImp &c) {
         // A value that starts with '#' is kept as text without the '#' and marks the drawer as
         // external; the token lookup returns those same bytes.
         EXPECT_EQ(c.Gaveta(), QByteArrayLiteral("abc"));
         EXPECT_TRUE(c.GavetaExterna());
         EXPECT_EQ(c.SequenciaEscape(QStringLiteral("GAVETA")), QByteArrayLiteral("abc"));
     }},
    {"drawer_as_codes", "GAVETA=027,112",
     [](const clsCtrImp &c) {
         EXPECT_EQ(c.Gaveta(), B({27, 112}));
         EXPECT_FALSE(c.GavetaExterna());
     }},
    {"topo_and_final_as_numbers", "TOPO=3\r\nFINAL=abc",
     [](const clsCtrImp &c) {
         EXPECT_EQ(c.Topo(), QStringLiteral("3"));
         // TOPO keeps its number as text, while a FINAL that is no number reads as "0".
         EXPECT_EQ(c.FINAL(), QStringLiteral("0"));
     }},
    {"crlf_and_lfcr_are_one_key", "CRLF=013\r\nLFCR=010", [](const clsCtrImp &c) { EXPECT_EQ(c.CRLF(), B({10})); }},
    {"key_twice_keeps_the_last", "BOLD=001\r\nBOLD=002", [](const clsCtrImp &c) { EXPECT_EQ(c.Bold(), B({2})); }},
    {"value_keeps_further_equals", "PRINTER=a=b.txt",
     [](const clsCtrImp &c) { EXPECT_EQ(c.Printer(), QStringLiteral("a=b.txt")); }},
    {"lf_only_file_reads_like_crlf", "COND=001\nNORMAL=002\nESP3=003\n",
     [](const clsCtrImp &c) {
         EXPECT_EQ(c.Condensado(), B({1}));
         EXPECT_EQ(c.Normal(), B({2}));
         // Lines ending in a bare LF read the same as CRLF ones.
         EXPECT_EQ(c.Especial(3), B({3}));
     }},
    {"special_sequences_by_number", "ESP1=001\r\nESP20=020\r\nESP21=021\r\nESP01=099",
     [](const clsCtrImp &c) {
         // ESP numbers run from 1 to 20, so ESP21 is dropped; and since ESP01=099 comes last yet
         // Especial(1) stays 1, a zero-padded key in the file does not address ESP1.
         EXPECT_EQ(c.Especial(1), B({1}));
         EXPECT_EQ(c.Especial(20), B({20}));
     }},
    {"comment_lines_are_ignored", "# RESET=001\r\nsem igual",
     [](const clsCtrImp &c) {
         // Lines starting with '#', and lines without '=', are skipped without any message.
         EXPECT_EQ(c.Reset(), B({27, 64}));
     }},
};

// Each instance takes its case's nome, so a failure names the rule it broke.
INSTANTIATE_TEST_SUITE_P(Ficheiro, LinhasDeConfiguracao, ::testing::ValuesIn(Casos),
                         [](const ::testing::TestParamInfo<CasoLinha> &i) { return std::string(i.param.nome); });

TEST(SequenciaEscape, LooksUpByTokenName)
{
    clsCtrImp c;
    // Three sequences are loaded; every other name in the table below resolves to a default or to
    // nothing.
    ASSERT_TRUE(c.LerTexto(QStringLiteral("ESP3=003\r\nESPP=044\r\nCORTE=029")));
    // The lookup trims names and ignores case for fixed keys like COND, accepts leading zeros or a
    // blank inside an ESP number, and treats LFCR as CRLF; ESPP matches only in exact upper case
    // with no trailing blank, and ESP0, ESP21, unknown names and the empty name give an empty
    // sequence.
    struct
    {
        const char *nome;
        QByteArray esperado;
    } casos[] = {
        {"ESP3", B({3})},   {"esp3", B({3})},  {"ESP03", B({3})},   {"ESP 3", B({3})}, {"ESP0", {}},
        {"ESP21", {}},      {"ESP", {}},       {"ESPN", {}},        {"ESPP", B({44})}, {"espp", {}},
        {"ESPP ", {}},      {"cond", B({15})}, {" COND ", B({15})}, {"XYZ", {}},       {"LFCR", B({10, 13})},
        {"CORTE", B({29})}, {"", {}},
    };
    for (const auto &caso : casos)
        EXPECT_EQ(c.SequenciaEscape(QString::fromUtf8(caso.nome)), caso.esperado) << caso.nome;
}

TEST(LoadImpressora, NegativeEsqFailsTheLoadWithTheBox)
{
    ScriptedPrompter prompter;
    // The name is given without extension; the file read is esq.txt in the program folder.
    QFile f(ProgramFolder::File(QStringLiteral("esq.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("COND=001\r\nESQ=-1\r\nNORMAL=002\r\n");
    f.close();
    clsCtrImp c;
    // A negative ESQ fails the load: the COND before it is kept, the NORMAL after it is never
    // read, and a single box is shown.
    EXPECT_FALSE(c.LoadImpressora(QStringLiteral("esq")));
    EXPECT_EQ(c.Condensado(), B({1}));
    EXPECT_EQ(c.Normal(), B({18}));
    EXPECT_EQ(prompter.Messages(), QStringList {QStringLiteral("Impressora sem configurações.")});
}

TEST(LoadImpressora, ANumberBeyondWhatAPrinterTakesFailsTheLoadWithTheBox)
{
    struct Caso
    {
        const char *linha;
        bool carrega;
        int margem; // blanks of the loaded margin
    };
    // ESQ must lie between 0 and 32767 and becomes that many blanks of margin; TOPO and FINAL fail
    // on values that do not fit in 16 signed bits, so FINAL=-3 loads but TOPO=-40000 does not, and
    // neither sets the margin.
    const Caso casos[] = {
        {"ESQ=2000000000", false, 0}, {"ESQ=32768", false, 0},   {"ESQ=1E300", false, 0},
        {"ESQ=32767", true, 32767},   {"ESQ=136", true, 136},    {"TOPO=2000000000", false, 0},
        {"FINAL=32768", false, 0},    {"TOPO=-40000", false, 0}, {"FINAL=1E400", false, 0},
        {"TOPO=32767", true, 0},      {"FINAL=-3", true, 0},
    };
    for (const Caso &caso : casos) {
        // A new prompter and a new object in each round keep the messages and settings of one case
        // apart from the next.
        ScriptedPrompter prompter;
        QFile f(ProgramFolder::File(QStringLiteral("numeros.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(caso.linha) + "\r\nNORMAL=002\r\n");
        f.close();
        clsCtrImp c;
        EXPECT_EQ(c.LoadImpressora(QStringLiteral("numeros")), caso.carrega) << caso.linha;
        EXPECT_EQ(c.MargemEsq(), QString(caso.margem, u' ')) << caso.linha;
        if (caso.carrega) {
            EXPECT_EQ(c.Normal(), B({2}));
            EXPECT_TRUE(prompter.asked.isEmpty());
        } else {
            // The line after the failing one is left unread, so NORMAL keeps its default.
            EXPECT_EQ(c.Normal(), B({18})) << "the lines after the failing one are not read";
            EXPECT_EQ(prompter.Messages(), QStringList {QStringLiteral("Impressora sem configurações.")}) << caso.linha;
        }
    }
}

TEST(LoadImpressora, MissingFileFailsAndLoadingAgainRestoresTheDefaults)
{
    ScriptedPrompter prompter;
    clsCtrImp c;
    ASSERT_TRUE(c.LerTexto(QStringLiteral("COND=001")));
    // An empty name fails with one error box, and the failed load first restores the defaults:
    // COND drops the 001 read just before.
    EXPECT_FALSE(c.LoadImpressora(QString()));
    EXPECT_EQ(c.Condensado(), B({15}));
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 1);
}

} // namespace
