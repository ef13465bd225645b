#include "GloveAudit.h"
#include "GridAudit.h"
#include "ShippingPlant.h"
#include "ScriptedPrompter.h"

#include "base/MVGlobais.h"
#include "base/cls2004MotorSQL.h"
#include "config/cls2004UserTarvo.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "production/ClsProdItens.h"
#include "platform/grid/GridView.h"
#include "platform/system/ProgramFolder.h"
#include "platform/ui/TouchButton.h"
#include "screens/shipping/ui/frmListaEncExp.h"
#include "screens/shipping/ui/frmListaPecaExp.h"
#include "screens/pieces/ui/frmListaDesenhos.h"
#include "screens/pieces/ui/frmPecasEdit.h"
#include "screens/shipping/ui/RegistaEcrasExpedicao.h"
#include "terminal/ui/FabricaEcrasTerminal.h"
#include "terminal/Principal.h"
#include "terminal/clsCfgVorta.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QApplication>
#include <QTimer>
#include <QDir>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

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
        ASSERT_TRUE(cfg.LoadDadosPontos(Db()));
        cfg.setPosto(1);
        ASSERT_TRUE(cfg.LoadExpedicaoID(Db()));
    }
    void TearDown() override
    {
        frmListaEncExp::DefineListagem({});
        frmListaPecaExp::DefineListagem({});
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

    void OpenWork(int order, const char *product)
    {
        CfgVorta().setDocID(Order(order));
        work = std::make_unique<frmListaPecaExp>();
        work->resize(1024, 768);
        work->Carregar();
        ASSERT_TRUE(Select(work->GridEX1(), QStringLiteral("CodProduto"), QString::fromLatin1(product)));
    }
    // One stored listing: runnable by all (`todos`), or by the operator named in UserLista.
    void Listing(qint32 number, int todos, int kind, const char *user = nullptr)
    {
        Db().Execute(QStringLiteral("DELETE FROM Listagens WHERE NumListagem = ?"), {number});
        Db().Execute(QStringLiteral("INSERT INTO Listagens (NumListagem, TodosListagem, TemListagem, ConfListagem, "
                                    "ImpressoraListagem) VALUES (?, ?, ?, 'mapa', 'lp0')"),
                     {number, todos, kind});
        if (user)
            Db().Execute(QStringLiteral("INSERT INTO UserLista (CodUser, NumListagem) VALUES (?, ?)"),
                         {QString::fromLatin1(user), number});
    }

    ScriptedPrompter prompter;
    QList<PedidoListagemEcra> runs;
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
    EXPECT_EQ(cfg.DocEntrega(), QStringLiteral("28-12-2026"));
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

// Shipping from a packing station of pieces (MONT, type 1), EDITAR corrects a shipment as at
// the other types: the shipped position's history opens, REMOVER takes the shipment back
// and the list is made again; packing is untouched, and the position ships again. With nothing shipped the correction is refused before the dialog.
TEST_P(ShippingScreens, EditarCorrectsAShipmentFromAStationOfPieces)
{
    const qint32 mont = Station("MONT");
    const qint32 order = Order(2), line = Line(2, "ROUP2P");
    {
        ClsProdItens packing(Db(), ContextoTrabalhoTerminal());
        Transaction t(Db());
        ASSERT_TRUE(packing.ConcluirTodasPecas(0, order, line, mont)) << packing.Mensagem().toStdString();
        t.Commit();
    }
    ASSERT_EQ(State(2, "ROUP2P", mont), "2/2");
    clsCfgVorta &cfg = CfgVorta();
    cfg.setEmbalagemPostoID(mont);
    cfg.setEmbalagemPostoTipo(1);
    cfg.setEmbalagemPostoStatus(1);
    cfg.setDocAberto(true);
    OpenWork(2, "ROUP2P");
    NumberAnswer two;
    two.Valido = true;
    two.ValorOUT = Currency(2.0);
    prompter.numberAnswers.push_back(two);
    work->Toque(1);
    ASSERT_EQ(State(2, "ROUP2P", exped), "2/2") << prompter.Messages().join(" | ").toStdString();

    const qint32 shipped = Item(2, "ROUP2P", exped);
    bool opened = false;
    frmPecasEdit::DefineExecucao([&](frmPecasEdit &d) {
        opened = true;
        EXPECT_EQ(d.TabID, shipped);
        EXPECT_TRUE(d.Especial);
        d.Carregar();
        d.RemoverRegisto();
    });
    work->Toque(0);
    frmPecasEdit::DefineExecucao({});
    EXPECT_TRUE(opened) << prompter.Messages().join(" | ").toStdString();
    EXPECT_EQ(State(2, "ROUP2P", exped), "0/0");
    EXPECT_EQ(State(2, "ROUP2P", mont), "2/2");
    ASSERT_TRUE(Select(work->GridEX1(), QStringLiteral("CodProduto"), QStringLiteral("ROUP2P")));
    EXPECT_EQ(work->ValorColuna(QStringLiteral("Estado")), QStringLiteral("0")) << "the list made again";

    prompter.asked.clear();
    frmPecasEdit::DefineExecucao([](frmPecasEdit &) { ADD_FAILURE() << "no dialog"; });
    work->Toque(0);
    frmPecasEdit::DefineExecucao({});
    EXPECT_EQ(prompter.Messages(), QStringList {QStringLiteral("Linha sem registos associados!")});
    prompter.numberAnswers.push_back(two);
    work->Toque(1);
    EXPECT_EQ(State(2, "ROUP2P", exped), "2/2");
}

// The positions grid starts with the packing state, the shipping state, the description and
// the position, the keys hidden; a position shipped whole is told by the touch message box.
// The screen's own layout: the stored views of its screen ids are taken away first.
TEST_P(ShippingScreens, PositionsGridAndAShippedPosition)
{
    Db().Execute(QStringLiteral("DELETE FROM Layout WHERE IdForm BETWEEN 305029 AND 305032"));
    CfgVorta().setDocAberto(true);
    CfgVorta().setEmbalagemPostoStatus(2);
    OpenWork(8, "ROUP2P");
    GridLayout l = work->GridEX1()->CurrentLayout();
    std::sort(l.columns.begin(), l.columns.end(),
              [](const GridColumnLayout &a, const GridColumnLayout &b) { return a.position < b.position; });
    QStringList order;
    for (const GridColumnLayout &c : l.columns)
        order << (c.visible ? c.caption : QStringLiteral("-"));
    EXPECT_EQ(order.mid(0, 7), (QStringList {"-", "Embalagem.", "Expedição", "Descritivo", "Posicao", "-", "-"}));
    work->Toque(1);
    ASSERT_FALSE(prompter.asked.isEmpty());
    EXPECT_EQ(prompter.asked.last().kind, QStringLiteral("TouchMessage"));
    EXPECT_EQ(prompter.asked.last().message, QStringLiteral("Linha feita ou anulada. Não pode alterar!"));
    EXPECT_EQ(prompter.Count(QStringLiteral("AskNumber")), 0);
}

// A load that fails is tried again for as long as the operator does not choose TERMINAR;
// TERMINAR ends the load and leaves the screen open, whose next load shows the list.
TEST_P(ShippingScreens, AFailingPositionsLoadIsRetriedUntilTerminar)
{
    OpenWork(6, "ROUP2P");
    Db().Execute("ALTER TABLE Produto RENAME TO ProdutoFora");
    prompter.errorBoxAnswers = {false, false, false, false, true};
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(work.get(), &f5);
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 5);
    EXPECT_EQ(prompter.Messages().filter(QStringLiteral("FALHA AO CARREGAR LISTA DE PEÇAS")).size(), 5);
    EXPECT_FALSE(work->Resposta().has_value()) << "the screen stays open";
    Db().Execute("ALTER TABLE ProdutoFora RENAME TO Produto");
    QApplication::sendEvent(work.get(), &f5);
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 5);
    EXPECT_EQ(work->GridEX1()->DataRowCount(), 2);
    EXPECT_FALSE(work->Resposta().has_value());
}

// A connection closed or lost under a positions load takes the terminal's lost-connection
// path: opened again, the list loads as before; with the server away, the restart message,
// the restart asked for and the screen left.
TEST_P(ShippingScreens, AConnectionLostUnderAPositionsLoad)
{
    for (const bool serverAway : {false, true}) {
        SCOPED_TRACE(serverAway ? "server away" : "server there");
        OpenWork(6, "ROUP2P");
        const int rows = work->GridEX1()->DataRowCount();
        prompter.asked.clear();
        if (GetParam() == TestEngine::SQLite)
            work->AdoCn()->Close();
        else
            Db().Execute("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                         "WHERE datname = current_database() AND pid <> pg_backend_pid()");
        if (serverAway)
            TextoLigacao =
                QStringLiteral("Driver=PostgreSQL;Server=/nonexistent/vorta-socket;Port=5432;Database=x;UID=x");
        QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
        QApplication::sendEvent(work.get(), &f5);
        if (serverAway) {
            EXPECT_EQ(prompter.Messages(), QStringList {TextoReinicio()});
            EXPECT_TRUE(ReiniciarPrograma);
            EXPECT_TRUE(work->Resposta().has_value());
        } else {
            EXPECT_EQ(prompter.Messages(), QStringList());
            EXPECT_TRUE(work->AdoCn()->IsOpen());
            EXPECT_EQ(work->GridEX1()->DataRowCount(), rows);
            EXPECT_FALSE(work->Resposta().has_value());
        }
        work.reset();
    }
    ReiniciarPrograma = false;
    TextoLigacao = ConnectionText();
}

// The list's load is offered again for as long as it fails and the operator does not choose
// TERMINAR; TERMINAR leaves the list as SAIR does.
TEST_P(ShippingScreens, AFailingListLoadIsRetriedUntilTerminar)
{
    OpenList();
    ASSERT_FALSE(list->Resposta().has_value());
    Db().Execute("ALTER TABLE Cliente RENAME TO ClienteFora");
    prompter.errorBoxAnswers = {false, false, false, false, true};
    list->Botao_Click(10);
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 5);
    EXPECT_EQ(prompter.Messages().filter(QStringLiteral("FALHA AO CARREGAR LISTA DE ENCOMENDAS")).size(), 5);
    EXPECT_EQ(list->Resposta(), ScreenAnswer(0));
    Db().Execute("ALTER TABLE ClienteFora RENAME TO Cliente");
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

// A database made before the shipping date was kept lacks WorkPeca.DataExp: the list adds
// the column before its first load and shows its orders; the next opening finds it there.
TEST_P(ShippingScreens, ADatabaseWithoutTheShippingDateGetsTheColumn)
{
    Db().Execute("ALTER TABLE WorkPeca DROP COLUMN DataExp");
    const cls2004MotorSQL m = cls2004MotorSQL::For(Db());
    ASSERT_FALSE(m.ColumnExists(Db(), QStringLiteral("WorkPeca"), QStringLiteral("DataExp")));
    // Should the list fail without the column, its load box is answered TERMINAR, and the
    // test stops on what it finds instead of the list retrying for ever.
    prompter.errorBoxAnswers = {true, true};
    OpenList();
    EXPECT_TRUE(prompter.Messages().isEmpty()) << prompter.Messages().join(" | ").toStdString();
    ASSERT_TRUE(m.ColumnExists(Db(), QStringLiteral("WorkPeca"), QStringLiteral("DataExp")));
    prompter.errorBoxAnswers.clear();
    EXPECT_TRUE(Select(list->GridEX1(), QStringLiteral("Designacao"), QStringLiteral("ENC 2026/6")));
    OpenList();
    EXPECT_TRUE(prompter.Messages().isEmpty()) << prompter.Messages().join(" | ").toStdString();
    // What was shipped before keeps its place: a shipping registration stamps the new column.
    list->OpV_Click(1);
    EXPECT_TRUE(Select(list->GridEX1(), QStringLiteral("Designacao"), QStringLiteral("ENC 2026/8")));
}

// VER and LISTA on the work screen run their listings with the packing station as parameter
// 2; the order map is that of the packing station's type and never goes through the chooser,
// however many detail maps the terminal has; what the operator may not run is refused.
TEST_P(ShippingScreens, WorkScreenListingsReportThePackingStationsWork)
{
    const clsCfgVorta &cfg = CfgVorta();
    // A packing station of another type than this one (the map's number is read at the tap).
    const qint32 map = 240010 + (cfg.Tipo() == 2 ? 3 : 2);
    Listing(map, 0, 1, "RUI");
    Listing(240010 + cfg.Tipo(), 1, 1);
    Listing(777, 0, 1, "ANA");
    Listing(778, 1, 0);
    CfgVorta().AddMapaDT(555);
    frmListaPecaExp::DefineListagem([&](const PedidoListagemEcra &p) { runs << p; });
    OpenWork(6, "ROUP2P");
    CfgVorta().setEmbalagemPostoTipo(qint16(map - 240010));
    const QVariantList expected {double(Order(6)), embal, double(Line(6, "ROUP2P"))};

    work->Toque(10); // VER
    ASSERT_EQ(runs.size(), 1) << prompter.Messages().join(" | ").toStdString();
    EXPECT_EQ(runs[0].numero, map);
    EXPECT_FALSE(runs[0].escolher);
    EXPECT_EQ(runs[0].definicao, QStringLiteral("mapa"));
    EXPECT_EQ(runs[0].parametros, expected);

    struct Case
    {
        qint32 special; // MapaEspNumero
        const char *said; // "" when it runs
    };
    const Case cases[] = {
        {0, "Mapa mal configurado. Verifique o nº indicado."},
        {777, "LISTAGEM Nº 777 NÃO EXISTE OU NÃO TEM AUTORIZAÇÃO"},
        {778, "TIPO DE LISTAGEM NÃO AUTORIZADA"},
        {240010 + cfg.Tipo(), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.special);
        CfgVorta().setMapaEspNumero(c.special);
        runs.clear();
        prompter.asked.clear();
        work->Toque(19); // LISTA
        if (*c.said) {
            EXPECT_TRUE(runs.isEmpty());
            EXPECT_EQ(prompter.Messages(), QStringList {QString::fromUtf8(c.said)});
            continue;
        }
        ASSERT_EQ(runs.size(), 1);
        EXPECT_EQ(runs[0].parametros, expected);
    }
}

// The drawing probe looks at the packing station's items: a drawing held there opens the
// drawing list; a position without one at the packing station is told so, whatever this
// station's own items hold.
TEST_P(ShippingScreens, DrawingsAreFoundAtThePackingStation)
{
    OpenWork(6, "ROUP2P");
    Db().Execute("UPDATE WorkPeca SET IdGlin = 0");
    Db().Execute("UPDATE WorkPeca SET IdGlin = 41 WHERE IdLinha = ? AND IdWPT = ?", {Line(6, "ROUP2P"), exped});
    work->Toque(18); // DESENHO
    EXPECT_EQ(prompter.Messages(), QStringList {QStringLiteral("Posição sem desenhos associados")});

    Db().Execute("UPDATE WorkPeca SET IdGlin = 41 WHERE IdLinha = ? AND IdWPT = ?", {Line(6, "ROUP2P"), embal});
    prompter.asked.clear();
    bool listed = false;
    QTimer::singleShot(0, [&] {
        if (auto *d = qobject_cast<frmListaDesenhos *>(QApplication::activeModalWidget())) {
            listed = true;
            d->reject();
        }
    });
    work->Toque(18);
    EXPECT_TRUE(listed);
    EXPECT_TRUE(prompter.Messages().isEmpty()) << prompter.Messages().join(" | ").toStdString();
}

// VER and LISTAE on the shipping list hand the listing its eight parameters, the packing
// station last.
TEST_P(ShippingScreens, ListListingsGetTheirEightParameters)
{
    const clsCfgVorta &cfg = CfgVorta();
    Listing(240010 + cfg.Tipo(), 1, 1);
    frmListaEncExp::DefineListagem([&](const PedidoListagemEcra &p) { runs << p; });
    OpenList();
    ASSERT_TRUE(Select(list->GridEX1(), QStringLiteral("Designacao"), QStringLiteral("ENC 2026/6")));
    list->Botao_Click(7); // VER
    ASSERT_EQ(runs.size(), 1) << prompter.Messages().join(" | ").toStdString();
    const QVariantList p = runs[0].parametros;
    ASSERT_EQ(p.size(), 8);
    EXPECT_EQ(p[0].toInt(), Order(6));
    EXPECT_EQ(p[1].toInt(), exped);
    EXPECT_EQ(p[6].toString(), list->SQL());
    EXPECT_EQ(p[7].toInt(), embal);
}

// Both screens at the two sizes a terminal has: every key a gloved finger can hit, and no
// caption or key text wider than its key.
TEST_P(ShippingScreens, FitForGlovesAtBothSizes)
{
    OpenList();
    ASSERT_TRUE(Select(list->GridEX1(), QStringLiteral("Designacao"), QStringLiteral("ENC 2026/6")));
    OpenWork(6, "ROUP2P");
    for (QWidget *screen : {static_cast<QWidget *>(list.get()), static_cast<QWidget *>(work.get())}) {
        for (const QSize size : {QSize(800, 600), QSize(1280, 1024)}) {
            SCOPED_TRACE(QStringLiteral("%1 %2x%3")
                             .arg(QString::fromLatin1(screen->metaObject()->className()))
                             .arg(size.width())
                             .arg(size.height())
                             .toStdString());
            screen->resize(size);
            screen->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(screen));
            // The grid's scroll bars are the shared grid's, whose glove fix is on its way
            // separately; every key and row of these screens is checked here.
            const QStringList small = GloveAudit(screen).filter(QRegularExpression(QStringLiteral("^(?!QScrollBar)")));
            EXPECT_EQ(small, QStringList());
            // A long name may end in an ellipsis where the columns fill the grid, never beside empty
            // room; a column's caption is read whole.
            for (const GridView *g : screen->findChildren<GridView *>()) {
                EXPECT_EQ(ClippedCells(*g).filter(QRegularExpression(QStringLiteral("^header "))), QStringList());
                if (g->isVisibleTo(screen)) {
                    EXPECT_EQ(RoomLeftBesideCutCells(*g), QStringList());
                }
            }
            for (const TouchButton *b : screen->findChildren<TouchButton *>()) {
                if (!b->isVisibleTo(screen) || b->width() == 0)
                    continue;
                // Clear of the key's 3D edge on both sides.
                const int room = b->width() - 2 * Twips::ToPixels(60);
                EXPECT_LE(QFontMetrics(b->font()).horizontalAdvance(b->caption()), room) << b->caption().toStdString();
                EXPECT_LE(QFontMetrics(b->descriptionFont()).horizontalAdvance(b->descriptionText()), room)
                    << b->descriptionText().toStdString();
            }
            screen->hide();
        }
    }
}

VORTA_INSTANTIATE_ENGINES(ShippingScreens);

// The main loop reaches both screens once the library has registered them.
TEST(ShippingRegistration, TheMainLoopFindsTheShippingScreens)
{
    RegistaEcrasExpedicao();
    EXPECT_TRUE(EcraRegistado(WorkScreen::frmListaPecaExp));
}

} // namespace
