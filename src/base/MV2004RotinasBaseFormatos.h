#pragma once

// ---------------------------------------------------------------------------------------
// Report text and value formatting (MV2004RotinasBaseFormatos.cpp)
//
// Amounts in Portuguese words, list items, fixed-width columns, the display patterns of
// the format codes and digits spread over the boxes of pre-printed forms. They keep no
// state. Patterns are applied by FormatValue (base/FormatoPadrao.h).
// ---------------------------------------------------------------------------------------

#include "base/Currency.h"

#include <QString>

#include <functional>

// The amount in Portuguese words, as on a cheque: "dois Euros  e cinquenta cêntimos".
// `moeda` holds up to four fields separated by ";": currency name in the plural; cents
// name; a wrapper written before and after the words; an amount for which the result is
// empty. With exactly one ";" the second field is the wrapper and `centimos` stays the
// cents name. A currency text that is "Euros" in any case names the cents "cêntimos".
// Amounts from 0 to 999 999 999.99 are written; any other amount gives the empty text.
// Cents that round up to a whole unit (0.995 and above) add one to the units. Never
// throws.
QString ValorExtenso(Currency valor, const QString &moeda, const QString &centimos);

// 0 to 999 in Portuguese words ("cento e vinte e um", 100 is "cem"); the empty text for
// 0 and for numbers outside that range.
QString CentenasExtenso(qint16 n);

// The item of a braced list ("{Sim,Não}") that the index selects: a negative index the
// first item, 0 the second, 1 the third... (a true flag, -1, selects the first). "#DEF#"
// when the trimmed text is not braced, "#N/D#" when there is no such item, "#ERRO#" when
// the index is 32767. Items are not trimmed and hold no comma.
QString ItemLista(qint16 indice, const QString &lista);

// Fixed-width columns of the character-printer listings. The text is trimmed of spaces
// and then padded with spaces or cut to n characters: on the left, keeping its first n;
// on the right, keeping its last n; centred (an odd remainder puts the extra blank on
// the right), keeping its first n. A negative width throws RuntimeError 5.
QString AlinhaEsquerda(const QString &texto, qint16 n);
QString AlinhaDireita(const QString &texto, qint16 n);
QString CentraTexto(const QString &texto, qint16 n);

// The company's display formats that the format codes stand for (ConfigBase).
struct FormatosEmpresa
{
    QString VendasFormato; // amounts in the company's currency
    QString PvpFormato; // unit prices
    QString PrFinFormato; // cost prices
    QString QuantidadeFormato; // quantities
    QString PesoFormato; // weights
    QString PercentagemFormato; // percentages
};

// Installs where FormatoCodigo reads the company formats from (the configuration
// installs it at start-up); an empty function, the default, gives empty formats.
void DefineFormatosEmpresa(std::function<FormatosEmpresa()> fonte);

// The display pattern of a format code ("FM", "FVN", "F%%0"...; trimmed, any case), with
// the installed company formats and the currency of DadosEmpresa(); any other text is
// returned unchanged, so a column may carry a pattern of its own. Never throws.
QString FormatoCodigo(const QString &codigo);
// The same with the formats and currency given: moedaBase 1 writes " PTE" after
// amounts, any other the currency symbol.
QString FormatoCodigo(const QString &codigo, const FormatosEmpresa &formatos, qint16 moedaBase,
                      const QString &moedaSigla);

// Spreading over the boxes of pre-printed forms: every character followed by n blanks,
// the result trimmed. A negative spacing throws RuntimeError 5.
// EspacaDigitos: empty when the value (read with TextoParaValor) is 0; the value
// formatted with the pattern, the first "," made a "." and the first "." removed with
// the blank after it when n > 1.
QString EspacaDigitos(const QString &valor, const QString &formato, const qint16 &n);
// The characters of the trimmed text separated by n blanks.
QString EspacaTexto(const QString &texto, const qint16 &n);
// Empty when the trimmed text has 5 characters or fewer; else the text formatted with
// the pattern and spread, every "-" removed with the blank after it when n > 1.
QString EspacaFormatado(const QString &texto, const QString &formato, const qint16 &n);
