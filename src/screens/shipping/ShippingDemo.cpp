/*
 * Seeds demo shipping data. It looks up the demo stations, the board product, a piece and a
 * priority, then creates a route whose only station is EMBAL. For each order, one transaction
 * inserts the document, its lines, production orders and phases, and places the order through the
 * production engine. It then registers the packed quantities at EMBAL, creates EXPED's items with
 * PrepararExpedicao, and ships through GravarRegistoExpedicao. A missing station or product, or
 * any refused write, throws RuntimeError.
 */
#include "ShippingDemo.h"

#include "ExpedicaoTrabalho.h"

#include "base/Currency.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/system/RuntimeError.h"
#include "production/ClsProdItens.h"
#include "production/ProductionDemo.h"

namespace {

// Takes the first column of the first row. toInt gives 0 for a null or non-numeric value, which
// the station and product check after the lookups treats as missing.
qint32 id(Connection &db, const QString &sql, const QVariantList &valores = {})
{
    return db.Scalar(sql, valores).toInt();
}

// chave names the key column whose generated value comes back; it is narrowed to 32 bits.
qint32 inserir(Connection &db, const QString &sql, const QVariantList &valores, const QString &chave)
{
    return qint32(db.InsertReturningId(sql, valores, chave));
}

void falha(const QString &texto)
{
    throw RuntimeError(RuntimeError::InvalidProcedureCall, texto);
}

// The packed and shipped quantities are registered as they are; shipping must not exceed packing,
// or the shipping write refuses and the seed throws.
struct LinhaDemo
{
    const char *ref;
    const char *desc;
    int qt;
    int embalada; // packed at EMBAL
    int expedida; // shipped at EXPED
};

// Each order has exactly two lines; both loops over an order's lines count to 2.
struct EncomendaDemo
{
    int numero;
    qint32 cliente;
    const char *clienteFinal;
    LinhaDemo linhas[2];
};

// Example: order 6 packs 1 of 2 wardrobes and all 3 chests and ships nothing; order 7 ships its 2
// chests, within the 2 packed; order 8 packs and ships one of each. Order 8's end client is empty
// text.
const EncomendaDemo Encomendas[] = {
    {6, 101, "Hotel Miramar", {{"ROUP2P", "Roupeiro 2 portas", 2, 1, 0}, {"COM4G", "Cómoda 4 gavetas", 3, 3, 0}}},
    {7, 103, "Loja Centro", {{"ROUP2P", "Roupeiro 2 portas", 1, 1, 0}, {"COM4G", "Cómoda 4 gavetas", 2, 2, 2}}},
    {8, 102, "", {{"ROUP2P", "Roupeiro 2 portas", 1, 1, 1}, {"COM4G", "Cómoda 4 gavetas", 1, 1, 1}}},
};

} // namespace

void SeedDemoShipping(Connection &db, const ContextoTrabalho &contexto)
{
    const qint32 embal = id(db, QStringLiteral("SELECT IdWPT FROM WorkPT WHERE CodWPT = 'EMBAL'"));
    const qint32 exped = id(db, QStringLiteral("SELECT IdWPT FROM WorkPT WHERE CodWPT = 'EXPED'"));
    const qint32 mdf = id(db, QStringLiteral("SELECT IdProduto FROM Produto WHERE RefProduto = 'MDF19'"));
    const qint32 peca = id(db, QStringLiteral("SELECT MIN(IdPeca) FROM TabPrdPeca"));
    const qint32 prioridade = id(db, QStringLiteral("SELECT MIN(IdWPrio) FROM WorkPrio"));
    // Only the stations and the board product are checked; the piece and the priority go on as
    // found.
    if (embal <= 0 || exped <= 0 || mdf <= 0)
        falha(QStringLiteral("Postos ou produtos de demonstração em falta"));
    // Every engine call and write below runs as operator SUP.
    ContextoTrabalho sup = contexto;
    sup.Operador = QStringLiteral("SUP");

    // Packed and shipped at the end of their road: the route has the packing station alone,
    // so the shipping station's items are made when it first opens the order.
    qint32 rota = 0;
    {
        Transaction t(db);
        // The route's only station is EMBAL at step 1, so production creates items there alone.
        rota = inserir(db, QStringLiteral("INSERT INTO WorkFL (DescWFL) VALUES ('Embalagem')"), {},
                       QStringLiteral("IdWFL"));
        db.Execute(QStringLiteral("INSERT INTO WorkFLPT (IdWFL, IdWPT, OrdWFLPT, NotasWFLPT) VALUES (?, ?, 1, '')"),
                   {rota, embal});
        t.Commit();
    }
    for (const EncomendaDemo &e : Encomendas) {
        QList<qint32> linhas;
        qint32 enc = 0;
        {
            Transaction t(db);
            // The load day is 22 plus the order number, so each order's load date differs.
            enc = inserir(
                db,
                QStringLiteral("INSERT INTO Documento (NumDocumento, TxtNumDocumento, RefIntDocumento, NomeCliente, "
                               "IdEntidade, DataCarga, DataEmiDocumento, JaProcDoc) VALUES (?, ?, 'S52', "
                               "(SELECT NomeEntidade FROM Cliente WHERE IdEntidade = ?), ?, ?, '2026-12-10', 0)"),
                {e.numero, QStringLiteral("ENC 2026/%1").arg(e.numero), e.cliente, e.cliente,
                 QStringLiteral("2026-12-%1").arg(22 + e.numero)},
                QStringLiteral("IdDocumento"));
            db.Execute(QStringLiteral("INSERT INTO U_Documento (IdDocumento, NomeSubCli) VALUES (?, ?)"),
                       {enc, QString::fromUtf8(e.clienteFinal)});
            // Line numbers restart at 1 for each order and rise with each inserted line.
            int num = 0;
            for (const LinhaDemo &l : e.linhas) {
                const qint32 prod = id(db, QStringLiteral("SELECT IdProduto FROM Produto WHERE RefProduto = ?"),
                                       {QString::fromLatin1(l.ref)});
                const qint32 linha =
                    inserir(db,
                            QStringLiteral("INSERT INTO LinhaDocumento (IdDocumento, NumLinhaDoc, IdProduto, "
                                           "DesProduto, QuantLinhaDoc, IdCCustoLinhaDoc) VALUES (?, ?, ?, ?, ?, 0)"),
                            {enc, ++num, prod, QString::fromUtf8(l.desc), l.qt}, QStringLiteral("IdLinhaDoc"));
                // One production order per line, on the one-station route, coded "OP <order
                // number>/<line id>".
                const qint32 op = inserir(
                    db,
                    QStringLiteral("INSERT INTO OrdemProducao (CodOrdem, TipoDestOrdem, IdEntidade, IdLinhaDoc, "
                                   "IdProduto, EstadoOrdem, StatusOrdem, IdWFL, SetWorkOrdem, IdGrupo) "
                                   "VALUES (?, 2, ?, ?, ?, 1, 0, ?, 1, 0)"),
                    {QStringLiteral("OP %1/%2").arg(e.numero).arg(linha), enc, linha, prod, rota},
                    QStringLiteral("IdOrdem"));
                const qint32 fase =
                    inserir(db,
                            QStringLiteral("INSERT INTO OrdemFase (IdOrdem, NumFase, DescFase, SituacaoFase) "
                                           "VALUES (?, 1, 'Embalagem', 1)"),
                            {op}, QStringLiteral("IdFase"));
                db.Execute(
                    QStringLiteral("INSERT INTO OrdemFase_Out (IdFase, NumFase, NumLinha, IdProduto, IdArmazem, Qt) "
                                   "VALUES (?, 1, 1, ?, 2, ?)"),
                    {fase, prod, l.qt});
                // The board input is twice the line quantity, for example 6 for a line of 3.
                db.Execute(
                    QStringLiteral(
                        "INSERT INTO OrdemFase_In (IdFase, IdProduto, IdPeca, TipoFaseIN, QtuFaseIN, CompFaseIn, "
                        "LargFaseIn, AltuFaseIn, tCFaseIn, OrC1FaseIn, ObsIN) VALUES (?, ?, ?, 1, ?, 800, 450, 19, 2, "
                        "1, '')"),
                    {fase, mdf, peca, 2 * l.qt});
                linhas << linha;
            }
            // The engine places the order with the first priority; a refusal throws before the
            // commit, so the order's inserts are not committed.
            ClsProdItens motor(db, sup);
            if (!motor.ColocarEncomenda(enc, prioridade, true))
                falha(motor.Mensagem());
            t.Commit();
        }
        // Packed at EMBAL, the first station of the route, position by position as its
        // screen registers them.
        for (int i = 0; i < 2; ++i) {
            // Finds the packing item the engine made for this line at EMBAL.
            const qint32 item =
                id(db, QStringLiteral("SELECT IdWPeca FROM WorkPeca WHERE IdDoc = ? AND IdLinha = ? AND IdWPT = ?"),
                   {enc, linhas[i], embal});
            const int q = e.linhas[i].embalada;
            RegistarDemo(db, sup, [&](ClsProdItens &m) {
                return m.RegistarPoduto(enc, linhas[i], embal, item, 1, Currency(double(q)), -1);
            });
        }
        // Shipped at EXPED through the shipping screen's own writes.
        PrepararExpedicao(db, enc, exped, 3, embal);
        // The context matches what the shipping screen holds for a type 3 station whose packing
        // station is also type 3. No progress sink is set, so Escrever uses ProgressSink::None().
        ContextoEcraExp ctx;
        ctx.base.cn = &db;
        ctx.base.tipo = 3;
        ctx.base.idPosto = exped;
        ctx.base.docId = enc;
        ctx.base.trabalho = sup;
        ctx.idEmbalagem = embal;
        ctx.tipoEmbalagem = 3;
        for (int i = 0; i < 2; ++i) {
            // A line with nothing to ship keeps its item untouched; order 6 ships nothing.
            if (e.linhas[i].expedida <= 0)
                continue;
            const qint32 item =
                id(db, QStringLiteral("SELECT IdWPeca FROM WorkPeca WHERE IdDoc = ? AND IdLinha = ? AND IdWPT = ?"),
                   {enc, linhas[i], exped});
            // Operation 1 adds the quantity. The write commits only within what EMBAL packed;
            // otherwise the seed stops with the write's message.
            const ResultadoTrabalho r =
                GravarRegistoExpedicao(ctx, linhas[i], item, Currency(double(e.linhas[i].expedida)), 1);
            if (!r.feito)
                falha(r.mensagem);
        }
    }
}
