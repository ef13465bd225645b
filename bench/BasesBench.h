#pragma once

#include "platform/db/Connection.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// The databases a benchmark compares side by side: SQLite in a file of the run's folder,
// and PostgreSQL in a database of its own when VORTA_BENCH_PG (or VORTA_TEST_PG) names a
// server. The PostgreSQL database goes when the run ends, so runs leave nothing behind.
class BasesBench
{
public:
    explicit BasesBench(const QTemporaryDir &dir)
    {
        m_ligacoes.emplace_back("SQLite",
                                QStringLiteral("Driver=SQLite3;Database=") + dir.filePath(QStringLiteral("bench.db")));
        const QString pg = qEnvironmentVariable("VORTA_BENCH_PG", qEnvironmentVariable("VORTA_TEST_PG"));
        if (pg.isEmpty())
            return;
        m_admin = std::make_unique<Connection>(pg);
        m_admin->Open();
        m_base = QStringLiteral("vb_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
        m_admin->Execute(QStringLiteral("CREATE DATABASE ") + m_base);
        QString ligacao = pg;
        ligacao.replace(QRegularExpression(QStringLiteral("Database=[^;]*")), QStringLiteral("Database=") + m_base);
        m_ligacoes.emplace_back("PostgreSQL", ligacao);
    }
    ~BasesBench()
    {
        if (!m_admin)
            return;
        try {
            m_admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS ") + m_base);
        } catch (...) {
            // A database still in use stays; the next cleaning of the server takes it.
        }
    }
    BasesBench(const BasesBench &) = delete;
    BasesBench &operator=(const BasesBench &) = delete;

    // Engine name and connection text, SQLite first.
    const std::vector<std::pair<std::string, QString>> &Ligacoes() const { return m_ligacoes; }

private:
    std::vector<std::pair<std::string, QString>> m_ligacoes;
    std::unique_ptr<Connection> m_admin;
    QString m_base;
};
