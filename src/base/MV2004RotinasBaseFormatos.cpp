/*
 * Turns numbers and texts into report output: amounts in Portuguese words built from groups of
 * three digits by CentenasExtenso, items of braced lists, fixed-width columns, the patterns behind
 * format codes and digits spread over form boxes. The only state is the format source that
 * DefineFormatosEmpresa installs. The one-argument FormatoCodigo calls that source on every use
 * and passes the formats on to the four-argument form. The width and spacing helpers all go
 * through requireNonNegative, so a negative count throws RuntimeError before any text is built.
 */
#include "MV2004RotinasBaseFormatos.h"

#include "base/Cls2004DadosEmpresa.h"
#include "base/CriptarComum.h"
#include "base/FormatoPadrao.h"
#include "base/MV2004RotinasBase.h"
#include "platform/system/RuntimeError.h"

#include <array>
#include <exception>
#include <limits>

namespace {

// Trim() of the listings: spaces only, tabs and line ends stay.
using CriptarComum::TrimSpaces;

// The shared guard of every width and spacing: a negative count throws InvalidProcedureCall before
// a QString of negative size is asked for.
void requireNonNegative(qint16 n)
{
    if (n < 0)
        throw RuntimeError(RuntimeError::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"));
}

// Always checks first, so blanks(-1) throws rather than returning a string.
QString blanks(qint16 n)
{
    requireNonNegative(n);
    return QString(n, QLatin1Char(' '));
}

// The singular of a plural name: its trimmed text but the last character ("Euros" and
// " Euros " both give "Euro"). An empty name has none, and the words then go without it.
bool singularOf(const QString &plural, QString *singular)
{
    const QString nome = TrimSpaces(plural);
    if (nome.isEmpty())
        return false;
    *singular = nome.chopped(1);
    return true;
}

// Each character is followed by n blanks, the last one too: "ab" with 2 gives "a  b  ", which
// callers then trim.
QString spread(const QString &text, qint16 n)
{
    const QString gap = blanks(n);
    QString out;
    for (const QChar c : text)
        out += c + gap;
    return out;
}

// A function-local static, built on first use and empty until DefineFormatosEmpresa assigns it.
std::function<FormatosEmpresa()> &formatosFonte()
{
    static std::function<FormatosEmpresa()> fonte;
    return fonte;
}

} // namespace

// ---- amounts in words ------------------------------------------------------------------

QString CentenasExtenso(qint16 n)
{
    // Indexes 10 to 19 hold the single words up to dezanove. tens[1] is never reached, because r
    // below 20 takes this table.
    static const std::array<const char *, 20> units = {
        "",    "um",   "dois", "três",  "quatro",   "cinco",  "seis",      "sete",      "oito",    "nove",
        "dez", "onze", "doze", "treze", "quatorze", "quinze", "dezasseis", "dezassete", "dezoito", "dezanove"};
    static const std::array<const char *, 10> tens = {"",          "dez",      "vinte",   "trinta",  "quarenta",
                                                      "cinquenta", "sessenta", "setenta", "oitenta", "noventa"};
    static const std::array<const char *, 10> hundreds = {
        "",           "cento",      "duzentos",   "trezentos",  "quatrocentos",
        "quinhentos", "seiscentos", "setecentos", "oitocentos", "novecentos"};
    if (n < 0 || n > 999)
        return QString();
    // Only 100 itself is cem. 101 to 199 take cento from the table: 121 gives "cento e vinte e
    // um".
    if (n == 100)
        return QStringLiteral("cem");
    // Trace of 345: h 3, r 45, d 4, e 5 give "quarenta e cinco", and then "trezentos e quarenta e
    // cinco".
    const int h = n / 100, r = n % 100, d = r / 10, e = r % 10;
    QString text;
    if (r >= 20)
        text = e != 0 ? QString::fromUtf8(tens[d]) + QStringLiteral(" e ") + QString::fromUtf8(units[e])
                      : QString::fromUtf8(tens[d]);
    else
        text = QString::fromUtf8(units[r]);
    // An exact hundred leaves text empty, so 200 is "duzentos" with no trailing " e ".
    if (h > 0)
        text = text.isEmpty() ? QString::fromUtf8(hundreds[h])
                              : QString::fromUtf8(hundreds[h]) + QStringLiteral(" e ") + text;
    return text;
}

QString ValorExtenso(Currency valor, const QString &moeda, const QString &centimos)
{
    QString nomeMoeda = moeda;
    QString nomeCentimos = centimos;
    QString envolve;

    // Splitting moeda: "Euros;Cêntimos;*;0" gives the name Euros, the cents Cêntimos, the wrapper
    // "*" and the blank amount 0. With two ";" the last field is the wrapper. With one ";" the
    // rest is the wrapper.
    qsizetype pos = nomeMoeda.indexOf(QLatin1Char(';'));
    if (pos >= 0) {
        envolve = nomeMoeda.mid(pos + 1);
        nomeMoeda = nomeMoeda.left(pos);
        pos = envolve.indexOf(QLatin1Char(';'));
        if (pos >= 0) {
            nomeCentimos = envolve.left(pos);
            envolve = envolve.mid(pos + 1);
            pos = envolve.indexOf(QLatin1Char(';'));
            if (pos >= 0) {
                bool branco = false;
                try {
                    // A blank amount equal to the value empties the whole result before any words
                    // are built.
                    branco = TextoParaValor(envolve.mid(pos + 1)) == valor;
                } catch (const std::exception &) {
                    // An unreadable blank amount matches nothing.
                }
                if (branco)
                    return QString();
                envolve = envolve.left(pos);
            }
        }
    }
    // The test uses the whole moeda text, not the split name, so "Euros;x" keeps the cents name it
    // was given.
    if (TrimSpaces(moeda).toUpper() == QLatin1String("EUROS"))
        nomeCentimos = QStringLiteral("cêntimos");

    // Beyond the three groups the words would drop the thousands of millions.
    static const Currency limite = Currency::FromRaw(qint64(1000000000) * Currency::Scale);
    if (valor < Currency() || valor >= limite)
        return QString();

    qint64 inteiro = valor.raw() / Currency::Scale;
    // With resto in ten-thousandths, resto / 100 is the cents and resto % 100 the part below a
    // cent.
    const qint64 resto = valor.raw() % Currency::Scale; // ten-thousandths
    qint64 centavos = resto / 100;
    const qint64 meio = resto % 100;
    // Rounds half to even on the cent: 0.0250 gives 2 cents, 0.0350 gives 4 and 0.0251 gives 3.
    if (meio > 50 || (meio == 50 && centavos % 2 == 1))
        ++centavos;
    if (centavos == 100) {
        // 0.995 and above: a whole unit, not "cem cêntimos".
        ++inteiro;
        centavos = 0;
    }
    // The carry from rounding can lift 999 999 999.995 to a thousand millions, which the three
    // groups cannot write.
    if (inteiro >= 1000000000)
        return QString();

    // Three groups: 2 003 045 gives m 2, t 3, u 45 and "dois milhões e três mil e quarenta e
    // cinco".
    const qint16 u = qint16(inteiro % 1000);
    const qint16 t = qint16((inteiro / 1000) % 1000);
    const qint16 m = qint16((inteiro / 1000000) % 1000);
    QString w;
    if (m > 0)
        w = m == 1 ? QStringLiteral("um milhão") : CentenasExtenso(m) + QStringLiteral(" milhões");
    if (t > 0) {
        const QString mil = t == 1 ? QStringLiteral("mil") : CentenasExtenso(t) + QStringLiteral(" mil");
        w = w.isEmpty() ? mil : w + QStringLiteral(" e ") + mil;
    }
    if (u > 0)
        w = w.isEmpty() ? CentenasExtenso(u) : w + QStringLiteral(" e ") + CentenasExtenso(u);

    QString singular;
    // One unit takes the singular and zero units drop the words, so only the cents remain. The
    // name gets a blank on each side, which is where the double blank before "e" in "dois Euros  e
    // cinquenta cêntimos" comes from.
    if (inteiro == 1) {
        if (singularOf(nomeMoeda, &singular))
            w = w + QLatin1Char(' ') + singular + QLatin1Char(' ');
    } else if (inteiro > 1) {
        w = w + QLatin1Char(' ') + nomeMoeda + QLatin1Char(' ');
    } else {
        w.clear();
    }

    if (centavos > 0) {
        if (inteiro > 0)
            w += QStringLiteral(" e ");
        // A single cent is written as "um" plus the singular of the cents name. With an empty
        // cents name that cent is not written.
        if (centavos > 1)
            w += CentenasExtenso(qint16(centavos)) + QLatin1Char(' ') + nomeCentimos;
        else if (singularOf(nomeCentimos, &singular))
            w += QStringLiteral("um ") + singular;
    }
    // The wrapper goes on both sides, even around an empty text when the amount is 0.
    return envolve + w + envolve;
}

// ---- list items and columns ------------------------------------------------------------

QString ItemLista(qint16 indice, const QString &lista)
{
    const QString s = TrimSpaces(lista);
    const qsizetype L = s.size();
    if (!s.startsWith(QLatin1Char('{')) || !s.endsWith(QLatin1Char('}')))
        return QStringLiteral("#DEF#");
    // The wanted position was always counted in 16 bits: 32767 + 1 does not fit.
    if (indice == std::numeric_limits<qint16>::max())
        return QStringLiteral("#ERRO#");
    // p is the zero-based item wanted: any negative index picks item 0 and index 0 picks item 1.
    // So "{Sim,Não}" with -1 gives Sim.
    const int p = indice < 0 ? 0 : indice + 1;

    // Scanning starts after the opening brace, and each comma ends item k.
    qsizetype start = 1;
    int k = 0;
    for (;;) {
        const qsizetype comma = s.indexOf(QLatin1Char(','), start);
        if (comma < 0)
            break;
        if (k == p)
            return s.mid(start, comma - start);
        start = comma + 1;
        ++k;
    }
    // The last item runs up to the closing brace and needs at least one character. So "{a,}" has
    // no second item and "{}" has none at all, while an empty middle item such as the one in
    // "{a,,b}" is returned as "".
    if (k == p && start <= L - 2)
        return s.mid(start, L - 1 - start);
    return QStringLiteral("#N/D#");
}

QString AlinhaEsquerda(const QString &texto, qint16 n)
{
    // Padding before cutting gives exactly n characters: "ab" with 4 gives "ab  ".
    return QString(TrimSpaces(texto) + blanks(n)).left(n);
}

QString AlinhaDireita(const QString &texto, qint16 n)
{
    // "ab" with 4 gives "  ab". A longer text keeps its last n characters.
    return QString(blanks(n) + TrimSpaces(texto)).right(n);
}

QString CentraTexto(const QString &texto, qint16 n)
{
    requireNonNegative(n);
    const QString t = TrimSpaces(texto);
    if (t.size() > n)
        return t.left(n);
    // The left padding is half the free space, rounded down: "ab" in 5 gives " ab  ".
    return QString(QString((n - t.size()) / 2, QLatin1Char(' ')) + t + blanks(n)).left(n);
}

// ---- format codes ----------------------------------------------------------------------

void DefineFormatosEmpresa(std::function<FormatosEmpresa()> fonte)
{
    formatosFonte() = std::move(fonte);
}

QString FormatoCodigo(const QString &codigo)
{
    // When no source is installed the formats are empty, so the codes give little more than their
    // section separators.
    const FormatosEmpresa formatos = formatosFonte() ? formatosFonte()() : FormatosEmpresa();
    return FormatoCodigo(codigo, formatos, DadosEmpresa().MoedaBase(), DadosEmpresa().MoedaSigla());
}

QString FormatoCodigo(const QString &codigo, const FormatosEmpresa &formatos, qint16 moedaBase,
                      const QString &moedaSigla)
{
    // Each code is a base pattern plus a shape, and the shape decides what follows the base after
    // ";".
    enum Base { M, V, P, F, Q, W, R, RPercent };
    enum Shape { Plain, T, N, Zero };
    struct Code
    {
        const char *code;
        Base base;
        Shape shape;
    };
    static const Code codes[] = {
        {"FM", M, Plain},      {"FMT", M, T},
        {"FMN", M, N},         {"FM0", M, Zero},
        {"FV", V, Plain},      {"FVT", V, T},
        {"FVN", V, N},         {"FV0", V, Zero},
        {"FPV", P, Plain},     {"FPVT", P, T},
        {"FPVN", P, N},        {"FPV0", P, Zero},
        {"FPF", F, Plain},     {"FPFT", F, T},
        {"FPF0", F, Zero},     {"FPFN", F, N},
        {"FQT", Q, Plain},     {"FQTT", Q, T},
        {"FQTN", Q, N},        {"FQT0", Q, Zero},
        {"FPE", W, Plain},     {"FPEN", W, N},
        {"FPE0", W, Zero},     {"F%", R, Plain},
        {"F%T", R, T},         {"F%0", R, Zero},
        {"F%N", R, N},         {"F%%", RPercent, Plain},
        {"F%%N", RPercent, N}, {"F%%0", RPercent, Zero},
        {"F%%T", RPercent, T},
    };
    // Matching is exact after trimming and upper-casing, so " fvn " finds FVN, but no prefix of a
    // code matches.
    const QString c = TrimSpaces(codigo).toUpper();
    for (const Code &entry : codes) {
        if (c != QLatin1String(entry.code))
            continue;
        const QString quote = QStringLiteral("\"");
        QString b;
        switch (entry.base) {
        case M:
            // With VendasFormato "#,##0.00" and moedaBase 1, FM gives "#,##0.00" PTE"; ; ". Any
            // other moedaBase quotes the company's symbol instead.
            b = formatos.VendasFormato +
                (moedaBase == 1 ? QString(quote + QStringLiteral(" PTE") + quote)
                                : QString(quote + QLatin1Char(' ') + moedaSigla + quote));
            break;
        case V: b = formatos.VendasFormato; break;
        case P: b = formatos.PvpFormato; break;
        case F: b = formatos.PrFinFormato; break;
        case Q: b = formatos.QuantidadeFormato; break;
        case W: b = formatos.PesoFormato; break;
        case R: b = formatos.PercentagemFormato; break;
        case RPercent: b = formatos.PercentagemFormato + quote + QLatin1Char('%') + quote; break;
        }
        switch (entry.shape) {
        case Plain: return b + QStringLiteral("; ; ");
        case T: return b;
        // N repeats the base after ";-": FVN with "0.00" gives "0.00;-0.00; ".
        case N: return b + QStringLiteral(";-") + b + QStringLiteral("; ");
        case Zero: return b + QStringLiteral("; ;") + b;
        }
    }
    // An unknown code comes back as given, untrimmed.
    return codigo;
}

// ---- spreading -------------------------------------------------------------------------

QString EspacaDigitos(const QString &valor, const QString &formato, const qint16 &n)
{
    requireNonNegative(n);
    const QString t = TrimSpaces(valor);
    if (TextoParaValor(t) == Currency())
        return QString();
    // Only the first separator is changed and removed. With n of 0 or 1 only the "." goes and the
    // blank after it stays; with n above 1 one of its blanks goes too.
    QString s = spread(FormatValue(t, formato), n);
    const qsizetype comma = s.indexOf(QLatin1Char(','));
    if (comma >= 0)
        s[comma] = QLatin1Char('.');
    const qsizetype dot = s.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        s.remove(dot, n > 1 ? 2 : 1);
    return TrimSpaces(s);
}

QString EspacaTexto(const QString &texto, const qint16 &n)
{
    return TrimSpaces(spread(TrimSpaces(texto), n));
}

QString EspacaFormatado(const QString &texto, const QString &formato, const qint16 &n)
{
    requireNonNegative(n);
    const QString t = TrimSpaces(texto);
    // The length tested is that of the trimmed raw text, before any formatting.
    if (t.size() <= 5)
        return QString();
    QString s = spread(FormatValue(t, formato), n);
    // k is the blank removed with each dash. from stays at the removal point, so dashes that
    // follow one another are all found.
    const int k = n > 1 ? 1 : 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype dash = s.indexOf(QLatin1Char('-'), from);
        if (dash < 0)
            break;
        s.remove(dash, 1 + k);
        from = dash;
    }
    return TrimSpaces(s);
}
