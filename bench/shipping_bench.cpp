// What the shipping screens cost at a small plant and at a large one: opening the shipping
// order list (the POSTO subset run and read) and opening the shipping work screen on one
// order (its preparation and its positions table made and read). MONT packs; the shipping
// station (id 99) has shipped every order of the history whole; of the last 40 orders, 20
// are at MONT and 20 in line, none shipped yet. The table at the end gives the median of
// each at both sizes and their ratio, on SQLite and (with VORTA_BENCH_PG set) PostgreSQL.
// Goal: under 100 ms, ratio under 1.5.
//
// Sizes: VORTA_BENCH_SMALL (default 10000) and VORTA_BENCH_LARGE (default 1000000) piece
// lines.
#include "BasesBench.h"
#include "ListPlant.h"
#include "PlantGenerator.h"
#include "RatioReporter.h"

#include "base/cls2004MotorSQL.h"
#include "config/cls2004UserTarvo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/system/ProgramFolder.h"
#include "screens/shipping/ConsultaListaEncExp.h"
#include "screens/shipping/ExpedicaoTrabalho.h"
#include "screens/shipping/ListaPecaExpListas.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Runs = 20;
constexpr qint64 OpenOrders = ListPlant::OpenOrders;
constexpr qint32 Exped = 99;

struct Plant
{
    std::string engine;
    qint64 lines = 0;
    qint64 orders = 0;
    qint32 open = 0; // the last order at the packing station
    std::unique_ptr<Connection> db;
};

std::vector<std::unique_ptr<Plant>> g_plants;
TemposPorTamanho g_times;

void completePlant(Connection &db, qint64 orders)
{
    ListPlant::Complete(db, orders);
    const cls2004MotorSQL dialect = cls2004MotorSQL::For(db);
    // The order lines and products the positions list joins.
    db.Execute(QStringLiteral(
                   "INSERT INTO Produto (IdProduto, RefProduto, DescProduto) SELECT DISTINCT IdProd, 'P', 'Produto' "
                   "FROM WorkPeca WHERE IdWPT = ?"),
               {PlantGenerator::Mont});
    db.Execute(
        QStringLiteral(
            "INSERT INTO LinhaDocumento (IdLinhaDoc, IdDocumento, NumLinhaDoc, IdProduto, QuantLinhaDoc) "
            "SELECT IdLinha, MAX(IdDoc), 1, MAX(IdProd), MAX(Qt) FROM WorkPeca WHERE IdWPT = ? GROUP BY IdLinha"),
        {PlantGenerator::Mont});
    const qint64 history = orders - OpenOrders;
    // The plant's rows came with their keys: new rows take theirs after them.
    if (dialect.IsPostgreSQL())
        db.Scalar(QStringLiteral(
            "SELECT setval(pg_get_serial_sequence('workpeca', 'idwpeca'), COALESCE(MAX(IdWPeca), 0) + 1, false) "
            "FROM WorkPeca"));
    // The history shipped whole at the shipping station.
    db.Execute(
        QStringLiteral(
            "INSERT INTO WorkPeca (IdWPT, IdDoc, IdLinha, IdProd, Tipo, Estado, Qt, QtFeito, Notas, IdGlin, "
            "Origem, Directa, IdPrio, DataExp) SELECT %1, IdDoc, IdLinha, IdProd, 2, 2, Qt, Qt, Notas, 0, 2, 0, 0, "
            "'2026-10-02' FROM WorkPeca WHERE IdWPT = ? AND IdDoc <= ?")
            .arg(Exped),
        {PlantGenerator::Mont, history});
    BasesBench::Estatisticas(db);
}

std::unique_ptr<Plant> makePlant(BasesBench &bases, const std::string &engine, qint64 lines)
{
    auto plant = std::make_unique<Plant>();
    plant->engine = engine;
    plant->lines = lines;
    plant->orders = PlantGenerator::Orders(lines);
    plant->db = bases.Nova(engine, QStringLiteral("shipping_%1").arg(lines));
    PlantGenerator::Generate(*plant->db, lines);
    completePlant(*plant->db, plant->orders);
    plant->open =
        plant->db->Scalar(QStringLiteral("SELECT MAX(IdDoc) FROM WorkPeca WHERE IdWPT = ?"), {PlantGenerator::Mont})
            .toInt();
    return plant;
}

FiltroListaEncExp filtro()
{
    FiltroListaEncExp f;
    f.idPosto = Exped;
    f.idEmbalagem = PlantGenerator::Mont;
    f.tipoEmbalagem = 2;
    f.hoje = QDate(2026, 12, 14);
    return f;
}

// The list: the open orders, nothing of the shipped history.
qint64 abrirLista(Plant &p)
{
    QString sql;
    bool recusada = false;
    return ExecutaListaEncExp(*p.db, filtro(), cls2004MotorSQL::For(*p.db), sql, recusada).RecordCount() == OpenOrders
        ? 1
        : 0;
}

// The work screen on the last open order: preparation (copied on the first run) and its list.
qint64 abrirPosicoes(Plant &p)
{
    PrepararExpedicao(*p.db, p.open, Exped, 2, PlantGenerator::Mont);
    PedidoPosicoesExp pedido;
    pedido.tabela = QStringLiteral("Z_PTGR00000099");
    pedido.docId = p.open;
    pedido.tipo = 2;
    pedido.idPosto = Exped;
    pedido.tipoEmbalagem = 2;
    pedido.idEmbalagem = PlantGenerator::Mont;
    const qint64 n = CarregarTabelaPosicoesExp(*p.db, pedido).RecordCount();
    return n > 0 ? 1 : 0;
}

void measure(benchmark::State &state, Plant *plant, const std::string &name, qint64 (*op)(Plant &))
{
    g_times.Mede(state, plant->engine, name, plant->lines, [&] { return op(*plant) != 0; });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    BasesBench::MantemPasta(dir);
    ProgramFolder::SetPath(dir.path());
    UserTarvo().setCODIGO(QStringLiteral("BENCH"));
    BasesBench bases(dir.path());
    const std::vector<std::pair<std::string, qint64 (*)(Plant &)>> operations {
        {"open the shipping list", abrirLista}, {"open the shipping positions", abrirPosicoes}};
    for (const std::string &engine : BasesBench::Motores()) {
        for (qint64 lines : BasesBench::Tamanhos()) {
            g_plants.push_back(makePlant(bases, engine, lines));
            Plant *plant = g_plants.back().get();
            for (const auto &[name, op] : operations)
                RegistaCronometrado(
                    engine + "/" + std::to_string(lines) + "/" + name, Runs,
                    [plant, name = name, op = op](benchmark::State &s) { measure(s, plant, name, op); });
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    g_times.Imprime(Runs);
    g_plants.clear();
    benchmark::Shutdown();
    return 0;
}
