#include "BasesBench.h"

#include "base/SchemaCatalogue.h"
#include "base/cls2004MotorSQL.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QUuid>

#include <cstdio>

BasesBench::BasesBench(const QString &folder)
    : m_pasta(folder)
{
}

BasesBench::BasesBench(const QTemporaryDir &dir)
    : BasesBench(dir.path())
{
    for (const std::string &motor : Motores())
        m_ligacoes.emplace_back(motor, NovaLigacao(motor, QStringLiteral("bench")));
}

BasesBench::~BasesBench()
{
    if (!m_admin)
        return;
    // VORTA_BENCH_KEEP keeps them, for a look at the query plans.
    if (!qEnvironmentVariableIsEmpty("VORTA_BENCH_KEEP")) {
        for (const QString &base : m_bases)
            std::fprintf(stderr, "kept: PostgreSQL database %s\n", qPrintable(base));
        return;
    }
    for (const QString &base : m_bases) {
        try {
            m_admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(base));
        } catch (...) {
            // A database the server will not drop now stays; the next cleaning of the server takes it.
        }
    }
}

QString BasesBench::NovaLigacao(const std::string &engine, const QString &name)
{
    if (engine == "SQLite") {
        const QString ficheiro = m_pasta + QLatin1Char('/') + name + QStringLiteral(".db");
        QFile::remove(ficheiro);
        const QString ligacao = QStringLiteral("Driver=SQLite3;Database=") + ficheiro;
        Connection cria(ligacao, Connection::DefaultTimeout, Connection::Create::IfMissing);
        cria.Open();
        return ligacao;
    }
    if (!m_admin) {
        m_admin = std::make_unique<Connection>(Servidor());
        m_admin->Open();
    }
    // Lower case, as the server keeps unquoted names; the run's process and a random part.
    const QString base = QStringLiteral("vb_%1_%2_%3")
                             .arg(name.toLower())
                             .arg(QCoreApplication::applicationPid())
                             .arg(QUuid::createUuid().toString(QUuid::Id128).left(6));
    m_admin->Execute(QStringLiteral("CREATE DATABASE ") + base);
    m_bases.push_back(base);
    return ComBase(Servidor(), base);
}

std::unique_ptr<Connection> BasesBench::Nova(const std::string &engine, const QString &name)
{
    auto db = std::make_unique<Connection>(NovaLigacao(engine, name));
    db->Open();
    return db;
}

QString BasesBench::Servidor()
{
    return qEnvironmentVariable("VORTA_BENCH_PG", qEnvironmentVariable("VORTA_TEST_PG"));
}

std::vector<std::string> BasesBench::Motores()
{
    std::vector<std::string> motores {"SQLite"};
    if (!Servidor().isEmpty())
        motores.push_back("PostgreSQL");
    return motores;
}

QString BasesBench::ComBase(const QString &ligacao, const QString &base)
{
    static const QRegularExpression re(QStringLiteral("(^|;)\\s*Database\\s*=[^;]*"),
                                       QRegularExpression::CaseInsensitiveOption);
    QString texto = ligacao;
    texto.replace(re, QStringLiteral("\\1Database=") + base);
    return texto;
}

std::vector<qint64> BasesBench::Tamanhos()
{
    const auto tamanho = [](const char *nome, qint64 normal) {
        return qEnvironmentVariableIsSet(nome) ? qEnvironmentVariable(nome).toLongLong() : normal;
    };
    return {tamanho("VORTA_BENCH_SMALL", 10000), tamanho("VORTA_BENCH_LARGE", 1000000)};
}

std::vector<qint64> BasesBench::TamanhosPlanta()
{
    std::vector<qint64> tamanhos;
    const QString pedidos = qEnvironmentVariable("VORTA_BENCH_PLANT_LINES", QStringLiteral("10000"));
    for (const QString &t : pedidos.split(QLatin1Char(','), Qt::SkipEmptyParts))
        tamanhos.push_back(t.trimmed().toLongLong());
    return tamanhos;
}

void BasesBench::Estatisticas(Connection &db)
{
    const QString modo = qEnvironmentVariable("VORTA_BENCH_ANALYZE");
    const bool postgres = cls2004MotorSQL::For(db).IsPostgreSQL();
    if (modo != QLatin1String("0")) {
        // The reshaping rewrote most rows: on a server of default settings the autovacuum
        // daemon comes within the minute and clears the old versions as it gathers the
        // statistics. Done here, so that no measurement races it; "analyze" gathers the
        // statistics alone, as a plant between the change and that pass.
        db.Execute(postgres && modo != QLatin1String("analyze") ? QStringLiteral("VACUUM ANALYZE")
                                                                 : QStringLiteral("ANALYZE"));
        if (!postgres || modo != QLatin1String("analyze"))
            return;
    }
    // The server's own pass would come at a moment of its choosing, in the middle of the
    // measurements: the tables keep these statistics and the old row versions throughout.
    if (!postgres)
        return;
    QStringList tabelas;
    for (Recordset r = db.Query(QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = 'public'"));
         !r.IsEOF(); r.MoveNext())
        tabelas << r.Text(0);
    for (const QString &t : tabelas)
        db.Execute(QStringLiteral("ALTER TABLE %1 SET (autovacuum_enabled = off)").arg(t));
}

bool BasesBench::MantemPasta(QTemporaryDir &dir)
{
    const bool manter = !qEnvironmentVariableIsEmpty("VORTA_BENCH_KEEP");
    dir.setAutoRemove(!manter);
    if (manter)
        std::fprintf(stderr, "kept: SQLite plants in %s\n", qPrintable(dir.path()));
    return manter;
}

void BasesBench::CriaTabelas(Connection &db, std::initializer_list<void (*)(SchemaCatalogue &)> partes)
{
    SchemaCatalogue catalogo;
    for (const auto parte : partes)
        parte(catalogo);
    catalogo.Create(db, cls2004MotorSQL::For(db));
}
