/*
 * Turns a listing script's placeholders into prompts and, once the operator has answered, back
 * into the final SQL. CriarCamposFiltro replaces configuration tokens, parses each placeholder
 * with its positions in the kept script, and makes one prompt per distinct type and label, filled
 * with its default. ConstruirSQLFinal walks the same placeholders in order, copies the text
 * between them, puts field, operator and the answer's literal in their place, then fills the
 * label-value tokens. Both positions and prompts refer to the script CriarCamposFiltro kept, so it
 * must run first.
 */
#include "FiltroListagem.h"

#include "cls2004ListaFazSQL.h"

#include "base/FormatoPadrao.h"
// The base routine ItemLista (an item of a ";" list text) shares its name with the list
// prompt's item; both are meant, so the warning that one hides the other is quietened here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#include "base/MV2004RotinasBase.h"
#pragma GCC diagnostic pop
#include "platform/system/Clock.h"

#include <QDateTime>

QString PromptFiltro::Tipo() const
{
    // The letter is compared upper-cased, so "d" and "D" both make a date prompt.
    const QString t = tipo.toUpper();
    if (t == QLatin1String("D") || t == QLatin1String("T") || t == QLatin1String("N") || t == QLatin1String("L"))
        return t;
    return {};
}

FiltroListagem::FiltroListagem(ContextoListagem contexto, const Cls2004ListaParSql *parametros,
                               RegionalSettings regional)
    : m_ctx(std::move(contexto))
    , m_parametros(parametros)
    , m_regional(std::move(regional))
{
}

QDate FiltroListagem::hoje() const
{
    return m_ctx.Hoje.isValid() ? m_ctx.Hoje : Clock::Today();
}

void FiltroListagem::CriarCamposFiltro(const QString &script)
{
    QString texto = script;
    cls2004ListaFazSQL(m_ctx).SubstituirConfiguracoes(texto);
    m_script = texto;
    m_campos.clear();
    m_prompts.clear();

    // The search starts at position 1, and each next search starts just past the previous closing
    // bracket.
    qsizetype inicio = 1, fim = 0;
    QString campo, tipo, etiqueta, valor, operador;
    while (cls2004ListaFazSQL::CalculaCampo(m_script, campo, tipo, etiqueta, valor, operador, inicio, fim)) {
        m_campos.append({tipo, campo, operador, etiqueta.trimmed(), valor, inicio, fim});
        inicio = fim + 1;
    }
    // Only a newly added prompt gets a default; a placeholder repeating an earlier type and label
    // shares that prompt and its first default.
    for (qint16 i = 1; i <= NumeroCampos(); ++i) {
        if (RegistarCampoFiltro(i))
            preencherDefeito(m_prompts.last());
    }
}

bool FiltroListagem::RegistarCampoFiltro(qint16 indice)
{
    if (ProcurarCampoFiltro(indice) > 0)
        return false;
    const CampoFiltro &c = m_campos.at(indice - 1);
    PromptFiltro p;
    p.tipo = c.tipo.trimmed();
    // Shown and proposed as written: a caption the script holds is given back.
    p.etiqueta = cls2004ListaFazSQL::ParaServidor(c.etiqueta);
    p.valor = cls2004ListaFazSQL::ParaServidor(c.valor.trimmed());
    m_prompts.append(p);
    return true;
}

qint16 FiltroListagem::ProcurarCampoFiltro(qint16 indice) const
{
    const CampoFiltro &c = m_campos.at(indice - 1);
    const QString tipo = c.tipo.trimmed();
    for (qsizetype n = 0; n < m_prompts.size(); ++n) {
        // The type is compared trimmed but not upper-cased, so "d" and "D" with the same label
        // make two prompts. The label is compared in the form ParaServidor gives, the form prompts
        // keep.
        if (m_prompts.at(n).tipo == tipo && m_prompts.at(n).etiqueta == cls2004ListaFazSQL::ParaServidor(c.etiqueta))
            return qint16(n + 1);
    }
    return 0;
}

void FiltroListagem::preencherDefeito(PromptFiltro &p) const
{
    // The default is resolved through the listing's parameters when there are any. The PMC test
    // and the list read the raw p.valor instead.
    const QString resolvido = m_parametros ? m_parametros->ParametroInterno(p.valor) : p.valor;
    const QString t = p.Tipo();
    if (t == QLatin1String("D")) {
        // PMC takes the average-cost lock date, with 1900-01-01 when the context's is blank, and
        // marks the prompt inactive.
        if (p.valor.toUpper() == QLatin1String("PMC")) {
            const QString pmc = m_ctx.PmcData.trimmed().isEmpty() ? QStringLiteral("1900-01-01") : m_ctx.PmcData;
            try {
                p.data = TextoParaData(pmc);
            } catch (...) {
                // An average-cost date that is no date: the earliest, as an unset one.
                p.data = QDate(1900, 1, 1);
            }
            p.ativo = false;
            return;
        }
        // A default that is no date (or a date beyond the calendar) shows today.
        try {
            // An empty default means today. A throw or an invalid date also ends in today just
            // below.
            p.data = resolvido.trimmed().isEmpty() ? hoje() : TextoParaData(resolvido);
        } catch (...) {
            // A default that is no date: today, just below.
            p.data = QDate();
        }
        if (!p.data.isValid())
            p.data = hoje();
    } else if (t == QLatin1String("T")) {
        p.texto = resolvido;
    } else if (t == QLatin1String("N")) {
        try {
            p.numero = TextoParaValor(resolvido).toDouble();
        } catch (...) {
            // A default that is no number: 0.
            p.numero = 0;
        }
    } else if (t == QLatin1String("L")) {
        p.itens = PreencherLista(p.valor);
        // The first item is selected when there is one; -1 marks an empty list, which the text
        // routines treat as no choice.
        p.selecionado = p.itens.isEmpty() ? -1 : 0;
    }
}

QString FiltroListagem::TextoMostrado(const PromptFiltro &p) const
{
    const QString t = p.Tipo();
    if (t == QLatin1String("D"))
        return FormatDateTime(p.data.startOfDay(), QStringLiteral("ddddd"), m_regional);
    if (t == QLatin1String("T"))
        return p.texto;
    if (t == QLatin1String("N"))
        return FormatNumber(p.numero, QString(), m_regional);
    if (t == QLatin1String("L"))
        return p.selecionado >= 0 && p.selecionado < p.itens.size() ? p.itens.at(p.selecionado).texto : QString();
    return {};
}

QString FiltroListagem::LiteralSQL(const PromptFiltro &p) const
{
    const QString t = p.Tipo();
    if (t == QLatin1String("D"))
        return DataSQL(p.data);
    if (t == QLatin1String("T"))
        return TextoSQL(p.texto);
    // Up to 15 significant digits with a "." mark whatever the regional settings; 2.5 gives "2.5".
    if (t == QLatin1String("N"))
        return QString::number(p.numero, 'g', 15);
    if (t == QLatin1String("L"))
        return ValorEtiqueta(p);
    return {};
}

QString FiltroListagem::ValorEtiqueta(const PromptFiltro &p) const
{
    const QString t = p.Tipo();
    if (t == QLatin1String("D"))
        return p.data.toString(QStringLiteral("yyyy-MM-dd"));
    if (t == QLatin1String("T"))
        return TextoComoGravado(p.texto);
    if (t == QLatin1String("N"))
        return TextoMostrado(p);
    if (t == QLatin1String("L"))
        return QString::number(p.selecionado >= 0 && p.selecionado < p.itens.size() ? p.itens.at(p.selecionado).numero
                                                                                    : 0);
    return {};
}

double FiltroListagem::LerNumero(const QString &texto) const
{
    // LerValorLocal reads the machine's marks; the prompts follow the settings they were given.
    const RegionalSettings antes = RegionalSettings::Current();
    // The process-wide settings are switched to this filter's only around the read, then put back.
    RegionalSettings::SetCurrent(m_regional);
    const double v = LerValorLocal(texto).toDouble();
    RegionalSettings::SetCurrent(antes);
    return v;
}

bool FiltroListagem::RegistarEtiquetaValor(const QString &etiqueta)
{
    // A linear search over first-seen labels; that order is the order in which the tokens are
    // filled.
    for (const auto &[nome, valor] : std::as_const(m_etiquetas)) {
        if (nome == etiqueta)
            return true;
    }
    m_etiquetas.append({etiqueta, QString()});
    return false;
}

QString FiltroListagem::ConstruirSQLFinal(QString &script, QString &resumo)
{
    resumo.clear();
    m_etiquetas.clear();
    // With no placeholders the script comes back untouched and the summary stays empty.
    if (m_campos.isEmpty())
        return script;

    QString saida;
    qsizetype pos = 1;
    for (qint16 i = 1; i <= NumeroCampos(); ++i) {
        const CampoFiltro &c = m_campos.at(i - 1);
        // Copies the text from the end of the previous placeholder up to this one's "[". With pos
        // 1 and inicio 10 that is mid(0, 9), nine characters.
        saida += script.mid(pos - 1, c.inicio - pos);
        // Field Data and operator >= give "Data >= ", followed by the answer when the prompt has
        // an input.
        saida += c.campo + QLatin1Char(' ') + c.operador + QLatin1Char(' ');
        const qint16 n = ProcurarCampoFiltro(i);
        if (n > 0 && Prompt(n).TemControlo()) {
            const PromptFiltro &p = Prompt(n);
            // Only the first placeholder with a given label adds to the summary and sets the
            // label's value; later ones still get their own literal.
            if (!RegistarEtiquetaValor(c.etiqueta)) {
                resumo += p.etiqueta + QLatin1Char('[') + TextoMostrado(p) + QLatin1String("] ");
                m_etiquetas.last().second = cls2004ListaFazSQL::ValorNoScript(ValorEtiqueta(p));
            }
            // The answer is a value of the script: it never opens a command or a marker.
            saida += cls2004ListaFazSQL::ValorNoScript(LiteralSQL(p));
        }
        pos = c.fim + 1;
    }
    // Appends whatever text follows the last placeholder.
    if (pos <= script.size())
        saida += script.mid(pos - 1);
    // Tokens are filled only after the whole SQL is built, so a token before its placeholder in
    // the script is filled too.
    for (const auto &[nome, valor] : std::as_const(m_etiquetas))
        cls2004ListaFazSQL::InsereValorCmdSQL(saida, nome, valor);
    return saida;
}

qint16 FiltroListagem::PosicaoAnterior(qint16 atual, qint16 total)
{
    if (total <= 0)
        return 0;
    // Wraps backwards: with total 4, atual 1, 0 or 5 gives 4, and atual 3 gives 2.
    return atual <= 1 || atual > total ? total : qint16(atual - 1);
}

qint16 FiltroListagem::PosicaoSeguinte(qint16 atual, qint16 total)
{
    if (total <= 0)
        return 0;
    // Wraps forwards: with total 4, atual 0, 4 or 5 gives 1, and atual 2 gives 3.
    return atual >= total || atual < 0 ? qint16(1) : qint16(atual + 1);
}
