#pragma once

#include "base/Propriedade.h"
#include "base/ContextoTrabalho.h"
#include "base/Currency.h"
#include "stock/LinhaStock.h"
#include "platform/db/Command.h"

#include <QHash>
#include <QLoggingCategory>
#include <QList>
#include <QSet>
#include <QVariantList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>

// "vorta.stock": the poster's failures (its error handlers), beside the database's own.
Q_DECLARE_LOGGING_CATEGORY(lcStock)

class Cls2004Numeracao;
class Connection;
class clsProcessa;
class QDate;
class Recordset;

// A property of the current line: the poster's own LinhaStock, which callers that post or
// undo one line describe.
#define VORTA_MS_LINHA(Type, Name)                                                                                     \
public:                                                                                                                \
    Type Name() const                                                                                                  \
    {                                                                                                                  \
        return m_Linha.Name;                                                                                           \
    }                                                                                                                  \
    void set##Name(const Type &v)                                                                                      \
    {                                                                                                                  \
        m_Linha.Name = v;                                                                                              \
    }

// The events of the poster, raised by its production side only (the stock side raises
// none). A screen or the production engine implements the ones it shows; every default
// does nothing. Arguments passed by reference may be changed by the listener.
class clsMoveStockEventos
{
public:
    virtual ~clsMoveStockEventos() = default;
    virtual void OnMessagem(QString &) { }
    virtual void OnBegin(qint32 &) { }
    virtual void OnStop() { }
    virtual void OnExecute(QString &) { }
    virtual void OnBeginDetail(qint32 &) { }
    virtual void OnStopDetail() { }
    virtual void OnExecuteDetail(QString &) { }
};

// A progress bar the poster may move: the members the poster reaches by late binding.
class clsMoveStockBarra
{
public:
    virtual ~clsMoveStockBarra() = default;
    virtual void setMin(qint32 v) = 0;
    virtual void setMax(qint32 v) = 0;
    virtual qint32 Value() const = 0;
    virtual void setValue(qint32 v) = 0;
    virtual void setVisible(bool v) = 0;
};

// The stock poster. One object serves one caller: the caller makes it on its connection
// (AdoST) and then has it post documents, or drives the production-order operations that
// the production side of the class offers the production engine. The properties describe
// the current document line and the switches that decide what a posting moves; the posting
// routines read and write them instead of taking arguments.
//
// The class never opens, commits or rolls back a transaction and never shows a window:
// every statement runs on AdoST inside the caller's transaction, and the caller commits on
// true and rolls back on false. A routine answers false with its text in MsgErro; an
// unexpected error passes through RegistaErroStock with the routine's four-digit number.
//
// The class is spread over several source files: this one holds the object, its properties,
// the movement-kind rule, the result lists, the prepared commands and the error handler;
// the postings of documents and lines, the undo and the production side each live in a
// source file of their own (clsMoveStock<Area>.cpp) and declare their members below.
//
// User-interface thread only. AdoST, ObjBarra, DocProcessados and the event listener are
// the caller's and must outlive the object.
class clsMoveStock
{
public:
    // `AdoST` is the connection every statement runs on (borrowed; open before a posting).
    // `contexto` is the caller's work context: its operator code goes into ControloUser, its
    // work date onto the phase lines and valuation documents of the production side.
    clsMoveStock(Connection &AdoST, const ContextoTrabalho &contexto);
    virtual ~clsMoveStock();
    clsMoveStock(const clsMoveStock &) = delete;
    clsMoveStock &operator=(const clsMoveStock &) = delete;

    // --- Connection and switches --------------------------------------------------------
    Connection *AdoST() const { return m_AdoST; }
    void setObjBarra(clsMoveStockBarra *barra) { m_ObjBarra = barra; }
    void setEventos(clsMoveStockEventos *eventos) { m_eventos = eventos; }
    const ContextoTrabalho &Contexto() const { return m_Contexto; }
    VORTA_PROPRIEDADE(protected, bool, SemControlo)
    VORTA_PROPRIEDADE(protected, bool, Simular)
    VORTA_PROPRIEDADE(protected, bool, Anular)
    VORTA_MS_LINHA(bool, TemArmazens)
    VORTA_MS_LINHA(bool, FazMovArmazem)
    VORTA_PROPRIEDADE(protected, qint16, OpLotes)
    VORTA_MS_LINHA(bool, CreditoArmOFF)
    VORTA_PROPRIEDADE(protected, bool, Circuito)
    VORTA_PROPRIEDADE(protected, bool, ReferenciasInvalidas)
public:
    bool CircuitoErro() const { return m_CircuitoErro; }

    // --- Document, entity and movement kind ---------------------------------------------
    // Each of the three setters stores its value, recomputes ModoMovimento with the two
    // others as they stand, applies the rule's overrides of ActExi, ActQt and ActValor, and
    // prepares the commands again; the last one set decides.
    qint16 TipoEntidade() const { return m_TipoEntidade; }
    void setTipoEntidade(qint16 v);
    qint16 Operacao() const { return m_Operacao; }
    void setOperacao(qint16 v);
    qint16 Requisicao() const { return m_Requisicao; }
    void setRequisicao(qint16 v);
    bool UsaRequisicao() const { return m_Requisicao > 0; }
    // The movement kind of the current line: 1 to 16, 0 or -1 for none.
    qint16 ModoMovimento() const { return m_ModoMovimento; }
    VORTA_MS_LINHA(qint32, DocActual)
    VORTA_MS_LINHA(qint32, Entidade)
    VORTA_PROPRIEDADE(protected, QString, DATA)
    VORTA_PROPRIEDADE(protected, bool, ActQt)
    VORTA_PROPRIEDADE(protected, bool, ActValor)
    VORTA_PROPRIEDADE(protected, bool, ActExi)

    // --- Current line and its origin -------------------------------------------------------
    VORTA_MS_LINHA(qint16, Linha)
    VORTA_MS_LINHA(qint32, LinActual)
    VORTA_MS_LINHA(qint32, Produto)
    VORTA_MS_LINHA(QString, RefProduto)
    VORTA_MS_LINHA(qint32, ArmazemID)
    VORTA_MS_LINHA(double, qt)
    VORTA_MS_LINHA(double, ValorLiq)
    VORTA_MS_LINHA(double, ValorIli)
    VORTA_MS_LINHA(double, Preco)
    VORTA_MS_LINHA(double, Desconto1)
    VORTA_MS_LINHA(double, Desconto2)
    VORTA_MS_LINHA(Currency, PrecoUltComp)
    VORTA_MS_LINHA(bool, PrecoUltCompIVA)
    VORTA_MS_LINHA(Currency, PMCVenda)
    VORTA_MS_LINHA(bool, GereStock)
    VORTA_MS_LINHA(qint32, IdMoeda)
    VORTA_MS_LINHA(QString, SiglaMoeda)
    VORTA_MS_LINHA(double, CambioMoeda)
    VORTA_MS_LINHA(double, ValorLiqMd)
    VORTA_MS_LINHA(double, ValorIliMd)
    VORTA_MS_LINHA(double, PrecoMd)
    VORTA_MS_LINHA(double, PrecoUltCompMd)
    VORTA_MS_LINHA(qint32, DocProc)
    VORTA_MS_LINHA(qint32, LinProc)
    VORTA_MS_LINHA(double, qtProc)
    VORTA_MS_LINHA(bool, FazProc)
    VORTA_MS_LINHA(qint16, OpStockProc)
    VORTA_MS_LINHA(qint32, ArmazemProc)
    VORTA_MS_LINHA(bool, ProcStock)
    VORTA_MS_LINHA(bool, ProcEncomenda)
    VORTA_MS_LINHA(bool, ReservaProc)
    VORTA_MS_LINHA(bool, ProcReserva)
    VORTA_MS_LINHA(QString, DataEntrega)
public:
    // True whenever GereStock is false.
    bool ExistenciaNegativa() const { return m_Linha.ExistenciaNegativa(); }
    void setExistenciaNegativa(bool v) { m_Linha.ExistenciaNegativaProduto = v; }
    clsProcessa *DocProcessados() const { return m_DocProcessados; }
    void setDocProcessados(clsProcessa *p) { m_DocProcessados = p; }

    // --- Controls (all 0 under SemControlo) ---------------------------------------------
    VORTA_MS_LINHA(qint16, ControloCompra)
    VORTA_MS_LINHA(qint16, ControloMargem)
    VORTA_MS_LINHA(qint16, ControloPVP)
    VORTA_MS_LINHA(qint16, ControloStockMinimo)
    VORTA_MS_LINHA(Currency, MargemMinima)
public:
    // The minimum-price or minimum-margin check applies to the line. The controls are the
    // product of the product's flag and the type's multiplier, so a stored -1 or 2 gives
    // -1, 2 or -2: any value other than 0 is on.
    bool ControloPrecoLigado() const { return m_Linha.ControloPrecoLigado(); }

    // --- Composite and associated products ------------------------------------------------
    VORTA_MS_LINHA(bool, Composto)
    VORTA_MS_LINHA(qint32, ProdutoPai)
    VORTA_MS_LINHA(qint16, OperacaoComposto)
    VORTA_MS_LINHA(qint32, IdAssociado)
    VORTA_MS_LINHA(double, QtAssociada)
    VORTA_MS_LINHA(Currency, CustosAssociados)
public:
    // 1 when the stored base quantity is 0.
    double QtBaseproduto() const { return m_Linha.QtBaseproduto(); }
    void setQtBaseproduto(double v) { m_Linha.setQtBaseproduto(v); }

    // --- Batches, reservations, linear units and production phases ------------------------
    VORTA_MS_LINHA(qint32, LoteID)
    VORTA_MS_LINHA(bool, Reserva)
    VORTA_MS_LINHA(QString, DataEntregaEnc)
    VORTA_MS_LINHA(bool, UniLinear)
    VORTA_MS_LINHA(double, ElementoQt)
    VORTA_MS_LINHA(double, ElementoDimX)
    VORTA_MS_LINHA(QString, ElementoDesc)
    VORTA_MS_LINHA(qint32, FaseControlo)
    VORTA_MS_LINHA(qint16, FaseOrigem)
    VORTA_MS_LINHA(qint32, FaseMovimento)
public:
    // ConfigBase.ReservaData of the global configuration.
    bool ReservaDatas() const;

    // --- Result and error state -------------------------------------------------------------
    QString MsgErro() const { return m_MsgErro; }
    VORTA_PROPRIEDADE(protected, qint16, Erro)
    VORTA_PROPRIEDADE(protected, bool, CancelarTudo)
    VORTA_PROPRIEDADE(protected, qint16, nLinhasErro)
public:
    // --- The movement-kind rule ---------------------------------------------------------
    struct RegraModo
    {
        qint16 modo = -1;
        // Overrides of the document type's switches; unset ones stay as they are.
        bool limpaActExi = false;
        bool ligaQtValor = false;
    };
    // The movement kind of (entity kind, stock operation, requisition kind).
    static RegraModo DeterminaModoMovimento(qint16 tipoEntidade, qint16 operacao, qint16 requisicao);

    // --- Per-line result list -------------------------------------------------------------
    void LimparLinhasErro();
    // Rows are numbered from 1; an index above nLinhasErro (or below 1) leaves the outputs.
    void ReadValoresErros(qint16 iLinha, qint16 &nLin, qint32 &IdLin, qint16 &iErro) const;
    void LoadValoresErros(qint16 nLin, qint32 IdLin, qint16 iErro);
    // Line number of the last row whose flag is not 0; 0 when there is none.
    qint16 GetLinhaUltimoErro() const;

    // --- Processed origin documents -------------------------------------------------------
    void PrepararProcessamento();
    void AddProcessamento(qint32 nDoc);
    // The ids in order of first appearance joined by ", "; "" when there is none.
    QString ListaDocProcessados() const;

    // --- Prepared commands ------------------------------------------------------------------
    // Rebuilds the six commands on the connection AdoST holds now.
    void PrepararComandos();
    const Command &CmdProcessamentosLinha() const { return m_CmdProcessamentosLinha; }
    const Command &CmdOperacaoTipoDoc() const { return m_CmdOperacaoTipoDoc; }
    const Command &CmdMovimentosLinha() const { return m_CmdMovimentosLinha; }
    const Command &CmdMovimentoPorValorizar() const { return m_CmdMovimentoPorValorizar; }
    const Command &CmdExisteArmProd() const { return m_CmdExisteArmProd; }
    const Command &CmdFaseEntrada() const { return m_CmdFaseEntrada; }

    // --- Error handler ------------------------------------------------------------------------
    // MsgErro becomes "Falha ao processar Stock." CR "(" description ")" CR
    // "Processo de Actualização Stock Nº " and the number formatted "0000"; Erro the number;
    // CancelarTudo true. CR is the single character 13.
    void RegistaErroStock(qint16 numero, const QString &descricao);

protected:
    // For the routines of the other source files of the class: a refusal's own text.
    void setMsgErro(const QString &texto) { m_MsgErro = texto; }
    // The operator's code of the work context as a text literal.
    QString Utilizador() const;
    clsMoveStockEventos *Eventos() const { return m_eventos; }

protected:
    // Progress bar, moved only when the caller gave one; false when there is none.
    bool AvancaBarra(qint16 passo);
    bool IniciaBarra(qint32 maximo);
    bool MaximoBarra(qint32 maximo);
    bool FechaBarra();

    void aplicaModoMovimento();

    struct LinhaErro
    {
        qint16 NumLinha;
        qint32 IdLinha;
        qint16 Flag;
    };

    Connection *const m_AdoST;
    clsMoveStockBarra *m_ObjBarra = nullptr;
    clsMoveStockEventos *m_eventos = nullptr;
    clsProcessa *m_DocProcessados = nullptr;
    const ContextoTrabalho m_Contexto;
    qint16 m_TipoEntidade = 0;
    qint16 m_Operacao = 0;
    qint16 m_Requisicao = 0;
    qint16 m_ModoMovimento = 0;
    LinhaStock m_Linha;
    QString m_MsgErro;
    QList<LinhaErro> m_ErrosLinhas;
    QList<qint32> m_DocsOrigemProcessados;
    // The ledger rows of a document's lines, kept while ActualizarStockDoc posts the lines
    // that nothing of the document reads back before its end, and written by
    // DescarregaMovimentos as multi-row INSERTs: one list of column values a row.
    bool m_AdiaMovimentos = false;
    QList<QVariantList> m_MovimentosPendentes;
    bool DescarregaMovimentos();
    // The first pass of ActualizarStockDoc over the lines it may read ahead (see
    // LinhaStock::Leitura): claims their warehouse rows in one locking statement where the
    // dialect has one, and reads their re-order tests, reservations and price tests in one
    // statement. Keyed by line id; a line missing from the answer is read at its turn.
    struct LinhaPrevia
    {
        qint32 IdLinha = 0;
        qint32 Produto = 0;
        qint32 Armazem = 0;
        double qt = 0;
        double Preco = 0;
        qint16 ControloMargem = 0;
        qint16 ControloPVP = 0;
    };
    QHash<qint32, LinhaStock::Leitura> LeituraPrevia(const QList<LinhaPrevia> &linhas);
    // The lines of the document query `rs` that may be read ahead: a plain movement (kinds 1
    // to 6 of the stock side, no service record), the first line of its product, with no
    // origin line to process, associated product, components, batch or linear units.
    QList<LinhaPrevia> LinhasLidasAntes(Recordset &rs, const Cls2004Numeracao &myDoc, bool ProcST);
    // The products a posting of the current document has touched so far.
    QSet<qint32> m_ProdutosTocados;
    Command m_CmdProcessamentosLinha;
    Command m_CmdOperacaoTipoDoc;
    Command m_CmdMovimentosLinha;
    Command m_CmdMovimentoPorValorizar;
    Command m_CmdExisteArmProd;
    Command m_CmdFaseEntrada;

    // ===== Posting documents and lines ==========================================================
    // (clsMoveStockDocumento.cpp, clsMoveStockLinha.cpp, clsMoveStockAcumulados.cpp,
    // clsMoveStockMovimento.cpp, clsMoveStockOrigem.cpp, clsMoveStockFornecedor.cpp,
    // clsMoveStockArmazem.cpp, clsMoveStockControlos.cpp, clsMoveStockLotes.cpp,
    // clsMoveStockServicos.cpp)
public:
    // Posts every product line of the stored document IdDoc, in line order, on AdoST.
    // True when the document has at least one product line, every line posted and the
    // origin documents were closed; false with MsgErro otherwise (a failed line does not
    // stop the others, and the closing is then skipped). ErrosLinhas holds one row per
    // product line read, and MsgErroLinha the refusal text of each failed one. myProc
    // becomes DocProcessados and must outlive the call. FaseControlo is read only for
    // entity kind 4; mRowCount and ProcST are only read.
    bool ActualizarStockDoc(qint32 IdDoc, const Cls2004Numeracao &myDoc, clsProcessa &myProc, qint16 myRecolha,
                            const QDate &myData, qint32 &FaseControlo, qint16 &mRowCount, bool &ProcST);
    // The refusal text of result row iLinha (1-based) of the last ActualizarStockDoc; "" for
    // a posted line or an index outside the list.
    QString MsgErroLinha(qint16 iLinha) const;
    // Posts the current line (lock date, origin lines, associated product, components, the
    // line itself). True when every step succeeded and CancelarTudo is still false.
    bool ActualizaStock(LinhaStock &lin);
    bool ActualizaStock() { return ActualizaStock(m_Linha); }
    // Posts the current properties as one movement of kind ModoMovimento.
    bool LancaStock(LinhaStock &lin);
    bool LancaStock() { return LancaStock(m_Linha); }
    // Advances the processed quantity and state of the origin service record.
    bool RegistarProcessamentoRequisicao(LinhaStock &lin);
    bool RegistarProcessamentoRequisicao() { return RegistarProcessamentoRequisicao(m_Linha); }
    // Marks the processed origin documents partly or fully processed.
    bool FecharProcessamentos();
    // Keeps the elements of a linear-unit product per warehouse and length.
    bool InsereMovUnidadeLinear(LinhaStock &lin);
    bool InsereMovUnidadeLinear() { return InsereMovUnidadeLinear(m_Linha); }
    // Batch movement of the current line with batch operation OpLT, and its undo.
    bool FazMovimentoLote(LinhaStock &lin, qint32 OpLT);
    bool FazMovimentoLote(qint32 OpLT) { return FazMovimentoLote(m_Linha, OpLT); }
    bool AnulaMovimentoLote(LinhaStock &lin, qint32 OpLT);
    bool AnulaMovimentoLote(qint32 OpLT) { return AnulaMovimentoLote(m_Linha, OpLT); }
    bool LimpaMovLote(LinhaStock &lin);
    bool LimpaMovLote() { return LimpaMovLote(m_Linha); }
    // Posts only the batch movements of the batch-managed lines of a document.
    bool ActualizarLotesDoc(qint32 IdDoc, const Cls2004Numeracao &myDoc, clsProcessa &myProc, qint16 myRecolha,
                            const QDate &myData, qint32 FaseControlo, qint16 &mRowCount);

    // The production postings of entity kind 4. They belong to the production side of the
    // poster (production/clsMoveStockProducao), which overrides them; a poster without it
    // refuses the line.
    virtual bool LancaEntradaProducao(LinhaStock &lin);
    bool LancaEntradaProducao() { return LancaEntradaProducao(m_Linha); }
    virtual bool LancaSaidaProducao(LinhaStock &lin);
    bool LancaSaidaProducao() { return LancaSaidaProducao(m_Linha); }

    // A new poster on `AdoST` for `contexto` from the installed factory: the production side once a
    // program has installed it (clsMoveStockProducao::Instala), else a plain stock poster.
    // The document writers take theirs from here.
    using Fabrica = std::function<std::unique_ptr<clsMoveStock>(Connection &, const ContextoTrabalho &)>;
    static std::unique_ptr<clsMoveStock> Novo(Connection &AdoST, const ContextoTrabalho &contexto);
    // Installs a factory for the whole program; an empty one restores the plain poster.
    static void DefineFabrica(Fabrica fabrica);
    // The cost of sales of the movement row an undo of an issue reverses (Movimento
    // .CustoVendaMov); the undo path sets it before AnulaSaidaProducao.
    VORTA_MS_LINHA(double, CustoVendaMov)
public:
    // --- Undo of a transfer (warehouse rows) -------------------------------------------------
    bool AnulaTransferencia(LinhaStock &lin);
    bool AnulaTransferencia() { return AnulaTransferencia(m_Linha); }

    // ===== Undoing a posted line and closing order lines =========================================
    // (clsMoveStockAnula.cpp, clsMoveStockAnulaAcumulados.cpp, clsMoveStockAnulaEncomendas.cpp,
    // clsMoveStockEncerrar.cpp)
    //
    // Takes back everything that posting the current line did: the processing of its origin
    // lines or service records, its ledger rows with the accumulators they carried, the
    // outside quantity, the order figures and the service records. The caller describes the
    // line exactly as for a posting. True when every step went through and CancelarTudo is
    // still false; false with MsgErro otherwise, the statements already run left for the
    // caller to roll back. A line that shows no trace of its posting (never posted, or undone
    // already) is refused before anything is written.
    bool LimpaMovStock(LinhaStock &lin);
    bool LimpaMovStock() { return LimpaMovStock(m_Linha); }
    // Closes the current line of an order: qt, the quantity still open, comes off the order
    // figure and the reservation, the line is marked closed (ProcLinhaDoc 3) on DATA, and the
    // document is closed with an audit row when it was its last open product line.
    bool EncerrarLinhaEncomenda(LinhaStock &lin);
    bool EncerrarLinhaEncomenda() { return EncerrarLinhaEncomenda(m_Linha); }
    // Closes every open product line of order document IdDoc and then the document.
    bool EncerrarEncomenda(qint32 IdDoc, qint32 IdEntidade, qint16 TipoEntidade, const QDate &Data);

protected:
    bool VerificaLancamentoLinha(LinhaStock &lin);
    bool AnulaProcessamentoOrigem(LinhaStock &lin);
    bool AnulaProcessamentoRequisicao(LinhaStock &lin);
    bool DevolveLinhaOrigem(qint32 linha, qint32 documento, double quantidade);
    bool RepoeProcessoServico(LinhaStock &lin, qint16 requisicao, qint32 linha, double quantidade);
    bool LimpaOrigemLinha(LinhaStock &lin);
    // Kinds 7 and 8: an undo records the line (anulado true), a posting clears the record.
    bool MarcaExteriorAnulado(LinhaStock &lin, bool anulado);
    bool AnulaMovimentoStock(LinhaStock &lin);
    bool AnulaOperacaoMovimento(LinhaStock &lin, qint16 tipo);
    // The undo of the production postings (the production side overrides them).
    virtual bool AnulaSaidaProducao(LinhaStock &lin);
    bool AnulaSaidaProducao() { return AnulaSaidaProducao(m_Linha); }
    virtual bool AnulaEntradaProducao(LinhaStock &lin);
    bool AnulaEntradaProducao() { return AnulaEntradaProducao(m_Linha); }
    // Refuses a production line on a poster without the production side.
    bool SemLadoProducao();

    // Reversers of the accumulators, one per ledger operation type.
    bool AnulaExistenciaInicial(LinhaStock &lin);
    bool AnulaCompra(LinhaStock &lin);
    bool AnulaEntrada(LinhaStock &lin);
    bool AnulaDevolucaoCompra(LinhaStock &lin);
    bool AnulaVenda(LinhaStock &lin);
    bool AnulaSaida(LinhaStock &lin);
    bool AnulaDevolucaoCliente(LinhaStock &lin);
    struct Reversao;
    bool ExecutaReversao(LinhaStock &lin, const Reversao &r);

    // Orders and supplier figures taken back.
    bool AnulaEncomendaFornecedor(LinhaStock &lin);
    bool AnulaEncomendaCliente(LinhaStock &lin);
    bool AnulaEncomendaInterna(LinhaStock &lin);
    bool AnulaEncomendaComReserva(LinhaStock &lin, qint16 tipo);
    bool ApagaMovimentoEncomenda(LinhaStock &lin);
    bool AnulaEncomendaFornecedorProduto(LinhaStock &lin);
    bool AnulaCompraFornecedor(LinhaStock &lin);
    bool AnulaDevolucaoFornecedor(LinhaStock &lin);
    bool RepoeQtEncomenda(LinhaStock &lin, double quantidade, qint32 armazem, qint16 tipoProcessamento,
                          qint32 linhaOrigem, const QString &dataEntrega);

    // Closing order lines.
    bool EncerraDocumento(LinhaStock &lin, bool todasLinhas);
    bool FechaLinhaEncomenda(LinhaStock &lin);

protected:
    bool ModoEncomenda() const { return m_ModoMovimento >= 10 && m_ModoMovimento <= 12; }
    bool VerificaComposto(qint32 idProduto);
    bool LancaProdutoAssociado(LinhaStock &lin, qint16 &marca);
    bool ExplodeComposto(LinhaStock &lin, qint16 &marca);

    // Accumulators by movement kind.
    bool RetornoExterior(LinhaStock &lin);
    bool EnvioExterior(LinhaStock &lin);
    bool LancaEncomendaFornecedor(LinhaStock &lin);
    bool LancaEncomendaCliente(LinhaStock &lin);
    bool LancaEncomendaInterna(LinhaStock &lin);
    bool LancaEncomendaComReserva(LinhaStock &lin, qint16 tipo);
    bool LancaDevolucaoFornecedor(LinhaStock &lin);
    bool LancaDevolucaoCliente(LinhaStock &lin);
    bool LancaCompra(LinhaStock &lin);
    bool LancaVenda(LinhaStock &lin);
    bool LancaEntrada(LinhaStock &lin);
    bool LancaSaida(LinhaStock &lin);
    // The average cost that the statement just run on Produto used for the cost of sales.
    void LePMCVenda(LinhaStock &lin);
    struct FechoAcumulado;
    bool FechaAcumulado(LinhaStock &lin, const FechoAcumulado &f);

    // Movement ledger.
    struct RegistoMovimento;
    bool RegistaMovimento(LinhaStock &lin);
    bool InsereMovimento(LinhaStock &lin, RegistoMovimento &reg);
    bool ValorizaMovimentoOrigem(LinhaStock &lin, RegistoMovimento &reg);
    bool ValorizaMovimento(LinhaStock &lin, qint64 IdMov, RegistoMovimento &reg);
    Currency CalculaCustoVenda(LinhaStock &lin) const;

    // Origin lines.
    bool DeterminaTipoProcessamento(LinhaStock &lin);
    bool ProcessaLinhaOrigem(LinhaStock &lin);
    bool InsereProcessa(LinhaStock &lin, qint16 TipoDocProc);
    bool TiraEncomendaOrigem(LinhaStock &lin, qint16 reserva);
    bool RegistaReservaAnulada(LinhaStock &lin, double anulada);

    // Average cost and supplier figures.
    bool RecalculaPMC(LinhaStock &lin);
    bool RegistaCompraFornecedor(LinhaStock &lin);
    bool RegistaDevolucaoFornecedor(LinhaStock &lin);
    bool RegistaEncomendaFornecedor(LinhaStock &lin);

    // Warehouse rows, transfers and reservations.
    bool GaranteArmProd(LinhaStock &lin);
    bool GaranteArmProdDestino(LinhaStock &lin);
    bool LancaTransferencia(LinhaStock &lin);
    double TotalReservado(LinhaStock &lin);
    double TotalReservadoEntidade(LinhaStock &lin, qint16 tipo);
    bool RegistaReserva(LinhaStock &lin, double quantidade, const QString &dataEntrega, qint16 tipo);
    bool AnulaReserva(LinhaStock &lin, double quantidade, const QString &dataEntrega, qint16 tipo);
    // Cancels at most `quantidade` of the reservation and leaves in `anulada` what it held
    // of it; `existe` tells whether there was a reservation row. False only on an error or
    // a lost race, with MsgErro.
    bool AnulaReservaExistente(LinhaStock &lin, double quantidade, const QString &dataEntrega, qint16 tipo,
                               double &anulada, bool &existe);
    // What is reserved in warehouse `armazem` (as TotalReservado does for the line's); -1:
    // in every warehouse.
    double TotalReservadoArmazem(LinhaStock &lin, qint32 armazem);
    double reservado(LinhaStock &lin, qint16 tipo, qint32 armazem);
    // The reservations a stock guard leaves untouched: the line's warehouse's when the
    // guard stands on its warehouse row, the product's when it stands on the product row.
    double ReservadoDaGuarda(LinhaStock &lin);

    // Stock controls.
    bool VerificaStockMinimo(LinhaStock &lin);
    bool VerificaPVPMinimo(LinhaStock &lin);
    bool VerificaCondicaoCompra(LinhaStock &lin);

    // Batches.
    bool ProcessaMovimentoLote(LinhaStock &lin);
    bool InsereMovimentoLote(LinhaStock &lin);
    bool ApagaMovimentoLote(LinhaStock &lin);
    bool LancaSaidaLote(LinhaStock &lin, bool Inverte);
    bool LancaEntradaLote(LinhaStock &lin, bool Inverte);
    bool LancaDevolucaoLote(LinhaStock &lin, bool Inverte);
    bool LancaQuantidadeLote(LinhaStock &lin, bool Inverte, int coluna, qint16 numeroErro);
    bool LancaTransferenciaLote(LinhaStock &lin, bool Inverte);
    bool ActualizaFechoLote(LinhaStock &lin);
    bool GaranteArmazemLote(LinhaStock &lin);
    bool VerificaArmazemLote(LinhaStock &lin);

    // Service requisition records.
    bool InsereProcessoREQ(LinhaStock &lin);
    bool InsereProcessoOUT(LinhaStock &lin);
    bool InsereProcessoIN(LinhaStock &lin);
    bool RemoveProcessoREQ(LinhaStock &lin);
    bool RemoveProcessoOUT(LinhaStock &lin);
    bool RemoveProcessoIN(LinhaStock &lin);

    QStringList m_MsgErrosLinhas;
    bool m_CircuitoErro = false;
};

#undef VORTA_MS_LINHA
