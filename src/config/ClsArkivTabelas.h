#pragma once

#include <QString>

class Connection;
class cls2004MotorSQL;

// The names under which the document store's tables are reached.
//
// The store is a second database. With `BD` empty every name is the plain base name (the
// store's tables live in the database of the connection). With `BD` set, a name reaches
// the store from a connection on the ERP database, in the dialect's form of a name in
// another database: "BD..Table" on SQL Server, "BD.Table" on SQLite (the store's file
// attached under the alias BD, see LigaArkiv) and on PostgreSQL (a schema named BD).
//
// Reading a table name with a `BD` that is not a plain name ([A-Za-z0-9_]) throws
// RuntimeError (number 5): a name from the configuration never reaches SQL unchecked. With
// `BD` set the base name is checked the same way.
class ClsArkivTabelas
{
public:
    // Uses the run's dialect (MotorSQL) unless another is given (not owned; must outlive
    // this object).
    explicit ClsArkivTabelas(const cls2004MotorSQL *motor = nullptr);

    void setMotor(const cls2004MotorSQL *motor) { m_motor = motor; }

    QString BD() const { return m_bd; }
    void setBD(const QString &v) { m_bd = v; }

    QString Desenhos() const { return nome(m_desenhos); }
    void setDesenhos(const QString &v) { m_desenhos = v; }
    QString ViewPermi() const { return nome(m_viewPermi); }
    void setViewPermi(const QString &v) { m_viewPermi = v; }
    QString Entidade() const { return nome(m_entidade); }
    void setEntidade(const QString &v) { m_entidade = v; }
    QString Processo() const { return nome(m_processo); }
    void setProcesso(const QString &v) { m_processo = v; }
    QString Atalho() const { return nome(m_atalho); }
    void setAtalho(const QString &v) { m_atalho = v; }
    QString Ligacoes() const { return nome(m_ligacoes); }
    void setLigacoes(const QString &v) { m_ligacoes = v; }
    QString Separador() const { return nome(m_separador); }
    void setSeparador(const QString &v) { m_separador = v; }
    QString Modelo() const { return nome(m_modelo); }
    void setModelo(const QString &v) { m_modelo = v; }
    QString Anexo() const { return nome(m_anexo); }
    void setAnexo(const QString &v) { m_anexo = v; }
    QString Versao() const { return nome(m_versao); }
    void setVersao(const QString &v) { m_versao = v; }
    QString Permissoes() const { return nome(m_permissoes); }
    void setPermissoes(const QString &v) { m_permissoes = v; }
    QString Arquivo() const { return nome(m_arquivo); }
    void setArquivo(const QString &v) { m_arquivo = v; }
    QString User() const { return nome(m_user); }
    void setUser(const QString &v) { m_user = v; }
    QString UserLista() const { return nome(m_userLista); }
    void setUserLista(const QString &v) { m_userLista = v; }
    QString Grupo() const { return nome(m_grupo); }
    void setGrupo(const QString &v) { m_grupo = v; }
    QString GrupoUser() const { return nome(m_grupoUser); }
    void setGrupoUser(const QString &v) { m_grupoUser = v; }
    QString Class() const { return nome(m_class); }
    void setClass(const QString &v) { m_class = v; }
    QString Pasta() const { return nome(m_pasta); }
    void setPasta(const QString &v) { m_pasta = v; }
    QString Config() const { return nome(QStringLiteral("Config")); }
    QString ConfigBase() const { return nome(QStringLiteral("ConfigBase")); }
    QString ConfigParam() const { return nome(QStringLiteral("ConfigParam")); }
    // The store's table of long parameters; not a property of the store's name list, but
    // in the store's database all the same.
    QString ConfigBIG() const { return nome(QStringLiteral("ConfigBIG")); }

    // Any table of the store by its base name.
    QString Nome(const QString &baseName) const { return nome(baseName); }

    // Makes the store named `bd` reachable from `db` by the names above: on SQLite
    // attaches the store's file (StoreFile) under the alias `bd` unless it is attached
    // already; on PostgreSQL and SQL Server there is nothing to do. An empty `bd` does
    // nothing. Must not run inside a transaction (SQLite refuses ATTACH there).
    // With `create` false a missing store file is refused instead of made empty; with
    // `create` true the file (SQLite) or the schema (PostgreSQL) is made when missing.
    // Throws RuntimeError for a `bd` that is not a plain name or a missing file, DbError
    // when the database refuses.
    static void LigaArkiv(Connection &db, const QString &bd, bool create = false);
    // Whether the store named `bd` (the connection's own database when empty) holds the
    // table: a catalogue query, so it never provokes a failure. Throws RuntimeError for
    // names that are not plain, DbError when the query fails.
    static bool ExisteTabela(Connection &db, const cls2004MotorSQL &motor, const QString &bd, const QString &tabela);
    // The file of the store named `bd` on SQLite: "<bd>.db" beside the ERP database file.
    static QString StoreFile(const Connection &db, const QString &bd);

private:
    QString nome(const QString &base) const;

    const cls2004MotorSQL *m_motor;
    QString m_bd;
    QString m_desenhos = QStringLiteral("ArkivLinha");
    QString m_viewPermi = QStringLiteral("ArkivViewPermi");
    QString m_entidade = QStringLiteral("ArkivEntidade");
    QString m_processo = QStringLiteral("ArkivProcesso");
    QString m_atalho = QStringLiteral("ArkivAtalho");
    QString m_ligacoes = QStringLiteral("ArkivLiga");
    QString m_separador = QStringLiteral("ArkivSP");
    QString m_modelo = QStringLiteral("ArkivModelo");
    QString m_anexo = QStringLiteral("ArkivAnexo");
    QString m_versao = QStringLiteral("ArkivVersao");
    QString m_permissoes = QStringLiteral("ArkivPermi");
    QString m_arquivo = QStringLiteral("Arkiv");
    QString m_user = QStringLiteral("Users");
    QString m_userLista = QStringLiteral("UserLista");
    QString m_grupo = QStringLiteral("ArkivGrupo");
    QString m_grupoUser = QStringLiteral("ArkivGrpUsr");
    QString m_class = QStringLiteral("ArkivClass");
    QString m_pasta = QStringLiteral("ArkivPasta");
};

// The run's one instance, created on first use; start-up sets its BD from ConfigBase.BDArkiv
// when document management is on.
ClsArkivTabelas &ArkivTabelas();
