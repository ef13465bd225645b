// Numbering: the type's counter, shared counters, per-entity numbers, the processing
// counter, and two terminals numbering at once.

#include "DocumentFixture.h"
#include "ScriptedPrompter.h"

#include "config/cls2004UserTarvo.h"
#include "documents/Cls2004Numeracao.h"
#include "documents/NumeracaoAdiada.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <QSet>

#include <memory>
#include <thread>
#include <vector>

namespace {

// A carriage return, which joins the two lines of the error texts compared below.
const QString CR(QChar(13));

class Numeracao : public DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        if (IsSkipped())
            return;
        // 10: own counter at 41; 11: shares 10's counter; 12: numbers per entity;
        // 13: a customer type (owner of a shared counter that may not be borrowed).
        InsereTipo({{QStringLiteral("IdTipoDoc"), 10},
                    {QStringLiteral("CodTipoDoc"), QStringLiteral("CPR")},
                    {QStringLiteral("DestTipoDoc"), 4},
                    {QStringLiteral("NumUltDoc"), 41},
                    {QStringLiteral("NumSeqProcDoc"), 9}});
        // Type 11 names type 10 in IdDocAssDoc; type 11's own counter, 500, must never move.
        InsereTipo({{QStringLiteral("IdTipoDoc"), 11},
                    {QStringLiteral("CodTipoDoc"), QStringLiteral("EPR")},
                    {QStringLiteral("DestTipoDoc"), 0},
                    {QStringLiteral("NumUltDoc"), 500},
                    {QStringLiteral("IdDocAssDoc"), 10},
                    {QStringLiteral("Extra3Doc"), QString(QString(16, u'0') + u'1')}});
        InsereTipo({{QStringLiteral("IdTipoDoc"), 12},
                    {QStringLiteral("CodTipoDoc"), QStringLiteral("ENT")},
                    {QStringLiteral("DestTipoDoc"), 2},
                    {QStringLiteral("NumUltDoc"), 0},
                    {QStringLiteral("Extra3Doc"), QStringLiteral("001")}});
        InsereTipo({{QStringLiteral("IdTipoDoc"), 13},
                    {QStringLiteral("CodTipoDoc"), QStringLiteral("FT")},
                    {QStringLiteral("DestTipoDoc"), 1},
                    {QStringLiteral("NumUltDoc"), 7}});
    }

    // Reads a counter straight from the table, so checks see what the table holds rather than what
    // a loaded object remembers.
    qint64 Contador(int id)
    {
        return Db()
            .Scalar(QStringLiteral("SELECT NumUltDoc FROM TipoDocumento WHERE IdTipoDoc = ?"), {id})
            .toLongLong();
    }

    // Each call builds a new object with operator ANA in its context and replaces the previous
    // one, so a reference from an earlier call must not be used afterwards.
    Cls2004Numeracao &Carregado(int id)
    {
        m_tipo = std::make_unique<Cls2004Numeracao>(Db());
        m_tipo->setContexto({QDate(), QStringLiteral("ANA"), 0});
        EXPECT_TRUE(m_tipo->CarregaDocumento(id)) << m_tipo->DescErro().toStdString();
        return *m_tipo;
    }

    std::unique_ptr<Cls2004Numeracao> m_tipo;
};

TEST_P(Numeracao, TakesTheNextNumberAndKeepsTheText)
{
    Cls2004Numeracao &t = Carregado(10);
    // The move is committed at once: the table's counter reads 42 right after.
    ASSERT_TRUE(t.CarregaNovoNumero()) << t.DescErro().toStdString();
    EXPECT_EQ(t.NumeroGerado(), 42);
    EXPECT_EQ(t.Erro(), 0);
    EXPECT_EQ(t.DescErro(), QString()) << "the load's empty text stays";
    EXPECT_EQ(t.TipoEntidade(), 4);
    EXPECT_EQ(Contador(10), 42);
    EXPECT_EQ(t.UltimoNumero(), 41) << "the loaded counter is not refreshed";

    // Inside a transaction each call takes the next number, and rolling back returns the counter
    // to where the transaction found it.
    Db().BeginTrans();
    ASSERT_TRUE(t.CarregaNovoNumero());
    EXPECT_EQ(t.NumeroGerado(), 43);
    ASSERT_TRUE(t.CarregaNovoNumero());
    EXPECT_EQ(t.NumeroGerado(), 44) << "consecutive numbers inside one transaction";
    Db().RollbackTrans();
    EXPECT_EQ(Contador(10), 42) << "a rolled-back document gives its number back";
}

TEST_P(Numeracao, ACounterNeverSetStartsAtOne)
{
    // A NULL counter counts as 0, so the first number is 1.
    Db().Execute(QStringLiteral("UPDATE TipoDocumento SET NumUltDoc = NULL WHERE IdTipoDoc = 10"));
    Cls2004Numeracao &t = Carregado(10);
    ASSERT_TRUE(t.CarregaNovoNumero()) << t.DescErro().toStdString();
    EXPECT_EQ(t.NumeroGerado(), 1);
    EXPECT_EQ(Contador(10), 1);
}

TEST_P(Numeracao, SharedCounterBelongsToItsOwner)
{
    // Type 11 draws on type 10's counter, moving it from 41 to 42, takes type 10's entity kind,
    // and leaves its own 500.
    Cls2004Numeracao &t = Carregado(11);
    ASSERT_EQ(t.DocAssociado(), 10);
    ASSERT_TRUE(t.CarregaNovoNumero()) << t.DescErro().toStdString();
    EXPECT_EQ(t.NumeroGerado(), 42);
    EXPECT_EQ(t.TipoEntidade(), 4) << "the owner's entity kind";
    EXPECT_EQ(Contador(10), 42);
    EXPECT_EQ(Contador(11), 500);
}

TEST_P(Numeracao, SharedCounterRefusals)
{
    struct Caso
    {
        const char *nome;
        int dono;
        int saft;
        const char *texto;
    };
    const Caso casos[] = {
        {"a certified type never borrows", 10, 1, "Documento certificado não pode ter numeração associada."},
        {"a customer type's counter is never lent", 13, 0,
         "Documento de numeração associada não pode ser certificado."},
    };
    // Each refusal comes before any counter moves: NumeroGerado stays 0, and both possible owners
    // keep 41 and 7.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Db().Execute(QStringLiteral("UPDATE TipoDocumento SET IdDocAssDoc = ?, SAFTTipoDoc = ? WHERE IdTipoDoc = 11"),
                     {c.dono, c.saft});
        Cls2004Numeracao &t = Carregado(11);
        EXPECT_FALSE(t.CarregaNovoNumero());
        EXPECT_EQ(t.DescErro(), QString::fromUtf8(c.texto));
        EXPECT_EQ(t.NumeroGerado(), 0);
        EXPECT_EQ(Contador(10), 41);
        EXPECT_EQ(Contador(13), 7);
    }
}

TEST_P(Numeracao, MissingCounterRowAndFullCounter)
{
    Cls2004Numeracao &t = Carregado(10);
    // At the largest 32-bit value the counter cannot move, so Erro is -2 and the table keeps its
    // value.
    Db().Execute(QStringLiteral("UPDATE TipoDocumento SET NumUltDoc = 2147483647 WHERE IdTipoDoc = 10"));
    EXPECT_FALSE(t.CarregaNovoNumero());
    EXPECT_EQ(t.Erro(), -2);
    EXPECT_TRUE(t.DescErro().startsWith(QStringLiteral("FALHA AO GERAR NÚMERO SEQUÊNCIAL:")))
        << t.DescErro().toStdString();
    EXPECT_EQ(t.NumeroGerado(), 0);
    EXPECT_EQ(Contador(10), 2147483647);

    // Once the row is gone, the type is reported missing with Erro 1.
    Db().Execute(QStringLiteral("DELETE FROM TipoDocumento WHERE IdTipoDoc = 10"));
    EXPECT_FALSE(t.CarregaNovoNumero());
    EXPECT_EQ(t.Erro(), 1);
    EXPECT_EQ(t.DescErro(),
              QStringLiteral("TIPO DE Documento NÃO ENCONTRADO.") + CR +
                  QStringLiteral("(Numeração de Documentos, Ocorrência Nº 102 )"));
}

TEST_P(Numeracao, SeveralNumbersAtOnceMoveTheCounterOnce)
{
    Cls2004Numeracao &t = Carregado(10);
    // Three numbers take one move, from 41 to 44, and NumeroGerado gives the first, 42; the next
    // single call gets 45.
    ASSERT_TRUE(t.CarregaNovosNumeros(3)) << t.DescErro().toStdString();
    EXPECT_EQ(t.NumeroGerado(), 42) << "the first of the three";
    EXPECT_EQ(Contador(10), 44);
    ASSERT_TRUE(t.CarregaNovoNumero());
    EXPECT_EQ(t.NumeroGerado(), 45);
    // A count of zero or less is refused with Erro -2 before the counter moves.
    for (qint32 quantos : {0, -1}) {
        EXPECT_FALSE(t.CarregaNovosNumeros(quantos));
        EXPECT_EQ(t.Erro(), -2);
    }
    EXPECT_EQ(Contador(10), 45);
}

TEST_P(Numeracao, PerEntityNumbersOneAtATime)
{
    Cls2004Numeracao &t = Carregado(12);
    t.setEntidadeID(5);
    // A per-entity type refuses a block of numbers, and its counter stays at 0.
    EXPECT_FALSE(t.CarregaNovosNumeros(2));
    EXPECT_EQ(Contador(12), 0);
}

TEST_P(Numeracao, PerEntityNumbers)
{
    // The series is started by the operator of the work context, not the terminal's.
    UserTarvo().setCODIGO(QStringLiteral("RUI"));
    Cls2004Numeracao &t = Carregado(12);
    // Type 12's row makes it number per entity; entity 5's series and the type's counter both
    // start at 1 and move together.
    ASSERT_TRUE(t.NumeraEntidade());
    t.setEntidadeID(5);
    ASSERT_TRUE(t.CarregaNovoNumero()) << t.DescErro().toStdString();
    EXPECT_EQ(t.NumeroGerado(), 1);
    EXPECT_EQ(t.NumeroGeradoEntidade(), 1);
    ASSERT_TRUE(t.CarregaNovoNumero());
    EXPECT_EQ(t.NumeroGerado(), 2);
    EXPECT_EQ(t.NumeroGeradoEntidade(), 2);

    t.setEntidadeID(6);
    // Entity 6 already has a NumeraDoc row at 7, so its next number is 8.
    Db().Execute(QStringLiteral(
        "INSERT INTO NumeraDoc (TipoEntidade, IdEntidade, IdTipoDoc, UltNumeroDoc) VALUES (2, 6, 12, 7)"));
    ASSERT_TRUE(t.CarregaNovoNumero());
    EXPECT_EQ(t.NumeroGeradoEntidade(), 8);
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT ControloUser FROM NumeraDoc WHERE IdEntidade = 5")).toString(),
              QStringLiteral("ANA"));
}

// Documents written unnumbered and numbered last: each counter once, in the order the
// documents were written, a shared counter across its types, per-entity types one by one;
// the number texts reach the lines that copied them, and nothing else.
TEST_P(Numeracao, DocumentsNumberedLastTakeTheirCountersInOrderAndReachTheirCopies)
{
    // Inserts an unnumbered document of the given type and returns its id.
    const auto documento = [&](int tipo) {
        return qint32(Db().InsertReturningId(
            QStringLiteral("INSERT INTO Documento (IdTipoDoc, NumDocumento, TxtNumDocumento) VALUES (?, 0, '')"),
            {tipo}, QStringLiteral("IdDocumento")));
    };
    const auto numero = [&](qint32 id) {
        return Db().Scalar(QStringLiteral("SELECT NumDocumento FROM Documento WHERE IdDocumento = ?"), {id}).toInt();
    };
    // Returns the DescDocOrigem of the line that copied document origem.
    const auto copia = [&](qint32 origem) {
        return Db()
            .Scalar(QStringLiteral("SELECT DescDocOrigem FROM LinhaDocumento WHERE IdDocOrigem = ?"), {origem})
            .toString();
    };
    Cls2004Numeracao &proprio = Carregado(10);
    Cls2004Numeracao partilhado(Db());
    ASSERT_TRUE(partilhado.CarregaDocumento(11));
    Cls2004Numeracao entidade(Db());
    ASSERT_TRUE(entidade.CarregaDocumento(12));

    // Both deferred numberers share one connection and transaction. Only the first one registered
    // on the connection is active, so the second one's Junta and Numera do nothing.
    Transaction t(Db());
    NumeracaoAdiada numeracao(Db());
    NumeracaoAdiada interior(Db());
    EXPECT_EQ(NumeracaoAdiada::Activa(Db()), &numeracao) << "the first one on the connection numbers";
    // Written in this order: a and d of type 11, b of type 10, and c and e of per-entity type 12.
    const qint32 a = documento(11), b = documento(10), c = documento(12), d = documento(11), e = documento(12);
    numeracao.Junta(a, partilhado);
    numeracao.Junta(b, proprio);
    entidade.setEntidadeID(5);
    numeracao.Junta(c, entidade);
    interior.Junta(d, partilhado); // goes nowhere: the document waits for the first one
    numeracao.Junta(d, partilhado);
    entidade.setEntidadeID(6);
    numeracao.Junta(e, entidade);
    for (qint32 origem : {a, b})
        Db().Execute(QStringLiteral("INSERT INTO LinhaDocumento (IdDocumento, IdDocOrigem, DescDocOrigem) "
                                    "VALUES (?, ?, '')"),
                     {e, origem});
    // Only b's copy is recorded on e: the line copying a gets nothing, and an id that is not
    // waiting here is ignored.
    numeracao.Copiada(b, e);
    numeracao.Copiada(999, e); // not waiting here: nothing
    EXPECT_EQ(Contador(10), 41) << "nothing numbered before Numera";
    EXPECT_TRUE(interior.Numera());
    EXPECT_EQ(numero(a), 0);

    // Numera numbers every waiting document inside the open transaction, which is committed
    // afterwards.
    ASSERT_TRUE(numeracao.Numera()) << numeracao.DescErro().toStdString();
    t.Commit();
    // Types 10 and 11 share type 10's counter, taken in the order the documents were written: a
    // 42, b 43, d 44. Type 12's counter gives 1 to c and 2 to e, while e, the first document for
    // entity 6, gets entity number 1.
    EXPECT_EQ((QList<int> {numero(a), numero(b), numero(d)}), (QList<int> {42, 43, 44}));
    EXPECT_EQ(Contador(10), 44);
    EXPECT_EQ(Contador(11), 500) << "type 11 numbers on 10's counter";
    EXPECT_EQ((QList<int> {numero(c), numero(e)}), (QList<int> {1, 2}));
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT NumSeqEntidadeDoc FROM Documento WHERE IdDocumento = ?"), {e}).toInt(),
              1)
        << "entity 6's first";
    const QString textoB =
        Db().Scalar(QStringLiteral("SELECT TxtNumDocumento FROM Documento WHERE IdDocumento = ?"), {b}).toString();
    // b's text is its number formatted with its type's format, and the copying line holds that
    // text trimmed and cut to 30 characters.
    EXPECT_EQ(textoB, Cls2004Numeracao::FormataNumero(43, proprio.FormatoDoc()));
    EXPECT_EQ(copia(b), textoB.trimmed().left(30));
    EXPECT_EQ(copia(a), QString()) << "a line that was not a copy stays";
    EXPECT_EQ(numeracao.Pendentes(), 0);
}

TEST_P(Numeracao, PerEntityFailureKeepsTheMainNumberAndSaysWhy)
{
    // With NumeraDoc gone, the type's counter still moves to 1, but the per-entity step fails and
    // the call returns false with that text.
    Db().Execute(QStringLiteral("DROP TABLE NumeraDoc"));
    Cls2004Numeracao &t = Carregado(12);
    EXPECT_FALSE(t.CarregaNovoNumero());
    EXPECT_EQ(t.NumeroGerado(), 1) << "the type's counter moved";
    EXPECT_EQ(t.DescErro(),
              QStringLiteral("FALHA AO OBTER Nº SEQ. PARA ESTA ENTIDADE") + CR +
                  QStringLiteral("(Numeração por Entidades Ocorrência Nº003)"));
}

TEST_P(Numeracao, ProcessingCounter)
{
    Cls2004Numeracao &t = Carregado(10);
    // NumSeqProcDoc 9 becomes 10; an IdTipoDoc with no row gives Erro 1.
    ASSERT_TRUE(t.CarregaNovoProcessamento());
    EXPECT_EQ(t.ProcessamentoGerado(), 10);
    EXPECT_EQ(t.DescErro(), QString());
    t.setIdTipoDoc(99);
    EXPECT_FALSE(t.CarregaNovoProcessamento());
    EXPECT_EQ(t.Erro(), 1);
    EXPECT_EQ(t.DescErro(), QStringLiteral("Tipo de Documento não existe."));
}

// Two terminals numbering documents at the same time, each document in a transaction of
// its own: every number is handed out once, and the series has no gap.
TEST_P(Numeracao, TwoTerminalsShareOneSeriesWithoutDuplicatesOrGaps)
{
    constexpr int PorTerminal = 100;
    // Type 10's counter starts at 0, so the numbers of the first pair must be exactly 1 to 200;
    // type 12's counter also starts at 0, as set in SetUp.
    Db().Execute(QStringLiteral("UPDATE TipoDocumento SET NumUltDoc = 0 WHERE IdTipoDoc = 10"));
    const QString texto = ConnectionText();
    // Each thread opens its own connection and numbers 100 documents, each in its own committed
    // transaction; failures are collected into falhas and checked after the join.
    const auto terminal = [&texto](int tipo, std::vector<qint32> &numeros, std::vector<qint32> &entidade,
                                   QStringList &falhas) {
        Connection db(texto);
        db.Open();
        Cls2004Numeracao t(db);
        if (!t.CarregaDocumento(tipo)) {
            falhas.append(t.DescErro());
            return;
        }
        for (int i = 0; i < PorTerminal; ++i) {
            Transaction tr(db);
            if (!t.CarregaNovoNumero()) {
                falhas.append(t.DescErro());
                continue;
            }
            tr.Commit();
            numeros.push_back(t.NumeroGerado());
            entidade.push_back(t.NumeroGeradoEntidade());
        }
    };
    // The first pair puts type 10 and type 11 on one counter. The second runs type 12 on both
    // terminals, where the per-entity numbers must also be 1 to 200.
    for (const auto &[a, b] : {std::pair {10, 11}, std::pair {12, 12}}) {
        SCOPED_TRACE(a == 12 ? "per-entity type on both terminals" : "own type and a type sharing its counter");
        std::vector<qint32> na, nb, ea, eb;
        QStringList fa, fb;
        std::thread t1(terminal, a, std::ref(na), std::ref(ea), std::ref(fa));
        std::thread t2(terminal, b, std::ref(nb), std::ref(eb), std::ref(fb));
        t1.join();
        t2.join();
        // A failure in either terminal fails the test and shows its text.
        EXPECT_EQ(fa + fb, QStringList());
        QSet<qint32> todos(na.begin(), na.end());
        todos.unite(QSet<qint32>(nb.begin(), nb.end()));
        QSet<qint32> esperados;
        for (int n = 1; n <= 2 * PorTerminal; ++n)
            esperados.insert(n);
        EXPECT_EQ(todos, esperados);
        if (a == 12) {
            QSet<qint32> entidades(ea.begin(), ea.end());
            entidades.unite(QSet<qint32>(eb.begin(), eb.end()));
            EXPECT_EQ(entidades, esperados) << "the per-entity series starts once and has no duplicate";
        }
    }
}

// Without a transaction the compare-and-set itself keeps the terminals apart: a lost race
// is read again and retried, and the per-entity series, which both terminals start at the
// same moment, is started once.
TEST_P(Numeracao, CompareAndSetRetriesOutsideTransactions)
{
    const QString texto = ConnectionText();
    // Both threads use type 12, and each call runs without a transaction; failed calls are simply
    // not recorded.
    const auto terminal = [&texto](std::vector<qint32> &numeros, std::vector<qint32> &entidade) {
        Connection db(texto);
        db.Open();
        Cls2004Numeracao t(db);
        if (!t.CarregaDocumento(12))
            return;
        for (int i = 0; i < 100; ++i) {
            if (t.CarregaNovoNumero()) {
                numeros.push_back(t.NumeroGerado());
                entidade.push_back(t.NumeroGeradoEntidade());
            }
        }
    };
    std::vector<qint32> a, b, ea, eb;
    std::thread t1(terminal, std::ref(a), std::ref(ea));
    std::thread t2(terminal, std::ref(b), std::ref(eb));
    t1.join();
    t2.join();
    // All 200 calls must succeed, and every type number and entity number must be distinct. The
    // counter must also equal the count handed out, so no move was lost.
    EXPECT_EQ(a.size() + b.size(), 200u);
    QSet<qint32> todos(a.begin(), a.end());
    todos.unite(QSet<qint32>(b.begin(), b.end()));
    QSet<qint32> entidades(ea.begin(), ea.end());
    entidades.unite(QSet<qint32>(eb.begin(), eb.end()));
    EXPECT_EQ(todos.size(), static_cast<qsizetype>(a.size() + b.size())) << "no number twice";
    EXPECT_EQ(entidades.size(), static_cast<qsizetype>(a.size() + b.size())) << "no per-entity number twice";
    EXPECT_EQ(static_cast<qint64>(a.size() + b.size()), Contador(12)) << "every move of the counter was handed out";
}

// --- Checks of a document against its type -----------------------------------------------

class VerificacoesTipo : public DocumentTest
{
protected:
    // Type 1 is loaded with CtrNumeracaoDoc 1 and CtrDataDoc 2, and t stays loaded for every test.
    void SetUp() override
    {
        DocumentTest::SetUp();
        if (IsSkipped())
            return;
        // The period table belongs to the ERP's accounting; the checks only read it.
        Db().Execute(QStringLiteral("CREATE TABLE Periodo (ActivoPeriodo SMALLINT, AbertoPeriodo SMALLINT, "
                                    "NaoFacturar SMALLINT, NaoStocks SMALLINT, NaoCCorrente SMALLINT, "
                                    "NaoTesouraria SMALLINT, DtIniPeriodo VARCHAR(10), DtFimPeriodo VARCHAR(10), "
                                    "Registo VARCHAR(10))"));
        Db().Execute(
            QStringLiteral("CREATE TABLE EntidadeImp (TipoDoc SMALLINT, StatusImp SMALLINT, IdEntidade INTEGER, "
                           "IdTipoDoc INTEGER, Registo VARCHAR(10))"));
        InsereTipo({{QStringLiteral("IdTipoDoc"), 1},
                    {QStringLiteral("CodTipoDoc"), QStringLiteral("FT")},
                    {QStringLiteral("CtrNumeracaoDoc"), 1},
                    {QStringLiteral("CtrDataDoc"), 2}});
        t = std::make_unique<Cls2004Numeracao>(Db());
        ASSERT_TRUE(t->CarregaDocumento(1));
    }

    // Records what the code asks the user, so error boxes can be counted and their messages read.
    ScriptedPrompter prompter;
    std::unique_ptr<Cls2004Numeracao> t;
};

TEST_P(VerificacoesTipo, DateInABlockedPeriodIsRefused)
{
    // The March period is active and open, with NaoStocks the only blocking flag set.
    Db().Execute(QStringLiteral("INSERT INTO Periodo VALUES (1, 1, 0, 1, 0, 0, '2026-03-01', '2026-03-31', '')"));
    // With CtrDataDoc 2 a March date is refused because the period blocks stocks. A second
    // argument of true lets it through, and April lies outside the period.
    EXPECT_FALSE(t->ValidarDataDocumento(QDate(2026, 3, 3), false));
    EXPECT_EQ(t->DescErro(), QStringLiteral("Data pertence a um período encerrado ou inactivo.!"));
    EXPECT_TRUE(t->ValidarDataDocumento(QDate(2026, 3, 3), true)) << "advance documents pass";
    EXPECT_TRUE(t->ValidarDataDocumento(QDate(2026, 4, 1), false));
    // With control 1 the same date passes, since NaoFacturar is 0.
    t->setControloData(1);
    EXPECT_TRUE(t->ValidarDataDocumento(QDate(2026, 3, 3), false)) << "billing is not blocked";
}

TEST_P(VerificacoesTipo, NumberAndDateMustKeepTheirOrder)
{
    // Number 11 sits between 10 (1 March) and 12 (5 March), so its date must keep that order: 5
    // March passes, while 6 March and 28 February do not.
    Db().Execute(QStringLiteral("INSERT INTO Documento (IdTipoDoc, NumDocumento, DataEmiDocumento) VALUES "
                                "(1, 10, '2026-03-01'), (1, 12, '2026-03-05')"));
    struct Caso
    {
        QDate data;
        bool valido;
    };
    for (const Caso &c : {Caso {QDate(2026, 3, 3), true}, Caso {QDate(2026, 3, 5), true},
                          Caso {QDate(2026, 3, 6), false}, Caso {QDate(2026, 2, 28), false}}) {
        SCOPED_TRACE(c.data.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(t->ValidarNumeracao(11, c.data), c.valido);
    }
    t->setNumeracaoSeq(false);
    EXPECT_TRUE(t->ValidarNumeracao(11, QDate(2026, 3, 6)));
}

TEST_P(VerificacoesTipo, ValueLimitsAndPrinting)
{
    EXPECT_TRUE(t->ValorValido(Currency(1)));
    // The update has no WHERE, so it hits every type row, and the object sees it only after
    // CarregaDocumento. VMinTipoDoc 10 then refuses 9.99, and DImpTipoDoc 1 allows printing only
    // for an entity listed in EntidadeImp.
    Db().Execute(QStringLiteral("UPDATE TipoDocumento SET Extra3Doc = ?, VMinTipoDoc = 10, DImpTipoDoc = 1"),
                 {QString(QString(30, u'0') + u'1')});
    ASSERT_TRUE(t->CarregaDocumento(1));
    EXPECT_TRUE(t->ValorValido(Currency(1000000)));
    EXPECT_FALSE(t->ValorValido(Currency(9.99)));
    EXPECT_FALSE(t->PodeImprimir(4)) << "print type 1 needs a listed entity";
    // A row for entity 4 and type 1, with StatusImp 1, allows printing.
    Db().Execute(QStringLiteral("INSERT INTO EntidadeImp VALUES (0, 1, 4, 1, '')"));
    EXPECT_TRUE(t->PodeImprimir(4));
    EXPECT_TRUE(t->EntidadeValida(4)) << "no filter: every entity";
}

TEST_P(VerificacoesTipo, BrokenEntityFilterShowsTheErrorBox)
{
    // A filter naming Zona that the entity query cannot run makes EntidadeValida false and shows
    // one error box.
    Db().Execute(QStringLiteral("UPDATE TipoDocumento SET FiltroSQLDoc = 'Zona = 1', DestTipoDoc = 4"));
    ASSERT_TRUE(t->CarregaDocumento(1));
    EXPECT_FALSE(t->EntidadeValida(4));
    ASSERT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 1);
    EXPECT_EQ(prompter.asked.at(0).message, QStringLiteral("ERRO NO SQL DE FILTRO DA ENTIDADE"));
}

TEST_P(VerificacoesTipo, FailedChecksRefuseAndLeaveTheTransactionUsable)
{
    Db().Execute(QStringLiteral("UPDATE TipoDocumento SET FiltroSQLDoc = 'Zona = 1', DImpTipoDoc = 2"));
    ASSERT_TRUE(t->CarregaDocumento(1));
    // Dropping EntidadeImp makes the print check fail inside the caller's open transaction. Both
    // failed checks show an error box, the print one first, and the transaction still accepts an
    // update of the row it inserted before it commits.
    Db().Execute(QStringLiteral("DROP TABLE EntidadeImp"));
    Db().BeginTrans();
    Db().Execute(QStringLiteral("INSERT INTO Documento (IdTipoDoc, NumDocumento) VALUES (1, 5)"));
    EXPECT_FALSE(t->PodeImprimir(4)) << "a print control that could not be checked does not allow printing";
    EXPECT_FALSE(t->EntidadeValida(4));
    ASSERT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 2);
    EXPECT_EQ(prompter.asked.at(0).message, QStringLiteral("CONTROLO DE IMPRESSÃO EM TIPO DE DOCUMENTO"));
    EXPECT_EQ(Db().Execute(QStringLiteral("UPDATE Documento SET Facturado = 1 WHERE NumDocumento = 5")), 1)
        << "the caller's work goes on";
    Db().CommitTrans();
}

VORTA_INSTANTIATE_ENGINES(Numeracao);
VORTA_INSTANTIATE_ENGINES(VerificacoesTipo);

} // namespace
