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
    QString texto = t;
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

cls2004MotorSQL Motor(const Connection &db)
{
    return cls2004MotorSQL::For(db);
}

} // namespace StockSql
