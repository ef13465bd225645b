#include "clsMoveStockSql.h"

#include "base/MV2004RotinasBase.h"
#include "config/cls2004UserTarvo.h"
#include "platform/db/Connection.h"
#include "platform/system/Clock.h"

namespace StockSql {

QString Num(double v)
{
    // The ERP writes a number in its general form; a negative zero is a zero.
    if (v == 0)
        return QStringLiteral("0");
    return PontoDecimal(QString::number(v, 'g', 15));
}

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

QString Utilizador()
{
    return TextoSQL(UserTarvo().CODIGO());
}

cls2004MotorSQL Motor(const Connection &db)
{
    return cls2004MotorSQL::For(db);
}

} // namespace StockSql
