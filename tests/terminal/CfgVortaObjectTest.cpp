/*
 * Checks clsCfgVorta, the terminal's settings object: the values a new object holds, the per-slot
 * colour table and its fallback for slots out of range, the code lists, and how Limpar and
 * SaveLista reset state. The station list filled by PutWPT or SaveLista feeds both the 1-based
 * GetWPT and GetSQLLista, and NumeroPosto feeds the scratch table names. The last test works on
 * the process-wide object from CfgVorta, which NovaCfgVorta resets at the same address, so it
 * leaves that global at its defaults.
 */
#include "QtPrinters.h"

#include "terminal/clsCfgVorta.h"

#include <gtest/gtest.h>

namespace {

// Colour values shared by several slots in the default table; built from unsigned literals because
// their high bit is set and the table compares them as qint32.
constexpr qint32 JanelaFundo = static_cast<qint32>(0x80000005u);
constexpr qint32 BotaoTexto = static_cast<qint32>(0x80000012u);

// On the empty lists GetWPT and ListagemEC answer an empty string and 0 rather than failing, and
// DataInferior holds no valid date until one is set.
TEST(CfgVortaObject, NewObjectHoldsTheDefaults)
{
    const clsCfgVorta c;
    EXPECT_EQ(c.StatusSaida(), 1);
    EXPECT_EQ(c.DocID(), -1);
    EXPECT_EQ(c.DiasVisiveis(), 10);
    EXPECT_TRUE(c.AutoImp());
    EXPECT_TRUE(c.AutoImpGemeo());
    EXPECT_EQ(c.TipoDt(), -1);
    EXPECT_EQ(c.NumLocais(), 0);
    EXPECT_EQ(c.Posto(), 0);
    EXPECT_EQ(c.TamanhoEC(), 0);
    EXPECT_EQ(c.ListagemEC(1), 0);
    EXPECT_EQ(c.GetWPT(1), QString());
    EXPECT_FALSE(c.DataInferior().isValid());
}

// Each slot is checked on the object and on the static CorPadrao and TextoCorPadrao, so the object
// starts from the same table the statics expose.
TEST(CfgVortaObject, ColourTableDefaults)
{
    const clsCfgVorta c;
    const struct
    {
        int slot;
        qint32 back;
        qint32 text;
    } expected[] = {
        {1, 0x0000FFFF, BotaoTexto},
        {2, JanelaFundo, BotaoTexto},
        {3, static_cast<qint32>(0x80000002u), static_cast<qint32>(0x80000009u)},
        {4, JanelaFundo, BotaoTexto},
        {15, JanelaFundo, BotaoTexto},
        {16, 0x0000FF00, BotaoTexto},
        {17, 0x00FFFF00, BotaoTexto},
        {18, 0x000000FF, BotaoTexto},
    };
    for (const auto &e : expected) {
        EXPECT_EQ(c.Cor(e.slot), e.back) << "slot " << e.slot;
        EXPECT_EQ(c.TextoCor(e.slot), e.text) << "slot " << e.slot;
        EXPECT_EQ(clsCfgVorta::CorPadrao(e.slot), e.back);
        EXPECT_EQ(clsCfgVorta::TextoCorPadrao(e.slot), e.text);
    }
}

// Slot 1 is the fallback for any slot outside 1 to 18, for reads and writes alike: setTextoCor(25,
// 222) lands in slot 1. Slot 18 is a real slot of its own, so writing it leaves slot 1 at 111.
TEST(CfgVortaObject, SlotOutsideOneToEighteenIsSlotOne)
{
    clsCfgVorta c;
    c.setCor(1, 111);
    EXPECT_EQ(c.Cor(0), 111);
    EXPECT_EQ(c.Cor(19), 111);
    EXPECT_EQ(c.Cor(-1), 111);
    c.setTextoCor(25, 222);
    EXPECT_EQ(c.TextoCor(1), 222);
    c.setCor(18, 333);
    EXPECT_EQ(c.Cor(18), 333);
    EXPECT_EQ(c.Cor(1), 111);
}

// AddMapaEC and AddMapaDT answer the list size after the add; ListagemEC is 1-based and answers 0
// for index 0 or past the end, and ClearListasMapas empties both lists.
TEST(CfgVortaObject, ListingLists)
{
    clsCfgVorta c;
    EXPECT_EQ(c.AddMapaEC(240010), 1);
    EXPECT_EQ(c.ListagemEC(1), 240010);
    EXPECT_EQ(c.ListagemEC(2), 0);
    EXPECT_EQ(c.ListagemEC(0), 0);
    EXPECT_EQ(c.AddMapaDT(5), 1);
    EXPECT_EQ(c.AddMapaDT(6), 2);
    c.ClearListasMapas();
    EXPECT_EQ(c.TamanhoEC(), 0);
    EXPECT_EQ(c.TamanhoDT(), 0);
}

// SaveLista replaces the station list with the given codes and puts every setting the test
// touched, colours included, back to the constructor's values; the earlier PutWPT entry is gone,
// as NumLocais is 2.
TEST(CfgVortaObject, SaveListaPutsEverySettingBackToItsDefault)
{
    clsCfgVorta c;
    c.setCor(4, 1);
    c.setAutoImp(false);
    c.setNumeroPosto(8);
    c.setStatusSaida(2);
    c.AddMapaEC(3);
    c.PutWPT(QStringLiteral("OLD"));
    c.SaveLista({QStringLiteral("A"), QStringLiteral("B")});
    EXPECT_EQ(c.NumLocais(), 2);
    EXPECT_EQ(c.GetWPT(2), QStringLiteral("B"));
    EXPECT_EQ(c.Cor(4), JanelaFundo);
    EXPECT_TRUE(c.AutoImp());
    EXPECT_EQ(c.NumeroPosto(), 0);
    EXPECT_EQ(c.StatusSaida(), 1);
    EXPECT_EQ(c.TamanhoEC(), 0);
}

// Limpar resets Gemeo, DocID and UserCodigo but keeps the menu, special-map, document and
// last-view settings, so code that reads those after a Limpar sees the values set before it.
TEST(CfgVortaObject, LimparLeavesTheSettingsItDoesNotOwn)
{
    clsCfgVorta c;
    c.setMostraGrupo(true);
    c.setMenuOutros(true);
    c.setMapaEspNumero(7);
    c.setMapaEspDesign(QStringLiteral("esp"));
    c.setDocNumero(QStringLiteral("000123"));
    c.setDocAberto(true);
    c.setLastVista(QStringLiteral("v"));
    c.setGemeo(true);
    c.setDocID(5);
    c.setUserCodigo(QStringLiteral("u"));
    c.Limpar();
    EXPECT_TRUE(c.MostraGrupo());
    EXPECT_TRUE(c.MenuOutros());
    EXPECT_EQ(c.MapaEspNumero(), 7);
    EXPECT_EQ(c.MapaEspDesign(), QStringLiteral("esp"));
    EXPECT_EQ(c.DocNumero(), QStringLiteral("000123"));
    EXPECT_TRUE(c.DocAberto());
    EXPECT_EQ(c.LastVista(), QStringLiteral("v"));
    EXPECT_FALSE(c.Gemeo());
    EXPECT_EQ(c.DocID(), -1);
    EXPECT_EQ(c.UserCodigo(), QString());
}

// The list always starts with an empty literal, so it is valid SQL with no stations; each code is
// quoted, and a "'" inside a code becomes "´" in the list only.
TEST(CfgVortaObject, SqlListOfStationCodes)
{
    clsCfgVorta c;
    EXPECT_EQ(c.GetSQLLista(), QStringLiteral("('')"));
    c.PutWPT(QStringLiteral("A"));
    c.PutWPT(QStringLiteral("B"));
    EXPECT_EQ(c.GetSQLLista(), QStringLiteral("('', 'A', 'B')"));
    c.PutWPT(QStringLiteral("O'K"));
    EXPECT_EQ(c.GetSQLLista(), QStringLiteral("('', 'A', 'B', 'O´K')"));
    EXPECT_EQ(c.GetWPT(3), QStringLiteral("O'K")); // the held code is not touched
}

// The number is padded to eight digits with zeros; a longer number is written in full, so
// 123456789 gives nine digits.
TEST(CfgVortaObject, ScratchTableNames)
{
    clsCfgVorta c;
    c.setNumeroPosto(12);
    EXPECT_EQ(c.NomeTabelaPecas(), QStringLiteral("Z_PTPE00000012"));
    EXPECT_EQ(c.NomeTabelaProduto(), QStringLiteral("Z_PTGR00000012"));
    c.setNumeroPosto(123456789);
    EXPECT_EQ(c.NomeTabelaPecas(), QStringLiteral("Z_PTPE123456789"));
    c.setNumeroPosto(0);
    EXPECT_EQ(c.NomeTabelaProduto(), QStringLiteral("Z_PTGR00000000"));
}

// With no stations the per-station getters answer an empty entry: empty code, type 0, and Titulo
// only the " - " separator.
TEST(CfgVortaObject, StationGettersWithoutStationsAnswerEmpty)
{
    clsCfgVorta c;
    EXPECT_EQ(c.CODIGO(), QString());
    EXPECT_EQ(c.Titulo(), QStringLiteral(" - "));
    EXPECT_EQ(c.Tipo(), 0);
    c.setPosto(3); // beyond NumLocais: a caller's fault, answered like the empty entry
    EXPECT_EQ(c.ID(), 0);
    EXPECT_EQ(c.CODIGO(), QString());
}

// NovaCfgVorta rebuilds the global at the same address, so a reference taken from CfgVorta()
// earlier reads the defaults afterwards.
TEST(CfgVortaObject, GlobalIsReplacedInPlace)
{
    clsCfgVorta &first = CfgVorta();
    first.setStatusSaida(2);
    first.setNumeroPosto(9);
    clsCfgVorta &fresh = NovaCfgVorta();
    EXPECT_EQ(&fresh, &first); // references taken before stay valid
    EXPECT_EQ(CfgVorta().StatusSaida(), 1);
    EXPECT_EQ(CfgVorta().NumeroPosto(), 0);
}

} // namespace
