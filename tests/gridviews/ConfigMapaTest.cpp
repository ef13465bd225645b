/*
 * Tests how cls2004ConfigMapa loads a printing model row from Modelos: its margins, type and
 * printer name, and, for a typed model, the layout it puts on the shared GrelhaLogo grid. The
 * Model helper fixes the top margin at '100', the left at '' and the right at '12.5', so each test
 * varies only the bottom margin, type, printer and layout.
 */
#include "ViewsFixture.h"

#include "gridviews/GrelhaRascunho.h"
#include "gridviews/cls2004ConfigMapa.h"

namespace {

class ConfigMapa : public ViewsTest
{
protected:
    void Model(const QString &code, const QString &bottom, const QVariant &type, const QString &printer,
               const QString &layout)
    {
        Db().Execute("INSERT INTO Modelos (CodModelo, MInfModelo, MTopModelo, MEsqModelo, MDirModelo, TipoModelo,"
                     " ImpressoraModelo, ConfModelo) VALUES (?, ?, '100', '', '12.5', ?, ?, ?)",
                     {code, bottom, type, printer, layout});
    }
};

} // namespace

TEST_P(ConfigMapa, ReadsMarginsWithADecimalCommaAndLoadsATypedModelsLayout)
{
    GridLayout l = LiveColumns();
    l.tag = "MODELO";
    // Blanks around the printer, the layout text and the code passed to LoadMapa are trimmed.
    // "850,5" reads as 850.5, and the empty left margin reads as 0.
    Model("FAT", "850,5", 1, "  Laser  ", "  " + l.ToText() + "  ");
    cls2004ConfigMapa m;
    ASSERT_TRUE(m.LoadMapa(" FAT ", &Db()));
    EXPECT_FLOAT_EQ(m.BottomMargin(), 850.5f);
    EXPECT_FLOAT_EQ(m.TopMargin(), 100.f);
    EXPECT_FLOAT_EQ(m.LeftMargin(), 0.f);
    EXPECT_FLOAT_EQ(m.RightMargin(), 12.5f);
    EXPECT_EQ(m.TipoMapa(), 1);
    EXPECT_EQ(m.DeviceNameGuardado(), "Laser");
    EXPECT_EQ(GrelhaLogo().Layout().tag, "MODELO");
}

TEST_P(ConfigMapa, UntypedModelLeavesTheScratchGridAndMissingModelChangesNothing)
{
    GrelhaLogo().Layout().tag = "ANTES";
    GridLayout l = LiveColumns();
    l.tag = "DEPOIS";
    Model("GUIA", "1", QVariant(), "", l.ToText());
    cls2004ConfigMapa m;
    ASSERT_TRUE(m.LoadMapa("GUIA", &Db()));
    // A NULL TipoModelo reads as type 0 and leaves GrelhaLogo's layout as it was. A code with no
    // row answers false and keeps the default top margin of 800.
    EXPECT_EQ(m.TipoMapa(), 0);
    EXPECT_EQ(GrelhaLogo().Layout().tag, "ANTES");
    cls2004ConfigMapa other;
    EXPECT_FALSE(other.LoadMapa("NADA", &Db()));
    EXPECT_FLOAT_EQ(other.TopMargin(), 800.f);
}

TEST_P(ConfigMapa, ClosedConnectionAnswersFalse)
{
    Model("FAT", "1", 1, "", "");
    // On a closed connection LoadMapa fails and leaves the default bottom margin; a null
    // connection also answers false.
    Db().Close();
    cls2004ConfigMapa m;
    EXPECT_FALSE(m.LoadMapa("FAT", &Db()));
    EXPECT_FLOAT_EQ(m.BottomMargin(), 800.f);
    EXPECT_FALSE(m.LoadMapa("FAT", nullptr));
}

VORTA_INSTANTIATE_ENGINES(ConfigMapa);

TEST(ConfigMapaPrinter, UnknownPrinterGivesTheCurrentOneAndKeepsTheStoredName)
{
    // The source lists the printers and names the current one. Names are matched case by case, so
    // "laser" is unknown: DeviceName falls back to the current printer, while DeviceNameGuardado
    // keeps the name that was set.
    cls2004ConfigMapa::DefineFonteImpressoras([] {
        return cls2004ConfigMapa::Impressoras {{"Laser", "Etiquetas"}, "Etiquetas"};
    });
    cls2004ConfigMapa m;
    m.setDeviceName("Laser");
    EXPECT_EQ(m.DeviceName(), "Laser");
    m.setDeviceName("laser");
    EXPECT_EQ(m.DeviceName(), "Etiquetas");
    EXPECT_EQ(m.DeviceNameGuardado(), "laser");
    // Clearing the source keeps it out of later tests.
    cls2004ConfigMapa::DefineFonteImpressoras({});
}
