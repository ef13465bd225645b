/*
 * Builds the pieces the stock posting routines put into their statements: texts and dates as
 * literals or as bound values, lists of placeholders, accumulator assignments, rounded
 * comparisons, the average-cost formula with its guard, and the last-valued-purchase query. A
 * Frase carries statement text together with its bound values, and joining two Frases appends
 * both, so placeholders and values stay in step. Executa and Consulta hand a finished Frase to the
 * connection. A FiguraPMC lets a caller replace each cost column with an expression of its own.
 */
#include "clsMoveStockSql.h"

#include "base/MV2004RotinasBase.h"
#include "config/Tarvo2004Rotinas.h"
#include "platform/db/Connection.h"
#include "platform/system/Clock.h"

#include <QDate>

namespace StockSql {

// The leading comma lets these assignments follow an opening SET assignment. Example:
// Mais("QtStock", "?") gives ", QtStock = QtStock + ?".
QString Mais(const char *coluna, const QString &valor)
{
    const QString c = QString::fromLatin1(coluna);
    return QStringLiteral(", ") + c + QStringLiteral(" = ") + c + QStringLiteral(" + ") + valor;
}

QString Menos(const char *coluna, const QString &valor)
{
    const QString c = QString::fromLatin1(coluna);
    return QStringLiteral(", ") + c + QStringLiteral(" = ") + c + QStringLiteral(" - ") + valor;
}

QString Texto(const QString &t)
{
    return TextoSQL(t);
}

QString Hoje()
{
    return DataSQL(Clock::Today());
}

QVariant TextoLigado(const QString &t)
{
    // A null text is stored as the empty text its literal was, never as NULL.
    QString texto = t.isNull() ? QStringLiteral("") : t;
    texto.replace(u'\'', QChar(0x00B4));
    return texto;
}

QVariant HojeLigado()
{
    const QDate hoje = Clock::Today();
    // An invalid date from the clock falls back to 1899-12-30, so a value is always bound.
    return (hoje.isValid() ? hoje : QDate(1899, 12, 30)).toString(QStringLiteral("yyyy-MM-dd"));
}

QString Marcas(int n)
{
    QString s;
    // Example: n = 3 gives "?, ?, ?". An n of 0 or less gives an empty text.
    for (int i = 0; i < n; ++i)
        s += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    return s;
}

QString UltimaCompraValorizada(int n)
{
    // The product and the kind filter before grouping, so only the product's purchases are
    // read (the join keeps kind 1 alone: the other kinds' latest dates were never used).
    return QStringLiteral("SELECT L.IDP AS IdProduto, M.PvpMov FROM ( SELECT MAX(MM.IdMov) AS X, MM.IdProduto AS IDP "
                          "FROM ( SELECT MAX(DATAMOV) AS Y, TIPOOPMOV AS TPX, IDPRODUTO AS IDP FROM ") +
        TbMovimento + QStringLiteral(" WHERE IdDocValMov > 0 AND TipoOpMov = 1 AND IdProduto IN ( ") + Marcas(n) +
        QStringLiteral(" ) GROUP BY TipoOPMov, IdProduto ) AS R INNER JOIN ") + TbMovimento +
        QStringLiteral(" AS MM ON ( R.Y = MM.DataMov AND R.TPX = MM.TipoOpMov AND R.IDP = MM.IdProduto ) WHERE "
                       "MM.TipoOpMov = 1 GROUP BY MM.TipoOpMov, MM.IdProduto ) AS L INNER JOIN ") +
        TbMovimento + QStringLiteral(" AS M ON L.X = M.IdMov");
}

Frase MaisLigado(const char *coluna, const QVariant &valor)
{
    return {Mais(coluna, QStringLiteral("?")), {valor}};
}

Frase MenosLigado(const char *coluna, const QVariant &valor)
{
    return {Menos(coluna, QStringLiteral("?")), {valor}};
}

Frase PeloMenosLigado(std::initializer_list<const char *> colunas, const QVariant &valor)
{
    Frase g;
    // Each column receives its own copy of the value, so two columns bind it twice, in the order
    // the columns are listed.
    for (const char *c : colunas)
        g += Frase {QStringLiteral(" AND ") + R4(QString::fromLatin1(c)) + QStringLiteral(" >= ?"), {valor}};
    return g;
}

namespace {

Frase figura(const FiguraPMC &f, const char *coluna)
{
    const QString c = QString::fromLatin1(coluna);
    // Without a FiguraPMC the piece is just the column name, with no bound values.
    return f ? f(c) : Frase {c};
}

// "QtAcIniPMC + QtAcCompPMC - QtPorValProduto", over the figures given.
Frase quantidadePMC(const FiguraPMC &f)
{
    return figura(f, "QtAcIniPMC") + Frase {QStringLiteral(" + ")} + figura(f, "QtAcCompPMC") +
        Frase {QStringLiteral(" - ")} + figura(f, "QtPorValProduto");
}

} // namespace

Frase FormulaPMC(const FiguraPMC &f)
{
    // "1.0 *" keeps the division decimal on engines that store whole figures as integers.
    return Frase {QStringLiteral("1.0 * ( ")} + figura(f, "ValAcIniPMC") + Frase {QStringLiteral(" + ")} +
        figura(f, "ValAcCompPMC") + Frase {QStringLiteral(" ) / ( ")} + quantidadePMC(f) + Frase {QStringLiteral(" )")};
}

Frase GuardaPMC(const FiguraPMC &f)
{
    // This is true only when the quantity FormulaPMC divides by, rounded to 4 decimals, is
    // nonzero. Example: a quantity of 0.00004 rounds to 0, so the guard is false.
    return Frase {QStringLiteral("ROUND(")} + quantidadePMC(f) + Frase {QStringLiteral(", 4) <> 0")};
}

int Executa(Connection &db, const Frase &f)
{
    return db.Execute(f.sql, f.v);
}

Recordset Consulta(Connection &db, const Frase &f)
{
    return db.Query(f.sql, f.v);
}

cls2004MotorSQL Motor(const Connection &db)
{
    return cls2004MotorSQL::For(db);
}

} // namespace StockSql
