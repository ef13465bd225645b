#include "AutoDocComum.h"

#include "base/MV2004RotinasBase.h"
#include "config/Tarvo2004Rotinas.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace AutoDoc {

QVariant Texto(const QString &t, qint16 tamanho)
{
    const QString literal = tamanho > 0 ? TextoSQLTamanho(t, tamanho) : TextoSQL(t);
    // A null text would be bound as NULL.
    const QString valor = literal.mid(1, literal.size() - 2);
    return QVariant(valor.isNull() ? QStringLiteral("") : valor);
}

SomasDocumento LeSomasDocumento(Connection &db, qint32 IdDocumento)
{
    const Recordset rs =
        db.Query(QStringLiteral("SELECT ") +
                     QStringLiteral(" SUM( BaseProd.PesoUnidProduto * BaseLinha.QuantLinhaDoc ) AS TotalPeso") +
                     QStringLiteral(", SUM( BaseProd.DimYProduto * BaseLinha.QuantLinhaDoc ) AS TotalArea") +
                     QStringLiteral(", SUM( BaseProd.DimZProduto * BaseLinha.QuantLinhaDoc ) AS TotalVolume") +
                     QStringLiteral(", SUM( BaseLinha.ValComiLinhaDoc ) AS TotalComissao") + QStringLiteral(" FROM ") +
                     TbLinhaDocumento + QStringLiteral(" AS BaseLinha ") + QStringLiteral(" INNER JOIN ") + TbProduto +
                     QStringLiteral(" AS BaseProd ON BaseLinha.IdProduto = BaseProd.IdProduto ") +
                     QStringLiteral(" WHERE BaseLinha.IdDocumento = ?"),
                 {IdDocumento});
    const auto soma = [&rs](const char *coluna) {
        return rs.IsEOF() ? Currency() : TextoParaValor(rs.Text(QString::fromLatin1(coluna)));
    };
    return SomasDocumento {soma("TotalPeso"), soma("TotalArea"), soma("TotalVolume"), soma("TotalComissao")};
}

} // namespace AutoDoc
