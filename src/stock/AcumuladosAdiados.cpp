/*
 * Holds back stock statements issued on a connection while one of these objects is active on it,
 * and runs them together at Fecha. Executa queues each statement with its product, warehouse,
 * expected row count, framed refusal text and Efeito, meaning the columns it sets and the values
 * and moves it brings. With no active object, Executa runs the statement at once. Descarrega and
 * DescarregaLidos run a product's waiting statements early when its row is about to be read.
 * DescarregaLidos first tries to work the asked prices out of the queue (conhecido) and read them
 * through lePrecos. Fecha claims the rows in key order (reclama), runs the queue in order and
 * stops at the first refusal.
 */
#include "AcumuladosAdiados.h"

#include "clsMoveStockSql.h"

#include "base/cls2004MotorSQL.h"
#include "config/Tarvo2004Rotinas.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace {

// The price column that a PMC recomputation sets.
const QString PMC = QStringLiteral("PMCProduto");

} // namespace

AcumuladosAdiados::Efeito &AcumuladosAdiados::Efeito::Define(const QString &coluna, const QVariant &valor)
{
    // The column is appended each time, so colunas can hold duplicates. A later set drops the
    // column's earlier moves, and a null value leaves it set but with no known value.
    colunas.append(coluna);
    somas.removeIf([&](const Soma &s) { return s.coluna == coluna; });
    if (valor.isNull())
        valores.remove(coluna);
    else
        valores.insert(coluna, valor);
    return *this;
}

AcumuladosAdiados::Efeito &AcumuladosAdiados::Efeito::Move(const QString &coluna, const QVariant &valor, bool menos)
{
    // Through Define, a move also drops earlier moves of the column. Move(c, 5) then Move(c, 3,
    // true) keeps only the "- 3".
    Define(coluna);
    somas.append({coluna, menos, valor});
    return *this;
}

// The other Efeito's columns win. This one's values and moves for those columns are dropped before
// the other's are added, and the recomputation flag is ORed.
AcumuladosAdiados::Efeito &AcumuladosAdiados::Efeito::operator+=(const Efeito &o)
{
    colunas += o.colunas;
    for (const QString &c : o.colunas)
        valores.remove(c);
    somas.removeIf([&](const Soma &s) { return o.colunas.contains(s.coluna); });
    valores.insert(o.valores);
    somas += o.somas;
    recalculaPMC = recalculaPMC || o.recalculaPMC;
    return *this;
}

// An Efeito with no columns and only the recomputation flag. conhecido accepts this shape for the
// formula read.
AcumuladosAdiados::Efeito AcumuladosAdiados::Efeito::RecalculoPMC()
{
    Efeito e;
    e.recalculaPMC = true;
    return e;
}

// m_registo takes the connection, this object and the flag. Fecha does nothing while
// m_registo.Activa() is false.
AcumuladosAdiados::AcumuladosAdiados(Connection &db, bool activa)
    : m_db(db)
    , m_registo(db, this, activa)
{
}

AcumuladosAdiados::~AcumuladosAdiados() = default;

AcumuladosAdiados *AcumuladosAdiados::Activa(const Connection &db)
{
    // The object active on this connection, or null when none is.
    return ActivaNaLigacao<AcumuladosAdiados>::Na(db);
}

int AcumuladosAdiados::Executa(Connection &db, qint32 produto, qint32 armazem, const QString &sql,
                               const QVariantList &valores, Esperado esperado, const QString &texto,
                               const Efeito &efeito)
{
    AcumuladosAdiados *a = Activa(db);
    // Nothing active: the statement runs now, and its affected row count is returned.
    if (a == nullptr)
        return db.Execute(sql, valores);
    // An empty text stays empty; any other is wrapped in the current frame. For example, antes "A:
    // " and depois " (x)" turn "sem stock" into "A: sem stock (x)".
    const QString recusa = texto.isEmpty() ? texto : a->m_antes + texto + a->m_depois;
    a->m_frases.append({produto, armazem, sql, valores, esperado, recusa, {}, efeito});
    a->m_produtos.insert(produto);
    // Queued statements answer 1 changed row. Their real count is checked against esperado when
    // they run.
    return 1;
}

AcumuladosAdiados::Moldura::Moldura(const Connection &db, const QString &antes, const QString &depois)
    : m_a(Activa(db))
{
    if (m_a == nullptr)
        return;
    // Keeps the frame it replaces. A nested frame goes inside the outer one: outer "X " and inner
    // "Y " give "X Y " + text + inner depois + outer depois.
    m_antes = m_a->m_antes;
    m_depois = m_a->m_depois;
    m_a->m_antes = m_antes + antes;
    m_a->m_depois = depois + m_depois;
}

AcumuladosAdiados::Moldura::~Moldura()
{
    if (m_a == nullptr)
        return;
    // Restores the saved frame, so frames must end in reverse order of creation, as scopes do.
    m_a->m_antes = m_antes;
    m_a->m_depois = m_depois;
}

void AcumuladosAdiados::Descarrega(Connection &db, qint32 produto)
{
    // Runs nothing unless the product has waiting statements.
    if (AcumuladosAdiados *a = Activa(db); a != nullptr && a->Pendente(produto))
        a->descarrega(produto);
}

bool AcumuladosAdiados::DescarregaLidos(Connection &db, Recordset &rs, const QString &coluna, const QString &preco,
                                        Precos *precos)
{
    AcumuladosAdiados *a = Activa(db);
    // False with no active object, no waiting products, or no price columns asked. Then nothing
    // runs and precos is untouched.
    if (a == nullptr || a->m_produtos.isEmpty() || preco.isEmpty())
        return false;
    QList<qint32> lidos;
    // Distinct waiting products among the rows, in read order. The cursor is rewound afterwards
    // for the caller.
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
        if (const auto p = qint32(rs.Int(coluna)); a->m_produtos.contains(p) && !lidos.contains(p))
            lidos.append(p);
    rs.MoveFirst();
    // Several price columns are asked as names joined by '|'.
    const QStringList colunas = preco.split(u'|');
    QList<qint32> correr;
    QHash<qint32, QList<Efeito::Soma>> formula;
    QHash<qint32, QVariantHash> ligados;
    for (qint32 p : std::as_const(lidos)) {
        QVariantHash valores;
        QList<Efeito::Soma> somas;
        bool porFormula = false, sabido = true;
        for (const QString &c : colunas) {
            QVariant v;
            bool f = false;
            QList<Efeito::Soma> s;
            // One column that cannot be worked out stops the scan, and the product's statements
            // run instead.
            sabido = a->conhecido(p, c, v, f, s);
            if (!sabido)
                break;
            if (v.isValid())
                valores.insert(c, v);
            if (f) {
                porFormula = true;
                somas = s;
            }
        }
        // Without a place for the answer, a price a waiting statement sets is read after it.
        if (!sabido || (precos == nullptr && (porFormula || !valores.isEmpty()))) {
            correr.append(p);
            continue;
        }
        if (!valores.isEmpty())
            ligados.insert(p, valores);
        if (porFormula)
            formula.insert(p, somas);
    }
    for (qint32 p : std::as_const(correr))
        a->descarrega(p);
    if (precos != nullptr)
        a->lePrecos(ligados, formula, *precos);
    // True when any product's statements ran, so its rows may now differ from what rs read.
    return !correr.isEmpty();
}

bool AcumuladosAdiados::conhecido(qint32 produto, const QString &preco, QVariant &valor, bool &formula,
                                  QList<Efeito::Soma> &somas) const
{
    // Returning true with an invalid valor means nothing queued sets the price, so the stored
    // value stands.
    valor = {};
    formula = false;
    somas.clear();
    // A statement handed in without its Efeito sets the price when its text assigns it.
    const QRegularExpression define(QStringLiteral("\\b") + preco + QStringLiteral("\\s*="),
                                    QRegularExpression::CaseInsensitiveOption);
    QList<const Frase *> frases; // on the product's row, in order
    qsizetype ultimo = -1;
    bool conhecidas = true;
    for (const Frase &f : m_frases) {
        // Only statements on the product's own row count. Corrections, other products and
        // warehouse rows (armazem not 0) are skipped.
        if (f.correcao || f.produto != produto || f.armazem != 0)
            continue;
        const Efeito &e = f.efeito;
        // Turns false once any statement of the product has an Efeito without known columns.
        conhecidas = conhecidas && e.Conhecido();
        // A known recomputation counts only for PMCProduto, and other known statements by their
        // columns. Statements whose Efeito is not known are matched against their SQL text, such
        // as "PMCProduto =".
        if (e.Conhecido() ? (e.recalculaPMC ? preco == PMC : e.colunas.contains(preco)) : f.sql.contains(define))
            ultimo = frases.size();
        frases.append(&f);
    }
    if (ultimo < 0)
        return true;
    const Frase &u = *frases[ultimo];
    // A statement that may change no row leaves the price where it was; one that must change
    // its row either sets the value or refuses the registration.
    if (u.esperado != Esperado::Qualquer && u.efeito.valores.contains(preco)) {
        valor = u.efeito.valores.value(preco);
        return true;
    }
    // Past this point only a pure PMC recomputation can be worked out, and only when every
    // statement of the product is known.
    if (preco != PMC || !u.efeito.recalculaPMC || !u.efeito.colunas.isEmpty() || !conhecidas)
        return false;
    // The last recomputation's formula over the figures the statements before it leave, where
    // each that moves one moves it by bound values and must change its row (or refuses the
    // registration). Every recomputation before it saw the same figures, so its guard
    // decides for all: where it fails, none set the price and the row's stands.
    bool recalculou = false;
    for (qsizetype i = 0; i < ultimo; ++i) {
        const Frase &f = *frases[i];
        const Efeito &e = f.efeito;
        // A direct set of PMC, or a recomputation that also sets columns, before the last one
        // makes the price unknown.
        if (e.colunas.contains(PMC) || (e.recalculaPMC && !e.colunas.isEmpty()))
            return false;
        recalculou = recalculou || e.recalculaPMC;
        for (const QString &c : StockSql::FigurasPMC) {
            if (!e.colunas.contains(c))
                continue;
            // A figure moved after a recomputation, or by a statement that may change no row,
            // makes the price unknown.
            if (recalculou || f.esperado == Esperado::Qualquer)
                return false;
            const qsizetype antes = somas.size();
            for (const Efeito::Soma &s : e.somas)
                if (s.coluna == c)
                    somas.append(s);
            // A figure set without a bound move has no known value, so the price is unknown.
            if (somas.size() == antes)
                return false;
        }
    }
    formula = true;
    return true;
}

void AcumuladosAdiados::lePrecos(const QHash<qint32, QVariantHash> &ligados,
                                 const QHash<qint32, QList<Efeito::Soma>> &formula, Precos &precos)
{
    const cls2004MotorSQL motor = StockSql::Motor(m_db);
    // As the column stores it: the engine rounds a value to the column's type on the way in.
    const QString tipo = motor.ColumnTypeName(ColumnType::Money);
    const auto comoColuna = [&](const QString &expr) -> QString {
        return QStringLiteral("CAST(") + expr + QStringLiteral(" AS ") + tipo + u')';
    };
    if (!ligados.isEmpty()) {
        QStringList campos;
        QVariantList valores;
        QList<std::pair<qint32, QString>> onde;
        // All bound values go in one SELECT, named V0, V1 and so on. The position k in onde
        // matches the k-th result column, which gives back the product and price column.
        for (const qint32 p : ligados.keys()) {
            const QVariantHash &doProduto = ligados[p];
            for (const QString &c : doProduto.keys()) {
                const QString nome = QStringLiteral(" AS V") + QString::number(onde.size());
                campos.append(comoColuna(QStringLiteral("?")) + nome);
                valores.append(doProduto.value(c));
                onde.append({p, c});
            }
        }
        const Recordset rs = m_db.Query(QStringLiteral("SELECT ") + campos.join(QStringLiteral(", ")), valores);
        for (qsizetype k = 0; k < onde.size(); ++k)
            precos[onde[k].first].insert(onde[k].second, rs.Value(int(k)));
    }
    // Each figure as the column stores it after each move kept for it, as the statements
    // write it; products whose figures nothing moves are read together.
    QList<std::pair<QList<qint32>, QList<Efeito::Soma>>> leituras;
    QList<qint32> parados;
    // A product with moves needs its own query, since its bound moves differ. Unmoved products are
    // read in slices of MaxBoundList.
    for (auto it = formula.cbegin(); it != formula.cend(); ++it) {
        if (it->isEmpty())
            parados.append(it.key());
        else
            leituras.append({{it.key()}, *it});
    }
    for (qsizetype inicio = 0; inicio < parados.size(); inicio += cls2004MotorSQL::MaxBoundList)
        leituras.append({parados.mid(inicio, cls2004MotorSQL::MaxBoundList), {}});
    for (const auto &[fatia, somas] : leituras) {
        // Wraps the column in one CAST per move, in order. Moves "+ a" then "- b" on F give
        // CAST(CAST(F + ? AS t) - ? AS t).
        const StockSql::FiguraPMC figura = [&, &somas = somas](const QString &coluna) {
            StockSql::Frase f {coluna};
            for (const Efeito::Soma &s : somas)
                if (s.coluna == coluna)
                    f = StockSql::Frase {QStringLiteral("CAST(")} + f +
                        StockSql::Frase {s.menos ? QStringLiteral(" - ?") : QStringLiteral(" + ?"), {s.valor}} +
                        StockSql::Frase {QStringLiteral(" AS ") + tipo + u')'};
            return f;
        };
        QVariantList chaves;
        for (qint32 p : fatia)
            chaves << qint64(p);
        // Where the guard holds, the formula gives the price; otherwise the stored PMCProduto
        // stands. The result is cast to the column type either way.
        const StockSql::Frase leitura = StockSql::Frase {QStringLiteral("SELECT IdProduto, CAST(CASE WHEN ")} +
            StockSql::GuardaPMC(figura) + StockSql::Frase {QStringLiteral(" THEN ")} + StockSql::FormulaPMC(figura) +
            StockSql::Frase {QStringLiteral(" ELSE PMCProduto END AS ") + tipo +
                                 QStringLiteral(") AS PMCProduto FROM ") + TbProduto +
                                 QStringLiteral(" WHERE IdProduto IN ( ") + StockSql::Marcas(int(fatia.size())) +
                                 QStringLiteral(" )"),
                             chaves};
        for (Recordset rs = StockSql::Consulta(m_db, leitura); !rs.IsEOF(); rs.MoveNext())
            precos[qint32(rs.Int(QStringLiteral("IdProduto")))].insert(PMC, rs.Value(QStringLiteral("PMCProduto")));
    }
}

void AcumuladosAdiados::Depois(qint32 produto, std::function<void(Connection &)> correcao)
{
    // A correction runs in queue order with the product's statements. It has no row check, and
    // reclama and conhecido skip it.
    Frase f;
    f.produto = produto;
    f.correcao = std::move(correcao);
    m_frases.append(std::move(f));
    m_produtos.insert(produto);
}

bool AcumuladosAdiados::corre(const Frase &f)
{
    // A correction counts as success whatever it does.
    if (f.correcao) {
        f.correcao(m_db);
        return true;
    }
    const int n = m_db.Execute(f.sql, f.valores);
    // Um needs exactly 1 changed row, PeloMenosUm 1 or more, and Qualquer any count.
    const bool ok = f.esperado == Esperado::Um ? n == 1 : f.esperado == Esperado::PeloMenosUm ? n >= 1 : true;
    // The first refusal is the registration's, as it was when each statement ran at its turn.
    if (!ok && m_DescErro.isEmpty())
        m_DescErro = f.texto;
    return ok;
}

bool AcumuladosAdiados::descarrega(qint32 produto)
{
    bool ok = true;
    QList<Frase> resto;
    // Other products' statements keep their order. After the first refusal, this product's
    // remaining statements are dropped without running.
    for (const Frase &f : std::as_const(m_frases)) {
        if (f.produto != produto)
            resto.append(f);
        else if (ok)
            ok = corre(f);
    }
    m_frases = std::move(resto);
    m_produtos.remove(produto);
    return ok;
}

void AcumuladosAdiados::reclama()
{
    const cls2004MotorSQL motor = StockSql::Motor(m_db);
    // Where a transaction locks the whole database, there is nothing to claim row by row.
    if (motor.TransactionLocksDatabase())
        return;
    // Every product row first, then the warehouse rows, each in key order: a warehouse row
    // is only ever claimed by the registration that already holds its product, so no two
    // registrations can hold rows the other waits for.
    QList<std::pair<qint32, qint32>> pares;
    QList<qint32> produtos;
    for (const Frase &f : std::as_const(m_frases)) {
        if (f.correcao)
            continue;
        if (!produtos.contains(f.produto))
            produtos.append(f.produto);
        if (f.armazem > 0 && !pares.contains(std::pair {f.produto, f.armazem}))
            pares.append({f.produto, f.armazem});
    }
    std::sort(pares.begin(), pares.end());
    std::sort(produtos.begin(), produtos.end());
    // Slices of MaxBoundList keys per locking select.
    for (qsizetype inicio = 0; inicio < produtos.size(); inicio += cls2004MotorSQL::MaxBoundList) {
        const QList<qint32> fatia = produtos.mid(inicio, cls2004MotorSQL::MaxBoundList);
        QVariantList chaves;
        for (qint32 p : fatia)
            chaves << qint64(p);
        const QString sql = motor.SelectLockedInOrder(
            QStringLiteral("SELECT IdProduto FROM ") + TbProduto + QStringLiteral(" WHERE IdProduto IN ( ") +
            StockSql::Marcas(int(fatia.size())) + QStringLiteral(" ) ORDER BY IdProduto"));
        // Without a locking select each statement claims its row at its turn.
        if (sql.isEmpty())
            return;
        m_db.Query(sql, chaves);
    }
    // Each pair binds two values, so a query holds half as many pairs.
    constexpr int ParesPorConsulta = cls2004MotorSQL::MaxBoundList / 2;
    for (qsizetype inicio = 0; inicio < pares.size(); inicio += ParesPorConsulta) {
        QString onde;
        QVariantList chaves;
        for (const auto &[p, a] : pares.mid(inicio, ParesPorConsulta)) {
            onde += (onde.isEmpty() ? QString() : QStringLiteral(" OR ")) +
                QStringLiteral("( IdProduto = ? AND IdArmazem = ? )");
            chaves << qint64(p) << qint64(a);
        }
        m_db.Query(motor.SelectLockedInOrder(QStringLiteral("SELECT IdProduto, IdArmazem FROM ") + TbArmProd +
                                             QStringLiteral(" WHERE ") + onde +
                                             QStringLiteral(" ORDER BY IdProduto, IdArmazem")),
                   chaves);
    }
}

bool AcumuladosAdiados::Fecha()
{
    // Inactive: true, and the queue is left as it is.
    if (!m_registo.Activa())
        return true;
    // A refusal recorded while running early makes the result false, and the queue is then dropped
    // without running.
    bool ok = m_DescErro.isEmpty();
    if (ok && !m_frases.isEmpty()) {
        reclama();
        for (const Frase &f : std::as_const(m_frases)) {
            if (!corre(f)) {
                ok = false;
                break;
            }
        }
    }
    // Cleared whether the run succeeded or not, so a refused registration leaves nothing behind.
    m_frases.clear();
    m_produtos.clear();
    return ok;
}
