/*
 * Builds the demo plant for piece-screen tests and offers helpers to query and drive it. SetUp
 * runs the base fixture first, then puts the full catalogue into the global dialect, seeds the
 * plant, logs ANA in and fixes the work date. TearDown undoes these steps in reverse order before
 * the base fixture's own teardown. Station and Order look up ids in the seeded tables, and Request
 * combines them into a list request. Rows flattens a list into comparable text. ChooseStation and
 * HandOverOrderThreeAtCorte fill the terminal configuration that the screens read.
 */
#include "DemoPieces.h"

#include "admin/Catalogue.h"
#include "base/SchemaCatalogue.h"
#include "config/Tarvo2004Rotinas.h"
#include "config/cls2004UserTarvo.h"
#include "platform/db/Recordset.h"
#include "terminal/Principal.h"
#include "terminal/clsCfgVorta.h"

void DemoPiecesTest::SetUp()
{
    EngineTest::SetUp();
    // When the base fixture skipped the test there is no database to seed, so nothing below runs.
    if (IsSkipped())
        return;
    UseGlobalDialect([](SchemaCatalogue &c) { c = FullCatalogue(); });
    SeedDemoPlant(Db());
    UserTarvo().setCODIGO(QStringLiteral("ANA"));
    DataTrabalho = QDate(2026, 12, 14);
}

void DemoPiecesTest::TearDown()
{
    // A fresh terminal configuration drops any station or order chosen during the test, so the
    // next test starts without them.
    NovaCfgVorta();
    DataTrabalho = DataTrabalhoVazia();
    UserTarvo().setCODIGO({});
    EngineTest::TearDown();
}

qint32 DemoPiecesTest::Station(const char *code)
{
    return Db()
        .Scalar(QStringLiteral("SELECT IdWPT FROM WorkPT WHERE CodWPT = ?"), {QString::fromLatin1(code)})
        .toInt();
}

qint32 DemoPiecesTest::Order(int n)
{
    // Orders are found by their document number, e.g. n = 3 looks up "ENC 2026/3".
    return Db()
        .Scalar(QStringLiteral("SELECT IdDocumento FROM Documento WHERE TxtNumDocumento = ?"),
                {QStringLiteral("ENC 2026/%1").arg(n)})
        .toInt();
}

PedidoListaPecas DemoPiecesTest::Request(int order, const char *station, qint16 option)
{
    PedidoListaPecas p;
    p.DocID = Order(order);
    p.IdWPT = Station(station);
    p.OpcaoLista = option;
    return p;
}

QStringList DemoPiecesTest::Rows(Recordset rows)
{
    QStringList out;
    // MoveFirst rewinds first, so a list already read from still yields every row, each like "LAT
    // 2 4 4 0".
    for (rows.MoveFirst(); !rows.IsEOF(); rows.MoveNext())
        out << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(rows.Text(QStringLiteral("CodPeca")), rows.Text(QStringLiteral("Estado")),
                        QString::number(rows.Double(QStringLiteral("Qt"))),
                        QString::number(rows.Double(QStringLiteral("QtFeito"))),
                        QString::number(rows.Int(QStringLiteral("StatusOrdem"))));
    return out;
}

void DemoPiecesTest::ChooseStation(const char *code)
{
    clsCfgVorta &cfg = NovaCfgVorta();
    cfg.PutWPT(QString::fromLatin1(code));
    // On failure ASSERT_TRUE returns from this helper only, so setPosto is skipped but the calling
    // test goes on.
    ASSERT_TRUE(cfg.LoadDadosPontos(Db()));
    cfg.setPosto(1);
}

void DemoPiecesTest::HandOverOrderThreeAtCorte()
{
    ChooseStation("CORTE");
    clsCfgVorta &cfg = CfgVorta();
    // Terminal (12) is the same number the tests use to build and read the terminal's pieces
    // table.
    cfg.setNumeroPosto(Terminal);
    // The document fields below fill the configuration the way the group list does when it hands
    // order 3 over.
    cfg.setDocID(Order(3));
    cfg.setDocNumero(QStringLiteral("000003"));
    cfg.setDocCliente(QStringLiteral("Interiores do Norte, SA"));
    cfg.setDocClienteFinal(QStringLiteral("Loja Centro"));
    cfg.setDocSemana(QStringLiteral("S51"));
    cfg.setDocEntrega(QStringLiteral("23-12-2026"));
    cfg.setDocEstado(1);
    cfg.setDocAberto(true);
    cfg.setModeloPecas(QStringLiteral("ETQPECA"));
}
