#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Connection;
class SchemaCatalogue;

// The databases a benchmark compares side by side, and the settings every benchmark reads
// alike. SQLite lives in files of the run's folder; PostgreSQL runs when VORTA_BENCH_PG
// (else VORTA_TEST_PG) holds an administrator's connection string to a server where
// databases may be created. Every PostgreSQL database made here carries a name of its own
// run, so that two runs side by side (a build of before and one of after) never meet, and
// goes when the BasesBench that made it goes: runs leave nothing behind on the server
// (VORTA_BENCH_KEEP keeps them and names them, for a look at the query plans).
class BasesBench
{
public:
    // Makes nothing yet: databases come from Nova / NovaLigacao, in `folder`.
    explicit BasesBench(const QString &folder);
    // One database of each engine at once, listed by Ligacoes().
    explicit BasesBench(const QTemporaryDir &dir);
    ~BasesBench();
    BasesBench(const BasesBench &) = delete;
    BasesBench &operator=(const BasesBench &) = delete;

    // Engine name and connection text of the databases made by the second constructor,
    // SQLite first.
    const std::vector<std::pair<std::string, QString>> &Ligacoes() const { return m_ligacoes; }

    // The connection text of a new, empty database of `engine` ("SQLite" or "PostgreSQL")
    // named after `name`: the SQLite file is made (an older one of that name removed).
    QString NovaLigacao(const std::string &engine, const QString &name);
    // The same database, open. The caller closes it before this object goes.
    std::unique_ptr<Connection> Nova(const std::string &engine, const QString &name);

    // The PostgreSQL server's administrator connection: VORTA_BENCH_PG, else VORTA_TEST_PG;
    // empty when neither is set.
    static QString Servidor();
    // The engines of the run, SQLite first; PostgreSQL only with a server.
    static std::vector<std::string> Motores();
    // `ligacao` with its database replaced by `base`.
    static QString ComBase(const QString &ligacao, const QString &base);
    // The two plant sizes in piece lines: VORTA_BENCH_SMALL (10000), VORTA_BENCH_LARGE
    // (1000000), in that order.
    static std::vector<qint64> Tamanhos();
    // VORTA_BENCH_PLANT_LINES, comma-separated (default 10000), in the order given.
    static std::vector<qint64> TamanhosPlanta();
    // Brings the planner's statistics up to the plant as the benchmark left it (ANALYZE),
    // unless VORTA_BENCH_ANALYZE is 0: the plant is then measured with the statistics its
    // bulk load left, before the benchmark reshaped it (a plant whose tables changed since
    // the server last looked at them).
    static void Estatisticas(Connection &db);
    // With VORTA_BENCH_KEEP set, `dir` (the run's SQLite plants) stays after the run and is
    // named, for a look at the query plans; answers whether it stays.
    static bool MantemPasta(QTemporaryDir &dir);
    // The tables of the catalogue parts on `db`, rendered for its engine.
    static void CriaTabelas(Connection &db, std::initializer_list<void (*)(SchemaCatalogue &)> partes);

private:
    QString m_pasta;
    std::vector<std::pair<std::string, QString>> m_ligacoes;
    std::unique_ptr<Connection> m_admin;
    std::vector<QString> m_bases;
};
