/*
 * Keeps a document's VAT summary in a fixed table of Currency cells: each row is a rate group, and
 * column 1 holds its rate, with -1 marking a free row. Acumular fills the columns as lines arrive.
 * Incidencia and valor pick, per group, the first of the hand-edited, settlement-discount, per-ton
 * and summed values whose flag column holds 1. The recalculation methods clear some flag columns,
 * re-sort by rate and rewrite cells, so the order of calls decides what the readers return. When a
 * listener is set, it hears of edits, discounts and refused rates.
 */
#include "clsGrupoIvas.h"

#include "Tarvo2004RotinasDoc.h"
#include "base/FormatoPadrao.h"
#include "base/MV2004RotinasBase.h"
#include "platform/system/RuntimeError.h"

#include <algorithm>

namespace {

// Um is the value a flag column holds when set (marcada compares with 1). MenosUm marks a free
// row's rate and is what out-of-range group numbers read as.
const Currency Um(1.0);
const Currency MenosUm(-1.0);

// A rate as the summary compares rates: its text read back as a value, so that a double
// counts at four decimals.
Currency taxaComparada(double taxa)
{
    return TextoParaValor(QString::number(taxa, 'g', 15));
}

} // namespace

clsGrupoIvas::clsGrupoIvas()
{
    Inicializar(false, false);
}

void clsGrupoIvas::Inicializar(bool bCalcFim, bool bPvpTon)
{
    m_IvaEditado = false;
    m_IvaAlterado = false;
    m_proximaLinha = 1;
    m_CasasDecimais = 2;
    m_Status = true;
    m_CalculoIvaFinalDoc = bCalcFim;
    m_QtTonON = bPvpTon;
    // Every row, the fifth included, is zeroed and given rate -1 so that emUso sees it as free.
    // m_proximaLinha 1 means the next new rate takes row 1.
    for (int l = 1; l <= Linhas; ++l) {
        m_tabela[size_t(l)].fill(Currency());
        cel(l, 1) = MenosUm;
    }
}

qint16 clsGrupoIvas::IvaFinalDoc() const
{
    if (m_IvaEditado)
        return 2;
    return m_CalculoIvaFinalDoc ? 1 : 0;
}

Currency clsGrupoIvas::round(Currency x) const
{
    return ArredondaValor(x, m_CasasDecimais);
}

Currency clsGrupoIvas::cut(Currency x) const
{
    return TruncaValor(x, m_CasasDecimais);
}

Currency clsGrupoIvas::ivaEm(Currency valor, int linha) const
{
    // The rate in column 1 is a percentage, so 23 is passed as 0.23. The result is taken as the
    // VAT part held inside a VAT-inclusive sum.
    return IvaIncluido(false, valor, cel(linha, 1).toDouble() * 0.01, m_CasasDecimais);
}

Currency clsGrupoIvas::IncidenciaAcumulada(int linha) const
{
    // Column 10 holds VAT-inclusive sums, split once per group. The incidence is column 2 plus
    // column 10 less its VAT, and ValorAcumulado adds that VAT to column 3.
    return cel(linha, 2) + (cel(linha, 10) - ivaEm(cel(linha, 10), linha));
}

Currency clsGrupoIvas::ValorAcumulado(int linha) const
{
    return cel(linha, 3) + ivaEm(cel(linha, 10), linha);
}

Currency clsGrupoIvas::IncidenciaCalculada(int linha) const
{
    // CalcularTon sets column 13; once it is set, that method's results in columns 14 and 15
    // replace the summed values.
    return marcada(linha, 13) ? cel(linha, 14) : IncidenciaAcumulada(linha);
}

Currency clsGrupoIvas::ValorCalculado(int linha) const
{
    return marcada(linha, 13) ? cel(linha, 15) : ValorAcumulado(linha);
}

Currency clsGrupoIvas::taxa(const qint16 &LinhaIva) const
{
    if (LinhaIva < 1 || LinhaIva > 4)
        return MenosUm;
    return cel(LinhaIva, 1);
}

Currency clsGrupoIvas::Incidencia(const qint16 &LinhaIva) const
{
    if (LinhaIva < 1 || LinhaIva > 4)
        return MenosUm;
    if (marcada(LinhaIva, 4))
        return cel(LinhaIva, 5);
    if (marcada(LinhaIva, 7))
        return cel(LinhaIva, 8);
    return IncidenciaCalculada(LinhaIva);
}

Currency clsGrupoIvas::valor(const qint16 &LinhaIva) const
{
    if (LinhaIva < 1 || LinhaIva > 4)
        return MenosUm;
    if (marcada(LinhaIva, 4))
        return cel(LinhaIva, 6);
    if (marcada(LinhaIva, 7))
        return cel(LinhaIva, 9);
    return ValorCalculado(LinhaIva);
}

void clsGrupoIvas::setIncidencia_Editada(const qint16 &LinhaIva, Currency v)
{
    // Only filled rows (below m_proximaLinha) can be edited, a narrower range than the 1 to 4 the
    // readers accept.
    if (LinhaIva < 1 || LinhaIva > NumeroLinhasIva())
        return;
    cel(LinhaIva, 4) = Um;
    cel(LinhaIva, 5) = v;
    m_IvaEditado = true;
    if (m_eventos)
        m_eventos->Editado();
}

void clsGrupoIvas::setValor_Editado(const qint16 &LinhaIva, Currency v)
{
    if (LinhaIva < 1 || LinhaIva > NumeroLinhasIva())
        return;
    cel(LinhaIva, 4) = Um;
    cel(LinhaIva, 6) = v;
    // Column 4 makes Incidencia read column 5 as well, so column 5 is filled with the calculated
    // incidence, replacing any incidence edited before.
    cel(LinhaIva, 5) = IncidenciaCalculada(LinhaIva);
    m_IvaEditado = true;
    if (m_eventos)
        m_eventos->Editado();
}

bool clsGrupoIvas::Processar()
{
    const auto inicio = m_tabela.begin() + 1;
    // Only the filled rows are sorted, so free rows with rate -1 stay after them. Whole rows move,
    // so every column follows its rate, and equal rates keep their order. Example: 23, 6, 13
    // becomes 6, 13, 23.
    std::stable_sort(inicio, inicio + (m_proximaLinha - 1), [](const Linha &a, const Linha &b) { return a[1] < b[1]; });
    return true;
}

bool clsGrupoIvas::Acumular(double nTaxa, double nIncidencia, double nValorIva, double nValorDesc, bool bIvaInc,
                            bool bReCalcula, const Currency &Peso)
{
    const Currency procurada = taxaComparada(nTaxa);
    int i = 1;
    // Stops at the first row whose rate matches, or at m_proximaLinha, the first free row.
    // Example: with 23 and 6 in rows 1 and 2 (m_proximaLinha 3), rate 13 stops at i 3, and
    // m_proximaLinha becomes 4.
    while (cel(i, 1) != procurada && i < m_proximaLinha)
        ++i;
    // With four groups filled, m_proximaLinha is 5, so an unmatched rate stops at i 5 and is
    // refused before any cell changes.
    if (i > 4) {
        m_Status = false;
        if (m_eventos)
            m_eventos->LimiteTaxas();
        return false;
    }
    if (cel(i, 1) != procurada)
        ++m_proximaLinha;
    cel(i, 1) = Currency(nTaxa);
    cel(i, 11) += Currency(nValorDesc);
    // When VAT is worked on the totals, VAT-inclusive lines are kept whole in column 10 and split
    // only when read. Every other line adds to the separate incidence and VAT columns.
    if (bIvaInc && m_CalculoIvaFinalDoc) {
        cel(i, 10) += Currency(nIncidencia) + Currency(nValorIva);
    } else {
        cel(i, 2) += Currency(nIncidencia);
        cel(i, 3) += Currency(nValorIva);
        // VAT on the totals: the group's VAT from its whole incidence, rounded once.
        if (bReCalcula && m_CalculoIvaFinalDoc)
            cel(i, 3) = round(Currency(cel(i, 2).toDouble() * nTaxa / 100.0));
    }
    cel(i, 12) += Peso;
    // The per-ton values are worked again after each added line. On failure the line stays summed
    // into the group.
    if (m_QtTonON && !CalcularTon(i)) {
        m_Status = false;
        Currency taxaFalhada(nTaxa);
        if (m_eventos)
            m_eventos->FalhaIncidencia(taxaFalhada);
        return false;
    }
    return true;
}

bool clsGrupoIvas::CalcularTon(int linha)
{
    Currency incidencia = IncidenciaAcumulada(linha);
    Currency iva = ValorAcumulado(linha);
    const Currency kg = cel(linha, 12);
    Currency preco;
    Currency frete;
    bool ok = true;
    // With no weight or no positive incidence nothing is deducted: columns 14 and 15 take the
    // summed values, columns 16 and 17 hold 0, and the result is true.
    if (kg > Currency() && incidencia > Currency()) {
        // Each price, through ProdutoMoeda with the weight, is divided by 1000 and truncated.
        // Example: 2000 kg, PvpFrete 5 and PvpTon 10 give 10 + 20 = 30, so column 17 holds 10 and
        // column 16 holds 20.
        Currency deducao = cut(Currency(ProdutoMoeda(m_PvpFrete, kg).toDouble() / 1000.0 +
                                        ProdutoMoeda(m_PvpTon, kg).toDouble() / 1000.0));
        if (deducao < incidencia) {
            frete = cut(Currency(ProdutoMoeda(m_PvpFrete, kg).toDouble() / 1000.0));
            preco = deducao - frete;
        } else {
            deducao = Currency();
            ok = false;
        }
        incidencia -= deducao;
        iva = ArredondaProduto(false, incidencia, Currency(cel(linha, 1).toDouble() * 0.01), m_CasasDecimais);
    }
    // Set even when nothing was deducted, so from here on the readers return columns 14 and 15 for
    // this group.
    cel(linha, 13) = Um;
    cel(linha, 14) = incidencia;
    cel(linha, 15) = iva;
    cel(linha, 16) = preco;
    cel(linha, 17) = frete;
    return ok;
}

void clsGrupoIvas::AnularEdicao()
{
    m_IvaEditado = false;
    m_IvaAlterado = false;
    // Only columns 4 to 9 are cleared; the per-ton results in columns 13 to 17 stay in force.
    for (int l = 1; l <= Linhas; ++l)
        for (int c = 4; c <= 9; ++c)
            cel(l, c) = Currency();
    if (m_eventos)
        m_eventos->EdicaoAnulada();
}

qint16 clsGrupoIvas::UltimaLinhaIva() const
{
    for (qint16 l = 4; l >= 1; --l)
        if (emUso(l))
            return l;
    return 0;
}

Currency clsGrupoIvas::RecalcularIVA(const QString &sFormato)
{
    m_Status = true;
    m_CasasDecimais = NumeroDecimais(sFormato);
    m_IvaEditado = false;
    m_IvaAlterado = false;
    Processar();
    Currency total;
    // The flags are cleared before valor is read, so v is the summed VAT. Columns 13 to 17 are
    // then rewritten by CalcularTon.
    for (qint16 l = 1; l <= 4; ++l) {
        for (int c : {4, 5, 6, 7, 8, 9, 13, 14, 15, 16, 17})
            cel(l, c) = Currency();
        const Currency taxaLinha = cel(l, 1);
        const Currency v = valor(l);
        if (taxaLinha >= Currency()) {
            if (m_QtTonON && !CalcularTon(l)) {
                m_Status = false;
                // A failing group only records this message; unlike in Acumular, the listener is
                // not told.
                m_Mensagem = QStringLiteral("Falha ao processar Incidência na Taxa de IVA ") +
                    FormatNumber(taxaLinha.toDouble(), QStringLiteral("#0.0")) + QStringLiteral("%");
            }
            total += v;
        }
    }
    return total;
}

Currency clsGrupoIvas::RecalcularOLD(const QString &sFormato)
{
    m_CasasDecimais = NumeroDecimais(sFormato);
    m_IvaEditado = false;
    m_IvaAlterado = false;
    Processar();
    Currency total;
    for (qint16 l = 1; l <= 4; ++l) {
        // Columns 13 to 17 stay, so Incidencia and valor still return per-ton results where those
        // are set.
        for (int c = 4; c <= 9; ++c)
            cel(l, c) = Currency();
        if (!emUso(l))
            continue;
        if (!m_CalculoIvaFinalDoc) {
            total += valor(l);
            continue;
        }
        // Example at 2 decimals and 23%: an incidence of 100.00 gives w 23.00. A VAT read of 22.99
        // lowers the incidence to 99.99 and keeps 23.00; a VAT read of 23.02 keeps the incidence
        // and raises w to 23.02.
        Currency incidencia = ArredondaPar(Incidencia(l), m_CasasDecimais);
        const Currency v = valor(l);
        Currency w = ArredondaProduto(false, incidencia, Currency(cel(l, 1).toDouble() * 0.01), m_CasasDecimais);
        if (w != v) {
            // Incidence + VAT stays the rounded incidence + the VAT read.
            const Currency diferenca = w >= v ? w - v : v - w;
            if (w >= v)
                incidencia -= diferenca;
            else
                w += diferenca;
            // Column 2 is written only when the VATs differ; otherwise the unrounded sum stays.
            cel(l, 2) = incidencia;
        }
        cel(l, 3) = w;
        total += w;
    }
    return total;
}

bool clsGrupoIvas::RecalcularAcertar(const QString &sFormato, const Currency &IvaIndicado, const Currency &MercIndicado)
{
    const Currency t = RecalcularOLD(sFormato);
    bool resultado = true;
    // The last group is looked up only when a total needs correcting, so the throw can happen only
    // then.
    const auto ultima = [this]() -> int {
        const int l = UltimaLinhaIva();
        if (l < 1)
            throw RuntimeError(9, QStringLiteral("Subscript out of range"));
        return l;
    };
    if (t != IvaIndicado) {
        // Example: a VAT total of 45.99 against 46.00 given adds 0.01 to the last group's column
        // 3.
        cel(ultima(), 3) += IvaIndicado - t;
        resultado = false;
    }
    // The merchandise total is read after the VAT correction. A mismatch here returns false
    // whatever the VAT step gave.
    const Currency m = Mercadoria();
    if (m != MercIndicado) {
        cel(ultima(), 2) += MercIndicado - m;
        return false;
    }
    return resultado;
}

Currency clsGrupoIvas::RecalcularResumoIVA(const QString &sFormato)
{
    m_CasasDecimais = NumeroDecimais(sFormato);
    Currency total;
    for (qint16 l = 1; l <= 4; ++l) {
        if (!emUso(l))
            continue;
        // The group's value with VAT is held fixed and split again. Columns 2 and 3 change only
        // when the contained VAT differs from the VAT read, and the total adds w either way.
        const Currency comIva = valor(l) + Incidencia(l);
        const Currency w = IvaIncluido(false, comIva, cel(l, 1).toDouble() / 100.0, m_CasasDecimais);
        if (w != valor(l)) {
            cel(l, 2) = comIva - w;
            cel(l, 3) = w;
        }
        total += w;
    }
    return total;
}

bool clsGrupoIvas::CalcularDescFinanceiro(Currency valor, qint16 Tipo)
{
    // Edits and earlier discounts are cleared first, so the limit check and the spreading start
    // from the per-ton or summed values.
    AnularEdicao();
    const Currency m = Mercadoria();
    const Currency comIva = m + TotalIVA();
    if ((Tipo == 0 && valor > m) || (Tipo == 1 && valor > comIva))
        return false;
    // Runs from the highest filled row down. Each group takes as much as it holds, and the loop
    // ends once the discount is used, leaving lower groups unmarked.
    for (int l = NumeroLinhasIva(); l >= 1 && valor > Currency(); --l) {
        if (!emUso(l))
            continue;
        const double taxaLinha = cel(l, 1).toDouble();
        if (Tipo == 0) {
            const Currency i = IncidenciaCalculada(l);
            Currency resto;
            if (i <= valor) {
                valor -= i;
            } else {
                resto = i - valor;
                valor = Currency();
            }
            // Example, Tipo 0: 6% in row 1 with incidence 50, 23% in row 2 with incidence 100, and
            // a discount of 120. Row 2 is left with 0, and row 1 with 30 and VAT 1.80.
            cel(l, 7) = Um;
            cel(l, 8) = resto;
            cel(l, 9) = round(Currency(ProdutoMoeda(resto, cel(l, 1)).toDouble() / 100.0));
        } else {
            const Currency c = ValorCalculado(l) + IncidenciaCalculada(l);
            Currency resto;
            if (c <= valor) {
                valor -= c;
            } else {
                resto = c - valor;
                valor = Currency();
            }
            cel(l, 7) = Um;
            // The remaining value with VAT is split at the rate. Example: 123 at 23% gives 100
            // without VAT, so column 9 takes 23.00 and column 8 takes 100.00.
            const Currency semIva(resto.toDouble() / (taxaLinha / 100.0 + 1.0));
            const Currency w = round(resto - semIva);
            cel(l, 8) = resto - w;
            cel(l, 9) = w;
        }
        m_IvaAlterado = true;
    }
    // Raised even when the discount was 0 and no group was reached.
    if (m_eventos)
        m_eventos->DescontoCalculado();
    return true;
}

Currency clsGrupoIvas::somaGrupos(Currency (clsGrupoIvas::*valorDe)(const qint16 &) const) const
{
    // Each group is read through the given reader, so totals follow the same choice of edited,
    // discounted, per-ton or summed values.
    Currency soma;
    for (qint16 l = 1; l <= 4; ++l)
        if (emUso(l))
            soma += (this->*valorDe)(l);
    return soma;
}

Currency clsGrupoIvas::somaColuna(int coluna) const
{
    Currency soma;
    for (int l = 1; l <= 4; ++l)
        if (emUso(l))
            soma += cel(l, coluna);
    return soma;
}

Currency clsGrupoIvas::Mercadoria() const
{
    return somaGrupos(&clsGrupoIvas::Incidencia);
}

Currency clsGrupoIvas::TotalIVA() const
{
    return somaGrupos(&clsGrupoIvas::valor);
}

// What the settlement discount took off the groups it reached: their incidence (column 8)
// or their VAT (column 9) before it less after it.
Currency clsGrupoIvas::descontado(int coluna) const
{
    Currency soma;
    for (int l = 1; l <= 4; ++l)
        if (emUso(l) && marcada(l, 7))
            soma += (coluna == 8 ? IncidenciaCalculada(l) : ValorCalculado(l)) - cel(l, coluna);
    return soma;
}

Currency clsGrupoIvas::DescontoFinanceiro() const
{
    return descontado(8);
}

Currency clsGrupoIvas::DescontoFinanceiroIVA() const
{
    return descontado(9);
}

bool clsGrupoIvas::HouveDescontos() const
{
    // The line discounts in column 11 are tested as one sum, so discounts that add up to 0 read as
    // none.
    return somaColuna(11) != Currency();
}

Currency clsGrupoIvas::TotalD1() const
{
    // Reported only with the per-ton deduction on; otherwise the result is 0 even when weights
    // were summed.
    return m_QtTonON ? somaColuna(16) : Currency();
}

Currency clsGrupoIvas::TotalD2() const
{
    return m_QtTonON ? somaColuna(17) : Currency();
}

Currency clsGrupoIvas::TotalKilos() const
{
    return m_QtTonON ? somaColuna(12) : Currency();
}
