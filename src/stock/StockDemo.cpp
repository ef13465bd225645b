/*
 * Seeds a small catalogue of demo products. Each Produto row takes its cost as both PMCProduto and
 * PUCProduto, and its stock as QtStockProduto and QtAcCompPMC. ValAcCompPMC is that stock times
 * the cost, so MDF19 gets 250 and 250 × 6.80 = 1700. Every product then gets an ArmProd row in
 * warehouses 1 and 2.
 */
#include "StockDemo.h"

#include "platform/db/Connection.h"

namespace {

struct ProdutoDemo
{
    const char *referencia;
    const char *descricao;
    const char *unidade;
    double custo; // PMCProduto and PUCProduto
    double preco; // PVPProduto
    double stock; // in the general warehouse (1) for materials, finished goods (2) for the cabinet
    int armazem;
};

constexpr ProdutoDemo Produtos[] = {
    {"MDF19", "Painel MDF 19 mm", "m2", 6.80, 11.50, 250, 1},
    {"ORL22", "Orla ABS 22 mm", "m", 0.35, 0.70, 1200, 1},
    {"DOB35", "Dobradiça 35 mm com amortecedor", "un", 1.20, 2.90, 400, 1},
    {"ARM-COZ60", "Armário de cozinha 60 cm", "un", 0, 189.00, 0, 2},
};

} // namespace

void SeedDemoProducts(Connection &db)
{
    for (const ProdutoDemo &p : Produtos) {
        // The identity IdProduto read back from the insert keys the product's ArmProd rows below.
        const qint64 id = db.InsertReturningId(
            QStringLiteral("INSERT INTO Produto (RefProduto, DescProduto, UnidProduto, ControlaStock, StockNegativo, "
                           "PMCProduto, PUCProduto, PVPProduto, QtStockProduto, QtAcCompPMC, ValAcCompPMC, Registo, "
                           "ControloUser) VALUES (?, ?, ?, 1, 0, ?, ?, ?, ?, ?, ?, ?, 'SYS')"),
            {QString::fromLatin1(p.referencia), QString::fromUtf8(p.descricao), QString::fromLatin1(p.unidade), p.custo,
             p.custo, p.preco, p.stock, p.stock, p.stock * p.custo, QStringLiteral("2026-01-01")},
            QStringLiteral("IdProduto"));
        // Both warehouse rows are written for every product, and only the one named by `armazem`
        // gets the stock. MDF19 gets 250 in warehouse 1 and 0 in 2; the cabinet gets 0 in both.
        for (int armazem : {1, 2}) {
            db.Execute(
                QStringLiteral("INSERT INTO ArmProd (IdProduto, IdArmazem, QtStockProduto, Registo, ControloUser) "
                               "VALUES (?, ?, ?, ?, 'SYS')"),
                {id, armazem, armazem == p.armazem ? p.stock : 0.0, QStringLiteral("2026-01-01")});
        }
    }
}
