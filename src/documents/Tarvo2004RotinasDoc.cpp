/*
 * Money arithmetic on Currency's raw ten-thousandths in 128-bit integers, so products and
 * divisions stay exact and ties go to even. fromWide throws the overflow error when a result
 * leaves the qint64 range. ArredondaProduto and IvaIncluido leave the final rounding to
 * ArredondaValor. ContaVolumes counts shipping volumes from the line codes in three queries.
 */
#include "Tarvo2004RotinasDoc.h"

#include "clsMoeda.h"

#include "base/Cls2004DadosEmpresa.h"
#include "base/LeadingNumber.h"
#include "base/MV2004RotinasBase.h"
#include "base/cls2004MotorSQL.h"
#include "config/Tarvo2004Rotinas.h"
#include "platform/db/Connection.h"
#include "platform/system/RuntimeError.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Divides exactly, a remainder of one half going to the even quotient.
__int128 divideHalfEven(__int128 numerator, __int128 divisor)
{
    // C++ division truncates toward zero, so a negative remainder is moved to floor division with
    // a remainder in [0, divisor). This assumes a positive divisor, which every caller passes. For
    // example, -7/2 first gives quotient -3 and remainder -1, which becomes -4 and 1. That is an
    // exact half, and -4 is even, so -3.5 becomes -4.
    __int128 quotient = numerator / divisor;
    __int128 remainder = numerator % divisor;
    if (remainder < 0) {
        --quotient;
        remainder += divisor;
    }
    const __int128 twice = 2 * remainder;
    if (twice > divisor || (twice == divisor && quotient % 2 != 0))
        ++quotient;
    return quotient;
}

Currency fromWide(__int128 raw)
{
    if (raw < std::numeric_limits<qint64>::min() || raw > std::numeric_limits<qint64>::max())
        throw RuntimeError::overflow();
    return Currency::FromRaw(qint64(raw));
}

} // namespace

Currency ProdutoMoeda(Currency a, Currency b)
{
    // The product of two raws carries the scale twice, and one division by Scale brings it back.
    // For example, raws 15000 x 22500 (1.5 x 2.25) give 337500000, which divided by 10000 is
    // 33750, or 3.375.
    return fromWide(divideHalfEven(__int128(a.raw()) * b.raw(), Currency::Scale));
}

Currency ArredondaPar(Currency valor, qint16 n)
{
    if (n >= 4)
        return valor;
    __int128 divisor = 1;
    // The divisor is 10^(4-n); a negative n rounds to tens and beyond, with the exponent capped at
    // 38 to fit __int128. For n = 2, raw 12350 (1.235) gives 123.5, an exact half; 123 is odd, so
    // the result is 124, giving 12400 or 1.24.
    for (int i = 0; i < std::min(4 - int(n), 38); ++i)
        divisor *= 10;
    return fromWide(divideHalfEven(valor.raw(), divisor) * divisor);
}

Currency TotalEmEuros(Currency total)
{
    if (DadosEmpresa().MoedaBase() != 1)
        return total;
    // Cents = ten-thousandths x 10 / 200482, exactly: no binary neighbour of a half cent
    // decides the tie.
    static_assert(clsMoeda::TaxaEscudo == 200.482);
    // Raw x 10 / 200482 equals raw / (200.482 x 10000) x 100, which is cents; multiplying by 100
    // turns them back into raw. For example, 200.482 (raw 2004820) gives 100 cents, returned as
    // raw 10000, or 1.00.
    return fromWide(divideHalfEven(__int128(total.raw()) * 10, 200482) * 100);
}

Currency PercentagemPar(Currency taxa, Currency valor, qint16 decimais)
{
    // passo = 10^(4-casas) is the raw size of the last decimal kept, and decimals outside 0..4 are
    // clamped first.
    const int casas = std::clamp(int(decimais), 0, 4);
    __int128 passo = 1;
    for (int i = casas; i < 4; ++i)
        passo *= 10;
    // taxa x valor / 100 is raw(taxa) x raw(valor) / 10^6 ten-thousandths.
    return fromWide(divideHalfEven(__int128(taxa.raw()) * valor.raw(), __int128(1000000) * passo) * passo);
}

Currency ArredondaProduto(bool zero, Currency valor, Currency multiplicador, qint16 decimais)
{
    if (zero)
        return Currency();
    return ArredondaValor(ProdutoMoeda(valor, multiplicador), decimais);
}

Currency IvaIncluido(bool zero, Currency valor, double taxa, qint16 decimais)
{
    if (zero)
        return Currency();
    const Currency base(valor.toDouble() / (taxa + 1.0));
    return ArredondaValor(valor - base, decimais);
}

Currency ContaVolumes(qint32 IdDocumento, Connection &db)
{
    // The dialect, chosen for this connection, supplies the Length and case-insensitive LIKE
    // expressions used below.
    const cls2004MotorSQL dialecto = cls2004MotorSQL::For(db);
    const QString comCodigo = QStringLiteral(" FROM ") + TbLinhaDocumento + QStringLiteral(" WHERE IDDocumento = ?") +
        QStringLiteral(" AND ") + dialecto.Length(QStringLiteral("VolumeLinhaDoc")) + QStringLiteral(" > 0 ");
    const QString naoUnidade = QStringLiteral(" AND VolumeLinhaDoc <> 'U' AND VolumeLinhaDoc <> 'u' ");
    // SQL Server compares without regard to case, so "v4" is a counted code there too.
    const QString contado = dialecto.LikeNoCase(QStringLiteral("VolumeLinhaDoc"), QStringLiteral("'V%'"));

    Currency volumes;
    // Ordinary codes are non-empty codes that are neither U/u nor V-like. DISTINCT makes each code
    // count once however many lines carry it, and the count is the number of rows returned.
    const Recordset distintos = db.Query(QStringLiteral("SELECT DISTINCT VolumeLinhaDoc") + comCodigo + naoUnidade +
                                             QStringLiteral(" AND NOT (") + contado + QStringLiteral(")"),
                                         {IdDocumento});
    if (!distintos.IsEmpty())
        volumes = Currency(double(distintos.RecordCount()));

    const Recordset unidades = db.Query(QStringLiteral("SELECT SUM(QuantLinhaDoc) AS NVolumes") + comCodigo +
                                            QStringLiteral(" AND ( VolumeLinhaDoc = 'U' OR VolumeLinhaDoc = 'u' ) "),
                                        {IdDocumento});
    if (!unidades.IsEmpty())
        volumes += TextoParaValor(unidades.Text(QStringLiteral("NVolumes")));

    // Each V-like line counts on its own: the trimmed code "V" alone adds 1, otherwise the number
    // leading the rest of the code is added, so "V4" adds 4.
    Recordset contados = db.Query(QStringLiteral("SELECT QuantLinhaDoc, VolumeLinhaDoc") + comCodigo + naoUnidade +
                                      QStringLiteral(" AND ") + contado,
                                  {IdDocumento});
    for (; !contados.IsEOF(); contados.MoveNext()) {
        const QString codigo = contados.Text(QStringLiteral("VolumeLinhaDoc")).trimmed();
        if (codigo.size() == 1)
            volumes += Currency(1.0);
        else
            volumes += Currency(LeadingNumber(codigo.mid(1)));
    }
    return volumes;
}
