// Each movement kind posted on the small plant: the figures it changes, written out.

#include "PostingPlant.h"

#include "stock/clsMoveStock.h"

namespace {

// A named posting case: the document type it creates, the entity on the document, and every figure
// the posting must change, in the sorted form Diff returns.
struct Caso
{
    // The name is passed to SCOPED_TRACE, so a failure in the shared loop says which case it came
    // from.
    const char *nome;
    // Written as type 7, and its dest field is passed to Posta as the entity kind, so the purchase
    // case posts with kind 2 and its ledger row shows tipoentmov=2.
    TipoDoc tipo;
    // Stored on document 100; it becomes the IdEntidade part of each Movimento key, as in
    // Movimento[1 1 5] for entity 5, and in the transfer case it names the receiving warehouse.
    qint32 entidade;
    // Diff lists a column of a new row only when it is not zero or empty, so a new supplier row
    // shows only the columns it set. The list must be in sorted order, and an empty list means the
    // posting changes no figure at all.
    QStringList esperado;
};

// Product 1 starts with stock 10 (3 held outside), average cost 2 over 10 units and 20 of
// value, 5 sold for 50, 10 bought for 20; warehouse 1 carries the same, warehouse 2 nothing.
// Every case posts one line of 2 units worth 8 (unit price 4) on warehouse 1, dated
// 2025-03-10, as document 100 line 1000, entity 5 unless the case says otherwise.
const QList<Caso> &casos()
{
    // Worked numbers: a purchase of 2 worth 8 raises stock from 10 to 12 and the cost pool from 20
    // to 28, so the average is 28/12, shown as 2.3333 after four-decimal rounding. A supplier
    // return takes 8 from 20 over 8 units, giving 1.5. A sale adds 2 to 5 sold and 8 to 50, and
    // its cost is 2 units at average 2, that is 4. Outside stock goes from 3 to 5 when sent out
    // and to 1 when it comes back.
    static const QList<Caso> c = {
        {"purchase",
         {2, 0, 0},
         5,
         {"ArmProd[1 1].acqtcompproduto=12",
          "ArmProd[1 1].dtultcompproduto=2025-03-10",
          "ArmProd[1 1].pucproduto=4",
          "ArmProd[1 1].qtstockproduto=12",
          "ArmProd[1 1].valaccompproduto=28",
          "FornecedorProduto[1 5].acqtcompforn=2",
          "FornecedorProduto[1 5].cambiomd=1",
          "FornecedorProduto[1 5].dtultcompraforn=2025-03-10",
          "FornecedorProduto[1 5].etiqmd=EUR",
          "FornecedorProduto[1 5].pucartforn=4",
          "FornecedorProduto[1 5].pucartfornsemdesc=4",
          "FornecedorProduto[1 5].ultidmoeda=1",
          "Movimento[1 1 5].idlindocqtmov=1000",
          "Movimento[1 1 5].idlindocvalmov=1000",
          "Movimento[1 1 5].pvpmov=4",
          "Movimento[1 1 5].qtinmov=2",
          "Movimento[1 1 5].tipoentmov=2",
          "Movimento[1 1 5].tipoopmov=1",
          "Movimento[1 1 5].valinmov=8",
          "Produto[1].acqtcompproduto=12",
          "Produto[1].dtultcompproduto=2025-03-10",
          "Produto[1].pmcproduto=2.3333",
          "Produto[1].pucproduto=4",
          "Produto[1].qtaccomppmc=12",
          "Produto[1].qtstockproduto=12",
          "Produto[1].valaccomppmc=28",
          "Produto[1].valaccompproduto=28"}},
        {"sale",
         {1, 1, 0},
         5,
         {"ArmProd[1 1].acqtvendproduto=7", "ArmProd[1 1].dtultvendproduto=2025-03-10", "ArmProd[1 1].puvproduto=4",
          "ArmProd[1 1].qtstockproduto=8", "ArmProd[1 1].valacvendproduto=58", "Movimento[1 1 5].custovendamov=4",
          "Movimento[1 1 5].idlindocqtmov=1000", "Movimento[1 1 5].idlindocvalmov=1000", "Movimento[1 1 5].pvpmov=4",
          "Movimento[1 1 5].qtoutmov=2", "Movimento[1 1 5].tipoentmov=1", "Movimento[1 1 5].tipoopmov=4",
          "Movimento[1 1 5].valoutmov=8", "Produto[1].acqtvendproduto=7", "Produto[1].dtultvendproduto=2025-03-10",
          "Produto[1].puvproduto=4", "Produto[1].qtstockproduto=8", "Produto[1].valaccvproduto=4",
          "Produto[1].valacvendproduto=58"}},
        {"return to supplier",
         {2, 1, 0},
         5,
         {"ArmProd[1 1].acqtcompproduto=8",
          "ArmProd[1 1].acqtdevforproduto=2",
          "ArmProd[1 1].dtultdevforproduto=2025-03-10",
          "ArmProd[1 1].qtstockproduto=8",
          "ArmProd[1 1].valaccompproduto=12",
          "FornecedorProduto[1 5].acqtcompforn=-2",
          "FornecedorProduto[1 5].dtultcompraforn=2025-03-10",
          "FornecedorProduto[1 5].pucartforn=4",
          "FornecedorProduto[1 5].pucartfornsemdesc=4",
          "Movimento[1 1 5].idlindocqtmov=1000",
          "Movimento[1 1 5].idlindocvalmov=1000",
          "Movimento[1 1 5].pvpmov=4",
          "Movimento[1 1 5].qtinmov=-2",
          "Movimento[1 1 5].tipoentmov=2",
          "Movimento[1 1 5].tipoopmov=3",
          "Movimento[1 1 5].valinmov=-8",
          "Produto[1].acqtcompproduto=8",
          "Produto[1].acqtdevforproduto=2",
          "Produto[1].dtultdevforproduto=2025-03-10",
          "Produto[1].pmcproduto=1.5",
          "Produto[1].qtaccomppmc=8",
          "Produto[1].qtstockproduto=8",
          "Produto[1].valaccomppmc=12",
          "Produto[1].valaccompproduto=12"}},
        {"customer return",
         {1, 0, 0},
         5,
         {"ArmProd[1 1].acqtdevcliproduto=2", "ArmProd[1 1].acqtvendproduto=3",
          "ArmProd[1 1].dtultdevcliproduto=2025-03-10", "ArmProd[1 1].qtstockproduto=12",
          "ArmProd[1 1].valacvendproduto=42", "Movimento[1 1 5].custovendamov=-4",
          "Movimento[1 1 5].idlindocqtmov=1000", "Movimento[1 1 5].idlindocvalmov=1000", "Movimento[1 1 5].pvpmov=4",
          "Movimento[1 1 5].qtoutmov=-2", "Movimento[1 1 5].tipoentmov=1", "Movimento[1 1 5].tipoopmov=6",
          "Movimento[1 1 5].valoutmov=-8", "Produto[1].acqtdevcliproduto=2", "Produto[1].acqtvendproduto=3",
          "Produto[1].dtultdevcliproduto=2025-03-10", "Produto[1].qtstockproduto=12", "Produto[1].valaccvproduto=-4",
          "Produto[1].valacvendproduto=42"}},
        {"internal entry",
         {0, 0, 0},
         0,
         {"ArmProd[1 1].acqtinproduto=2", "ArmProd[1 1].dtultinproduto=2025-03-10", "ArmProd[1 1].puinproduto=4",
          "ArmProd[1 1].qtstockproduto=12", "ArmProd[1 1].valacinproduto=8", "Movimento[1 1 0].idlindocqtmov=1000",
          "Movimento[1 1 0].idlindocvalmov=1000", "Movimento[1 1 0].pvpmov=4", "Movimento[1 1 0].qtinmov=2",
          "Movimento[1 1 0].tipoopmov=2", "Movimento[1 1 0].valinmov=8", "Produto[1].acqtinproduto=2",
          "Produto[1].dtultinproduto=2025-03-10", "Produto[1].pmcproduto=2.3333", "Produto[1].puinproduto=4",
          "Produto[1].qtaccomppmc=12", "Produto[1].qtstockproduto=12", "Produto[1].valaccomppmc=28",
          "Produto[1].valacinproduto=8"}},
        {"initial stock",
         {0, 0, 0, true, true, true},
         0,
         {"ArmProd[1 1].acqtexiproduto=2", "ArmProd[1 1].dtultexiproduto=2025-03-10", "ArmProd[1 1].puexiproduto=4",
          "ArmProd[1 1].qtstockproduto=12", "ArmProd[1 1].valacexiproduto=8", "Movimento[1 1 0].idlindocqtmov=1000",
          "Movimento[1 1 0].idlindocvalmov=1000", "Movimento[1 1 0].pvpmov=4", "Movimento[1 1 0].qtinmov=2",
          "Movimento[1 1 0].valinmov=8", "Produto[1].acqtexiproduto=2", "Produto[1].dtultexiproduto=2025-03-10",
          "Produto[1].pmcproduto=2.3333", "Produto[1].puexiproduto=4", "Produto[1].qtaccomppmc=12",
          "Produto[1].qtstockproduto=12", "Produto[1].valaccomppmc=28", "Produto[1].valacexiproduto=8"}},
        {"initial stock taken back",
         {0, 1, 0, true, true, true},
         0,
         {"ArmProd[1 1].acqtexiproduto=-2", "ArmProd[1 1].dtultexiproduto=2025-03-10", "ArmProd[1 1].qtstockproduto=8",
          "ArmProd[1 1].valacexiproduto=-8", "Movimento[1 1 0].idlindocqtmov=1000",
          "Movimento[1 1 0].idlindocvalmov=1000", "Movimento[1 1 0].pvpmov=4", "Movimento[1 1 0].qtinmov=-2",
          "Movimento[1 1 0].valinmov=-8", "Produto[1].acqtexiproduto=-2", "Produto[1].dtultexiproduto=2025-03-10",
          "Produto[1].pmcproduto=1.5", "Produto[1].puexiproduto=4", "Produto[1].qtaccomppmc=8",
          "Produto[1].qtstockproduto=8", "Produto[1].valaccomppmc=12", "Produto[1].valacexiproduto=-8"}},
        {"internal exit",
         {0, 1, 0},
         0,
         {"ArmProd[1 1].acqtoutproduto=2", "ArmProd[1 1].dtultoutproduto=2025-03-10", "ArmProd[1 1].puoutproduto=4",
          "ArmProd[1 1].qtstockproduto=8", "ArmProd[1 1].valacoutproduto=8", "Movimento[1 1 0].custovendamov=4",
          "Movimento[1 1 0].idlindocqtmov=1000", "Movimento[1 1 0].idlindocvalmov=1000", "Movimento[1 1 0].pvpmov=4",
          "Movimento[1 1 0].qtoutmov=2", "Movimento[1 1 0].tipoopmov=5", "Movimento[1 1 0].valoutmov=8",
          "Produto[1].acqtoutproduto=2", "Produto[1].dtultoutproduto=2025-03-10", "Produto[1].puoutproduto=4",
          "Produto[1].qtstockproduto=8", "Produto[1].valaccvproduto=4", "Produto[1].valacoutproduto=8"}},
        {"sent to an outside holder", {0, 1, 3}, 0, {"ArmProd[1 1].qtextproduto=5", "Produto[1].qtextproduto=5"}},
        {"back from an outside holder", {0, 0, 3}, 0, {"ArmProd[1 1].qtextproduto=1", "Produto[1].qtextproduto=1"}},
        {"transfer between warehouses",
         {3, 0, 4},
         2,
         {"ArmProd[1 1].acqtoutproduto=2",
          "ArmProd[1 1].dtultoutproduto=2025-03-10",
          "ArmProd[1 1].puoutproduto=4",
          "ArmProd[1 1].qtstockproduto=8",
          "ArmProd[1 1].valacoutproduto=8",
          "ArmProd[1 2].acqtinproduto=2",
          "ArmProd[1 2].dtultinproduto=2025-03-10",
          "ArmProd[1 2].puinproduto=4",
          "ArmProd[1 2].qtstockproduto=2",
          "ArmProd[1 2].valacinproduto=8",
          "Movimento[1 1 2].idlindocqtmov=1000",
          "Movimento[1 1 2].idlindocvalmov=1000",
          "Movimento[1 1 2].pvpmov=4",
          "Movimento[1 1 2].qtoutmov=2",
          "Movimento[1 1 2].tipoentmov=3",
          "Movimento[1 1 2].tipoopmov=9",
          "Movimento[1 1 2].valoutmov=8",
          "Movimento[1 2 1].idlindocqtmov=1000",
          "Movimento[1 2 1].idlindocvalmov=1000",
          "Movimento[1 2 1].pvpmov=4",
          "Movimento[1 2 1].qtinmov=2",
          "Movimento[1 2 1].tipoentmov=3",
          "Movimento[1 2 1].tipoopmov=9",
          "Movimento[1 2 1].valinmov=8"}},
        {"customer order",
         {1, 1, 2},
         5,
         {"ArmProd[1 1].acqtenccliproduto=2", "ArmProd[1 1].dtultenccliproduto=2025-03-10",
          "MovimentoEnc[1000].identidade=5", "MovimentoEnc[1000].idproduto=1", "MovimentoEnc[1000].qtmovenc=2",
          "MovimentoEnc[1000].tipomovenc=1", "Produto[1].acqtenccliproduto=2",
          "Produto[1].dtultenccliproduto=2025-03-10"}},
        {"supplier order",
         {2, 1, 2},
         5,
         {"ArmProd[1 1].acqtencforproduto=2", "ArmProd[1 1].dtultencforproduto=2025-03-10",
          "FornecedorProduto[1 5].dtultencforn=2025-03-10", "FornecedorProduto[1 5].qtencforn=2",
          "MovimentoEnc[1000].identidade=5", "MovimentoEnc[1000].idproduto=1", "MovimentoEnc[1000].qtmovenc=2",
          "MovimentoEnc[1000].tipomovenc=2", "Produto[1].acqtencforproduto=2",
          "Produto[1].dtultencforproduto=2025-03-10"}},
        {"internal order",
         {0, 1, 2},
         0,
         {"ArmProd[1 1].acqtencintproduto=2", "MovimentoEnc[1000].idproduto=1", "MovimentoEnc[1000].qtmovenc=2",
          "Produto[1].acqtencintproduto=2"}},
        {"requisition",
         {2, 9, 9, true, true, false, 1},
         5,
         {"ProcessoREQ[1000].idproduto=1", "ProcessoREQ[1000].qtreq=2"}},
        {"exit to service",
         {2, 9, 9, true, true, false, 2},
         5,
         {"ArmProd[1 1].qtextproduto=5", "ProcessoOUT[1000].idproduto=1", "ProcessoOUT[1000].qtout=2",
          "Produto[1].qtextproduto=5"}},
        {"entry from service",
         {2, 9, 9, true, true, false, 3},
         5,
         {"ArmProd[1 1].qtextproduto=1", "ProcessoIN[1000].idproduto=1", "ProcessoIN[1000].qtin=2",
          "Produto[1].qtextproduto=1"}},
        {"no stock posting", {1, 0, 0, true, true, false, 0, false, true}, 5, {}},
    };
    // The list is built once and reused by every engine run.
    return c;
}

// Takes the plant, its tables and its helpers unchanged from PostingPlant.
class MovementKinds : public PostingPlant
{
};

// All cases run in this one test and are separated by Reset, not by fresh fixtures.
TEST_P(MovementKinds, EachKindMovesExactlyItsFigures)
{
    for (const Caso &c : casos()) {
        SCOPED_TRACE(c.nome);
        // Each case starts from the same seeded plant and an empty type table, so type 7 and
        // document 100 can be inserted again.
        Reset();
        Tipo(7, c.tipo);
        Documento(100, 7, c.entidade);
        // The line takes all of its figures from LinhaDoc's defaults.
        Linha(100, LinhaDoc {});
        // Both snapshots read the same tables with the same filters, so any difference between
        // them comes from the posting alone.
        const auto antes = Snapshot();
        // The test makes its own poster so it can read that poster's result list after the
        // posting.
        clsMoveStock ms(Db(), Operador());
        // An ASSERT failure stops the loop, so the cases after a failing one do not run.
        ASSERT_TRUE(Posta(100, 7, c.tipo.dest, &ms)) << lastMsg.toStdString();
        EXPECT_EQ(Diff(antes, Snapshot()), c.esperado);
        // The flag starts at -1 so that a read which wrote nothing cannot pass as an unflagged
        // row.
        qint16 n = 0, flag = -1;
        qint32 id = 0;
        ms.ReadValoresErros(1, n, id, flag);
        EXPECT_EQ(ms.nLinhasErro(), 1);
        EXPECT_EQ(flag, 0);
        EXPECT_EQ(id, 1000);
    }
}

// Runs the movement kinds on each test engine.
VORTA_INSTANTIATE_ENGINES(MovementKinds);

} // namespace
