// Posting a 20-line sale document at a large plant (100,000 products, 1,000,000 ledger
// rows) and at a small one (1,000 products, 10,000 ledger rows), on SQLite and PostgreSQL:
// the median of 20 postings each, and the ratio of the large plant to the small one. Each
// posting runs in a transaction that is rolled back, so every run meets the same plant, on
// one connection a plant as a terminal keeps its own. The statements of a posting and the
// prepares among them are counted. Goal: ratio under 1.5.
// PostgreSQL runs when VORTA_BENCH_PG (else VORTA_TEST_PG) holds a connection string to a
// server where a database may be created.
#include "BasesBench.h"
#include "RatioReporter.h"
#include "config/ConfigBase.h"
#include "config/Tarvo2004Rotinas.h"
#include "config/cls2004UserTarvo.h"
#include "documents/Cls2004Numeracao.h"
#include "documents/DocumentSchema.h"
#include "platform/db/Connection.h"
#include "stock/StockSchema.h"
#include "stock/clsMoveStock.h"
#include "stock/clsProcessa.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

struct Plant
{
    std::string nome;
    QString ligacao;
    int produtos;
    int movimentos;
};

std::vector<Plant> g_plantas;
constexpr int Linhas = 20;

// The plant: products with stock in warehouse 1, their ledger history spread evenly over
// them, some reservations, a sale type with the margin control on, and the document.
void geraPlanta(const Plant &p)
{
    QElapsedTimer relogio;
    relogio.start();
    Connection db(p.ligacao, Connection::DefaultTimeout, Connection::Create::IfMissing);
    db.Open();
    BasesBench::CriaTabelas(db, {AddStockTables, AddDocumentTables});
    const auto serie = [](int n) {
        return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(n);
    };
    db.BeginTrans();
    db.Execute(QStringLiteral("INSERT INTO Armazem (IdArmazem, CodArmazem) VALUES (1, 'A1')"));
    db.Execute(QStringLiteral("INSERT INTO Moeda (IdMoeda, CodMoeda) VALUES (1, 'EUR')"));
    db.Execute(serie(p.produtos) +
               QStringLiteral("INSERT INTO Produto (IdProduto, RefProduto, ControlaStock, StockNegativo, "
                              "CtrMargMinProduto, MargMinProduto, CtrStockProduto, PontoEncProduto, QtStockProduto, "
                              "PMCProduto, QtAcCompPMC, ValAcCompPMC, AcQtCompProduto, ValAcCompProduto) "
                              "SELECT i, 'R' || i, 1, 0, 1, 10, 1, 5, 1000, 2, 1000, 2000, 1000, 2000 FROM n"));
    db.Execute(serie(p.produtos) +
               QStringLiteral("INSERT INTO ArmProd (IdProduto, IdArmazem, QtStockProduto, CtrStockProduto, "
                              "PontoEncProduto, AcQtCompProduto, ValAcCompProduto) SELECT i, 1, 1000, 1, 5, 1000, "
                              "2000 FROM n"));
    db.Execute(serie(p.movimentos) +
               QStringLiteral("INSERT INTO Movimento (IdProduto, TipoEntMov, IdEntidade, DataMov, TipoOpMov, QtInMov, "
                              "QtOutMov, PvPMov, ValInMov, ValOutMov, IdDocQtMov, IdDocValMov, IdLinDocQtMov, "
                              "IdLinDocValMov, CustoVendaMov, IntCTBMov, ActCVMov, ProcMov, IdArmazemMov, PCOpMov, "
                              "IdProdPaiMov, IdLote) SELECT (i % %1) + 1, 2, 5, '2024-01-01', 1, 1, 0, 2, 2, 0, "
                              "i / 10 + 1, i / 10 + 1, i + 100, i + 100, 0, 0, 0, 0, 1, 0, 0, 0 FROM n")
                   .arg(p.produtos));
    db.Execute(
        serie(p.produtos / 10) +
        QStringLiteral("INSERT INTO Reservas (TipoRes, IdprodutoRes, IdEntidadeRes, IdArmazemRes, DataEntregaRes, "
                       "QuantidadeRes) SELECT 1, i * 10, 5, 1, '9999-99-99', 3 FROM n"));
    db.Execute(
        QStringLiteral("INSERT INTO TipoDocumento (IdTipoDoc, CodTipoDoc, DesTipoDoc, ActivoDoc, TodosUsamDoc, "
                       "MovStockDoc, DestTipoDoc, TipoMovDoc, TipoStockDoc, ActQuantDoc, ActValorDoc, ActExiDoc, "
                       "ServicoTipoDoc, ControloPVPDoc, ControloMargDoc) VALUES (1, 'FT', 'Factura', 1, 1, 1, 1, "
                       "1, 0, 1, 1, 0, 0, 1, 1)"));
    db.Execute(QStringLiteral("INSERT INTO Documento (IdDocumento, IdTipoDoc, IdEntidade, DataEmiDocumento, "
                              "IdMoedaDocumento, CambioDocumento, JaProcDoc) VALUES (1, 1, 5, '2025-03-10', 1, 1, 0)"));
    for (int l = 1; l <= Linhas; ++l) {
        const int produto = 1 + (l - 1) * (p.produtos / Linhas);
        db.Execute(QStringLiteral("INSERT INTO LinhaDocumento (IdLinhaDoc, IdDocumento, NumLinhaDoc, IdProduto, "
                                  "RefProduto, QuantLinhaDoc, LiquidoLinhaDoc, PVPLinhaDoc, IdArmazemLinhaDoc) VALUES "
                                  "(%1, 1, %1, %2, 'R%2', 2, 10, 5, 1)")
                       .arg(l)
                       .arg(produto));
    }
    db.CommitTrans();
    db.Execute(QStringLiteral("ANALYZE"));
    std::fprintf(stderr, "%s: plant of %d products and %d ledger rows made in %.1f s\n", p.nome.c_str(), p.produtos,
                 p.movimentos, relogio.elapsed() / 1000.0);
}

// Statements and server prepares of the last posting of each plant.
std::map<std::string, Connection::Counters> g_contagens;
// One connection a plant for all its postings, as a terminal keeps its own: what the server
// prepared or cached for one posting serves the next.
std::map<const Plant *, std::unique_ptr<Connection>> g_ligacoes;

void Posta(benchmark::State &state, const Plant *p)
{
    std::unique_ptr<Connection> &ligacao = g_ligacoes[p];
    if (!ligacao) {
        ligacao = std::make_unique<Connection>(p->ligacao);
        ligacao->Open();
    }
    Connection &db = *ligacao;
    Cls2004Numeracao tipo(db);
    tipo.CarregaDocumento(1);
    clsMoveStock ms(db, ContextoTrabalho {{}, UserTarvo().CODIGO()});
    clsProcessa proc;
    for (auto _ : state) {
        qint32 fase = 0;
        qint16 passos = 0;
        bool procST = true;
        const Connection::Counters antes = Connection::Count();
        db.BeginTrans();
        const bool r = ms.ActualizarStockDoc(1, tipo, proc, 1, QDate(2025, 3, 10), fase, passos, procST);
        db.RollbackTrans();
        const Connection::Counters depois = Connection::Count();
        g_contagens[p->nome] = {depois.statements - antes.statements, depois.prepares - antes.prepares};
        if (!r) {
            static std::string erro;
            erro = ms.MsgErro().toStdString();
            state.SkipWithError(erro.c_str());
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    UserTarvo().setCODIGO(QStringLiteral("SUP"));
    ConfigBase &cfg = ConfigGlobal();
    cfg.setTemArmazens(true);
    cfg.setPmcData(QStringLiteral("1900-01-01"));
    cfg.setIgnoraMesProc(true);
    cfg.setVendasFormato(QStringLiteral("#,##0.00"));
    const int grandesProdutos = qEnvironmentVariableIntValue("VORTA_BENCH_PRODUTOS") > 0
        ? qEnvironmentVariableIntValue("VORTA_BENCH_PRODUTOS")
        : 100000;
    const int grandesMovimentos = grandesProdutos * 10;

    QTemporaryDir dir;
    BasesBench::MantemPasta(dir);
    BasesBench bases(dir.path());
    const std::vector<std::string> motores = BasesBench::Motores();
    for (const std::string &m : motores)
        for (const auto &[nome, produtos, movimentos] :
             {std::tuple {"small", 1000, 10000}, std::tuple {"large", grandesProdutos, grandesMovimentos}})
            g_plantas.push_back(
                {m + "/" + nome, bases.NovaLigacao(m, QString::fromLatin1(nome)), produtos, movimentos});
    for (const Plant &p : g_plantas)
        geraPlanta(p);
    // VORTA_BENCH_TRACE=1 (with QT_LOGGING_RULES="vorta.db.sql.debug=true") lists every statement.
    Connection::SetTracing(qEnvironmentVariableIsSet("VORTA_BENCH_TRACE"));
    for (const Plant &p : g_plantas)
        RegistaRepetido("Post20Lines/" + p.nome, 20, benchmark::kMillisecond, Posta, &p);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nposting a 20-line document, median of 20, milliseconds\n%-12s %14s %14s %8s\n", "engine",
                "10,000 rows", "1,000,000 rows", "ratio");
    for (const std::string &m : motores) {
        const double pequena = reporter.medians["Post20Lines/" + m + "/small"];
        const double grande = reporter.medians["Post20Lines/" + m + "/large"];
        std::printf("%-12s %14.2f %14.2f %8.2f\n", m.c_str(), pequena, grande, pequena > 0 ? grande / pequena : 0.0);
    }
    // Each statement is a round trip; on PostgreSQL a statement prepared on the server is
    // one more (PREPARE, then EXECUTE).
    std::printf("\nstatements of one posting (the last), and of them prepared on the server\n");
    for (const auto &[nome, c] : g_contagens)
        std::printf("%-20s %6llu statements %6llu prepares\n", nome.c_str(),
                    static_cast<unsigned long long>(c.statements), static_cast<unsigned long long>(c.prepares));
    g_ligacoes.clear();
    g_plantas.clear();
    return 0;
}
