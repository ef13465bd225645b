#pragma once

// What the two document writers (writers/general and writers/production) share to write
// their statements: the line-break characters of their texts, the rows they insert (every
// value bound, so that a statement's text depends on its columns alone and stays prepared
// on the connection from one document to the next), the multi-row inserts of their lines,
// and the totals they write into a document's header. Their error convention is
// base/ComErro.h.

#include "base/Currency.h"
#include "base/LiteralNumero.h"

#include <QChar>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <array>
#include <optional>

class Connection;

namespace AutoDoc {

inline const QChar CR(13);
inline const QString CRLF = QStringLiteral("\r\n");

// A quantity or measure as SQL text: up to 15 significant digits, "." as decimal mark.
using Literal::Num;
// A currency amount as SQL text, with its four decimals.
inline QString Num(Currency v)
{
    return v.ToString();
}
// A text bound as a parameter, as TextoSQLTamanho would have written it (apostrophes as
// acute accents, cut to `tamanho` characters; no cut when tamanho is 0). Never NULL.
QVariant Texto(const QString &t, qint16 tamanho = 0);

// One row to insert: its columns in order, each with a value that is bound or, for the
// values that never change, a fixed part of the statement. The statement's text therefore
// depends on the columns alone.
class Registo
{
public:
    // A value that is the same in every row ("0", "''", "-1"), written into the statement.
    void fixo(const char *coluna, const char *sql);
    void numero(const char *coluna, qint64 v);
    void quantia(const char *coluna, Currency v);
    void quantidade(const char *coluna, double v);
    // A date as the literal routines write it (yyyy-MM-dd, the zero date for none).
    void data(const char *coluna, const QDate &d);
    // A text as TextoSQLTamanho would write it (see Texto).
    void texto(const char *coluna, const QString &t, qint16 tamanho = 0);

    qsizetype Colunas() const { return m_colunas.size(); }
    // "(c1, c2, ...)".
    QString ListaColunas() const;
    // "( ?, 0, ?, ...)": the row's place in a VALUES list.
    QString Marcas() const;
    const QVariantList &Parametros() const { return m_parametros; }
    // "INSERT INTO tabela (c1, ...) VALUES ( ?, ...)".
    QString Insercao(const QString &tabela) const;
    // The statement as a log shows it, with the values written as literals.
    QString Literal(const QString &tabela) const;

private:
    void liga(const char *coluna, const QVariant &v, const QString &literal);

    QStringList m_colunas;
    QStringList m_marcas; // "?" or the fixed text
    QStringList m_literais; // every value as a literal, for the log
    QVariantList m_parametros;
};

// The values of one LinhaDocumento row, as either writer works them out. Columns that the
// writers leave at a constant take it from RegistoLinha; the rest are here.
struct LinhaDocumento
{
    qint32 IdDocumento = 0;
    qint32 IdProduto = 0;
    QString RefProduto;
    QString DesProduto;
    double Quantidade = 0;
    QString Unidade;
    Currency Pvp;
    Currency Desc1;
    Currency Desc2;
    Currency ValDesc1;
    Currency ValDesc2;
    Currency TaxaIva;
    Currency Iliquido;
    qint64 NumLinha = 0;
    Currency Liquido;
    qint16 IvaInc = 0;
    Currency TotIva;
    Currency TotDesc;
    QString DescElem;
    double DimY = 0;
    double DimZ = 0;
    qint32 IdDocOrigem = 0;
    qint32 IdLinOrigem = 0;
    double QtProcOrigem = 0;
    qint16 LinProcOrigem = 0;
    QString DescDocOrigem;
    QDate DtLimiteEnc;
    qint32 IdArmazem = 0;
    QString Observacoes;
    QString Operador;
    // ControloData and Registo.
    QDate Hoje;
    Currency Comissao;
    Currency ValComissao;
    // The production writer leaves the lot to the column's default.
    std::optional<qint32> IdLote;
};

// The one LinhaDocumento row both writers insert, so that a column reaches both. A row whose
// columns are not the table's (a change that forgot one) is refused: RecusaColunas.
Registo RegistoLinha(const LinhaDocumento &l);

// The refusal of a row built with other columns than its table takes: a RuntimeError naming
// the table and both counts, which the writer's handler turns into its failure text, so that
// no such row is ever stored.
[[noreturn]] void RecusaColunas(const QString &tabela, qsizetype colunas, qsizetype esperadas);

// Lines go as multi-row INSERTs of at most this many rows (within SQL Server's 2,100
// parameters at the lines' width).
inline constexpr int LinhasPorInsercao = 32;

// The rows of one table sent as multi-row INSERTs: a statement once LinhasPorInsercao rows
// wait, the rest at the end in statements of the powers of two that make it up, so that a
// writer sends a handful of statement texts, each prepared once on its connection, and a
// document of n lines takes about n / 32 + log2(32) round trips at most. Every row of
// one inserter has the same columns: a row with others is refused (RecusaColunas) before it
// waits, since its values would land under the first row's columns. A failed statement
// throws the database's error and leaves its rows among the pending ones.
class InsercaoEmLotes
{
public:
    InsercaoEmLotes(Connection &db, const QString &tabela);

    // Adds the row at line `posicao`; first sends the waiting rows when they fill a statement.
    void Junta(qsizetype posicao, const Registo &registo);
    // Sends every row still waiting.
    void Envia();

    // Rows sent, and rows the database reported as added by those statements.
    qsizetype Enviadas() const { return m_enviadas; }
    qsizetype Gravadas() const { return m_gravadas; }
    // The rows not yet added (those of a statement that failed among them), and the line of
    // the first of them (0 when none waits).
    const QList<Registo> &Pendentes() const { return m_pendentes; }
    qsizetype PrimeiraPendente() const { return m_posicoes.isEmpty() ? 0 : m_posicoes.first(); }

private:
    void enviaPrimeiras(qsizetype n);

    Connection &m_db;
    QString m_tabela;
    // The first row's columns and marks, which every row's must be, and its column count.
    QString m_forma;
    qsizetype m_colunas = 0;
    QList<Registo> m_pendentes;
    QList<qsizetype> m_posicoes;
    qsizetype m_enviadas = 0;
    qsizetype m_gravadas = 0;
};

// What a writer has worked out for a document's header once its lines are written.
struct TotaisDocumento
{
    Currency NVolumes;
    Currency Total;
    Currency TotalEuros;
    Currency Iliquido;
    Currency Desconto;
    Currency Iva;
};
// What the general writer also writes there: its warehouse, origin and VAT summary.
struct IvaDocumento
{
    qint32 IdArmazem = 0;
    qint16 CalculoIva = 0;
    qint32 TipoOrigem = 0;
    qint32 IdOrigem = 0;
    std::array<Currency, 4> Taxa {};
    std::array<Currency, 4> Incidencia {};
    std::array<Currency, 4> Valor {};
};
// Writes the totals into document IdDocumento's header, with the sums of its stored lines
// (weight, area and volume of the products times the quantities, and the commissions; all
// zero for a document without product lines); the VAT summary too when given. The
// affected-row count is not looked at. Throws the database's error.
void GravaTotais(Connection &db, qint32 IdDocumento, const TotaisDocumento &totais,
                 const std::optional<IvaDocumento> &iva = std::nullopt);

} // namespace AutoDoc
