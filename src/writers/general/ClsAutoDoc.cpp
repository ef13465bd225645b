// The general document writer: its state, its line store and the two write operations.

#include "ClsAutoDoc.h"
#include "base/ComErro.h"
#include "documents/AutoDocComum.h"

#include "base/Cls2004DadosEmpresa.h"
#include "base/LeadingNumber.h"
#include "config/ConfigBase.h"
#include "config/Tarvo2004Rotinas.h"
#include "documents/Cls2004Numeracao.h"
#include "documents/clsGrupoIvas.h"
#include "platform/db/Connection.h"
#include "platform/system/Clock.h"
#include "platform/system/RuntimeError.h"
#include "stock/clsMoveStock.h"
#include "stock/clsProcessa.h"

#include <algorithm>
#include <cmath>

namespace {

// A column that must hold a number, as a whole number: a null or a text that is no number
// is the run-time error it always was.
qint16 inteiro(const Recordset &r, const QString &coluna)
{
    // A null column throws before any conversion, so a missing value never quietly reads as 0.
    if (r.IsNull(coluna))
        throw RuntimeError(94, QStringLiteral("Invalid use of Null"));
    bool ok = false;
    // The text is trimmed before parsing, so " 2 " reads as 2.
    const double v = r.Text(coluna).trimmed().toDouble(&ok);
    if (!ok)
        throw RuntimeError(RuntimeError::TypeMismatch, QStringLiteral("Type mismatch"));
    // The sign is dropped before rounding, so -1 and 1 both give 1.
    return RoundedInteger<qint16>(std::abs(v));
}

} // namespace

ClsAutoDoc::ClsAutoDoc(Connection &db, const ContextoTrabalho &contexto)
    : CabecalhoAutoDoc(db)
    , m_doc(std::make_unique<Cls2004Numeracao>(db))
    , m_stock(clsMoveStock::Novo(db, contexto))
    , m_Contexto(contexto)
{
    // The currency object runs its queries on the writer's own connection.
    m_moeda.setmAdoCn(&db);
    // A new writer holds no entity record yet.
    m_EntidadeID = QStringLiteral("0");
    // LimpaLinhas also resets the currency, so a new writer starts in the base currency.
    LimpaLinhas();
    // Together with m_tipoCarregado being false, type id 0 makes the first write always load its
    // document type.
    m_doc->setIdTipoDoc(0);
}

ClsAutoDoc::~ClsAutoDoc() = default;

void ClsAutoDoc::LimpaLinhas()
{
    m_linhas.clear();
    // The currency id is reset together with the currency itself.
    m_moeda.setMoedaActual(DadosEmpresa().MoedaBase());
    m_moeda.setIdMoedaActual(0);
}

bool ClsAutoDoc::InserirLinha(const qint16 &Linha, const qint32 &IdProduto, const QString &RefProduto,
                              const QString &DescProduto, const Currency &qt, const Currency &Pvp,
                              const Currency &TxIva, const Currency &Iliquido, const QString &unidade,
                              const QString &Observacoes, const qint32 &IdArmazem, const qint32 &LoteID)
{
    if (Linha < 1)
        throw RuntimeError(9, QStringLiteral("Subscript out of range"));
    while (m_linhas.size() < Linha)
        m_linhas.append(LinhaAutoDoc());
    LinhaAutoDoc l;
    l.IdProduto = IdProduto;
    l.RefProduto = RefProduto;
    l.DescProduto = DescProduto;
    l.qt = qt.toDouble();
    l.IdArmazem = IdArmazem;
    l.LoteID = LoteID;
    l.Pvp = Pvp;
    l.unidade = unidade;
    l.Observacoes = Observacoes;
    l.TxIva = TxIva;
    l.Iliquido = Iliquido;
    // A second call for the same position replaces the whole line; the discounts, IvaInc and
    // DimY/DimZ are never set here, so they keep their defaults.
    m_linhas[Linha - 1] = l;
    return true;
}

bool ClsAutoDoc::GravarDocumentoInterno(const QDate &DataEmi, const qint32 &IdTipoDoc, const qint32 &EntID,
                                        const qint32 &TipoOrigem, const qint32 &IdOrigem)
{
    // Destination 0 reads the entity from the Entidade table and needs a type of entity kind 0.
    return gravar(0, DataEmi, IdTipoDoc, EntID, TipoOrigem, IdOrigem);
}

bool ClsAutoDoc::GravarDocumentoCliente(const QDate &DataEmi, const qint32 &IdTipoDoc, const qint32 &EntID,
                                        const qint32 &TipoOrigem, const qint32 &IdOrigem)
{
    // Destination 1 reads from the Cliente table and needs a type of entity kind 1.
    return gravar(1, DataEmi, IdTipoDoc, EntID, TipoOrigem, IdOrigem);
}

bool ClsAutoDoc::leEntidade(qint16 destino, qint32 EntID)
{
    // A nonzero id equal to the last one read skips the query and keeps the stored entity; id 0 is
    // always looked up.
    if (LeadingNumber(m_EntidadeID) == double(EntID) && EntID != 0)
        return true;
    // The table is chosen by destination, and the id is bound as a parameter.
    const Recordset r =
        m_AdoCn->Query(QStringLiteral("SELECT * ") + QStringLiteral(" FROM ") +
                           (destino == 0 ? TbEntidade : TbCliente) + QStringLiteral(" WHERE IdEntidade = ?"),
                       {EntID});
    if (r.IsEmpty()) {
        m_MsgErro = QStringLiteral("Entidade Inválida");
        return false;
    }
    const auto texto = [&r](const char *coluna) { return r.Text(QString::fromLatin1(coluna)).trimmed(); };
    m_entidade.setmIdEntidade(qint32(r.Int(QStringLiteral("IdEntidade"))));
    m_entidade.setmCodEntidade(texto("CodEntidade"));
    m_entidade.setmNomeEntidade(texto("NomeEntidade"));
    m_entidade.setmMoraEntidade(texto("MoraEntidade"));
    m_entidade.setmLocaEntidade(texto("LocaEntidade"));
    m_entidade.setmCPostalEntidade(texto("CPostalEntidade"));
    m_entidade.setmNCtrEntidade(texto("NCtrEntidade"));
    // The salesperson is always set to 0, and so is m_IdVendedor just below.
    m_entidade.setmIdVendedor(0);
    m_EntidadeID = QString::number(m_entidade.mIdEntidade());
    m_IdVendedor = m_entidade.mIdVendedor();
    // inteiro throws on a null or non-numeric value, and gravar's catch turns that into false with
    // MsgErro.
    m_IsentoIva = inteiro(r, QStringLiteral("IvaIsentoEntidade"));
    if (m_IsentoIva != 0) {
        const qint16 mercado = inteiro(r, QStringLiteral("MercCEEEntidade"));
        // The market is read only for exempt entities, and values above 2 become 0: 3 gives 0,
        // while 2 stays 2.
        m_MercadoCEE = mercado > 2 ? 0 : mercado;
    } else {
        m_MercadoCEE = 0;
    }
    m_TipoPreco = -1;
    return true;
}

bool ClsAutoDoc::gravar(qint16 destino, const QDate &DataEmi, qint32 IdTipoDoc, qint32 EntID, qint32 TipoOrigem,
                        qint32 IdOrigem)
{
    try {
        m_TipoDestino = destino;
        clsProcessa processados;
        processados.Limpar();
        m_DocData = DataEmi;
        if (!leEntidade(destino, EntID))
            return false;

        // A single clock reading supplies both the hour and the minute, so the two always agree.
        const QTime agora = Clock::Now().time();
        m_HoraCarga = m_HoraDescarga = qint16(agora.hour());
        m_MinutoCarga = m_MinutoDescarga = qint16(agora.minute());
        m_LocalCarga = m_LocalDescarga = QStringLiteral("AUTOMÁTICO");
        m_MeioExpedicao = m_Contexto.Operador;
        m_DescPagamento = QStringLiteral("-X-");

        // The type is loaded again until a load has succeeded, and its entity kind is
        // checked at every call, so that a type refused once is never used on a retry.
        m_doc->setContexto(m_Contexto);
        if (m_doc->IdTipoDoc() != IdTipoDoc || !m_tipoCarregado) {
            m_tipoCarregado = m_doc->CarregaDocumento(IdTipoDoc, QString());
            if (!m_tipoCarregado) {
                m_MsgErro = m_doc->DescErro();
                return false;
            }
        }
        // The entity kind is checked on every call, including calls that reuse an already loaded
        // type.
        if (m_doc->TipoEntidade() != destino) {
            m_MsgErro = destino == 0 ? QStringLiteral("Documento indicado não é um documento interno.")
                                     : QStringLiteral("Documento indicado não é um documento de cliente.");
            return false;
        }

        // A document none of whose lines would be written is not written at all: no number
        // is taken for it, no header is left without lines.
        if (std::none_of(m_linhas.cbegin(), m_linhas.cend(), [](const LinhaAutoDoc &l) { return l.IdProduto > 0; })) {
            m_MsgErro = QStringLiteral("O Documento [") + m_doc->CODIGO() +
                QStringLiteral("] não tem linhas de produtos para gravar.");
            return false;
        }
        // The header keeps four VAT rates: a fifth would be written in its line and left out
        // of the totals, so the document is refused while nothing is written.
        {
            clsGrupoIvas taxas;
            // This is a scratch group, separate from m_ivas, and it is fed zero amounts only to
            // count distinct rates, so the check leaves the totals untouched.
            taxas.Inicializar(ConfigGlobal().CalculoIvaFinal(), false);
            for (const LinhaAutoDoc &l : m_linhas) {
                if (l.IdProduto > 0 && !taxas.Acumular(l.TxIva.toDouble(), 0, 0, 0, false, false, Currency())) {
                    m_MsgErro = QStringLiteral("Documento com mais de quatro taxas de IVA.");
                    return false;
                }
            }
        }
        // The document number is taken only after every check has passed, so a refused document
        // uses no number.
        if (!m_doc->CarregaNovoNumero()) {
            m_MsgErro = m_doc->DescErro();
            return false;
        }
        // These overwrite whatever setOrigemID and setOrigemTipo stored earlier.
        m_OrigemID = IdOrigem;
        m_OrigemTipo = TipoOrigem;
        // Reset so that GravarLinhas takes the first written line's warehouse.
        m_ArmazemID = 0;
        m_DocNumero = m_doc->NumeroGerado();

        // The header goes first because the lines and the stock posting need the m_DocID it sets.
        if (!InserirCabecalho())
            return false;
        if (!GravarLinhas())
            return false;

        m_stock->setSemControlo(m_IgnoraStock);
        // Local values the stock poster receives; what it leaves in them is not read afterwards.
        qint32 fase = m_IdVendedor;
        qint16 passo = 0;
        bool semOrigem = true;
        if (!m_stock->ActualizarStockDoc(m_DocID, *m_doc, processados, destino, m_DocData, fase, passo, semOrigem)) {
            m_MsgErro = m_stock->MsgErro();
            return false;
        }
        // A document is marked Facturado only after its stock posting has succeeded.
        m_AdoCn->Execute(QStringLiteral("UPDATE Documento SET Facturado = 1 WHERE IdDocumento = ?"), {m_DocID});
        // The handler gets a copy, so its changes never reach m_DocTexto.
        QString copia = m_DocTexto;
        if (m_eventos)
            m_eventos->Concluido(copia);
        return true;
    } catch (const std::exception &e) {
        // MsgErro is set before PassaLigacaoPerdida, so it already describes the failure if that
        // call passes the error on.
        m_MsgErro = QStringLiteral("GRAVAR:") + DescricaoErro(e);
        PassaLigacaoPerdida(e);
        return false;
    }
}
