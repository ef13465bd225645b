// A simulated work-station terminal for the load harness: its own process and its own
// connection, working the orders of its post as an operator does (register, correct,
// annul, reopen, conclude at the final post), each action in a transaction of its own
// around one engine operation, committed on true and rolled back on false. At an order's
// final post the operator also concludes the order with its production registration, as
// the position screen does with its conclusion tick: every position concluded and the
// order's production registered in one transaction. A terminal at the post COMPRAS (on no
// route) receives the materials instead, at changing prices, each receipt in a transaction
// of its own, so that their average costs move under the production that issues them.
//
//   load_terminal --code T01 --station CORTE --until <ms since epoch> [--stop <file>] --log <file>
//                 [--seed n] [--timeout s] [--hold-ms ms --hold-every n [--hold-kind F]] [--window n]
//
// The connection string comes from the environment (VORTA_LOAD_DB), never the command
// line. Every line of the log is flushed as it is written, so that a terminal killed
// at any moment leaves what it did up to then:
//   CONNECT pid | HOLD pid | PENDING delta | OK kind delta waitUs totalUs
//   NO kind waitUs totalUs text | BUSY waitUs text | LOST inDoubt text | ERR text | END
// `delta` is what the action added to the terminal's own registered quantities (the
// history entries that carry its code), which the harness compares with the database.
#include "base/Currency.h"
#include "base/MV2004RotinasBase.h"
#include "LoadPlant.h"

#include "config/cls2004UserTarvo.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "production/ClsProdItens.h"
#include "terminal/Principal.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

namespace {

struct Options
{
    QString code;
    QString station;
    qint64 until = 0;
    QString stop; // the run ends when this file exists (or at `until`)
    int timeout = Connection::DefaultTimeout;
    int holdMs = 0;
    int holdEvery = 0;
    QChar holdKind; // hold only around actions of this kind (none: any)
    int window = 3;
};

// The engine's options for the whole run: with VORTA_LOAD_WRITTEN_ORDER=1 the final post's
// conclusion runs in the written order throughout, to measure against.
ClsProdItens::Opcoes EngineOptions()
{
    static const ClsProdItens::Opcoes options {.passosNoFim =
                                                   qEnvironmentVariableIntValue("VORTA_LOAD_WRITTEN_ORDER") != 1};
    return options;
}

// One action an operator chose from what the screen showed (read before the transaction,
// so it may be stale by the time it runs: the engine's guards judge).
struct Action
{
    // P piece, S position, C/K conclude all positions/pieces, F conclude the order at its
    // final post with its production, R reversal, A annul, O reopen, E receive a material
    char kind = 0;
    std::function<bool(ClsProdItens &)> run;
    Currency delta;
    qint32 order = 0;
};

// One row of a query, chosen at random among its rows, as the operator's finger does.
struct Row
{
    Recordset r;
    qint32 Id(const char *field) const { return qint32(r.Int(QString::fromLatin1(field))); }
    Currency Qt(const char *field) const { return TextoParaValor(r.Text(QString::fromLatin1(field))); }
};

class Terminal
{
public:
    Terminal(Options options, QFile &log, quint32 seed)
        : m_o(std::move(options))
        , m_log(log)
        , m_random(seed)
    {
    }

    int Run();

private:
    void write(const QString &line)
    {
        QString clean = line;
        clean.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        m_log.write(clean.toUtf8() + '\n');
        m_log.flush();
    }
    bool connect();
    bool working() const
    {
        return QDateTime::currentMSecsSinceEpoch() < m_o.until && (m_o.stop.isEmpty() || !QFile::exists(m_o.stop));
    }
    std::optional<Action> choose();
    std::optional<Action> pieceAction();
    std::optional<Action> positionAction();
    std::optional<Action> finalAction();
    std::optional<Action> receiptAction();
    void perform(Action &action);
    int percent() { return int(m_random.bounded(100)); }
    template<typename T>
    const T &pick(const QList<T> &list)
    {
        return list.at(m_random.bounded(int(list.size())));
    }
    QList<qint32> openOrders(const QString &table);
    std::optional<Row> anyRow(const QString &sql, const QVariantList &values);

    Options m_o;
    QFile &m_log;
    QRandomGenerator m_random;
    std::unique_ptr<Connection> m_db;
    qint32 m_post = 0;
    int m_type = 0;
    QString m_pid;
    int m_actions = 0;
    bool m_receiving = false; // at COMPRAS
    QList<qint32> m_materials;
    QString m_refusal; // of the last receipt
    qsizetype m_receipts = 0;
};

bool Terminal::connect()
{
    while (working()) {
        try {
            m_db = std::make_unique<Connection>(qEnvironmentVariable("VORTA_LOAD_DB"), m_o.timeout);
            m_db->Open();
            if (m_db->Engine() == ConnectionString::Engine::PostgreSQL)
                m_pid = m_db->Scalar(QStringLiteral("SELECT pg_backend_pid()")).toString();
            m_receiving = m_o.station == QLatin1String(LoadPlant::Compras);
            if (m_receiving) {
                m_materials = LoadPlant::Materials(*m_db);
                write(QStringLiteral("CONNECT ") + m_pid);
                return true;
            }
            Recordset post =
                m_db->Query(QStringLiteral("SELECT IdWPT, TipoWPT FROM WorkPT WHERE CodWPT = ?"), {m_o.station});
            if (post.IsEmpty()) {
                write(QStringLiteral("ERR no post ") + m_o.station);
                return false;
            }
            m_post = qint32(post.Int(QStringLiteral("IdWPT")));
            m_type = int(post.Int(QStringLiteral("TipoWPT")));
            write(QStringLiteral("CONNECT ") + m_pid);
            return true;
        } catch (const DbError &) {
            // The server is away (restarting): try again shortly, as the terminal's restart does.
            m_db.reset();
            QThread::msleep(100);
        }
    }
    return false;
}

QList<qint32> Terminal::openOrders(const QString &table)
{
    // The operator works the top of the station's list: the first few open orders.
    Recordset r = m_db->Query(QStringLiteral("SELECT DISTINCT IdDoc FROM ") + table +
                                  QStringLiteral(" WHERE IdWPT = ? AND Estado IN (0, 1) ORDER BY IdDoc"),
                              {m_post});
    QList<qint32> orders;
    for (; !r.IsEOF() && orders.size() < m_o.window; r.MoveNext())
        orders << qint32(r.Int(QStringLiteral("IdDoc")));
    return orders;
}

std::optional<Row> Terminal::anyRow(const QString &sql, const QVariantList &values)
{
    Recordset r = m_db->Query(sql, values);
    if (r.IsEmpty())
        return {};
    r.Move(m_random.bounded(r.RecordCount()));
    return Row {std::move(r)};
}

std::optional<Action> Terminal::pieceAction()
{
    const int roll = percent();
    const qint32 post = m_post;
    if (roll < 10) {
        // A correction: one of this operator's own quantity entries at the post, reversed.
        const auto h =
            anyRow(QStringLiteral("SELECT H.IdWHT, H.QtWHT, L.IdWPecaLin, L.IdDoc, L.IdWPeca, L.IdGrp "
                                  "FROM WorkHist AS H INNER JOIN WorkPecaLinha AS L ON H.IdTipo = L.IdWPecaLin "
                                  "WHERE H.TipoWHT = 0 AND H.OpWHT = 1 AND H.QtWHT > 0 AND H.ControloUser = ? "
                                  "AND L.IdWPT = ?"),
                   {m_o.code, post});
        if (!h)
            return {};
        const Currency q = h->Qt("QtWHT");
        const qint32 id = h->Id("IdWHT"), line = h->Id("IdWPecaLin"), doc = h->Id("IdDoc"), pos = h->Id("IdWPeca"),
                     grp = h->Id("IdGrp");
        return Action {'R', [=](ClsProdItens &e) { return e.RegistarPecaPeca(pos, grp, doc, post, line, 1, -q, id); },
                       -q, doc};
    }
    if (roll < 13) {
        // Reopening an annulled line.
        const auto h =
            anyRow(QStringLiteral("SELECT H.IdWHT, L.IdWPecaLin, L.IdDoc, L.IdWPeca, L.IdGrp "
                                  "FROM WorkHist AS H INNER JOIN WorkPecaLinha AS L ON H.IdTipo = L.IdWPecaLin "
                                  "WHERE H.TipoWHT = 0 AND H.OpWHT = 0 AND L.Estado = 3 AND L.IdWPT = ?"),
                   {post});
        if (!h)
            return {};
        const qint32 id = h->Id("IdWHT"), line = h->Id("IdWPecaLin"), doc = h->Id("IdDoc"), pos = h->Id("IdWPeca"),
                     grp = h->Id("IdGrp");
        return Action {
            'O', [=](ClsProdItens &e) { return e.RegistarPecaPeca(pos, grp, doc, post, line, 2, Currency(), id); },
            Currency(), doc};
    }
    const QList<qint32> orders = openOrders(QStringLiteral("WorkPecaLinha"));
    if (orders.isEmpty())
        return {};
    const qint32 doc = pick(orders);
    const auto l = anyRow(QStringLiteral("SELECT IdWPecaLin, IdWPeca, IdGrp, Qt, QtFeito FROM WorkPecaLinha "
                                         "WHERE IdDoc = ? AND IdWPT = ? AND Estado IN (0, 1)"),
                          {doc, post});
    if (!l)
        return {};
    const qint32 line = l->Id("IdWPecaLin"), pos = l->Id("IdWPeca"), grp = l->Id("IdGrp");
    const Currency rest = l->Qt("Qt") - l->Qt("QtFeito");
    if (roll < 19) {
        // Concluding every open piece of the order (at a post with positions: of the line).
        const qint32 orderLine = pos > 0
            ? qint32(m_db->Scalar(QStringLiteral("SELECT IdLinha FROM WorkPeca WHERE IdWPeca = ?"), {pos}).toInt())
            : 0;
        return Action {'K', [=](ClsProdItens &e) { return e.ConcluirTodasPecas(0, doc, orderLine, post); }, Currency(),
                       doc};
    }
    if (roll < 22)
        return Action {
            'A', [=](ClsProdItens &e) { return e.RegistarPecaPeca(pos, grp, doc, post, line, 0, Currency(), -1); },
            Currency(), doc};
    // Mostly the rest (the done key), else one piece, now and then one too many.
    Currency q = roll < 72 ? rest : Currency(1.0);
    if (roll >= 94)
        q = rest + Currency(1.0);
    if (q > rest && roll < 94)
        q = rest;
    return Action {'P', [=](ClsProdItens &e) { return e.RegistarPecaPeca(pos, grp, doc, post, line, 1, q, -1); }, q,
                   doc};
}

std::optional<Action> Terminal::positionAction()
{
    const int roll = percent();
    const qint32 post = m_post;
    if (roll < 8) {
        const auto h =
            anyRow(QStringLiteral("SELECT H.IdWHT, H.QtWHT, P.IdWPeca, P.IdDoc, P.IdLinha "
                                  "FROM WorkHist AS H INNER JOIN WorkPeca AS P ON H.IdTipo = P.IdWPeca "
                                  "WHERE H.TipoWHT = 1 AND H.OpWHT = 1 AND H.QtWHT > 0 AND H.ControloUser = ? "
                                  "AND P.IdWPT = ?"),
                   {m_o.code, post});
        if (!h)
            return {};
        const Currency q = h->Qt("QtWHT");
        const qint32 id = h->Id("IdWHT"), pos = h->Id("IdWPeca"), doc = h->Id("IdDoc"), line = h->Id("IdLinha");
        return Action {'R', [=](ClsProdItens &e) { return e.RegistarPoduto(doc, line, post, pos, 1, -q, id); }, -q,
                       doc};
    }
    if (roll < 30) {
        if (auto action = finalAction())
            return action;
    }
    const QList<qint32> orders = openOrders(QStringLiteral("WorkPeca"));
    if (orders.isEmpty())
        return {};
    const qint32 doc = pick(orders);
    if (roll < 40) {
        // Concluding all at the final post; its quantities are read in the transaction.
        return Action {'C', [=](ClsProdItens &e) { return e.ConcluirTodosProdutos(doc, post, false, false); },
                       Currency(), doc};
    }
    const auto p = anyRow(QStringLiteral("SELECT IdWPeca, IdLinha, Qt, QtFeito FROM WorkPeca "
                                         "WHERE IdDoc = ? AND IdWPT = ? AND Estado IN (0, 1)"),
                          {doc, post});
    if (!p)
        return {};
    const qint32 pos = p->Id("IdWPeca"), line = p->Id("IdLinha");
    const Currency q = p->Qt("Qt") - p->Qt("QtFeito");
    return Action {'S', [=](ClsProdItens &e) { return e.RegistarPoduto(doc, line, post, pos, 1, q, -1); }, q, doc};
}

std::optional<Action> Terminal::finalAction()
{
    // The orders in line at the post whose production is not yet registered, whether their
    // positions are all done already or not.
    Recordset r = m_db->Query(
        QStringLiteral("SELECT DISTINCT P.IdDoc FROM WorkPeca AS P WHERE P.IdWPT = ? AND P.Estado IN (0, 1, 2) "
                       "AND EXISTS (SELECT 1 FROM OrdemProducao AS OP WHERE OP.IdEntidade = P.IdDoc "
                       "AND OP.TipoDestOrdem = 2 AND OP.EstadoOrdem = 3) ORDER BY P.IdDoc"),
        {m_post});
    QList<qint32> orders;
    for (; !r.IsEOF() && orders.size() < m_o.window; r.MoveNext())
        orders << qint32(r.Int(QStringLiteral("IdDoc")));
    if (orders.isEmpty())
        return {};
    const qint32 doc = pick(orders);
    const qint32 post = m_post;
    // The screen offers the conclusion tick at the order's final post only.
    ClsProdItens engine(*m_db.get(), ContextoTrabalhoTerminal());
    if (engine.PostoFinal(doc) != post)
        return {};
    return Action {'F', [=](ClsProdItens &e) { return e.ConcluirEProcessarStock(doc, post, LoadPlant::WorkDate()); },
                   Currency(), doc};
}

std::optional<Action> Terminal::receiptAction()
{
    // Lots of a size that moves the average cost of the plant's large stocks.
    static const QList<double> prices {9.5, 11.0, 14.25, 17.5, 21.0};
    static const QList<double> lots {2000.0, 5000.0, 10000.0};
    // The materials in turn, each at a price other than its last.
    const qsizetype n = m_receipts++;
    const qint32 product = m_materials.at(n % m_materials.size());
    const Currency qt(pick(lots)), price(prices.at((n / m_materials.size()) % prices.size()));
    return Action {'E', [=, this](ClsProdItens &) { return LoadPlant::Receive(*m_db, product, qt, price, m_refusal); },
                   Currency(), 0};
}

std::optional<Action> Terminal::choose()
{
    if (m_receiving) {
        // A lorry now and then, not a stream of them.
        QThread::msleep(200);
        return receiptAction();
    }
    return m_type == 2 ? positionAction() : pieceAction();
}

void Terminal::perform(Action &action)
{
    // What this operator has registered of the order at the post, read inside the
    // transaction, around a conclusion (whose quantities the engine reads itself).
    const bool conclusion = action.kind == 'C' || action.kind == 'K' || action.kind == 'F';
    const auto sumOwn = [&] {
        const QString items = action.kind != 'K'
            ? QStringLiteral("1 AND H.IdTipo IN (SELECT IdWPeca FROM WorkPeca WHERE IdDoc = ? AND IdWPT = ?)")
            : QStringLiteral("0 AND H.IdTipo IN (SELECT IdWPecaLin FROM WorkPecaLinha WHERE IdDoc = ? AND IdWPT = ?)");
        return TextoParaValor(m_db->Scalar(QStringLiteral("SELECT COALESCE(SUM(H.QtWHT), 0) FROM WorkHist AS H "
                                                          "WHERE H.OpWHT = 1 AND H.ControloUser = ? AND H.TipoWHT = ") +
                                               items,
                                           {m_o.code, action.order, m_post})
                                  .toString());
    };
    QElapsedTimer clock;
    clock.start();
    bool committing = false;
    qint64 wait = 0;
    try {
        m_db->BeginTrans();
        wait = clock.nsecsElapsed() / 1000;
        const Currency before = conclusion ? sumOwn() : Currency();
        ClsProdItens engine(*m_db, ContextoTrabalhoTerminal(), {}, EngineOptions());
        const bool done = action.run(engine);
        if (done && conclusion)
            action.delta = sumOwn() - before;
        if (done && m_o.holdEvery > 0 && (m_o.holdKind.isNull() || m_o.holdKind == QLatin1Char(action.kind)) &&
            ++m_actions % m_o.holdEvery == 0) {
            // A terminal that stops between its work and its commit (the moment a fault
            // does most harm): the harness strikes here.
            write(QStringLiteral("HOLD ") + m_pid);
            QThread::msleep(ulong(m_o.holdMs));
        }
        if (done) {
            write(QStringLiteral("PENDING ") + action.delta.ToString());
            committing = true;
            m_db->CommitTrans();
            committing = false;
            write(QStringLiteral("OK %1 %2 %3 %4")
                      .arg(QLatin1Char(action.kind))
                      .arg(action.delta.ToString())
                      .arg(wait)
                      .arg(clock.nsecsElapsed() / 1000));
        } else {
            m_db->RollbackTrans();
            write(QStringLiteral("NO %1 %2 %3 %4")
                      .arg(QLatin1Char(action.kind))
                      .arg(wait)
                      .arg(clock.nsecsElapsed() / 1000)
                      .arg(action.kind == 'E' ? m_refusal : engine.Mensagem()));
        }
    } catch (const DbError &e) {
        if (e.IsConnectionLost()) {
            write(QStringLiteral("LOST %1 %2").arg(committing ? 1 : 0).arg(e.Text()));
            m_db.reset();
            return;
        }
        if (m_db->InTransaction()) {
            try {
                m_db->RollbackTrans();
            } catch (const DbError &) {
                m_db.reset();
            }
        }
        write(QStringLiteral("BUSY %1 %2").arg(clock.nsecsElapsed() / 1000).arg(e.Text()));
    }
}

int Terminal::Run()
{
    while (working()) {
        if (!m_db && !connect())
            break;
        std::optional<Action> action;
        try {
            action = choose();
        } catch (const DbError &e) {
            // Reading the screen's list failed: a lost connection is opened again.
            write(QStringLiteral("ERR ") + e.Text());
            if (e.IsConnectionLost())
                m_db.reset();
            continue;
        }
        if (!action) {
            QThread::msleep(20);
            continue;
        }
        perform(*action);
    }
    write(QStringLiteral("END"));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions(
        {{QStringLiteral("code"), QStringLiteral("operator code"), QStringLiteral("code")},
         {QStringLiteral("station"), QStringLiteral("post code"), QStringLiteral("post")},
         {QStringLiteral("until"), QStringLiteral("end, ms since the epoch"), QStringLiteral("ms")},
         {QStringLiteral("stop"), QStringLiteral("end once this file exists"), QStringLiteral("file")},
         {QStringLiteral("log"), QStringLiteral("log file"), QStringLiteral("file")},
         {QStringLiteral("seed"), QStringLiteral("random seed"), QStringLiteral("n"), QStringLiteral("1")},
         {QStringLiteral("timeout"), QStringLiteral("connection time-out"), QStringLiteral("s"), QStringLiteral("120")},
         {QStringLiteral("hold-ms"), QStringLiteral("pause before commit"), QStringLiteral("ms"), QStringLiteral("0")},
         {QStringLiteral("hold-every"), QStringLiteral("pause every n actions"), QStringLiteral("n"),
          QStringLiteral("0")},
         {QStringLiteral("hold-kind"), QStringLiteral("pause around this action only"), QStringLiteral("letter")},
         {QStringLiteral("window"), QStringLiteral("open orders looked at"), QStringLiteral("n"),
          QStringLiteral("3")}});
    parser.process(app);
    Options o;
    o.code = parser.value(QStringLiteral("code"));
    o.station = parser.value(QStringLiteral("station"));
    o.until = parser.value(QStringLiteral("until")).toLongLong();
    o.stop = parser.value(QStringLiteral("stop"));
    o.timeout = parser.value(QStringLiteral("timeout")).toInt();
    o.holdMs = parser.value(QStringLiteral("hold-ms")).toInt();
    o.holdEvery = parser.value(QStringLiteral("hold-every")).toInt();
    const QString holdKind = parser.value(QStringLiteral("hold-kind"));
    o.holdKind = holdKind.isEmpty() ? QChar() : holdKind.front();
    o.window = qMax(1, parser.value(QStringLiteral("window")).toInt());
    QFile log(parser.value(QStringLiteral("log")));
    if (o.code.isEmpty() || o.station.isEmpty() || !log.open(QIODevice::WriteOnly | QIODevice::Append)) {
        std::fprintf(stderr, "load_terminal: --code, --station and a writable --log are needed\n");
        return 2;
    }
    UserTarvo().setCODIGO(o.code);
    LoadPlant::Configure();
    Terminal terminal(o, log, parser.value(QStringLiteral("seed")).toUInt());
    return terminal.Run();
}
