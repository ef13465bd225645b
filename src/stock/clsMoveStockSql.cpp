#include "clsMoveStockSql.h"

#include "base/MV2004RotinasBase.h"
#include "platform/db/Connection.h"
#include "platform/system/Clock.h"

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

cls2004MotorSQL Motor(const Connection &db)
{
    return cls2004MotorSQL::For(db);
}

} // namespace StockSql
