// The rows of a general document: header, lines with the VAT summary, and totals.

#include "ClsAutoDoc.h"

#include "base/Cls2004DadosEmpresa.h"
#include "base/LeadingNumber.h"
#include "base/MV2004RotinasBase.h"
#include "config/ConfigBase.h"
#include "config/Tarvo2004Rotinas.h"
#include "documents/Cls2004Numeracao.h"
#include "documents/Tarvo2004RotinasDoc.h"
#include "documents/clsCalculoLinha.h"
#include "base/ComErro.h"
#include "documents/AutoDocComum.h"
#include "platform/db/Connection.h"
#include "platform/system/Clock.h"

#include <QVariantList>

using AutoDoc::CR;
using AutoDoc::CRLF;
using AutoDoc::Registo;

namespace {

// Appended after CR to each failure message in this file.
const QString Posteriormente = QStringLiteral("Efectue a gravação posteriormente.");

// Turns a line number into text for the line-error message.
QString inteiro(qint64 n)
{
    return QString::number(n);
}

} // namespace

bool ClsAutoDoc::InserirCabecalho()
{
    try {
        // The formatted number, cut to 50 characters, is also the text Concluido receives.
        m_DocTexto = Cls2004Numeracao::FormataNumero(m_DocNumero, m_doc->FormatoDoc()).left(50);
        const Registo c = RegistoCabecalho(*m_doc, m_moeda, m_entidade, m_Contexto, "-1", m_Notas);

        // The key of the row just inserted, never a later search by number and type.
        m_DocID = qint32(m_AdoCn->InsertReturningId(c.Insercao(QStringLiteral("Documento")), c.Parametros(),
                                                    QStringLiteral("IdDocumento")));
        // A key of 0 or below counts as no row inserted.
        if (m_DocID <= 0) {
            m_MsgErro = QStringLiteral("Documentos nao foi inserido.") + CR + Posteriormente;
            return false;
        }
        return true;
    } catch (const std::exception &e) {
        // Every exception here reads as the table being in use, and PassaLigacaoPerdida still
        // handles a lost connection.
        m_MsgErro = QStringLiteral("Documentos em uso por outro utilizador.") + CR + Posteriormente;
        PassaLigacaoPerdida(e);
        return false;
    }
}

bool ClsAutoDoc::GravarLinhas()
{
    // The totals and m_ivas are reset so that a second call does not add onto the previous
    // document.
    m_TotalDesconto = Currency();
    m_TotalIliquido = Currency();
    m_TotalIva = Currency();
    m_ivas.Inicializar(ConfigGlobal().CalculoIvaFinal(), false);

    // The lines go as multi-row INSERTs, a handful of round trips for a whole document.
    AutoDoc::InsercaoEmLotes lotes(*m_AdoCn, TbLinhaDocumento);

    // Created at the first product line and then reused, which is why every input is set again on
    // each line: a value left from the previous line would otherwise carry over.
    std::unique_ptr<clsCalculoLinha> calc;
    // Declared outside the loop so that the catch can name the line being processed.
    qint32 i = 1;
    try {
        for (i = 1; i <= m_linhas.size(); ++i) {
            const LinhaAutoDoc &l = m_linhas.at(i - 1);
            // Empty positions are skipped, but NumLinha keeps the stored position: lines at
            // positions 1 and 3 are written as 1 and 3.
            if (l.IdProduto <= 0)
                continue;
            if (!calc)
                calc = std::make_unique<clsCalculoLinha>();
            calc->setAnulaIliquido(false);
            calc->setColunaPVP(false);
            calc->setDesc1Total(Currency());
            calc->setDesc2Total(Currency());
            calc->setIliquido(l.Iliquido);
            calc->setPvp(l.Pvp);
            calc->setQuant(l.qt);
            calc->setIva(l.TxIva);
            calc->setMoeda(m_moeda.MoedaActual());
            calc->setTxD1(l.TxD1);
            calc->setTxD2(l.TxD2);
            calc->setValD1(l.ValD1);
            calc->setValD2(l.ValD2);
            // The entity's exemption and the line's IvaInc decide how Calculo treats VAT.
            calc->Calculo(m_IsentoIva, l.IvaInc);

            const Currency desconto = calc->Desc1Total() + calc->Desc2Total();
            const Currency iva = calc->IvaTotal();
            const Currency liquido = calc->Liquido();
            const Currency iliquido = calc->Iliquido();
            // The amounts are grouped by rate; IvaInc 1 marks a line whose price already includes
            // VAT.
            m_ivas.Acumular(l.TxIva.toDouble(), liquido.toDouble(), iva.toDouble(), desconto.toDouble(), l.IvaInc == 1,
                            true, Currency());
            m_TotalDesconto += desconto;
            m_TotalIliquido += iliquido;
            m_TotalIva += iva;
            // The first written line's warehouse becomes the document's warehouse.
            if (m_ArmazemID == 0)
                m_ArmazemID = l.IdArmazem;

            AutoDoc::LinhaDocumento r;
            r.IdDocumento = m_DocID;
            r.IdProduto = l.IdProduto;
            r.RefProduto = l.RefProduto;
            r.DesProduto = l.DescProduto;
            r.Quantidade = l.qt;
            r.Unidade = l.unidade;
            r.Pvp = l.Pvp;
            r.Desc1 = l.TxD1;
            r.Desc2 = l.TxD2;
            r.ValDesc1 = l.ValD1;
            r.ValDesc2 = l.ValD2;
            r.TaxaIva = l.TxIva;
            r.Iliquido = iliquido;
            r.NumLinha = i;
            r.Liquido = liquido;
            r.IvaInc = l.IvaInc;
            r.TotIva = iva;
            r.TotDesc = desconto;
            r.DimY = l.DimY.toDouble();
            r.DimZ = l.DimZ.toDouble();
            r.DtLimiteEnc = m_DocData;
            r.IdArmazem = l.IdArmazem;
            r.Observacoes = l.Observacoes;
            r.Operador = m_Contexto.Operador;
            r.Hoje = Clock::Today();
            r.IdLote = l.LoteID;
            // Each row is queued under its position; Envia below sends whatever is still queued.
            lotes.Junta(i, AutoDoc::RegistoLinha(r));
        }
        lotes.Envia();
        // The rows already sent stay in place for the caller's rollback.
        if (lotes.Gravadas() != lotes.Enviadas()) {
            m_MsgErro =
                QStringLiteral("Total de Linhas a gravar é diferente do nº linhas gravadas.") + CR + Posteriormente;
            return false;
        }
        // The totals are updated only after every line has been sent and counted.
        ActualizarTotais(m_DocID);
        return true;
    } catch (const std::exception &e) {
        m_MsgErro = QStringLiteral("Erro na Linha Nº") + inteiro(i) + QStringLiteral(" - ") + DescricaoErro(e);
        QString registo = m_MsgErro + CRLF + QStringLiteral("---") + CRLF;
        // The rows not yet sent are added to the log as literals, after the error text.
        for (const Registo &l : lotes.Pendentes())
            registo += l.Literal(TbLinhaDocumento);
        RegistaTexto(registo, QStringLiteral("LOG_AUTODOC_ERR"));
        PassaLigacaoPerdida(e);
        return false;
    }
}

void ClsAutoDoc::ActualizarTotais(qint32 IdDocumento)
{
    // Counted from the document's id on the connection, so this runs after the lines are inserted.
    const Currency volumes = ContaVolumes(IdDocumento, *m_AdoCn);
    m_CalculoIva = m_ivas.CalculoIvaFinalDoc() ? 1 : 0;
    // After the recalculation the VAT comes from the rate group, so it replaces the per-line sum
    // built in GravarLinhas.
    m_ivas.RecalcularIVA(ConfigGlobal().PvpFormato());
    m_TotalIva = m_ivas.TotalIVA();
    const Currency mercadoria = m_ivas.Mercadoria();
    // For example, merchandise 90 and discount 10 give a gross amount of 100.
    m_TotalIliquido = mercadoria + m_TotalDesconto;
    // For example, merchandise 90 and VAT 20.70 give a total of 110.70.
    const Currency total = mercadoria + m_TotalIva;

    AutoDoc::IvaDocumento resumo;
    resumo.IdArmazem = m_ArmazemID;
    resumo.CalculoIva = m_CalculoIva;
    resumo.TipoOrigem = m_OrigemTipo;
    resumo.IdOrigem = m_OrigemID;
    // Four slots, the same limit gravar checks before anything is written.
    for (qint16 n = 1; n <= 4; ++n) {
        resumo.Taxa[n - 1] = m_ivas.taxa(n);
        resumo.Incidencia[n - 1] = m_ivas.Incidencia(n);
        resumo.Valor[n - 1] = m_ivas.valor(n);
    }
    // The header insert's formula: TotDocEuros is in euros with an escudo base too.
    AutoDoc::GravaTotais(*m_AdoCn, IdDocumento,
                         {volumes, total, TotalEmEuros(total), m_TotalIliquido, m_TotalDesconto, m_TotalIva}, resumo);
}
