#pragma once

#include "Cls2004ListaParSql.h"
#include "ContextoListagem.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

class Connection;

// Progress of the command blocks, which a screen turns into its progress bar. Raised
// synchronously on the caller's thread.
class ProgressoComandos
{
public:
    virtual ~ProgressoComandos();
    // Once, before the first command, with the number of blocks.
    virtual void OnOpenBarra(qint32 &blocos) = 0;
    // Once per block, before it runs; the step is always 1.
    virtual void OnGoBarra(qint32 &passo) = 0;
    // Once, when the commands are over or abandoned.
    virtual void OnCloseBarra() = 0;
};

// The listing script processor: reads the script language of the stored listings
// (configuration tokens, placeholders, label tokens, comments, the filter token, command
// blocks and the final SELECT), names the script's temporary tables, runs its command
// blocks on the caller's connection and drops the tables afterwards.
//
// The text operations are pure: they read only the context and the parameter list. The
// commands run on the connection the caller gives, inside no transaction of their own;
// inside a caller's transaction each command sits behind a savepoint, so that a failing
// one (a DROP of a missing table above all) never aborts the caller's work on PostgreSQL.
// Failures are shown through the Prompter (the error box); the processor never throws
// out of ProcessarComandos, DropTables or InicializaSequencia, but for a lost connection
// (DbError::IsConnectionLost), which goes on to the caller's lost-connection path.
// User-interface thread only.
class cls2004ListaFazSQL
{
public:
    explicit cls2004ListaFazSQL(ContextoListagem contexto = {});

    // The run's parameter list, owned by the caller; null falls back as documented.
    const Cls2004ListaParSql *ListaParametros = nullptr;
    // Receives the progress events; may be null.
    ProgressoComandos *Progresso = nullptr;

    QString MeuNome() const { return m_meuNome; }
    void setMeuNome(const QString &v) { m_meuNome = v; }
    // Entry n of the name list; "" outside it.
    QString NomeTabela(qint32 n) const;
    qint32 NumeroTabelas() const { return m_numeroTabelas; }
    // True when a command other than a DROP failed in the last ProcessarComandos.
    bool Erros() const { return m_erros; }
    // Sequence-numbered temporary-table names instead of the operator's code.
    bool Uso() const { return m_uso; }
    void setUso(bool v) { m_uso = v; }
    qint32 NumeroSequencia() const { return m_sequencia; }
    const ContextoListagem &Contexto() const { return m_ctx; }

    // Drops every named table and view; never fails.
    void DropTables(Connection &db);
    // Empties the name list.
    void InicializarX();
    // Takes the listing sequence number (once) when Uso is set, on the given connection.
    void InicializaSequencia(Connection &db);
    // Takes over another processor's names.
    void CopiaTabelas(const cls2004ListaFazSQL &outro);

    // --- The language (pure text operations) --------------------------------------------

    // Replaces every configuration token; the variable receives the new text, also returned.
    // A caption that names a later token ("Ano #ANO#") has it replaced by that later step; a
    // token of an earlier step stays as written. The caption then stands as a value
    // (ValorNoScript), its apostrophes as acute accents (TextoComoGravado), as every text
    // value of a script.
    QString SubstituirConfiguracoes(QString &script) const;
    // The next placeholder from `inicio` (1-based; receives the position of its "[!", 0
    // when none). True when a complete placeholder of an accepted type was read; `fim`
    // then holds the position of its closing "]".
    static bool CalculaCampo(const QString &script, QString &campo, QString &tipo, QString &etiqueta, QString &valor,
                             QString &operador, qsizetype &inicio, qsizetype &fim);
    // Every placeholder turned into SQL from the parameter list, without asking anyone, and
    // the label tokens filled. Throws RuntimeError when there is no parameter list.
    QString ProcessarSQLFiltro(const QString &script) const;
    // Replaces every "{label}" of the text by the trimmed value, cleaned as a literal's text
    // (CleanExternalText); text inserted is not searched again.
    static void InsereValorCmdSQL(QString &texto, const QString &etiqueta, const QString &valor);
    static QString RetiraComentarios(const QString &texto);
    // The final SELECT, with "[$$]" replaced by the list's filter (or "1=0").
    QString RetiraComandosSQL(const QString &script) const;
    // The number of complete command blocks.
    static qint32 ContaComandos(const QString &script);
    // The command text of a block: what stands between "#[" and "]#", less the whitespace
    // (only whitespace) right before "]#".
    static QString TextoComando(const QString &entre);

    // A value (an answer, a parameter, a configuration caption, a label's value) as it
    // stands in a script: the characters that open the language's markers ("#" of a command
    // block, "*" of a comment, "[" of a placeholder, table marker or filter token, the braces
    // of a placeholder's default and of a label token) are held
    // in private-use stand-ins, so that a value never opens a command block, a comment or a
    // marker: the listing's own text alone says what runs. ParaServidor gives the value back
    // as a command or the final SELECT leaves the script. The value carries what a literal
    // carries (CleanExternalText: no NUL or stray control character, no lone surrogate).
    static QString ValorNoScript(const QString &valor);
    // A piece of a script as the server receives it: every value as it was given. So too a
    // placeholder's label and default, which may hold captions, before they are shown or used.
    static QString ParaServidor(const QString &texto);

    // The SQL value and the value kept for label tokens of a placeholder of the type,
    // resolved through the parameter list; both as they stand in a script (ValorNoScript).
    // False for a type outside the language.
    bool ValorPlaceholder(const QString &tipo, const QString &valor, QString &sql, QString &guardado) const;

    // --- The command runner ---------------------------------------------------------------

    // Names the temporary tables, replaces the link token, drops the old tables and runs the
    // command blocks. The script comes back with markers and link token replaced, comments
    // kept. TERMINAR drops the tables this run made.
    void ProcessarComandos(QString &script, Connection &db);

    // The temporary-table name of number n: "Z_TEMP_" + the operator code (only letters,
    // digits and "_" kept) or the sequence number, "_" and n.
    QString NomeTemporario(qint32 n) const;

private:
    // Replaces the markers and link token; throws on a malformed marker.
    void nomearTabelas(QString &script);
    bool correrComando(const QString &comando, Connection &db);
    void executar(Connection &db, const QString &sql);
    // Runs a data-shaping command that writes row by row (see the .cpp).
    void comandoDeEscrita(Connection &db, const std::function<void()> &comando);
    // Called from a data-shaping command's handler: tells its failure, or hands it on while
    // the command is tried in one transaction and when it is a lost connection.
    void falhaDoComando(const QString &mensagem);

    // The data-shaping commands (cls2004ListaFazSQLComandos.cpp).
    void ProcessarRepeticao(const QString &sql, const QString &tabela, Connection &db);
    void ProcessarProducao(QString &comando, Connection &db);
    void ProcessarRecursos(QString &comando, Connection &db);
    void ProcessarNumeracao(const QString &sql, const QString &argumentos, Connection &db);
    void ProcessarPlano(const QString &comando, Connection &db);
    void ProcessarDescritivo(const QString &sql, const QString &tabela, Connection &db);
    void ProcessarSeqDatas(const QString &comando, Connection &db);

public:
    // The period text of PLANO: one day "dd MMM" (with the year when outside the reference
    // year), a range "d a d MMM" or "d MMM a d MMM" (with years when they differ).
    static QString TextoPeriodo(const QDate &inicio, const QDate &fim, qint32 anoReferencia);

private:
    ContextoListagem m_ctx;
    QString m_meuNome;
    QStringList m_nomes; // entry 0 unused
    qint32 m_numeroTabelas = 0;
    bool m_uso = false;
    bool m_erros = false;
    bool m_emEnsaio = false;
    qint32 m_sequencia = 0;
};
