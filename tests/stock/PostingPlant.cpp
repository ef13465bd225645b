/*
 * Builds a small plant on each test engine, posts documents through the stock poster and reports
 * what a posting changed as sorted key=value lines. SetUp creates the stock and document tables
 * and fixes the configuration, operator code, clock and prompter; Reset then empties the tables
 * and seeds two warehouses, one currency and product 1. A test adds a type with Tipo, a document
 * with Documento and lines with Linha, then calls Posta, or Descreve and Desfaz to undo one line.
 * A Snapshot taken before and after goes through Diff to give the figures moved, and Figuras
 * strips unit prices, last dates and last-purchase columns from such a list.
 */
#include "PostingPlant.h"

#include "base/Prompter.h"
#include "base/SchemaCatalogue.h"
#include "base/cls2004MotorSQL.h"
#include "config/ConfigBase.h"
#include "config/Tarvo2004Rotinas.h"
#include "config/cls2004UserTarvo.h"
#include "documents/Cls2004Numeracao.h"
#include "documents/DocumentSchema.h"
#include "platform/system/Clock.h"
#include "stock/StockSchema.h"
#include "stock/clsMoveStock.h"
#include "stock/clsProcessa.h"

#include <cmath>
#include <memory>

namespace {

// One table that Snapshot reads and Reset empties.
struct Tabela
{
    const char *nome;
    // The key columns' values, normalised and joined by spaces, form the bracketed row key; the
    // key columns themselves are never listed as figures.
    QStringList chave;
    // Compared without regard to case, so the column names here need not match how the engine
    // spells them.
    QStringList so; // only these columns (empty: all)
};

const QList<Tabela> &tabelas()
{
    // For the line and document tables only the columns named in the last field are compared.
    static const QList<Tabela> t = {
        {"Produto", {"IdProduto"}, {}},
        {"ArmProd", {"IdProduto", "IdArmazem"}, {}},
        {"Movimento", {"IdProduto", "IdArmazemMov", "IdEntidade"}, {}},
        {"MovimentoEnc", {"IdLinhaDoc"}, {}},
        {"Reservas", {"IdprodutoRes", "IdArmazemRes", "IdEntidadeRes", "TipoRes", "DataEntregaRes"}, {}},
        {"EncomendaProduto", {"IdLinha", "IdArmazem"}, {}},
        {"FornecedorProduto", {"IdProduto", "IdFornecedor"}, {}},
        {"ProdutoLinear", {"IdProduto", "IdArmazem", "DimXProduto"}, {}},
        {"ProdutoLote", {"IdLote"}, {}},
        {"ArmazemLote", {"IdLote", "IdArmazem"}, {}},
        {"MovimentoLote", {"IdLinhaDoc", "OpMovLT"}, {}},
        {"Processa", {"IdLinDestino", "IdLinOrigem"}, {}},
        {"ProcessoREQ", {"IdLinhaDoc"}, {}},
        {"ProcessoOUT", {"IdLinhaDoc"}, {}},
        {"ProcessoIN", {"IdLinhaDoc"}, {}},
        {"LinhaDocumento", {"IdLinhaDoc"}, {"QuantGastaLinhaDoc", "ProcLinhaDoc", "DtFimEncLinhaDoc"}},
        {"Documento", {"IdDocumento"}, {"JaProcDoc", "DataFimDocumento"}},
    };
    return t;
}

// Figures as the tests write them: numbers to four decimals without trailing zeros.
QString normal(const QString &v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        return v;
    // Numeric text is rounded to four decimals: 28/12 prints as 2.3333 and 10.0 as 10. Text that
    // does not parse as a number, dates and empty values included, is returned unchanged.
    const double r = std::round(d * 10000.0) / 10000.0;
    // Comparing with zero turns a negative zero into 0, so a tiny negative rounding to zero prints
    // as 0, not -0; the 'g' format with 12 digits drops the trailing zeros.
    return QString::number(r == 0 ? 0.0 : r, 'g', 12);
}

bool ignorada(const QString &coluna)
{
    static const QStringList fora = {QStringLiteral("registo"),      QStringLiteral("controlodata"),
                                     QStringLiteral("controlouser"), QStringLiteral("idmov"),
                                     QStringLiteral("datamov"),      QStringLiteral("iddocqtmov"),
                                     QStringLiteral("iddocvalmov")};
    // Columns named here are left out of every snapshot, compared in lower case so the engine's
    // spelling does not matter.
    return fora.contains(coluna.toLower());
}

} // namespace

void PostingPlant::SetUp()
{
    EngineTest::SetUp();
    // A skipped engine gets no schema, no configuration and no seed.
    if (IsSkipped())
        return;
    cls2004MotorSQL m;
    m.Iniciar(cls2004MotorSQL::KindFor(Db().Engine()));
    SchemaCatalogue c;
    AddStockTables(c);
    AddDocumentTables(c);
    c.Create(Db(), m);
    ConfigBase &cfg = ConfigGlobal();
    cfg.setTemArmazens(true);
    cfg.setPmcData(QStringLiteral("1900-01-01"));
    cfg.setPmcCV(false);
    cfg.setReservaData(false);
    cfg.setLotesClose(true);
    cfg.setIgnoraMesProc(true);
    cfg.setPUCProduto(false);
    // These global settings hold for every posting in the fixture, and each test that needs
    // another value must set it itself.
    cfg.setVendasFormato(QStringLiteral("#,##0.00"));
    // Operador reads this code, so every poster the fixture makes works as operator OPR.
    UserTarvo().setCODIGO(QStringLiteral("OPR"));
    // A fixed clock makes every date the posting stamps equal the expected lists' date, whatever
    // day the tests run.
    Clock::SetSource([] { return QDateTime(QDate(2025, 3, 10), QTime(9, 0)); });
    // The fixture's prompter is installed for the posting code to use, and TearDown removes it
    // again.
    Prompter::Install(&prompter);
    Reset();
}

void PostingPlant::TearDown()
{
    // The clock and the prompter are cleared before the engine teardown, so no later test inherits
    // the fixed time or a prompter that no longer exists.
    Clock::SetSource({});
    Prompter::Install(nullptr);
    EngineTest::TearDown();
}

void PostingPlant::Reset()
{
    // Every snapshot table is emptied, so rows left by an earlier case or engine run cannot show
    // up in a diff.
    for (const Tabela &t : tabelas())
        Exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t.nome));
    for (const char *t :
         {"TipoDocumento", "Armazem", "Moeda", "ProdutoComposto", "FornecedorCompra", "ExteriorAnulado"})
        Exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
    // There are two warehouses, so a transfer has a source and a target.
    Exec(QStringLiteral("INSERT INTO Armazem (IdArmazem, CodArmazem) VALUES (1, 'A1')"));
    Exec(QStringLiteral("INSERT INTO Armazem (IdArmazem, CodArmazem) VALUES (2, 'A2')"));
    Exec(QStringLiteral("INSERT INTO Moeda (IdMoeda, CodMoeda) VALUES (1, 'EUR')"));
    Exec(QStringLiteral(
        "INSERT INTO Produto (IdProduto, RefProduto, ControlaStock, StockNegativo, ExportProduto, QtStockProduto, "
        "QtExtProduto, PMCProduto, QtAcCompPMC, ValAcCompPMC, AcQtVendProduto, ValAcVendProduto, AcQtCompProduto, "
        "ValAcCompProduto) VALUES (1, 'P1', 1, 0, 0, 10, 3, 2, 10, 20, 5, 50, 10, 20)"));
    // Warehouse 1 repeats the product's stock, outside, sales and purchase figures, but not its
    // average-cost columns.
    Exec(QStringLiteral(
        "INSERT INTO ArmProd (IdProduto, IdArmazem, QtStockProduto, QtExtProduto, AcQtVendProduto, ValAcVendProduto, "
        "AcQtCompProduto, ValAcCompProduto) VALUES (1, 1, 10, 3, 5, 50, 10, 20)"));
    // Warehouse 2 has a row with default figures only, so stock moved into it starts from zero.
    Exec(QStringLiteral("INSERT INTO ArmProd (IdProduto, IdArmazem) VALUES (1, 2)"));
}

void PostingPlant::Tipo(qint32 id, const TipoDoc &t)
{
    // Switches are written as 1 or 0 in the SQL text, and both price controls are fixed at 1.
    const auto b = [](bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); };
    // %1 appears twice, for the id and for the code T%1, and QString::arg fills every copy of it;
    // the call with three strings fills %6, %7 and %8 at once.
    Exec(QStringLiteral("INSERT INTO TipoDocumento (IdTipoDoc, CodTipoDoc, DesTipoDoc, ActivoDoc, TodosUsamDoc, "
                        "MovStockDoc, DestTipoDoc, TipoMovDoc, TipoStockDoc, ActQuantDoc, ActValorDoc, ActExiDoc, "
                        "ServicoTipoDoc, EncTipoDoc, ControloPVPDoc, ControloMargDoc) VALUES (%1, 'T%1', 'Tipo', 1, 1, "
                        "%2, %3, %4, %5, %6, %7, %8, %9, %10, 1, 1)")
             .arg(id)
             .arg(b(t.movStock))
             .arg(t.dest)
             .arg(t.mov)
             .arg(t.stock)
             .arg(b(t.actQt), b(t.actVal), b(t.actExi))
             .arg(t.servico)
             .arg(b(t.encSemStock)));
}

void PostingPlant::Documento(qint32 id, qint32 tipo, qint32 entidade, const QString &data)
{
    // Values are formatted into the text, not bound, so the date must contain no quote; every
    // document is in currency 1 at rate 1 and starts unprocessed.
    Exec(QStringLiteral("INSERT INTO Documento (IdDocumento, IdTipoDoc, IdEntidade, DataEmiDocumento, "
                        "IdMoedaDocumento, CambioDocumento, JaProcDoc) VALUES (%1, %2, %3, '%4', 1, 1, 0)")
             .arg(id)
             .arg(tipo)
             .arg(entidade)
             .arg(data));
}

void PostingPlant::Linha(qint32 doc, const LinhaDoc &l)
{
    // The price is the value over the quantity, 8 over 2 giving 4, and 0 when the quantity is 0 so
    // that nothing is divided by zero.
    Exec(QStringLiteral("INSERT INTO LinhaDocumento (IdLinhaDoc, IdDocumento, NumLinhaDoc, IdProduto, RefProduto, "
                        "QuantLinhaDoc, LiquidoLinhaDoc, PVPLinhaDoc, IdArmazemLinhaDoc, IdLote, IdDocOrigem, "
                        "IdLinOrigem, QtProcOrigem, LinProcOrigem, FoiResLinhaDoc) VALUES (%1, %2, %3, %4, '%5', %6, "
                        "%7, %8, %9, %10, %11, %12, %13, %14, %15)")
             .arg(l.id)
             .arg(doc)
             .arg(l.num)
             .arg(l.produto)
             .arg(l.ref)
             .arg(l.qt)
             .arg(l.valor)
             .arg(l.qt != 0 ? l.valor / l.qt : 0.0)
             .arg(l.armazem)
             .arg(l.lote)
             .arg(l.docOrigem)
             .arg(l.linOrigem)
             .arg(l.qtOrigem)
             .arg(l.processa ? 1 : 0)
             .arg(l.reserva ? 1 : 0));
    // Extra holds raw SET assignments for columns the insert does not cover, and runs only when it
    // is not empty.
    if (!l.extra.isEmpty())
        Exec(QStringLiteral("UPDATE LinhaDocumento SET ") + l.extra + QStringLiteral(" WHERE IdLinhaDoc = ") +
             QString::number(l.id));
}

ContextoTrabalho PostingPlant::Operador()
{
    // Carries the operator code that SetUp stored, OPR.
    return ContextoTrabalho {{}, UserTarvo().CODIGO()};
}

bool PostingPlant::Posta(qint32 doc, qint32 tipo, qint16 entidade, clsMoveStock *ms, clsProcessa *proc, Connection *db)
{
    // A test can post through a second connection; without one the fixture's database is used.
    Connection &c = db != nullptr ? *db : Db();
    Cls2004Numeracao t(c);
    // A type that fails to load is recorded as a failure, but the posting still goes ahead.
    EXPECT_TRUE(t.CarregaDocumento(tipo)) << t.DescErro().toStdString();
    // When the caller passes no poster, one is made here and lives until the function returns.
    std::unique_ptr<clsMoveStock> proprio;
    if (ms == nullptr) {
        proprio = std::make_unique<clsMoveStock>(c, Operador());
        ms = proprio.get();
    }
    clsProcessa p;
    qint32 fase = 0;
    qint16 passos = 0;
    bool procST = true;
    // The posting date is the document's own issue date read back from the database, parsed as
    // year-month-day.
    const QString data = Recordset::ToText(c.Scalar(QStringLiteral("SELECT DataEmiDocumento FROM Documento WHERE "
                                                                   "IdDocumento = ") +
                                                    QString::number(doc)));
    const bool r = ms->ActualizarStockDoc(doc, t, proc != nullptr ? *proc : p, entidade,
                                          QDate::fromString(data, QStringLiteral("yyyy-MM-dd")), fase, passos, procST);
    // The message is kept for the caller's failure output even when the posting succeeds.
    lastMsg = ms->MsgErro();
    return r;
}

void PostingPlant::EncomendaReservada()
{
    // Type 8 must already exist, because nothing here creates it; the line reserves 6 units worth
    // 24 until its delivery limit, posted with entity kind 1.
    Documento(50, 8, 5, QStringLiteral("2025-03-01"));
    Linha(50,
          LinhaDoc {.id = 500,
                    .qt = 6,
                    .valor = 24,
                    .reserva = true,
                    .extra = QStringLiteral("DtLimiteEncLinhaDoc = '2025-03-20'")});
    // In a void helper an ASSERT failure returns early, and the calling test has to notice the
    // fatal failure.
    ASSERT_TRUE(Posta(50, 8, 1)) << lastMsg.toStdString();
}

void PostingPlant::Descreve(clsMoveStock &ms, qint32 doc, qint32 tipo, qint16 entidade, qint32 linha)
{
    Cls2004Numeracao t(Db());
    EXPECT_TRUE(t.CarregaDocumento(tipo)) << t.DescErro().toStdString();
    // The type's switches go in before the operation and the entity kind, the same order the
    // override test uses.
    ms.setActExi(t.ActExi());
    ms.setActQt(t.ActQuantidade());
    ms.setActValor(t.ActValor());
    ms.setOperacao(t.OperacaoStock());
    ms.setTipoEntidade(entidade);
    ms.setRequisicao(t.Requisicao());
    // The LEFT JOIN still loads a line that has no product, with its product flags null.
    Recordset l = Db().Query(QStringLiteral("SELECT D.IdEntidade, D.DataEmiDocumento, L.*, P.ControlaStock, "
                                            "P.StockNegativo FROM LinhaDocumento AS L INNER JOIN Documento AS D ON "
                                            "L.IdDocumento = D.IdDocumento LEFT JOIN Produto AS P ON L.IdProduto = "
                                            "P.IdProduto WHERE L.IdLinhaDoc = ") +
                             QString::number(linha));
    // A line id that does not exist stops the description here.
    ASSERT_FALSE(l.IsEOF()) << "line " << linha;
    const auto n = [&l](const char *c) { return l.Double(QString::fromLatin1(c)); };
    const auto i = [&l](const char *c) { return static_cast<qint32>(l.Int(QString::fromLatin1(c))); };
    ms.setDATA(l.Text(QStringLiteral("DataEmiDocumento")));
    ms.setDocActual(doc);
    ms.setEntidade(i("IdEntidade"));
    ms.setTemArmazens(ConfigGlobal().TemArmazens());
    ms.setArmazemID(i("IdArmazemLinhaDoc"));
    ms.setProduto(i("IdProduto"));
    ms.setRefProduto(l.Text(QStringLiteral("RefProduto")).trimmed());
    ms.setqt(n("QuantLinhaDoc"));
    ms.setValorLiq(n("LiquidoLinhaDoc"));
    ms.setPreco(n("PvpLinhaDoc"));
    ms.setLoteID(i("IdLote"));
    ms.setLinha(static_cast<qint16>(i("NumLinhaDoc")));
    ms.setLinActual(linha);
    ms.setGereStock(i("ControlaStock") == 1);
    ms.setExistenciaNegativa(i("StockNegativo") == 1);
    // A line counts as linear units only when it has more than 0 elements.
    ms.setUniLinear(n("NumElemLinhaDoc") > 0);
    ms.setElementoQt(n("NumElemLinhaDoc"));
    ms.setElementoDimX(n("DimXLinhaDoc"));
    ms.setElementoDesc(l.Text(QStringLiteral("DescElemLinhaDoc")).trimmed());
    ms.setReserva(i("FoiResLinhaDoc") != 0);
    ms.setDataEntregaEnc(l.Text(QStringLiteral("DtLimiteEncLinhaDoc")).trimmed());
    ms.setqtProc(n("QtProcOrigem"));
}

bool PostingPlant::Desfaz(qint32 doc, qint32 tipo, qint16 entidade, qint32 linha, clsMoveStock *ms)
{
    std::unique_ptr<clsMoveStock> proprio;
    if (ms == nullptr) {
        proprio = std::make_unique<clsMoveStock>(Db(), Operador());
        ms = proprio.get();
    }
    // The poster gets the same properties a posting of that line would have set, then removes the
    // line's stock.
    Descreve(*ms, doc, tipo, entidade, linha);
    const bool r = ms->LimpaMovStock();
    lastMsg = ms->MsgErro();
    // After undoing the line, the poster must not report itself cancelled.
    EXPECT_FALSE(ms->Anular());
    return r;
}

QMap<QString, QString> PostingPlant::Snapshot()
{
    QMap<QString, QString> s;
    for (const Tabela &t : tabelas()) {
        Recordset rs = Db().Query(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(t.nome));
        for (; !rs.IsEOF(); rs.MoveNext()) {
            QStringList chave;
            for (const QString &k : t.chave)
                chave << normal(rs.Text(k));
            // The key looks like ArmProd[1 1]. plus the lowered column name, as in ArmProd[1
            // 1].qtstockproduto=10; rows that share a key overwrite each other in the map.
            const QString prefixo = QString::fromLatin1(t.nome) + u'[' + chave.join(u' ') + QStringLiteral("].");
            for (const QString &col : rs.FieldNames()) {
                if (ignorada(col) || (!t.so.isEmpty() && !t.so.contains(col, Qt::CaseInsensitive)))
                    continue;
                bool chaveCol = false;
                for (const QString &k : t.chave)
                    chaveCol = chaveCol || k.compare(col, Qt::CaseInsensitive) == 0;
                if (chaveCol)
                    continue;
                // Column names as the catalogue spells them, whatever case the engine returns.
                s.insert(prefixo + col.toLower(), normal(rs.Text(col)));
            }
        }
    }
    return s;
}

QStringList PostingPlant::Diff(const QMap<QString, QString> &antes, const QMap<QString, QString> &depois)
{
    QStringList d;
    // A key that is new after the posting is reported only when its value is not 0 and not empty,
    // and a key whose value changed is always reported.
    for (auto it = depois.cbegin(); it != depois.cend(); ++it) {
        if (!antes.contains(it.key())) {
            if (it.value() != QStringLiteral("0") && !it.value().isEmpty())
                d << it.key() + u'=' + it.value();
        } else if (antes.value(it.key()) != it.value()) {
            d << it.key() + u'=' + it.value();
        }
    }
    // A key that disappears is reported as <gone>, unless its value was 0 or empty before.
    for (auto it = antes.cbegin(); it != antes.cend(); ++it) {
        if (!depois.contains(it.key()) && it.value() != QStringLiteral("0") && !it.value().isEmpty())
            d << it.key() + QStringLiteral("=<gone>");
    }
    // Sorting makes the order of rows and tables irrelevant, so an expected list can be compared
    // with EXPECT_EQ.
    d.sort();
    return d;
}

QStringList PostingPlant::Figuras(const QStringList &diff)
{
    static const QStringList ultimos = {QStringLiteral("descultartforn"), QStringLiteral("desc2ultartforn"),
                                        QStringLiteral("ultidmoeda"), QStringLiteral("etiqmd"),
                                        QStringLiteral("cambiomd")};
    QStringList r;
    for (const QString &d : diff) {
        // The column is the text after "]." up to the "=", so ArmProd[1 1].pucproduto=4 gives
        // pucproduto.
        const QString coluna = d.mid(d.indexOf(QStringLiteral("].")) + 2).section(u'=', 0, 0);
        // Unit prices (pu...), last dates (dtult...) and the last-purchase columns are dropped and
        // the running figures are kept; pmcproduto does not start with pu, so it stays.
        if (coluna.startsWith(QStringLiteral("pu")) || coluna.startsWith(QStringLiteral("dtult")) ||
            ultimos.contains(coluna))
            continue;
        r << d;
    }
    return r;
}
