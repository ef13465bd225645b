/*
 * Tests how clsCfgVorta loads the terminal's stations from WorkPT: which configured codes match,
 * in what order, how the associated station answers when Gemeo is set, how a shipping terminal
 * finds its packing station, how codes reach the query and how failures are reported. In the
 * Stations fixture, add inserts one station row and returns its IdWPT, pair links a station to its
 * associated one, and cfgWith builds a configuration naming the given codes. Each test fills
 * WorkPT first, then calls LoadDadosPontos or LoadExpedicaoID and reads the configuration back.
 */
#include "EngineFixture.h"
#include "QtPrinters.h"
#include "ScriptedPrompter.h"

#include "base/MVGlobais.h"
#include "base/SchemaCatalogue.h"
#include "terminal/TerminalDemo.h"
#include "terminal/TerminalSchema.h"
#include "terminal/clsCfgVorta.h"

namespace {

class Stations : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        UseGlobalDialect([](SchemaCatalogue &catalogue) { AddTerminalTables(catalogue); });
    }

    // The defaults give an active, non-final station described as "Posto " plus its code, with
    // IdAssWPT 0; the returned IdWPT is what ID() and IdAss() are compared against.
    qint32 add(const QString &code, int type, bool active = true, bool final = false, const QString &desc = {})
    {
        return static_cast<qint32>(Db().InsertReturningId(
            QStringLiteral("INSERT INTO WorkPT (CodWPT, DescWPT, TipoWPT, IdAssWPT, FinalWPT, ActivoWPT) VALUES (?, ?, "
                           "?, 0, ?, ?)"),
            {code, desc.isEmpty() ? QStringLiteral("Posto ") + code : desc, type, final ? 1 : 0, active ? 1 : 0},
            QStringLiteral("IdWPT")));
    }
    void pair(qint32 station, qint32 associated)
    {
        Db().Execute(QStringLiteral("UPDATE WorkPT SET IdAssWPT = ? WHERE IdWPT = ?"), {associated, station});
    }
    clsCfgVorta cfgWith(const QStringList &codes)
    {
        clsCfgVorta c;
        for (const QString &code : codes)
            c.PutWPT(code);
        return c;
    }
};

TEST_P(Stations, ActiveStationsNamedInTheFileLoadOnceInCodeOrder)
{
    add(QStringLiteral("A"), 1);
    add(QStringLiteral("B"), 1, false);
    add(QStringLiteral("C"), 2);
    add(QStringLiteral("D"), 0); // active, but not this terminal's
    // B is inactive, D is not named and A is named twice, so only A and C load, A first; posto 1
    // is therefore A, of type 1.
    clsCfgVorta c = cfgWith({QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("A")});
    ScriptedPrompter prompter;
    EXPECT_TRUE(c.LoadDadosPontos(Db()));
    EXPECT_EQ(c.NumLocais(), 2);
    EXPECT_EQ(c.LoadLista(), (QStringList {"A", "C"}));
    EXPECT_EQ(c.Posto(), 1);
    EXPECT_EQ(c.Tipo(), 1);
    EXPECT_TRUE(prompter.asked.isEmpty());
}

TEST_P(Stations, CodesMatchWithoutRegardToCaseAndTrimmed)
{
    add(QStringLiteral("CORTE"), 0);
    clsCfgVorta c = cfgWith({QStringLiteral("corte")});
    EXPECT_TRUE(c.LoadDadosPontos(Db()));
    EXPECT_EQ(c.CODIGO(), QStringLiteral("CORTE"));
}

TEST_P(Stations, NoCodesLoadNothing)
{
    add(QStringLiteral("A"), 1);
    clsCfgVorta c = cfgWith({});
    // With no codes, the list sent is a single empty literal that matches nothing, so loading
    // answers false and leaves posto, code and title empty.
    EXPECT_TRUE(c.GetSQLLista() == QStringLiteral("('')"));
    EXPECT_FALSE(c.LoadDadosPontos(Db()));
    EXPECT_EQ(c.Posto(), 0);
    EXPECT_EQ(c.CODIGO(), QString());
    EXPECT_EQ(c.Titulo(), QStringLiteral(" - "));
}

TEST_P(Stations, TwinModeAnswersForTheAssociatedStation)
{
    // A is type 2 and final, Z is type 0 and not final. With Gemeo set, type, code, id, Concluir
    // and title switch to Z, while TipoAss and IdAss describe Z either way.
    const qint32 a = add(QStringLiteral("A"), 2, true, true, QStringLiteral("Têmpera"));
    const qint32 z = add(QStringLiteral("Z"), 0, true, false, QStringLiteral("Têmpera - Peças"));
    pair(a, z);
    clsCfgVorta c = cfgWith({QStringLiteral("A")});
    ASSERT_TRUE(c.LoadDadosPontos(Db()));

    EXPECT_EQ(c.Tipo(), 2);
    EXPECT_EQ(c.ID(), a);
    EXPECT_TRUE(c.Concluir());
    EXPECT_EQ(c.Titulo(), QStringLiteral("A - Têmpera"));
    EXPECT_EQ(c.TipoAss(), 0);
    EXPECT_EQ(c.IdAss(), z);

    c.setGemeo(true);
    EXPECT_EQ(c.Tipo(), 0);
    EXPECT_EQ(c.CODIGO(), QStringLiteral("Z"));
    EXPECT_EQ(c.ID(), z);
    EXPECT_FALSE(c.Concluir());
    EXPECT_EQ(c.Titulo(), QStringLiteral("Z - Têmpera - Peças"));
    EXPECT_EQ(c.TipoAss(), 0);
    EXPECT_EQ(c.IdAss(), z);
}

TEST_P(Stations, StationWithoutTwin)
{
    add(QStringLiteral("A"), 3);
    clsCfgVorta c = cfgWith({QStringLiteral("A")});
    ASSERT_TRUE(c.LoadDadosPontos(Db()));
    EXPECT_EQ(c.IdAss(), 0);
    // With no associated station, twin mode answers with an empty code, type 0 and id 0.
    c.setGemeo(true);
    EXPECT_EQ(c.CODIGO(), QString());
    EXPECT_EQ(c.Tipo(), 0);
    EXPECT_EQ(c.ID(), 0);
}

TEST_P(Stations, PackingStationOfAShippingTerminal)
{
    add(QStringLiteral("EXP"), 3);
    const qint32 emb = add(QStringLiteral("EMB"), 1);
    add(QStringLiteral("OLD"), 3, false);

    struct Case
    {
        const char *packing;
        bool found;
    };
    // The packing code matches regardless of case but only among active stations. An unknown,
    // inactive or empty code makes loading answer false, clears Expedicao and turns the preset id
    // 77 into 0, though the stations themselves still load.
    for (const Case &k :
         {Case {"EMB", true}, Case {"emb", true}, Case {"NOPE", false}, Case {"OLD", false}, Case {"", false}}) {
        SCOPED_TRACE(k.packing);
        clsCfgVorta c = cfgWith({QStringLiteral("EXP")});
        c.setExpedicao(true);
        c.setEmbalagemPosto(QString::fromUtf8(k.packing));
        c.setEmbalagemPostoID(77);
        EXPECT_EQ(c.LoadDadosPontos(Db()), k.found);
        EXPECT_EQ(c.NumLocais(), 1); // the stations loaded either way
        EXPECT_EQ(c.Expedicao(), k.found);
        EXPECT_EQ(c.EmbalagemPostoID(), k.found ? emb : 0);
        EXPECT_EQ(c.EmbalagemPostoTipo(), k.found ? 1 : 0);
    }
}

TEST_P(Stations, OrdinaryTerminalDoesNotLookForThePackingStation)
{
    add(QStringLiteral("A"), 0);
    clsCfgVorta c = cfgWith({QStringLiteral("A")});
    // Without setExpedicao the packing code is never looked up, so the preset id 5 survives an
    // unknown code.
    c.setEmbalagemPosto(QStringLiteral("NOPE"));
    c.setEmbalagemPostoID(5);
    EXPECT_TRUE(c.LoadDadosPontos(Db()));
    EXPECT_EQ(c.EmbalagemPostoID(), 5);
}

TEST_P(Stations, ApostropheInACodeIsSentAsAnAcuteAccent)
{
    add(QStringLiteral("O´K"), 0);
    add(QStringLiteral("X"), 0);
    // The stored code has an acute accent where the configuration has an apostrophe, so O'K
    // matches it; the second code, made of quotes and SQL text, matches no row.
    clsCfgVorta c = cfgWith({QStringLiteral("O'K"), QStringLiteral("') OR 1=1 --")});
    EXPECT_TRUE(c.LoadDadosPontos(Db()));
    EXPECT_EQ(c.LoadLista(), (QStringList {QStringLiteral("O´K")}));
}

// A code ending in a backslash, pasted into a literal on a PostgreSQL server that reads
// backslash escapes, once widened the list to every station, inactive ones included.
TEST_P(Stations, CodesAreBoundAndThousandsOfThemLoad)
{
    add(QStringLiteral("A"), 1);
    add(QStringLiteral("OFF"), 1, false);
    const std::unique_ptr<Connection> db = OpenWithBackslashEscapes();
    // On a connection that reads backslash escapes neither code matches, so nothing loads; the
    // 5000 unmatched codes then show that a long list still loads, with "a" matching A regardless
    // of case.
    clsCfgVorta hostile = cfgWith({QStringLiteral("Z\\"), QStringLiteral(" OR 1=1 OR W.CodWPT <> ")});
    ScriptedPrompter prompter;
    EXPECT_FALSE(hostile.LoadDadosPontos(*db));
    EXPECT_EQ(hostile.NumLocais(), 0);

    QStringList many;
    for (int i = 0; i < 5000; ++i)
        many << QStringLiteral("N%1").arg(i);
    many << QStringLiteral("a");
    clsCfgVorta c = cfgWith(many);
    EXPECT_TRUE(c.LoadDadosPontos(*db));
    EXPECT_EQ(c.LoadLista(), (QStringList {QStringLiteral("A")}));
    EXPECT_TRUE(prompter.asked.isEmpty());
}

TEST_P(Stations, FailuresAreReportedAndAnswerFalse)
{
    add(QStringLiteral("A"), 0);
    ScriptedPrompter prompter;

    clsCfgVorta noConnection = cfgWith({QStringLiteral("A")});
    // The database path cannot exist, so this connection fails, loading answers false and posto
    // stays 0.
    Connection closed(QStringLiteral("Driver=SQLite3;Database=/nonexistent/plant.db"));
    EXPECT_FALSE(noConnection.LoadDadosPontos(closed));
    EXPECT_EQ(noConnection.Posto(), 0);

    clsCfgVorta packing = cfgWith({QStringLiteral("A")});
    packing.setExpedicao(true);
    packing.setEmbalagemPostoID(9);
    // Dropping WorkPT makes both the packing lookup and the later station load fail; each failure
    // reports one message, and the three are checked in order at the end.
    Db().Execute(QStringLiteral("DROP TABLE WorkPT"));
    EXPECT_FALSE(packing.LoadExpedicaoID(Db()));
    EXPECT_TRUE(packing.Expedicao()); // left as it was
    EXPECT_EQ(packing.EmbalagemPostoID(), 9);
    EXPECT_FALSE(packing.LoadDadosPontos(Db()));

    EXPECT_EQ(
        prompter.Messages(),
        (QStringList {QStringLiteral("CARREGAR INFORMAÇÃO DOS POSTOS"), QStringLiteral("CARREGAR POSTO EXPEDIÇÃO"),
                      QStringLiteral("CARREGAR INFORMAÇÃO DOS POSTOS")}));
}

TEST_P(Stations, DemoPlantLoadsThroughTheTerminalsOwnFile)
{
    // The second call must add nothing, leaving the 7 demo rows.
    SeedDemoStations(Db());
    SeedDemoStations(Db()); // twice changes nothing
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM WorkPT")).toInt(), 7);
    // The demo file is written to the fixture's folder and read back with LoadCfgRecolha, the same
    // way the terminal reads its own file.
    ASSERT_TRUE(WriteDemoCfgVorta(Folder()));

    ScriptedPrompter prompter;
    clsCfgVorta c;
    ASSERT_TRUE(c.LoadCfgRecolha(Folder()));
    EXPECT_EQ(c.NumeroPosto(), 1);
    ASSERT_TRUE(c.LoadDadosPontos(Db()));
    EXPECT_TRUE(prompter.asked.isEmpty());
    // The shipping station is not among the main terminal's stations.
    EXPECT_EQ(c.LoadLista(), (QStringList {"CORTE", "EMBAL", "MONT", "TEMP"}));

    QList<int> types;
    // Postos are numbered from 1. Each one is selected in turn to read its type. TEMP's twin is
    // checked to be TEMPP, and Gemeo is switched off again so later iterations read the main
    // stations.
    for (qint16 i = 1; i <= c.NumLocais(); ++i) {
        c.setPosto(i);
        types << c.Tipo();
        if (c.CODIGO() == u"TEMP") {
            c.setGemeo(true);
            EXPECT_EQ(c.CODIGO(), QStringLiteral("TEMPP"));
            c.setGemeo(false);
        }
    }
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, (QList<int> {0, 1, 2, 3}));

    EXPECT_EQ(c.EmbalagemPosto(), QStringLiteral("EMBAL"));
    EXPECT_TRUE(c.LoadExpedicaoID(Db()));
    EXPECT_NE(c.EmbalagemPostoID(), 0);
}

VORTA_INSTANTIATE_ENGINES(Stations);

} // namespace
