/*
 * Builds the rows the document writers insert, sends them in multi-row batches and writes a
 * document's header totals. A Registo keeps four parallel lists per column: the name, its mark
 * ("?" or fixed SQL), a literal for the log and, for bound columns only, the parameter.
 * RegistoLinha fills one Registo for a document line and checks its column count. InsercaoEmLotes
 * collects Registo rows of a single shape and executes them in batches, counting rows sent and
 * rows reported stored. GravaTotais sums a document's stored lines and updates its header with
 * them and the given totals.
 */
#include "AutoDocComum.h"

#include "base/Garante.h"
#include "base/MV2004RotinasBase.h"
#include "config/Tarvo2004Rotinas.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/system/RuntimeError.h"

#include <bit>

namespace AutoDoc {

QVariant Texto(const QString &t, qint16 tamanho)
{
    // A tamanho of 0 or below uses TextoSQL, with no cut. Both routines return a quoted literal,
    // and mid(1, size - 2) strips the two outer apostrophes, so "'abc'" becomes "abc".
    const QString literal = tamanho > 0 ? TextoSQLTamanho(t, tamanho) : TextoSQL(t);
    // A null text would be bound as NULL.
    const QString valor = literal.mid(1, literal.size() - 2);
    return QVariant(valor.isNull() ? QStringLiteral("") : valor);
}

// A bound column adds one parameter, so the parameters stay in the same order as the "?" marks in
// Marcas.
void Registo::liga(const char *coluna, const QVariant &v, const QString &literal)
{
    m_colunas << QString::fromLatin1(coluna);
    m_marcas << QStringLiteral("?");
    m_literais << literal;
    m_parametros << v;
}

// No parameter is added: the fixed text stands in the statement and in the log literal alike.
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
    // The bound value is the literal read back, so the database receives the same 15-digit
    // rounding the log shows, not the double's full binary value.
    liga(coluna, literal.toDouble(), literal);
}

void Registo::data(const char *coluna, const QDate &d)
{
    const QString literal = DataSQL(d);
    // DataSQL returns a quoted literal; the text between the quotes (yyyy-MM-dd) is bound as a
    // string.
    liga(coluna, literal.mid(1, literal.size() - 2), literal);
}

void Registo::texto(const char *coluna, const QString &t, qint16 tamanho)
{
    const QVariant v = Texto(t, tamanho);
    // The log literal puts back the apostrophes that Texto stripped.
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

// Fixed parts appear as written and bound values as their literals, all in column order.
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
    // The columns and which of them are bound: the statement takes the first row's.
    const QString forma = registo.ListaColunas() + registo.Marcas();
    if (m_forma.isEmpty()) {
        m_forma = forma;
        m_colunas = registo.Colunas();
    }
    VORTA_GARANTE_OU(forma == m_forma, RecusaColunas(m_tabela, registo.Colunas(), m_colunas));
    // Sending before appending keeps at most LinhasPorInsercao rows waiting; the 33rd row sends
    // the first 32.
    if (m_pendentes.size() >= LinhasPorInsercao)
        enviaPrimeiras(LinhasPorInsercao);
    m_pendentes << registo;
    m_posicoes << posicao;
}

void InsercaoEmLotes::Envia()
{
    // Each pass sends the largest power of two not above the waiting count, so 27 waiting rows go
    // as 16, 8, 2 and 1. A throwing statement ends the loop and leaves its rows waiting.
    while (!m_pendentes.isEmpty())
        enviaPrimeiras(qsizetype(std::bit_floor(quint64(qMin<qsizetype>(m_pendentes.size(), LinhasPorInsercao)))));
}

// Every waiting row has the model's marks (Junta enforces this), so the parameters, joined row
// after row, line up with the repeated marks.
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
    // Counters and removals follow Execute, so a throwing Execute leaves the rows pending and the
    // counts unchanged.
    m_gravadas += m_db.Execute(sql, parametros);
    m_enviadas += n;
    m_pendentes.remove(0, n);
    m_posicoes.remove(0, n);
}

Registo RegistoLinha(const LinhaDocumento &l)
{
    Registo r;
    r.numero("IDDocumento", l.IdDocumento);
    r.numero("IDProduto", l.IdProduto);
    r.fixo("TipoCalUniLinhadoc", "0");
    r.texto("RefProduto", l.RefProduto);
    r.texto("DesProduto", l.DesProduto, 50);
    r.quantidade("QuantLinhaDoc", l.Quantidade);
    r.fixo("QuantGastaLinhaDoc", "0");
    r.texto("UnidLinhaDoc", l.Unidade, 10);
    r.quantia("PVPLinhadoc", l.Pvp);
    r.quantia("Desc1LinhaDoc", l.Desc1);
    r.quantia("Desc2LinhaDoc", l.Desc2);
    r.quantia("ValDesc1LinhaDoc", l.ValDesc1);
    r.quantia("ValDesc2LinhaDoc", l.ValDesc2);
    r.quantia("IvaLinhaDoc", l.TaxaIva);
    r.quantia("IliquidoLinhaDoc", l.Iliquido);
    r.numero("NumLinhaDoc", l.NumLinha);
    r.quantia("LiquidoLinhaDoc", l.Liquido);
    r.numero("IvaIncLinhaDoc", l.IvaInc);
    r.quantia("TotIvaLinhaDoc", l.TotIva);
    r.quantia("TotDescLinhaDoc", l.TotDesc);
    r.fixo("PVPRefLinhaDoc", "-1");
    r.fixo("NumElemLinhaDoc", "0");
    r.texto("DescElemLinhaDoc", l.DescElem, 20);
    r.fixo("DimXLinhaDoc", "0");
    r.quantidade("DimYLinhaDoc", l.DimY);
    r.quantidade("DimZLinhaDoc", l.DimZ);
    r.numero("IdDocOrigem", l.IdDocOrigem);
    r.numero("IdLinOrigem", l.IdLinOrigem);
    r.quantidade("QtProcOrigem", l.QtProcOrigem);
    r.numero("LinProcOrigem", l.LinProcOrigem);
    r.texto("DescDocOrigem", l.DescDocOrigem, 30);
    r.fixo("FoiResLinhaDoc", "0");
    r.data("DtLimiteEncLinhaDoc", l.DtLimiteEnc);
    r.fixo("ProcLinhaDoc", "0");
    r.numero("IdArmazemLinhaDoc", l.IdArmazem);
    r.fixo("VolumeLinhaDoc", "''");
    r.texto("ObsLinhaDoc", l.Observacoes);
    r.texto("ControloUser", l.Operador);
    r.data("ControloData", l.Hoje);
    r.data("Registo", l.Hoje);
    // The five Md amount columns are always 0.
    for (const char *coluna :
         {"PvpLinhaDocMd", "IliquidoLinhaDocMd", "LiquidoLinhaDocMd", "TotIvaLinhaDocMd", "TotDescLinhaDocMd"})
        r.fixo(coluna, "0");
    r.quantia("ComiLinhaDoc", l.Comissao);
    r.quantia("ValComiLinhaDoc", l.ValComissao);
    r.fixo("ValDesc1LinhaDocMd", "0");
    r.fixo("ValDesc2LinhaDocMd", "0");
    // QtRealLinhaDoc repeats QuantLinhaDoc's quantity.
    r.quantidade("QtRealLinhaDoc", l.Quantidade);
    r.fixo("FactorLinhaDoc", "1");
    r.fixo("AEspLinhaDoc", "0");
    // The IdLote column is present only when a lot is given, so lines come in two shapes: 53
    // columns with a lot, 52 without.
    if (l.IdLote)
        r.numero("IdLote", *l.IdLote);
    const qsizetype esperadas = l.IdLote ? 53 : 52;
    VORTA_GARANTE_OU(r.Colunas() == esperadas, RecusaColunas(TbLinhaDocumento, r.Colunas(), esperadas));
    return r;
}

void RecusaColunas(const QString &tabela, qsizetype colunas, qsizetype esperadas)
{
    throw RuntimeError(RuntimeError::InvalidProcedureCall,
                       QStringLiteral("O registo de %1 tem %2 colunas em vez de %3: não foi gravado.")
                           .arg(tabela)
                           .arg(colunas)
                           .arg(esperadas));
}

void GravaTotais(Connection &db, qint32 IdDocumento, const TotaisDocumento &totais,
                 const std::optional<IvaDocumento> &iva)
{
    // The sums run in SQL over the document's stored lines; the inner join drops any line whose
    // product row is absent.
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
    // With no result row each sum is 0; otherwise the column's text goes through TextoParaValor to
    // a Currency, then to a double.
    const auto soma = [&rs](const char *coluna) {
        return (rs.IsEOF() ? Currency() : TextoParaValor(rs.Text(QString::fromLatin1(coluna)))).toDouble();
    };
    // The paid commissions and the commission state are reset to 0 on every write.
    QString sql = QStringLiteral("UPDATE ") + TbDocumento +
        QStringLiteral(" SET PesoTotDoc = ?, AreaTotDoc = ?, VolTotDoc = ?, NVolumeDoc = ?, TotalComiDoc = ?") +
        QStringLiteral(", PagasComiDoc = 0, EstadoComissaoDoc = 0") +
        QStringLiteral(", TotDoc = ?, TotDocEuros = ?, TotIli = ?, TotDesc = ?, TotIva = ?");
    // The values follow the order of the ten "?" marks above.
    QVariantList valores {
        soma("TotalPeso"),          soma("TotalArea"),       soma("TotalVolume"),          totais.NVolumes.toDouble(),
        soma("TotalComissao"),      totais.Total.toDouble(), totais.TotalEuros.toDouble(), totais.Iliquido.toDouble(),
        totais.Desconto.toDouble(), totais.Iva.toDouble()};
    if (iva) {
        sql += QStringLiteral(", IdArmazemRef = ?, CalculoIvaDoc = ?, TipoOriDocumento = ?, IdOriDocumento = ?");
        valores << iva->IdArmazem << iva->CalculoIva << iva->TipoOrigem << iva->IdOrigem;
        // For n = 0 this appends ", Iva1 = ?, IncIva1 = ?, ValIva1 = ?". The VAT summary adds 4 +
        // 12 parameters, 26 in all before the id.
        for (int n = 0; n < 4; ++n) {
            const QString k = QString::number(n + 1);
            sql += QStringLiteral(", Iva") + k + QStringLiteral(" = ?, IncIva") + k + QStringLiteral(" = ?, ValIva") +
                k + QStringLiteral(" = ?");
            valores << iva->Taxa[n].toDouble() << iva->Incidencia[n].toDouble() << iva->Valor[n].toDouble();
        }
    }
    // The id goes last because the WHERE clause's "?" ends the statement.
    valores << IdDocumento;
    db.Execute(sql + QStringLiteral(" WHERE IdDocumento = ?"), valores);
}

} // namespace AutoDoc
