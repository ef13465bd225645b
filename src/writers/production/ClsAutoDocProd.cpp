// The writer object, its line list and the writing of one production document.

#include "ClsAutoDocProd.h"
#include "ClsAutoDocProdComum.h"

#include "config/ConfigBase.h"
#include "config/Tarvo2004Rotinas.h"
#include "documents/Cls2004Numeracao.h"
#include "documents/LeiturasRegisto.h"
#include "documents/NumeracaoAdiada.h"
#include "platform/db/Connection.h"
#include "platform/system/Clock.h"
#include "stock/clsMoveStock.h"
#include "stock/clsProcessa.h"

#include "base/Cls2004DadosEmpresa.h"
#include "base/LeadingNumber.h"

#include <exception>

using namespace AutoDoc;
using namespace AutoDocProd;

// The writer owns a numbering object and a stock poster, both built on the same connection. m_doc
// starts on the owned numbering object, and each GeraDocumentoProducao points it at the caller's
// one, which must then outlive any later use of m_doc.
ClsAutoDocProd::ClsAutoDocProd(Connection &db, const ContextoTrabalho &contexto)
    : CabecalhoAutoDoc(db)
    , m_numeracaoPropria(std::make_unique<Cls2004Numeracao>(db))
    , m_stock(clsMoveStock::Novo(db, contexto))
    , m_Contexto(contexto)
{
    m_doc = m_numeracaoPropria.get();
    // The currency object gets the connection before LimpaLinhas sets its currency, so the writer
    // starts with the base currency as the document currency.
    m_moeda.setmAdoCn(&db);
    LimpaLinhas();
}

ClsAutoDocProd::~ClsAutoDocProd() = default;

// Each line builder calls this before it reads, so no line of an earlier document reaches the next
// one. The currency id goes back to 0 while the currency is the company's base currency.
void ClsAutoDocProd::LimpaLinhas()
{
    m_Linhas.clear();
    m_moeda.setMoedaActual(DadosEmpresa().MoedaBase());
    m_moeda.setIdMoedaActual(0);
}

void ClsAutoDocProd::AddLinha(qint32, qint32) { }

// Appends an empty line and answers the list's own element. The builders fill each line before
// asking for the next, since an append may move the list's elements.
LinhaProducao &ClsAutoDocProd::NovaLinha()
{
    m_Linhas.append(LinhaProducao());
    return m_Linhas.last();
}

// Unlike a refusal, this raises OnError. The listener gets a copy of MsgErro, so a change made
// through its non-const reference leaves MsgErro as it was.
bool ClsAutoDocProd::Falha(const QString &texto, const std::exception &e)
{
    m_MsgErro = texto;
    if (m_eventos != nullptr) {
        QString t = m_MsgErro;
        m_eventos->OnError(t);
    }
    // The terminal restarts on a lost connection: the error goes on once it has been told.
    PassaLigacaoPerdida(e);
    return false;
}

bool ClsAutoDocProd::GeraDocumentoProducao(Cls2004Numeracao &myDoc, qint32 IdOrdem, qint32 IdFase, qint16 TipoDoc,
                                           const Currency &QtProd)
{
    // A refusal: MsgErro takes the reason and, unlike Falha, no OnError is raised.
    const auto recusa = [this](const QString &texto) {
        m_MsgErro = texto;
        return false;
    };
    try {
        // Reset on every call, so FaseVazia and FalhaValorizar describe this call only.
        // TipoDestino 4 marks the production order as the entity type.
        m_FaseVazia = false;
        m_FalhaValorizar = false;
        m_TipoDestino = 4;
        clsProcessa processados;
        // From here m_doc is the caller's document type; GravaCabecalho reads its format and
        // CarregaMovimentos its price kind.
        m_doc = &myDoc;
        const qint32 idTipoDoc = myDoc.IdTipoDoc();

        // Within a registration the order is read once: what is taken from it here, its code
        // and description, no registration writes.
        LeiturasRegisto *leituras = LeiturasRegisto::Activa(*m_AdoCn);
        const LeiturasRegisto::Ordem *lida = leituras != nullptr ? leituras->OrdemProducao(IdOrdem) : nullptr;
        LeiturasRegisto::Ordem ordem;
        if (lida != nullptr) {
            ordem = *lida;
        } else {
            const Recordset rs = m_AdoCn->Query(QStringLiteral("SELECT * ") + QStringLiteral(" FROM ") +
                                                    TbOrdemProducao + QStringLiteral(" WHERE IdOrdem = ?"),
                                                {IdOrdem});
            if (rs.IsEOF())
                return recusa(QStringLiteral("ORDEM DE PRODUÇÃO NÃO ENCONTRADA"));
            ordem = {LeadingInteger<qint32>(rs.Text(QStringLiteral("IdOrdem"))), rs.Text(QStringLiteral("CodOrdem")),
                     rs.Text(QStringLiteral("DescOrdem"))};
            if (leituras != nullptr)
                leituras->GuardaOrdem(IdOrdem, ordem);
        }

        // The order becomes the document's entity (id, code and description). The phase goes in
        // the seller field, which the valuation queries match through D.IdVendedor.
        m_entidade.setmIdEntidade(ordem.id);
        m_entidade.setmCodEntidade(ordem.codigo);
        m_entidade.setmNomeEntidade(ordem.descricao);
        m_entidade.setmIdVendedor(IdFase);
        m_EntidadeID = QString::number(m_entidade.mIdEntidade());
        m_IdVendedor = m_entidade.mIdVendedor();

        // Load and unload times are both the current time to the minute, read one after the other.
        const QTime carga = Clock::Now().time();
        m_HoraCarga = qint16(carga.hour());
        m_MinutoCarga = qint16(carga.minute());
        const QTime descarga = Clock::Now().time();
        m_HoraDescarga = qint16(descarga.hour());
        m_MinutoDescarga = qint16(descarga.minute());
        m_LocalCarga = QStringLiteral("AUTOMÁTICO");
        m_LocalDescarga = QStringLiteral("AUTOMÁTICO");
        m_MeioExpedicao = m_Contexto.Operador;
        m_DescPagamento = QStringLiteral("-X-");
        m_IsentoIva = 1;
        m_CalculoIva = ConfigGlobal().CalculoIvaFinal() ? -1 : 0;
        m_MercadoCEE = 0;
        m_TipoPreco = -1;

        // The type is loaded again with this writer's operator, whose right to it the load
        // checks (within a registration, answered from its first load for that operator).
        myDoc.setContexto(m_Contexto);
        if (!myDoc.CarregaDocumento(idTipoDoc, QString()))
            return recusa(myDoc.DescErro());
        // Every type refusal starts with this. With a type coded FAB, for example, a type that
        // does not move stock gives "O Documento [FAB] não movimenta stock.".
        const QString X = QStringLiteral("O Documento [") + myDoc.CODIGO();
        if (!myDoc.MovStock())
            return recusa(X + QStringLiteral("] não movimenta stock."));

        bool construidas = false;
        // The type must match the operation. Consumption (0) and its valuation (1) need stock
        // operation 10; entry (3) and its valuation (2) need 0. Valuations need ActValor set,
        // while quantity documents need it clear and ActQuantidade set.
        switch (TipoDoc) {
        case 0:
            if (myDoc.OperacaoStock() != 10)
                return recusa(X + QStringLiteral("] não regista consumos de stock."));
            if (myDoc.ActValor())
                return recusa(X + QStringLiteral("] é de valorização de stock."));
            if (!myDoc.ActQuantidade())
                return recusa(X + QStringLiteral("] só valoriza stock."));
            construidas = GeraLinhasConsumo(IdFase);
            break;
        case 1:
            if (myDoc.OperacaoStock() != 10)
                return recusa(X + QStringLiteral("] não regista consumos de stock."));
            if (!myDoc.ActValor())
                return recusa(X + QStringLiteral("] não valoriza o stock."));
            construidas = GeraLinhasValorConsumo(IdOrdem, IdFase);
            break;
        case 2:
            if (myDoc.OperacaoStock() != 0)
                return recusa(X + QStringLiteral("] não regista entradas em stock."));
            if (!myDoc.ActValor())
                return recusa(X + QStringLiteral("] não valoriza o stock."));
            construidas = GeraLinhasValorEntrada(IdOrdem, IdFase);
            break;
        case 3:
            if (myDoc.OperacaoStock() != 0)
                return recusa(X + QStringLiteral("] não regista entradas em stock."));
            if (myDoc.ActValor())
                return recusa(X + QStringLiteral("] é de valorização de stock."));
            if (!myDoc.ActQuantidade())
                return recusa(X + QStringLiteral("] só valoriza stock."));
            construidas = GeraLinhasEntrada(IdFase, QtProd);
            break;
        default: return recusa(QStringLiteral("Operação inválida para documento de produção."));
        }
        // A builder that answers false has already set MsgErro, or FaseVazia with MsgErro left as
        // it was, so nothing is overwritten here.
        if (!construidas)
            return false;
        // A document none of whose lines would be written (or posted) is not written at all:
        // no number is taken for it.
        if (!TemLinhasDeProduto(m_Linhas))
            return recusa(X + QStringLiteral("] não tem linhas de produtos para gravar."));

        // Inside a production registration the number is taken at its end, with the other
        // documents' (NumeracaoAdiada): the document is written with none meanwhile.
        NumeracaoAdiada *adiada = NumeracaoAdiada::Activa(*m_AdoCn);
        // GravaCabecalho reads this flag to leave DocTexto empty.
        m_numeroAdiado = adiada != nullptr;
        if (m_numeroAdiado) {
            m_DocNumero = 0;
        } else {
            if (!myDoc.CarregaNovoNumero())
                return recusa(myDoc.DescErro());
            m_DocNumero = myDoc.NumeroGerado();
        }

        // The header comes first because it gives m_DocID, which the deferred numbering, the lines
        // and the stock posting all need.
        if (!GravaCabecalho())
            return false;
        if (adiada != nullptr) {
            adiada->Junta(m_DocID, myDoc);
            // Lines that name an origin document of this registration still without its
            // number copied its empty text: they are written again when it is numbered.
            for (const LinhaProducao &l : std::as_const(m_Linhas))
                adiada->Copiada(l.IdDocOrigem, m_DocID);
        }
        if (!GravaLinhas())
            return false;

        // The stock posting runs without its controls, with the phase as faseControlo; the locals
        // below exist only to be handed to ActualizarStockDoc.
        m_stock->setSemControlo(true);
        qint32 faseControlo = IdFase;
        qint16 contagem = 0;
        bool processaSemOrigem = true;
        if (!m_stock->ActualizarStockDoc(m_DocID, myDoc, processados, m_TipoDestino, m_DocData, faseControlo, contagem,
                                         processaSemOrigem)) {
            // A stock refusal keeps the poster's text and raises no OnError.
            m_MsgErro = m_stock->MsgErro();
            return false;
        }

        // The document is marked processed only after the stock posting succeeded; a failure of
        // this update reaches the catch below like any other.
        m_AdoCn->Execute(QStringLiteral("UPDATE ") + TbDocumento +
                             QStringLiteral(" SET Facturado = 1 WHERE IdDocumento = ?"),
                         {m_DocID});
        return true;
    } catch (const std::exception &e) {
        // This is reached by whatever the inner steps do not catch themselves, such as the order
        // read, the consumption and entry builders, the numbering, the stock posting and the final
        // update. Here the text leaves out the error's description.
        return Falha(SemDescricao(QStringLiteral("Falha ao Gravar documento de produção.")), e);
    }
}
