#include "PecaPosPlant.h"
#include "ScriptedPrompter.h"

#include "screens/pieces/ui/frmListaPecaPos.h"

#include "base/MVGlobais.h"
#include "config/cls2004UserTarvo.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridView.h"
#include "platform/ui/TouchButton.h"
#include "terminal/clsCfgVorta.h"
#include "touch/ui/MVFundoStar.h"

#include <QLabel>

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
    // The list screen's hand-over of "ENC 2026/1" at a station, in line there.
    void Open(const QString &station, qint16 docEstado = -1)
    {
        clsCfgVorta &cfg = NovaCfgVorta();
        cfg.setNumeroPosto(7);
        cfg.SaveLista({station});
        cfg.setAdoCn(&Db());
        ASSERT_TRUE(cfg.LoadDadosPontos());
        cfg.setPosto(1);
        cfg.setDocID(enc1);
        cfg.setDocNumero(QStringLiteral("000001"));
        cfg.setDocCliente(QStringLiteral("Cliente de demonstração 1"));
        cfg.setDocSemana(QStringLiteral("52"));
        cfg.setDocEntrega(QStringLiteral("2026-12-21"));
        cfg.setDocAberto(true);
        cfg.setDocEstado(docEstado);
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
        Recordset r = Db().Query(QStringLiteral("SELECT W.Estado, W.QtFeito FROM WorkPeca AS W INNER JOIN Produto AS P "
                                                "ON W.IdProd = P.IdProduto WHERE W.IdDoc = ? AND W.IdWPT = ? AND P.RefProduto = ?"),
                                 {enc1, station, product});
        return QStringLiteral("%1/%2").arg(r.Int(QStringLiteral("Estado"))).arg(r.Double(QStringLiteral("QtFeito")));
    }
    int History()
    {
        return Count(QStringLiteral("SELECT COUNT(*) FROM WorkHist"));
    }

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
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT QtFeito FROM WorkPecaLinha WHERE IdWPecaLin = ?"), {first}).toDouble(), 1);

    screen->Toque(15);
    ASSERT_TRUE(screen->ModoSelecao());
    EXPECT_FALSE(screen->Botao(13)->isEnabled());
    pieces->selectionModel()->select(pieces->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    pieces->selectionModel()->select(pieces->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    screen->Toque(1);
    EXPECT_FALSE(screen->ModoSelecao());
    EXPECT_TRUE(screen->Botao(13)->isEnabled());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM WorkPecaLinha WHERE IdWPeca = (SELECT IdWPeca FROM WorkPecaLinha "
                                   "WHERE IdWPecaLin = ?) AND Estado = 3"),
                    {first}),
              2);

    // Without right 454 the selection key changes nothing, and a selection made otherwise is
    // not annulled.
    UserTarvo().setPropriedades(Rights({445, 446}));
    screen->Toque(15);
    EXPECT_FALSE(screen->ModoSelecao());
    EXPECT_EQ(prompter.Messages().last(), QStringLiteral("Sem permissão para esta operação."));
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
    Open(QStringLiteral("EXPED"));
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
    Db().Execute(QStringLiteral("UPDATE LinhaDocumento SET ObsLinhaDoc = '1e5' WHERE IdDocumento = ? AND NumLinhaDoc = 1"), {enc1});
    Db().Execute(QStringLiteral("UPDATE LinhaDocumento SET ObsLinhaDoc = ' 3 ' WHERE IdDocumento = ? AND NumLinhaDoc = 3"), {enc1});
    Open(QStringLiteral("EMBAL"));
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 0);
    SelectPosition(QStringLiteral("ROUP2P"));
    EXPECT_DOUBLE_EQ(screen->ValorColuna(QStringLiteral("Posicao")).toDouble(), 0);
    SelectPosition(QStringLiteral("COM4G"));
    EXPECT_DOUBLE_EQ(screen->ValorColuna(QStringLiteral("Posicao")).toDouble(), 3);
}

VORTA_INSTANTIATE_ENGINES(PositionScreenTest);

} // namespace
