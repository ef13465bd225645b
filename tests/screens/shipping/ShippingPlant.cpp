/*
 * Builds the shipping test fixture. SetUp loads the full catalogue, seeds the demo plant, and sets
 * the working user and date; TearDown puts those globals back. The id lookups chain: Item calls
 * Line, which calls Order, so each call runs its own queries. Snapshot renders the tables a
 * shipping write could touch as text for before/after comparison. ScreenFor builds the screen
 * context and its positions table on whichever connection it is given.
 */
#include "ShippingPlant.h"

#include "admin/Catalogue.h"
#include "base/SchemaCatalogue.h"
#include "config/Tarvo2004Rotinas.h"
#include "config/cls2004UserTarvo.h"
#include "platform/db/Recordset.h"
#include "screens/shipping/ListaPecaExpListas.h"
#include "terminal/Principal.h"
#include "terminal/clsCfgVorta.h"

void ShippingPlant::SetUp()
{
    EngineTest::SetUp();
    // A skipped engine returns before any seeding, so exped and embal stay 0.
    if (IsSkipped())
        return;
    UseGlobalDialect([](SchemaCatalogue &c) { c = FullCatalogue(); });
    SeedDemoPlant(Db());
    // The user code and working date set here are global; TearDown clears both again so later
    // tests do not inherit them.
    UserTarvo().setCODIGO(QStringLiteral("RUI"));
    DataTrabalho = today;
    exped = Station("EXPED");
    embal = Station("EMBAL");
}

void ShippingPlant::TearDown()
{
    NovaCfgVorta();
    DataTrabalho = DataTrabalhoVazia();
    UserTarvo().setCODIGO({});
    EngineTest::TearDown();
}

qint32 ShippingPlant::Station(const char *code)
{
    return Db()
        .Scalar(QStringLiteral("SELECT IdWPT FROM WorkPT WHERE CodWPT = ?"), {QString::fromLatin1(code)})
        .toInt();
}

qint32 ShippingPlant::Order(int n)
{
    return Db()
        .Scalar(QStringLiteral("SELECT IdDocumento FROM Documento WHERE TxtNumDocumento = ?"),
                {QStringLiteral("ENC 2026/%1").arg(n)})
        .toInt();
}

qint32 ShippingPlant::Line(int order, const char *product)
{
    return Db()
        .Scalar(QStringLiteral(
                    "SELECT L.IdLinhaDoc FROM LinhaDocumento AS L INNER JOIN Produto AS P ON L.IdProduto = P.IdProduto "
                    "WHERE L.IdDocumento = ? AND P.RefProduto = ?"),
                {Order(order), QString::fromLatin1(product)})
        .toInt();
}

qint32 ShippingPlant::Item(int order, const char *product, qint32 station)
{
    return Db()
        .Scalar(QStringLiteral("SELECT IdWPeca FROM WorkPeca WHERE IdLinha = ? AND IdWPT = ?"),
                {Line(order, product), station})
        .toInt();
}

QString ShippingPlant::State(int order, const char *product, qint32 station)
{
    Recordset r = Db().Query(QStringLiteral("SELECT Estado, QtFeito FROM WorkPeca WHERE IdLinha = ? AND IdWPT = ?"),
                             {Line(order, product), station});
    // No item at that station gives an empty string; Estado 1 with QtFeito 1 gives "1/1".
    return r.IsEmpty()
        ? QString()
        : QStringLiteral("%1/%2").arg(r.Int(QStringLiteral("Estado"))).arg(r.Double(QStringLiteral("QtFeito")));
}

int ShippingPlant::Count(const QString &sql, const QVariantList &values)
{
    return Db().Scalar(sql, values).toInt();
}

QString ShippingPlant::Snapshot()
{
    QStringList out;
    for (const char *table :
         {"WorkPeca", "WorkPecaLinha", "WorkHist", "WorkOrdem", "OrdemProducao", "Documento", "Movimento", "ArmProd"}) {
        Recordset r = Db().Query(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
        QStringList rows;
        for (; !r.IsEOF(); r.MoveNext()) {
            QStringList cells;
            for (int c = 0; c < r.FieldCount(); ++c)
                cells << r.Text(c);
            // Each row joins its cells with '|', so one row reads like "12|3|40|1|1".
            rows << cells.join(u'|');
        }
        // Sorting makes the snapshot independent of the order in which the engine returns rows.
        rows.sort();
        out << QLatin1String(table) << rows;
    }
    return out.join(u'\n');
}

ContextoEcraExp ShippingPlant::Screen(int order, Connection *cn)
{
    return ScreenFor(Order(order), cn ? *cn : Db());
}

ContextoEcraExp ShippingPlant::ScreenFor(qint32 docId, Connection &cn) const
{
    ContextoEcraExp c;
    c.base.cn = &cn;
    c.base.tabelaProduto = QString::fromLatin1(Table);
    c.base.tipo = 3;
    c.base.idPosto = exped;
    c.base.docId = docId;
    // Uses the same user code SetUp gives the terminal.
    c.base.trabalho = ContextoTrabalho {today, QStringLiteral("RUI"), 2};
    c.idEmbalagem = embal;
    c.tipoEmbalagem = 3;
    // The request repeats the context's table, order, type, station and packing fields; keep both
    // in step when changing either.
    PedidoPosicoesExp p;
    p.tabela = c.base.tabelaProduto;
    p.docId = docId;
    p.tipo = 3;
    p.idPosto = exped;
    p.tipoEmbalagem = 3;
    p.idEmbalagem = embal;
    CarregarTabelaPosicoesExp(cn, p);
    return c;
}
