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
using AutoDoc::Num;
using AutoDoc::Texto;

namespace {

// This text is appended after a line break to the failure messages of this file.
const QString Posteriormente = QStringLiteral("Efectue a gravação posteriormente.");

QString hora(qint16 h, qint16 m)
{
    // Example: hour 9 and minute 5 give '09:05', quotes included, ready to go straight into the
    // statement.
    return QStringLiteral("'%1:%2'").arg(h, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0'));
}

QString inteiro(qint64 n)
{
    return QString::number(n);
}

// The columns and values of one row, kept in order; texts are bound ("?").
struct Linha
{
    // colunas and valores run in parallel, one entry per column; parametros holds only the bound
    // texts, in the order their ? markers appear in valores.
    QStringList colunas;
    QStringList valores;
    QVariantList parametros;

    // The SQL text goes into the statement as is, so callers pass numbers, dates or quoted
    // literals that are already formatted.
    void valor(const char *coluna, const QString &sql)
    {
        colunas << QString::fromLatin1(coluna);
        valores << sql;
    }
    void texto(const char *coluna, const QString &t, qint16 tamanho = 0)
    {
        // The marker and its parameter are appended together; literal relies on this pairing to
        // match each ? to its text.
        valor(coluna, QStringLiteral("?"));
        parametros << Texto(t, tamanho);
    }
    QString listaColunas() const
    {
        // Every row in a batch is built by the same sequence of calls, so the first row's column
        // list serves the whole multi-row INSERT.
        return QStringLiteral("(") + colunas.join(QStringLiteral(", ")) + QStringLiteral(")");
    }
    QString listaValores() const
    {
        return QStringLiteral("( ") + valores.join(QStringLiteral(", ")) + QStringLiteral(")");
    }
    // The statement as the log shows it, the texts written as literals.
    QString literal(const QString &tabela) const
    {
        // Walks the values in order and replaces each ? with the next parameter written through
        // TextoSQL, so the logged statement can be read without its bindings.
        QStringList v = valores;
        qsizetype p = 0;
        for (QString &x : v) {
            if (x == QStringLiteral("?"))
                x = TextoSQL(parametros.at(p++).toString());
        }
        return QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" ") + listaColunas() +
            QStringLiteral(" VALUES ( ") + v.join(QStringLiteral(", ")) + QStringLiteral(");");
    }
};

} // namespace

bool ClsAutoDoc::InserirCabecalho()
{
    try {
        // The formatted number is cut to 50 characters and kept in m_DocTexto, the same text that
        // TxtNumDocumento binds.
        m_DocTexto = Cls2004Numeracao::FormataNumero(m_DocNumero, m_doc->FormatoDoc()).left(50);
        // Placeholders that the totals update replaces: in a writer used before they are
        // its previous document's totals.
        const Currency total = m_TotalIliquido - m_TotalDesconto + m_TotalIva;
        const QString zero = QStringLiteral("0");
        const QString data = DataSQL(m_DocData);
        Linha c;
        c.valor("TipoDestDocumento", inteiro(m_TipoDestino));
        c.valor("NumDocumento", inteiro(m_DocNumero));
        c.texto("TxtNumDocumento", m_DocTexto);
        c.valor("IDTipoDoc", inteiro(m_doc->IdTipoDoc()));
        c.valor("IDEntidade", inteiro(LeadingInteger<qint32>(m_EntidadeID)));
        c.texto("NomeCliente", m_entidade.mNomeEntidade(), 50);
        c.texto("MoradaCliente", m_entidade.mMoraEntidade(), 50);
        c.texto("LocalidadeCliente", m_entidade.mLocaEntidade(), 50);
        c.texto("CPostalCliente", m_entidade.mCPostalEntidade(), 50);
        c.texto("NContribuinteCliente", m_entidade.mNCtrEntidade(), 11);
        c.valor("DataEmiDocumento", data);
        c.valor("DataVencDocumento", data);
        c.texto("LocalCarga", m_LocalCarga, 50);
        c.valor("DataCarga", data);
        c.valor("HoraCarga", hora(m_HoraCarga, m_MinutoCarga));
        c.texto("LocalDescarga", m_LocalDescarga, 50);
        c.valor("DataDescarga", data);
        c.valor("HoraDescarga", hora(m_HoraDescarga, m_MinutoDescarga));
        c.texto("DescPagDocumento", m_DescPagamento, 50);
        c.valor("NDiasPagDocumento", inteiro(m_DiasPagamento));
        c.valor("Facturado", zero);
        c.valor("TotIli", Num(m_TotalIliquido));
        c.valor("TotDesc", Num(m_TotalDesconto));
        c.valor("TotIva", Num(m_TotalIva));
        c.valor("TotDoc", Num(total));
        c.valor("TotDocEuros", Num(TotalEmEuros(total)));
        // The IVA summary starts with rates of -1 and zero incidences and values; ActualizarTotais
        // writes the four real rows once the lines are saved.
        for (const char *coluna : {"Iva1", "Iva2", "Iva3", "Iva4"})
            c.valor(coluna, QStringLiteral("-1"));
        for (const char *coluna :
             {"IncIva1", "IncIva2", "IncIva3", "IncIva4", "ValIva1", "ValIva2", "ValIva3", "ValIva4"})
            c.valor(coluna, zero);
        c.valor("TipoPvpDocumento", inteiro(m_TipoPreco));
        c.valor("TipoDescDocumento", inteiro(m_TipoDesconto));
        c.texto("MeioExpDocumento", m_MeioExpedicao);
        c.valor("IsentoIva", inteiro(m_IsentoIva));
        c.valor("MercCEEDoc", inteiro(m_MercadoCEE));
        c.valor("ValDesc1", zero);
        c.valor("ValDesc2", zero);
        // The column stores the kind minus one: Escudo 0, Euro 1, other currency 2.
        c.valor("MoedaDocumento", inteiro(m_moeda.MoedaActual() - 1));
        c.texto("RefExtDocumento", m_RefExterna, 50);
        c.texto("RefIntDocumento", m_RefInterna, 50);
        c.texto("ControloUser", m_Contexto.Operador);
        c.valor("ControloData", DataSQL(m_Contexto.DataTrabalho));
        c.valor("Registo", DataSQL(m_Contexto.DataTrabalho));
        for (const char *coluna : {"PesoTotDoc", "AreaTotDoc", "VolTotDoc", "NVolumeDoc"})
            c.valor(coluna, zero);
        c.texto("ObsDoc", m_Notas, 250);
        c.valor("IdArmazemRef", inteiro(m_ArmazemID));
        c.valor("IdVendedor", inteiro(m_IdVendedor));
        c.valor("ImportDoc", zero);
        c.valor("ExportDoc", zero);
        c.valor("CalculoIvaDoc", inteiro(m_CalculoIva));
        c.valor("IntegradoDoc", zero);
        c.valor("PrintDoc", zero);
        // The stored rate is the current currency's rate against the company's base: the Escudo
        // rate for an Escudo base, otherwise the Euro rate.
        c.valor("CambioDocumento",
                Num(DadosEmpresa().MoedaBase() == 1 ? m_moeda.TaxaConvActualEsc() : m_moeda.TaxaConvActualEuro()));
        c.valor("IdMoedaDocumento", inteiro(m_moeda.IdMoedaActual()));
        for (const char *coluna : {"TotIliMd", "TotDescMd", "TotIvaMd", "TotDocMd", "IncIva1Md", "IncIva2Md",
                                   "IncIva3Md", "IncIva4Md", "ValIva1Md", "valIva2md", "ValIva3Md", "ValIva4Md"})
            c.valor(coluna, zero);
        c.valor("NumSeqEntidadeDoc", inteiro(m_doc->NumeroGeradoEntidade()));
        c.valor("TotOutrosDesc", zero);
        c.valor("TotOutrosDescMd", zero);
        c.valor("ST1Doc", zero);
        // Not closed: the empty text that a reopened document gets too, whatever default an
        // older database gave the column.
        c.valor("DataFimDocumento", QStringLiteral("''"));
        // Debug builds check that exactly 82 columns were added; adding or removing a column means
        // updating this count.
        Q_ASSERT(c.colunas.size() == 82);

        // The key of the row just inserted, never a later search by number and type.
        m_DocID = qint32(m_AdoCn->InsertReturningId(QStringLiteral("INSERT INTO Documento ") + c.listaColunas() +
                                                        QStringLiteral(" VALUES ") + c.listaValores(),
                                                    c.parametros, QStringLiteral("IdDocumento")));
        // A key of 0 or less counts as not inserted, so no lines are written against it.
        if (m_DocID <= 0) {
            m_MsgErro = QStringLiteral("Documentos nao foi inserido.") + CR + Posteriormente;
            return false;
        }
        return true;
    } catch (const std::exception &e) {
        // Every exception, whatever its cause, is reported as the document being in use;
        // PassaLigacaoPerdida then receives the error before false is returned.
        m_MsgErro = QStringLiteral("Documentos em uso por outro utilizador.") + CR + Posteriormente;
        PassaLigacaoPerdida(e);
        return false;
    }
}

bool ClsAutoDoc::GravarLinhas()
{
    // The totals restart at zero and are rebuilt from the lines, so a writer reused for another
    // document carries no old sums.
    m_TotalDesconto = Currency();
    m_TotalIliquido = Currency();
    m_TotalIva = Currency();
    // The IVA summary is reset with the configured final-calculation mode before any line is
    // accumulated.
    m_ivas.Inicializar(ConfigGlobal().CalculoIvaFinal(), false);

    // The pending lines go as one multi-row INSERT, sent when their statements have grown
    // past TamanhoLote characters: one round trip a batch, one statement each.
    QList<Linha> pendentes;
    qsizetype tamanho = 0;
    qsizetype enviadas = 0;
    qsizetype afectadas = 0;
    // Sends the pending rows as one INSERT, with their parameters concatenated in row order;
    // pendentes is cleared only after Execute returns, so after a throw it still holds the failed
    // batch.
    const auto envia = [&]() {
        if (pendentes.isEmpty())
            return;
        QStringList valores;
        QVariantList parametros;
        for (const Linha &l : pendentes) {
            valores << l.listaValores();
            parametros << l.parametros;
        }
        afectadas += m_AdoCn->Execute(QStringLiteral("INSERT INTO ") + TbLinhaDocumento + QStringLiteral(" ") +
                                          pendentes.first().listaColunas() + QStringLiteral(" VALUES ") +
                                          valores.join(QStringLiteral(", ")),
                                      parametros);
        enviadas += pendentes.size();
        pendentes.clear();
        tamanho = 0;
    };

    std::unique_ptr<clsCalculoLinha> calc;
    // Declared outside the try so the catch can name the position that was being processed.
    qint32 i = 1;
    try {
        for (i = 1; i <= m_linhas.size(); ++i) {
            const LinhaAutoDoc &l = m_linhas.at(i - 1);
            if (l.IdProduto <= 0)
                continue;
            // One calculator is created at the first product line and reused; every input is set
            // again below, so no value carries over from the previous line.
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
            // Calculo takes the exemption flag and the line's IVA-included flag and derives the
            // discounts, IVA, net and gross that are read next.
            calc->Calculo(m_IsentoIva, l.IvaInc);

            const Currency desconto = calc->Desc1Total() + calc->Desc2Total();
            const Currency iva = calc->IvaTotal();
            const Currency liquido = calc->Liquido();
            const Currency iliquido = calc->Iliquido();
            m_ivas.Acumular(l.TxIva.toDouble(), liquido.toDouble(), iva.toDouble(), desconto.toDouble(), l.IvaInc == 1,
                            true, Currency());
            m_TotalDesconto += desconto;
            m_TotalIliquido += iliquido;
            m_TotalIva += iva;
            // When the header has no warehouse, the first product line's warehouse becomes the
            // document's warehouse.
            if (m_ArmazemID == 0)
                m_ArmazemID = l.IdArmazem;

            Linha r;
            r.valor("IDDocumento", inteiro(m_DocID));
            r.valor("IDProduto", inteiro(l.IdProduto));
            r.valor("TipoCalUniLinhadoc", QStringLiteral("0"));
            r.texto("RefProduto", l.RefProduto);
            r.texto("DesProduto", l.DescProduto, 50);
            r.valor("QuantLinhaDoc", Num(l.qt));
            r.valor("QuantGastaLinhaDoc", QStringLiteral("0"));
            r.texto("UnidLinhaDoc", l.unidade, 10);
            r.valor("PVPLinhadoc", Num(l.Pvp));
            r.valor("Desc1LinhaDoc", Num(l.TxD1));
            r.valor("Desc2LinhaDoc", Num(l.TxD2));
            r.valor("ValDesc1LinhaDoc", Num(l.ValD1));
            r.valor("ValDesc2LinhaDoc", Num(l.ValD2));
            r.valor("IvaLinhaDoc", Num(l.TxIva));
            r.valor("IliquidoLinhaDoc", Num(iliquido));
            r.valor("NumLinhaDoc", inteiro(i));
            r.valor("LiquidoLinhaDoc", Num(liquido));
            r.valor("IvaIncLinhaDoc", inteiro(l.IvaInc));
            r.valor("TotIvaLinhaDoc", Num(iva));
            r.valor("TotDescLinhaDoc", Num(desconto));
            r.valor("PVPRefLinhaDoc", QStringLiteral("-1"));
            r.valor("NumElemLinhaDoc", QStringLiteral("0"));
            r.texto("DescElemLinhaDoc", QString());
            r.valor("DimXLinhaDoc", QStringLiteral("0"));
            r.valor("DimYLinhaDoc", Num(l.DimY));
            r.valor("DimZLinhaDoc", Num(l.DimZ));
            for (const char *coluna : {"IdDocOrigem", "IdLinOrigem", "QtProcOrigem", "LinProcOrigem"})
                r.valor(coluna, QStringLiteral("0"));
            r.texto("DescDocOrigem", QString());
            r.valor("FoiResLinhaDoc", QStringLiteral("0"));
            r.valor("DtLimiteEncLinhaDoc", DataSQL(m_DocData));
            r.valor("ProcLinhaDoc", QStringLiteral("0"));
            r.valor("IdArmazemLinhaDoc", inteiro(l.IdArmazem));
            r.texto("VolumeLinhaDoc", QString());
            r.texto("ObsLinhaDoc", l.Observacoes);
            r.texto("ControloUser", m_Contexto.Operador);
            r.valor("ControloData", DataSQL(Clock::Today()));
            r.valor("Registo", DataSQL(Clock::Today()));
            for (const char *coluna :
                 {"PvpLinhaDocMd", "IliquidoLinhaDocMd", "LiquidoLinhaDocMd", "TotIvaLinhaDocMd", "TotDescLinhaDocMd",
                  "ComiLinhaDoc", "ValComiLinhaDoc", "ValDesc1LinhaDocMd", "ValDesc2LinhaDocMd"})
                r.valor(coluna, QStringLiteral("0"));
            r.valor("QtRealLinhaDoc", Num(l.qt));
            r.valor("FactorLinhaDoc", QStringLiteral("1"));
            r.valor("AEspLinhaDoc", QStringLiteral("0"));
            r.valor("IdLote", inteiro(l.LoteID));
            Q_ASSERT(r.colunas.size() == 53);

            // The size is tested before the row is added, so a batch goes out once it has passed
            // TamanhoLote and the current row starts the next one; the size counted is that of the
            // logged statement, with the texts written in.
            if (tamanho > TamanhoLote)
                envia();
            tamanho += r.literal(TbLinhaDocumento).size();
            pendentes.append(r);
        }
        envia();
        // The affected-row counts of all batches are summed; any shortfall against the rows sent
        // fails the save before the totals are written.
        if (afectadas != enviadas) {
            m_MsgErro =
                QStringLiteral("Total de Linhas a gravar é diferente do nº linhas gravadas.") + CR + Posteriormente;
            return false;
        }
        // The totals update runs inside the try, so its errors also reach the catch, with i then
        // one past the last line.
        ActualizarTotais(m_DocID);
        return true;
    } catch (const std::exception &e) {
        // i is the loop position when the error was raised; during a batch send that is the line
        // about to join the next batch.
        m_MsgErro = QStringLiteral("Erro na Linha Nº") + inteiro(i) + QStringLiteral(" - ") + DescricaoErro(e);
        QString registo = m_MsgErro + CRLF + QStringLiteral("---") + CRLF;
        // The log receives the message, a separator and each pending row as a literal INSERT
        // statement.
        for (const Linha &l : pendentes)
            registo += l.literal(TbLinhaDocumento);
        RegistaTexto(registo, QStringLiteral("LOG_AUTODOC_ERR"));
        PassaLigacaoPerdida(e);
        return false;
    }
}

void ClsAutoDoc::ActualizarTotais(qint32 IdDocumento)
{
    const QString id = inteiro(IdDocumento);
    const AutoDoc::SomasDocumento somas = AutoDoc::LeSomasDocumento(*m_AdoCn, IdDocumento);
    const Currency peso = somas.Peso;
    const Currency area = somas.Area;
    const Currency volume = somas.Volume;
    const Currency comissao = somas.Comissao;
    const Currency volumes = ContaVolumes(IdDocumento, *m_AdoCn);
    // The document's IVA mode comes from the summary accumulated over the lines.
    m_CalculoIva = m_ivas.CalculoIvaFinalDoc() ? 1 : 0;
    m_ivas.RecalcularIVA(ConfigGlobal().PvpFormato());
    m_TotalIva = m_ivas.TotalIVA();
    const Currency mercadoria = m_ivas.Mercadoria();
    // Gross is rebuilt as merchandise plus discounts, so the total of merchandise plus IVA equals
    // the header's formula of gross minus discounts plus IVA.
    m_TotalIliquido = mercadoria + m_TotalDesconto;
    const Currency total = mercadoria + m_TotalIva;

    QString sql = QStringLiteral("UPDATE ") + TbDocumento + QStringLiteral(" SET") +
        QStringLiteral(" IdArmazemRef = ") + inteiro(m_ArmazemID) + QStringLiteral(", PesoTotDoc = ") + Num(peso) +
        QStringLiteral(", AreaTotDoc = ") + Num(area) + QStringLiteral(", VolTotDoc = ") + Num(volume) +
        QStringLiteral(", NVolumeDoc = ") + Num(volumes) + QStringLiteral(", TotalComiDoc = ") + Num(comissao) +
        QStringLiteral(", PagasComiDoc = 0, EstadoComissaoDoc = 0") + QStringLiteral(", CalculoIvaDoc = ") +
        inteiro(m_CalculoIva) + QStringLiteral(", TotDoc = ") +
        Num(total)
        // The header insert's formula: TotDocEuros is in euros with an escudo base too.
        + QStringLiteral(", TotDocEuros = ") + Num(TotalEmEuros(total)) + QStringLiteral(", TotIli = ") +
        Num(m_TotalIliquido) + QStringLiteral(", TotDesc = ") + Num(m_TotalDesconto) + QStringLiteral(", TotIva = ") +
        Num(m_TotalIva) + QStringLiteral(", TipoOriDocumento = ") + inteiro(m_OrigemTipo) +
        QStringLiteral(", IdOriDocumento = ") + inteiro(m_OrigemID);
    // Writes the four summary rows, each with the rate, incidence and value for n from 1 to 4.
    for (qint16 n = 1; n <= 4; ++n) {
        const QString k = inteiro(n);
        sql += QStringLiteral(", Iva") + k + QStringLiteral(" = ") + Num(m_ivas.taxa(n)) + QStringLiteral(", IncIva") +
            k + QStringLiteral(" = ") + Num(m_ivas.Incidencia(n)) + QStringLiteral(", ValIva") + k +
            QStringLiteral(" = ") + Num(m_ivas.valor(n));
    }
    // There is no try here, so errors reach the caller, whose catch reports them.
    m_AdoCn->Execute(sql + QStringLiteral(" WHERE IdDocumento = ") + id);
}
