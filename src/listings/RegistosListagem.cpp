/*
 * Reads and writes fixed-width fields in the records that report sections and objects store. Every
 * access first pads the record with blanks to its width, so positions past a short record read as
 * blanks. Numeric reads go through LeadingNumber, with any thrown error turned into 0.
 */
#include "RegistosListagem.h"

#include "base/LeadingNumber.h"

#include <cmath>

namespace RegistosListagem {

namespace {

QString preenchido(const QString &registo, int largura)
{
    // The result is always exactly `largura` characters: a short record is padded and a longer one
    // is cut.
    return QString(registo + QString(largura, QLatin1Char(' '))).left(largura);
}

double numero(const QString &texto)
{
    try {
        return LeadingNumber(texto);
    } catch (...) {
        // A stored field that is no number reads as 0.
        return 0;
    }
}

} // namespace

double NumeroInicial(const QString &texto)
{
    return numero(texto);
}

qint16 Inteiro16(const QString &texto)
{
    try {
        return LeadingInteger<qint16>(texto);
    } catch (...) {
        // A stored field that is no number (or beyond 16 bits) reads as 0.
        return 0;
    }
}

float LerDimensao(const QString &registo, int campo)
{
    // Field n starts at position (n-1)*20+1 of an 80-character record, so field 3 is characters 41
    // to 60.
    return float(LerNumero(registo, 80, (campo - 1) * 20 + 1, 20));
}

QString EscreverDimensao(const QString &registo, int campo, float valor)
{
    // The value is rounded to a whole number, and 0 is written as blanks. For example, 1440
    // becomes 16 blanks followed by "1440"; a text longer than 20 characters is cut to 20, so the
    // next field is never touched.
    const double v = std::round(double(valor));
    const QString texto = v == 0 ? QString() : QString::number(qint64(v));
    return EscreverCampo(registo, 80, (campo - 1) * 20 + 1, texto.rightJustified(20, QLatin1Char(' '), true));
}

QString EscreverCampo(const QString &registo, int largura, int posicao, const QString &texto)
{
    QString r = preenchido(registo, largura);
    // The result keeps at least `largura` characters, and grows when `texto` runs past the end of
    // the record.
    r.replace(posicao - 1, texto.size(), texto);
    return r.left(std::max<qsizetype>(largura, posicao - 1 + texto.size()));
}

double LerNumero(const QString &registo, int largura, int posicao, int tamanho)
{
    return numero(preenchido(registo, largura).mid(posicao - 1, tamanho).trimmed());
}

bool LerFlag(const QString &registo, int largura, int posicao)
{
    // `posicao` must lie between 1 and `largura`, because the padded record has only that many
    // characters.
    return preenchido(registo, largura).at(posicao - 1) == QLatin1Char('1');
}

} // namespace RegistosListagem
