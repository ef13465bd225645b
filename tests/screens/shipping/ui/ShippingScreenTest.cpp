#include "ShippingPlant.h"
#include "ScriptedPrompter.h"

#include "base/MVGlobais.h"
#include "base/cls2004MotorSQL.h"
#include "config/cls2004UserTarvo.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridView.h"
#include "platform/system/ProgramFolder.h"
#include "platform/ui/TouchButton.h"
#include "screens/shipping/ui/frmListaEncExp.h"
#include "screens/shipping/ui/frmListaPecaExp.h"
#include "screens/shipping/ui/RegistaEcrasExpedicao.h"
#include "terminal/ui/FabricaEcrasTerminal.h"
#include "terminal/clsCfgVorta.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The shipping screens offscreen on the demo plant: EXPED ships what EMBAL packed.
class ShippingScreens : public ShippingPlant
{
protected:
    void SetUp() override
    {
        ShippingPlant::SetUp();
        if (IsSkipped())
            return;
        TextoLigacao = ConnectionText();
        ProgramFolder::SetPath(Folder());
        UserTarvo().setSupervisor(false);
        QString rights(1000, u'0');
        for (int n : {445, 446, 447})
            rights[n - 1] = u'1';
        UserTarvo().setPropriedades(rights);
        clsCfgVorta &cfg = NovaCfgVorta();
        cfg.setNumeroPosto(2);
        cfg.SaveLista({QStringLiteral("EXPED")});
        cfg.setExpedicao(true);
        cfg.setEmbalagemPosto(QStringLiteral("EMBAL"));
        cfg.setAdoCn(&Db());
        ASSERT_TRUE(cfg.LoadDadosPontos());
        cfg.setPosto(1);
        ASSERT_TRUE(cfg.LoadExpedicaoID());
    }
    void TearDown() override
    {
        work.reset();
        list.reset();
        UserTarvo().setPropriedades({});
        ProgramFolder::SetPath({});
        TextoLigacao.clear();
        ShippingPlant::TearDown();
    }
    void OpenList()
    {
        list = std::make_unique<frmListaEncExp>();
        list->resize(1024, 768);
        list->Carregar();
        list->Timer1_Tick();
    }
    static bool Select(GridView *g, const QString &column, const QString &value)
    {
        for (int row = 1; row <= g->DataRowCount(); ++row) {
            if (g->ValueAt(row, column).toString() == value) {
                g->SetCurrentRow(row);
                return true;
            }
        }
        return false;
    }
    void Save(QWidget &w, const QString &name)
    {
        const QString folder = qEnvironmentVariable("VORTA_SCREENSHOT_DIR");
        if (folder.isEmpty() || GetParam() != TestEngine::SQLite)
            return;
        for (const QSize size : {QSize(800, 600), QSize(1280, 1024)}) {
            w.resize(size);
            w.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
            QTest::qWait(100);
            EXPECT_TRUE(w.grab().save(
                QDir(folder).filePath(QStringLiteral("%1-%2x%3.png").arg(name).arg(size.width()).arg(size.height()))));
        }
        w.hide();
    }

    ScriptedPrompter prompter;
    std::unique_ptr<frmListaEncExp> list;
    std::unique_ptr<frmListaPecaExp> work;
};

// VISTO on the order packed in part hands over its shipping state, its packing state and its
// final client, and the work screen lists its positions with the packed quantity; a
// quantity above what was packed is refused on the screen, one within it is registered.
TEST_P(ShippingScreens, ChooseAnOrderAndShipWhatWasPacked)
{
    OpenList();
    EXPECT_EQ(list->LblMsg(0)->text(), QStringLiteral("ENCOMENDAS NO POSTO"));
    ASSERT_TRUE(Select(list->GridEX1(), QStringLiteral("Designacao"), QStringLiteral("ENC 2026/6")));
    Save(*list, QStringLiteral("frmListaEncExp"));
    list->Botao_Click(1);
    const clsCfgVorta &cfg = CfgVorta();
    EXPECT_EQ(cfg.StatusSaida(), 2);
    EXPECT_EQ(cfg.DocID(), Order(6));
    EXPECT_EQ(cfg.DocNumero(), QStringLiteral("000006"));
    EXPECT_EQ(cfg.DocEstado(), -1);
    EXPECT_EQ(cfg.EmbalagemPostoStatus(), 1);
    EXPECT_EQ(cfg.DocClienteFinal(), QStringLiteral("Hotel Miramar"));

    work = std::make_unique<frmListaPecaExp>();
    work->resize(1024, 768);
    work->Carregar();
    EXPECT_EQ(work->GridEX1()->DataRowCount(), 2);
    ASSERT_TRUE(Select(work->GridEX1(), QStringLiteral("CodProduto"), QStringLiteral("ROUP2P")));
    EXPECT_EQ(work->ValorColuna(QStringLiteral("QtFeitoEmb")).toDouble(), 1.0);
    Save(*work, QStringLiteral("frmListaPecaExp"));
    NumberAnswer all;
    all.Valido = true;
    all.FeitoValor = true;
    prompter.numberAnswers.push_back(all);
    work->Toque(1);
    EXPECT_EQ(prompter.Messages().last(), TextoQuantidadeEmbalada());
    EXPECT_EQ(State(6, "ROUP2P", exped), "0/0");
    NumberAnswer one;
    one.Valido = true;
    one.ValorOUT = Currency(1.0);
    prompter.numberAnswers.push_back(one);
    work->Toque(1);
    EXPECT_EQ(State(6, "ROUP2P", exped), "1/1");
    EXPECT_EQ(work->ValorColuna(QStringLiteral("Estado")), QStringLiteral("1")) << "the row re-read";
    // Not wholly packed: TUDO refuses.
    work->Toque(13);
    EXPECT_EQ(prompter.Messages().last(),
              QStringLiteral("Encomenda não está toda embalada, tem de registar por posição."));
}

// GOENC by number hands over the same three values VISTO does; EXPEDIDAS lists the order
// shipped whole.
TEST_P(ShippingScreens, GoToAnOrderByNumberAndTheShippedSubset)
{
    OpenList();
    NumberAnswer six;
    six.Valido = true;
    six.ValorOUT = Currency(6.0);
    prompter.numberAnswers.push_back(six);
    list->Botao_Click(8);
    EXPECT_EQ(CfgVorta().StatusSaida(), 2);
    EXPECT_EQ(CfgVorta().DocID(), Order(6));
    EXPECT_EQ(CfgVorta().EmbalagemPostoStatus(), 1);
    EXPECT_EQ(CfgVorta().DocEstado(), -1);
    EXPECT_EQ(CfgVorta().DocClienteFinal(), QStringLiteral("Hotel Miramar"));

    OpenList();
    list->OpV_Click(1);
    EXPECT_EQ(list->LblMsg(0)->text(), QStringLiteral("ENCOMENDAS EXPEDIDAS"));
    ASSERT_EQ(list->GridEX1()->DataRowCount(), 1);
    EXPECT_EQ(list->GridEX1()->ValueAt(1, QStringLiteral("Designacao")).toString(), QStringLiteral("ENC 2026/8"));
}

// A database without WorkPeca.DataExp is reported; the screen changes no schema.
TEST_P(ShippingScreens, ADatabaseWithoutTheShippingDateIsReportedNotAltered)
{
    Db().Execute("ALTER TABLE WorkPeca DROP COLUMN DataExp");
    OpenList();
    EXPECT_TRUE(prompter.Messages().contains(QStringLiteral("COLUNA DE DATA DE EXPEDIÇÃO")))
        << prompter.Messages().join(" | ").toStdString();
    EXPECT_EQ(Db().Scalar(cls2004MotorSQL::For(Db()).ColumnExistsQuery(),
                          {QStringLiteral("WorkPeca"), QStringLiteral("DataExp")})
                  .toInt(),
              0);
}

VORTA_INSTANTIATE_ENGINES(ShippingScreens);

// The main loop reaches both screens once the library has registered them.
TEST(ShippingRegistration, TheMainLoopFindsTheShippingScreens)
{
    RegistaEcrasExpedicao();
    EXPECT_TRUE(EcraRegistado(WorkScreen::frmListaPecaExp));
}

} // namespace
