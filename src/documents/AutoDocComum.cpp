#include "AutoDocComum.h"

#include "base/MV2004RotinasBase.h"
#include "config/Tarvo2004Rotinas.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <bit>

namespace AutoDoc {

QVariant Texto(const QString &t, qint16 tamanho)
{
    const QString literal = tamanho > 0 ? TextoSQLTamanho(t, tamanho) : TextoSQL(t);
    // A null text would be bound as NULL.
    const QString valor = literal.mid(1, literal.size() - 2);
    return QVariant(valor.isNull() ? QStringLiteral("") : valor);
}

void Registo::liga(const char *coluna, const QVariant &v, const QString &literal)
{
    m_colunas << QString::fromLatin1(coluna);
    m_marcas << QStringLiteral("?");
    m_literais << literal;
    m_parametros << v;
}

void Registo::fixo(const char *coluna, const char *sql)
{
    m_colunas << QString::fromLatin1(coluna);
    m_marcas << QString::fromLatin1(sql);
    m_literais << QString::fromLatin1(sql);
}

void Registo::numero(const char *coluna, qint64 v)
{
    liga(coluna, v, QString::number(v));
}

void Registo::quantia(const char *coluna, Currency v)
{
    // A double holds every amount of four decimals that a document carries, and each engine
    // takes it into its money column as the literal was taken.
    liga(coluna, v.toDouble(), Num(v));
}

void Registo::quantidade(const char *coluna, double v)
{
    // The value the literal would have written: 15 significant digits, no negative zero.
    const QString literal = Num(v);
    liga(coluna, literal.toDouble(), literal);
}

void Registo::data(const char *coluna, const QDate &d)
{
    const QString literal = DataSQL(d);
    liga(coluna, literal.mid(1, literal.size() - 2), literal);
}

void Registo::texto(const char *coluna, const QString &t, qint16 tamanho)
{
    const QVariant v = Texto(t, tamanho);
    liga(coluna, v, QLatin1Char('\'') + v.toString() + QLatin1Char('\''));
}

QString Registo::ListaColunas() const
{
    return QStringLiteral("(") + m_colunas.join(QStringLiteral(", ")) + QStringLiteral(")");
}

QString Registo::Marcas() const
{
    return QStringLiteral("( ") + m_marcas.join(QStringLiteral(", ")) + QStringLiteral(")");
}

QString Registo::Insercao(const QString &tabela) const
{
    return QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" ") + ListaColunas() + QStringLiteral(" VALUES ") +
        Marcas();
}

QString Registo::Literal(const QString &tabela) const
{
    return QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" ") + ListaColunas() +
        QStringLiteral(" VALUES ( ") + m_literais.join(QStringLiteral(", ")) + QStringLiteral(");");
}

InsercaoEmLotes::InsercaoEmLotes(Connection &db, const QString &tabela)
    : m_db(db)
    , m_tabela(tabela)
{
}

void InsercaoEmLotes::Junta(qsizetype posicao, const Registo &registo)
{
    if (m_pendentes.size() >= LinhasPorInsercao)
        enviaPrimeiras(LinhasPorInsercao);
    m_pendentes << registo;
    m_posicoes << posicao;
}

void InsercaoEmLotes::Envia()
{
    while (!m_pendentes.isEmpty())
        enviaPrimeiras(qsizetype(std::bit_floor(quint64(qMin<qsizetype>(m_pendentes.size(), LinhasPorInsercao)))));
}

void InsercaoEmLotes::enviaPrimeiras(qsizetype n)
{
    const Registo &modelo = m_pendentes.first();
    QString sql = QStringLiteral("INSERT INTO ") + m_tabela + QStringLiteral(" ") + modelo.ListaColunas() +
        QStringLiteral(" VALUES ");
    const QString marcas = modelo.Marcas();
    QVariantList parametros;
    parametros.reserve(n * modelo.Parametros().size());
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0)
            sql += QStringLiteral(", ");
        sql += marcas;
        parametros << m_pendentes.at(i).Parametros();
    }
    m_gravadas += m_db.Execute(sql, parametros);
    m_enviadas += n;
    m_pendentes.remove(0, n);
    m_posicoes.remove(0, n);
}

void GravaTotais(Connection &db, qint32 IdDocumento, const TotaisDocumento &totais,
                 const std::optional<IvaDocumento> &iva)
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
        return (rs.IsEOF() ? Currency() : TextoParaValor(rs.Text(QString::fromLatin1(coluna)))).toDouble();
    };
    QString sql = QStringLiteral("UPDATE ") + TbDocumento +
        QStringLiteral(" SET PesoTotDoc = ?, AreaTotDoc = ?, VolTotDoc = ?, NVolumeDoc = ?, TotalComiDoc = ?") +
        QStringLiteral(", PagasComiDoc = 0, EstadoComissaoDoc = 0") +
        QStringLiteral(", TotDoc = ?, TotDocEuros = ?, TotIli = ?, TotDesc = ?, TotIva = ?");
    QVariantList valores {
        soma("TotalPeso"),          soma("TotalArea"),       soma("TotalVolume"),          totais.NVolumes.toDouble(),
        soma("TotalComissao"),      totais.Total.toDouble(), totais.TotalEuros.toDouble(), totais.Iliquido.toDouble(),
        totais.Desconto.toDouble(), totais.Iva.toDouble()};
    if (iva) {
        sql += QStringLiteral(", IdArmazemRef = ?, CalculoIvaDoc = ?, TipoOriDocumento = ?, IdOriDocumento = ?");
        valores << iva->IdArmazem << iva->CalculoIva << iva->TipoOrigem << iva->IdOrigem;
        for (int n = 0; n < 4; ++n) {
            const QString k = QString::number(n + 1);
            sql += QStringLiteral(", Iva") + k + QStringLiteral(" = ?, IncIva") + k + QStringLiteral(" = ?, ValIva") +
                k + QStringLiteral(" = ?");
            valores << iva->Taxa[n].toDouble() << iva->Incidencia[n].toDouble() << iva->Valor[n].toDouble();
        }
    }
    valores << IdDocumento;
    db.Execute(sql + QStringLiteral(" WHERE IdDocumento = ?"), valores);
}

} // namespace AutoDoc
