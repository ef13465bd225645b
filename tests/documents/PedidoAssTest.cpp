// Assistance requests: the list, the validation and closing rules of each document kind,
// the life of a request from open to resolved and closed.

#include "DocumentFixture.h"

#include "base/SchemaCatalogue.h"
#include "config/cls2004UserTarvo.h"
#include "documents/ClsPedidoAss.h"
#include "documents/GeneralDocumentSchema.h"
#include "platform/db/Connection.h"
#include "platform/system/Clock.h"

namespace {

using Lista = QList<QPair<qint32, qint16>>;

// Numbers of zero or below never enter the list, and inserting 10 a second time replaces its state
// instead of adding another entry, so the list ends with 10 in state 1 only.
TEST(PedidoAssLista, InsertingIgnoresNonPositiveNumbersAndReplacesStates)
{
    // The list needs no database.
    Connection notOpen {QString()};
    // An empty connection string is never opened; the list methods run on this object without
    // touching a database.
    ClsPedidoAss p {notOpen, ContextoTrabalho {}};
    p.Iniciar();
    // 0 and -3 are dropped; 10 is then inserted with state 0 and again with state 1, and the
    // second call overwrites the first.
    p.InserirPedido(0, 1);
    p.InserirPedido(-3, 1);
    p.InserirPedido(10, 0);
    p.InserirPedido(10, 1);
    EXPECT_EQ(p.Pedidos(), (Lista {{10, 1}}));
}

// Removal takes the entry out of its place without reordering the rest, and a change of state
// edits an entry where it stands.
TEST(PedidoAssLista, RemovingKeepsTheOthersInOrderWithTheirStates)
{
    // The list needs no database.
    Connection notOpen {QString()};
    ClsPedidoAss p {notOpen, ContextoTrabalho {}};
    p.Iniciar();
    p.InserirPedido(10, 1);
    p.InserirPedido(20, 0);
    p.InserirPedido(30, 1);
    p.InserirPedido(40, 0);
    p.RemoverPedido(20);
    // 99 is not in the list, so this removal leaves the list as it is.
    p.RemoverPedido(99);
    EXPECT_EQ(p.Pedidos(), (Lista {{10, 1}, {30, 1}, {40, 0}}));
    // Only the state of 30 changes; 30 stays between 10 and 40.
    p.EstadoPedido(30, 0);
    EXPECT_EQ(p.Pedidos(), (Lista {{10, 1}, {30, 0}, {40, 0}}));
}

// Pedido() reports 0 outside single-request mode even when the list holds an entry; PedidoUnico
// switches the mode on, and Iniciar switches it off again.
TEST(PedidoAssLista, SingleRequestModeReportsItsRequestAndRefusesOthers)
{
    // The list needs no database.
    Connection notOpen {QString()};
    ClsPedidoAss p {notOpen, ContextoTrabalho {}};
    // Iniciar has not been called here, so this insert still reaches the list; the expectation
    // further down shows that PedidoUnico then drops it.
    p.InserirPedido(10, 0);
    EXPECT_EQ(p.Pedido(), 0);
    // From here on the list is just request 55 in state 1, and Pedido() and Estado() report that
    // entry.
    p.PedidoUnico(55, 1);
    EXPECT_EQ(p.Pedido(), 55);
    EXPECT_EQ(p.Estado(), 1);
    // In single-request mode the insert of 66 is ignored.
    p.InserirPedido(66, 0);
    EXPECT_EQ(p.Pedidos(), (Lista {{55, 1}}));
    p.Iniciar();
    EXPECT_EQ(p.Pedido(), 0);
    EXPECT_FALSE(p.Unico());
}

// Of kinds 0 to 7, Sugestao gives "S" for kinds 3 and 6 and "N" for every other kind.
TEST(PedidoAssLista, SuggestionForKindsThreeAndSix)
{
    // The list needs no database.
    Connection notOpen {QString()};
    ClsPedidoAss p {notOpen, ContextoTrabalho {}};
    for (int tipo = 0; tipo <= 7; ++tipo) {
        p.setTipoDocAss(tipo);
        // The kind is streamed into the failure message so a failing iteration names its kind.
        EXPECT_EQ(p.Sugestao(), (tipo == 3 || tipo == 6) ? QStringLiteral("S") : QStringLiteral("N")) << tipo;
    }
}

// Each test gets the general document tables on the engine under test, one customer with two
// suppliers, a request object bound to a context with its own date and operator, and a clock fixed
// one day after that context date.
class PedidoAss : public DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        // When the base fixture has skipped the test, no schema or rows are created.
        if (IsSkipped())
            return;
        SchemaCatalogue c;
        AddGeneralDocumentTables(c);
        c.Create(Db(), Dialecto());
        // Supplier 500 stands for customer 7 (code C7); supplier 501 for no customer.
        Db().Execute(QStringLiteral("INSERT INTO Cliente (IdEntidade, CodEntidade) VALUES (7, 'C7')"));
        Db().Execute(QStringLiteral("INSERT INTO Fornecedor (IdEntidade, CodOutraEntidade) VALUES (500, 'C7')"));
        Db().Execute(QStringLiteral("INSERT INTO Fornecedor (IdEntidade, CodOutraEntidade) VALUES (501, 'X')"));
        // Emplaced here because the object needs the open Db(), which exists only after the base
        // SetUp. The context date is a day earlier than the fixed clock, so a stamp shows whether
        // it came from the context or from the clock.
        pedidos.emplace(Db(), ContextoTrabalho {QDate(2026, 3, 9), QStringLiteral("RUI")});
        pedidos->Iniciar();
        // The global operator code matches the context's operator, so the user stamps do not
        // depend on which of the two the class reads.
        UserTarvo().setCODIGO(QStringLiteral("RUI"));
        Clock::SetSource([] { return QDateTime(QDate(2026, 3, 10), QTime(9, 0)); });
    }
    void TearDown() override
    {
        // The fixed clock is cleared so it cannot reach tests that run later.
        Clock::SetSource({});
        DocumentTest::TearDown();
    }
    // Inserts one request row; the parameters bind in column order, and entidade and fornecedor
    // may be 0 to mean none.
    void pedido(qint32 num, int estado, int situacao, int garantia, qint32 entidade, qint32 fornecedor)
    {
        Db().Execute(QStringLiteral("INSERT INTO PedidoAssistencia (NumPedido, EstadoPedido, SituacaoPedido, "
                                    "GarantiaPedido, IdEntidade, IdFornecedor) VALUES (?, ?, ?, ?, ?, ?)"),
                     {num, estado, situacao, garantia, entidade, fornecedor});
    }
    // Reads the stored state of a request; a missing row gives 0 through toInt.
    int estado(qint32 num)
    {
        return Db()
            .Scalar(QStringLiteral("SELECT EstadoPedido FROM PedidoAssistencia WHERE NumPedido = ?"), {num})
            .toInt();
    }
    // Held in an optional so it can be built in SetUp once the database is open.
    std::optional<ClsPedidoAss> pedidos;
};

// One case of the rule table: the document kind, the stored request (state, situation, warranty,
// entity, supplier), the entity passed in, and the results that validation and closing must give.
struct Regra
{
    const char *nome;
    int tipo;
    int estado, situacao, garantia;
    qint32 entidade, fornecedor;
    qint32 pedidoPor; // the entity the document is for
    // Expected result of ValidarPedido; Erro() must be its opposite.
    bool valida;
    // Expected result of FecharPedido; on success the stored state must become 3.
    bool fecha;
};

// Rows run in order on one database, and each row's request number is its position plus one, so
// reordering rows renumbers the requests. For kind 5, pedidoPor holds a supplier id (500 or 501)
// instead of a customer.
const Regra Regras[] = {
    {"k1_own_request_without_warranty", 1, 1, 1, 0, 7, 0, 7, true, true},
    {"k1_other_entity", 1, 1, 1, 0, 8, 0, 7, false, false},
    {"k1_with_warranty", 1, 1, 1, 1, 7, 0, 7, false, false},
    {"k1_closed_is_closed_again_not_valid", 1, 3, 1, 0, 7, 0, 7, false, true},
    {"k1_situation2_supplier_stands_for_customer", 1, 2, 2, 0, 9, 500, 7, true, true},
    {"k1_situation2_supplier_of_another_customer", 1, 2, 2, 0, 9, 500, 8, false, false},
    {"k1_situation2_supplier_without_customer_is_entity0", 1, 2, 2, 0, 9, 501, 0, true, true},
    {"k1_situation2_no_supplier_is_entity0", 1, 2, 2, 0, 9, 0, 0, true, true},
    {"k2_warranty_any_entity", 2, 1, 3, 1, 7, 0, 99, true, true},
    {"k4_without_warranty", 4, 1, 1, 0, 7, 0, 7, false, false},
    {"k3_own_request", 3, 2, 4, 1, 7, 0, 7, true, true},
    {"k3_supplier_customer_validates_but_does_not_close", 3, 2, 4, 1, 9, 500, 7, true, false},
    {"k3_wrong_situation", 3, 2, 1, 1, 7, 0, 7, false, false},
    {"k5_closed_by_supplier", 5, 3, 1, 1, 7, 500, 500, true, true},
    {"k5_resolved_closes_only", 5, 2, 1, 1, 7, 500, 500, false, true},
    {"k5_other_supplier", 5, 3, 1, 1, 7, 500, 501, false, false},
    {"k6_resolved_own", 6, 2, 1, 0, 7, 0, 7, true, true},
    {"k6_situation3_without_warranty", 6, 2, 3, 0, 7, 0, 7, false, false},
    {"k6_open_not_accepted", 6, 1, 1, 0, 7, 0, 7, false, false},
    {"kind_outside_one_to_six_refers_to_nothing", 7, 1, 1, 0, 7, 0, 7, false, false},
};

// A separate fixture so the rule table runs as its own instantiated suite.
class PedidoAssRegras : public PedidoAss
{
};

// For each rule, this inserts the request, sets the kind, validates and then closes. It checks
// that validation never writes, that the state becomes 3 only on a successful close, and that a
// refused close names the request.
TEST_P(PedidoAssRegras, EachKindValidatesAndClosesItsRequests)
{
    for (const Regra &r : Regras) {
        SCOPED_TRACE(r.nome);
        // The pointer difference is the zero-based index, so the first row is request 1 and every
        // row gets a distinct positive number.
        const qint32 num = qint32(&r - Regras) + 1;
        pedido(num, r.estado, r.situacao, r.garantia, r.entidade, r.fornecedor);
        pedidos->setTipoDocAss(r.tipo);
        EXPECT_EQ(pedidos->ValidarPedido(num, r.pedidoPor), r.valida);
        EXPECT_EQ(pedidos->Erro(), !r.valida);
        EXPECT_EQ(estado(num), r.estado) << "validation changed the request";
        EXPECT_EQ(pedidos->FecharPedido(num, r.pedidoPor), r.fecha);
        // A refused close must leave the state the rule stored.
        EXPECT_EQ(estado(num), r.fecha ? 3 : r.estado);
        if (!r.fecha) {
            EXPECT_EQ(pedidos->MsgErro(),
                      QStringLiteral("PEDIDO Nº %1 NÃO ENCERRADO. NAO EXISTE OU EM ESTADO INVÁLIDO").arg(num));
        }
    }
}

TEST_P(PedidoAss, ValidationRefusalNamesTheRequest)
{
    pedidos->setTipoDocAss(2);
    EXPECT_FALSE(pedidos->ValidarPedido(404, 7));
    EXPECT_EQ(pedidos->MsgErro(), QStringLiteral("PEDIDO Nº 404 NÃO EXISTE OU EM ESTADO INVÁLIDO"));
}

// An open request is refused by kind 6. Resolving it moves it to state 2 with the context's
// operator and date; kind 6 then accepts it, and closing moves it to 3 with the clock's date.
// Resolving a closed request is then refused and leaves it closed.
TEST_P(PedidoAss, ARequestThroughItsLife)
{
    pedido(1, 1, 1, 0, 7, 0);
    pedidos->setTipoDocAss(6);
    EXPECT_FALSE(pedidos->ValidarPedido(1, 7)) << "kind 6 refers to resolved requests only";

    ASSERT_TRUE(pedidos->ResolverPedido(1, 0));
    Recordset r = Db().Query(QStringLiteral("SELECT * FROM PedidoAssistencia WHERE NumPedido = 1"));
    EXPECT_EQ(r.Int(QStringLiteral("EstadoPedido")), 2);
    EXPECT_EQ(r.Text(QStringLiteral("ResolvidoUser")), QStringLiteral("RUI"));
    // This is the context's date, not the clock's, which is a day later.
    EXPECT_EQ(r.Text(QStringLiteral("ResolvidoData")), QStringLiteral("2026-03-09"));

    EXPECT_TRUE(pedidos->ValidarPedido(1, 7));
    ASSERT_TRUE(pedidos->FecharPedido(1, 7));
    r = Db().Query(QStringLiteral("SELECT * FROM PedidoAssistencia WHERE NumPedido = 1"));
    EXPECT_EQ(r.Int(QStringLiteral("EstadoPedido")), 3);
    EXPECT_EQ(r.Text(QStringLiteral("EncerradoUser")), QStringLiteral("RUI"));
    // The close stamp takes the fixed clock's date, unlike the resolve stamp above.
    EXPECT_EQ(r.Text(QStringLiteral("EncerradoData")), QStringLiteral("2026-03-10"));

    // State 3 cannot be resolved again; the refusal has its own message and writes nothing.
    EXPECT_FALSE(pedidos->ResolverPedido(1, 0));
    EXPECT_EQ(pedidos->MsgErro(), QStringLiteral("PEDIDO Nº 1 ESTADO INVÁLIDO"));
    EXPECT_EQ(estado(1), 3);
}

// Dropping the table makes the update statement fail. The error flag is then set and the message
// begins with the fixed text, followed by what the database reported.
TEST_P(PedidoAss, ResolvingAFailedStatementIsReported)
{
    Db().Execute(QStringLiteral("DROP TABLE PedidoAssistencia"));
    EXPECT_FALSE(pedidos->ResolverPedido(1, 0));
    EXPECT_TRUE(pedidos->Erro());
    EXPECT_TRUE(pedidos->MsgErro().startsWith(QStringLiteral("Falha ao alterar estado do pedido: ")))
        << qPrintable(pedidos->MsgErro());
}

// Entries marked 1 are closed. Request 2, marked 0, keeps its stored state 2, and the call
// succeeds.
TEST_P(PedidoAss, RegisteringClosesMarkedRequestsAndValidatesTheRest)
{
    pedido(1, 1, 1, 0, 7, 0);
    pedido(2, 2, 1, 0, 7, 0);
    pedidos->setTipoDocAss(1);
    pedidos->InserirPedido(1, 1);
    pedidos->InserirPedido(2, 0);
    EXPECT_TRUE(pedidos->RegistarPedidos(true, 7));
    EXPECT_EQ(estado(1), 3);
    EXPECT_EQ(estado(2), 2);
    // Without closing, request 1 (now closed) is validated, and refused.
    EXPECT_FALSE(pedidos->RegistarPedidos(false, 7));
    EXPECT_EQ(pedidos->MsgErro(), QStringLiteral("PEDIDO Nº 1 NÃO EXISTE OU EM ESTADO INVÁLIDO"));
}

// Request 1 belongs to entity 8 and is refused, and request 2, closable on its own, is left at
// state 1. After Iniciar empties the list, registering nothing succeeds.
TEST_P(PedidoAss, RegisteringStopsAtTheFirstRefusal)
{
    pedido(1, 1, 1, 0, 8, 0); // another entity's
    pedido(2, 1, 1, 0, 7, 0);
    pedidos->setTipoDocAss(1);
    pedidos->InserirPedido(1, 1);
    pedidos->InserirPedido(2, 1);
    EXPECT_FALSE(pedidos->RegistarPedidos(true, 7));
    EXPECT_EQ(estado(2), 1) << "the request after the refused one was closed";
    pedidos->Iniciar();
    EXPECT_TRUE(pedidos->RegistarPedidos(true, 7));
}

// Both fixtures are parameterised suites and run only through these instantiations.
VORTA_INSTANTIATE_ENGINES(PedidoAss);
VORTA_INSTANTIATE_ENGINES(PedidoAssRegras);

} // namespace
