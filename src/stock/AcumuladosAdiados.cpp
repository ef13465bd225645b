#include "AcumuladosAdiados.h"

#include "clsMoveStockSql.h"

#include "base/cls2004MotorSQL.h"
#include "config/Tarvo2004Rotinas.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <utility>

namespace {

std::atomic<bool> permitido {true};

const QString PMC = QStringLiteral("PMCProduto");

} // namespace

AcumuladosAdiados::Efeito &AcumuladosAdiados::Efeito::Define(const QString &coluna, const QVariant &valor)
{
    colunas.append(coluna);
    if (valor.isNull())
        valores.remove(coluna);
    else
        valores.insert(coluna, valor);
    return *this;
}

AcumuladosAdiados::Efeito &AcumuladosAdiados::Efeito::operator+=(const Efeito &o)
{
    colunas += o.colunas;
    for (const QString &c : o.colunas)
        valores.remove(c);
    valores.insert(o.valores);
    recalculaPMC = recalculaPMC || o.recalculaPMC;
    return *this;
}

AcumuladosAdiados::Efeito AcumuladosAdiados::Efeito::RecalculoPMC()
{
    Efeito e;
    e.recalculaPMC = true;
    return e;
}

void AcumuladosAdiados::Permite(bool adiar)
{
    permitido = adiar;
}

bool AcumuladosAdiados::Permitido()
{
    return permitido;
}

AcumuladosAdiados::AcumuladosAdiados(Connection &db)
    : m_db(db)
    , m_registo(db, this, permitido)
{
}

AcumuladosAdiados::~AcumuladosAdiados() = default;

AcumuladosAdiados *AcumuladosAdiados::Activa(const Connection &db)
{
    return ActivaNaLigacao<AcumuladosAdiados>::Na(db);
}

int AcumuladosAdiados::Executa(Connection &db, qint32 produto, qint32 armazem, const QString &sql,
                               const QVariantList &valores, Esperado esperado, const QString &texto,
                               const Efeito &efeito)
{
    AcumuladosAdiados *a = Activa(db);
    if (a == nullptr)
        return db.Execute(sql, valores);
    a->m_frases.append({produto, armazem, sql, valores, esperado, texto, {}, efeito});
    a->m_produtos.insert(produto);
    return 1;
}

void AcumuladosAdiados::Descarrega(Connection &db, qint32 produto)
{
    if (AcumuladosAdiados *a = Activa(db); a != nullptr && a->Pendente(produto))
        a->descarrega(produto);
}

bool AcumuladosAdiados::DescarregaLidos(Connection &db, Recordset &rs, const QString &coluna, const QString &preco,
                                        Precos *precos)
{
    AcumuladosAdiados *a = Activa(db);
    if (a == nullptr || a->m_produtos.isEmpty() || preco.isEmpty())
        return false;
    if (TbProduto.isEmpty())
        IniciaNomesTabelas();
    QList<qint32> lidos;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
        if (const auto p = qint32(rs.Int(coluna)); a->m_produtos.contains(p) && !lidos.contains(p))
            lidos.append(p);
    rs.MoveFirst();
    const QStringList colunas = preco.split(u'|');
    QList<qint32> correr, formula;
    QHash<qint32, QVariantHash> ligados;
    for (qint32 p : std::as_const(lidos)) {
        QVariantHash valores;
        bool porFormula = false, sabido = true;
        for (const QString &c : colunas) {
            QVariant v;
            bool f = false;
            sabido = a->conhecido(p, c, v, f);
            if (!sabido)
                break;
            if (v.isValid())
                valores.insert(c, v);
            porFormula = porFormula || f;
        }
        // Without a place for the answer, a price a waiting statement sets is read after it.
        if (!sabido || (precos == nullptr && (porFormula || !valores.isEmpty()))) {
            correr.append(p);
            continue;
        }
        if (!valores.isEmpty())
            ligados.insert(p, valores);
        if (porFormula)
            formula.append(p);
    }
    for (qint32 p : std::as_const(correr))
        a->descarrega(p);
    if (precos != nullptr)
        a->lePrecos(ligados, formula, *precos);
    return !correr.isEmpty();
}

bool AcumuladosAdiados::conhecido(qint32 produto, const QString &preco, QVariant &valor, bool &formula) const
{
    valor = {};
    formula = false;
    // A statement handed in without its Efeito sets the price when its text assigns it.
    const QRegularExpression define(QStringLiteral("\\b") + preco + QStringLiteral("\\s*="),
                                    QRegularExpression::CaseInsensitiveOption);
    const Frase *ultimo = nullptr;
    bool soRecalculos = true; // only recomputations and statements that move none of its figures
    for (const Frase &f : m_frases) {
        if (f.correcao || f.produto != produto || f.armazem != 0)
            continue;
        const Efeito &e = f.efeito;
        if (e.Conhecido() ? (e.recalculaPMC ? preco == PMC : e.colunas.contains(preco)) : f.sql.contains(define))
            ultimo = &f;
        if (!e.Conhecido() ||
            (!e.recalculaPMC &&
             (e.colunas.contains(PMC) ||
              std::any_of(StockSql::FigurasPMC.cbegin(), StockSql::FigurasPMC.cend(),
                          [&](const QString &c) { return e.colunas.contains(c); }))))
            soRecalculos = false;
    }
    if (ultimo == nullptr)
        return true;
    // A statement that may change no row leaves the price where it was; one that must change
    // its row either sets the value or refuses the registration.
    if (ultimo->esperado != Esperado::Qualquer && ultimo->efeito.valores.contains(preco)) {
        valor = ultimo->efeito.valores.value(preco);
        return true;
    }
    formula = preco == PMC && ultimo->efeito.recalculaPMC && soRecalculos;
    return formula;
}

void AcumuladosAdiados::lePrecos(const QHash<qint32, QVariantHash> &ligados, const QList<qint32> &formula,
                                 Precos &precos)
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
    for (qsizetype inicio = 0; inicio < formula.size(); inicio += cls2004MotorSQL::MaxBoundList) {
        const QList<qint32> fatia = formula.mid(inicio, cls2004MotorSQL::MaxBoundList);
        QVariantList chaves;
        for (qint32 p : fatia)
            chaves << qint64(p);
        for (Recordset rs = m_db.Query(
                 QStringLiteral("SELECT IdProduto, ") +
                     comoColuna(QStringLiteral("CASE WHEN ") + StockSql::GuardaPMC() + QStringLiteral(" THEN ") +
                                StockSql::FormulaPMC() + QStringLiteral(" ELSE PMCProduto END")) +
                     QStringLiteral(" AS PMCProduto FROM ") + TbProduto + QStringLiteral(" WHERE IdProduto IN ( ") +
                     StockSql::Marcas(int(fatia.size())) + QStringLiteral(" )"),
                 chaves);
             !rs.IsEOF(); rs.MoveNext())
            precos[qint32(rs.Int(QStringLiteral("IdProduto")))].insert(PMC, rs.Value(QStringLiteral("PMCProduto")));
    }
}

void AcumuladosAdiados::Depois(qint32 produto, std::function<void(Connection &)> correcao)
{
    Frase f;
    f.produto = produto;
    f.correcao = std::move(correcao);
    m_frases.append(std::move(f));
    m_produtos.insert(produto);
}

bool AcumuladosAdiados::corre(const Frase &f)
{
    if (f.correcao) {
        f.correcao(m_db);
        return true;
    }
    const int n = m_db.Execute(f.sql, f.valores);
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
    if (!m_registo.Activa())
        return true;
    if (TbProduto.isEmpty())
        IniciaNomesTabelas();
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
    m_frases.clear();
    m_produtos.clear();
    return ok;
}
