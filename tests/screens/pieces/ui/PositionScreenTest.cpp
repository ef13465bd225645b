#include "GloveAudit.h"
#include "GridAudit.h"
#include "PecaPosPlant.h"
#include "ScriptedPrompter.h"

#include "screens/orders/ui/PadraoListaUi.h"
#include "screens/pieces/ui/frmListaDesenhos.h"
#include "screens/pieces/ui/frmListaPecaPos.h"
#include "screens/pieces/ui/frmPecasEdit.h"

#include "base/MV2004RotinasBase.h"
#include "base/MVGlobais.h"
#include "config/cls2004UserTarvo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "production/ClsProdItens.h"
#include "screens/pieces/ListaPecaPosTrabalho.h"
#include "screens/pieces/RegistoPecas.h"
#include "terminal/Principal.h"
#include "platform/grid/GridView.h"
#include "platform/ui/TouchButton.h"
#include "terminal/clsCfgVorta.h"
#include "touch/ui/MVFundoStar.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTest>
#include <QTimer>

namespace {

// The screen offscreen on the demo plant, with the scripted prompter and a real database.
class PositionScreenTest : public PecaPosPlant
{
protected:
    void SetUp() override
    {
        PecaPosPlant::SetUp();
        if (IsSkipped())
            return;
        TextoLigacao = ConnectionText();
        UserTarvo().setSupervisor(false);
        UserTarvo().setPropriedades(Rights({445, 446, 447, 454}));
    }
    void TearDown() override
    {
        screen.reset();
        frmPecasEdit::DefineExecucao({});
        frmListaPecaPos::DefineListagem({});
        ImpressoraEtiquetas::Define(nullptr);
        ReiniciarPrograma = false;
        NovaCfgVorta();
        UserTarvo().setPropriedades({});
        TextoLigacao.clear();
        PecaPosPlant::TearDown();
    }
    static QString Rights(std::initializer_list<int> held)
    {
        QString t(1000, u'0');
        for (int n : held)
            t[n - 1] = u'1';
        return t;
    }
    // The list screen's hand-over of "ENC 2026/1" at a station, in line there; `twin`: the
    // station's twin work (its associated station's).
    void HandOver(const QString &station, qint16 docEstado, bool twin)
    {
        clsCfgVorta &cfg = NovaCfgVorta();
        cfg.setNumeroPosto(7);
        cfg.SaveLista({station});
        ASSERT_TRUE(cfg.LoadDadosPontos(Db()));
        cfg.setPosto(1);
        cfg.setDocID(enc1);
        cfg.setDocNumero(QStringLiteral("000001"));
        cfg.setDocCliente(QStringLiteral("Cliente de demonstração 1"));
        cfg.setDocSemana(QStringLiteral("52"));
        cfg.setDocEntrega(QStringLiteral("2026-12-21"));
        cfg.setDocAberto(true);
        cfg.setDocEstado(docEstado);
        cfg.setGemeo(twin);
    }
    void Open(const QString &station, qint16 docEstado = -1, bool twin = false)
    {
        HandOver(station, docEstado, twin);
        Make();
    }
    void Make()
    {
        screen = std::make_unique<frmListaPecaPos>();
        screen->resize(1024, 768);
        screen->Carregar();
        screen->Timer1Tick();
    }
    // Moves the positions grid to the row of a product.
    void SelectPosition(const QString &product)
    {
        GridView *g = screen->GridEX1();
        for (int row = 1; row <= g->DataRowCount(); ++row) {
            if (g->ValueAt(row, QStringLiteral("CodProduto")).toString() == product) {
                g->SetCurrentRow(row);
                return;
            }
        }
        FAIL() << "no position of " << product.toStdString();
    }
    QString Item(const QString &product, qint32 station)
    {
        Recordset r = Db().Query(
            QStringLiteral("SELECT W.Estado, W.QtFeito FROM WorkPeca AS W INNER JOIN Produto AS P "
                           "ON W.IdProd = P.IdProduto WHERE W.IdDoc = ? AND W.IdWPT = ? AND P.RefProduto = ?"),
            {enc1, station, product});
        return QStringLiteral("%1/%2").arg(r.Int(QStringLiteral("Estado"))).arg(r.Double(QStringLiteral("QtFeito")));
    }
    int History() { return Count(QStringLiteral("SELECT COUNT(*) FROM WorkHist")); }

    ScriptedPrompter prompter;
    std::unique_ptr<frmListaPecaPos> screen;
};

// The bar by station type and level; the pieces level lists the position's piece lines of
// the demo plant as seeded (its piece types included: a line whose piece type is missing is
// not listed).
TEST_P(PositionScreenTest, TheButtonBarFollowsTheStationTypeAndLevel)
{
    Open(QStringLiteral("MONT"));
    // Type 1, positions level: no write keys, VISTO and VER shown.
    EXPECT_FALSE(screen->Botao(1)->isVisibleTo(screen.get()));
    EXPECT_FALSE(screen->Botao(13)->isVisibleTo(screen.get()));
    EXPECT_TRUE(screen->Botao(9)->isVisibleTo(screen.get()));
    SelectPosition(QStringLiteral("COM4G"));
    screen->Toque(9);
    ASSERT_TRUE(screen->NivelPecas());
    EXPECT_TRUE(screen->Botao(1)->isVisibleTo(screen.get()));
    EXPECT_TRUE(screen->Botao(15)->isVisibleTo(screen.get()));
    EXPECT_FALSE(screen->Botao(9)->isVisibleTo(screen.get()));
    EXPECT_GT(screen->GridEX2()->DataRowCount(), 0);
    screen->Toque(2);
    EXPECT_FALSE(screen->NivelPecas());

    screen.reset();
    Open(QStringLiteral("EMBAL"));
    EXPECT_TRUE(screen->Botao(1)->isVisibleTo(screen.get()));
    EXPECT_TRUE(screen->Botao(13)->isVisibleTo(screen.get()));
    EXPECT_EQ(screen->GridEX1()->DataRowCount(), 2);
}

// A product registered through the number pad: written, the row re-read, the hand-over told
// the order is at the station; an over-registration is refused with the engine's text and
// leaves the order in line.
TEST_P(PositionScreenTest, RegisteringAProductAndARefusal)
{
    Open(QStringLiteral("EMBAL"));
    SelectPosition(QStringLiteral("COM4G"));
    NumberAnswer tooMany;
    tooMany.Valido = true;
    tooMany.ValorOUT = Currency(5.0);
    prompter.numberAnswers.push_back(tooMany);
    screen->Toque(1);
    EXPECT_EQ(prompter.Messages().last(), QStringLiteral("Quantidade indicada superior à que pode ser registada."));
    EXPECT_EQ(CfgVorta().DocEstado(), -1) << "the put in line was rolled back";
    EXPECT_EQ(Item(QStringLiteral("COM4G"), embal), QStringLiteral("-1/0"));

    NumberAnswer done;
    done.Valido = true;
    done.FeitoValor = true;
    prompter.numberAnswers.push_back(done);
    screen->Toque(1);
    EXPECT_EQ(CfgVorta().DocEstado(), 1);
    EXPECT_EQ(Item(QStringLiteral("COM4G"), embal), QStringLiteral("2/1"));
    EXPECT_EQ(screen->ValorColuna(QStringLiteral("Estado")), QStringLiteral("2")) << "the row re-read";
    // A done position refuses the pad.
    const int asked = prompter.Count(QStringLiteral("AskNumber"));
    screen->Toque(1);
    EXPECT_EQ(prompter.Count(QStringLiteral("AskNumber")), asked);
    EXPECT_EQ(prompter.Messages().last(), QStringLiteral("Linha feita ou anulada. Não pode alterar!"));
}

// Packed in part and one of it shipped (the shipping station's copy of the line): the pad's
// Anula is refused with the engine's text on the touch message box, and nothing changes.
TEST_P(PositionScreenTest, AnulaIsRefusedBelowWhatWasShipped)
{
    const qint32 exped = Db().Scalar(QStringLiteral("SELECT IdWPT FROM WorkPT WHERE CodWPT = 'EXPED'")).toInt();
    // Three chests of drawers on the order instead of one.
    const QString com4g = QStringLiteral("(SELECT IdProduto FROM Produto WHERE RefProduto = 'COM4G')");
    Db().Execute(QStringLiteral("UPDATE WorkPeca SET Qt = 3 WHERE IdDoc = ? AND IdWPT = ? AND IdProd = ") + com4g,
                 {enc1, embal});
    Db().Execute(QStringLiteral("UPDATE LinhaDocumento SET QuantLinhaDoc = 3 WHERE IdDocumento = ? AND IdProduto = ") +
                     com4g,
                 {enc1});
    Open(QStringLiteral("EMBAL"));
    SelectPosition(QStringLiteral("COM4G"));
    NumberAnswer one;
    one.Valido = true;
    one.ValorOUT = Currency(1.0);
    prompter.numberAnswers.push_back(one);
    screen->Toque(1);
    ASSERT_EQ(Item(QStringLiteral("COM4G"), embal), QStringLiteral("1/1"));
    Db().Execute(
        QStringLiteral("INSERT INTO WorkPeca (IdWPT, IdDoc, IdLinha, IdProd, Tipo, Estado, Qt, QtFeito, Notas, "
                       "IdGlin, Origem, Directa, IdPrio) SELECT ?, IdDoc, IdLinha, IdProd, 3, 1, Qt, 1, Notas, "
                       "IdGlin, 2, Directa, IdPrio FROM WorkPeca WHERE IdWPeca = ?"),
        {exped, NumeroDoTexto(screen->ValorColuna(QStringLiteral("IdWPeca")))});

    const int history = History();
    NumberAnswer anula;
    anula.Valido = true;
    anula.AnularValor = true;
    prompter.numberAnswers.push_back(anula);
    screen->Toque(1);
    ASSERT_EQ(prompter.asked.last().kind, QStringLiteral("TouchMessage"));
    EXPECT_EQ(prompter.asked.last().message, ClsProdItens::TextoJaExpedido());
    EXPECT_EQ(prompter.asked.last().code, 16);
    EXPECT_EQ(Item(QStringLiteral("COM4G"), embal), QStringLiteral("1/1"));
    EXPECT_EQ(History(), history);
    EXPECT_EQ(screen->ValorColuna(QStringLiteral("Estado")), QStringLiteral("1"));
}

TEST_P(PositionScreenTest, KeysWithoutTheRightAreRefused)
{
    UserTarvo().setPropriedades(Rights({}));
    Open(QStringLiteral("EMBAL"));
    const int history = History();
    screen->Toque(1);
    screen->Toque(0);
    EXPECT_EQ(prompter.Count(QStringLiteral("InfoBox")), 2);
    EXPECT_EQ(prompter.Messages().last(), QStringLiteral("NÃO TEM PERMISSÃO PARA ESTA OPERAÇÃO"));
    EXPECT_EQ(History(), history);
}

// Piece lines at a type-1 station: registered, then annulled through the selection mode;
// the selection key needs right 454 and closing the selection only switches it off.
TEST_P(PositionScreenTest, PieceLinesRegisteredAndASelectionAnnulled)
{
    Open(QStringLiteral("MONT"), 0);
    SelectPosition(QStringLiteral("COM4G"));
    screen->Toque(9);
    GridView *pieces = screen->GridEX2();
    ASSERT_GE(pieces->DataRowCount(), 2);
    pieces->SetCurrentRow(1);
    NumberAnswer one;
    one.Valido = true;
    one.ValorOUT = Currency(1.0);
    prompter.numberAnswers.push_back(one);
    screen->Toque(1);
    const qint32 first = NumeroDoTexto(screen->ValorColunaPeca(QStringLiteral("IdWPecaLin")));
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT QtFeito FROM WorkPecaLinha WHERE IdWPecaLin = ?"), {first}).toDouble(),
              1);

    screen->Toque(15);
    ASSERT_TRUE(screen->ModoSelecao());
    EXPECT_FALSE(screen->Botao(13)->isEnabled());
    pieces->selectionModel()->select(pieces->model()->index(0, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    pieces->selectionModel()->select(pieces->model()->index(1, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    screen->Toque(1);
    EXPECT_FALSE(screen->ModoSelecao());
    EXPECT_TRUE(screen->Botao(13)->isEnabled());
    EXPECT_EQ(
        Count(QStringLiteral("SELECT COUNT(*) FROM WorkPecaLinha WHERE IdWPeca = (SELECT IdWPeca FROM WorkPecaLinha "
                             "WHERE IdWPecaLin = ?) AND Estado = 3"),
              {first}),
        2);

    // Without right 454 the selection key changes nothing.
    UserTarvo().setPropriedades(Rights({445, 446}));
    screen->Toque(15);
    EXPECT_FALSE(screen->ModoSelecao());
    EXPECT_EQ(prompter.Messages().last(), QStringLiteral("Sem permissão para esta operação."));
}

// The pad's Anula annuls on its one tap, as a registration does, with nothing asked but the
// pad, and the history names who annulled; REMOVER on that entry takes the annulment back on
// its one touch, with nothing asked either. A piece line of MONT's chest and EMBAL's chest.
TEST_P(PositionScreenTest, AnulaAndRemoverWriteOnTheirOneTouchAndTheHistoryNamesWhoAnnulled)
{
    struct Case
    {
        const char *station;
        bool pieces; // the chest's first piece line, else the chest itself
    };
    for (const Case c : {Case {"MONT", true}, Case {"EMBAL", false}}) {
        SCOPED_TRACE(c.station);
        Open(QString::fromLatin1(c.station), c.pieces ? 0 : -1);
        SelectPosition(QStringLiteral("COM4G"));
        if (c.pieces) {
            screen->Toque(9);
            ASSERT_GE(screen->GridEX2()->DataRowCount(), 1);
            screen->GridEX2()->SetCurrentRow(1);
        }
        const qint32 item = NumeroDoTexto(c.pieces ? screen->ValorColunaPeca(QStringLiteral("IdWPecaLin"))
                                                   : screen->ValorColuna(QStringLiteral("IdWPeca")));
        ASSERT_GT(item, 0);
        const QString state = c.pieces ? QStringLiteral("SELECT Estado FROM WorkPecaLinha WHERE IdWPecaLin = ?")
                                       : QStringLiteral("SELECT Estado FROM WorkPeca WHERE IdWPeca = ?");
        const QString annulments =
            QStringLiteral("SELECT COUNT(*) FROM WorkHist WHERE TipoWHT = ? AND IdTipo = ? AND OpWHT = 0 AND "
                           "QtWHT = 0 AND ControloUser = 'ANA'");
        const int kind = c.pieces ? 0 : 1;

        NumberAnswer anula;
        anula.Valido = true;
        anula.AnularValor = true;
        prompter.numberAnswers.push_back(anula);
        const qsizetype asked = prompter.asked.size();
        screen->Toque(1);
        ASSERT_EQ(prompter.asked.size(), asked + 1) << prompter.Messages().join(u'|').toStdString();
        EXPECT_EQ(prompter.asked.last().kind, QStringLiteral("AskNumber"));
        EXPECT_EQ(Db().Scalar(state, {item}).toInt(), 3);
        EXPECT_EQ(Count(annulments, {kind, item}), 1);

        frmPecasEdit::DefineExecucao([this](frmPecasEdit &d) {
            d.Carregar();
            const qsizetype before = prompter.asked.size();
            d.RemoverRegisto();
            EXPECT_EQ(prompter.asked.size(), before) << prompter.Messages().join(u'|').toStdString();
        });
        screen->Toque(0);
        EXPECT_EQ(Db().Scalar(state, {item}).toInt(), 0);
        EXPECT_EQ(Count(annulments, {kind, item}), 0);
        frmPecasEdit::DefineExecucao({});
    }
}

// TUDO at the pieces level of a type-1 station: after the authorisation every open line of
// the position is done, in one transaction, and the list is made again.
TEST_P(PositionScreenTest, ConcludingEveryLineOfAPosition)
{
    Open(QStringLiteral("MONT"), 0);
    SelectPosition(QStringLiteral("COM4G"));
    screen->Toque(9);
    ASSERT_GE(screen->GridEX2()->DataRowCount(), 2);
    const qint32 position = NumeroDoTexto(screen->ValorColunaLinha(0, QStringLiteral("IdWPeca")));
    AuthorizationAnswer yes;
    yes.Confirmou = true;
    prompter.authorizationAnswers.push_back(yes);
    screen->Toque(13);
    EXPECT_EQ(prompter.asked.last().message, QStringLiteral("TODAS AS PEÇAS NA LISTA ESTÃO FEITAS?"));
    EXPECT_EQ(
        Count(QStringLiteral("SELECT COUNT(*) FROM WorkPecaLinha WHERE IdWPeca = ? AND Estado IN (0, 1)"), {position}),
        0);
    for (int row = 0; row < screen->GridEX2()->DataRowCount(); ++row)
        EXPECT_EQ(screen->ValorColunaLinha(row, QStringLiteral("Estado")), QStringLiteral("2")) << row;
    EXPECT_TRUE(screen->GridEX2()->isEnabled());
    // Nothing open any more: the engine's refusal, nothing written.
    prompter.authorizationAnswers.push_back(yes);
    screen->Toque(13);
    EXPECT_EQ(prompter.Messages().last(), QStringLiteral("Não existem trabalhos para concluir."));
    // Back at the positions, the position is done in what its pieces are: the one chest.
    screen->Toque(2);
    screen->Timer1Tick();
    ASSERT_EQ(screen->ValorColuna(QStringLiteral("CodProduto")), QStringLiteral("COM4G"));
    EXPECT_EQ(screen->ValorColuna(QStringLiteral("Estado")), QStringLiteral("2"));
    EXPECT_EQ(TextoParaValor(screen->ValorColuna(QStringLiteral("Qtfeito"))), Currency(1.0));
}

// The selection key at the positions level, where the pieces grid is hidden: the mode
// switches without an error.
TEST_P(PositionScreenTest, TheSelectionKeyWithTheGridHiddenRaisesNothing)
{
    Open(QStringLiteral("MONT"), 0);
    screen->Toque(15);
    EXPECT_TRUE(screen->ModoSelecao());
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 0);
}

// The conclusion at the final station with "Concluir Encomenda" ticked: the production is
// posted and the screen closes; a refusal of the stock poster leaves everything and the
// screen stays usable.
TEST_P(PositionScreenTest, ConcludingAtTheFinalStation)
{
    Db().Execute(QStringLiteral("UPDATE TipoDocumento SET TipoStockDoc = 10 WHERE CodTipoDoc = 'EPR'"));
    Open(QStringLiteral("EMBAL"));
    ASSERT_TRUE(screen->PostoFinalEncomenda());
    const QString before = Snapshot();
    AuthorizationAnswer yes;
    yes.Confirmou = true;
    yes.Concluir = true;
    prompter.authorizationAnswers.push_back(yes);
    screen->Toque(13);
    EXPECT_EQ(prompter.Messages().last(), QStringLiteral("O Documento [EPR] não regista entradas em stock."));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(CfgVorta().DocEstado(), -1);
    EXPECT_FALSE(screen->Resposta().has_value()) << "the screen stays";
    EXPECT_TRUE(screen->GridEX1()->isEnabled());

    Db().Execute(QStringLiteral("UPDATE TipoDocumento SET TipoStockDoc = 0 WHERE CodTipoDoc = 'EPR'"));
    const int epr = Documents(QStringLiteral("EPR"));
    prompter.authorizationAnswers.push_back(yes);
    screen->Toque(13);
    EXPECT_EQ(Documents(QStringLiteral("EPR")), epr + 2);
    EXPECT_TRUE(screen->Resposta().has_value()) << "the screen closed";
}

// A second tap while a write's dialog is open does nothing: one tap, one write.
TEST_P(PositionScreenTest, ASecondTapWhileTheFirstWorksWritesNothing)
{
    Open(QStringLiteral("EMBAL"));
    SelectPosition(QStringLiteral("COM4G"));
    class Tapping : public ScriptedPrompter
    {
    public:
        frmListaPecaPos *screen = nullptr;
        NumberAnswer AskNumber(const NumberRequest &r) override
        {
            ScriptedPrompter::AskNumber(r);
            // The operator taps the key again while the pad is open.
            screen->Toque(1);
            NumberAnswer a;
            a.Valido = true;
            a.ValorOUT = Currency(1.0);
            return a;
        }
    } tapping;
    tapping.screen = screen.get();
    const int history = History();
    screen->Toque(1);
    EXPECT_EQ(tapping.Count(QStringLiteral("AskNumber")), 1);
    EXPECT_EQ(History(), history + 1);
}

// An order line whose position text is not a plain number ("1e5") is position 0 and the
// list loads; a plain one is its number.
TEST_P(PositionScreenTest, APositionTextThatIsNoNumberIsPositionZero)
{
    Db().Execute(
        QStringLiteral("UPDATE LinhaDocumento SET ObsLinhaDoc = '1e5' WHERE IdDocumento = ? AND NumLinhaDoc = 1"),
        {enc1});
    Db().Execute(
        QStringLiteral("UPDATE LinhaDocumento SET ObsLinhaDoc = ' 3 ' WHERE IdDocumento = ? AND NumLinhaDoc = 3"),
        {enc1});
    Open(QStringLiteral("EMBAL"));
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 0);
    SelectPosition(QStringLiteral("ROUP2P"));
    EXPECT_DOUBLE_EQ(screen->ValorColuna(QStringLiteral("Posicao")).toDouble(), 0);
    SelectPosition(QStringLiteral("COM4G"));
    EXPECT_DOUBLE_EQ(screen->ValorColuna(QStringLiteral("Posicao")).toDouble(), 3);
}

// A second tap on TUDO while the first one's authorisation is open does nothing: the order
// is concluded, and its production posted, once.
TEST_P(PositionScreenTest, ASecondTapOnTheConclusionConcludesOnce)
{
    Open(QStringLiteral("EMBAL"));
    class Tapping : public ScriptedPrompter
    {
    public:
        frmListaPecaPos *screen = nullptr;
        AuthorizationAnswer Authorize(const AuthorizationRequest &r) override
        {
            ScriptedPrompter::Authorize(r);
            screen->Toque(13);
            AuthorizationAnswer a;
            a.Confirmou = true;
            a.Concluir = true;
            return a;
        }
    } tapping;
    tapping.screen = screen.get();
    const int epr = Documents(QStringLiteral("EPR"));
    screen->Toque(13);
    EXPECT_EQ(tapping.Count(QStringLiteral("Authorize")), 1);
    EXPECT_EQ(Documents(QStringLiteral("EPR")), epr + 2);
    EXPECT_TRUE(screen->Resposta().has_value());
}

// The order concluded at its final station by another terminal while this one shows it:
// the engine's refusal is shown, nothing more is written and the screen stays usable.
TEST_P(PositionScreenTest, AnOrderConcludedMeanwhileByAnotherTerminalIsRefused)
{
    // Both terminals show the order at the station.
    {
        ClsProdItens engine(Db(), ContextoTrabalhoTerminal());
        ASSERT_TRUE(engine.ColocarEncomendaLinha(enc1, embal, 3)) << engine.Mensagem().toStdString();
    }
    Open(QStringLiteral("EMBAL"), 1);
    {
        Connection other(ConnectionText());
        other.Open();
        ContextoEcraPecaPos c;
        c.cn = &other;
        c.tipo = 3;
        c.idPosto = embal;
        c.docId = enc1;
        c.trabalho = ContextoTrabalho {workDate, QStringLiteral("RUI"), 2};
        ASSERT_TRUE(ConcluirEncomenda(c, true).feito);
    }
    const QString before = Snapshot();
    AuthorizationAnswer yes;
    yes.Confirmou = true;
    yes.Concluir = true;
    prompter.authorizationAnswers.push_back(yes);
    screen->Toque(13);
    EXPECT_EQ(prompter.Messages().last(), QStringLiteral("Não existem posições para processar nesta encomenda."));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(screen->Resposta().has_value());
    EXPECT_TRUE(screen->GridEX1()->isEnabled());
    EXPECT_FALSE(screen->Estrela1()->isVisibleTo(screen.get()));
}

// A product's registration reversed through the history dialog: the entry gone, the
// position as before, and the list made again on the same position.
TEST_P(PositionScreenTest, AProductRegistrationCorrectedThroughItsHistory)
{
    Open(QStringLiteral("EMBAL"));
    SelectPosition(QStringLiteral("COM4G"));
    NumberAnswer done;
    done.Valido = true;
    done.FeitoValor = true;
    prompter.numberAnswers.push_back(done);
    screen->Toque(1);
    ASSERT_EQ(Item(QStringLiteral("COM4G"), embal), QStringLiteral("2/1"));
    frmPecasEdit::DefineExecucao([](frmPecasEdit &d) {
        d.Carregar();
        d.RemoverRegisto();
    });
    screen->Toque(0);
    screen->Timer1Tick();
    EXPECT_EQ(Item(QStringLiteral("COM4G"), embal), QStringLiteral("0/0"));
    EXPECT_EQ(screen->ValorColuna(QStringLiteral("CodProduto")), QStringLiteral("COM4G")) << "the same position";
    EXPECT_EQ(screen->ValorColuna(QStringLiteral("Estado")), QStringLiteral("0"));
    // Nothing registered on it any more: the correction is refused before the dialog.
    frmPecasEdit::DefineExecucao([](frmPecasEdit &) { ADD_FAILURE() << "no dialog"; });
    screen->Toque(0);
    EXPECT_EQ(prompter.Messages().last(), QStringLiteral("Linha sem registos associados!"));
}

// Back from a position's pieces the list is made again and, a moment later, finds the
// position it came from. A position the operator touched in that moment stays chosen, and
// is the one that opens; an untouched list still goes back to the position it came from.
TEST_P(PositionScreenTest, APositionTouchedAsTheListIsMadeAgainStaysChosen)
{
    Open(QStringLiteral("EMBAL"));
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    SelectPosition(QStringLiteral("ROUP2P"));
    screen->AbrirPecas();
    screen->VoltarPosicoes();
    GridView *g = screen->GridEX1();
    int com4g = 0;
    for (int row = 1; row <= g->DataRowCount(); ++row)
        if (g->ValueAt(row, QStringLiteral("CodProduto")).toString() == u"COM4G")
            com4g = row;
    ASSERT_GT(com4g, 0);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->visualRect(g->Model()->IndexOfDataRow(com4g - 1, 0)).center());
    screen->Timer1Tick();
    EXPECT_EQ(screen->ValorColuna(QStringLiteral("CodProduto")), QStringLiteral("COM4G"));
    screen->AbrirPecas();
    EXPECT_EQ(screen->ValorColuna(QStringLiteral("CodProduto")), QStringLiteral("COM4G")) << "the one touched opens";
    screen->VoltarPosicoes();
    screen->Timer1Tick();
    EXPECT_EQ(screen->ValorColuna(QStringLiteral("CodProduto")), QStringLiteral("COM4G"))
        << "untouched: the one it came from";
    SelectPosition(QStringLiteral("ROUP2P"));
    screen->RecarregarPosicoes();
    screen->Timer1Tick();
    EXPECT_EQ(screen->ValorColuna(QStringLiteral("CodProduto")), QStringLiteral("COM4G"))
        << "a move in code is no touch";
}

// The twin label of a piece line follows a committed registration only, with the line's
// four parameters; a refused one prints nothing.
TEST_P(PositionScreenTest, TheTwinLabelFollowsACommittedRegistrationOnly)
{
    class Labels : public ImpressoraEtiquetas
    {
    public:
        bool Imprimir(Connection &, const EtiquetaPeca &e, QString &) override
        {
            printed << e;
            return true;
        }
        QList<EtiquetaPeca> printed;
    } labels;
    ImpressoraEtiquetas::Define(&labels);
    HandOver(QStringLiteral("CORTE"), 0, true);
    CfgVorta().setModeloGemeo(QStringLiteral("GEMEO"));
    CfgVorta().setAutoImpGemeo(true);
    Make();
    ASSERT_EQ(CfgVorta().ID(), mont) << "twin work answers for the associated station";
    SelectPosition(QStringLiteral("COM4G"));
    screen->Toque(9);
    ASSERT_GE(screen->GridEX2()->DataRowCount(), 1);
    screen->GridEX2()->SetCurrentRow(1);
    NumberAnswer tooMany;
    tooMany.Valido = true;
    tooMany.ValorOUT = Currency(1000.0);
    NumberAnswer one;
    one.Valido = true;
    one.ValorOUT = Currency(1.0);
    prompter.numberAnswers = {tooMany, one};
    screen->Toque(1);
    EXPECT_EQ(prompter.Messages().last(), QStringLiteral("Quantidade indicada superior à que pode ser registada."));
    EXPECT_TRUE(labels.printed.isEmpty());
    screen->Toque(1);
    ASSERT_EQ(labels.printed.size(), 1);
    const qint32 line = NumeroDoTexto(screen->ValorColunaPeca(QStringLiteral("IdWPecaLin")));
    EXPECT_EQ(labels.printed[0].Modelo, QStringLiteral("GEMEO"));
    EXPECT_EQ(labels.printed[0].Parametros,
              (QVariantList {line, NumeroDoTexto(screen->ValorColunaPeca(QStringLiteral("IdGrp"))), enc1,
                             QStringLiteral("2026-12-15")}));
}

// VER runs the order map of the station type (or the configured one) through the listing
// engine with the screen's three parameters, when the listing exists and the operator may
// run it; otherwise the screen's own texts.
TEST_P(PositionScreenTest, TheOrderMapRunsWhenItExistsAndTheOperatorMay)
{
    struct Case
    {
        int todos; // TodosListagem
        const char *user; // UserLista entry
        int tem; // TemListagem
        const char *said; // "" when it runs
    };
    const Case cases[] = {
        {1, nullptr, 1, ""},
        {0, "ANA", 2, ""},
        {0, "RUI", 1, "LISTAGEM Nº 240013 NÃO EXISTE OU NÃO TEM AUTORIZAÇÃO"},
        {1, nullptr, 0, "TIPO DE LISTAGEM NÃO AUTORIZADA"},
    };
    QList<frmListaPecaPos::PedidoListagem> runs;
    frmListaPecaPos::DefineListagem([&](const frmListaPecaPos::PedidoListagem &p) { runs << p; });
    Open(QStringLiteral("EMBAL"));
    SelectPosition(QStringLiteral("COM4G"));
    const qint32 line = NumeroDoTexto(screen->ValorColuna(QStringLiteral("IdLinha")));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.said);
        Db().Execute(QStringLiteral("DELETE FROM Listagens"));
        Db().Execute(QStringLiteral("DELETE FROM UserLista"));
        Db().Execute(QStringLiteral("INSERT INTO Listagens (NumListagem, TodosListagem, TemListagem, ConfListagem, "
                                    "ImpressoraListagem) VALUES (240013, ?, ?, ' mapa ', ' lp0 ')"),
                     {c.todos, c.tem});
        if (c.user)
            Db().Execute(QStringLiteral("INSERT INTO UserLista (CodUser, NumListagem) VALUES (?, 240013)"),
                         {QString::fromLatin1(c.user)});
        runs.clear();
        prompter.asked.clear();
        screen->Toque(10);
        if (*c.said) {
            EXPECT_TRUE(runs.isEmpty());
            EXPECT_EQ(prompter.Messages(), QStringList {QString::fromUtf8(c.said)});
            continue;
        }
        ASSERT_EQ(runs.size(), 1);
        EXPECT_EQ(runs[0].numero, 240013);
        EXPECT_EQ(runs[0].definicao, QStringLiteral("mapa"));
        EXPECT_EQ(runs[0].impressora, QStringLiteral("lp0"));
        EXPECT_EQ(runs[0].parametros, (QVariantList {double(enc1), embal, double(line)}));
    }
    // At the pieces level VER does nothing.
    Db().Execute(QStringLiteral("UPDATE Listagens SET TemListagem = 1"));
    screen.reset();
    Open(QStringLiteral("MONT"), 0);
    SelectPosition(QStringLiteral("COM4G"));
    screen->Toque(9);
    runs.clear();
    screen->Toque(10);
    EXPECT_TRUE(runs.isEmpty());
}

// DESENHO at the positions level looks for drawings on this station's item of the position
// and on its piece lines only: another station's drawing of the same line is not this
// station's, and without a position nothing is looked for.
TEST_P(PositionScreenTest, TheDrawingKeyLooksAtThisStationsItemOfThePosition)
{
    struct Case
    {
        const char *what;
        bool otherStationsItem, ownItem, ownPieceLine;
        bool listed;
    };
    const Case cases[] = {
        {"no drawing at all", false, false, false, false},
        {"only the packing station's item", true, false, false, false},
        {"this station's item", false, true, false, true},
        {"a piece line of this station's item", false, false, true, true},
    };
    Open(QStringLiteral("MONT"), 0);
    SelectPosition(QStringLiteral("COM4G"));
    const qint32 line = NumeroDoTexto(screen->ValorColuna(QStringLiteral("IdLinha")));
    ASSERT_GT(line, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Db().Execute(QStringLiteral("UPDATE WorkPeca SET IdGlin = 0"));
        Db().Execute(QStringLiteral("UPDATE WorkPecaLinha SET IdGlin = 0"));
        if (c.otherStationsItem)
            Db().Execute(QStringLiteral("UPDATE WorkPeca SET IdGlin = 41 WHERE IdLinha = ? AND IdWPT = ?"),
                         {line, embal});
        if (c.ownItem)
            Db().Execute(QStringLiteral("UPDATE WorkPeca SET IdGlin = 41 WHERE IdLinha = ? AND IdWPT = ?"),
                         {line, mont});
        if (c.ownPieceLine)
            Db().Execute(QStringLiteral("UPDATE WorkPecaLinha SET IdGlin = 42 WHERE IdWPeca IN "
                                        "(SELECT IdWPeca FROM WorkPeca WHERE IdLinha = ? AND IdWPT = ?)"),
                         {line, mont});
        prompter.asked.clear();
        bool listed = false;
        QTimer::singleShot(0, [&] {
            if (auto *d = qobject_cast<frmListaDesenhos *>(QApplication::activeModalWidget())) {
                listed = true;
                d->reject();
            }
        });
        screen->Toque(18);
        QCoreApplication::processEvents();
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(prompter.Messages(),
                  c.listed ? QStringList() : QStringList {QStringLiteral("Posição sem desenhos associados")});
    }
    // With nothing done at this station EXECUTADO lists no position: nothing is looked for.
    Db().Execute(QStringLiteral("UPDATE WorkPeca SET Estado = 0 WHERE IdWPT = ? AND Estado IN (2, 3)"), {mont});
    screen->OpcaoClick(2);
    screen->Timer1Tick();
    ASSERT_EQ(screen->GridEX1()->DataRowCount(), 0);
    prompter.asked.clear();
    screen->Toque(18);
    EXPECT_EQ(prompter.Messages(), QStringList {QStringLiteral("Não tem posição seleccionada")});
}

// A connection lost under a load takes the terminal's lost-connection path: the restart
// message, the restart asked for and the screen left; the load does not go on.
TEST_P(PositionScreenTest, AConnectionLostUnderALoadLeavesForTheRestart)
{
    Open(QStringLiteral("EMBAL"));
    if (GetParam() == TestEngine::SQLite)
        screen->AdoCn()->Close();
    else
        Db().Execute(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                    "WHERE datname = current_database() AND pid <> pg_backend_pid()"));
    TextoLigacao = QStringLiteral("Driver=PostgreSQL;Server=/nonexistent/vorta-socket;Port=5432;Database=x;UID=x");
    QTest::keyClick(screen.get(), Qt::Key_F5);
    EXPECT_EQ(prompter.Messages(), QStringList {TextoReinicio()});
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 0);
    EXPECT_TRUE(ReiniciarPrograma);
    EXPECT_TRUE(screen->Resposta().has_value());
}

// A load of either level that fails is offered again for as long as the operator does not
// choose TERMINAR; TERMINAR leaves the screen open on its level, and the next load, the
// fault gone, shows the list again.
TEST_P(PositionScreenTest, AFailingLoadIsRetriedUntilTerminar)
{
    for (const bool pieces : {false, true}) {
        SCOPED_TRACE(pieces ? "pieces" : "positions");
        Open(QStringLiteral("MONT"), 0);
        SelectPosition(QStringLiteral("COM4G"));
        if (pieces)
            screen->Toque(9);
        ASSERT_EQ(screen->NivelPecas(), pieces);
        GridView *grid = pieces ? screen->GridEX2() : screen->GridEX1();
        const int rows = grid->DataRowCount();
        ASSERT_GT(rows, 0);
        prompter.asked.clear();
        Db().Execute(QStringLiteral("ALTER TABLE Produto RENAME TO ProdutoFora"));
        prompter.errorBoxAnswers = {false, false, false, false, true};
        screen->OpcaoClick(0);
        EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 5);
        EXPECT_EQ(prompter.Messages().filter(QStringLiteral("FALHA AO CARREGAR LISTA DE PEÇAS")).size(), 5);
        EXPECT_FALSE(screen->Resposta().has_value()) << "the screen stays open";
        EXPECT_EQ(screen->NivelPecas(), pieces);
        Db().Execute(QStringLiteral("ALTER TABLE ProdutoFora RENAME TO Produto"));
        screen->OpcaoClick(0);
        EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 5);
        EXPECT_EQ(grid->DataRowCount(), rows);
        EXPECT_FALSE(screen->Resposta().has_value());
        screen.reset();
    }
}

// A right-click on the order header shows the view tools of the level shown (right 444 or a
// supervisor); they follow the level; without the right nothing happens.
TEST_P(PositionScreenTest, TheViewToolsFollowTheLevelShown)
{
    UserTarvo().setPropriedades(Rights({444, 445, 446, 447, 454}));
    Open(QStringLiteral("MONT"), 0);
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    PadraoListaUi *positions = screen->Padrao();
    QTest::mouseClick(screen->LblEnc(), Qt::RightButton);
    EXPECT_TRUE(positions->frBotoesVistas()->isVisible());
    SelectPosition(QStringLiteral("COM4G"));
    screen->Toque(9);
    PadraoListaUi *pieces = screen->Padrao();
    ASSERT_NE(pieces, positions);
    EXPECT_TRUE(pieces->frBotoesVistas()->isVisible());
    EXPECT_FALSE(positions->frBotoesVistas()->isVisible());
    // Esc in the pieces grid: back to the positions, and the screen closes.
    QTest::keyClick(screen->GridEX2(), Qt::Key_Escape);
    EXPECT_FALSE(screen->NivelPecas());
    EXPECT_TRUE(screen->Resposta().has_value());

    UserTarvo().setPropriedades(Rights({445}));
    screen.reset();
    Open(QStringLiteral("MONT"), 0);
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    QTest::mouseClick(screen->LblEnc(), Qt::RightButton);
    EXPECT_FALSE(screen->Padrao()->frBotoesVistas()->isVisible());
}

// Both levels at the two screen sizes, audited for gloved hands (touch targets of 9 mm,
// captions shown whole, nothing lying over its neighbour); with $VORTA_SCREENSHOT_DIR set
// their pictures are saved there for a person to look at. SQLite only: the screen is the
// same on every engine.
TEST_P(PositionScreenTest, FitsGlovedHandsAt800x600And1280x1024)
{
    const QString folder = qEnvironmentVariable("VORTA_SCREENSHOT_DIR");
    if (GetParam() != TestEngine::SQLite)
        GTEST_SKIP() << "the screen is the same on every engine";
    UserTarvo().setSupervisor(true);
    QStringList findings;
    for (const QSize size : {QSize(800, 600), QSize(1280, 1024)}) {
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        auto save = [&](const QString &name) {
            screen->resize(size);
            screen->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
            QTest::qWait(100);
            QStringList found = GloveAudit(screen.get()) + ClippedCaptions(screen.get());
            for (const GridView *g : screen->findChildren<GridView *>())
                if (g->isVisibleTo(screen.get()))
                    found += RoomLeftBesideCutCells(*g);
            for (const QString &f : found)
                findings << name + QLatin1Char('-') + tag + QStringLiteral(": ") + f;
            if (!folder.isEmpty()) {
                EXPECT_TRUE(
                    screen->grab().save(QDir(folder).filePath(name + QLatin1Char('-') + tag + QStringLiteral(".png"))));
            }
        };
        Open(QStringLiteral("EMBAL"), 1);
        save(QStringLiteral("frmListaPecaPos"));
        QTest::mouseClick(screen->LblEnc(), Qt::RightButton);
        save(QStringLiteral("frmListaPecaPos-vistas"));
        screen.reset();
        Open(QStringLiteral("MONT"), 1);
        SelectPosition(QStringLiteral("ROUP2P"));
        screen->Toque(9);
        save(QStringLiteral("frmListaPecaPos-pecas"));
        screen.reset();
    }
    UserTarvo().setSupervisor(false);
    EXPECT_EQ(findings.join(u'\n').toStdString(), std::string());
}

VORTA_INSTANTIATE_ENGINES(PositionScreenTest);

} // namespace
