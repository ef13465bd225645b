/*
 * End-to-end tests of text listings on each engine. The fixture writes a listing file and its
 * printer control file into the program folder. Imprime loads the listing through cls2004ListaDOS
 * and prints it straight to the output the control file names, and the test then reads that output
 * back together with the boxes ScriptedPrompter recorded. The cases cover groups, totals, line
 * choice, breaks, CUPS queues and lp, the printer command, device and disk failures, and keeping
 * an output off any file but the one named. The clock, print policy, CUPS sender and device root
 * are hooks that TearDown resets.
 */
#include "DiskFault.h"
#include "EngineFixture.h"
#include "Regional.h"
#include "ScriptedPrompter.h"
#include "TestPace.h"

#include "base/SchemaCatalogue.h"
#include "config/ConfigSchema.h"
#include "platform/db/ConnectionString.h"
#include "platform/system/Clock.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/RegularFile.h"
#include "textlistings/SaidaImpressora.h"
#include "textlistings/cls2004ListaDOS.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Ler(const QString &caminho)
{
    QFile f(caminho);
    // A missing file reads as the text <missing>, which no expected output equals.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class Listagem : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        // Adds the configuration tables to the catalogue the dialect uses.
        UseGlobalDialect([](SchemaCatalogue &c) { AddConfigTables(c); });
        Db().Execute(QStringLiteral("CREATE TABLE TL_VENDAS (Id INT, Zona VARCHAR(10), Cliente VARCHAR(10), "
                                    "Valor NUMERIC(19,4), Nome VARCHAR(20), Nivel INT)"));
        // Four rows: zone A with client C1 twice and C2 once, zone B with C3; row 4 has a NULL
        // Nome and Nivel 2, and the levels 0, 1, 0, 2 drive the line-choice test.
        const char *linhas[] = {
            "1, 'A', 'C1', 10.5, 'x1', 0",
            "2, 'A', 'C1', 2, 'x2', 1",
            "3, 'A', 'C2', 1, 'x3', 0",
            "4, 'B', 'C3', 1234.56, NULL, 2",
        };
        for (const char *l : linhas)
            Db().Execute(QStringLiteral("INSERT INTO TL_VENDAS VALUES (") + QString::fromUtf8(l) + QStringLiteral(")"));
        // The pinned clock makes any date or time token print the same on every run.
        Clock::SetSource([] { return QDateTime(QDate(2026, 3, 4), QTime(9, 5, 7)); });
    }
    void TearDown() override
    {
        // Every hook a test may set is cleared here, before the engine fixture tears down, so the
        // next test starts from the defaults.
        Clock::SetSource({});
        PoliticaImpressao::Define({});
        SaidaImpressora::DefineEnvioCups({});
        SaidaImpressora::DefineRaizDispositivos({});
        EngineTest::TearDown();
    }

    void Escreve(const QString &nome, const QString &texto)
    {
        QFile f(QDir(Folder()).filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Files are stored as windows-1252, so « and » are single bytes, like the raw files other
        // tests write.
        QStringEncoder enc("windows-1252");
        f.write(enc(texto));
    }
    // Builds the full path of a name inside the fixture's folder, relative to where outputs are
    // checked.
    QString Saida(const QString &nome) const { return QDir(Folder()).filePath(nome); }

    // Loads and prints the listing with its SQL as written (no prompts).
    void Imprime(const QString &modelo)
    {
        lista.Empresa[0] = QStringLiteral("ACME");
        ASSERT_TRUE(lista.LoadFicheiro(modelo)) << lista.MsgErro().toStdString();
        // Parameters are attached after the load and before the print, which reads them.
        lista.setParametros(&params);
        lista.ImpressaoDirectaListagem(Db());
    }

    ComVirgula pt;
    ScriptedPrompter prompter;
    Cls2004ListaParSql params;
    cls2004ListaDOS lista;
};

// Two group levels (Zona, then Cliente), totals per level and a grand total, a header at level 0
// and a control file with TOPO, FINAL and a COND override; the output must equal the stored
// fixture.prn byte for byte.
const char *const Fixture = "# listagem de teste\r\n"
                            "#PN:7\r\n"
                            "#PT:Vendas por zona\r\n"
                            "#PI:impfix\r\n"
                            "#SL:SELECT Zona, Cliente, Valor, Nome\r\n"
                            "#SL:FROM TL_VENDAS ORDER BY Zona, Cliente, Id\r\n"
                            "#C0:«[RESET]»«[COND]»VENDAS«[3]»«0:E01:E:6»|«0:D01:E:10»«0:H01:E:6»\r\n"
                            "#C1:nunca impressa\r\n"
                            "#H1:Zona\r\n"
                            "#H2:Cliente\r\n"
                            "#G1:Zona «S:Zona:E:4»\r\n"
                            "#G2:  Cliente «S:Cliente:C:5»\r\n"
                            "#L0:    «S:Nome:E:4»«N:Valor:D:10:#,##0.00»«1:T01:D:10»«n:Valor:D:4»\r\n"
                            "#F2:  Sub «2:T01:D:10»\r\n"
                            "#F1:Total zona «1:T01:D:10:#,##0.00»\r\n"
                            "#TT:Valor\r\n"
                            "#T1:Valor\r\n"
                            "#T2:Valor\r\n"
                            "#R0:«[FIMCOND]»Geral «0:T01:D:12»\r\n"
                            "#R0:«0:T01:E:70:E»\r\n"
                            "#R2:nunca impressa\r\n";

TEST_P(Listagem, PrintsTheFixtureByteForByte)
{
    Escreve(QStringLiteral("fixture.txt"), QString::fromUtf8(Fixture));
    Escreve(QStringLiteral("impfix.txt"), QStringLiteral("PRINTER=fix.prn\r\nTOPO=1\r\nFINAL=2\r\nCOND=027,015\r\n"));
    Imprime(QStringLiteral("fixture"));
    // #PN and #PT give the number and the title.
    EXPECT_EQ(lista.Numero(), 7);
    EXPECT_EQ(lista.Titulo(), QStringLiteral("Vendas por zona"));
    EXPECT_TRUE(lista.Impresso());
    const QByteArray esperado = Ler(QStringLiteral(VORTA_TEXTLISTINGS_TEST_DATA "/fixture.prn"));
    const QByteArray obtido = Ler(Saida(QStringLiteral("fix.prn")));
    EXPECT_EQ(obtido, esperado) << obtido.toStdString();
    // Without CANCELMSG a finished print shows the success box once; the tests that set
    // CANCELMSG=1 see no box.
    EXPECT_EQ(prompter.Messages(), QStringList {QStringLiteral("IMPRESSÃO DE LISTAGEM CONCLUÍDA COM SUCESSO")});
}

TEST_P(Listagem, ChoosesDetailLinesByVerEstaLinhaAndEndsLinesWithTheCrlfSequence)
{
    Escreve(QStringLiteral("nivel.txt"),
            QStringLiteral("#PI:impniv\r\n#SL:SELECT Id, Nivel AS VerEstaLinha FROM TL_VENDAS ORDER BY Id\r\n"
                           "#L0:zero «S:Id:E:1»\r\n#L1:um «S:Id:E:1»\r\n#L2:dois «S:Id:E:1»\r\n"));
    Escreve(QStringLiteral("impniv.txt"), QStringLiteral("PRINTER=niv.prn\r\nCRLFOFF=1\r\nCANCELMSG=1\r\n"));
    Imprime(QStringLiteral("nivel"));
    // Nivel, read as VerEstaLinha, picks the detail line of that number for each row: ids 1 to 4
    // have levels 0, 1, 0, 2. With CRLFOFF=1 each line ends with the default CRLF sequence, LF
    // then CR.
    EXPECT_EQ(Ler(Saida(QStringLiteral("niv.prn"))), QByteArray("zero 1\n\rum 2\n\rzero 3\n\rdois 4\n\r"));
    EXPECT_TRUE(prompter.Messages().isEmpty());
}

TEST_P(Listagem, BreakLineKeepsWhatWasPrintedBeforeIt)
{
    Escreve(QStringLiteral("quebra.txt"),
            QStringLiteral("#PI:impq\r\n#SL:SELECT Id FROM TL_VENDAS WHERE Id <= 2 ORDER BY Id\r\n"
                           "#L0:linha «S:Id:E:1»\r\n#L0:«[break]» Mude o papel\r\n#R0:fim\r\n"));
    Escreve(QStringLiteral("impq.txt"), QStringLiteral("PRINTER=q.prn\r\nCANCELMSG=1\r\n"));
    Imprime(QStringLiteral("quebra"));
    // The break line prints nothing of its own but shows its message once per record, and the
    // lines printed before it stay in the output.
    EXPECT_EQ(Ler(Saida(QStringLiteral("q.prn"))), QByteArray("linha 1\r\nlinha 2\r\nfim\r\n"));
    EXPECT_EQ(prompter.Messages(), (QStringList {QStringLiteral("Mude o papel"), QStringLiteral("Mude o papel")}));
}

TEST_P(Listagem, CupsQueueGetsTheWholeRunAsOneRawJob)
{
    QStringList filas;
    QList<QByteArray> trabalhos;
    // The sender stands in for lp and records the queue and the bytes; returning true reports
    // success.
    SaidaImpressora::DefineEnvioCups([&](const QString &fila, const QByteArray &bytes, QString &) {
        filas << fila;
        trabalhos << bytes;
        return true;
    });
    Escreve(QStringLiteral("cups.txt"),
            QStringLiteral("#PI:impc\r\n#SL:SELECT Id FROM TL_VENDAS WHERE Id <= 2 ORDER BY Id\r\n"
                           "#L0:«[ESP1]»«S:Id:E:1»\r\n#L0:«[BREAK]»\r\n"));
    // cups: before the name selects a queue, and ESP1 is a single byte sent before each id.
    Escreve(QStringLiteral("impc.txt"), QStringLiteral("PRINTER=cups:Etiquetas\r\nESP1=002\r\nCANCELMSG=1\r\n"));
    Imprime(QStringLiteral("cups"));
    EXPECT_EQ(filas, QStringList {QStringLiteral("Etiquetas")});
    // All rows arrive as one job, and the break line adds no bytes to it.
    EXPECT_EQ(trabalhos,
              QList<QByteArray> {QByteArray("\x02"
                                            "1\r\n\x02"
                                            "2\r\n")});
}

TEST_P(Listagem, APrintToACupsQueueWithoutLpSaysWhatToInstall)
{
    // A machine without the print system's command: nothing of it on the PATH.
    QTemporaryDir vazia;
    ASSERT_TRUE(vazia.isValid());
    const QByteArray path = qgetenv("PATH");
    // PATH points at an empty folder, so no lp can be found.
    qputenv("PATH", vazia.path().toLocal8Bit());
    Escreve(QStringLiteral("cupsx.txt"), QStringLiteral("#PI:impcx\r\n#SL:SELECT 1 AS X\r\n#L0:x\r\n"));
    Escreve(QStringLiteral("impcx.txt"), QStringLiteral("PRINTER=cups:Etiquetas\r\nCANCELMSG=1\r\n"));
    Imprime(QStringLiteral("cupsx"));
    qputenv("PATH", path);
    EXPECT_FALSE(lista.Impresso());
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(prompter.asked.at(0).message, QStringLiteral("FALHA AO IMPRIMIR LISTAGEM"));
    // The detail names the missing command and the package that provides it.
    EXPECT_TRUE(prompter.asked.at(0).detail.contains(QStringLiteral("Falta lp: sistema de impressão (CUPS) (instale o "
                                                                    "pacote cups-client)")))
        << prompter.asked.at(0).detail.toStdString();
}

// Whatever becomes of lp, the operator reads why in the terminal's words, not Qt's English
// ("execve: No such file or directory", "Process crashed"); lp's own words follow the lead.
TEST_P(Listagem, APrintThatLpCannotTakeSaysWhyInTheTerminalsWords)
{
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QByteArray path = qgetenv("PATH");
    // The temporary folder comes first on PATH, so its lp script is the one run.
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
    Escreve(QStringLiteral("cupsl.txt"), QStringLiteral("#PI:impcl\r\n#SL:SELECT 1 AS X\r\n#L0:x\r\n"));
    Escreve(QStringLiteral("impcl.txt"), QStringLiteral("PRINTER=cups:Etiquetas\r\nCANCELMSG=1\r\n"));
    struct Case
    {
        const char *lp;
        const char *said;
    };
    // Three scripts: one whose interpreter does not exist, so it cannot start; one that reads its
    // input and then kills itself with SIGSEGV; and one that refuses with exit code 1 and a
    // message on stderr. Each maps to the terminal's own words, with lp's text added in the last
    // case.
    const Case cases[] = {
        {"#!/nonexistent/interpreter\n", "lp: não foi possível iniciar o programa"},
        {"#!/bin/sh\ncat >/dev/null\nkill -SEGV $$\n", "lp -d Etiquetas: o programa terminou de forma anormal"},
        {"#!/bin/sh\ncat >/dev/null\necho 'lp: The printer or class does not exist.' >&2\nexit 1\n",
         "lp -d Etiquetas: o sistema de impressão recusou o trabalho (código 1): lp: The printer or class does not "
         "exist."},
    };
    const QString lp = QDir(bin.path()).filePath(QStringLiteral("lp"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lp);
        // The old script is removed so each case writes a new file.
        QFile::remove(lp);
        QFile f(lp);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.lp);
        f.close();
        // The owner's execute bit lets the script run as lp.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        prompter.asked.clear();
        Imprime(QStringLiteral("cupsl"));
        EXPECT_FALSE(lista.Impresso());
        ASSERT_EQ(prompter.asked.size(), 1) << prompter.Messages().join(u'|').toStdString();
        EXPECT_EQ(prompter.asked.at(0).message, QStringLiteral("FALHA AO IMPRIMIR LISTAGEM"));
        EXPECT_TRUE(prompter.asked.at(0).detail.contains(QString::fromUtf8(c.said)))
            << prompter.asked.at(0).detail.toStdString();
        for (const char *ingles : {"execve", "rocess", "crashed"})
            EXPECT_FALSE(prompter.asked.at(0).detail.contains(QLatin1String(ingles)))
                << prompter.asked.at(0).detail.toStdString();
    }
    qputenv("PATH", path);
}

TEST_P(Listagem, AnAllocationFailureFailsThePrintAndTheTerminalGoesOn)
{
    int envios = 0;
    // The sender is called once and throws; the test goes on to read the box, so the exception did
    // not escape Imprime.
    SaidaImpressora::DefineEnvioCups([&](const QString &, const QByteArray &, QString &) -> bool {
        ++envios;
        throw std::bad_alloc();
    });
    Escreve(QStringLiteral("mem.txt"), QStringLiteral("#PI:impm\r\n#SL:SELECT 1 AS X\r\n#L0:etiqueta\r\n"));
    Escreve(QStringLiteral("impm.txt"), QStringLiteral("PRINTER=cups:Etiquetas\r\n"));
    Imprime(QStringLiteral("mem"));
    EXPECT_FALSE(lista.Impresso());
    EXPECT_EQ(envios, 1);
    ASSERT_EQ(prompter.asked.size(), 1) << prompter.Messages().join(u'|').toStdString();
    EXPECT_EQ(prompter.asked[0].message, QStringLiteral("FALHA AO IMPRIMIR LISTAGEM"));
    // The detail carries the allocation failure in place of any print result.
    EXPECT_TRUE(prompter.asked[0].detail.contains(QStringLiteral("Out of memory")))
        << prompter.asked[0].detail.toStdString();
}

TEST_P(Listagem, RefusesWindowsAndEscapingPrinterPaths)
{
    // A UNC share, a DOS device, a drive path, a relative climb and an absolute path outside any
    // allowed folder are all refused, each named in the box detail.
    for (const QString &caminho :
         {QStringLiteral("\\\\server\\share"), QStringLiteral("LPT1"), QStringLiteral("C:\\saida.txt"),
          QStringLiteral("../fora.txt"), QStringLiteral("/tmp/fora-da-pasta.txt")}) {
        prompter.asked.clear();
        Escreve(QStringLiteral("win.txt"), QStringLiteral("#PI:impw\r\n#SL:SELECT Id FROM TL_VENDAS\r\n#L0:x\r\n"));
        Escreve(QStringLiteral("impw.txt"), QStringLiteral("PRINTER=") + caminho + QStringLiteral("\r\n"));
        Imprime(QStringLiteral("win"));
        EXPECT_FALSE(lista.Impresso()) << caminho.toStdString();
        ASSERT_EQ(prompter.asked.size(), 1) << caminho.toStdString();
        EXPECT_EQ(prompter.asked[0].message, QStringLiteral("FALHA AO IMPRIMIR LISTAGEM"));
        EXPECT_TRUE(prompter.asked[0].detail.contains(caminho)) << prompter.asked[0].detail.toStdString();
    }
    // Neither path outside the folder got a file.
    EXPECT_FALSE(QFile::exists(QDir(Folder()).filePath(QStringLiteral("../fora.txt"))));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/fora-da-pasta.txt")));
}

TEST_P(Listagem, NoRowsEmptiesTheOutputAndPrintsNoHeader)
{
    // No rows: the old output is emptied and neither the header nor the footer prints, even with
    // TOPO=3.
    Escreve(QStringLiteral("vazia.txt"),
            QStringLiteral("#PI:impv\r\n#SL:SELECT Id FROM TL_VENDAS WHERE Id < 0\r\n#C0:cab\r\n#R0:rod\r\n"));
    Escreve(QStringLiteral("impv.txt"), QStringLiteral("PRINTER=v.prn\r\nTOPO=3\r\n"));
    // Old content, to show the output is truncated and not left as it was.
    Escreve(QStringLiteral("v.prn"), QStringLiteral("antigo"));
    Imprime(QStringLiteral("vazia"));
    EXPECT_EQ(Ler(Saida(QStringLiteral("v.prn"))), QByteArray());
    EXPECT_EQ(prompter.Messages(), QStringList {QStringLiteral("IMPRESSÃO DE LISTAGEM CONCLUÍDA COM SUCESSO")});
}

TEST_P(Listagem, FailingCommandStopsBeforeTheOutputIsTouched)
{
    // An #SL line in #[...]# is a command run before the select; here it fails on a missing table,
    // so the print stops before f.prn is opened.
    Escreve(QStringLiteral("falha.txt"),
            QStringLiteral("#PI:impf\r\n#SL:#[INSERT INTO TABELA_QUE_NAO_EXISTE VALUES (1)]#\r\n#SL:SELECT 1 AS X\r\n"
                           "#L0:x\r\n"));
    Escreve(QStringLiteral("impf.txt"), QStringLiteral("PRINTER=f.prn\r\nCMD=touch cmd-corrido\r\n"));
    Imprime(QStringLiteral("falha"));
    EXPECT_FALSE(QFile::exists(Saida(QStringLiteral("f.prn"))));
    // CMD runs only after a finished print, so it never ran here.
    EXPECT_FALSE(QFile::exists(Saida(QStringLiteral("cmd-corrido")))) << "the command is started only after a print";
    EXPECT_TRUE(prompter.Messages().contains(QStringLiteral("FALHA AO PREPARAR LISTAGEM")));
}

// A program of the program folder that writes each argument it got on a line of
// "<itself>.out", which appears whole.
QString ProgramaArgumentos(const QString &pasta)
{
    // The script writes to a .tmp file and renames it, so the .out file appears only when
    // complete.
    const QString caminho = QDir(pasta).filePath(QStringLiteral("args.sh"));
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return caminho;
}

QStringList EsperaLinhas(const QString &caminho)
{
    // Polls every 10 ms for up to a paced 20 s, since the output may appear after Imprime has
    // returned.
    QDeadlineTimer prazo(PacedMs(20000));
    while (!QFile::exists(caminho) && !prazo.hasExpired())
        QThread::msleep(10);
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<missing>")};
    QStringList linhas = QString::fromUtf8(f.readAll()).split(u'\n');
    // Each argument ends in a newline, so the split leaves an empty last item, which is dropped.
    linhas.removeLast();
    return linhas;
}

TEST_P(Listagem, CommandRunsOnAFreshInstallationWithItsQuotedArgumentsWholeAndNoShell)
{
    const QString programa = ProgramaArgumentos(Folder());
    ASSERT_FALSE(programa.isEmpty());
    Escreve(QStringLiteral("cmd.txt"), QStringLiteral("#PI:impk\r\n#SL:SELECT 1 AS X\r\n#L0:x\r\n"));
    // CMD is split like a shell line for quotes and backslashes, but no shell runs it: ';' and
    // $(...) arrive as plain arguments, '' gives an empty argument, and the blanks around the line
    // are trimmed.
    Escreve(QStringLiteral("impk.txt"),
            QStringLiteral("PRINTER=k.prn\r\nCANCELMSG=1\r\n"
                           "CMD=  ./args.sh 'c;d' \"e f\" a\\ b ';' $(touch pwned) \"q\\\"x\" '' \r\n"));
    Imprime(QStringLiteral("cmd"));
    EXPECT_TRUE(prompter.asked.isEmpty()) << prompter.Messages().join(u'|').toStdString();
    EXPECT_EQ(EsperaLinhas(programa + QStringLiteral(".out")),
              (QStringList {QStringLiteral("c;d"), QStringLiteral("e f"), QStringLiteral("a b"), QStringLiteral(";"),
                            QStringLiteral("$(touch"), QStringLiteral("pwned)"), QStringLiteral("q\"x"), QString()}));
    // No file appeared, so the $(...) text was passed on and never run.
    EXPECT_FALSE(QFile::exists(Saida(QStringLiteral("pwned"))));
}

TEST_P(Listagem, CommandIsNotStartedWhenItCannotBeReadOrComesFromOutsideTheProgramFolder)
{
    const QString programa = ProgramaArgumentos(Folder());
    QTemporaryDir fora;
    ASSERT_TRUE(fora.isValid());
    QFile impFora(QDir(fora.path()).filePath(QStringLiteral("impx.txt")));
    ASSERT_TRUE(impFora.open(QIODevice::WriteOnly));
    // A control file outside the program folder that names a command.
    impFora.write("PRINTER=x.prn\r\nCANCELMSG=1\r\nCMD=./args.sh fora\r\n");
    impFora.close();
    // The export folder is the operators': a text exported there names no program either.
    ASSERT_TRUE(QDir(Folder()).mkpath(QStringLiteral("Exportacao")));
    // The same file copied into the export folder must be refused as well.
    ASSERT_TRUE(impFora.copy(Saida(QStringLiteral("Exportacao/impx.txt"))));
    struct Caso
    {
        QString pi, cmd, razao;
    };
    // Four ways the command is refused while the print still succeeds: a control file from another
    // folder, one from the export folder, an unclosed quote, and a program that does not exist;
    // each shows one box whose detail names the reason.
    const Caso casos[] = {
        {fora.path() + QStringLiteral("/impx"), {}, QStringLiteral("impx.txt")},
        {QStringLiteral("Exportacao/impx"), {}, QStringLiteral("Exportacao/impx.txt")},
        {QStringLiteral("impq"), QStringLiteral("./args.sh 'sem fim"), QStringLiteral("'sem fim")},
        {QStringLiteral("impq"), QStringLiteral("./nao-existe.sh"), QStringLiteral("nao-existe.sh")},
    };
    for (const Caso &c : casos) {
        prompter.asked.clear();
        Escreve(QStringLiteral("cmdx.txt"),
                QStringLiteral("#PI:") + c.pi + QStringLiteral("\r\n#SL:SELECT 1 AS X\r\n#L0:x\r\n"));
        Escreve(QStringLiteral("impq.txt"),
                QStringLiteral("PRINTER=x.prn\r\nCANCELMSG=1\r\nCMD=") + c.cmd + QStringLiteral("\r\n"));
        Imprime(QStringLiteral("cmdx"));
        // Only the command is skipped; the listing still prints.
        EXPECT_TRUE(lista.Impresso()) << c.pi.toStdString();
        ASSERT_EQ(prompter.asked.size(), 1) << c.cmd.toStdString();
        EXPECT_EQ(prompter.asked[0].message, QStringLiteral("COMANDO DA IMPRESSORA NÃO INICIADO"));
        EXPECT_TRUE(prompter.asked[0].detail.contains(c.razao)) << prompter.asked[0].detail.toStdString();
    }
    // args.sh never ran in any of the cases.
    EXPECT_FALSE(QFile::exists(programa + QStringLiteral(".out")));
}

TEST_P(Listagem, AMissingDeviceOrAFileWhereADeviceShouldBeFailsAndNothingIsCreated)
{
    QTemporaryDir dev;
    ASSERT_TRUE(dev.isValid());
    // Printer devices are looked up under this temporary root, so the paths below count as device
    // paths.
    SaidaImpressora::DefineRaizDispositivos(dev.path());
    ASSERT_TRUE(QDir(dev.path()).mkpath(QStringLiteral("usb")));
    QFile ficheiro(QDir(dev.path()).filePath(QStringLiteral("lp1")));
    ASSERT_TRUE(ficheiro.open(QIODevice::WriteOnly));
    ficheiro.write("não sou uma impressora");
    ficheiro.close();
    Escreve(QStringLiteral("dev.txt"), QStringLiteral("#PI:impdev\r\n#SL:SELECT 1 AS X\r\n#L0:etiqueta\r\n"));
    // lp0 is missing, usb/lp0 is missing inside an existing folder, and lp1 is a regular file:
    // each fails naming its path.
    for (const QString &nome : {QStringLiteral("lp0"), QStringLiteral("usb/lp0"), QStringLiteral("lp1")}) {
        prompter.asked.clear();
        const QString caminho = QDir(dev.path()).filePath(nome);
        Escreve(QStringLiteral("impdev.txt"), QStringLiteral("PRINTER=") + caminho + QStringLiteral("\r\n"));
        Imprime(QStringLiteral("dev"));
        EXPECT_FALSE(lista.Impresso()) << nome.toStdString();
        ASSERT_EQ(prompter.asked.size(), 1) << prompter.Messages().join(u'|').toStdString();
        EXPECT_EQ(prompter.asked[0].message, QStringLiteral("FALHA AO IMPRIMIR LISTAGEM"));
        EXPECT_TRUE(prompter.asked[0].detail.contains(caminho)) << prompter.asked[0].detail.toStdString();
    }
    // A missing device is not created, and the regular file keeps its bytes.
    EXPECT_FALSE(QFile::exists(QDir(dev.path()).filePath(QStringLiteral("lp0"))));
    EXPECT_FALSE(QFile::exists(QDir(dev.path()).filePath(QStringLiteral("usb/lp0"))));
    EXPECT_EQ(Ler(ficheiro.fileName()), QByteArray("não sou uma impressora"));
}

TEST_P(Listagem, AFullDiskOrDeviceGivesTheSystemsReason)
{
    // About 1.3 MB: more than the small disk holds, so a write is taken only part way.
    QString linhas = QStringLiteral("#PI:impcheio\r\n#SL:SELECT Id FROM TL_VENDAS ORDER BY Id\r\n");
    for (int i = 0; i < 10; ++i)
        linhas += QStringLiteral("#L0:linha «S:Id:E:1»«[32000]»\r\n");
    Escreve(QStringLiteral("cheio.txt"), linhas);
    // Each case writes a new control file and expects one failure box that reports the full disk
    // in the terminal's words.
    auto verifica = [&](const QString &caminho) {
        prompter.asked.clear();
        Escreve(QStringLiteral("impcheio.txt"), QStringLiteral("PRINTER=") + caminho + QStringLiteral("\r\n"));
        Imprime(QStringLiteral("cheio"));
        EXPECT_FALSE(lista.Impresso());
        ASSERT_EQ(prompter.asked.size(), 1) << prompter.Messages().join(u'|').toStdString();
        EXPECT_EQ(prompter.asked[0].message, QStringLiteral("FALHA AO IMPRIMIR LISTAGEM"));
        EXPECT_TRUE(prompter.asked[0].detail.contains(QStringLiteral("o disco está cheio")))
            << prompter.asked[0].detail.toStdString();
    };

    // A printer device that takes nothing: the system's device that is always full.
    QTemporaryDir dev;
    ASSERT_TRUE(dev.isValid());
    SaidaImpressora::DefineRaizDispositivos(dev.path());
    const QString lp0 = QDir(dev.path()).filePath(QStringLiteral("lp0"));
    // /dev/full refuses every write with a full-disk error.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), lp0));
    verifica(lp0);

    SmallDisk disco;
    if (!disco.Ready())
        GTEST_SKIP() << "this test may not mount a small disk";
    PoliticaImpressao politica;
    // The small disk's folder is allowed, so its path passes the checks and the failure comes from
    // the write itself.
    politica.PastasPermitidas = QStringList {disco.Path()};
    PoliticaImpressao::Define(politica);
    verifica(disco.FilePath(QStringLiteral("saida.prn")));
}

TEST_P(Listagem, ALinkInsideTheProgramFolderCannotLeadTheOutputOutIt)
{
    QTemporaryDir fora;
    ASSERT_TRUE(fora.isValid());
    // One link to a folder outside and one to a file outside: writing through either is refused,
    // and the outside folder stays empty.
    ASSERT_TRUE(QFile::link(fora.path(), Saida(QStringLiteral("saidas"))));
    ASSERT_TRUE(QFile::link(QDir(fora.path()).filePath(QStringLiteral("y.prn")), Saida(QStringLiteral("y.prn"))));
    Escreve(QStringLiteral("lig.txt"), QStringLiteral("#PI:implig\r\n#SL:SELECT 1 AS X\r\n#L0:x\r\n"));
    for (const QString &caminho : {QStringLiteral("saidas/x.prn"), QStringLiteral("y.prn")}) {
        prompter.asked.clear();
        Escreve(QStringLiteral("implig.txt"), QStringLiteral("PRINTER=") + caminho + QStringLiteral("\r\n"));
        Imprime(QStringLiteral("lig"));
        EXPECT_FALSE(lista.Impresso()) << caminho.toStdString();
        ASSERT_EQ(prompter.asked.size(), 1) << caminho.toStdString();
        EXPECT_EQ(prompter.asked[0].message, QStringLiteral("FALHA AO IMPRIMIR LISTAGEM"));
    }
    EXPECT_TRUE(QDir(fora.path()).isEmpty());

    // Nor a link that stays inside the folder: the file it leads to stays as it was.
    prompter.asked.clear();
    // atalho.prn is a link to real.prn in the same folder.
    ASSERT_TRUE(QFile::link(Saida(QStringLiteral("real.prn")), Saida(QStringLiteral("atalho.prn"))));
    Escreve(QStringLiteral("real.prn"), QStringLiteral("antes"));
    Escreve(QStringLiteral("implig.txt"), QStringLiteral("PRINTER=atalho.prn\r\nCANCELMSG=1\r\n"));
    Imprime(QStringLiteral("lig"));
    EXPECT_FALSE(lista.Impresso());
    // The print through the link fails, and the file it leads to keeps its old text.
    EXPECT_EQ(Ler(Saida(QStringLiteral("real.prn"))), QByteArray("antes"));
}

// A folder the administrator lets text listings print to may be written by others, and may
// hold other terminals' program folders. Nothing they put there leads the output onto another
// file: not a link at the name or at a folder of the path, not a hard link (to a program file,
// to another terminal's printer file, to a file of a subfolder of the program folder), not a
// FIFO, not another terminal's program folder at the path or renamed to the folder the path
// names; and no output, named anywhere, replaces one of the program's own files (connection,
// configuration, mail, the run's printer control file and listing). Any other output the
// administrator names prints, in a shared folder or in the program folder itself.
TEST_P(Listagem, AnOutputNeverLandsOnAnotherFileWhatEverAFolderOthersWriteHolds)
{
    QTemporaryDir partilhada;
    ASSERT_TRUE(partilhada.isValid());
    PoliticaImpressao politica;
    politica.PastasPermitidas = QStringList {partilhada.path()};
    PoliticaImpressao::Define(politica);
    const QDir s(partilhada.path());
    // Writes raw bytes to a path and asserts that the whole buffer was written.
    const auto escreveEm = [](const QString &caminho, const QByteArray &bytes) {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };
    // Makes a hard link with the system call; QFile::link only makes symbolic ones.
    const auto liga = [](const QString &de, const QString &para) {
        ASSERT_EQ(::link(QFile::encodeName(de).constData(), QFile::encodeName(para).constData()), 0);
    };
    const QString config = Saida(QStringLiteral("CFGVORTA.txt"));
    Escreve(QStringLiteral("CFGVORTA.txt"), QStringLiteral("[CONFIG]"));
    Escreve(QStringLiteral("InstMV.txt"), QStringLiteral("Driver=SQLite3;Database=plant.db"));
    // ligada.prn is a symbolic link to the configuration file, and sub a link to the whole program
    // folder.
    ASSERT_TRUE(QFile::link(config, s.filePath(QStringLiteral("ligada.prn"))));
    ASSERT_TRUE(QFile::link(Folder(), s.filePath(QStringLiteral("sub"))));
    // dura.prn is a second name of the configuration file itself, not a link pointing at its path.
    liga(config, s.filePath(QStringLiteral("dura.prn")));
    // A FIFO would block a writer until someone reads from it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(s.filePath(QStringLiteral("fifo.prn"))).constData(), 0600), 0);
    // Other terminals' program folders in the share: T2 as it is, T3 renamed by a writer of
    // the share to the folder a print names ("d").
    for (const char *pasta : {"T2/listas", "T3"})
        ASSERT_TRUE(s.mkpath(QLatin1String(pasta)));
    for (const char *t : {"T2", "T3"}) {
        escreveEm(s.filePath(QLatin1String(t) + QStringLiteral("/InstMV.txt")), "Driver=SQLite3;Database=plant.db");
        escreveEm(s.filePath(QLatin1String(t) + QStringLiteral("/IMPETIQ.txt")), "PRINTER=etiq.prn\r\n");
    }
    escreveEm(s.filePath(QStringLiteral("T3/etiq.prn")), "etiqueta de T3");
    // T3 is renamed to d after its files are written, so paths under d lead into another
    // terminal's folder.
    ASSERT_TRUE(QDir().rename(s.filePath(QStringLiteral("T3")), s.filePath(QStringLiteral("d"))));
    liga(s.filePath(QStringLiteral("T2/IMPETIQ.txt")), s.filePath(QStringLiteral("impetiq.prn")));
    ASSERT_TRUE(QDir(Folder()).mkpath(QStringLiteral("Exportacao")));
    escreveEm(Saida(QStringLiteral("Exportacao/Mapa.txt")), "exportado");
    // mapa.prn is a second name of a file in the export folder.
    liga(Saida(QStringLiteral("Exportacao/Mapa.txt")), s.filePath(QStringLiteral("mapa.prn")));
    // Outputs the administrator names in the program folder, existing ones among them; the
    // demo's label file has a second name, which in the program folder itself is no matter.
    Escreve(QStringLiteral("lt.txt"), QStringLiteral("antes"));
    Escreve(QStringLiteral("etiquetas.prn"), QStringLiteral("antes"));
    liga(Saida(QStringLiteral("etiquetas.prn")), s.filePath(QStringLiteral("etiquetas-copia.prn")));
    const QString listagem = QStringLiteral("#PI:impp\r\n#SL:SELECT 1 AS X\r\n#L0:x\r\n");
    Escreve(QStringLiteral("partilha.txt"), listagem);
    struct Case
    {
        const char *what;
        QString caminho;
        bool impresso;
    };
    // The first sixteen cases must fail and the last five must print.
    const Case cases[] = {
        {"a link at the name", s.filePath(QStringLiteral("ligada.prn")), false},
        {"a folder of the path that is a link", s.filePath(QStringLiteral("sub/CFGVORTA.txt")), false},
        {"a hard link to a program file", s.filePath(QStringLiteral("dura.prn")), false},
        {"a hard link to another terminal's printer file", s.filePath(QStringLiteral("impetiq.prn")), false},
        {"a hard link to a file of the export folder", s.filePath(QStringLiteral("mapa.prn")), false},
        {"a FIFO", s.filePath(QStringLiteral("fifo.prn")), false},
        {"another terminal's printer file", s.filePath(QStringLiteral("T2/IMPETIQ.txt")), false},
        {"a new file in another terminal's program folder", s.filePath(QStringLiteral("T2/Novo.txt")), false},
        {"a subfolder of another terminal's program folder", s.filePath(QStringLiteral("T2/listas/x.prn")), false},
        {"a program folder renamed to the folder named", s.filePath(QStringLiteral("d/etiq.prn")), false},
        {"a new file in a program folder renamed so", s.filePath(QStringLiteral("d/Novo.txt")), false},
        {"the connection file", QStringLiteral("InstMV.txt"), false},
        {"the configuration file", QStringLiteral("CFGVORTA.txt"), false},
        {"the mail file, missing", QStringLiteral("MailMV.txt"), false},
        {"the printer control file itself", QStringLiteral("impp.txt"), false},
        {"the listing file itself", QStringLiteral("partilha.txt"), false},
        {"a file of the shared folder", s.filePath(QStringLiteral("saida.prn")), true},
        {"an output named in the program folder", QStringLiteral("etiquetas.prn"), true},
        {"the default output", QStringLiteral("printer.txt"), true},
        {"a new text output named in the program folder", QStringLiteral("ETIQ.TXT"), true},
        {"an existing text output named in the program folder", QStringLiteral("lt.txt"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        prompter.asked.clear();
        // CANCELMSG=1 hides the success box, so a failing case is the only one that shows a box.
        const QString controlo = QStringLiteral("PRINTER=") + c.caminho + QStringLiteral("\r\nCANCELMSG=1\r\n");
        Escreve(QStringLiteral("impp.txt"), controlo);
        Imprime(QStringLiteral("partilha"));
        // After every case the configuration, the control file just written and the listing file
        // keep their bytes, whether or not the print went through.
        EXPECT_EQ(lista.Impresso(), c.impresso);
        EXPECT_EQ(Ler(config), QByteArray("[CONFIG]"));
        EXPECT_EQ(Ler(Saida(QStringLiteral("impp.txt"))), controlo.toLatin1());
        EXPECT_EQ(Ler(Saida(QStringLiteral("partilha.txt"))), listagem.toLatin1());
        if (c.impresso) {
            // A relative name resolves against the program folder; an absolute one is used as it
            // is.
            EXPECT_EQ(Ler(QDir(Folder()).absoluteFilePath(c.caminho)), QByteArray("x\r\n"));
        } else {
            ASSERT_EQ(prompter.asked.size(), 1) << prompter.Messages().join(u'|').toStdString();
            EXPECT_EQ(prompter.asked[0].message, QStringLiteral("FALHA AO IMPRIMIR LISTAGEM"));
            EXPECT_TRUE(prompter.asked[0].detail.contains(c.caminho)) << prompter.asked[0].detail.toStdString();
        }
    }
    // The link survived, neither replaced nor followed.
    EXPECT_TRUE(QFileInfo(s.filePath(QStringLiteral("ligada.prn"))).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(Saida(QStringLiteral("MailMV.txt"))));
    EXPECT_EQ(Ler(Saida(QStringLiteral("InstMV.txt"))), QByteArray("Driver=SQLite3;Database=plant.db"));
    EXPECT_EQ(Ler(Saida(QStringLiteral("Exportacao/Mapa.txt"))), QByteArray("exportado"));
    EXPECT_EQ(Ler(s.filePath(QStringLiteral("d/etiq.prn"))), QByteArray("etiqueta de T3"));
    for (const char *t : {"T2", "d"})
        EXPECT_EQ(Ler(s.filePath(QLatin1String(t) + QStringLiteral("/IMPETIQ.txt"))),
                  QByteArray("PRINTER=etiq.prn\r\n"));
    // No file was created in another terminal's folders.
    for (const char *nada : {"T2/Novo.txt", "T2/listas/x.prn", "d/Novo.txt"})
        EXPECT_FALSE(QFileInfo::exists(s.filePath(QLatin1String(nada)))) << nada;
}

TEST_P(Listagem, ALineWiderThanAPrinterLineRefusesTheListingBeforeAnythingPrints)
{
    Escreve(QStringLiteral("impb.txt"), QStringLiteral("PRINTER=b.prn\r\nCANCELMSG=1\r\n"));
    // A line's width adds up its text, its blank counts and its field widths: 'a' + 32765 + 'b' is
    // 32767 and loads; 40 for a width of -5 plus 32727 is also 32767; 20000 + 'x' + 12767 is 32768
    // and fails. Tokens such as COND add nothing.
    const struct
    {
        QString linha;
        QString chave; // empty: the listing loads
    } casos[] = {
        {QStringLiteral("#L0:a«[32765]»b«[COND]»"), {}},
        {QStringLiteral("#L0:«S:Nome:E:-5»«[32727]»"), {}}, // a width of 0 or less prints 40 wide
        {QStringLiteral("#L0:c«[2000000000]»d"), QStringLiteral("#L0")},
        {QStringLiteral("#C0:«S:Nome:E:40000»"), QStringLiteral("#C0")},
        {QStringLiteral("#R0:«S:Nome:D:-2000000000»"), QStringLiteral("#R0")},
        {QStringLiteral("#G1:«[20000]»x«S:Nome:E:12767»"), QStringLiteral("#G1")},
        {QStringLiteral("#F2:«[1E400]»"), QStringLiteral("#F2")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.linha.toStdString());
        prompter.asked.clear();
        QFile::remove(Saida(QStringLiteral("b.prn")));
        // The trailing break line has a huge token in its message, yet the first two cases load,
        // so a break message is not measured.
        Escreve(QStringLiteral("largura.txt"),
                QStringLiteral("#PI:impb\r\n#SL:SELECT 'x' AS Nome\r\n#L0:antes\r\n") + c.linha +
                    QStringLiteral("\r\n#L0:«[BREAK]» Mude o papel«[2000000000]»\r\n"));
        // Only loaded, not printed: refusing the listing must happen at load time.
        const bool carregada = lista.LoadFicheiro(QStringLiteral("largura"));
        if (c.chave.isEmpty()) {
            ASSERT_TRUE(carregada) << lista.MsgErro().toStdString();
            continue;
        }
        EXPECT_FALSE(carregada);
        // A refused listing stays inactive, its message starts with the line's tag, that same text
        // is the CARREGAR LISTAGEM box's detail, and no output file appears.
        EXPECT_FALSE(lista.Activa());
        EXPECT_TRUE(lista.MsgErro().startsWith(QStringLiteral("Linha ") + c.chave)) << lista.MsgErro().toStdString();
        ASSERT_EQ(prompter.asked.size(), 1);
        EXPECT_EQ(prompter.asked[0].message, QStringLiteral("CARREGAR LISTAGEM"));
        EXPECT_EQ(prompter.asked[0].detail, lista.MsgErro());
        EXPECT_FALSE(QFile::exists(Saida(QStringLiteral("b.prn"))));
    }

    // The widest line a printer takes prints whole.
    prompter.asked.clear();
    Escreve(QStringLiteral("largura.txt"),
            QStringLiteral("#PI:impb\r\n#SL:SELECT 'x' AS Nome\r\n#L0:a«[32765]»b«[COND]»\r\n"));
    Imprime(QStringLiteral("largura"));
    EXPECT_TRUE(lista.Impresso());
    // The widest line, 32767 columns, prints whole, ending with the default COND byte.
    EXPECT_EQ(Ler(Saida(QStringLiteral("b.prn"))), "a" + QByteArray(32765, ' ') + "b\x0f\r\n");
}

TEST_P(Listagem, ALineOfEndlessPrinterSequencesFailsThePrintInsteadOfFillingTheMemory)
{
    // A sequence of 1,000 bytes named 1,100 times: over a megabyte for one line.
    QStringList grupos;
    for (int i = 0; i < 1000; ++i)
        grupos << QStringLiteral("065");
    QString linha;
    for (int i = 0; i < 1100; ++i)
        linha += QStringLiteral("«[ESP1]»");
    Escreve(QStringLiteral("seq.txt"),
            QStringLiteral("#PI:imps\r\n#SL:SELECT 1 AS X\r\n#L0:antes\r\n#L0:") + linha + QStringLiteral("\r\n"));
    // ESP1 is 1000 bytes, and the line names it 1100 times.
    Escreve(QStringLiteral("imps.txt"),
            QStringLiteral("PRINTER=s.prn\r\nESP1=") + grupos.join(u',') + QStringLiteral("\r\n"));
    Imprime(QStringLiteral("seq"));
    // The print fails instead of building the line; the line before it has already reached the
    // output.
    EXPECT_FALSE(lista.Impresso());
    ASSERT_EQ(prompter.asked.size(), 1) << prompter.Messages().join(u'|').toStdString();
    EXPECT_EQ(prompter.asked[0].message, QStringLiteral("FALHA AO IMPRIMIR LISTAGEM"));
    EXPECT_EQ(Ler(Saida(QStringLiteral("s.prn"))), QByteArray("antes\r\n"));
}

TEST_P(Listagem, UnknownColumnGivesErrAndTheBoxOncePerRecord)
{
    // An unknown column prints #ERR# padded to its width, an unclosed field token prints as plain
    // text, and the last line prints only ']'.
    Escreve(QStringLiteral("err.txt"),
            QStringLiteral("#PI:impe\r\n#SL:SELECT Id FROM TL_VENDAS WHERE Id <= 2 ORDER BY Id\r\n"
                           "#L0:[«S:Desconhecida:E:10»]«S:Id:E:1»\r\n#L0:A «S:Nome:E:5 B\r\n#L0:«[]»«[»]\r\n"));
    Escreve(QStringLiteral("impe.txt"), QStringLiteral("PRINTER=e.prn\r\nCANCELMSG=1\r\n"));
    Imprime(QStringLiteral("err"));
    EXPECT_EQ(Ler(Saida(QStringLiteral("e.prn"))),
              QByteArray("[#ERR#     ]1\r\nA \xABS:Nome:E:5 B\r\n]\r\n[#ERR#     ]2\r\nA \xABS:Nome:E:5 B\r\n]\r\n"));
    // Two boxes: one per record for the unknown column, and none for the other faults.
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 2);
}

TEST_P(Listagem, DirectPrintTakesPlaceholderValuesFromTheParameters)
{
    // #AI:1 makes the listing direct, so the [!N!Id:=:Linha{P:1}] placeholder takes parameter 1,
    // here 3, without asking; row 3's Nome is x3.
    Escreve(QStringLiteral("dir.txt"),
            QStringLiteral("#AI:1\r\n#PI:impd\r\n#SL:SELECT Nome FROM TL_VENDAS WHERE [!N!Id:=:Linha{P:1}]\r\n"
                           "#L0:«S:Nome:E:2»\r\n"));
    Escreve(QStringLiteral("impd.txt"), QStringLiteral("PRINTER=d.prn\r\nCANCELMSG=1\r\n"));
    params.InserirParametro(1, 3);
    Imprime(QStringLiteral("dir"));
    EXPECT_TRUE(lista.Directa());
    EXPECT_EQ(Ler(Saida(QStringLiteral("d.prn"))), QByteArray("x3\r\n"));
}

TEST_P(Listagem, AFieldSendsNoControlByteToThePrinterWhileTheListingsOwnTokensStillDo)
{
    // A description as another program of the ERP could leave it (the terminal's own doors
    // drop controls, so the test writes it with the server's character function): a
    // cash-drawer pulse, a line end, a printer reset, DEL, a C1 control, and what the code
    // page cannot write.
    const QString chr =
        Db().Engine() == ConnectionString::Engine::SQLite ? QStringLiteral("char") : QStringLiteral("chr");
    QStringList partes;
    for (int codigo : {65, 27, 112, 48, 13, 10, 27, 64, 127, 0x85, 0xE7, 0x20AC, 0x4E2D})
        partes << QStringLiteral("%1(%2)").arg(chr).arg(codigo);
    // The row is inserted with the server's own function, so the control characters reach the
    // column untouched.
    Db().Execute(QStringLiteral("INSERT INTO TL_VENDAS (Id, Nome) VALUES (9, ") + partes.join(QStringLiteral(" || ")) +
                 QStringLiteral(")"));
    Escreve(QStringLiteral("ctl.txt"),
            QStringLiteral("#PI:impctl\r\n#SL:SELECT Nome FROM TL_VENDAS WHERE Id = 9\r\n"
                           "#L0:«[GAVETA]»[«S:Nome:E:14»]«[RESET]»«[CRLF]»\r\n"));
    Escreve(QStringLiteral("impctl.txt"),
            QStringLiteral("PRINTER=ctl.prn\r\nCANCELMSG=1\r\nGAVETA=027,112,048\r\nCRLF=013,010\r\n"));
    Imprime(QStringLiteral("ctl"));
    // Every control character in the field prints as a blank, and what windows-1252 cannot hold
    // prints as '?', while the GAVETA, RESET and CRLF tokens still send their bytes.
    EXPECT_EQ(Ler(Saida(QStringLiteral("ctl.prn"))), QByteArray("\x1Bp0[A p0   @  \xE7\x80? ]\x1B@\r\n\r\n"));
}

VORTA_INSTANTIATE_ENGINES(Listagem);

TEST(FicheiroListagem, MissingPrinterControlFileLeavesTheListingInactive)
{
    ScriptedPrompter prompter;
    QFile f(ProgramFolder::File(QStringLiteral("semimp.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Lower-case tags are read; #AI:abc leaves the listing not direct and #PN:2.5 gives 2; a
    // second #H1 replaces the first; a break keeps its message trimmed, an empty one has no
    // message, and a break token without its closing mark is no break.
    f.write("#pi:naoexiste\r\n#sl:SELECT 1\r\n#SL:\r\n#pv:v2\r\n#AI:abc\r\n#PN:2.5\r\n#H1:A\r\n#H1:B\r\n"
            "#L1:\xAB[break]\xBB  Mude  \r\n#L2:\xAB[BREAK]\xBB\r\n#L3:\xAB[BREAK]\r\n");
    f.close();
    cls2004ListaDOS l;
    // The load fails on the missing printer file, yet every line of the listing has been parsed,
    // as the checks below show.
    EXPECT_FALSE(l.LoadFicheiro(QStringLiteral("semimp")));
    EXPECT_FALSE(l.Activa());
    EXPECT_EQ(l.MsgErro(), QStringLiteral("Falha ao Ler Ficheiro de Configuração :naoexiste"));
    // cmdSQL puts a CR before each #SL line, the empty one included.
    EXPECT_EQ(l.cmdSQL(), QStringLiteral("\rSELECT 1\r"));
    EXPECT_EQ(l.Versao(), QStringLiteral("v2"));
    EXPECT_FALSE(l.Directa());
    EXPECT_EQ(l.Numero(), 2);
    EXPECT_EQ(l.Grupo(1).Campo, QStringLiteral("B"));
    ASSERT_EQ(l.LinhasDetalhe().size(), 3);
    EXPECT_TRUE(l.LinhasDetalhe()[0].Quebra);
    EXPECT_TRUE(l.LinhasDetalhe()[0].ComMensagem);
    EXPECT_EQ(l.LinhasDetalhe()[0].Texto, QStringLiteral("Mude"));
    EXPECT_TRUE(l.LinhasDetalhe()[1].Quebra);
    EXPECT_FALSE(l.LinhasDetalhe()[1].ComMensagem);
    EXPECT_FALSE(l.LinhasDetalhe()[2].Quebra);
    EXPECT_EQ(prompter.Messages(), QStringList {QStringLiteral("Impressora sem configurações.")});
}

// What a mistake can leave in the program folder where a listing or printer file should
// be. Each is refused by its name before it is read, so the load neither waits for a writer
// nor fills the memory.
enum class Intruso { Fifo, LinkToDevZero, Oversized };

// Replaces the path with the given intruder: a FIFO, a link to /dev/zero, or a file one byte over
// MaxTextFileBytes.
void CriaIntruso(Intruso tipo, const QString &caminho)
{
    QFile::remove(caminho);
    switch (tipo) {
    case Intruso::Fifo: ASSERT_EQ(::mkfifo(QFile::encodeName(caminho).constData(), 0600), 0); break;
    case Intruso::LinkToDevZero: ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), caminho)); break;
    case Intruso::Oversized: {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(MaxTextFileBytes + 1));
        break;
    }
    }
}

class FicheiroIntruso : public ::testing::TestWithParam<Intruso>
{
};

TEST_P(FicheiroIntruso, AListingFileThatIsNoRegularFileOfATextsSizeIsRefusedByName)
{
    ScriptedPrompter prompter;
    const QString caminho = ProgramFolder::File(QStringLiteral("intruso.txt"));
    CriaIntruso(GetParam(), caminho);
    cls2004ListaDOS l;
    EXPECT_FALSE(l.LoadFicheiro(QStringLiteral("intruso")));
    EXPECT_FALSE(l.Activa());
    // The message starts with the full path and a colon.
    EXPECT_TRUE(l.MsgErro().startsWith(caminho + QStringLiteral(": "))) << l.MsgErro().toStdString();
    QFile::remove(caminho);
}

TEST_P(FicheiroIntruso, APrinterFileThatIsNoRegularFileOfATextsSizeIsRefusedByName)
{
    ScriptedPrompter prompter;
    QFile f(ProgramFolder::File(QStringLiteral("comintruso.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#PI:impintruso\r\n#SL:SELECT 1\r\n#L0:x\r\n");
    f.close();
    const QString caminho = ProgramFolder::File(QStringLiteral("impintruso.txt"));
    CriaIntruso(GetParam(), caminho);
    cls2004ListaDOS l;
    EXPECT_FALSE(l.LoadFicheiro(QStringLiteral("comintruso")));
    // A refused printer file fails like a missing one, with the same MsgErro and box, and the path
    // is named in the detail.
    EXPECT_EQ(l.MsgErro(), QStringLiteral("Falha ao Ler Ficheiro de Configuração :impintruso"));
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(prompter.asked[0].message, QStringLiteral("Impressora sem configurações."));
    EXPECT_TRUE(prompter.asked[0].detail.startsWith(caminho + QStringLiteral(": ")))
        << prompter.asked[0].detail.toStdString();
    QFile::remove(caminho);
}

INSTANTIATE_TEST_SUITE_P(Tipos, FicheiroIntruso,
                         ::testing::Values(Intruso::Fifo, Intruso::LinkToDevZero, Intruso::Oversized));

} // namespace
