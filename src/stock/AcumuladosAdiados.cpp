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

} // namespace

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
                               const QVariantList &valores, Esperado esperado, const QString &texto)
{
    AcumuladosAdiados *a = Activa(db);
    if (a == nullptr)
        return db.Execute(sql, valores);
    a->m_frases.append({produto, armazem, sql, valores, esperado, texto, {}});
    a->m_produtos.insert(produto);
    return 1;
}

void AcumuladosAdiados::Descarrega(Connection &db, qint32 produto)
{
    if (AcumuladosAdiados *a = Activa(db); a != nullptr && a->Pendente(produto))
        a->descarrega(produto);
}

bool AcumuladosAdiados::DescarregaLidos(Connection &db, Recordset &rs, const QString &coluna, const QString &preco)
{
    AcumuladosAdiados *a = Activa(db);
    if (a == nullptr || a->m_produtos.isEmpty() || preco.isEmpty())
        return false;
    // The price a read takes from a product row changes only by the statements that set it;
    // the quantities and values the others move are not read.
    const QRegularExpression define(QStringLiteral("\\b(?:") + preco + QStringLiteral(")\\s*="),
                                    QRegularExpression::CaseInsensitiveOption);
    QSet<qint32> mudam;
    for (const Frase &f : std::as_const(a->m_frases))
        if (!f.correcao && f.armazem == 0 && f.sql.contains(define))
            mudam.insert(f.produto);
    QSet<qint32> lidos;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
        if (const auto p = qint32(rs.Int(coluna)); mudam.contains(p))
            lidos.insert(p);
    rs.MoveFirst();
    for (qint32 p : std::as_const(lidos))
        a->descarrega(p);
    return !lidos.isEmpty();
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
