/*
 * Builds the header row of the Documento table that the document writers insert. A local helper
 * formats the load and unload times as text. RegistoCabecalho fills the row's columns from the
 * object's header values and running totals, and from the numbering object, the currency, the
 * entity and the work context it is given. Many columns get a fixed "0", and the column count is
 * checked before the row is returned.
 */
#include "CabecalhoAutoDoc.h"

#include "base/Cls2004DadosEmpresa.h"
#include "base/Garante.h"
#include "base/LeadingNumber.h"
#include "config/Tarvo2004Rotinas.h"
#include "documents/Cls2004Numeracao.h"
#include "documents/Tarvo2004RotinasDoc.h"
#include "documents/clsFichaEntidade.h"
#include "documents/clsMoeda.h"

namespace {

// "hh:mm" from an hour and a minute.
QString hora(qint16 h, qint16 m)
{
    // Each part is padded with zeros to at least two digits: hour 9 and minute 5 give "09:05". A
    // width is only a minimum, so a three-digit value is kept whole.
    return QStringLiteral("%1:%2").arg(h, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0'));
}

} // namespace

// The caller must have set the header values and totals before calling, since every column is read
// from the object as it stands.
AutoDoc::Registo CabecalhoAutoDoc::RegistoCabecalho(const Cls2004Numeracao &doc, const clsMoeda &moeda,
                                                    const clsFichaEntidade &entidade, const ContextoTrabalho &contexto,
                                                    const char *taxaIva, const QString &notas) const
{
    // Placeholders that the totals update replaces: in a writer used before they are its
    // previous document's totals.
    const Currency total = m_TotalIliquido - m_TotalDesconto + m_TotalIva;
    AutoDoc::Registo c;
    c.numero("TipoDestDocumento", m_TipoDestino);
    c.numero("NumDocumento", m_DocNumero);
    c.texto("TxtNumDocumento", m_DocTexto, 50);
    c.numero("IDTipoDoc", doc.IdTipoDoc());
    // The entity id is kept as text; LeadingInteger turns it into the integer the column takes.
    c.numero("IDEntidade", LeadingInteger<qint32>(m_EntidadeID));
    c.texto("NomeCliente", entidade.mNomeEntidade(), 50);
    c.texto("MoradaCliente", entidade.mMoraEntidade(), 50);
    c.texto("LocalidadeCliente", entidade.mLocaEntidade(), 50);
    c.texto("CPostalCliente", entidade.mCPostalEntidade(), 50);
    c.texto("NContribuinteCliente", entidade.mNCtrEntidade(), 11);
    // The emission, due, load and unload dates all take the single document date.
    c.data("DataEmiDocumento", m_DocData);
    c.data("DataVencDocumento", m_DocData);
    c.texto("LocalCarga", m_LocalCarga, 50);
    c.data("DataCarga", m_DocData);
    c.texto("HoraCarga", hora(m_HoraCarga, m_MinutoCarga));
    c.texto("LocalDescarga", m_LocalDescarga, 50);
    c.data("DataDescarga", m_DocData);
    c.texto("HoraDescarga", hora(m_HoraDescarga, m_MinutoDescarga));
    c.texto("DescPagDocumento", m_DescPagamento, 50);
    c.numero("NDiasPagDocumento", m_DiasPagamento);
    c.fixo("Facturado", "0");
    c.quantia("TotIli", m_TotalIliquido);
    c.quantia("TotDesc", m_TotalDesconto);
    c.quantia("TotIva", m_TotalIva);
    c.quantia("TotDoc", total);
    c.quantia("TotDocEuros", TotalEmEuros(total));
    // Until the totals are written, the one taxaIva text fills all four rate columns.
    for (const char *coluna : {"Iva1", "Iva2", "Iva3", "Iva4"})
        c.fixo(coluna, taxaIva);
    for (const char *coluna : {"IncIva1", "IncIva2", "IncIva3", "IncIva4", "ValIva1", "ValIva2", "ValIva3", "ValIva4"})
        c.fixo(coluna, "0");
    c.numero("TipoPvpDocumento", m_TipoPreco);
    c.numero("TipoDescDocumento", m_TipoDesconto);
    c.texto("MeioExpDocumento", m_MeioExpedicao);
    c.numero("IsentoIva", m_IsentoIva);
    c.numero("MercCEEDoc", m_MercadoCEE);
    c.fixo("ValDesc1", "0");
    c.fixo("ValDesc2", "0");
    // The column stores one less than MoedaActual, so a MoedaActual of 1 is written as 0.
    c.numero("MoedaDocumento", moeda.MoedaActual() - 1);
    c.texto("RefExtDocumento", m_RefExterna, 50);
    c.texto("RefIntDocumento", m_RefInterna, 50);
    c.texto("ControloUser", contexto.Operador);
    c.data("ControloData", contexto.DataTrabalho);
    c.data("Registo", contexto.DataTrabalho);
    for (const char *coluna : {"PesoTotDoc", "AreaTotDoc", "VolTotDoc", "NVolumeDoc"})
        c.fixo(coluna, "0");
    c.texto("ObsDoc", notas, 250);
    c.numero("IdArmazemRef", m_ArmazemID);
    c.numero("IdVendedor", m_IdVendedor);
    c.fixo("ImportDoc", "0");
    c.fixo("ExportDoc", "0");
    c.numero("CalculoIvaDoc", m_CalculoIva);
    c.fixo("IntegradoDoc", "0");
    c.fixo("PrintDoc", "0");
    // The exchange rate is TaxaConvActualEsc when the company's MoedaBase is 1, and
    // TaxaConvActualEuro otherwise.
    c.quantidade("CambioDocumento",
                 DadosEmpresa().MoedaBase() == 1 ? moeda.TaxaConvActualEsc() : moeda.TaxaConvActualEuro());
    c.numero("IdMoedaDocumento", moeda.IdMoedaActual());
    for (const char *coluna : {"TotIliMd", "TotDescMd", "TotIvaMd", "TotDocMd", "IncIva1Md", "IncIva2Md", "IncIva3Md",
                               "IncIva4Md", "ValIva1Md", "valIva2md", "ValIva3Md", "ValIva4Md"})
        c.fixo(coluna, "0");
    c.numero("NumSeqEntidadeDoc", doc.NumeroGeradoEntidade());
    c.fixo("TotOutrosDesc", "0");
    c.fixo("TotOutrosDescMd", "0");
    c.fixo("ST1Doc", "0");
    // Not closed: the empty text that a reopened document gets too, whatever default an
    // older database gave the column.
    c.fixo("DataFimDocumento", "''");
    // The row must hold exactly 82 columns, so adding or dropping a column above means changing
    // both 82s here; any other count is refused through RecusaColunas.
    VORTA_GARANTE_OU(c.Colunas() == 82, AutoDoc::RecusaColunas(TbDocumento, c.Colunas(), 82));
    return c;
}
