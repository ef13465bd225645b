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

QString ComDescricao(const QString &contexto, const QString &quebra, const std::exception &e)
{
    return contexto + quebra + QStringLiteral("(") + DescricaoErro(e) + QStringLiteral(")");
}

QString SemDescricao(const QString &contexto)
{
    return contexto + QStringLiteral("(") + CR + QStringLiteral(")");
}

bool TemLinhasDeProduto(const QList<LinhaProducao> &linhas)
{
    for (const LinhaProducao &l : linhas) {
        if (l.IdProduto > 0)
            return true;
    }
    return false;
}

} // namespace AutoDocProd

using namespace AutoDocProd;

bool ClsAutoDocProd::GravaCabecalho()
{
    try {
        if (TbDocumento.isEmpty())
            IniciaNomesTabelas();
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
        lotes.emplace(*m_AdoCn, TbLinhaDocumento);
        const qint16 casasValor = NumeroDecimais(ConfigGlobal().VendasFormato());
        const QDate hoje = Clock::Today();
        const qsizetype total = m_Linhas.size();
        for (posicao = 1; posicao <= total; ++posicao) {
            const LinhaProducao &l = m_Linhas.at(posicao - 1);
            if (l.IdProduto <= 0 && l.DescProduto.trimmed().isEmpty())
                continue;
            m_TotalIliquido += l.Iliquido;
            m_TotalDesconto += l.TotDesc;
            m_TotalIva += l.TotIva;

            Registo i;
            i.numero("IDDocumento", m_DocID);
            i.numero("IDProduto", l.IdProduto);
            i.fixo("TipoCalUniLinhadoc", "0");
            i.texto("RefProduto", l.RefProduto);
            i.texto("DesProduto", l.DescProduto, 50);
            i.quantidade("QuantLinhaDoc", l.Quantidade);
            i.fixo("QuantGastaLinhaDoc", "0");
            i.texto("UnidLinhaDoc", l.Unidade, 10);
            i.quantia("PVPLinhadoc", l.Preco);
            i.quantia("Desc1LinhaDoc", l.Desc1);
            i.quantia("Desc2LinhaDoc", l.Desc2);
            i.quantia("ValDesc1LinhaDoc", l.ValDesc1);
            i.quantia("ValDesc2LinhaDoc", l.ValDesc2);
            i.quantia("IvaLinhaDoc", l.TaxaIva);
            i.quantia("IliquidoLinhaDoc", l.Iliquido);
            i.numero("NumLinhaDoc", posicao);
            i.quantia("LiquidoLinhaDoc", l.Liquido);
            i.numero("IvaIncLinhaDoc", l.IvaIncluido);
            i.quantia("TotIvaLinhaDoc", l.TotIva);
            i.quantia("TotDescLinhaDoc", l.TotDesc);
            i.fixo("PVPRefLinhaDoc", "-1");
            i.fixo("NumElemLinhaDoc", "0");
            i.texto("DescElemLinhaDoc", l.DescElem, 20);
            i.fixo("DimXLinhaDoc", "0");
            i.quantidade("DimYLinhaDoc", l.DimY);
            i.quantidade("DimZLinhaDoc", l.DimZ);
            i.numero("IdDocOrigem", l.IdDocOrigem);
            i.numero("IdLinOrigem", l.IdLinOrigem);
            i.quantidade("QtProcOrigem", l.QtProcOrigem);
            i.numero("LinProcOrigem", l.LinProcOrigem);
            i.texto("DescDocOrigem", l.DescDocOrigem, 30);
            i.fixo("FoiResLinhaDoc", "0");
            i.data("DtLimiteEncLinhaDoc", m_DocData);
            i.fixo("ProcLinhaDoc", "0");
            i.numero("IdArmazemLinhaDoc", l.IdArmazem);
            i.fixo("VolumeLinhaDoc", "''");
            i.fixo("ObsLinhaDoc", "''");
            i.texto("ControloUser", m_Contexto.Operador);
            i.data("ControloData", hoje);
            i.data("Registo", hoje);
            for (const char *c :
                 {"PvpLinhaDocMd", "IliquidoLinhaDocMd", "LiquidoLinhaDocMd", "TotIvaLinhaDocMd", "TotDescLinhaDocMd"})
                i.fixo(c, "0");
            i.quantia("ComiLinhaDoc", l.Comissao);
            i.quantia("ValComiLinhaDoc", PercentagemPar(l.Comissao, l.Liquido, casasValor));
            i.fixo("ValDesc1LinhaDocMd", "0");
            i.fixo("ValDesc2LinhaDocMd", "0");
            i.quantidade("QtRealLinhaDoc", l.Quantidade);
            i.fixo("FactorLinhaDoc", "1");
            i.fixo("AEspLinhaDoc", "0");
            Q_ASSERT(i.Colunas() == 52);
            lotes->Junta(posicao, i);
        }
        posicao = total + 1;
        lotes->Envia();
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
    return GravaTotais(m_DocID);
}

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
