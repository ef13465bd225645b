// The lines of the four production documents and the cost of a phase.

#include "ClsAutoDocProd.h"
#include "ClsAutoDocProdComum.h"
#include "ReparticaoCusto.h"

#include "base/LeadingNumber.h"
#include "base/MV2004RotinasBase.h"
#include "config/ConfigBase.h"
#include "config/Tarvo2004Rotinas.h"
#include "documents/Cls2004Numeracao.h"
#include "platform/db/Connection.h"
#include "platform/system/RuntimeError.h"
#include "stock/AcumuladosAdiados.h"

using namespace AutoDoc;
using namespace AutoDocProd;

namespace {

// How a row is read: every column as text, amounts and quantities through TextoParaValor,
// ids as whole numbers.
struct Le
{
    // A reference to the recordset. Built once before a loop, it reads whichever row the recordset
    // is on as MoveNext advances it.
    const Recordset &rs;
    // The prices a registration's kept statements leave, by product, where it answered them.
    const AcumuladosAdiados::Precos *precos = nullptr;
    QString texto(const QString &c) const { return rs.Text(c); }
    Currency valor(const QString &c) const { return TextoParaValor(texto(c)); }
    double quantidade(const QString &c) const { return valor(c).toDouble(); }
    qint32 id(const QString &c) const { return LeadingInteger<qint32>(texto(c)); }
    // Column `c`, the product's price `lido`.
    Currency preco(const QString &c, const QString &lido) const
    {
        // The kept price wins when precos is given, the row's product is in it and that product
        // has a value under `lido`. For example, product 12 with a kept PUCProduto answers that
        // value; any other product answers column `c`.
        if (precos != nullptr)
            if (const auto i = precos->constFind(id(QStringLiteral("IdProduto")));
                i != precos->cend() && i->contains(lido))
                return TextoParaValor(Recordset::ToText(i->value(lido)));
        return valor(c);
    }
};

// The product fields shared by every builder.
void produto(LinhaProducao &l, const Le &r)
{
    // Text fields are trimmed; the id is the leading number of its text.
    l.IdProduto = r.id(QStringLiteral("IdProduto"));
    l.RefProduto = r.texto(QStringLiteral("RefProduto")).trimmed();
    l.DescProduto = r.texto(QStringLiteral("DescProduto")).trimmed();
    l.Unidade = r.texto(QStringLiteral("UnidProduto")).trimmed();
}

// A price times a quantity, worked out in floating point and taken to four decimals.
Currency vezes(Currency preco, double quantidade)
{
    return Currency(preco.toDouble() * quantidade);
}

// Warehouse, last purchase price and values of a phase input or output line, once its
// quantity is known.
void valorizaLinhaFase(LinhaProducao &linha, const Le &l)
{
    // The price is the PUC column or the kept PUCProduto. With no discount or VAT the net equals
    // the gross: price 2.5 and quantity 4 give 10.
    linha.IdArmazem = l.id(QStringLiteral("IdArmazem"));
    linha.Preco = l.preco(QStringLiteral("PUC"), QStringLiteral("PUCProduto"));
    linha.Iliquido = vezes(linha.Preco, linha.Quantidade);
    linha.Liquido = linha.Iliquido;
}

// The phase inputs (consumption) and outputs (entry) still to consume or produce; the
// phase is its one parameter.
QString consultaFase(const QString &tabela, const QString &condicoes)
{
    // Quantidade is what remains, Qt minus QtReal: Qt 10 and QtReal 4 give 6, while Qt 5 and
    // QtReal 5 is left out. `condicoes` goes after the phase test, so it must begin with AND.
    return QStringLiteral("SELECT F.Qt, F.QtReal, (F.Qt - F.QtReal ) as Quantidade, P.IdProduto, ") +
        QStringLiteral(" PUCProduto AS PUC, F.IdArmazem, P.Refproduto, ") +
        QStringLiteral(" P.DescProduto, P.UnidProduto ") + QStringLiteral(" FROM ") + tabela +
        QStringLiteral(" AS F ") + QStringLiteral(" INNER JOIN ") + TbProduto +
        QStringLiteral(" AS P ON F.IdProduto = P.IdProduto ") + QStringLiteral(" WHERE F.IdFase = ?") + condicoes +
        QStringLiteral(" AND (F.Qt - F.QtReal ) > 0 ");
}

// The movements of a phase's documents not yet valued: consumptions (TipoOpMov 5, the
// quantity out) or entries (TipoOpMov 2, the quantity in). The order and the phase are its
// parameters.
QString consultaMovimentos(bool consumos)
{
    // Only movements with IdDocValMov 0 are taken, from documents whose seller is the phase;
    // consumptions also need PcOPMov at most 1. Rows come in movement order, which the lines keep.
    return QStringLiteral("SELECT P.IdProduto, ") + QStringLiteral(" P.RefProduto, P.DescProduto, P.UnidProduto, ") +
        QStringLiteral(" P.PvpProduto AS Preco1, P.Pvp1Produto AS Preco3, ") +
        QStringLiteral(" P.Pvp2Produto AS Preco2, P.Pvp3Produto AS Preco4, ") +
        QStringLiteral(" 0 AS Preco5, 0 AS Preco6, ") +
        QStringLiteral(" P.PUCproduto AS Preco7, P.PMCproduto AS Preco8, ") +
        (consumos ? QStringLiteral(" M.QtOutMov As Quantidade, ") : QStringLiteral(" M.QtInMov As Quantidade, ")) +
        QStringLiteral(" M.IdDocQtMov, M.IdLinDocQtMov, M.IdArmazemMov, D.TxtNumDocumento  ") +
        QStringLiteral(" FROM ") + TbOrdemProducao + QStringLiteral(" AS OP ") + QStringLiteral(" INNER JOIN ") +
        TbMovimento + QStringLiteral(" AS M ON ( OP.IdOrdem = M.IdEntidade AND TipoEntMov = 4 ) ") +
        QStringLiteral(" INNER JOIN ") + TbDocumento + QStringLiteral(" AS D ON M.IdDocQtMov = D.IdDocumento ") +
        QStringLiteral(" INNER JOIN ") + TbProduto + QStringLiteral(" AS P ON M.IdProduto = P.IdProduto ") +
        QStringLiteral(" WHERE OP.IdOrdem = ? AND M.IdDocValMov = 0 ") + QStringLiteral(" AND D.IdVendedor = ?") +
        (consumos ? QStringLiteral(" AND M.TipoOpMov = 5 AND PcOPMov <= 1 ")
                  : QStringLiteral(" AND M.TipoOpMov = 2 ")) +
        QStringLiteral(" ORDER BY M.IdMov ");
}

// A read of products' price `preco`: where a registration keeps statements that set it for
// its end, the price they leave is answered in `precos` where it is known, and otherwise
// they run first and the rows are read again.
struct Totais
{
    Recordset rs;
    AcumuladosAdiados::Precos precos;
};
// When DescarregaLidos answers true, the same query with the same values runs again and replaces
// the first rows. The prices it answered stay in `precos`.
Totais leTotais(Connection &db, const QString &preco, const QString &sql, const QVariantList &valores)
{
    Totais t {db.Query(sql, valores), {}};
    if (AcumuladosAdiados::DescarregaLidos(db, t.rs, QStringLiteral("IdProduto"), preco, &t.precos))
        t.rs = db.Query(sql, valores);
    return t;
}

// The price column of a document type's price kind: Preco1 to Preco8, any other kind Preco8.
QString colunaPreco(qint16 tipoPreco)
{
    // For example, kind 3 gives Preco3, while 0 or 9 gives Preco8.
    return QStringLiteral("Preco") + QString::number(tipoPreco >= 1 && tipoPreco <= 8 ? tipoPreco : 8);
}

} // namespace

// Only inputs still to consume are taken: those whose NCatFaseIN and OffStFaseIN are not 1 or -1
// and whose Origem is 0. With none the phase is empty: FaseVazia is set and MsgErro is left as it
// was. Exceptions are left to the caller's catch.
bool ClsAutoDocProd::GeraLinhasConsumo(qint32 IdFase)
{
    LimpaLinhas();
    const QString sql = consultaFase(TbOrdemFase_In,
                                     QStringLiteral(" AND ABS(COALESCE(NCatFaseIN,0)) <> 1 ") +
                                         QStringLiteral(" AND ABS(COALESCE(OffStFaseIN,0)) <> 1 ") +
                                         QStringLiteral(" AND F.Origem = 0 "));
    Totais t = leTotais(*m_AdoCn, QStringLiteral("PUCProduto"), sql, {IdFase});
    Recordset &rs = t.rs;
    // Ends as the warehouse of the last line built, or 0 with no line.
    m_ArmazemID = 0;
    if (rs.IsEOF()) {
        m_FaseVazia = true;
        return false;
    }
    for (const Le l {rs, &t.precos}; !rs.IsEOF(); rs.MoveNext()) {
        LinhaProducao &linha = NovaLinha();
        produto(linha, l);
        linha.Quantidade = l.quantidade(QStringLiteral("Quantidade"));
        valorizaLinhaFase(linha, l);
        m_ArmazemID = linha.IdArmazem;
    }
    return true;
}

// A produced quantity above zero replaces each output's remaining quantity; zero or less keeps the
// remaining ones.
bool ClsAutoDocProd::GeraLinhasEntrada(qint32 IdFase, const Currency &QuantidadeProduzida)
{
    LimpaLinhas();
    Totais t = leTotais(*m_AdoCn, QStringLiteral("PUCProduto"), consultaFase(TbOrdemFase_Out, QString()), {IdFase});
    Recordset &rs = t.rs;
    m_ArmazemID = 0;
    if (rs.IsEOF()) {
        m_FaseVazia = true;
        return false;
    }
    for (const Le l {rs, &t.precos}; !rs.IsEOF(); rs.MoveNext()) {
        LinhaProducao &linha = NovaLinha();
        produto(linha, l);
        const Currency falta = l.valor(QStringLiteral("Quantidade"));
        linha.Quantidade = falta.toDouble();
        if (QuantidadeProduzida > Currency()) {
            // The same produced quantity applies to every output of the phase.
            if (QuantidadeProduzida > falta) {
                m_MsgErro = QStringLiteral("Quantidade produzida é inválida.");
                return false;
            }
            linha.Quantidade = QuantidadeProduzida.toDouble();
        }
        valorizaLinhaFase(linha, l);
        m_ArmazemID = linha.IdArmazem;
    }
    return true;
}

// The price comes from the type's price kind. Preco7 and Preco8 can be answered from kept
// PUCProduto or PMCProduto prices; other kinds always come from their column. Each line names its
// movement's document and line as origin, with its full quantity. With no movement, FalhaValorizar
// is set, with the same text for entries as for consumptions.
bool ClsAutoDocProd::CarregaMovimentos(qint32 IdOrdem, qint32 IdFase, bool consumos)
{
    LimpaLinhas();
    const QString preco = colunaPreco(m_doc->TipoPreco());
    const QString lido = preco == QLatin1String("Preco7") ? QStringLiteral("PUCProduto")
        : preco == QLatin1String("Preco8")                ? QStringLiteral("PMCProduto")
                                                          : QString();
    Totais t = leTotais(*m_AdoCn, lido, consultaMovimentos(consumos), {IdOrdem, IdFase});
    Recordset &rs = t.rs;
    m_ArmazemID = 0;
    if (rs.IsEOF()) {
        m_FalhaValorizar = true;
        m_MsgErro = QStringLiteral("Fase de produção sem consumos de material");
        return false;
    }
    for (const Le l {rs, &t.precos}; !rs.IsEOF(); rs.MoveNext()) {
        LinhaProducao &linha = NovaLinha();
        produto(linha, l);
        linha.Quantidade = l.quantidade(QStringLiteral("Quantidade"));
        linha.IdArmazem = l.id(QStringLiteral("IdArmazemMov"));
        // Kinds other than 7 and 8 read their column directly.
        linha.Preco = lido.isEmpty() ? l.valor(preco) : l.preco(preco, lido);
        linha.Iliquido = vezes(linha.Preco, linha.Quantidade);
        linha.Liquido = linha.Iliquido;
        if (!consumos)
            linha.ValorBase = linha.Iliquido;
        linha.IdDocOrigem = l.id(QStringLiteral("IdDocQtMov"));
        linha.IdLinOrigem = l.id(QStringLiteral("IdLinDocQtMov"));
        linha.QtProcOrigem = linha.Quantidade;
        linha.LinProcOrigem = 1;
        // The origin document's number text; it is empty for a document still unnumbered in a
        // deferred registration.
        linha.DescDocOrigem = l.texto(QStringLiteral("TxtNumDocumento")).trimmed();
        m_ArmazemID = linha.IdArmazem;
    }
    return true;
}

// Failures reading the movements become Falha with the description; refusals pass through as they
// are.
bool ClsAutoDocProd::GeraLinhasValorConsumo(qint32 IdOrdem, qint32 IdFase)
{
    try {
        return CarregaMovimentos(IdOrdem, IdFase, true);
    } catch (const std::exception &e) {
        return Falha(ComDescricao(QStringLiteral("Falha ao Ler registos para valorizar."), CR, e), e);
    }
}

bool ClsAutoDocProd::CustoFase(qint32 IdOrdem, qint32 IdFase)
{
    try {
        // Reset first, so a phase with no rows costs zero.
        m_CustoEquipamento = Currency();
        m_CustoPessoal = Currency();
        m_CustoConsumos = Currency();

        // The keys stand in WHERE as well as in HAVING, so that one phase's rows are read.
        const Recordset consumos = m_AdoCn->Query(
            QStringLiteral("SELECT SUM(M.ValOutMov) as Valor ") + QStringLiteral(" FROM ") + TbOrdemProducao +
                QStringLiteral(" AS OP ") + QStringLiteral(" INNER JOIN ") + TbMovimento +
                QStringLiteral(" AS M ON ( OP.IdOrdem = M.IdEntidade AND TipoEntMov = 4 ) ") +
                QStringLiteral(" INNER JOIN ") + TbDocumento +
                QStringLiteral(" AS D ON M.IdDocQtMov = D.IdDocumento ") + QStringLiteral(" INNER JOIN ") + TbProduto +
                QStringLiteral(" AS P ON M.IdProduto = P.IdProduto ") + QStringLiteral(" WHERE  IdDocValMov > 0 ") +
                QStringLiteral(" AND D.IdVendedor = ?") + QStringLiteral(" AND M.TipoOpMov = 5 ") +
                QStringLiteral(" AND OP.IdOrdem = ?") + QStringLiteral(" GROUP BY OP.IdOrdem ") +
                QStringLiteral(" HAVING OP.IdOrdem = ?"),
            {IdFase, IdOrdem, IdOrdem});
        // With no valued consumption there is no group and no row, so the consumption cost stays
        // 0.
        if (!consumos.IsEOF())
            m_CustoConsumos = TextoParaValor(consumos.Text(QStringLiteral("Valor")));

        // Each person's worked time (duration less stops) is priced at the person's own hourly
        // rate or, when that is zero, the person type's rate, raised by FactorTempo percent. For
        // example, 8 hours less 0.5 at rate 10 with factor 20 gives 7.5 × 10 × 1.2 = 90. The
        // equipment's rate for the same 7.5 hours gives its cost.
        const Recordset tempos = m_AdoCn->Query(
            QStringLiteral("SELECT ") + QStringLiteral(" SUM( (DuracaoDecTempo - ParagemTempo) * ") +
                QStringLiteral(" CASE WHEN COALESCE(ValorHoraPessoa,0) <> 0 THEN COALESCE(ValorHoraPessoa,0) ") +
                QStringLiteral(" ELSE COALESCE(ValorHoraTipoPessoa,0) END * ") +
                QStringLiteral(" ( 1 + CASE WHEN FactorTempo = 0 THEN 0 ELSE FactorTempo / 100.0 END) ) ") +
                QStringLiteral(" AS CustoPessoal, ") + QStringLiteral(" SUM( (DuracaoDecTempo - ParagemTempo) * ") +
                QStringLiteral(
                    " CASE WHEN COALESCE(ValorHoraEquipamento,0) <> 0 THEN COALESCE(ValorHoraEquipamento,0) ") +
                QStringLiteral(" ELSE COALESCE(ValorHoraTipoEquipamento,0) END )  ") +
                QStringLiteral(" AS CustoEquipamento ") + QStringLiteral(" FROM ") + TbOrdemFase +
                QStringLiteral(" AS OFA ") +
                QStringLiteral(
                    " INNER JOIN TempoPessoa AS TP ON ( OFA.IdFase = TP.IdOrdemFase AND TP.TipoTempo = 0) ") +
                QStringLiteral(" INNER JOIN RHumanos AS R ON TP.IdPessoa = R.IdPessoa ") +
                QStringLiteral(" LEFT JOIN TipoPessoa as TR ON R.IdTipoPessoa = TR.IdTipoPessoa ") +
                QStringLiteral(" LEFT JOIN Equipamento as E ON TP.IdEquip = E.IdEquipamento ") +
                QStringLiteral(" LEFT JOIN TipoEquipamento as TE ON E.IdTipoEquipamento = TE.IdTipoEquipamento ") +
                QStringLiteral(" WHERE SituacaoTempo >= 1 ") +
                QStringLiteral(" AND EstadoInTempo = 2 AND EstadoOutTempo = 2 ") +
                QStringLiteral(" AND OFA.IdFase = ?") + QStringLiteral(" GROUP BY OFA.IdFase ") +
                QStringLiteral(" HAVING OFA.IdFase = ?"),
            {IdFase, IdFase});
        if (!tempos.IsEOF()) {
            m_CustoPessoal = TextoParaValor(tempos.Text(QStringLiteral("CustoPessoal")));
            m_CustoEquipamento = TextoParaValor(tempos.Text(QStringLiteral("CustoEquipamento")));
        }
        return true;
    } catch (const std::exception &e) {
        return Falha(ComDescricao(QStringLiteral("Falha ao processar custo fase."), CR, e), e);
    }
}

bool ClsAutoDocProd::GeraLinhasValorEntrada(qint32 IdOrdem, qint32 IdFase)
{
    // The phase cost is worked out before the movements are read, under its own catch, so a
    // failure there returns false before any line is built.
    if (!CustoFase(IdOrdem, IdFase))
        return false;
    try {
        if (!CarregaMovimentos(IdOrdem, IdFase, false))
            return false;
        const ConfigBase &c = ConfigGlobal();
        // The whole cost (consumptions, people and equipment) is spread over the entry lines:
        // prices are rounded to the final-product format, values to the sales format.
        RepartirCustoFase(m_Linhas, m_CustoConsumos + m_CustoPessoal + m_CustoEquipamento,
                          NumeroDecimais(c.PrFinFormato()), NumeroDecimais(c.VendasFormato()));
        return true;
    } catch (const std::exception &e) {
        return Falha(ComDescricao(QStringLiteral("Falha ao Ler registos para valorizar."), CR, e), e);
    }
}

// Spreads total T over the lines by value when every line has a ValorBase, otherwise by quantity.
// A T of zero or less zeroes every price and value and keeps the quantities; an empty list is left
// as it is.
void RepartirCustoFase(QList<LinhaProducao> &linhas, Currency T, qint16 casasPreco, qint16 casasValor)
{
    if (T <= Currency()) {
        for (LinhaProducao &l : linhas) {
            l.Preco = Currency();
            l.Iliquido = Currency();
            l.Liquido = Currency();
        }
        return;
    }
    Currency Q;
    Currency V;
    bool porQuantidade = false;
    for (const LinhaProducao &l : linhas) {
        // Quantities are summed as Currency. One line with ValorBase zero switches the whole
        // spread to quantities.
        Q += Currency(l.Quantidade);
        V += l.ValorBase;
        porQuantidade = porQuantidade || l.ValorBase == Currency();
    }
    // A zero divisor throws. This happens with a zero total quantity, a zero total base value, or
    // a line of quantity zero when spreading by value.
    const auto divide = [](Currency a, double b) {
        if (b == 0)
            throw RuntimeError(11, QStringLiteral("Division by zero"));
        return a / b;
    };
    Currency S;
    const qsizetype ultima = linhas.size() - 1;
    // By quantity, all lines share one unit price: T 100 over quantities 3 and 3 with two decimals
    // gives 16.67, a first value of 50.01 and a last of 49.99.
    const Currency u = porQuantidade ? ArredondaValor(divide(T, Q.toDouble()), casasPreco) : Currency();
    for (qsizetype i = 0; i <= ultima; ++i) {
        LinhaProducao &l = linhas[i];
        Currency valor;
        if (porQuantidade) {
            l.Preco = u;
            valor = ArredondaValor(vezes(u, l.Quantidade), casasValor);
        } else {
            // By value, each line takes its share: bases 30 and 70 with T 200 give 60 and 140, and
            // each price is its value over its quantity.
            valor = ArredondaValor(divide(Currency(l.ValorBase.toDouble() * T.toDouble()), V.toDouble()), casasValor);
            l.Preco = ArredondaValor(divide(valor, l.Quantidade), casasPreco);
        }
        // The last line takes what the others left: the values add up to T exactly.
        l.Iliquido = i == ultima ? T - S : valor;
        S += l.Iliquido;
        l.Liquido = l.Iliquido;
    }
}
