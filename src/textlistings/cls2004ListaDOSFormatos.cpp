// The field formats of the text listings (the format codes after the width of a field token).
#include "cls2004ListaDOS.h"

#include "base/FormatoPadrao.h"
#include "base/LeadingNumber.h"
#include "base/MV2004RotinasBase.h"
#include "base/MV2004RotinasBaseFormatos.h"
#include "base/RegionalSettings.h"

#include <QDateTime>
#include <QVariant>

#include <limits>

namespace {

// Worked example: the format "V2#,##0.00" gives the spacing 2. A result below 1 gives 1.
qint16 espacamento(const QString &formato)
{
    double n = 0;
    try {
        n = LeadingNumber(formato.mid(1, 1));
    } catch (...) {
        // No spacing digit: the smallest spacing, just below.
    }
    const qint16 r = qint16(Currency::RoundHalfEven(n));
    return r < 1 ? qint16(1) : r;
}

// Every character followed by n blanks, except those in `juntos`.
QString espalha(const QString &t, qint16 n, const QString &juntos)
{
    QString r;
    for (const QChar c : t) {
        r += c;
        if (!juntos.contains(c))
            r += QString(n, QLatin1Char(' '));
    }
    return r;
}

} // namespace

QString ValorListagem::ComoTexto() const
{
    switch (tipo) {
    case Tipo::Vazio: return {};
    case Tipo::Texto: return texto;
    case Tipo::Valor: {
        QString t = valor.ToString();
        t.replace(QLatin1Char('.'), RegionalSettings::Current().decimalMark);
        return t;
    }
    // A date is formatted at midnight with an empty pattern.
    case Tipo::Data: return FormatDateTime(QDateTime(data, QTime(0, 0)), QString());
    }
    return {};
}

QString ValorListagem::ComPadrao(const QString &padrao) const
{
    switch (tipo) {
    case Tipo::Vazio: return FormatValue(QVariant(), padrao);
    case Tipo::Texto: return FormatValue(QVariant(texto), padrao);
    case Tipo::Valor: return FormatNumber(valor.toDouble(), padrao);
    case Tipo::Data: return FormatDateTime(QDateTime(data, QTime(0, 0)), padrao);
    }
    return {};
}

QString cls2004ListaDOS::InverteTexto(const QString &texto)
{
    QString r;
    r.reserve(texto.size());
    // Reverses the text one QChar at a time. FormataCampo uses it to mirror a frame, so "*="
    // closes as "=*".
    for (qsizetype i = texto.size() - 1; i >= 0; --i)
        r += texto.at(i);
    return r;
}

QString cls2004ListaDOS::CVFormatoPOSValor(const QString &valor, const QString &formato, const qint16 &n)
{
    // Worked example: with the formatted "1.25" and n=2, espalha gives "1  .2  5  ". Each mark
    // then becomes '.' followed by n-1 blanks, giving "1  . 2  5". So a comma also prints as '.'.
    QString t = espalha(FormatValue(QVariant(valor.trimmed()), formato), n, QStringLiteral(".,"));
    const QString depois = QStringLiteral(".") + QString(qMax(0, n - 1), QLatin1Char(' '));
    t.replace(QLatin1Char('.'), depois);
    t.replace(QLatin1Char(','), depois);
    return t.trimmed();
}

QString cls2004ListaDOS::CVFormatoPOSValorZ(const QString &valor, const QString &formato, const qint16 &n)
{
    // Worked example: with "1.25" and n=2, espalha gives "1  .2  5  ", and removing the blanks
    // before the mark gives "1.2  5". '*' fill characters are kept together and not spaced.
    QString t = espalha(FormatValue(QVariant(valor.trimmed()), formato), n, QStringLiteral(".,*"));
    const QString brancos(n, QLatin1Char(' '));
    t.replace(brancos + QLatin1Char('.'), QStringLiteral("."));
    t.replace(brancos + QLatin1Char(','), QStringLiteral(","));
    return t.trimmed();
}

QString cls2004ListaDOS::FormatoEspacado(const QString &valor, const QString &formato, const qint16 &n)
{
    const QString t = valor.trimmed();
    // A trimmed value of five characters or fewer prints as empty.
    if (t.size() <= 5)
        return {};
    // '-' is kept together and then removed, so "1234-567" with n=1 becomes "1 2 3 4 5 6 7" with
    // no gap for the dash.
    QString r = espalha(FormatValue(QVariant(t), formato), n, QStringLiteral("-"));
    r.remove(QLatin1Char('-'));
    return r.trimmed();
}

ValorListagem cls2004ListaDOS::FormataCampo(const ValorListagem &valor, const QString &formato, const qint16 &largura)
{
    if (formato.isEmpty())
        return valor;
    // The format code is its first character, in any case. V, Z, X and F take a spacing digit at
    // position 1 and their pattern from position 2 on.
    const QChar codigo = formato.at(0).toUpper();
    const QString resto = formato.mid(1);
    const QString texto = valor.ComoTexto();
    auto texto_ = [](const QString &t) { return ValorListagem::DeTexto(t); };
    try {
        switch (codigo.unicode()) {
        case 'E': {
            // The format reads "E<currency>;<cents>>n<frame>". Worked example: with resto
            // "dolares;cents>10<*", moldura is "*", fecho is "*", n is 10 and the names are
            // "dolares" and "cents". Without ';' the names are "euros" and "centimos".
            QString r = resto, moldura, fecho;
            if (const qsizetype m = r.indexOf(QLatin1Char('<')); m >= 0) {
                moldura = r.mid(m + 1);
                fecho = InverteTexto(moldura);
                r = r.left(m);
            }
            qint32 n = 0;
            if (const qsizetype g = r.indexOf(QLatin1Char('>')); g >= 0) {
                n = RoundedInteger<qint16>(LeadingNumber(r.mid(g + 1)));
                r = r.left(g);
            }
            QString moeda = QStringLiteral("euros"), centimos = QStringLiteral("centimos");
            if (const qsizetype s = r.indexOf(QLatin1Char(';')); s >= 0) {
                moeda = r.left(s);
                centimos = r.mid(s + 1);
            }
            QString palavras = ValorExtenso(TextoParaValor(texto), moeda, centimos);
            // The amount in words is written without these accents.
            palavras.replace(QStringLiteral("três"), QStringLiteral("tres"));
            palavras.replace(QStringLiteral("milhão"), QStringLiteral("milhao"));
            palavras.replace(QStringLiteral("milhões"), QStringLiteral("milhoes"));
            palavras.replace(QStringLiteral("cêntimos"), QStringLiteral("centimos"));
            const qint32 dupla = 2 * qint32(moldura.size());
            // With n, the words print from the character at position n minus twice the frame
            // length, with the closing frame after them and no opening frame. Worked example: n=10
            // with a frame of one character starts at the 8th character.
            if (n > 0) {
                const qint32 k = n - dupla;
                QString parte =
                    k < 1 ? palavras.trimmed() : QString(palavras + QString(k, QLatin1Char(' '))).mid(k - 1).trimmed();
                if (!parte.isEmpty())
                    parte += fecho;
                return texto_(parte);
            }
            if (!moldura.isEmpty()) {
                // Without n, words too wide for the field are cut to the width less twice the
                // frame, with no closing frame. When even the frames do not fit, which happens
                // with a raw width of 0, the words print unframed.
                if (palavras.size() + dupla > largura) {
                    const qint32 cabe = largura - dupla;
                    if (cabe < 0)
                        return texto_(palavras);
                    return texto_(moldura + palavras.left(cabe));
                }
                return texto_(moldura + palavras + fecho);
            }
            return texto_(palavras);
        }
        case '>': return texto_(texto.toUpper());
        case '<': return texto_(texto.toLower());
        case 'S': {
            // Worked example: "S3,4" on "ABCDEFG" gives "CDEF"; without a length, the text runs
            // from the start to the end. A start below 1 leaves the value unchanged.
            const qsizetype virgula = resto.indexOf(QLatin1Char(','));
            const qint32 inicio = RoundedInteger<qint32>(LeadingNumber(virgula < 0 ? resto : resto.left(virgula)));
            const qint32 comprimento = virgula < 0 ? 0 : RoundedInteger<qint32>(LeadingNumber(resto.mid(virgula + 1)));
            if (inicio < 1)
                return valor;
            const QString alargado = texto + QString(250, QLatin1Char(' '));
            return texto_(
                (comprimento > 0 ? alargado.mid(inicio - 1, comprimento) : alargado.mid(inicio - 1)).trimmed());
        }
        case 'D': {
            // "DD..." formats with the whole format as a date pattern. Otherwise "D4" keeps the
            // last four characters; a count larger than the text keeps all of it, and a negative
            // count leaves the value unchanged.
            if (resto.left(1).toUpper() == QLatin1String("D"))
                return texto_(valor.ComPadrao(formato));
            const qint32 n = RoundedInteger<qint32>(LeadingNumber(resto));
            if (n < 0)
                return valor;
            return texto_(n > texto.size() ? texto : texto.right(n));
        }
        case 'I': {
            // Worked example: "IRef {} /A" on "12" gives "Ref 12 /A". Without "{}", the rest is
            // put in front of the value.
            const qsizetype chaves = resto.indexOf(QStringLiteral("{}"));
            if (chaves >= 0)
                return texto_(resto.left(chaves) + texto + resto.mid(chaves + 2));
            return texto_(resto + texto);
        }
        case 'C': {
            // An amount is rounded to the index, and a text must parse as a number or it stays
            // unchanged. A date stays unchanged, and an empty value uses index 0.
            qint16 indice = 0;
            if (valor.tipo == ValorListagem::Tipo::Valor)
                indice = RoundedInteger<qint16>(valor.valor.toDouble());
            else if (valor.tipo == ValorListagem::Tipo::Texto) {
                bool ok = false;
                const double d = texto.trimmed().toDouble(&ok);
                if (!ok)
                    return valor;
                indice = RoundedInteger<qint16>(d);
            } else if (valor.tipo == ValorListagem::Tipo::Data)
                return valor;
            return texto_(ItemLista(indice, resto));
        }
        case 'V': return texto_(CVFormatoPOSValor(texto, formato.mid(2), espacamento(formato)));
        case 'Z': return texto_(CVFormatoPOSValorZ(texto, formato.mid(2), espacamento(formato)));
        case 'X': return texto_(EspacaTexto(texto, espacamento(formato)));
        case 'F': return texto_(FormatoEspacado(texto, formato.mid(2), espacamento(formato)));
        // Any other code is a pattern of its own, applied whole.
        default: return texto_(valor.ComPadrao(formato));
        }
    } catch (...) {
        // A format the value does not fit prints the value as it is.
        return valor;
    }
}
