#include "EngineFixture.h"
#include "GloveAudit.h"
#include "GridAudit.h"
#include "ScriptedPrompter.h"

#include "admin/Catalogue.h"
#include "base/MVGlobais.h"
#include "base/SchemaCatalogue.h"
#include "config/cls2004UserTarvo.h"
#include "gridviews/VistasSistema.h"
#include "listings/ListingsDemo.h"
#include "listings/ui/frm2004ListaPreview.h"
#include "listings/ui/frmSelMapa.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridView.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"
#include "platform/report/ui/ReportViewer.h"
#include "screens/orders/LayoutListaGrupos.h"
#include "screens/orders/ui/frmEncStatus.h"
#include "screens/orders/ui/frmListaGrpEnc.h"
#include "screens/orders/ui/frmListaGrpPos.h"
#include "screens/orders/ui/frmMudaDados.h"
#include "terminal/clsCfgVorta.h"
#include "terminal/ui/FabricaEcrasTerminal.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <poppler-qt6.h>

#include <memory>

namespace {

// A work screen that is there: the loop would open it.
class FakeWork : public LoopScreen
{
public:
    ScreenAnswer Show() override { return 0; }
};

// The demo plant, the terminal's configuration on CORTE (associated with MONT) or EMBAL, and
// a scripted prompter.
class GroupListScreenTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        UseGlobalDialect([](SchemaCatalogue &c) { c = FullCatalogue(); });
        SeedDemoPlant(Db());
        TextoLigacao = ConnectionText();
        UserTarvo().setCODIGO(QStringLiteral("SUP"));
        UserTarvo().setSupervisor(true);
        clsCfgVorta &cfg = CfgVorta();
        cfg.SaveLista({QStringLiteral("CORTE"), QStringLiteral("EMBAL")});
        cfg.setMostraGrupo(true);
        cfg.setDiasVisiveis(10);
        ASSERT_TRUE(cfg.LoadDadosPontos(Db()));
        cfg.setPosto(1);
        cfg.setGemeo(false);
        cfg.setDocID(-1);
        cfg.setStatusSaida(-7);
    }
    void TearDown() override
    {
        RegistaEcra(WorkScreen::frmListaPecaPeca, {});
        RegistaEcra(WorkScreen::frmListaPecaPos, {});
        CfgVorta().setGemeo(false);
        CfgVorta().setJuntaPostoLinha(false);
        CfgVorta().setMapaEncomenda(0);
        CfgVorta().setMapaGrupo(0);
        DefineExecucaoJanela({});
        UserTarvo().setSupervisor(false);
        EngineTest::TearDown();
    }
    void RegisterWorkScreens()
    {
        RegistaEcra(WorkScreen::frmListaPecaPeca, [] { return std::make_unique<FakeWork>(); });
        RegistaEcra(WorkScreen::frmListaPecaPos, [] { return std::make_unique<FakeWork>(); });
    }
    // Makes the first row whose column equals `value` current.
    // The order data change of the list's current row, as ALTERAR opens it, shown.
    static void ShowOrderDataChange(frmMudaDados &dlg, ListaGruposEcra &list)
    {
        dlg.AdoCn = list.Ligacao();
        dlg.DocEncID = list.ValorColuna(QStringLiteral("IdDoc")).toInt();
        dlg.InfoEncomenda = list.ValorColuna(QStringLiteral("Designacao"));
        dlg.DataCargaEnc = QDate(2026, 12, 23);
        dlg.PrioID = list.ValorColuna(QStringLiteral("IdWPrio")).toInt();
        dlg.Carrega();
        dlg.show();
    }

    // Loads the list and makes the order of that number current; its IdDoc, 0 when not listed.
    qint32 OpenOnOrder(ListaGruposEcra &list, int number)
    {
        list.Carrega();
        if (!Select(list, QStringLiteral("Numero"), number))
            return 0;
        return list.ValorColuna(QStringLiteral("IdDoc")).toInt();
    }
    bool Select(ListaGruposEcra &list, const QString &column, const QVariant &value)
    {
        GridView *g = list.Grelha();
        for (int row = 1; row <= g->DataRowCount(); ++row) {
            if (Recordset::ToText(g->ValueAt(row, column)) == value.toString()) {
                g->SetCurrentRow(row);
                return true;
            }
        }
        return false;
    }
    QString Texts(ListaGruposEcra &list, const QString &column)
    {
        QStringList out;
        for (int row = 1; row <= list.Grelha()->DataRowCount(); ++row)
            out << Recordset::ToText(list.Grelha()->ValueAt(row, column));
        out.sort();
        return out.join(u'|');
    }
    ScriptedPrompter prompter;
};

TEST_P(GroupListScreenTest, CorteListsItsGroupOrdersAndTwinWorkAndTheButtonsFollowTheMode)
{
    frmListaGrpEnc list;
    list.Carrega();
    list.show();
    EXPECT_EQ(list.IdFormVistas(), 305001);
    EXPECT_EQ(Texts(list, QStringLiteral("CodWPT")), QStringLiteral("CORTE|CORTE|MONT"));
    EXPECT_TRUE(list.Botao(1)->isVisible());
    EXPECT_FALSE(list.Botao(9)->isVisible());
    list.OpV_Click(ModoListaGrupos::EmLinha);
    EXPECT_EQ(Texts(list, QStringLiteral("CodWPT")), QStringLiteral("MONT|MONT|MONT"));
    EXPECT_FALSE(list.Botao(1)->isVisible());
    EXPECT_FALSE(list.Botao(8)->isVisible());
    EXPECT_TRUE(list.Botao(9)->isVisible());
    // VISTO in EM LINHA only says so.
    QTest::mouseClick(list.Botao(1), Qt::LeftButton);
    EXPECT_EQ(prompter.Messages().value(0), QStringLiteral("Está a visualizar as encomendas em Linha"));
}

// On the demo plant the list opens with its system view: the state, what, for whom, when
// and at which station, every caption and value whole at 800 x 600 but a client's name, as
// long as the plant wrote it, which may end in an ellipsis.
TEST_P(GroupListScreenTest, TheDemoViewShowsEveryValueWholeAt800x600)
{
    RecriaVistasSistema(Db());
    frmListaGrpEnc list;
    list.resize(800, 600);
    list.Carrega();
    list.show();
    QTest::qWait(0);
    list.Grelha()->expandAll();
    ASSERT_GT(list.Grelha()->DataRowCount(), 0);
    EXPECT_EQ(ShownCaptions(*list.Grelha()),
              QStringList({"Estado", "Designação", "Cliente", "Entrega", "Semana", "Posto"}));
    for (const QString &f : ClippedCells(*list.Grelha()))
        if (!f.contains(QStringLiteral("column \"Cliente\"")))
            ADD_FAILURE() << f.toStdString();
}

// A choice whose work screen this build lacks is refused on the list, which stays open; with
// the work screens there, the group, the own order and the twin order are handed over.
TEST_P(GroupListScreenTest, ChoosingAGroupAnOrderOrATwinOrder)
{
    {
        frmListaGrpEnc list;
        list.Carrega();
        ASSERT_TRUE(Select(list, QStringLiteral("TipoI"), 1));
        prompter.touchAnswers.push_back(1);
        list.SeleccionaEncomenda();
        EXPECT_FALSE(list.Resposta());
        EXPECT_EQ(prompter.Count(QStringLiteral("TouchMessage")), 1);
        EXPECT_TRUE(prompter.Messages().value(0).contains(QStringLiteral("frmListaPecaPeca")));
        EXPECT_EQ(CfgVorta().StatusSaida(), -7);
    }
    RegisterWorkScreens();
    {
        frmListaGrpEnc list;
        list.Carrega();
        ASSERT_TRUE(Select(list, QStringLiteral("TipoI"), 1));
        list.SeleccionaEncomenda();
        EXPECT_EQ(list.Resposta(), ScreenAnswer(2));
        EXPECT_TRUE(CfgVorta().Grupo());
        EXPECT_EQ(CfgVorta().DocNumero(), QStringLiteral("-X-"));
        EXPECT_EQ(CfgVorta().DocSemana(), QStringLiteral("GRP 2026/1"));
        EXPECT_EQ(CfgVorta().DocEntrega(), QStringLiteral("28-12-2026"));
        EXPECT_FALSE(CfgVorta().Gemeo());
    }
    {
        frmListaGrpEnc list;
        list.Carrega();
        ASSERT_TRUE(Select(list, QStringLiteral("CodWPT"), QStringLiteral("MONT")));
        list.SeleccionaEncomenda();
        EXPECT_EQ(list.Resposta(), ScreenAnswer(2));
        EXPECT_FALSE(CfgVorta().Grupo());
        EXPECT_EQ(CfgVorta().DocNumero(), QStringLiteral("000002"));
        EXPECT_EQ(CfgVorta().DocEntrega(), QStringLiteral("29-12-2026"));
        EXPECT_TRUE(CfgVorta().Gemeo());
        CfgVorta().setGemeo(false);
    }
    {
        // GOENC: the number pad, then the order.
        frmListaGrpEnc list;
        list.Carrega();
        NumberAnswer three;
        three.Valido = true;
        three.ValorOUT = Currency(3.0);
        prompter.numberAnswers.push_back(three);
        QTest::mouseClick(list.Botao(8), Qt::LeftButton);
        EXPECT_EQ(list.Resposta(), ScreenAnswer(2));
        EXPECT_EQ(CfgVorta().DocNumero(), QStringLiteral("000003"));
        EXPECT_EQ(CfgVorta().DocEntrega(), QStringLiteral("23-12-2026"));
        EXPECT_TRUE(CfgVorta().DocAberto());
    }
}

TEST_P(GroupListScreenTest, SairAndEscapeLeaveWithoutAChoice)
{
    frmListaGrpEnc list;
    list.Carrega();
    list.show();
    QTest::keyClick(&list, Qt::Key_Escape);
    EXPECT_EQ(list.Resposta(), ScreenAnswer(0));
    EXPECT_EQ(CfgVorta().DocID(), -1);
    EXPECT_EQ(CfgVorta().StatusSaida(), 0);
}

// GET at EMBAL: the authorisation refused changes nothing; confirmed, the production group is
// put in line and the list shows POSTO. GET of an order that has nothing waiting at CORTE is
// refused with the engine's text in a stop box, the list stays in EM LINHA.
TEST_P(GroupListScreenTest, PuttingInLine)
{
    CfgVorta().setPosto(2);
    {
        frmListaGrpPos list;
        list.Carrega();
        EXPECT_EQ(list.IdFormVistas(), 305010);
        list.OpV_Click(ModoListaGrupos::EmLinha);
        ASSERT_TRUE(Select(list, QStringLiteral("TipoI"), 1));
        prompter.authorizationAnswers.push_back({});
        list.ColocaEmLinha();
        EXPECT_EQ(list.Modo(), ModoListaGrupos::EmLinha);
        AuthorizationAnswer yes;
        yes.Confirmou = true;
        prompter.authorizationAnswers.push_back(yes);
        ASSERT_TRUE(Select(list, QStringLiteral("TipoI"), 1));
        list.ColocaEmLinha();
        EXPECT_EQ(list.Modo(), ModoListaGrupos::Posto);
        // The group, after the shipping demo's order packed in part at EMBAL.
        EXPECT_EQ(Texts(list, QStringLiteral("TipoI")), QStringLiteral("0|1"));
        EXPECT_TRUE(list.Grelha()->isEnabled());
    }
    CfgVorta().setPosto(1);
    frmListaGrpEnc list;
    list.Carrega();
    list.OpV_Click(ModoListaGrupos::EmLinha);
    list.Timer1_Timer();
    AuthorizationAnswer yes;
    yes.Confirmou = true;
    prompter.authorizationAnswers.push_back(yes);
    list.ColocaEmLinha();
    EXPECT_EQ(list.Modo(), ModoListaGrupos::EmLinha);
    EXPECT_EQ(prompter.asked.last().kind, QStringLiteral("InfoBox"));
    EXPECT_EQ(prompter.asked.last().message, QStringLiteral("Não foi encontrada a encomenda na Linha!"));
    EXPECT_EQ(prompter.asked.last().code, 4);
    EXPECT_FALSE(Db().InTransaction());
}

// VER runs the row's listing with the group lists' two parameters, the group or the order and
// the station, at both lists; an order's map prints that order's lines.
TEST_P(GroupListScreenTest, VerRunsTheRowsListingForTheRowAndTheStation)
{
    SeedDemoListings(Db());
    CfgVorta().setMapaEncomenda(DemoListagens::MapaEncomenda);
    CfgVorta().setMapaGrupo(DemoListagens::MapaEncomenda);
    struct Caso
    {
        int posto; // 1 CORTE (frmListaGrpEnc), 2 EMBAL (frmListaGrpPos)
        int tipoI;
    };
    for (const Caso c : {Caso {1, 1}, Caso {1, 0}, Caso {2, 1}, Caso {2, 0}}) {
        SCOPED_TRACE(QStringLiteral("posto %1 TipoI %2").arg(c.posto).arg(c.tipoI).toStdString());
        CfgVorta().setPosto(c.posto);
        std::unique_ptr<ListaGruposEcra> list;
        if (c.posto == 1)
            list = std::make_unique<frmListaGrpEnc>();
        else
            list = std::make_unique<frmListaGrpPos>();
        list->Carrega();
        list->OpV_Click(c.tipoI == 1 && c.posto == 2 ? ModoListaGrupos::EmLinha : ModoListaGrupos::Posto);
        ASSERT_TRUE(Select(*list, QStringLiteral("TipoI"), c.tipoI));
        const qint32 id = list->ValorColuna(c.tipoI == 1 ? QStringLiteral("IdGrp") : QStringLiteral("IdDoc")).toInt();
        ASSERT_GT(id, 0);
        std::optional<Cls2004ListaParSql> dados;
        QStringList paginas;
        DefineExecucaoJanela([&](QDialog &d) {
            auto &j = static_cast<frm2004ListaPreview &>(d);
            dados = j.Parametros;
            if (c.tipoI == 0) {
                j.show();
                QTRY_VERIFY(j.Visualizador()->HasDocument() && j.Visualizador()->PageCount() > 0);
                paginas = j.Visualizador()->Document().PageTexts(0);
            }
            j.reject();
        });
        list->VisualizaEncomenda();
        ASSERT_TRUE(dados) << prompter.Messages().join(u'|').toStdString();
        EXPECT_EQ(dados->NumeroParametros(), 2);
        EXPECT_EQ(dados->LerParametro(1, {}), QVariant(double(id)));
        EXPECT_EQ(dados->LerParametro(2, {}), QVariant(qint32(CfgVorta().ID())));
        if (c.tipoI == 0) {
            Recordset linhas = Db().Query(
                QStringLiteral("SELECT DesProduto FROM LinhaDocumento WHERE IdDocumento = ? AND IdProduto > 0"), {id});
            ASSERT_FALSE(linhas.IsEOF());
            for (; !linhas.IsEOF(); linhas.MoveNext())
                EXPECT_TRUE(paginas.contains(linhas.Text(QStringLiteral("DesProduto"))))
                    << paginas.join(u'|').toStdString();
        }
    }
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 0) << prompter.Messages().join(u'|').toStdString();
}

// The status window opened from a list row is that row's order's, also when the order has no
// final client row.
TEST_P(GroupListScreenTest, TheStatusWindowOpensForTheRowsOrder)
{
    Db().Execute(QStringLiteral("DELETE FROM U_Documento WHERE IdDocumento IN ( SELECT IdDocumento FROM Documento "
                                "WHERE NumDocumento = 3 )"));
    frmListaGrpEnc list;
    const qint32 order = OpenOnOrder(list, 3);
    ASSERT_GT(order, 0);
    QStringList visto;
    // The window builds its matrix once it is shown, then lets "Fechar" be pressed.
    QTimer espera;
    espera.setInterval(10);
    QObject::connect(&espera, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *s = qobject_cast<frmEncStatus *>(w);
            if (!s || !s->isVisible() || !s->OKButton()->isEnabled())
                continue;
            espera.stop();
            visto << s->lblTitulo()->text() << s->NotasDoc()->text().section(u'\n', 1, 1)
                  << QString::number(s->GridEX1()->DataRowCount());
            s->ExitForm();
        }
    });
    espera.start();
    list.MostraStatusEncomenda();
    espera.stop();
    // One matrix row per order line in production.
    const QString linhas =
        Db().Scalar(QStringLiteral("SELECT COUNT(DISTINCT IdLinhaDoc) FROM OrdemProducao WHERE TipoDestOrdem = 2 AND "
                                   "IdEntidade = ?"),
                    {order})
            .toString();
    EXPECT_EQ(visto, (QStringList {QStringLiteral("ENC 2026/3 "), QStringLiteral("( N/D )"), linhas}));
    EXPECT_FALSE(list.Ligacao()->InTransaction());
}

// The order data change from the list: a new date only, the order keeps its priority.
TEST_P(GroupListScreenTest, ChangingAnOrdersDate)
{
    frmListaGrpEnc list;
    const qint32 order = OpenOnOrder(list, 3);
    ASSERT_GT(order, 0);
    frmMudaDados dlg;
    ShowOrderDataChange(dlg, list);
    QTest::qWait(100);
    EXPECT_EQ(dlg.Grelha()->DataRowCount(), 1);
    EXPECT_FALSE(dlg.Escolheu());
    // OK with nothing changed says so and stays.
    dlg.Botao_Click(0);
    EXPECT_EQ(prompter.asked.last().message, QStringLiteral("Não houve alteração de dados"));
    EXPECT_TRUE(dlg.isVisible());
    prompter.dateAnswers.push_back({true, QDate(2027, 1, 15)});
    dlg.Botao_Click(2);
    EXPECT_EQ(dlg.EcrData(), QDate(2027, 1, 15));
    dlg.Botao_Click(0);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT DataCarga FROM Documento WHERE IdDocumento = ?"), {order}).toString(),
              QStringLiteral("2027-01-15"));
}

// A load that keeps failing is offered again for as long as the operator does not choose
// TERMINAR, whatever the count; TERMINAR leaves the list as SAIR does.
TEST_P(GroupListScreenTest, AFailingLoadIsAskedUntilTerminarWhichLeaves)
{
    frmListaGrpEnc list;
    list.Carrega();
    list.show();
    ASSERT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 0);
    Db().Execute(QStringLiteral("DROP TABLE PrdGrupo"));
    prompter.errorBoxAnswers = {false, false, false, false, true};
    list.CarregaLista(false);
    EXPECT_EQ(prompter.Messages().filter(QStringLiteral("FALHA AO CARREGAR LISTA DE ENCOMENDAS")).size(), 5);
    EXPECT_EQ(list.Resposta(), ScreenAnswer(0));
    EXPECT_EQ(CfgVorta().StatusSaida(), 0);
}

// A priority chosen with the keyboard's arrows is the operator's choice, as a touch is.
TEST_P(GroupListScreenTest, APriorityChosenWithTheArrowsIsSaved)
{
    Db().Execute(
        QStringLiteral("INSERT INTO WorkPrio (CodWPrio, DescWPrio, OrdWPrio, NumWPrio) VALUES ('U', 'Urgente', 2, 2)"));
    frmListaGrpEnc list;
    const qint32 order = OpenOnOrder(list, 3);
    ASSERT_GT(order, 0);
    frmMudaDados dlg;
    ShowOrderDataChange(dlg, list);
    QTRY_COMPARE(dlg.ValorColuna(QStringLiteral("IdWPrio")), list.ValorColuna(QStringLiteral("IdWPrio")));
    ASSERT_EQ(dlg.Grelha()->DataRowCount(), 2);
    QTest::keyClick(dlg.Grelha(), dlg.Grelha()->CurrentRow() == 1 ? Qt::Key_Down : Qt::Key_Up);
    const QString escolhida = dlg.ValorColuna(QStringLiteral("IdWPrio"));
    ASSERT_NE(escolhida, list.ValorColuna(QStringLiteral("IdWPrio")));
    dlg.Botao_Click(0);
    EXPECT_EQ(dlg.result(), QDialog::Accepted) << prompter.Messages().join(u'|').toStdString();
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT MAX(IdWPrio) FROM OrdemProducao WHERE TipoDestOrdem = 2 AND "
                                         "IdEntidade = ?"),
                          {order})
                  .toString(),
              escolhida);
}

// Nothing of the order data change dialog is cut at the terminal's two sizes: its captions,
// and the priority grid's columns, each whole inside the grid with no sideways scroll bar
// (Estado was cut at its 500 twips, Número behind a scroll bar at 800 x 600): with the demo's
// one priority, with more priorities than the grid shows at once (a scroll bar down its side)
// and with a description near the 50 letters the table holds, longer than the grid is wide.
TEST_P(GroupListScreenTest, OrderDataChangeShowsEveryCaptionWhole)
{
    struct Case
    {
        const char *name;
        int more; // priorities beside the demo's "Normal"
        const char *descricao;
    };
    const Case cases[] = {
        {"the demo's priority", 0, ""},
        {"more priorities than rows in sight", 12, "Prioridade"},
        {"the longest description", 1, "Urgente: entregar ao cliente antes do fim do mês"},
    };
    frmListaGrpEnc list;
    list.Carrega();
    ASSERT_TRUE(Select(list, QStringLiteral("Numero"), 3));
    for (const Case &c : cases) {
        Db().Execute(QStringLiteral("DELETE FROM WorkPrio WHERE CodWPrio <> 'N'"));
        for (int i = 1; i <= c.more; ++i)
            Db().Execute(QStringLiteral("INSERT INTO WorkPrio (CodWPrio, DescWPrio, OrdWPrio, NumWPrio) "
                                        "VALUES (?, ?, ?, ?)"),
                         {QStringLiteral("P%1").arg(i), QString::fromUtf8(c.descricao), i + 1, 100 * i});
        for (const QSize size : {QSize(800, 600), QSize(1280, 1024)}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(size.width()));
            list.resize(size);
            list.show();
            frmMudaDados dlg;
            ShowOrderDataChange(dlg, list);
            QTest::qWait(50);
            EXPECT_LE(dlg.width(), size.width());
            EXPECT_LE(dlg.height(), size.height());
            EXPECT_EQ(ClippedCaptions(&dlg), QStringList {});
            EXPECT_EQ(dlg.Grelha()->DataRowCount(), 1 + c.more);
            GridView *g = dlg.Grelha();
            EXPECT_FALSE(g->horizontalScrollBar()->isVisible()) << "a column lies behind a sideways scroll bar";
            QHeaderView *h = g->header();
            QStringList captions;
            for (int s = 0; s < h->count(); ++s) {
                if (h->isSectionHidden(s) || h->sectionSize(s) == 0)
                    continue;
                const QString caption = h->model()->headerData(s, Qt::Horizontal).toString();
                captions << caption;
                EXPECT_GE(h->sectionSize(s), h->sectionSizeHint(s)) << caption.toStdString();
                EXPECT_GE(h->sectionViewportPosition(s), 0) << caption.toStdString();
                EXPECT_LE(h->sectionViewportPosition(s) + h->sectionSize(s), g->viewport()->width())
                    << caption.toStdString() << " runs past the grid's right edge";
            }
            // Captions an operator reads, not the table's field names.
            EXPECT_EQ(captions,
                      (QStringList {QStringLiteral("Estado"), QStringLiteral("Codigo"), QStringLiteral("Descrição"),
                                    QStringLiteral("Número")}));
        }
    }
}

// The screen stands where the placement table puts it, at the terminal's two sizes; a smaller
// window grows to the minimum. The grid's print footer counts its pages.
TEST_P(GroupListScreenTest, PlacedByTheTableAndItsPrintFooterCountsPages)
{
    CfgVorta().setJuntaPostoLinha(true);
    frmListaGrpPos list;
    list.Carrega();
    list.show();
    for (const QSize size : {QSize(800, 600), QSize(1280, 1024), QSize(300, 200)}) {
        list.resize(size);
        QTest::qWait(20);
        LayoutListaGrupos::Entrada e;
        e.largura = Twips::FromPixels(list.width());
        e.altura = Twips::FromPixels(list.height());
        e.juntaPostoLinha = true;
        const LayoutListaGrupos l = LayoutListaGrupos::Calcula(e);
        EXPECT_EQ(list.size(), Twips::ToPixels(QSizeF(l.largura, l.altura)));
        EXPECT_EQ(list.Grelha()->geometry(), Twips::ToPixels(l.grelha));
        for (int i : {2, 5, 11, 12})
            EXPECT_EQ(list.Botao(i)->geometry(), Twips::ToPixels(l.botao[size_t(i)])) << i;
        EXPECT_FALSE(list.findChild<QWidget *>(QStringLiteral("OpV1"))->isVisible());
        if (size.width() >= 800) {
            EXPECT_EQ(ClippedCaptions(&list), QStringList {}) << size.width();
        }
    }
    EXPECT_EQ(list.size(), QSize(600, 400));
    for (int page = 1; page <= 3; ++page) {
        list.GridEX1_PrintPageFooter(page, 3);
        if (page == 2) {
            EXPECT_EQ(list.Grelha()->CurrentLayout().print.footerTexts[2], QStringLiteral("Pag. 2/3"));
        }
    }
    EXPECT_EQ(list.Grelha()->CurrentLayout().print.footerTexts[2], QStringLiteral("Pag. 3/3"));
}

// The list prints through its grid, and each page's footer comes from the screen's footer
// event: "Pag. n/m" on every page.
TEST_P(GroupListScreenTest, PrintingTheListNumbersItsPages)
{
    frmListaGrpEnc list;
    list.Carrega();
    ASSERT_EQ(list.Grelha()->DataRowCount(), 3);
    // Room for three lines a page: the two kinds' group headers and the three rows make two.
    GridLayout l = list.Grelha()->CurrentLayout();
    ASSERT_EQ(l.groups.size(), 1);
    l.print.marginBottom = l.print.paperHeight - l.print.marginTop - l.headerHeight - 3 * l.rowHeight - 20;
    l.print.footerDistance = 300;
    list.Grelha()->ApplyLayout(l);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lista.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    EXPECT_EQ(list.ImprimeGrelha(printer), 2);
    const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
    ASSERT_TRUE(pdf);
    ASSERT_EQ(pdf->numPages(), 2);
    EXPECT_TRUE(pdf->page(0)->text(QRectF()).contains(QStringLiteral("Pag. 1/2")));
    EXPECT_TRUE(pdf->page(1)->text(QRectF()).contains(QStringLiteral("Pag. 2/2")));
    EXPECT_TRUE(pdf->page(1)->text(QRectF()).contains(QStringLiteral("Estado")));
}

// Without a default printer the print key says so and prints nothing.
TEST_P(GroupListScreenTest, PrintingWithoutAPrinterSaysSo)
{
    frmListaGrpEnc list;
    list.Carrega();
    QKeyEvent ctrlP(QEvent::KeyPress, Qt::Key_P, Qt::ControlModifier);
    QCoreApplication::sendEvent(&list, &ctrlP);
    ASSERT_FALSE(prompter.asked.isEmpty());
    EXPECT_EQ(prompter.asked.last().message, QStringLiteral("NÃO EXISTE IMPRESSORA PREDEFINIDA."));
}

// Pictures for a person to look at: set VORTA_SCREENSHOTS to a folder to write them.
TEST_P(GroupListScreenTest, Screenshots)
{
    const QString folder = qEnvironmentVariable("VORTA_SCREENSHOTS");
    if (folder.isEmpty() || Engine() != TestEngine::SQLite)
        GTEST_SKIP() << "VORTA_SCREENSHOTS not set";
    for (const QSize size : {QSize(800, 600), QSize(1280, 1024)}) {
        const QString suffix = QStringLiteral("-%1x%2.png").arg(size.width()).arg(size.height());
        CfgVorta().setPosto(1);
        {
            frmListaGrpEnc list;
            list.Carrega();
            list.resize(size);
            list.show();
            QTest::qWait(120);
            list.grab().save(QDir(folder).filePath(QStringLiteral("frmListaGrpEnc") + suffix));
            frmMudaDados dlg;
            ASSERT_TRUE(Select(list, QStringLiteral("Numero"), 3));
            ShowOrderDataChange(dlg, list);
            QTest::qWait(120);
            // The dialog over the list, as the terminal shows it.
            QPixmap screen = list.grab();
            QPainter p(&screen);
            p.drawPixmap((size.width() - dlg.width()) / 2, (size.height() - dlg.height()) / 2, dlg.grab());
            p.end();
            screen.save(QDir(folder).filePath(QStringLiteral("frmMudaDados") + suffix));
            dlg.hide();
            frmEncStatus status;
            status.AdoCn = list.Ligacao();
            status.DocID = list.ValorColuna(QStringLiteral("IdDoc")).toInt();
            status.show();
            status.PreparaDados();
            QTest::qWait(120);
            screen = list.grab();
            p.begin(&screen);
            p.drawPixmap((size.width() - status.width()) / 2, (size.height() - status.height()) / 2, status.grab());
            p.end();
            screen.save(QDir(folder).filePath(QStringLiteral("frmEncStatus") + suffix));
        }
        CfgVorta().setPosto(2);
        frmListaGrpPos list;
        list.Carrega();
        list.OpV_Click(ModoListaGrupos::EmLinha);
        list.resize(size);
        list.show();
        QTest::qWait(120);
        list.grab().save(QDir(folder).filePath(QStringLiteral("frmListaGrpPos") + suffix));
    }
}

} // namespace

VORTA_INSTANTIATE_ENGINES(GroupListScreenTest);
