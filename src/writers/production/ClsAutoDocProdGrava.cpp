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

#include <optional>

namespace AutoDocProd {

// For example, with the header's context and CRLF as the break, the text is the context, a new
// line, then the error's description in parentheses.
QString ComDescricao(const QString &contexto, const QString &quebra, const std::exception &e)
{
    return contexto + quebra + QStringLiteral("(") + DescricaoErro(e) + QStringLiteral(")");
}

QString SemDescricao(const QString &contexto)
{
    return contexto + QStringLiteral("(") + AutoDoc::CR + QStringLiteral(")");
}

// Only a product id above 0 counts. A line with a description and no product is written by
// GravaLinhas, but on its own it does not make a document.
bool TemLinhasDeProduto(const QList<LinhaProducao> &linhas)
{
    for (const LinhaProducao &l : linhas) {
        if (l.IdProduto > 0)
            return true;
    }
    return false;
}

} // namespace AutoDocProd

using namespace AutoDoc;
using namespace AutoDocProd;

// DocTexto is the number in the type's format, cut to 50 characters, or empty while numbering is
// deferred.
bool ClsAutoDocProd::GravaCabecalho()
{
    try {
        m_DocTexto =
            m_numeroAdiado ? QString() : Cls2004Numeracao::FormataNumero(m_DocNumero, m_doc->FormatoDoc()).left(50);
        const AutoDoc::Registo i = RegistoCabecalho(*m_doc, m_moeda, m_entidade, m_Contexto, "0", m_Observacoes);
        // The key comes from the row just inserted, never from a later read of the table.
        m_DocID =
            qint32(m_AdoCn->InsertReturningId(i.Insercao(TbDocumento), i.Parametros(), QStringLiteral("IdDocumento")));
        return true;
    } catch (const std::exception &e) {
        return Falha(ComDescricao(QStringLiteral("Falha ao gravar cabeçalho do Documento."), CRLF, e), e);
    }
}

bool ClsAutoDocProd::GravaLinhas()
{
    // Declared outside the try so the catch can name the line being queued.
    qsizetype posicao = 0;
    std::optional<InsercaoEmLotes> lotes;
    const auto naoGravadas = [this]() {
        m_MsgErro = QStringLiteral("Total de Linhas a gravar é diferente do nº linhas gravadas.") + CR +
            QStringLiteral("Efectue a gravação posteriormente.");
        return false;
    };
    try {
        m_TotalIliquido = Currency();
        m_TotalDesconto = Currency();
        m_TotalIva = Currency();
        // Rows are queued in batches and sent by Envia; the sent and written counts are compared
        // afterwards.
        lotes.emplace(*m_AdoCn, TbLinhaDocumento);
        // Decimal places of the sales format, used to round each line's commission value.
        const qint16 casasValor = NumeroDecimais(ConfigGlobal().VendasFormato());
        // Read once, so every line carries the same date.
        const QDate hoje = Clock::Today();
        const qsizetype total = m_Linhas.size();
        for (posicao = 1; posicao <= total; ++posicao) {
            const LinhaProducao &l = m_Linhas.at(posicao - 1);
            if (l.IdProduto <= 0 && l.DescProduto.trimmed().isEmpty())
                continue;
            m_TotalIliquido += l.Iliquido;
            m_TotalDesconto += l.TotDesc;
            m_TotalIva += l.TotIva;

            AutoDoc::LinhaDocumento i;
            i.IdDocumento = m_DocID;
            i.IdProduto = l.IdProduto;
            i.RefProduto = l.RefProduto;
            i.DesProduto = l.DescProduto;
            i.Quantidade = l.Quantidade;
            i.Unidade = l.Unidade;
            i.Pvp = l.Preco;
            i.Desc1 = l.Desc1;
            i.Desc2 = l.Desc2;
            i.ValDesc1 = l.ValDesc1;
            i.ValDesc2 = l.ValDesc2;
            i.TaxaIva = l.TaxaIva;
            i.Iliquido = l.Iliquido;
            i.NumLinha = posicao;
            i.Liquido = l.Liquido;
            i.IvaInc = l.IvaIncluido;
            i.TotIva = l.TotIva;
            i.TotDesc = l.TotDesc;
            i.DescElem = l.DescElem;
            i.DimY = l.DimY;
            i.DimZ = l.DimZ;
            i.IdDocOrigem = l.IdDocOrigem;
            i.IdLinOrigem = l.IdLinOrigem;
            i.QtProcOrigem = l.QtProcOrigem;
            i.LinProcOrigem = l.LinProcOrigem;
            i.DescDocOrigem = l.DescDocOrigem;
            i.DtLimiteEnc = m_DocData;
            i.IdArmazem = l.IdArmazem;
            i.Operador = m_Contexto.Operador;
            i.Hoje = hoje;
            i.Comissao = l.Comissao;
            i.ValComissao = PercentagemPar(l.Comissao, l.Liquido, casasValor);
            lotes->Junta(posicao, AutoDoc::RegistoLinha(i));
        }
        posicao = total + 1;
        lotes->Envia();
        // A count mismatch is a refusal: MsgErro is set and no OnError is raised.
        if (lotes->Gravadas() != lotes->Enviadas())
            return naoGravadas();
    } catch (const std::exception &e) {
        // A statement that fails is named by its first line.
        const qsizetype primeira = lotes ? lotes->PrimeiraPendente() : 0;
        return Falha(SemDescricao(QStringLiteral("FALHA AO INSERIR Linha nº ") +
                                  QString::number(primeira > 0 ? primeira : posicao) +
                                  QStringLiteral(" no Documento ")),
                     e);
    }
    // Totals are written only after all lines were sent and counted.
    return GravaTotais(m_DocID);
}

// Worked from the sums GravaLinhas gathered. An iliquid 100, discount 0 and VAT 0 give a total of
// 100, passed with TotalEmEuros(total); the first slot is zero.
bool ClsAutoDocProd::GravaTotais(qint32 IdDocumento)
{
    try {
        const Currency total = m_TotalIliquido - m_TotalDesconto + m_TotalIva;
        AutoDoc::GravaTotais(*m_AdoCn, IdDocumento,
                             {Currency(), total, TotalEmEuros(total), m_TotalIliquido, m_TotalDesconto, m_TotalIva});
        return true;
    } catch (const std::exception &e) {
        return Falha(SemDescricao(QStringLiteral("Falha ao gravar totais do documento.")), e);
    }
}
