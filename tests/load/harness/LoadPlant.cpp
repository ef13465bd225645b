/*
 * Builds and drives the plant the load runs work on. Build calls Configure, creates every schema
 * and then seeds inside one transaction that it commits last: demo documents and products with
 * scaled stock, a purchase document type, three posts of types 0, 1 and 2, and for each order two
 * production orders with their phase, route, positions and piece lines. It finishes by putting
 * each order's first post in line through the engine. A scheduling or line-up failure throws
 * DbError before the commit. Receive posts one purchase receipt through the numbering and stock
 * routines and reports their error text.
 */
#include "LoadPlant.h"

#include "base/IdentitySchema.h"
#include "base/SchemaCatalogue.h"
#include "base/cls2004MotorSQL.h"
#include "config/ConfigBase.h"
#include "config/ConfigSchema.h"
#include "config/Tarvo2004Rotinas.h"
#include "documents/Cls2004Numeracao.h"
#include "documents/DocumentDemo.h"
#include "documents/DocumentSchema.h"
#include "writers/production/ProductionDocumentSchema.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "production/ClsProdItens.h"
#include "production/ProductionSchema.h"
#include "stock/StockDemo.h"
#include "stock/StockSchema.h"
#include "stock/clsMoveStock.h"
#include "stock/clsProcessa.h"
#include "production/clsMoveStockProducao.h"
#include "terminal/Principal.h"
#include "terminal/TerminalSchema.h"

#include <utility>

namespace {

// Runs the insert and returns the generated value of the named key column, narrowed to 32 bits.
qint32 insert(Connection &db, const QString &sql, const QVariantList &values, const char *key)
{
    return qint32(db.InsertReturningId(sql, values, QString::fromLatin1(key)));
}

// A new piece line is always waiting (-1) with nothing done and group 0, which matches the IdGrupo
// 0 of the production orders; position 0 makes it a loose line.
qint32 addPieceLine(Connection &db, qint32 order, qint32 post, int type, qint32 position, double qt)
{
    return insert(db,
                  QStringLiteral(
                      "INSERT INTO WorkPecaLinha (IdGrp, IdOrd, IdDoc, IdWPT, IdProd, IdPeca, Accao, Tipo, Estado, Qt, "
                      "QtFeito, Notas, Info, Ctr, IdWPeca) VALUES (0, 0, ?, ?, 0, 0, 0, ?, -1, ?, 0, '', '', 0, ?)"),
                  {order, post, type, qt, position}, "IdWPecaLin");
}

// A new position is always one unit, waiting, with nothing done.
qint32 addPosition(Connection &db, qint32 order, qint32 line, qint32 post, int type)
{
    return insert(
        db,
        QStringLiteral("INSERT INTO WorkPeca (IdWPT, IdDoc, IdLinha, IdProd, Tipo, Estado, Qt, QtFeito, Notas, IdGlin, "
                       "Directa, IdPrio, Ctr, DataExp) VALUES (?, ?, ?, 0, ?, -1, 1, 0, '', 0, 0, 0, 0, '')"),
        {post, order, line, type}, "IdWPeca");
}

qint32 product(Connection &db, const char *ref)
{
    return qint32(
        db.Scalar(QStringLiteral("SELECT IdProduto FROM Produto WHERE RefProduto = ?"), {QString::fromLatin1(ref)})
            .toInt());
}

} // namespace

// Installs the production document poster and sets the global configuration and working date that
// the seeding and the terminals read; Build calls it first.
void LoadPlant::Configure()
{
    // The terminals and the checks post production documents, as the terminal does.
    clsMoveStockProducao::Instala();
    ConfigBase &cfg = ConfigGlobal();
    cfg.setTemArmazens(true);
    cfg.setPmcData(QStringLiteral("1900-01-01"));
    cfg.setVendasFormato(QStringLiteral("#,##0.00"));
    cfg.setPvpFormato(QStringLiteral("#,##0.00"));
    cfg.setPrFinFormato(QStringLiteral("#,##0.000"));
    cfg.setDocOutQt(QStringLiteral("CPR"));
    cfg.setDocInQt(QStringLiteral("EPR"));
    cfg.setDocOutVal(QStringLiteral("VSP"));
    cfg.setDocInVal(QStringLiteral("VEP"));
    DataTrabalho = WorkDate();
}

void LoadPlant::Build(Connection &db) const
{
    Configure();
    SchemaCatalogue catalogue;
    AddIdentityTables(catalogue);
    AddOperationLogTables(catalogue);
    AddConfigTables(catalogue);
    AddTerminalTables(catalogue);
    AddStockTables(catalogue);
    AddDocumentTables(catalogue);
    AddProductionTables(catalogue);
    AddProductionDocumentTables(catalogue);
    catalogue.Create(db, cls2004MotorSQL::For(db));

    Transaction t(db);
    SeedDemoDocuments(db);
    SeedDemoProducts(db);
    // Stock and the purchase quantity and value accumulators are all multiplied by 1000.
    db.Execute(
        QStringLiteral("UPDATE Produto SET QtStockProduto = QtStockProduto * 1000, QtAcCompPMC = QtAcCompPMC * 1000, "
                       "ValAcCompPMC = ValAcCompPMC * 1000"));
    // Warehouse stock gets the same factor, so it stays in step with product stock.
    db.Execute(QStringLiteral("UPDATE ArmProd SET QtStockProduto = QtStockProduto * 1000"));
    const qint32 mdf = product(db, "MDF19"), hinge = product(db, "DOB35"), cabinet = product(db, "ARM-COZ60");
    // Used below only to schedule every phase of each new production order.
    clsMoveStockProducao poster(db, ContextoTrabalhoTerminal());
    // Purchase receipts: from a supplier, into stock, quantities and values.
    db.Execute(
        QStringLiteral("INSERT INTO TipoDocumento (IdTipoDoc, CodTipoDoc, DesTipoDoc, ActivoDoc, TodosUsamDoc, "
                       "MovStockDoc, DestTipoDoc, TipoMovDoc, TipoStockDoc, ActQuantDoc, ActValorDoc, ActExiDoc, "
                       "ServicoTipoDoc, EncTipoDoc, ControloPVPDoc, ControloMargDoc, NValor2Doc) "
                       "VALUES (6, ?, 'Compra a fornecedor', 1, 1, 1, 2, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1)"),
        {QString::fromLatin1(Compra)});

    // Cutting (type 0) gets loose piece lines, assembly (type 1) gets a position with piece lines,
    // and packing (type 2) gets a position alone.
    const QString post = QStringLiteral("INSERT INTO WorkPT (CodWPT, DescWPT, TipoWPT, ActivoWPT) VALUES (?, ?, ?, 1)");
    const qint32 corte = insert(db, post, {QString::fromLatin1(Corte), QStringLiteral("Corte"), 0}, "IdWPT");
    const qint32 mont = insert(db, post, {QString::fromLatin1(Mont), QStringLiteral("Montagem"), 1}, "IdWPT");
    const qint32 embal = insert(db, post, {QString::fromLatin1(Embal), QStringLiteral("Embalagem"), 2}, "IdWPT");

    QList<qint32> orderIds;
    // Each order gets piecesPerOrder loose cutting lines of pieceQt each and two production
    // orders, one per document line.
    for (int o = 1; o <= orders; ++o) {
        const qint32 order =
            insert(db, QStringLiteral("INSERT INTO Documento (TxtNumDocumento, DataCarga) VALUES (?, '2026-12-20')"),
                   {QStringLiteral("ENC %1").arg(o)}, "IdDocumento");
        orderIds << order;
        for (int p = 0; p < piecesPerOrder; ++p)
            addPieceLine(db, order, corte, 0, 0, pieceQt);
        for (int l = 1; l <= 2; ++l) {
            const qint32 line = order * 10 + l;
            const qint32 op =
                insert(db,
                       QStringLiteral(
                           "INSERT INTO OrdemProducao (CodOrdem, DescOrdem, TipoDestOrdem, IdEntidade, "
                           "IdLinhaDoc, IdProduto, IdGrupo, EstadoOrdem, StatusOrdem, IdWPrio, FactorOrdem, Registo) "
                           "VALUES (?, ?, 2, ?, ?, ?, 0, 1, 1, 0, 1, '2026-12-01')"),
                       {QStringLiteral("OP %1/%2").arg(o).arg(l), QStringLiteral("OP %1/%2").arg(o).arg(l), order, line,
                        cabinet},
                       "IdOrdem");
            const qint32 phase =
                insert(db,
                       QStringLiteral("INSERT INTO OrdemFase (IdOrdem, NumFase, DescFase, SituacaoFase) "
                                      "VALUES (?, 1, 'Montagem', 0)"),
                       {op}, "IdFase");
            // Each production order takes 1.5 MDF and 4 hinges from warehouse 1 and puts out one
            // cabinet into warehouse 2.
            for (const auto &[material, qt] : {std::pair {mdf, 1.5}, std::pair {hinge, 4.0}}) {
                db.Execute(QStringLiteral(
                               "INSERT INTO OrdemFase_In (IdFase, NumFase, IdProduto, IdArmazem, Origem, Qt, QtReal, "
                               "QtuFaseIN) VALUES (?, 1, ?, 1, 0, ?, 0, ?)"),
                           {phase, material, qt, qt});
            }
            db.Execute(QStringLiteral("INSERT INTO OrdemFase_Out (IdFase, NumFase, IdProduto, IdArmazem, Qt, QtReal) "
                                      "VALUES (?, 1, ?, 2, 1, 0)"),
                       {phase, cabinet});
            // AgendarTodasFases takes the id by reference, so a copy is passed and op stays as it
            // was.
            qint32 scheduled = op;
            if (!poster.AgendarTodasFases(scheduled))
                throw DbError(QStringLiteral("The load plant's production order could not be scheduled: ") +
                              poster.MsgErro());
            int step = 0;
            // The route is cutting, assembly and packing, with OrdWork 1, 2 and 3, and every step
            // starts waiting.
            for (const auto &[id, type] : {std::pair {corte, 0}, std::pair {mont, 1}, std::pair {embal, 2}}) {
                db.Execute(
                    QStringLiteral("INSERT INTO WorkOrdem (IdOrdem, IdWPT, OrdWork, NotasWork, ActivoWork, EstadoWork, "
                                   "TipoWork, Registo, ControloUser, ControloData) "
                                   "VALUES (?, ?, ?, '', 1, -1, ?, '2026-12-01', 'SYS', '2026-12-01')"),
                    {op, id, ++step, type});
            }
            // The assembly position holds piecesPerPosition piece lines of one unit; packing gets
            // a position of its own.
            const qint32 position = addPosition(db, order, line, mont, 1);
            for (int p = 0; p < piecesPerPosition; ++p)
                addPieceLine(db, order, mont, 1, position, 1);
            addPosition(db, order, line, embal, 2);
        }
    }
    // Only after all orders are seeded is each one put in line at the cutting post, with a new
    // engine for every order.
    for (const qint32 order : std::as_const(orderIds)) {
        ClsProdItens engine(db, ContextoTrabalhoTerminal());
        if (!engine.ColocarEncomendaLinha(order, corte, 0))
            throw DbError(QStringLiteral("The load plant's first post could not be put in line: ") + engine.Mensagem());
    }
    // Everything seeded above becomes visible only at this commit.
    t.Commit();
}

QList<qint32> LoadPlant::Materials(Connection &db)
{
    // Same order as the inputs of each phase: MDF, then hinges.
    return {product(db, "MDF19"), product(db, "DOB35")};
}

// Fails with the numbering error when the purchase type or a new number cannot be loaded;
// otherwise inserts a document and a single line, posts its stock, and returns the result of that
// posting.
bool LoadPlant::Receive(Connection &db, qint32 productId, Currency qt, Currency price, QString &message)
{
    const ContextoTrabalho context = ContextoTrabalhoTerminal();
    Cls2004Numeracao type(db);
    type.setContexto(context);
    if (!type.CarregaDocumento(0, QString::fromLatin1(Compra)) || !type.CarregaNovoNumero()) {
        message = type.DescErro();
        return false;
    }
    const QString date = WorkDate().toString(QStringLiteral("yyyy-MM-dd"));
    const qint32 doc =
        insert(db,
               QStringLiteral("INSERT INTO Documento (IdTipoDoc, NumDocumento, TxtNumDocumento, IdEntidade, "
                              "DataEmiDocumento, IdMoedaDocumento, CambioDocumento, JaProcDoc) "
                              "VALUES (?, ?, ?, 1, ?, 1, 1, 0)"),
               {type.IdTipoDoc(), type.NumeroGerado(),
                QString(QString::fromLatin1(Compra) + QLatin1Char(' ') + QString::number(type.NumeroGerado())), date},
               "IdDocumento");
    const QString ref =
        db.Scalar(QStringLiteral("SELECT RefProduto FROM Produto WHERE IdProduto = ?"), {productId}).toString();
    // The line's net value is qt times price, for example 10 at 2.5 gives 25, with the price
    // stored as the line's PVP.
    insert(db,
           QStringLiteral("INSERT INTO LinhaDocumento (IdDocumento, NumLinhaDoc, IdProduto, RefProduto, QuantLinhaDoc, "
                          "LiquidoLinhaDoc, PVPLinhaDoc, IdArmazemLinhaDoc) VALUES (?, 1, ?, ?, ?, ?, ?, 1)"),
           {doc, productId, ref, qt.ToString(), (qt * price.toDouble()).ToString(), price.ToString()}, "IdLinhaDoc");
    clsMoveStock stock(db, context);
    clsProcessa processed;
    qint32 phase = 0;
    qint16 rows = 0;
    bool processStock = true;
    // message is set from the stock routine's error text even when posting succeeds.
    const bool posted = stock.ActualizarStockDoc(doc, type, processed, 2, WorkDate(), phase, rows, processStock);
    message = stock.MsgErro();
    return posted;
}
