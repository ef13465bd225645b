// The header, the lines and the totals of a production document.

#include "ClsAutoDocProd.h"
#include "ClsAutoDocProdComum.h"

#include "base/Cls2004DadosEmpresa.h"
#include "base/LeadingNumber.h"
#include "base/MV2004RotinasBase.h"
#include "config/ConfigBase.h"
#include "config/Tarvo2004Rotinas.h"
#include "documents/Cls2004Numeracao.h"
#include "documents/Tarvo2004RotinasDoc.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/system/Clock.h"
#include "platform/system/RuntimeError.h"

#include <QStringList>

namespace AutoDocProd {

QString ComDescricao(const QString &contexto, const QString &quebra, const std::exception &e)
{
    // Example: the context A, the CRLF break and an error described as D give A, the break, then
    // (D).
    return contexto + quebra + QStringLiteral("(") + DescricaoErro(e) + QStringLiteral(")");
}

QString SemDescricao(const QString &contexto)
{
    // Example: the context A gives A, an opening parenthesis, a carriage return and the closing
    // parenthesis.
    return contexto + QStringLiteral("(") + CR + QStringLiteral(")");
}

bool TemLinhasDeProduto(const QList<LinhaProducao> &linhas)
{
    // Stops at the first line with a positive product id; an empty list gives false.
    for (const LinhaProducao &l : linhas) {
        if (l.IdProduto > 0)
            return true;
    }
    return false;
}

} // namespace AutoDocProd

using namespace AutoDocProd;

namespace {

// "'hh:mm'" from an hour and a minute.
QString hora(qint16 h, qint16 m)
{
    // Example: 14 and 0 give '14:00', quotes included so it can go straight into the statement.
    return QStringLiteral("'%1:%2'").arg(h, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0'));
}

// TotDoc in euros: the same amount with a Euro base, else converted from Escudos and
// rounded to the cent, a tie to the even digit.
Currency emEuros(Currency total)
{
    return TotalEmEuros(total);
}

// Builds "INSERT INTO table (c1, ...) VALUES (v1, ...)" from pairs kept in order; texts
// are bound ("?") and their values collected.
class Insercao
{
public:
    // Columns and values go into parallel lists in call order; the value is SQL text and is used
    // exactly as given.
    void valor(const char *coluna, const QString &sql)
    {
        m_colunas << QString::fromLatin1(coluna);
        m_valores << sql;
    }
    void texto(const char *coluna, const QVariant &v)
    {
        // The caller has already built the parameter with Texto, so any cutting has happened
        // before it reaches here.
        valor(coluna, QStringLiteral("?"));
        m_parametros << v;
    }
    QString sql(const QString &tabela, const QString &fim) const
    {
        // fim closes the value list; with ")" the result is one complete single-row INSERT.
        return cabeca(tabela) + QStringLiteral(" VALUES ") + valores() + fim;
    }
    // "INSERT INTO table (c1, ... ) " and "( v1, ..." (without the closing parenthesis).
    QString cabeca(const QString &tabela) const
    {
        // The header is kept apart from VALUES so GravaLinhas can place several value tuples after
        // one header.
        return QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" ") + QStringLiteral("(") +
            m_colunas.join(QStringLiteral(", ")) + QStringLiteral(" ) ");
    }
    // Without its closing parenthesis, a caller adds ")" to each tuple when joining rows.
    QString valores() const { return QStringLiteral("( ") + m_valores.join(QStringLiteral(", ")); }
    const QVariantList &parametros() const { return m_parametros; }
    qsizetype colunas() const { return m_colunas.size(); }

private:
    QStringList m_colunas;
    QStringList m_valores;
    QVariantList m_parametros;
};

} // namespace

bool ClsAutoDocProd::GravaCabecalho()
{
    try {
        // Table names are filled on first use, because the INSERT below needs TbDocumento.
        if (TbDocumento.isEmpty())
            IniciaNomesTabelas();
        const QString data = DataSQL(m_DocData);
        const QString zero = QStringLiteral("0");
        const Currency totOutrosDesc;
        // The header total is gross minus discount plus IVA, less the other discounts, which are
        // always a default-constructed Currency here.
        const Currency total = m_TotalIliquido - m_TotalDesconto + m_TotalIva - totOutrosDesc;
        const qint16 moedaBase = DadosEmpresa().MoedaBase();
        const QString texto = Cls2004Numeracao::FormataNumero(m_DocNumero, m_doc->FormatoDoc()).left(50);
        m_DocTexto = texto;

        Insercao i;
        i.valor("TipoDestDocumento", QString::number(m_TipoDestino));
        i.valor("NumDocumento", QString::number(m_DocNumero));
        i.texto("TxtNumDocumento", Texto(texto, 50));
        i.valor("IDTipoDoc", QString::number(m_doc->IdTipoDoc()));
        i.valor("IDEntidade", QString::number(LeadingInteger<qint32>(m_EntidadeID)));
        i.texto("NomeCliente", Texto(m_entidade.mNomeEntidade(), 50));
        i.texto("MoradaCliente", Texto(m_entidade.mMoraEntidade(), 50));
        i.texto("LocalidadeCliente", Texto(m_entidade.mLocaEntidade(), 50));
        i.texto("CPostalCliente", Texto(m_entidade.mCPostalEntidade(), 50));
        i.texto("NContribuinteCliente", Texto(m_entidade.mNCtrEntidade(), 11));
        i.valor("DataEmiDocumento", data);
        i.valor("DataVencDocumento", data);
        i.texto("LocalCarga", Texto(m_LocalCarga, 50));
        i.valor("DataCarga", data);
        i.valor("HoraCarga", hora(m_HoraCarga, m_MinutoCarga));
        i.texto("LocalDescarga", Texto(m_LocalDescarga, 50));
        i.valor("DataDescarga", data);
        i.valor("HoraDescarga", hora(m_HoraDescarga, m_MinutoDescarga));
        i.texto("DescPagDocumento", Texto(m_DescPagamento, 50));
        i.valor("NDiasPagDocumento", QString::number(m_DiasPagamento));
        i.valor("Facturado", zero);
        i.valor("TotIli", Num(m_TotalIliquido));
        i.valor("TotDesc", Num(m_TotalDesconto));
        i.valor("TotIva", Num(m_TotalIva));
        i.valor("TotDoc", Num(total));
        i.valor("TotDocEuros", Num(emEuros(total)));
        static const char *const iva[3][4] = {{"Iva1", "Iva2", "Iva3", "Iva4"},
                                              {"IncIva1", "IncIva2", "IncIva3", "IncIva4"},
                                              {"ValIva1", "ValIva2", "ValIva3", "ValIva4"}};
        // Row r picks Iva, IncIva or ValIva and column c the number 1 to 4, so m_ResumoIva[1][2]
        // fills IncIva3.
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 4; ++c)
                i.valor(iva[r][c], Num(m_ResumoIva[r][c]));
        }
        i.valor("TipoPvpDocumento", QString::number(m_TipoPreco));
        i.valor("TipoDescDocumento", QString::number(m_TipoDesconto));
        i.texto("MeioExpDocumento", Texto(m_MeioExpedicao));
        i.valor("IsentoIva", QString::number(m_IsentoIva));
        i.valor("MercCEEDoc", QString::number(m_MercadoCEE));
        i.valor("ValDesc1", zero);
        i.valor("ValDesc2", zero);
        // The column stores the kind minus one: Escudo 0, Euro 1, other currency 2.
        i.valor("MoedaDocumento", QString::number(m_moeda.MoedaActual() - 1));
        i.texto("RefExtDocumento", Texto(m_RefExterna, 50));
        i.texto("RefIntDocumento", Texto(m_RefInterna, 50));
        i.texto("ControloUser", Texto(m_Contexto.Operador));
        i.valor("ControloData", DataSQL(m_Contexto.DataTrabalho));
        i.valor("Registo", DataSQL(m_Contexto.DataTrabalho));
        for (const char *c : {"PesoTotDoc", "AreaTotDoc", "VolTotDoc", "NVolumeDoc"})
            i.valor(c, zero);
        i.texto("ObsDoc", Texto(m_Observacoes, 250));
        i.valor("IdArmazemRef", QString::number(m_ArmazemID));
        i.valor("IdVendedor", QString::number(m_IdVendedor));
        i.valor("ImportDoc", zero);
        i.valor("ExportDoc", zero);
        i.valor("CalculoIvaDoc", QString::number(m_CalculoIva));
        i.valor("IntegradoDoc", zero);
        i.valor("PrintDoc", zero);
        // The rate is taken against the company's base: the Escudo rate for an Escudo base,
        // otherwise the Euro rate.
        i.valor("CambioDocumento", Num(moedaBase == 1 ? m_moeda.TaxaConvActualEsc() : m_moeda.TaxaConvActualEuro()));
        i.valor("IdMoedaDocumento", QString::number(m_moeda.IdMoedaActual()));
        for (const char *c : {"TotIliMd", "TotDescMd", "TotIvaMd", "TotDocMd", "IncIva1Md", "IncIva2Md", "IncIva3Md",
                              "IncIva4Md", "ValIva1Md", "valIva2md", "ValIva3Md", "ValIva4Md"})
            i.valor(c, zero);
        i.valor("NumSeqEntidadeDoc", QString::number(m_doc->NumeroGeradoEntidade()));
        i.valor("TotOutrosDesc", zero);
        i.valor("TotOutrosDescMd", zero);
        i.valor("ST1Doc", zero);
        // Not closed: the empty text that a reopened document gets too, whatever default an
        // older database gave the column.
        i.valor("DataFimDocumento", QStringLiteral("''"));
        // Debug builds check the count of 82 columns; update it whenever the list changes.
        Q_ASSERT(i.colunas() == 82);

        // The key comes from the row just inserted, never from a later read of the table.
        m_DocID = qint32(m_AdoCn->InsertReturningId(i.sql(TbDocumento, QStringLiteral(")")), i.parametros(),
                                                    QStringLiteral("IdDocumento")));
        return true;
    } catch (const std::exception &e) {
        // Every exception becomes a false return through Falha, with the error's description after
        // a CRLF.
        return Falha(ComDescricao(QStringLiteral("Falha ao gravar cabeçalho do Documento."), CRLF, e), e);
    }
}

bool ClsAutoDocProd::GravaLinhas()
{
    qsizetype posicao = 0;
    // The lines go as multi-row INSERTs, one statement a batch (the SQLite driver runs only
    // the first statement of a text), each batch adding exactly the rows it carries.
    QString cabeca;
    // pendentes holds closed value tuples, parametros their bound texts in row order, and cabeca
    // the column header shared by the batch.
    QStringList pendentes;
    QVariantList parametros;
    qsizetype tamanho = 0;
    qsizetype primeiraPendente = 0;
    // Returns false when the database reports a row count different from the number of tuples
    // sent; batches sent earlier stay written.
    const auto envia = [&]() {
        if (pendentes.isEmpty())
            return true;
        const int gravadas =
            m_AdoCn->Execute(cabeca + QStringLiteral(" VALUES ") + pendentes.join(QStringLiteral(", ")), parametros);
        const bool todas = gravadas == pendentes.size();
        pendentes.clear();
        parametros.clear();
        tamanho = 0;
        return todas;
    };
    const auto naoGravadas = [this]() {
        m_MsgErro = QStringLiteral("Total de Linhas a gravar é diferente do nº linhas gravadas.") + CR +
            QStringLiteral("Efectue a gravação posteriormente.");
        return false;
    };
    try {
        m_TotalIliquido = Currency();
        m_TotalDesconto = Currency();
        m_TotalIva = Currency();
        // The value decimals come from the sales format and are used for each line's commission
        // amount.
        const qint16 casasValor = NumeroDecimais(ConfigGlobal().VendasFormato());
        const QString hoje = DataSQL(Clock::Today());
        const QString dataLimite = DataSQL(m_DocData);
        const QString zero = QStringLiteral("0");
        const qsizetype total = m_Linhas.size();
        for (posicao = 1; posicao <= total; ++posicao) {
            const LinhaProducao &l = m_Linhas.at(posicao - 1);
            // Only lines with neither a product nor a description are skipped, so a
            // description-only line is written with IDProduto 0; NumLinhaDoc still counts the
            // skipped positions.
            if (l.IdProduto <= 0 && l.DescProduto.trimmed().isEmpty())
                continue;
            // The totals sum values the line already carries; nothing is recalculated here.
            m_TotalIliquido += l.Iliquido;
            m_TotalDesconto += l.TotDesc;
            m_TotalIva += l.TotIva;

            Insercao i;
            i.valor("IDDocumento", QString::number(m_DocID));
            i.valor("IDProduto", QString::number(l.IdProduto));
            i.valor("TipoCalUniLinhadoc", zero);
            i.texto("RefProduto", Texto(l.RefProduto));
            i.texto("DesProduto", Texto(l.DescProduto, 50));
            i.valor("QuantLinhaDoc", Num(l.Quantidade));
            i.valor("QuantGastaLinhaDoc", zero);
            i.texto("UnidLinhaDoc", Texto(l.Unidade, 10));
            i.valor("PVPLinhadoc", Num(l.Preco));
            i.valor("Desc1LinhaDoc", Num(l.Desc1));
            i.valor("Desc2LinhaDoc", Num(l.Desc2));
            i.valor("ValDesc1LinhaDoc", Num(l.ValDesc1));
            i.valor("ValDesc2LinhaDoc", Num(l.ValDesc2));
            i.valor("IvaLinhaDoc", Num(l.TaxaIva));
            i.valor("IliquidoLinhaDoc", Num(l.Iliquido));
            i.valor("NumLinhaDoc", QString::number(posicao));
            i.valor("LiquidoLinhaDoc", Num(l.Liquido));
            i.valor("IvaIncLinhaDoc", QString::number(l.IvaIncluido));
            i.valor("TotIvaLinhaDoc", Num(l.TotIva));
            i.valor("TotDescLinhaDoc", Num(l.TotDesc));
            i.valor("PVPRefLinhaDoc", QStringLiteral("-1"));
            i.valor("NumElemLinhaDoc", zero);
            i.texto("DescElemLinhaDoc", Texto(l.DescElem, 20));
            i.valor("DimXLinhaDoc", zero);
            i.valor("DimYLinhaDoc", Num(l.DimY));
            i.valor("DimZLinhaDoc", Num(l.DimZ));
            i.valor("IdDocOrigem", QString::number(l.IdDocOrigem));
            i.valor("IdLinOrigem", QString::number(l.IdLinOrigem));
            i.valor("QtProcOrigem", Num(l.QtProcOrigem));
            i.valor("LinProcOrigem", QString::number(l.LinProcOrigem));
            i.texto("DescDocOrigem", Texto(l.DescDocOrigem, 30));
            i.valor("FoiResLinhaDoc", zero);
            i.valor("DtLimiteEncLinhaDoc", dataLimite);
            i.valor("ProcLinhaDoc", zero);
            i.valor("IdArmazemLinhaDoc", QString::number(l.IdArmazem));
            i.valor("VolumeLinhaDoc", QStringLiteral("''"));
            i.valor("ObsLinhaDoc", QStringLiteral("''"));
            i.texto("ControloUser", Texto(m_Contexto.Operador));
            i.valor("ControloData", hoje);
            i.valor("Registo", hoje);
            for (const char *c :
                 {"PvpLinhaDocMd", "IliquidoLinhaDocMd", "LiquidoLinhaDocMd", "TotIvaLinhaDocMd", "TotDescLinhaDocMd"})
                i.valor(c, zero);
            i.valor("ComiLinhaDoc", Num(l.Comissao));
            // The commission amount comes from PercentagemPar on the line's rate and net amount,
            // at the sales value decimals.
            i.valor("ValComiLinhaDoc", Num(PercentagemPar(l.Comissao, l.Liquido, casasValor)));
            i.valor("ValDesc1LinhaDocMd", zero);
            i.valor("ValDesc2LinhaDocMd", zero);
            i.valor("QtRealLinhaDoc", Num(l.Quantidade));
            i.valor("FactorLinhaDoc", QStringLiteral("1"));
            i.valor("AEspLinhaDoc", zero);
            Q_ASSERT(i.colunas() == 52);

            // A batch already past AutoDoc::TamanhoLote is sent before this row joins it; a short
            // count stops the save without writing the totals.
            if (tamanho > AutoDoc::TamanhoLote && !envia())
                return naoGravadas();
            // The first row of a batch supplies the header and names the batch in error messages.
            if (pendentes.isEmpty()) {
                cabeca = i.cabeca(TbLinhaDocumento);
                primeiraPendente = posicao;
            }
            pendentes << i.valores() + QLatin1Char(')');
            parametros << i.parametros();
            // The size counted is that of the single-row statement with ? markers, not with the
            // texts written in.
            tamanho += i.sql(TbLinhaDocumento, QStringLiteral(")")).size();
        }
        posicao = total + 1;
        // Sends the last batch, which may be only partly full.
        if (!envia())
            return naoGravadas();
    } catch (const std::exception &e) {
        // A batch that fails is named by its first line.
        return Falha(SemDescricao(QStringLiteral("FALHA AO INSERIR Linha nº ") +
                                  QString::number(pendentes.isEmpty() ? posicao : primeiraPendente) +
                                  QStringLiteral(" no Documento ")),
                     e);
    }
    // The totals are written only after every batch has reported its full row count.
    return GravaTotais(m_DocID);
}

bool ClsAutoDocProd::GravaTotais(qint32 IdDocumento)
{
    try {
        const QString id = QString::number(IdDocumento);
        // Weight, area, volume and commission are read from the lines already in the table, so
        // this must run after the line inserts.
        const SomasDocumento somas = LeSomasDocumento(*m_AdoCn, IdDocumento);
        // This uses the header's total formula without the other-discounts term.
        const Currency total = m_TotalIliquido - m_TotalDesconto + m_TotalIva;
        m_AdoCn->Execute(QStringLiteral("UPDATE ") + TbDocumento + QStringLiteral(" SET") +
                         QStringLiteral(" PesoTotDoc =  ") + Num(somas.Peso) + QStringLiteral(", AreaTotDoc = ") +
                         Num(somas.Area) + QStringLiteral(", VolTotDoc = ") + Num(somas.Volume) +
                         QStringLiteral(", NVolumeDoc = ") + QStringLiteral("0") + QStringLiteral(", TotalComiDoc = ") +
                         Num(somas.Comissao) + QStringLiteral(", PagasComiDoc = 0, EstadoComissaoDoc = 0 ") +
                         QStringLiteral(", TotDoc = ") + Num(total) + QStringLiteral(", TotDocEuros = ") +
                         Num(emEuros(total)) + QStringLiteral(", TotIli = ") + Num(m_TotalIliquido) +
                         QStringLiteral(", TotDesc = ") + Num(m_TotalDesconto) + QStringLiteral(", TotIva = ") +
                         Num(m_TotalIva) + QStringLiteral(" WHERE IdDocumento = ") + id);
        return true;
    } catch (const std::exception &e) {
        // Failures here carry no error description in the message text.
        return Falha(SemDescricao(QStringLiteral("Falha ao gravar totais do documento.")), e);
    }
}
