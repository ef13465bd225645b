#include "DemoPieces.h"
#include "GridAudit.h"
#include "PlainTextAudit.h"
#include "ScriptedPrompter.h"

#include "base/MVGlobais.h"
#include "gridviews/VistasSistema.h"
#include "config/cls2004UserTarvo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridView.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/TouchButton.h"
#include "production/ClsProdItens.h"
#include "screens/pieces/HistoricoPecas.h"
#include "screens/pieces/ui/frmListaPecaPeca.h"
#include "screens/pieces/ui/frmPecasEdit.h"
#include "terminal/Principal.h"
#include "terminal/TerminalDemo.h"
#include "terminal/clsCfgVorta.h"
#include "touch/ui/MVFundoStar.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// Records the labels asked for instead of printing them.
class LabelRecorder : public ImpressoraEtiquetas
{
public:
    bool Imprimir(Connection &, const EtiquetaPeca &etiqueta, QString &) override
    {
        printed << etiqueta;
        return true;
    }
    QList<EtiquetaPeca> printed;
};

QString Rights(std::initializer_list<int> rights)
{
    QString s(1000, u'0');
    for (int n : rights)
        s[n - 1] = u'1';
    return s;
}

class PieceScreen : public DemoPiecesTest
{
protected:
    void SetUp() override
    {
        DemoPiecesTest::SetUp();
        if (IsSkipped())
            return;
        TextoLigacao = ConnectionText();
        HandOverOrderThreeAtCorte();
        CfgVorta().setAutoImp(true);
        UserTarvo().setPropriedades(Rights({445, 446, 447, 454}));
        ImpressoraEtiquetas::Define(&labels);
        prompter.touchAnswers = {1, 1, 1, 1, 1, 1};
        screen = std::make_unique<frmListaPecaPeca>();
        screen->resize(800, 600);
        screen->Carregar();
    }
    void TearDown() override
    {
        screen.reset();
        ImpressoraEtiquetas::Define(nullptr);
        frmPecasEdit::DefineExecucao({});
        UserTarvo().setPropriedades({});
        TextoLigacao.clear();
        DemoPiecesTest::TearDown();
    }
    // Makes the list's row of recordset row `n` (in piece-line order) current.
    void Current(int n)
    {
        GridView *g = screen->GridEX1();
        for (int r = 1; r <= g->DataRowCount(); ++r)
            if (g->Model()->SourceRowOfDataRow(r - 1) == n)
                g->SetCurrentRow(r);
    }
    qint32 LineId(int n) { return screen->ValorColunaLinha(n, QStringLiteral("IdWPecaLin")).toInt(); }
    QString Work(qint32 line)
    {
        Recordset r =
            Db().Query(QStringLiteral("SELECT Estado, QtFeito FROM WorkPecaLinha WHERE IdWPecaLin = ?"), {line});
        return r.Text(QStringLiteral("Estado")) + u' ' + QString::number(r.Double(QStringLiteral("QtFeito")));
    }
    int History(qint32 line)
    {
        return Db()
            .Scalar(QStringLiteral("SELECT COUNT(*) FROM WorkHist WHERE TipoWHT = 0 AND IdTipo = ?"), {line})
            .toInt();
    }
    QString Shown(int n)
    {
        return screen->ValorColunaLinha(n, QStringLiteral("Estado")).toString() + u' ' +
            QString::number(screen->ValorColunaLinha(n, QStringLiteral("QtFeito")).toDouble());
    }
    // One column of every row, as text.
    static QStringList Column(Recordset rows, const QString &column)
    {
        QStringList out;
        for (; !rows.IsEOF(); rows.MoveNext())
            out << rows.Text(column).trimmed();
        return out;
    }
    static NumberAnswer Typed(double value)
    {
        NumberAnswer a;
        a.Valido = true;
        a.ValorOUT = Currency(value);
        return a;
    }

    ScriptedPrompter prompter;
    LabelRecorder labels;
    std::unique_ptr<frmListaPecaPeca> screen;
};

TEST_P(PieceScreen, OpensOnTheHandedOverOrderWithItsHeaderAndLines)
{
    EXPECT_EQ(screen->lblEnc()->text(), QStringLiteral("000003"));
    EXPECT_EQ(screen->LblEntrega()->text(), QStringLiteral("S51   23-12-2026"));
    EXPECT_EQ(screen->LblGrelha(2)->text(), QStringLiteral(" Cliente "));
    EXPECT_EQ(screen->GridEX1()->DataRowCount(), 5);
    EXPECT_TRUE(screen->Carregado);
    screen->OpV(2)->click();
    EXPECT_EQ(screen->GridEX1()->DataRowCount(), 0);
    screen->OpV(1)->click();
    EXPECT_EQ(screen->GridEX1()->DataRowCount(), 5);
    EXPECT_TRUE(prompter.asked.isEmpty()) << prompter.Messages().join(u'|').toStdString();
}

// The order's number and its clients come from the ERP: text that looks like HTML shows as
// its characters.
TEST_P(PieceScreen, TheHeaderShowsMarkedUpNamesAsTheirCharacters)
{
    const QStringList names = MarkedUpNames();
    CfgVorta().setDocCliente(names.at(0));
    CfgVorta().setDocClienteFinal(names.at(1));
    CfgVorta().setDocNumero(names.at(2));
    frmListaPecaPeca other;
    other.resize(800, 600);
    other.Carregar();
    ExpectShownAsTyped(&other, names);
}

// A registration through the number pad is committed, shows on the list and prints the
// line's label; a refused one shows the engine's text, writes nothing and prints nothing.
TEST_P(PieceScreen, RegistersThroughTheNumberPadAndPrintsOnlyWhatWasCommitted)
{
    Current(1);
    const qint32 line = LineId(1);
    prompter.numberAnswers = {Typed(1), Typed(99)};
    screen->BotaoClick(1);
    EXPECT_EQ(Work(line), QStringLiteral("1 1"));
    EXPECT_EQ(Shown(1), QStringLiteral("1 1"));
    ASSERT_EQ(labels.printed.size(), 1);
    EXPECT_EQ(labels.printed.first().Modelo, QStringLiteral("ETQPECA"));
    EXPECT_EQ(labels.printed.first().Parametros.first().toInt(), line);

    Current(1);
    screen->BotaoClick(1);
    EXPECT_EQ(Work(line), QStringLiteral("1 1"));
    EXPECT_EQ(History(line), 1);
    EXPECT_EQ(labels.printed.size(), 1);
    EXPECT_EQ(prompter.Messages().last(), QStringLiteral("Quantidade indicada superior à que pode ser registada."));
    EXPECT_EQ(prompter.asked.last().code, 16);
    // The screen stays usable.
    EXPECT_TRUE(screen->GridEX1()->isEnabled());
    EXPECT_FALSE(screen->Estrela()->isVisible());
}

TEST_P(PieceScreen, FeitoRegistersWhatTheLineLacksAnulaAnnulsIt)
{
    Current(0);
    const qint32 first = LineId(0);
    NumberAnswer feito;
    feito.Valido = true;
    feito.FeitoValor = true;
    NumberAnswer anula;
    anula.Valido = true;
    anula.AnularValor = true;
    prompter.numberAnswers = {feito, anula};
    screen->BotaoClick(1);
    EXPECT_EQ(Work(first), QStringLiteral("2 6"));
    Current(2);
    const qint32 third = LineId(2);
    screen->BotaoClick(1);
    EXPECT_EQ(Work(third), QStringLiteral("3 0"));
    EXPECT_EQ(prompter.asked.size(), 2) << "nothing asked but the pad: "
                                        << prompter.Messages().join(u'|').toStdString();
    // An annulment prints no label.
    EXPECT_EQ(labels.printed.size(), 1);
    // A done line is refused before the pad opens.
    Current(0);
    screen->BotaoClick(1);
    EXPECT_EQ(prompter.Messages().last(), QStringLiteral("Linha feita ou anulada. Não pode alterar!"));
    EXPECT_EQ(prompter.Count(QStringLiteral("AskNumber")), 2);
}

// A Prompter that taps the registration key again while the pad is open.
class TappingPrompter : public ScriptedPrompter
{
public:
    frmListaPecaPeca *screen = nullptr;
    NumberAnswer AskNumber(const NumberRequest &request) override
    {
        if (screen)
            screen->BotaoClick(1);
        return ScriptedPrompter::AskNumber(request);
    }
};

TEST_P(PieceScreen, ASecondTapWhileTheFirstIsBeingWrittenDoesNothing)
{
    TappingPrompter tapping;
    tapping.screen = screen.get();
    tapping.numberAnswers = {Typed(1), Typed(1)};
    Current(1);
    const qint32 line = LineId(1);
    screen->BotaoClick(1);
    EXPECT_EQ(tapping.Count(QStringLiteral("AskNumber")), 1);
    EXPECT_EQ(History(line), 1);
    EXPECT_EQ(Work(line), QStringLiteral("1 1"));
    Prompter::Install(&prompter);
}

TEST_P(PieceScreen, AnOperatorWithoutTheRightIsRefused)
{
    UserTarvo().setPropriedades(Rights({}));
    Current(1);
    screen->BotaoClick(1);
    screen->BotaoClick(0);
    screen->BotaoClick(13);
    EXPECT_EQ(prompter.Messages(),
              (QStringList {QStringLiteral("NÃO TEM PERMISSÃO PARA ESTA OPERAÇÃO"),
                            QStringLiteral("NÃO TEM PERMISSÃO PARA ESTA OPERAÇÃO"),
                            QStringLiteral("Sem permissão para esta operação.")}));
    EXPECT_FALSE(screen->SelecaoMultipla);
}

// With several lines chosen the keys that act on one line are disabled, and look it at both
// screen sizes: their texts fade and nothing on them is black, as on the keys that still act.
// They looked like enabled ones. With VORTA_SCREENSHOT_DIR set, the pictures are saved there.
TEST_P(PieceScreen, TheKeysDisabledBySeveralLinesChosenLookDisabled)
{
    if (Engine() != TestEngine::SQLite)
        GTEST_SKIP() << "the screen is the same on every engine";
    screen->BotaoClick(13);
    ASSERT_TRUE(screen->SelecaoMultipla);
    screen->show();
    const auto darkest = [](const QImage &i) {
        int d = 255;
        for (int y = 0; y < i.height(); ++y)
            for (int x = 0; x < i.width(); ++x)
                d = std::min(d, qGray(i.pixel(x, y)));
        return d;
    };
    const QString pasta = qEnvironmentVariable("VORTA_SCREENSHOT_DIR");
    for (const QSize size : {QSize(800, 600), QSize(1280, 1024)}) {
        screen->resize(size);
        QTest::qWait(20);
        int disabled = 0;
        for (int i = 0; i < 20; ++i) {
            TouchButton *b = screen->Botao(i);
            if (!b || !b->isVisible() || b->descriptionText().isEmpty())
                continue;
            const int d = darkest(b->grab().toImage());
            if (b->isEnabled()) {
                EXPECT_LE(d, 60) << b->descriptionText().toStdString() << " at " << size.width();
            } else {
                ++disabled;
                EXPECT_GE(d, 90) << b->descriptionText().toStdString() << " at " << size.width();
            }
        }
        EXPECT_GT(disabled, 0);
        if (!pasta.isEmpty()) {
            EXPECT_TRUE(screen->grab().save(QStringLiteral("%1/frmListaPecaPeca-seleccao-%2x%3.png")
                                                .arg(pasta)
                                                .arg(size.width())
                                                .arg(size.height())));
        }
    }
}

// The selection mode annuls every eligible selected line, one transaction each, then ends;
// ending it never switches it on.
TEST_P(PieceScreen, AnnulsTheSelectedLinesAndEndsTheSelectionMode)
{
    screen->BotaoClick(13);
    ASSERT_TRUE(screen->SelecaoMultipla);
    EXPECT_EQ(screen->Botao(1)->descriptionText(), QStringLiteral("Anular"));
    EXPECT_FALSE(screen->Botao(11)->isEnabled());
    GridView *g = screen->GridEX1();
    for (int n : {2, 3}) {
        Current(n);
        g->selectionModel()->select(g->currentIndex(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    const qint32 a = LineId(2), b = LineId(3);
    ASSERT_EQ(screen->LinhasSeleccionadas().size(), 2);
    screen->BotaoClick(1);
    EXPECT_EQ(Work(a), QStringLiteral("3 0"));
    EXPECT_EQ(Work(b), QStringLiteral("3 0"));
    EXPECT_FALSE(screen->SelecaoMultipla);
    EXPECT_EQ(screen->Botao(1)->descriptionText(), QStringLiteral("Registar"));
    EXPECT_TRUE(screen->Botao(11)->isEnabled());
    EXPECT_TRUE(prompter.asked.isEmpty()) << prompter.Messages().join(u'|').toStdString();
}

// Rows selected with the mode off (a mouse or a keyboard can) are annulled all the same,
// and the mode stays off.
TEST_P(PieceScreen, SelectedRowsWithTheModeOffAreAnnulledAndTheModeStaysOff)
{
    GridView *g = screen->GridEX1();
    for (int r = 1; r <= g->DataRowCount(); ++r)
        if (g->Model()->SourceRowOfDataRow(r - 1) == 0 || g->Model()->SourceRowOfDataRow(r - 1) == 4)
            g->selectionModel()->select(g->Model()->IndexOfDataRow(r - 1, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_EQ(screen->LinhasSeleccionadas().size(), 2);
    const qint32 a = LineId(0), b = LineId(4);
    screen->BotaoClick(1);
    EXPECT_EQ(Work(a), QStringLiteral("3 0"));
    EXPECT_EQ(Work(b), QStringLiteral("3 0"));
    EXPECT_FALSE(screen->SelecaoMultipla);
    EXPECT_TRUE(prompter.asked.isEmpty()) << prompter.Messages().join(u'|').toStdString();
}

TEST_P(PieceScreen, ConcludesEverythingAfterTheAuthorisation)
{
    AuthorizationAnswer no, yes;
    yes.Confirmou = true;
    prompter.authorizationAnswers = {no, yes};
    screen->BotaoClick(11);
    EXPECT_EQ(Work(LineId(2)), QStringLiteral("0 0"));
    screen->BotaoClick(11);
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(screen->ValorColunaLinha(n, QStringLiteral("Estado")).toInt(), 2) << n;
    EXPECT_EQ(prompter.asked.first().message, QStringLiteral("TODAS AS PEÇAS NA LISTA ESTÃO FEITAS?"));
    EXPECT_EQ(prompter.asked.first().detail, QStringLiteral("confirm"));
    EXPECT_TRUE(screen->GridEX1()->isEnabled());
}

TEST_P(PieceScreen, CorrectsTheHistoryAndTheRowFollows)
{
    Current(0);
    const qint32 line = LineId(0);
    prompter.numberAnswers = {Typed(2)};
    screen->BotaoClick(1);
    ASSERT_EQ(Work(line), QStringLiteral("1 2"));
    Current(0);
    frmPecasEdit::DefineExecucao([this](frmPecasEdit &d) {
        d.Carregar();
        const qsizetype asked = prompter.asked.size();
        d.RemoverRegisto();
        EXPECT_EQ(prompter.asked.size(), asked) << "REMOVER asks nothing";
    });
    screen->BotaoClick(0);
    EXPECT_EQ(Work(line), QStringLiteral("0 0"));
    EXPECT_EQ(History(line), 0);
    EXPECT_EQ(Shown(0), QStringLiteral("0 0"));
    // Nothing registered on it any more: the correction is refused.
    Current(0);
    screen->BotaoClick(0);
    EXPECT_EQ(prompter.Messages().last(), QStringLiteral("Linha sem registos associados!"));
}

// The dialog shows two entries; another terminal reverses the newest before this one does.
// REMOVER is refused with what happened, and the dialog and the list show the line again as
// it now is.
TEST_P(PieceScreen, ACorrectionOfAnEntryTakenAwayElsewhereShowsTheLineAgain)
{
    Current(0);
    const qint32 line = LineId(0);
    for (int n = 0; n < 2; ++n) {
        prompter.numberAnswers = {Typed(1)};
        Current(0);
        screen->BotaoClick(1);
    }
    ASSERT_EQ(Shown(0), QStringLiteral("1 2"));
    ASSERT_EQ(History(line), 2);
    int shownAfter = -1;
    frmPecasEdit::DefineExecucao([&](frmPecasEdit &d) {
        d.Carregar();
        EntradaHistorico e;
        e.IdWHT = d.ValorColuna(QStringLiteral("IdWHT")).toInt();
        e.QtWHT = Currency(d.ValorColuna(QStringLiteral("QtWHT")).toDouble());
        e.OpWHT = qint16(d.ValorColuna(QStringLiteral("OpWHT")).toInt());
        PedidoHistorico pedido;
        pedido.TabID = line;
        pedido.DocID = d.DocID;
        pedido.WptID = d.WptID;
        pedido.GrpID = d.GrpID;
        pedido.TopPecaID = d.TopPecaID;
        QString recusa;
        ASSERT_EQ(HistoricoPecas::Reverter(Db(), ContextoTrabalhoTerminal(), pedido, e, recusa),
                  HistoricoPecas::Resultado::Revertido)
            << recusa.toStdString();
        d.RemoverRegisto();
        shownAfter = d.GridEX1()->DataRowCount();
    });
    screen->BotaoClick(0);
    EXPECT_EQ(prompter.Messages().last(), ClsProdItens::TextoAlteradaNoutroTerminal());
    EXPECT_EQ(shownAfter, 1) << "the dialog shows the entry that is left";
    EXPECT_EQ(Work(line), QStringLiteral("1 1"));
    EXPECT_EQ(History(line), 1);
    EXPECT_EQ(Shown(0), QStringLiteral("1 1")) << "the list shows the line again";
}

// Another terminal corrected away the only entry of a line that this screen still shows as
// partly done. EDITAR opens the real dialog: it comes back at once with the line's message,
// and the screen goes on taking registrations.
TEST_P(PieceScreen, ACorrectionWhoseHistoryEmptiedElsewhereComesBackAtOnce)
{
    Current(0);
    const qint32 line = LineId(0);
    prompter.numberAnswers = {Typed(2), Typed(1)};
    screen->BotaoClick(1);
    ASSERT_EQ(Shown(0), QStringLiteral("1 2"));

    PedidoHistorico pedido;
    pedido.TabID = line;
    pedido.TopPecaID = screen->ValorColunaLinha(0, QStringLiteral("IdWPeca")).toInt();
    pedido.GrpID = screen->ValorColunaLinha(0, QStringLiteral("IdGRP")).toInt();
    pedido.DocID = screen->ValorColunaLinha(0, QStringLiteral("IdDoc")).toInt();
    pedido.WptID = screen->ValorColunaLinha(0, QStringLiteral("IdWPT")).toInt();
    Recordset entrada = HistoricoPecas::Ler(Db(), pedido);
    EntradaHistorico e;
    e.IdWHT = qint32(entrada.Int(QStringLiteral("IdWHT")));
    e.QtWHT = Currency(entrada.Double(QStringLiteral("QtWHT")));
    e.OpWHT = qint16(entrada.Int(QStringLiteral("OpWHT")));
    QString recusa;
    ASSERT_EQ(HistoricoPecas::Reverter(Db(), ContextoTrabalhoTerminal(), pedido, e, recusa),
              HistoricoPecas::Resultado::Revertido)
        << recusa.toStdString();
    ASSERT_EQ(Shown(0), QStringLiteral("1 2"));

    // Should the dialog run a modal loop that nothing ends, this ends it and says so.
    QTimer vigia;
    vigia.setSingleShot(true);
    QObject::connect(&vigia, &QTimer::timeout, [this] {
        if (auto *d = screen->findChild<frmPecasEdit *>()) {
            ADD_FAILURE() << "the correction dialog is still open over an empty history";
            d->show();
            d->reject();
        }
    });
    vigia.start(0);
    Current(0);
    screen->BotaoClick(0);
    vigia.stop();
    EXPECT_EQ(prompter.Messages().last(), QStringLiteral("Linha sem registos associados!"));
    EXPECT_EQ(prompter.asked.last().code, 0);

    Current(0);
    screen->BotaoClick(1);
    EXPECT_EQ(Work(line), QStringLiteral("1 1"));
    EXPECT_EQ(History(line), 1);
}

// What the screen writes is the logged-in operator's, on the work date: the history of a
// registration and of a whole conclusion, the start of the phases the first cut puts into
// production; and the correction dialog shows who registered.
TEST_P(PieceScreen, EveryWriteIsTheLoggedInOperatorsOnTheWorkDate)
{
    UserTarvo().setCODIGO(QStringLiteral("RUI"));
    DataTrabalho = QDate(2026, 12, 16);
    Current(1);
    const qint32 line = LineId(1);
    prompter.numberAnswers = {Typed(1)};
    screen->BotaoClick(1);
    ASSERT_EQ(Work(line), QStringLiteral("1 1"));

    QString shown;
    frmPecasEdit::DefineExecucao([&](frmPecasEdit &d) {
        d.Carregar();
        shown = d.ValorColuna(QStringLiteral("ControloUser")).toString();
    });
    Current(1);
    screen->BotaoClick(0);
    EXPECT_EQ(shown, QStringLiteral("RUI"));

    AuthorizationAnswer yes;
    yes.Confirmou = true;
    prompter.authorizationAnswers = {yes};
    screen->BotaoClick(11);
    const QVariantList order {Order(3), Station("CORTE")};
    Recordset users = Db().Query(QStringLiteral("SELECT DISTINCT ControloUser FROM WorkHist WHERE TipoWHT = 0 AND "
                                                "IdTipo IN (SELECT IdWPecaLin FROM WorkPecaLinha WHERE IdDoc = ? AND "
                                                "IdWPT = ?)"),
                                 order);
    EXPECT_EQ(Column(users, QStringLiteral("ControloUser")), QStringList {QStringLiteral("RUI")});
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM WorkHist WHERE TipoWHT = 0 AND IdTipo IN (SELECT "
                                         "IdWPecaLin FROM WorkPecaLinha WHERE IdDoc = ? AND IdWPT = ?)"),
                          order)
                  .toInt(),
              6);
    Recordset started = Db().Query(QStringLiteral("SELECT DISTINCT F.DtRealIniFase FROM OrdemFase AS F INNER JOIN "
                                                  "OrdemProducao AS P ON F.IdOrdem = P.IdOrdem WHERE P.IdEntidade = ?"),
                                   {Order(3)});
    EXPECT_EQ(Column(started, QStringLiteral("DtRealIniFase")), QStringList {QStringLiteral("2026-12-16")});
}

// The demo plant's stored view of the piece lines (of an order, or of a production group)
// gives the list its Portuguese captions and the columns an operator reads first, every one
// whole at 800 x 600; reloading keeps them. Without a stored view under the screen's form id
// the grid keeps the table's own column names.
TEST_P(PieceScreen, OpensWithTheStoredViewOfItsFormIdReadableAt800x600)
{
    const QStringList operatorColumns = {
        QStringLiteral("Peça"),  QStringLiteral("Descrição"), QStringLiteral("Quant."),
        QStringLiteral("Feito"), QStringLiteral("Estado"),    QStringLiteral("Material"),
        QStringLiteral("Comp."), QStringLiteral("Larg."),     QStringLiteral("Encomenda")};
    struct Case
    {
        bool group;
        qint32 formId;
        bool viewStored;
    };
    const Case cases[] = {{false, 305003, true}, {true, 305004, true}, {false, 305003, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.formId);
        SCOPED_TRACE(c.viewStored);
        screen.reset();
        RecriaVistasSistema(Db());
        // Only the screen's own form id holds the view: a view under the other one must not count.
        Db().Execute(QStringLiteral("DELETE FROM Layout WHERE IdForm = ?"), {c.formId == 305003 ? 305004 : 305003});
        if (!c.viewStored)
            Db().Execute(QStringLiteral("DELETE FROM Layout WHERE IdForm = ?"), {c.formId});
        CfgVorta().setGrupo(c.group);
        screen = std::make_unique<frmListaPecaPeca>();
        screen->resize(800, 600);
        screen->Carregar();
        screen->show();
        QTest::qWait(0);
        EXPECT_EQ(screen->IdFormVista, c.formId);
        const QStringList shown = ShownCaptions(*screen->GridEX1());
        if (!c.viewStored) {
            EXPECT_TRUE(shown.contains(QStringLiteral("CodPeca"), Qt::CaseInsensitive))
                << shown.join(u'|').toStdString();
            EXPECT_FALSE(shown.contains(QStringLiteral("Peça")));
            continue;
        }
        EXPECT_EQ(shown, operatorColumns);
        for (const QString &f : ClippedCells(*screen->GridEX1()))
            ADD_FAILURE() << f.toStdString();
        screen->RecarregarLista();
        screen->OpV(1)->click();
        EXPECT_EQ(ShownCaptions(*screen->GridEX1()), operatorColumns);
    }
    CfgVorta().setGrupo(false);
}

// How far apart two colours stand for the eye (1 to 21): text reads well from 4.5 up.
double Contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// With the demo terminal's colours a concluded line is drawn in another colour than an open
// one, and the text of every state's colour reads on it.
TEST_P(PieceScreen, WithTheDemoTerminalsColoursAConcludedLineStandsApartFromAnOpenOne)
{
    ASSERT_TRUE(WriteDemoCfgVorta(Folder()));
    clsCfgVorta demo;
    ASSERT_TRUE(demo.LoadCfgRecolha(Folder()));
    for (int slot = 4; slot <= 7; ++slot) {
        CfgVorta().setCor(slot, demo.Cor(slot));
        CfgVorta().setTextoCor(slot, demo.TextoCor(slot));
        EXPECT_GE(Contrast(OleColor::ToColor(demo.Cor(slot)), OleColor::ToColor(demo.TextoCor(slot))), 4.5) << slot;
    }
    screen = std::make_unique<frmListaPecaPeca>();
    screen->resize(800, 600);
    screen->Carregar();
    Current(0);
    NumberAnswer feito;
    feito.Valido = true;
    feito.FeitoValor = true;
    prompter.numberAnswers = {feito};
    screen->BotaoClick(1);
    ASSERT_EQ(Work(LineId(0)), QStringLiteral("2 6"));
    Current(4);
    GridView *g = screen->GridEX1();
    const GridColumnLayout *estado = g->ColumnByKey(QStringLiteral("Estado"));
    ASSERT_NE(estado, nullptr);
    const QImage drawn = g->viewport()->grab().toImage();
    // The back colour of recordset row `n`, inside its state cell away from the text.
    const auto back = [&](int n) {
        for (int r = 0; r < g->DataRowCount(); ++r) {
            if (g->Model()->SourceRowOfDataRow(r) == n) {
                const QRect cell = g->visualRect(g->Model()->IndexOfDataRow(r, estado->index));
                return drawn.pixelColor(cell.topLeft() + QPoint(3, 3));
            }
        }
        return QColor();
    };
    EXPECT_NE(back(0), back(1));
    EXPECT_EQ(back(0), OleColor::ToColor(demo.Cor(4)));
    EXPECT_EQ(back(1), OleColor::ToColor(demo.Cor(6)));
}

TEST_P(PieceScreen, EscLeavesTheScreen)
{
    screen->show();
    QTest::keyClick(screen.get(), Qt::Key_Escape);
    EXPECT_FALSE(screen->isVisible());
}

VORTA_INSTANTIATE_ENGINES(PieceScreen);

} // namespace
