#pragma once

#include "Cls2004ListaParSql.h"
#include "ContextoListagem.h"
#include "PromptLista.h"

#include "base/RegionalSettings.h"

#include <QDate>
#include <QList>
#include <QString>

// One placeholder "[!t!field:oper:label{value}]" of a listing script, as CalculaCampo reads
// it; the positions are 1-based on the script text the prompts were built from.
struct CampoFiltro
{
    QString tipo;
    QString campo;
    QString operador;
    QString etiqueta; // trimmed
    QString valor;
    // Positions are not cut to 16 bits: a long script keeps every placeholder.
    qsizetype inicio = 0; // the "[" of "[!"
    qsizetype fim = 0; // the closing "]"
};

// One prompt: a distinct pair (type letter, label) and the operator's current answer.
// Only the member of its kind (by the upper-case letter) is read.
struct PromptFiltro
{
    QString tipo; // trimmed, as written
    QString etiqueta; // trimmed
    QString valor; // trimmed default, or the list definition of an L prompt

    QDate data; // D
    bool ativo = true; // D: false for the average-cost lock date ("PMC")
    QString texto; // T
    double numero = 0; // N
    QList<ItemLista> itens; // L
    qsizetype selecionado = -1; // L: index into itens, -1 when the list is empty

    // The upper-case type letter; "" when it has no input (letters other than D, T, N, L).
    QString Tipo() const;
    bool TemControlo() const { return !Tipo().isEmpty(); }
};

// The prompts of a listing script and the final SQL built from the operator's answers.
// The listing run window and the text-listing print screen show these prompts; the widgets
// only read and write the answers kept here, so that the SQL is built (and tested) without
// them.
//
// Answers reach the SQL only as literals: a date as 'yyyy-MM-dd', a text through TextoSQL,
// a number in the C locale, a list item as its number. A placeholder of any other type
// letter receives its field and operator only. Values of "{label}" tokens of a text prompt
// carry its apostrophes as "´", like the literal routines, so that an answer cannot end a
// quoted text of the script. Answers and label values stand in the final SQL as values of
// the script (cls2004ListaFazSQL::ValorNoScript): none of them opens a command block, a
// comment or a marker; the processor gives them back whole as they leave for the server.
//
// Regional texts (the summary's dates and numbers) follow the RegionalSettings given.
// Not thread-safe; a value object of the window that owns it.
class FiltroListagem
{
public:
    explicit FiltroListagem(ContextoListagem contexto = {}, const Cls2004ListaParSql *parametros = nullptr,
                            RegionalSettings regional = RegionalSettings::Current());

    // Replaces the configuration tokens of the script, finds its placeholders (up to the
    // first that is not complete) and builds one prompt per distinct (type letter, label),
    // each with its resolved default. May throw RuntimeError from the configuration tokens.
    void CriarCamposFiltro(const QString &script);
    // Adds the pair of placeholder `indice` (1-based) to the prompts; false when present.
    bool RegistarCampoFiltro(qint16 indice);
    // The prompt (1-based) whose letter and label equal those of placeholder `indice`; 0 when
    // none.
    qint16 ProcurarCampoFiltro(qint16 indice) const;
    // The final SQL of the script with the current answers; `resumo` receives the parameter
    // summary ("Label[shown value] " for each label met first). The script is the text
    // CriarCamposFiltro kept (Script()); positions refer to it.
    QString ConstruirSQLFinal(QString &script, QString &resumo);
    // True when the label is already in the label-value list; otherwise appends it.
    bool RegistarEtiquetaValor(const QString &etiqueta);

    // The script after the configuration tokens were replaced.
    QString Script() const { return m_script; }
    const QList<CampoFiltro> &Campos() const { return m_campos; }
    qint16 NumeroCampos() const { return qint16(m_campos.size()); }
    qint16 NumeroPrompts() const { return qint16(m_prompts.size()); }
    // Prompt n, 1-based; the answers are changed through it.
    PromptFiltro &Prompt(qint16 n) { return m_prompts[n - 1]; }
    const PromptFiltro &Prompt(qint16 n) const { return m_prompts[n - 1]; }

    // The texts of an answer: what the summary shows, the SQL literal and the value of the
    // "{label}" tokens. Empty for a prompt without an input.
    QString TextoMostrado(const PromptFiltro &p) const;
    QString LiteralSQL(const PromptFiltro &p) const;
    QString ValorEtiqueta(const PromptFiltro &p) const;
    // A number typed with the regional marks; 0 when unreadable.
    double LerNumero(const QString &texto) const;

    // The focus order of n prompts and `extra` controls after them: the position before or
    // after `atual` (0 means none yet), wrapping at both ends.
    static qint16 PosicaoAnterior(qint16 atual, qint16 total);
    static qint16 PosicaoSeguinte(qint16 atual, qint16 total);

private:
    void preencherDefeito(PromptFiltro &p) const;
    QDate hoje() const;

    ContextoListagem m_ctx;
    const Cls2004ListaParSql *m_parametros;
    RegionalSettings m_regional;
    QString m_script;
    QList<CampoFiltro> m_campos;
    QList<PromptFiltro> m_prompts;
    QList<std::pair<QString, QString>> m_etiquetas;
};
