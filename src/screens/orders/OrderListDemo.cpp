/*
 * Fills in the demo plant's order-list data on top of the demo production. First, in one
 * transaction, each demo order gets a client, its document fields and an extension row. Then,
 * under the supervisor "SUP", the engine registers work on the first two orders and moves the
 * second order's delivery date through the order-change save. Every step after the first
 * transaction goes through the engine, and a refusal throws RuntimeError.
 */
#include "OrderListDemo.h"

#include "base/MV2004RotinasBase.h"
#include "base/ContextoTrabalho.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/system/RuntimeError.h"
#include "production/AlteracaoEncomenda.h"
#include "production/ClsProdItens.h"
#include "production/ProductionDemo.h"

#include <functional>
#include <iterator>
#include <optional>

namespace {

// One demo order's client data. Entry n (from 1) belongs to the order whose TxtNumDocumento ends
// in n.
struct ClienteDemo
{
    const char *codigo;
    const char *nome;
    const char *clienteFinal;
    const char *semana;
    const char *emissao;
};

const ClienteDemo Clientes[] = {
    {"C001", "Móveis Atlântico, Lda", "Hotel Miramar", "S49", "2026-11-30"},
    {"C002", "Casa O'Neill", "", "S50", "2026-12-02"},
    {"C003", "Interiores do Norte, SA", "Loja Centro", "S51", "2026-12-07"},
    // The production group's two orders.
    {"C004", "Hotelaria do Douro, Lda", "Hotel Ribeira", "S52", "2026-12-09"},
    {"C005", "Construções do Sado, SA", "", "S52", "2026-12-09"},
};

// The first value of the query as an int through toInt. The callers treat 0 as no row.
qint32 inteiro(Connection &db, const QString &sql, const QVariantList &valores)
{
    return db.Scalar(sql, valores).toInt();
}

} // namespace

void SeedDemoOrderList(Connection &db, const ContextoTrabalho &contexto)
{
    // Commits only after every order has been found and filled. A missing order throws before the
    // commit.
    Transaction t(db);
    db.Execute(QStringLiteral("UPDATE WorkPrio SET CodWPrio = 'N', NumWPrio = 1 WHERE DescWPrio = 'Normal'"));
    QList<qint32> encomendas;
    // Every order gets the rows an ERP gives it: its client and its extension row.
    for (int n = 1; n <= int(std::size(Clientes)); ++n) {
        const ClienteDemo &c = Clientes[n - 1];
        const qint32 enc = inteiro(db, QStringLiteral("SELECT IdDocumento FROM Documento WHERE TxtNumDocumento = ?"),
                                   {QStringLiteral("ENC 2026/%1").arg(n)});
        if (enc <= 0)
            throw RuntimeError(RuntimeError::InvalidProcedureCall,
                               QStringLiteral("Encomenda de demonstração em falta"));
        // The client ids follow the entry: the third entry gets client 103 and NumDocumento 3.
        const qint32 cliente = 100 + n;
        db.Execute(QStringLiteral("INSERT INTO Cliente (IdEntidade, CodEntidade, NomeEntidade) VALUES (?, ?, ?)"),
                   {cliente, QString::fromLatin1(c.codigo), TextoComoGravado(QString::fromUtf8(c.nome))});
        db.Execute(QStringLiteral("UPDATE Documento SET IdEntidade = ?, NomeCliente = ?, NumDocumento = ?, "
                                  "RefIntDocumento = ?, DataEmiDocumento = ? WHERE IdDocumento = ?"),
                   {cliente, TextoComoGravado(QString::fromUtf8(c.nome)), n, QString::fromLatin1(c.semana),
                    QString::fromLatin1(c.emissao), enc});
        db.Execute(QStringLiteral("INSERT INTO U_Documento (IdDocumento, NomeSubCli) VALUES (?, ?)"),
                   {enc, QString::fromUtf8(c.clienteFinal)});
        encomendas << enc;
    }
    t.Commit();

    // A copy of the caller's context with only the operator replaced, so the registrations are
    // SUP's.
    ContextoTrabalho sup = contexto;
    sup.Operador = QStringLiteral("SUP");
    // The first order's chest of drawers assembled: the order is done at MONT.
    const qint32 mont = inteiro(db, QStringLiteral("SELECT IdWPT FROM WorkPT WHERE CodWPT = 'MONT'"), {});
    // The first order's line whose product has RefProduto COM4G.
    const qint32 comoda =
        inteiro(db,
                QStringLiteral("SELECT L.IdLinhaDoc FROM LinhaDocumento AS L INNER JOIN Produto AS P ON L.IdProduto = "
                               "P.IdProduto WHERE L.IdDocumento = ? AND P.RefProduto = 'COM4G'"),
                {encomendas[0]});
    // The WorkPeca row of that line at MONT, which the registration needs together with the order,
    // line and station.
    const qint32 posicao =
        inteiro(db, QStringLiteral("SELECT IdWPeca FROM WorkPeca WHERE IdDoc = ? AND IdLinha = ? AND IdWPT = ?"),
                {encomendas[0], comoda, mont});
    RegistarDemo(db, sup, [&](ClsProdItens &m) {
        return m.RegistarPoduto(encomendas[0], comoda, mont, posicao, 1, Currency(1.0), -1);
    });
    // The second order cut whole: MONT has it at the station.
    const qint32 corte = inteiro(db, QStringLiteral("SELECT IdWPT FROM WorkPT WHERE CodWPT = 'CORTE'"), {});
    RegistarDemo(db, sup, [&](ClsProdItens &m) { return m.ConcluirTodasPecas(0, encomendas[1], 0, corte); });
    // The second order's delivery date moved a week on, as the change dialog saves it.
    ClsProdItens motor(db, sup);
    // No priority is passed, so only the delivery date changes, moved to a fixed date.
    if (!GravarAlteracaoEncomenda(motor, encomendas[1], std::nullopt, QDate(2026, 12, 29)))
        throw RuntimeError(RuntimeError::InvalidProcedureCall, motor.Mensagem());
}
