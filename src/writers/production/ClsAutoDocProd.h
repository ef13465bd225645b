#pragma once

#include "base/ContextoTrabalho.h"
#include "base/Currency.h"
#include "documents/CabecalhoAutoDoc.h"
#include "documents/clsFichaEntidade.h"
#include "documents/clsMoeda.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <exception>
#include <memory>

class Cls2004Numeracao;
class Connection;
class clsMoveStock;

// One line of a production document while it is built in memory. Every field starts zero
// or empty; the line builders fill the product, quantity, warehouse, price, values and
// origin fields, the others stay zero or empty in every production document.
struct LinhaProducao
{
    qint32 IdProduto = 0;
    QString RefProduto;
    QString DescProduto;
    QString Unidade;
    double Quantidade = 0;
    double QtProcOrigem = 0;
    qint32 IdArmazem = 0;
    Currency Preco;
    Currency Desc1;
    Currency Desc2;
    Currency ValDesc1;
    Currency ValDesc2;
    QString DescElem;
    Currency Comissao;
    double DimY = 0;
    double DimZ = 0;
    Currency TaxaIva;
    qint16 IvaIncluido = 0;
    Currency Iliquido;
    // The line's value before the phase cost is spread (valuation of produced goods only);
    // never written to the database.
    Currency ValorBase;
    Currency TotDesc;
    Currency TotIva;
    Currency Liquido;
    qint16 LinProcOrigem = 0;
    qint32 IdDocOrigem = 0;
    qint32 IdLinOrigem = 0;
    QString DescDocOrigem;
};

// What the writer tells its caller while it works. The default does nothing.
class ClsAutoDocProdEventos
{
public:
    virtual ~ClsAutoDocProdEventos() = default;
    // An unexpected failure: the text is MsgErro at that moment. Refusals (a wrong document
    // type, a missing order, a numbering or stock refusal) raise nothing.
    virtual void OnError(QString &) { }
};

// The production document writer: writes the documents of one phase of a production order
// (consumption of materials, entry of produced goods, and the valuation of both) into
// Documento and LinhaDocumento and posts them to stock through its own clsMoveStock. The
// document's entity is the production order (IDEntidade = IdOrdem, TipoDestDocumento 4) and
// its seller column IdVendedor carries the phase, which is how the valuations find the
// movements of a phase.
// EntidadeID is the production order id as text; ArmazemID the warehouse of the last line
// built.
//
// The writer never opens, commits or rolls back a transaction and shows no window: every
// statement runs on AdoCn inside the caller's transaction, and the caller commits when
// GeraDocumentoProducao answers true and rolls back when it answers false (from the header
// insert on, a failure leaves rows behind for that rollback). A refusal or failure is false
// with the reason in MsgErro; the one error passed on is a lost connection (DbError), after
// MsgErro and OnError, so that the terminal can restart.
//
// Every document is in the company's base currency. User-interface thread only; AdoCn,
// the numbering object handed to GeraDocumentoProducao and the event listener are the
// caller's and must outlive the writer's use of them.
class ClsAutoDocProd : public CabecalhoAutoDoc
{
public:
    // `db` is the connection every statement runs on (borrowed), handed to the writer's stock
    // poster and currency object too; `contexto` is the caller's work context (operator and
    // work date of what is written), handed to its stock poster too.
    ClsAutoDocProd(Connection &db, const ContextoTrabalho &contexto);
    ~ClsAutoDocProd();
    ClsAutoDocProd(const ClsAutoDocProd &) = delete;
    ClsAutoDocProd &operator=(const ClsAutoDocProd &) = delete;

    // The last GeraDocumentoProducao found nothing to consume or produce in the phase.
    bool FaseVazia() const { return m_FaseVazia; }
    // The last GeraDocumentoProducao found nothing to value ("Fase de produção sem consumos
    // de material").
    bool FalhaValorizar() const { return m_FalhaValorizar; }
    QString Observacoes() const { return m_Observacoes; }
    void setObservacoes(const QString &v) { m_Observacoes = v; }
    // The listener of OnError (not owned); nullptr for none.
    void setEventos(ClsAutoDocProdEventos *eventos) { m_eventos = eventos; }

    // Empties the line list and sets the document currency to the base currency.
    void LimpaLinhas();
    // Does nothing; kept with the class's members.
    void AddLinha(qint32 Linha, qint32 Valor);

    // Writes one production document of phase IdFase of order IdOrdem: TipoDoc 0 consumption
    // of materials, 1 valuation of consumptions, 2 valuation of produced goods, 3 entry of
    // produced goods (QtProd the produced quantity; 0 takes each output's remaining
    // quantity). myDoc is loaded with the document type to use and stays on the caller's
    // connection; afterwards it holds the type and the number taken. The document is
    // checked against the type, its lines built, numbered, written with its totals, posted
    // to stock without controls and marked processed (Facturado 1).
    // Inside a NumeracaoAdiada on the connection the document is written unnumbered and
    // handed to it (DocNumero 0, DocTexto "").
    // True: DocID, DocNumero and DocTexto describe it. False: MsgErro says why (a phase
    // with nothing to consume or produce sets FaseVazia and leaves MsgErro as it was).
    bool GeraDocumentoProducao(Cls2004Numeracao &myDoc, qint32 IdOrdem, qint32 IdFase, qint16 TipoDoc,
                               const Currency &QtProd);

    // The lines of the last document built (0 to NumeroLinhas() - 1).
    qint16 NumeroLinhas() const { return qint16(m_Linhas.size()); }
    const LinhaProducao &Linha(qint16 i) const { return m_Linhas.at(i); }

private:
    // Header, lines and totals.
    bool GravaCabecalho();
    bool GravaLinhas();
    bool GravaTotais(qint32 IdDocumento);
    // Line builders and the phase cost.
    bool GeraLinhasConsumo(qint32 IdFase);
    bool GeraLinhasEntrada(qint32 IdFase, const Currency &QuantidadeProduzida);
    bool GeraLinhasValorConsumo(qint32 IdOrdem, qint32 IdFase);
    bool CustoFase(qint32 IdOrdem, qint32 IdFase);
    bool GeraLinhasValorEntrada(qint32 IdOrdem, qint32 IdFase);
    // The unvalued consumption (consumos) or entry movements of the phase's documents.
    bool CarregaMovimentos(qint32 IdOrdem, qint32 IdFase, bool consumos);

    LinhaProducao &NovaLinha();
    // An unexpected failure: MsgErro becomes the text and OnError is raised with it; a lost
    // connection is then passed on. Answers false.
    bool Falha(const QString &texto, const std::exception &e);

    std::unique_ptr<Cls2004Numeracao> m_numeracaoPropria;
    Cls2004Numeracao *m_doc = nullptr;
    std::unique_ptr<clsMoveStock> m_stock;
    const ContextoTrabalho m_Contexto;
    clsMoeda m_moeda;
    clsFichaEntidade m_entidade;
    ClsAutoDocProdEventos *m_eventos = nullptr;

    QList<LinhaProducao> m_Linhas;
    // Rates, incidences and VAT amounts of the header's four VAT slots: always 0 here.

    // The phase cost, from CustoFase.
    Currency m_CustoConsumos;
    Currency m_CustoPessoal;
    Currency m_CustoEquipamento;

    // The last document was written without its number, which NumeracaoAdiada takes at the
    // end of the registration: DocNumero 0 and DocTexto "" until then.
    bool m_numeroAdiado = false;
    bool m_FaseVazia = false;
    bool m_FalhaValorizar = false;
    QString m_Observacoes;
};
