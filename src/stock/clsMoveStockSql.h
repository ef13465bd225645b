#pragma once

// What the posting routines of clsMoveStock share to write their statements: numbers and
// texts as the ERP's statements carry them, the audit values, the dialect of AdoST and the
// frame that turns an unexpected error into the routine's numbered stock error.

#include "clsMoveStock.h"

#include "base/ComErro.h"
#include "base/LiteralNumero.h"
#include "base/cls2004MotorSQL.h"
#include "platform/db/DbError.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <utility>

namespace StockSql {

// A quantity, value or price: up to 15 significant digits, "." as decimal mark.
using Literal::Num;
// An id or code in decimal.
inline QString Id(qint64 v)
{
    return QString::number(v);
}
// A text literal through TextoSQL (the caller's text is not changed).
QString Texto(const QString &t);
// The terminal's date as a 'yyyy-MM-dd' literal.
QString Hoje();
// Values bound as parameters, stored as their literal forms above store them: a text with
// its apostrophes turned into acute accents, the terminal's date as 'yyyy-MM-dd'.
QVariant TextoLigado(const QString &t);
QVariant HojeLigado();
// A quantity, value or price bound as a parameter: the number its literal (Num) writes.
inline QVariant NumLigado(double v)
{
    return Num(v).toDouble();
}
// "?, ?, ..., ?": n placeholders.
QString Marcas(int n);
// The price of the last valued purchase of each of `n` products, bound in order: rows
// (IdProduto, PvpMov), none for a product without one. The last is the latest date per
// movement kind, the highest id on that date, kind 1; each product's ledger rows are read
// in the index of product, kind and date (IX_Movimento_ProdutoData) alone, the ledger itself
// only for the row found, so that the cost stays the product's, whatever the ledger holds.
QString UltimaCompraValorizada(int n);
// A piece of a statement and the values of its placeholders, in order; joined pieces join
// their values. A statement made of them has a text that depends on its columns only.
struct Frase
{
    Frase() = default;
    Frase(const QString &texto, const QVariantList &valores = {})
        : sql(texto)
        , v(valores)
    {
    }
    QString sql;
    QVariantList v;
    Frase &operator+=(const Frase &o)
    {
        sql += o.sql;
        v += o.v;
        return *this;
    }
    friend Frase operator+(Frase a, const Frase &b) { return a += b; }
};
// ", col = col + ?" and ", col = col - ?": one accumulator assignment with its value bound.
Frase MaisLigado(const char *coluna, const QVariant &valor);
Frase MenosLigado(const char *coluna, const QVariant &valor);
// " AND ROUND(col, 4) >= ?" for each column, the value bound once per column.
Frase PeloMenosLigado(std::initializer_list<const char *> colunas, const QVariant &valor);
// Runs a statement made of pieces: the number of rows it changed, or its rows.
int Executa(Connection &db, const Frase &f);
Recordset Consulta(Connection &db, const Frase &f);
// The dialect of the connection.
cls2004MotorSQL Motor(const Connection &db);
// ", col = col + valor" and ", col = col - valor": one assignment of an accumulator update.
QString Mais(const char *coluna, const QString &valor);
QString Menos(const char *coluna, const QString &valor);
// "ROUND(expr, 4)": decimal figures compared in SQL are rounded on both sides.
inline QString R4(const QString &expr)
{
    return QStringLiteral("ROUND(") + expr + QStringLiteral(", 4)");
}
// The average cost of a product row in the default mode, over the row's own figures, and
// the guard without which the row keeps the cost it has: what RecalculaPMC writes, and
// what a registration that keeps the recomputation for its end reads instead. Given
// `figura`, each figure is the expression it answers for the column (with its values).
using FiguraPMC = std::function<Frase(const QString &coluna)>;
Frase FormulaPMC(const FiguraPMC &figura);
Frase GuardaPMC(const FiguraPMC &figura);
inline QString FormulaPMC()
{
    return FormulaPMC(nullptr).sql;
}
inline QString GuardaPMC()
{
    return GuardaPMC(nullptr).sql;
}
// The columns FormulaPMC reads.
inline const QStringList FigurasPMC {QStringLiteral("ValAcIniPMC"), QStringLiteral("ValAcCompPMC"),
                                     QStringLiteral("QtAcIniPMC"), QStringLiteral("QtAcCompPMC"),
                                     QStringLiteral("QtPorValProduto")};
// The lines of goods sent out or back (kinds 7 and 8) whose posting was undone: the only
// record those kinds leave.
inline const QString TbExteriorAnulado = QStringLiteral("ExteriorAnulado");

} // namespace StockSql

// Runs a posting routine through ComErro (base/ComErro.h): an error that the routine does
// not handle itself becomes the stock error `numero` (MsgErro, Erro, CancelarTudo) and the
// answer false; a lost connection is registered too, then passed on.
template<typename F>
bool ComErroStock(clsMoveStock &ms, qint16 numero, F &&corpo)
{
    return ComErro(std::forward<F>(corpo), [&](const QString &descricao) { ms.RegistaErroStock(numero, descricao); });
}
