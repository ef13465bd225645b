#include "DemoPieces.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "production/ClsProdItens.h"
#include "screens/pieces/HistoricoPecas.h"
#include "screens/pieces/RegistoPecas.h"
#include "terminal/Principal.h"

namespace {

class PieceRegistration : public DemoPiecesTest
{
protected:
    // The list of order n at CORTE, built on `db`, and its row of the first lateral.
    LinhaPeca Line(Connection &db, int order, int row = 0)
    {
        ListaPecas::Construir(db, Terminal, Request(order, "CORTE"));
        Recordset r = ListaPecas::Ler(db, Terminal);
        r.Move(row);
        return LinhaPeca::Ler([&](const QString &c) { return r.Text(c); });
    }
    QStringList ListOf(Connection &db) { return Rows(ListaPecas::Ler(db, Terminal)); }
    int History(qint32 line)
    {
        return Db()
            .Scalar(QStringLiteral("SELECT COUNT(*) FROM WorkHist WHERE TipoWHT = 0 AND IdTipo = ?"), {line})
            .toInt();
    }
    QString Work(qint32 line)
    {
        Recordset r =
            Db().Query(QStringLiteral("SELECT Estado, QtFeito FROM WorkPecaLinha WHERE IdWPecaLin = ?"), {line});
        return r.Text(QStringLiteral("Estado")) + u' ' + QString::number(r.Double(QStringLiteral("QtFeito")));
    }
    // Order 3's lines at CORTE waiting, as if the group list had handed it over before it
    // was put in line there.
    void OrderThreeWaitsAtCorte()
    {
        Db().Execute(QStringLiteral("UPDATE WorkPecaLinha SET Estado = -1 WHERE IdDoc = ? AND IdWPT = ?"),
                     {Order(3), Station("CORTE")});
        Db().Execute(QStringLiteral("UPDATE WorkOrdem SET EstadoWork = -1 WHERE IdWPT = ? AND IdOrdem IN "
                                    "(SELECT IdOrdem FROM OrdemProducao WHERE IdEntidade = ?)"),
                     {Station("CORTE"), Order(3)});
    }
};

// A registration changes the work row, writes its history and shows in the terminal's table
// without running the list query again.
TEST_P(PieceRegistration, RegistersAndTheListShowsItOnARereadAnAnnulmentToo)
{
    LinhaPeca line = Line(Db(), 3);
    ASSERT_EQ(RegistoPecas::RecusaRegisto(line), QString());
    RegistoPecas registo(Db(), Terminal, ContextoTrabalhoTerminal());
    qint16 estado = 1;
    ASSERT_TRUE(registo.GravarRegisto(line, line.EmFalta(), 1, 0, estado)) << registo.Mensagem().toStdString();
    EXPECT_EQ(Work(line.IdWPecaLin), QStringLiteral("2 6"));
    EXPECT_EQ(History(line.IdWPecaLin), 1);
    EXPECT_EQ(ListOf(Db()).first(), QStringLiteral("LAT 2 6 6 0"));

    line = LinhaPeca::Ler([&](const QString &c) {
        Recordset r = ListaPecas::Ler(Db(), Terminal);
        r.Move(1);
        return r.Text(c);
    });
    ASSERT_TRUE(registo.GravarRegisto(line, Currency(), 0, 0, estado)) << registo.Mensagem().toStdString();
    EXPECT_EQ(Work(line.IdWPecaLin), QStringLiteral("3 0"));
    EXPECT_EQ(ListOf(Db()).at(1), QStringLiteral("LAT 3 6 0 0"));
    EXPECT_EQ(
        Db().Scalar(QStringLiteral("SELECT OpWHT FROM WorkHist WHERE TipoWHT = 0 AND IdTipo = ?"), {line.IdWPecaLin})
            .toInt(),
        0);
}

// Quantities the engine refuses leave nothing written, the list unchanged, and the text of
// the refusal to show.
TEST_P(PieceRegistration, ARefusedQuantityWritesNothing)
{
    const LinhaPeca line = Line(Db(), 3);
    RegistoPecas registo(Db(), Terminal, ContextoTrabalhoTerminal());
    qint16 estado = 1;
    const std::pair<Currency, QString> cases[] = {
        {Currency(7.0), QStringLiteral("Quantidade indicada superior à que pode ser registada.")},
        {Currency(999999999999.0), QStringLiteral("Quantidade indicada superior à que pode ser registada.")},
        // A negative quantity is a reversal of a history entry, and there is none to reverse.
        {Currency(-1.0), QStringLiteral("FALHA AO INSERIR REGISTO HISTÓRICO")}};
    for (const auto &[q, text] : cases) {
        EXPECT_FALSE(registo.GravarRegisto(line, q, 1, 0, estado)) << q.ToString().toStdString();
        EXPECT_EQ(registo.Mensagem(), text) << q.ToString().toStdString();
    }
    EXPECT_EQ(Work(line.IdWPecaLin), QStringLiteral("0 0"));
    EXPECT_EQ(History(line.IdWPecaLin), 0);
    EXPECT_EQ(ListOf(Db()).first(), QStringLiteral("LAT 0 6 0 0"));
}

// An order handed over before it was in line here is put in line in the registration's own
// transaction; the hand-over state says so only once that is committed.
TEST_P(PieceRegistration, PutsTheOrderInLineFirstAndKeepsItWaitingWhenTheRegistrationFails)
{
    OrderThreeWaitsAtCorte();
    const LinhaPeca line = Line(Db(), 3);
    ASSERT_EQ(line.Estado, -1);
    RegistoPecas registo(Db(), Terminal, ContextoTrabalhoTerminal());
    qint16 estado = -1;
    EXPECT_FALSE(registo.GravarRegisto(line, line.Qt + Currency(1.0), 1, 0, estado));
    EXPECT_EQ(estado, -1);
    EXPECT_EQ(Work(line.IdWPecaLin), QStringLiteral("-1 0"));
    EXPECT_EQ(ListOf(Db()).first(), QStringLiteral("LAT -1 6 0 0"));

    ASSERT_TRUE(registo.GravarRegisto(line, Currency(1.0), 1, 0, estado)) << registo.Mensagem().toStdString();
    EXPECT_EQ(estado, 1);
    EXPECT_EQ(Work(line.IdWPecaLin), QStringLiteral("1 1"));
    // The order's other lines went in line with it.
    EXPECT_EQ(
        Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM WorkPecaLinha WHERE IdDoc = ? AND IdWPT = ? AND Estado = 0"),
                    {Order(3), Station("CORTE")})
            .toInt(),
        4);
}

// Two terminals on one line: the second, whose list still shows what was left, is refused
// with the engine's text, and nothing of it is written.
TEST_P(PieceRegistration, TwoTerminalsOnOneLineTheSecondIsRefused)
{
    Connection other(ConnectionText());
    other.Open();
    const LinhaPeca mine = Line(Db(), 3);
    const LinhaPeca theirs = Line(other, 3);
    RegistoPecas a(Db(), Terminal, ContextoTrabalhoTerminal()), b(other, Terminal, ContextoTrabalhoTerminal());
    qint16 estadoA = 1, estadoB = 1;
    ASSERT_TRUE(a.GravarRegisto(mine, mine.EmFalta(), 1, 0, estadoA)) << a.Mensagem().toStdString();
    EXPECT_FALSE(b.GravarRegisto(theirs, theirs.EmFalta(), 1, 0, estadoB));
    EXPECT_EQ(b.Mensagem(), QStringLiteral("Quantidade indicada superior à que pode ser registada."));
    EXPECT_EQ(Work(mine.IdWPecaLin), QStringLiteral("2 6"));
    EXPECT_EQ(History(mine.IdWPecaLin), 1);
    // The second terminal's list, built again, shows the first's work.
    ListaPecas::Construir(other, Terminal, Request(3, "CORTE"));
    EXPECT_EQ(ListOf(other).first(), QStringLiteral("LAT 2 6 6 0"));
}

// Concluding all registers what every open line lacks; with nothing open it is refused and
// rolled back.
TEST_P(PieceRegistration, ConcludesEveryOpenLineOfTheOrderThenHasNothingLeft)
{
    OrderThreeWaitsAtCorte();
    Line(Db(), 3);
    RegistoPecas registo(Db(), Terminal, ContextoTrabalhoTerminal());
    qint16 estado = -1;
    ASSERT_TRUE(registo.ConcluirTudo(Order(3), false, Station("CORTE"), 0, estado)) << registo.Mensagem().toStdString();
    EXPECT_EQ(estado, 1);
    EXPECT_EQ(
        ListOf(Db()),
        (QStringList {QStringLiteral("LAT 2 6 6 0"), QStringLiteral("LAT 2 6 6 0"), QStringLiteral("TAMPO 2 6 6 0"),
                      QStringLiteral("PORTA 2 12 12 0"), QStringLiteral("FRENTE 2 24 24 0")}));
    // CORTE is done with the order: MONT has it in line.
    EXPECT_GT(Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM WorkPeca WHERE IdDoc = ? AND IdWPT = ? AND Estado = 0"),
                          {Order(3), Station("MONT")})
                  .toInt(),
              0);
    EXPECT_FALSE(registo.ConcluirTudo(Order(3), false, Station("CORTE"), 0, estado));
    EXPECT_EQ(registo.Mensagem(), QStringLiteral("Não existem trabalhos para concluir."));
}

// The history dialog's reversals: each entry goes by its own id, and the line follows.
TEST_P(PieceRegistration, ReversesHistoryEntriesOneByOneAndRegistersAgain)
{
    const LinhaPeca line = Line(Db(), 3);
    RegistoPecas registo(Db(), Terminal, ContextoTrabalhoTerminal());
    qint16 estado = 1;
    // The number pad confirmed on 0 writes an entry of nothing; then 1 more; then annulled.
    ASSERT_TRUE(registo.GravarRegisto(line, Currency(), 1, 0, estado));
    ASSERT_TRUE(registo.GravarRegisto(line, Currency(1.0), 1, 0, estado));
    ASSERT_TRUE(registo.GravarRegisto(line, Currency(), 0, 0, estado));
    EXPECT_EQ(Work(line.IdWPecaLin), QStringLiteral("3 1"));

    PedidoHistorico p;
    p.TabID = line.IdWPecaLin;
    p.TopPecaID = line.IdWPeca;
    p.GrpID = line.IdGRP;
    p.DocID = line.IdDoc;
    p.WptID = line.IdWPT;
    p.TabelaPecas = ListaPecas::NomeNaLigacao(Db(), Terminal);
    auto entries = [&] {
        QStringList out;
        for (Recordset r = HistoricoPecas::Ler(Db(), p); !r.IsEOF(); r.MoveNext())
            out << QStringLiteral("%1 %2").arg(r.Text(QStringLiteral("OpWHT"))).arg(r.Double(QStringLiteral("QtWHT")));
        return out;
    };
    auto reverse = [&](int row) {
        Recordset r = HistoricoPecas::Ler(Db(), p);
        r.Move(row);
        EntradaHistorico e {qint32(r.Int(QStringLiteral("IdWHT"))), Currency(r.Double(QStringLiteral("QtWHT"))),
                            qint16(r.Int(QStringLiteral("OpWHT")))};
        QString text;
        const auto result = HistoricoPecas::Reverter(Db(), ContextoTrabalhoTerminal(), p, e, text);
        EXPECT_EQ(result, HistoricoPecas::Resultado::Revertido) << text.toStdString();
    };
    EXPECT_EQ(entries(), (QStringList {"0 0", "1 1", "1 0"}));
    reverse(0); // the annulment: the line reopens with what it had done
    EXPECT_EQ(Work(line.IdWPecaLin), QStringLiteral("1 1"));
    EXPECT_EQ(ListOf(Db()).first(), QStringLiteral("LAT 1 6 1 0"));
    reverse(1); // the entry of 0 goes by its id, and nothing is added
    EXPECT_EQ(entries(), (QStringList {"1 1"}));
    EXPECT_EQ(Work(line.IdWPecaLin), QStringLiteral("1 1"));
    reverse(0); // the 1 is taken off again
    EXPECT_EQ(entries(), QStringList());
    EXPECT_EQ(Work(line.IdWPecaLin), QStringLiteral("0 0"));
    // and the line registers again
    ASSERT_TRUE(registo.GravarRegisto(line, Currency(2.0), 1, 0, estado));
    EXPECT_EQ(Work(line.IdWPecaLin), QStringLiteral("1 2"));

    QString text;
    EXPECT_EQ(HistoricoPecas::Reverter(Db(), ContextoTrabalhoTerminal(), p, EntradaHistorico {}, text),
              HistoricoPecas::Resultado::Nada);
    // An entry reversed by another terminal meanwhile is refused, nothing written.
    EXPECT_EQ(
        HistoricoPecas::Reverter(Db(), ContextoTrabalhoTerminal(), p, EntradaHistorico {99999, Currency(1.0), 1}, text),
        HistoricoPecas::Resultado::Recusado);
    EXPECT_EQ(text, ClsProdItens::TextoAlteradaNoutroTerminal());
    EXPECT_EQ(Work(line.IdWPecaLin), QStringLiteral("1 2"));
}

struct RefusalCase
{
    const char *name;
    int estado, statusOrdem, idWPecaLin;
    const char *registo, *correccao, *etiqueta;
    bool anula;
};

class PieceRefusals : public ::testing::TestWithParam<RefusalCase>
{
};

TEST_P(PieceRefusals, TheScreensOwnRefusals)
{
    const RefusalCase &c = GetParam();
    LinhaPeca l;
    l.Estado = c.estado;
    l.StatusOrdem = c.statusOrdem;
    l.IdWPecaLin = c.idWPecaLin;
    EXPECT_EQ(RegistoPecas::RecusaRegisto(l), QString::fromUtf8(c.registo));
    EXPECT_EQ(RegistoPecas::RecusaCorreccao(l), QString::fromUtf8(c.correccao));
    EXPECT_EQ(RegistoPecas::RecusaEtiqueta(l), QString::fromUtf8(c.etiqueta));
    EXPECT_EQ(RegistoPecas::PodeAnular(l), c.anula);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PieceRefusals,
    ::testing::Values(RefusalCase {"waiting", -2, 0, 5, "", "Linha sem registos associados!",
                                   "Linha sem trabalhos realizados!", true},
                      RefusalCase {"in_line", 0, 0, 5, "", "Linha sem registos associados!",
                                   "Linha sem trabalhos realizados!", true},
                      RefusalCase {"partial", 1, 0, 5, "", "", "", true},
                      RefusalCase {"done", 2, 0, 5, "Linha feita ou anulada. Não pode alterar!", "", "", false},
                      RefusalCase {"annulled", 3, 0, 5, "Linha feita ou anulada. Não pode alterar!", "", "", false},
                      RefusalCase {"order_not_in_production", 1, 1, 5, "Encomenda não está em produção!",
                                   "Encomenda não está em produção!", "", false},
                      RefusalCase {"no_piece_line", 0, 0, 0, "Linha sem registos ou de Grupo!",
                                   "Linha sem registos associados!", "Linha sem trabalhos realizados!", false}),
    [](const ::testing::TestParamInfo<RefusalCase> &i) { return std::string(i.param.name); });

TEST(PieceLabel, CarriesTheLineItsGroupItsOrderAndTheWorkDate)
{
    LinhaPeca l;
    l.IdWPecaLin = 41;
    l.IdGRP = 0;
    l.IdDoc = 7;
    const EtiquetaPeca e = RegistoPecas::Etiqueta(QStringLiteral("ETQ"), l, QDate(2026, 12, 14));
    EXPECT_EQ(e.Modelo, QStringLiteral("ETQ"));
    EXPECT_EQ(e.Parametros, (QVariantList {41, 0, 7, QStringLiteral("2026-12-14")}));
}

VORTA_INSTANTIATE_ENGINES(PieceRegistration);

} // namespace
