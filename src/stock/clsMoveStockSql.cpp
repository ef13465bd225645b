#include "clsMoveStockSql.h"

#include "base/MV2004RotinasBase.h"
#include "platform/db/Connection.h"
#include "platform/system/Clock.h"

#include <QDate>

namespace StockSql {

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
    return (hoje.isValid() ? hoje : QDate(1899, 12, 30)).toString(QStringLiteral("yyyy-MM-dd"));
}

QString Marcas(int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    return s;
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
    for (const char *c : colunas)
        g += Frase {QStringLiteral(" AND ") + R4(QString::fromLatin1(c)) + QStringLiteral(" >= ?"), {valor}};
    return g;
}

namespace {

Frase figura(const FiguraPMC &f, const char *coluna)
{
    const QString c = QString::fromLatin1(coluna);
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
