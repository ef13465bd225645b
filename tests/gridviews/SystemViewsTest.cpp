/*
 * Checks that RecriaVistasSistema rewrites the ACMV system views of the screens it covers,
 * replacing older ones, and leaves other owners' views and other screens alone.
 */
#include "ViewsFixture.h"

#include "gridviews/VistasSistema.h"

namespace {

class SystemViews : public ViewsTest
{
};

} // namespace

TEST_P(SystemViews, ReplaceTheSystemViewsOfTheirScreensAndLeaveTheRest)
{
    StoreView(305001, "ACMV", "Antiga", "GridEX layout of an old installation");
    StoreView(305001, "CORTE", "CORTE", "GridEX layout of the station");
    StoreView(309999, "ACMV", "Outro ecrã", "x");
    // It returns how many views it wrote. A second run writes the same number, and the ACMV rows
    // outside screen 309999 match that count, one per screen.
    const int escritas = RecriaVistasSistema(Db());
    EXPECT_EQ(RecriaVistasSistema(Db()), escritas);
    EXPECT_EQ(Db().Scalar("SELECT COUNT(*) FROM Layout WHERE CodUsr = 'ACMV' AND IdForm <> 309999").toInt(), escritas)
        << "running it again replaces the system views, one a screen";
    Recordset r = Db().Query("SELECT * FROM Layout WHERE CodUsr = 'ACMV' AND IdForm IN (305001, 305010)");
    ASSERT_EQ(r.RecordCount(), 2);
    for (r.MoveFirst(); !r.IsEOF(); r.MoveNext()) {
        const auto l = GridLayout::FromText(GridLayout::TextFromBytes(r.Value("TxtLayout").toByteArray()));
        ASSERT_TRUE(l.has_value());
        EXPECT_NE(l->ColumnByKey("MyState"), nullptr);
    }
    // The user view on 305001 and the ACMV view on 309999 both survive.
    EXPECT_EQ(Db().Scalar("SELECT COUNT(*) FROM Layout WHERE CodUsr = 'CORTE'").toInt(), 1);
    EXPECT_EQ(Db().Scalar("SELECT COUNT(*) FROM Layout WHERE IdForm = 309999").toInt(), 1);
}

VORTA_INSTANTIATE_ENGINES(SystemViews);
