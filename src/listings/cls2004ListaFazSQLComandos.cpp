// The data-shaping commands of the script processor: REPEAT, NUMERA, GETENC, PLANO, SEQDT,
// PRODUÇÃO and RECURSOS.
#include "cls2004ListaCalNec.h"
#include "cls2004ListaFazSQL.h"

#include "base/LeadingNumber.h"
#include "base/MV2004RotinasBase.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/system/RuntimeError.h"
#include "base/RegionalSettings.h"

#include <QDateTime>
#include <QLocale>

namespace {

// The leading number of the text (LeadingNumber), rounded to a qint32; every command here reads
// its counts, ids and group numbers from result text this way.
qint32 numero(const QString &texto)
{
    return RoundedInteger<qint32>(LeadingNumber(texto));
}

// Line breaks become spaces, the first five characters are dropped and the rest is split on spaces
// with empty pieces skipped, so a run of blanks counts as one separator.
QStringList palavras(const QString &comando)
{
    QString t = comando;
    t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t.mid(5).trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// A moment as the ERP stores it: "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", or a date.
QDateTime momento(const QVariant &valor)
{
    if (valor.typeId() == QMetaType::QDateTime)
        return valor.toDateTime();
    const QString t = valor.toString().trimmed();
    for (const char *formato :
         {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd HH:mm:ss.zzz"}) {
        // Each format is tried in turn and the first valid parse wins; the text is first cut to
        // the format's length plus two characters and trimmed, and fromString must then match the
        // whole cut text.
        const QDateTime d = QDateTime::fromString(t.left(int(qstrlen(formato)) + 2).trimmed(), QLatin1String(formato));
        if (d.isValid())
            return d;
    }
    // When no format matches, TextoParaData reads the text as a date, taken at midnight.
    return QDateTime(TextoParaData(t), QTime(0, 0));
}

QDateTime somaIntervalo(const QDateTime &d, const QString &codigo, qint64 passo)
{
    // Codes are case-insensitive: yyyy adds years, q three months per step, m months, y, d and w
    // days, ww seven days per step, h hours, n minutes, s seconds. Any other code throws, which
    // the caller's handler turns into the command's failure.
    const QString c = codigo.toLower();
    if (c == QLatin1String("yyyy"))
        return d.addYears(int(passo));
    if (c == QLatin1String("q"))
        return d.addMonths(int(passo * 3));
    if (c == QLatin1String("m"))
        return d.addMonths(int(passo));
    if (c == QLatin1String("y") || c == QLatin1String("d") || c == QLatin1String("w"))
        return d.addDays(passo);
    if (c == QLatin1String("ww"))
        return d.addDays(passo * 7);
    if (c == QLatin1String("h"))
        return d.addSecs(passo * 3600);
    if (c == QLatin1String("n"))
        return d.addSecs(passo * 60);
    if (c == QLatin1String("s"))
        return d.addSecs(passo);
    throw RuntimeError(RuntimeError::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"));
}

} // namespace

void cls2004ListaFazSQL::ProcessarRepeticao(const QString &sql, const QString &tabela, Connection &db)
{
    // The first three columns are key, quantity and copy count; each row is inserted copy-count
    // times into the same-named columns, copies numbered from 1. Example: ("A", 5, 3) gives (A, 5,
    // 1), (A, 5, 2), (A, 5, 3); a count of 0 or less inserts nothing. Any failure, fewer than
    // three columns included, goes to falhaDoComando.
    try {
        Recordset rs = db.Query(sql);
        const QStringList nomes = rs.FieldNames();
        if (nomes.size() < 3)
            throw RuntimeError(3265, QStringLiteral("Item cannot be found in the collection."));
        const QString insert = QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" ( ") + nomes.at(0) +
            QStringLiteral(", ") + nomes.at(1) + QStringLiteral(", ") + nomes.at(2) +
            QStringLiteral(" ) VALUES ( ?, ?, ? )");
        for (; !rs.IsEOF(); rs.MoveNext()) {
            const QString chave = rs.Text(0).trimmed();
            const qint32 quantia = numero(rs.Text(1));
            const qint16 copias = RoundedInteger<qint16>(LeadingNumber(rs.Text(2)));
            for (qint32 i = 1; i <= copias; ++i)
                db.Execute(insert, {TextoComoGravado(chave), quantia, i});
        }
    } catch (...) {
        falhaDoComando(QStringLiteral("Falha ao processar repetição."));
    }
}

void cls2004ListaFazSQL::ProcessarNumeracao(const QString &sql, const QString &argumentos, Connection &db)
{
    try {
        const qsizetype branco = argumentos.indexOf(QLatin1Char(' '));
        const QString tabela = (branco < 0 ? argumentos : argumentos.left(branco)).trimmed();
        // The table name comes before the first space and the lines per page after it; with no
        // space the page length is 0.
        const qint32 linhasPagina = branco < 0 ? 0 : RoundedInteger<qint16>(LeadingNumber(argumentos.mid(branco)));
        Recordset rs = db.Query(sql);
        if (rs.IsEOF())
            return;
        const QStringList nomes = rs.FieldNames();
        // Columns are read by position: 0 group, 1 row id, 2 page column, 3 line column. An empty
        // result has already returned.
        if (nomes.size() < 4)
            throw RuntimeError(3265, QStringLiteral("Item cannot be found in the collection."));
        const QString insert = QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" ( ") + nomes.at(0) +
            QStringLiteral(", ") + nomes.at(2) + QStringLiteral(", ") + nomes.at(3) +
            QStringLiteral(" ) VALUES ( ?, ?, ? )");
        const QString update = QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET ") + nomes.at(2) +
            QStringLiteral(" = ?, ") + nomes.at(3) + QStringLiteral(" = ? WHERE ") + nomes.at(1) +
            QStringLiteral(" = ?");
        qint32 anterior = 0, linha = 0, pagina = 1;
        // Pads the group's last page with rows carrying only group, page and line number, from the
        // next free line to the page length.
        const auto preencher = [&](qint32 grupo) {
            for (qint32 i = linha + 1; i <= linhasPagina; ++i)
                db.Execute(insert, {grupo, pagina, i});
        };
        // A group is a run of consecutive rows, with 0 meaning none seen yet. Example, 3 lines per
        // page, group 7 of four rows: pages and lines (1,1), (1,2), (1,3), (2,1), then padding
        // inserts (7,2,2) and (7,2,3).
        for (; !rs.IsEOF(); rs.MoveNext()) {
            const qint32 g = numero(rs.Text(nomes.at(0)));
            if (anterior != 0 && g != anterior) {
                preencher(anterior);
                pagina = 1;
                linha = 0;
            }
            anterior = g;
            ++linha;
            const qint32 id = numero(rs.Text(nomes.at(1)));
            if (linha > linhasPagina) {
                ++pagina;
                linha = 1;
            }
            db.Execute(update, {pagina, linha, id});
        }
        preencher(anterior);
    } catch (...) {
        falhaDoComando(QStringLiteral("Falha ao processar numeração."));
    }
}

void cls2004ListaFazSQL::ProcessarDescritivo(const QString &sql, const QString &tabela, Connection &db)
{
    // ultima holds the last SQL sent, so the failure message names the statement that failed.
    QString ultima = sql;
    try {
        Recordset rs = db.Query(sql);
        const QString insert =
            QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (IDLINHA, DESCRITIVO ) VALUES ( ?, ? )");
        qint32 actual = -1;
        bool temActual = false;
        QString texto;
        const auto escrever = [&] {
            ultima = insert;
            db.Execute(insert, {actual, TextoComoGravado(texto.left(1000))});
        };
        for (; !rs.IsEOF(); rs.MoveNext()) {
            const qint32 linha = numero(rs.Text(QStringLiteral("IdLinha")));
            const qint32 produto = numero(rs.Text(QStringLiteral("IdProduto")));
            const QString descritivo = rs.Text(QStringLiteral("Descritivo"));
            // A row with product 0 and a non-blank description extends the open line, joined by
            // CRLF. Any other row writes the open line (text cut to 1000 characters) and opens a
            // new one only when its product is above 0; that row's own description is dropped.
            // Example: (10,5,""), (11,0,"Azul"), (12,0,"M"), (13,6,"") writes 10 with Azul CRLF M,
            // and 13 with "".
            if (produto == 0 && !descritivo.trimmed().isEmpty() && temActual) {
                if (!texto.isEmpty())
                    texto += QStringLiteral("\r\n");
                texto += descritivo;
                continue;
            }
            if (temActual)
                escrever();
            temActual = produto > 0;
            actual = linha;
            texto.clear();
        }
        if (temActual)
            escrever();
    } catch (...) {
        falhaDoComando(QStringLiteral("Descritivo Encomenda/Comando SQL:") + ultima);
    }
}

QString cls2004ListaFazSQL::TextoPeriodo(const QDate &inicio, const QDate &fim, qint32 anoReferencia)
{
    // The month's name in the terminal's language, whatever the machine's.
    const QLocale local = RegionalSettings::Current().Locale();
    const auto f = [&local](const QDate &d, const char *formato) { return local.toString(d, QLatin1String(formato)); };
    // Only an end more than one day after the start makes a range; otherwise only the end date is
    // written. Example in the reference year: 3 to 7 March gives "3 a 7" and the short month name;
    // 3 to 4 March gives "04" and the month.
    if (inicio.daysTo(fim) > 1) {
        const bool mesmoMes = inicio.month() == fim.month();
        // Years go on both ends when the end lies outside the reference year or in another year
        // than the start.
        if (fim.year() != anoReferencia || fim.year() != inicio.year()) {
            return (mesmoMes ? QString::number(inicio.day()) : f(inicio, "d MMM yyyy")) + QStringLiteral(" a ") +
                f(fim, "d MMM yyyy");
        }
        return (mesmoMes ? QString::number(inicio.day()) : f(inicio, "d MMM")) + QStringLiteral(" a ") +
            f(fim, "d MMM");
    }
    if (inicio.year() == anoReferencia && fim.year() == anoReferencia)
        return f(fim, "dd MMM");
    return f(fim, "dd MMM yyyy");
}

void cls2004ListaFazSQL::ProcessarPlano(const QString &comando, Connection &db)
{
    try {
        // Six arguments: target table, its key column, the column to fill, source table, group
        // column and date column; any other count returns doing nothing.
        const QStringList w = palavras(comando);
        if (w.size() != 6)
            return;
        const QString &alvo = w.at(0), &chave = w.at(1), &coluna = w.at(2), &origem = w.at(3), &grupoCol = w.at(4),
                      &dataCol = w.at(5);
        Recordset rs = db.Query(QStringLiteral("SELECT * FROM ") + origem + QStringLiteral(" ORDER BY ") + grupoCol +
                                QStringLiteral(", ") + dataCol);
        if (rs.IsEOF())
            return;
        const QString update = QStringLiteral("UPDATE ") + alvo + QStringLiteral(" SET ") + coluna +
            QStringLiteral(" = ? WHERE ") + chave + QStringLiteral(" = ?");
        // grupo 0 means no group yet; a group's reference year is the year of its first date.
        qint32 grupo = 0, anoRef = 0;
        QDate inicio, fim;
        QString texto;
        const auto fechar = [&] {
            if (!texto.isEmpty())
                texto += QStringLiteral(", ");
            texto += TextoPeriodo(inicio, fim, anoRef);
        };
        const auto escrever = [&] { db.Execute(update, {TextoComoGravado(texto), grupo}); };
        for (; !rs.IsEOF(); rs.MoveNext()) {
            const qint32 g = numero(rs.Text(grupoCol));
            const QDate d = TextoParaData(rs.Text(dataCol));
            // A new group closes and writes the previous group's text, then starts over from this
            // date.
            if (g != grupo) {
                if (grupo != 0) {
                    fechar();
                    escrever();
                }
                inicio = fim = d;
                anoRef = d.year();
                texto.clear();
                grupo = g;
            }
            // A gap of more than one day closes the period. Example: 3, 4, 5 and 9 March of one
            // group give "3 a 5, 09" with month names.
            if (fim.daysTo(d) > 1) {
                fechar();
                inicio = d;
            }
            fim = d;
        }
        // The result was not empty, so a group is still open and is written here.
        fechar();
        escrever();
    } catch (...) {
        falhaDoComando(QStringLiteral("Falha ao processar PLANO."));
    }
}

void cls2004ListaFazSQL::ProcessarSeqDatas(const QString &comando, Connection &db)
{
    try {
        const QStringList w = palavras(comando);
        // Four arguments: source table, interval code, step count and target table; any other
        // count returns doing nothing.
        if (w.size() != 4)
            return;
        const QString &origem = w.at(0), &codigo = w.at(1), &alvo = w.at(3);
        const qint64 passo = RoundedInteger<qint32>(LeadingNumber(w.at(2)));
        Recordset rs =
            db.Query(QStringLiteral("SELECT * FROM ") + origem + QStringLiteral(" ORDER BY ID, Tipo, ref, DtHrDia "));
        if (rs.IsEOF())
            return;
        const QString c = codigo.toUpper();
        // The code, upper-cased, sets the text of the written ends: S to seconds, M to minutes, D
        // to the date; any other code writes both ends as an empty QString.
        const QString formato = c == QLatin1String("S") ? QStringLiteral("yyyy-MM-dd HH:mm:ss")
            : c == QLatin1String("M")                   ? QStringLiteral("yyyy-MM-dd HH:mm")
            : c == QLatin1String("D")                   ? QStringLiteral("yyyy-MM-dd")
                                                        : QString();
        const QString insert = QStringLiteral("INSERT INTO ") + alvo +
            QStringLiteral(" (DtBegin, DtEnd, Ref, Tipo, Id ) VALUES ( ?, ?, ?, ?, ? )");
        QDateTime inicio, anterior;
        qint32 tipoAnt = 0, idAnt = 0, refAnt = 0;
        const auto escrever = [&] {
            const QString a = formato.isEmpty() ? QString() : inicio.toString(formato);
            const QString b = formato.isEmpty() ? QString() : anterior.toString(formato);
            db.Execute(insert, {a, b, refAnt, tipoAnt, idAnt});
        };
        bool primeiro = true;
        for (; !rs.IsEOF(); rs.MoveNext()) {
            const QDateTime m = momento(rs.Value(QStringLiteral("DtHrDia")));
            const qint32 tipo = numero(rs.Text(QStringLiteral("Tipo")));
            const qint32 id = numero(rs.Text(QStringLiteral("ID")));
            const qint32 ref = numero(rs.Text(QStringLiteral("Ref")));
            if (primeiro) {
                inicio = m;
                primeiro = false;
            } else {
                // A moment extends the range when it is no later than the previous one plus the
                // step and ID, Tipo and Ref are unchanged; otherwise the range is written.
                // Example, code S, step 3600: 10:00:00, 11:00:00, 13:00:00 give 10:00:00–11:00:00
                // and 13:00:00–13:00:00.
                const QDateTime seguinte = somaIntervalo(anterior, codigo, passo);
                if (seguinte < m || id != idAnt || tipo != tipoAnt || ref != refAnt) {
                    escrever();
                    inicio = m;
                }
            }
            anterior = m;
            tipoAnt = tipo;
            idAnt = id;
            refAnt = ref;
        }
        escrever();
    } catch (...) {
        falhaDoComando(QStringLiteral("Falha ao processar SEQ.DATAS."));
    }
}

void cls2004ListaFazSQL::ProcessarProducao(QString &comando, Connection &db)
{
    // After the first eight characters of the trimmed command: type, code between apostrophes,
    // number and table, comma-separated. A missing comma returns quietly; a code without two
    // apostrophes throws, and with no handler here the throw leaves the method.
    const QString t = comando.trimmed().mid(8);
    const qsizetype v1 = t.indexOf(QLatin1Char(','));
    if (v1 < 0)
        return;
    const qint16 tipo = RoundedInteger<qint16>(LeadingNumber(t.left(v1).trimmed()));
    const QString resto = t.mid(v1 + 1);
    const qsizetype v2 = resto.indexOf(QLatin1Char(','));
    if (v2 < 0)
        return;
    const qsizetype a1 = resto.indexOf(QLatin1Char('\''));
    const qsizetype a2 = a1 < 0 ? -1 : resto.indexOf(QLatin1Char('\''), a1 + 1);
    if (a2 < 0)
        throw RuntimeError(RuntimeError::InvalidProcedureCall, QStringLiteral("Código sem apóstrofos."));
    const QString codigo = resto.mid(a1 + 1, a2 - a1 - 1).trimmed();
    const QString resto2 = resto.mid(v2 + 1);
    const qsizetype v3 = resto2.indexOf(QLatin1Char(','));
    if (v3 < 0)
        return;
    const qint32 num = numero(resto2.left(v3).trimmed());
    QString tabela = resto2.mid(v3 + 1).trimmed();
    cls2004ListaCalNec calculo(db, m_ctx);
    // A calculation that could not be made (a root not found, a composition that contains
    // itself) is the command's failure: the runner sets Erros and tells the operator why.
    if (!calculo.ChamadaListador(tipo, codigo, num, tabela))
        throw RuntimeError(RuntimeError::InvalidProcedureCall, calculo.MsgErro());
}

void cls2004ListaFazSQL::ProcessarRecursos(QString &comando, Connection &db)
{
    // After the first eight characters of the trimmed command: table, quantity (TextoParaValor)
    // and reference, comma-separated; a missing comma returns doing nothing.
    const QString t = comando.trimmed().mid(8);
    const qsizetype v1 = t.indexOf(QLatin1Char(','));
    if (v1 < 0)
        return;
    QString tabela = t.left(v1).trimmed();
    const QString resto = t.mid(v1 + 1);
    const qsizetype v2 = resto.indexOf(QLatin1Char(','));
    if (v2 < 0)
        return;
    const Currency quantidade = TextoParaValor(resto.left(v2).trimmed());
    const QString referencia = resto.mid(v2 + 1).trimmed();
    cls2004ListaCalNec calculo(db, m_ctx);
    // As with PRODUÇÃO, a summary that could not be made whole is the command's failure: the
    // runner sets Erros and tells the operator why. A database failure the summary has
    // already shown is not shown twice.
    if (calculo.CriarResumoNecessidades(referencia, quantidade, tabela))
        return;
    if (!calculo.ErroMostrado())
        throw RuntimeError(RuntimeError::InvalidProcedureCall, calculo.MsgErro());
    // An already shown failure throws nothing, so the failure flag is set here.
    m_erros = true;
}
