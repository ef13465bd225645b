#include "cls2004ListaFazSQL.h"

#include "ExecucaoProtegida.h"

#include "base/LeadingNumber.h"
#include "base/MV2004RotinasBase.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "base/Prompter.h"
#include "base/cls2004MotorSQL.h"
#include "config/ConfigBase.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ExternalText.h"
#include "platform/db/Savepoint.h"
#include "platform/db/Transaction.h"
#include "platform/system/Clock.h"
#include "platform/system/RuntimeError.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Table numbers stay within what a script can sensibly hold; a larger number is refused
// plainly instead of growing the name list without bound.
constexpr qint32 MaxTabelas = 32767;

const QString MarcaF = QStringLiteral("[[F]");

// A value's "#", "*", "[", braces (and the escape itself) stand in a script as the escape and
// a private-use follower, none of which the language reads.
constexpr char16_t Escape = 0xE000;
constexpr std::pair<char16_t, char16_t> Substitutos[] = {{u'#', 0xE001},   {u'*', 0xE002}, {u'[', 0xE003},
                                                         {Escape, 0xE004}, {u'{', 0xE005}, {u'}', 0xE006}};

} // namespace

ProgressoComandos::~ProgressoComandos() = default;

cls2004ListaFazSQL::cls2004ListaFazSQL(ContextoListagem contexto)
    : m_ctx(std::move(contexto))
{
    InicializarX();
}

QString cls2004ListaFazSQL::NomeTabela(qint32 n) const
{
    if (n < 0 || n >= m_nomes.size())
        return QString();
    return m_nomes.at(n);
}

void cls2004ListaFazSQL::InicializarX()
{
    m_nomes = QStringList {QString()};
    m_numeroTabelas = 0;
}

void cls2004ListaFazSQL::CopiaTabelas(const cls2004ListaFazSQL &outro)
{
    m_nomes = outro.m_nomes;
    m_numeroTabelas = outro.m_numeroTabelas;
}

void cls2004ListaFazSQL::InicializaSequencia(Connection &db)
{
    if (!m_uso) {
        m_sequencia = 0;
        return;
    }
    if (m_sequencia != 0)
        return;
    try {
        m_sequencia = ConfigBase::NumSeqMapa(db);
    } catch (...) {
        if (InFlightErrorIsConnectionLost())
            throw;
        Prompter::Current().TouchMessage(QStringLiteral("Número sequêncial da Listagem incorrecto.\r"
                                                        "Contacte o seu revendedor ou os n/ serviços técnicos."),
                                         16, QStringLiteral("Emissão de Mapas"));
        m_sequencia = 0;
    }
}

QString cls2004ListaFazSQL::NomeTemporario(qint32 n) const
{
    QString dono;
    if (m_uso) {
        dono = QString::number(m_sequencia);
    } else {
        // The operator code reaches SQL as part of an identifier: only plain characters.
        for (const QChar c : m_ctx.CodigoOperador.trimmed()) {
            if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_'))
                dono += c;
        }
    }
    return QStringLiteral("Z_TEMP_") + dono + QLatin1Char('_') + QString::number(n);
}

// --- The language ---------------------------------------------------------------------------

QString cls2004ListaFazSQL::ValorNoScript(const QString &texto)
{
    // What any literal carries: a NUL cut the statement short on both engines, and half of a
    // surrogate pair ended the quoted text around the value on SQLite.
    const QString valor = CleanExternalText(texto);
    QString saida;
    saida.reserve(valor.size());
    for (const QChar c : valor) {
        bool trocado = false;
        for (const auto &[original, seguinte] : Substitutos) {
            if (c.unicode() == original) {
                saida += QChar(Escape);
                saida += QChar(seguinte);
                trocado = true;
                break;
            }
        }
        if (!trocado)
            saida += c;
    }
    return saida;
}

QString cls2004ListaFazSQL::ParaServidor(const QString &texto)
{
    if (!texto.contains(QChar(Escape)))
        return texto;
    QString saida;
    saida.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c.unicode() == Escape && i + 1 < texto.size()) {
            const char16_t seguinte = texto.at(i + 1).unicode();
            const auto *s = std::find_if(std::begin(Substitutos), std::end(Substitutos),
                                         [seguinte](const auto &p) { return p.second == seguinte; });
            if (s != std::end(Substitutos)) {
                saida += QChar(s->first);
                ++i;
                continue;
            }
        }
        saida += c;
    }
    return saida;
}

QString cls2004ListaFazSQL::SubstituirConfiguracoes(QString &script) const
{
    const cls2004ListaCfg &cfg = m_ctx.Cfg;
    // The tokens in the order of their replacement, each with its value as configured.
    QList<std::pair<QString, QString>> passos;
    for (int i = 1; i <= 5; ++i)
        passos.append({QStringLiteral("#ProdutoST%1#").arg(i), cfg.ProdutoSt(i == 5 ? 4 : i)});
    for (int i = 1; i <= 5; ++i)
        passos.append({QStringLiteral("#ClienteST%1#").arg(i), cfg.ClienteSt(i)});
    for (int i = 1; i <= 5; ++i)
        passos.append({QStringLiteral("#FornecedorST%1#").arg(i), cfg.ClienteSt(i)});
    passos.append({QStringLiteral("#Pvp1#"), cfg.Pvp1()});
    passos.append({QStringLiteral("#Pvp2#"), cfg.Pvp2()});
    passos.append({QStringLiteral("#Pvp3#"), cfg.Pvp3()});
    passos.append({QStringLiteral("#Pvp4#"), cfg.Pvp4()});
    passos.append({QStringLiteral("#DecFV#"), QString::number(cfg.DecimaisVendas())});
    passos.append({QStringLiteral("#DecPVP#"), QString::number(cfg.DecimaisPvp())});
    passos.append({QStringLiteral("#ANO#"), cfg.AnoActual()});
    const qint64 ano = static_cast<qint64>(LeadingNumber(cfg.AnoActual()));
    for (int i = 1; i <= 9; ++i)
        passos.append({QStringLiteral("#ANO-%1#").arg(i), QString::number(ano - i)});
    passos.append({QStringLiteral("#MES#"), cfg.MesActual()});

    for (qsizetype k = 0; k < passos.size(); ++k) {
        if (!script.contains(passos.at(k).first))
            continue;
        // The captions are the administrator's configuration, and one may name a later token
        // ("Ano #ANO#"): the later steps replace it in the caption as they would in the
        // script, and a token of an earlier step stays as written. The whole caption then
        // stands as a value, with its apostrophes as acute accents as the ERP stores texts:
        // nothing of it ends the script's quoted text or opens a marker, and the script's
        // own text around it never joins it into a token.
        QString legenda = passos.at(k).second;
        for (qsizetype j = k + 1; j < passos.size() && legenda.contains(QLatin1Char('#')); ++j)
            legenda.replace(passos.at(j).first, passos.at(j).second);
        script.replace(passos.at(k).first, ValorNoScript(TextoComoGravado(legenda)));
    }
    return script;
}

bool cls2004ListaFazSQL::CalculaCampo(const QString &script, QString &campo, QString &tipo, QString &etiqueta,
                                      QString &valor, QString &operador, qsizetype &inicio, qsizetype &fim)
{
    tipo = QStringLiteral("-");
    valor.clear();
    operador.clear();
    fim = 0;
    const qsizetype de = std::max<qsizetype>(inicio, 1) - 1;
    const qsizetype abre = de > script.size() ? -1 : script.indexOf(QLatin1String("[!"), de);
    inicio = abre + 1;
    if (abre < 0) {
        campo.clear();
        return false;
    }
    // "[", "!", the type letter, "!": 0-based abre .. abre + 3.
    if (abre + 3 >= script.size() || script.at(abre + 3) != QLatin1Char('!') ||
        script.at(abre + 2) == QLatin1Char('F')) {
        campo.clear();
        return false;
    }
    tipo = script.at(abre + 2);
    if (tipo == QLatin1String("0")) {
        campo.clear();
        return false;
    }
    const qsizetype dp1 = script.indexOf(QLatin1Char(':'), abre + 4);
    if (dp1 < 0) {
        campo.clear();
        return false;
    }
    campo = script.mid(abre + 4, dp1 - abre - 4);
    const qsizetype dp2 = script.indexOf(QLatin1Char(':'), dp1 + 1);
    if (dp2 < 0)
        return false;
    operador = script.mid(dp1 + 1, dp2 - dp1 - 1);
    const qsizetype chave = script.indexOf(QLatin1Char('{'), dp2 + 1);
    if (chave < 0)
        return false;
    etiqueta = script.mid(dp2 + 1, chave - dp2 - 1);
    const qsizetype fecho = script.indexOf(QLatin1String("}]"), chave + 1);
    if (fecho < 0)
        return false;
    valor = script.mid(chave + 1, fecho - chave - 1);
    fim = fecho + 2; // 1-based position of the "]"
    return true;
}

bool cls2004ListaFazSQL::ValorPlaceholder(const QString &tipo, const QString &valor, QString &sql,
                                          QString &guardado) const
{
    const QString t = tipo.toUpper();
    // The value as written in the script, with its configuration tokens whether or not the
    // captions went in before (the SQL editor fills the placeholders first), and captions
    // given back (it is held again below).
    QString escrito = valor;
    SubstituirConfiguracoes(escrito);
    escrito = ParaServidor(escrito);
    const auto resolvido = [this, &escrito] {
        return ListaParametros ? ListaParametros->ParametroInterno(escrito) : escrito;
    };
    if (t == QLatin1String("D")) {
        QDate data;
        if (escrito.trimmed().isEmpty())
            data = m_ctx.Hoje.isValid() ? m_ctx.Hoje : Clock::Today();
        else if (escrito.trimmed().toUpper() == QLatin1String("PMC"))
            data = TextoParaData(m_ctx.PmcData);
        else
            data = TextoParaData(resolvido());
        if (!data.isValid())
            data = m_ctx.Hoje.isValid() ? m_ctx.Hoje : Clock::Today();
        sql = DataSQL(data);
        // The label receives the date as read, never the raw answer.
        guardado = data.toString(QStringLiteral("yyyy-MM-dd"));
        return true;
    }
    if (t == QLatin1String("T")) {
        const QString texto = TextoComoGravado(resolvido());
        sql = ValorNoScript(TextoSQL(texto));
        guardado = ValorNoScript(texto);
        return true;
    }
    if (t == QLatin1String("N")) {
        // Read as a number and written in the C locale: only a number reaches the SQL.
        const QString r = resolvido();
        const Currency v = r.trimmed().isEmpty() ? Currency() : TextoParaValor(r);
        sql = v.ToString();
        guardado = sql;
        return true;
    }
    if (t == QLatin1String("L")) {
        sql = guardado = QStringLiteral("0");
        return true;
    }
    if (t == QLatin1String("O")) {
        guardado = ValorNoScript(resolvido());
        sql = guardado.trimmed();
        return true;
    }
    sql.clear();
    guardado.clear();
    return false;
}

QString cls2004ListaFazSQL::ProcessarSQLFiltro(const QString &script) const
{
    if (!ListaParametros)
        throw RuntimeError(91, QStringLiteral("Object variable or With block variable not set"));
    QString saida;
    qsizetype pos = 1;
    QList<std::pair<QString, QString>> etiquetas;
    for (;;) {
        QString campo, tipo, etiqueta, valor, operador;
        qsizetype inicio = pos, fim = 0;
        if (!CalculaCampo(script, campo, tipo, etiqueta, valor, operador, inicio, fim)) {
            if (pos <= script.size())
                saida += script.mid(pos - 1);
            for (const auto &[nome, v] : etiquetas)
                InsereValorCmdSQL(saida, nome, v);
            return saida;
        }
        saida += script.mid(pos - 1, inicio - pos);
        saida += campo + QLatin1Char(' ') + operador + QLatin1Char(' ');
        QString sql, guardado;
        if (ValorPlaceholder(tipo, valor, sql, guardado)) {
            saida += sql;
            etiquetas.append({etiqueta, guardado});
        }
        pos = fim + 1;
    }
}

void cls2004ListaFazSQL::InsereValorCmdSQL(QString &texto, const QString &etiqueta, const QString &valor)
{
    if (etiqueta.trimmed().isEmpty())
        return;
    // QString::replace never searches the text it has just put in, so a value that holds
    // its own token cannot make this loop. The value mostly stands in a quoted text ('{A}'):
    // it carries what a literal carries (no NUL, which cut the statement short).
    texto.replace(QLatin1Char('{') + etiqueta.trimmed() + QLatin1Char('}'), CleanExternalText(valor).trimmed());
}

QString cls2004ListaFazSQL::RetiraComentarios(const QString &texto)
{
    QString t = texto;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype abre = t.indexOf(QLatin1String("/*"), pos);
        if (abre < 0)
            return t;
        const qsizetype fecha = t.indexOf(QLatin1String("*/"), abre + 2);
        if (fecha < 0)
            return texto;
        t.remove(abre, fecha + 2 - abre);
        pos = abre;
    }
}

QString cls2004ListaFazSQL::RetiraComandosSQL(const QString &script) const
{
    const QString t = RetiraComentarios(script);
    qsizetype inicio = 0, pos = 0;
    for (;;) {
        const qsizetype abre = t.indexOf(QLatin1String("#["), pos);
        if (abre < 0)
            break;
        const qsizetype fecha = t.indexOf(QLatin1String("]#"), abre + 2);
        if (fecha < 0) {
            inicio = 0;
            break;
        }
        inicio = pos = fecha + 2;
    }
    QString final = t.mid(inicio);
    // The filter goes in held like a value, so that giving the values back leaves it as the
    // caller wrote it.
    if (ListaParametros)
        final.replace(QLatin1String("[$$]"), ValorNoScript(ListaParametros->SQLFiltro()));
    final.replace(QLatin1String("[$$]"), QLatin1String("1=0"));
    return ParaServidor(final);
}

qint32 cls2004ListaFazSQL::ContaComandos(const QString &script)
{
    qint32 n = 0;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype abre = script.indexOf(QLatin1String("#["), pos);
        if (abre < 0)
            return n;
        const qsizetype fecha = script.indexOf(QLatin1String("]#"), abre + 2);
        if (fecha < 0)
            return n;
        ++n;
        pos = fecha + 2;
    }
}

QString cls2004ListaFazSQL::TextoComando(const QString &entre)
{
    // The line break that ends a command goes; a character of the command never does.
    qsizetype n = entre.size();
    while (n > 0 && entre.at(n - 1).isSpace())
        --n;
    return entre.left(n);
}

// --- The runner -----------------------------------------------------------------------------

void cls2004ListaFazSQL::nomearTabelas(QString &script)
{
    qsizetype pos = 0;
    for (;;) {
        const qsizetype marca = script.toUpper().indexOf(MarcaF, pos);
        if (marca < 0)
            break;
        const qsizetype fecha = script.indexOf(QLatin1String("]]"), marca + 4);
        if (fecha < 0)
            throw RuntimeError(5, QStringLiteral("Marca de tabela temporária sem \"]]\"."));
        const double lido = LeadingNumber(script.mid(marca + 4, fecha - marca - 4));
        if (!(lido >= 0.5) || lido > MaxTabelas)
            throw RuntimeError(5, QStringLiteral("Número de tabela temporária inválido."));
        const qint32 n = RoundedInteger<qint32>(lido);
        if (n > m_numeroTabelas) {
            while (m_nomes.size() <= n)
                m_nomes.append(QString());
            m_numeroTabelas = n;
            m_nomes[n] = NomeTemporario(n);
        } else if (m_nomes.at(n).trimmed().isEmpty()) {
            m_nomes[n] = NomeTemporario(n);
        }
        const QString numero = QString::number(n) + QLatin1String("]]");
        script.replace(QLatin1String("[[f]") + numero, m_nomes.at(n));
        script.replace(MarcaF + numero, m_nomes.at(n));
        // A marker not written in its plain form stays; step over it.
        if (script.mid(marca, 4).toUpper() == MarcaF)
            pos = marca + 4;
        else
            pos = marca;
    }
    // The accounting database's name is the ERP's data like the captions: it names a database
    // in the SQL and never opens a command block, a comment or a marker.
    script.replace(QLatin1String("[[CTB]]"), ValorNoScript(m_ctx.LigacaoCTB));
    script.replace(QLatin1String("[[ctb]]"), ValorNoScript(m_ctx.LigacaoCTB));
}

void cls2004ListaFazSQL::executar(Connection &db, const QString &sql)
{
    ExecutarProtegido(db, sql);
}

void cls2004ListaFazSQL::DropTables(Connection &db)
{
    const cls2004MotorSQL dialecto = cls2004MotorSQL::For(db);
    for (qint32 n = 1; n <= m_numeroTabelas && n < m_nomes.size(); ++n) {
        const QString nome = m_nomes.at(n).trimmed();
        if (nome.isEmpty())
            continue;
        // IF EXISTS keeps a missing table from failing; a table of the name that is a view
        // (or the reverse) still fails, behind its own savepoint.
        for (const QString &sql : {dialecto.DropTableIfExists(nome), dialecto.DropViewIfExists(nome)}) {
            try {
                executar(db, sql);
            } catch (...) {
                // The drop of the other kind fails behind its savepoint: nothing to tell.
            }
        }
    }
}

namespace {

// Where the keyword END of a REPEAT, NUMERA or GETENC stands: the first END after the target
// that is a word of its own, so that a name holding the letters (the table of user VENDAS,
// Z_TEMP_VENDAS_1) does not cut the command; -1 when there is none.
qsizetype posicaoEnd(const QString &comando)
{
    const auto deNome = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    qsizetype i = 6;
    while (i < comando.size() && comando.at(i).isSpace())
        ++i;
    while (i < comando.size() && !comando.at(i).isSpace())
        ++i;
    for (qsizetype e = comando.indexOf(QLatin1String("END"), i); e >= 0;
         e = comando.indexOf(QLatin1String("END"), e + 1)) {
        if (!deNome(comando.at(e - 1)) && (e + 3 >= comando.size() || !deNome(comando.at(e + 3))))
            return e;
    }
    return -1;
}

} // namespace

// A data-shaping command writes its rows one by one; outside a caller's transaction they go
// in one of their own, so the engine commits once per command, not once per row. What a
// command wrote before its own failure stays in the database, on every engine: PostgreSQL
// aborts the whole transaction at the failure, so a command that fails in it is rolled back
// and run once more with each statement committing on its own, up to the same failure,
// which is the one the operator is told of.
void cls2004ListaFazSQL::comandoDeEscrita(Connection &db, const std::function<void()> &comando)
{
    if (db.InTransaction()) {
        comando();
        return;
    }
    try {
        Transaction t(db);
        m_emEnsaio = true;
        comando();
        m_emEnsaio = false;
        t.Commit();
        return;
    } catch (...) {
        // Failed in one transaction: run again below statement by statement, which tells the failure.
        m_emEnsaio = false;
        if (InFlightErrorIsConnectionLost())
            throw;
    }
    comando();
}

void cls2004ListaFazSQL::falhaDoComando(const QString &mensagem)
{
    if (m_emEnsaio || InFlightErrorIsConnectionLost())
        throw;
    MostraErro(mensagem, 0);
}

bool cls2004ListaFazSQL::correrComando(const QString &comando, Connection &db)
{
    try {
        const QString k6 = comando.left(6).trimmed();
        if (k6 == QLatin1String("REPEAT") || k6 == QLatin1String("GETENC") || k6 == QLatin1String("NUMERA")) {
            const qsizetype end = posicaoEnd(comando);
            if (end < 0) {
                MostraErro(QStringLiteral("Comando de Repetição Inválido"), 0, 0, QString());
                return true;
            }
            const QString argumentos = comando.mid(6, end - 6).trimmed();
            const QString sql = comando.mid(end + 3);
            comandoDeEscrita(db, [&] {
                if (k6 == QLatin1String("REPEAT"))
                    ProcessarRepeticao(sql, argumentos, db);
                else if (k6 == QLatin1String("GETENC"))
                    ProcessarDescritivo(sql, argumentos, db);
                else
                    ProcessarNumeracao(sql, argumentos, db);
            });
            return true;
        }
        const QString k8 = comando.left(8).trimmed().toUpper();
        const QString k5 = comando.left(5).trimmed().toUpper();
        QString copia = comando;
        if (k8 == QStringLiteral("PRODUÇÃO"))
            ProcessarProducao(copia, db);
        else if (k8 == QLatin1String("RECURSOS"))
            ProcessarRecursos(copia, db);
        else if (k5 == QLatin1String("PLANO"))
            comandoDeEscrita(db, [&] { ProcessarPlano(comando, db); });
        else if (k5 == QLatin1String("SEQDT"))
            comandoDeEscrita(db, [&] { ProcessarSeqDatas(comando, db); });
        else
            executar(db, comando);
        return true;
    } catch (...) {
        // A lost connection is no failed command: it goes on to the main loop's restart.
        if (InFlightErrorIsConnectionLost())
            throw;
        if (comando.trimmed().toUpper().startsWith(QLatin1String("DROP")))
            return true;
        m_erros = true;
        return !MostraErro(comando, 1);
    }
}

void cls2004ListaFazSQL::ProcessarComandos(QString &script, Connection &db)
{
    m_erros = false;
    try {
        nomearTabelas(script);
        DropTables(db);
    } catch (...) {
        m_erros = true;
        if (MostraErro(QString(), 1)) {
            script.clear();
            DropTables(db);
            return;
        }
    }
    const QString copia = script;
    qint32 blocos = ContaComandos(script);
    if (Progresso)
        Progresso->OnOpenBarra(blocos);
    const QString t = RetiraComentarios(script);
    qsizetype pos = 0;
    for (;;) {
        const qsizetype abre = t.indexOf(QLatin1String("#["), pos);
        if (abre < 0)
            break;
        pos = abre + 2;
        const qsizetype fecha = t.indexOf(QLatin1String("]#"), pos);
        if (fecha < 0)
            break;
        qint32 passo = 1;
        if (Progresso)
            Progresso->OnGoBarra(passo);
        const QString comando = ParaServidor(RetiraComentarios(TextoComando(t.mid(pos, fecha - pos))));
        if (!correrComando(comando, db)) {
            // Abandoned: what the run made so far must not stay behind.
            DropTables(db);
            break;
        }
        pos = fecha + 2;
    }
    if (Progresso)
        Progresso->OnCloseBarra();
    script = copia;
}
