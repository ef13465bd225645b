#pragma once

#include "base/ContextoTrabalho.h"
#include "base/Currency.h"
#include "platform/db/Command.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>

class Cls2004Numeracao;
class Connection;
class clsProcessa;
class QDate;
class Recordset;

#define VORTA_MS_PROP(Type, Name)                                                                                      \
public:                                                                                                                \
    Type Name() const                                                                                                  \
    {                                                                                                                  \
        return m_##Name;                                                                                               \
    }                                                                                                                  \
    void set##Name(const Type &v)                                                                                      \
    {                                                                                                                  \
        m_##Name = v;                                                                                                  \
    }                                                                                                                  \
                                                                                                                       \
protected:                                                                                                             \
    Type m_##Name {};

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

// The stock poster. One object serves one caller: the caller hands it the connection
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
    clsMoveStock();
    virtual ~clsMoveStock();
    clsMoveStock(const clsMoveStock &) = delete;
    clsMoveStock &operator=(const clsMoveStock &) = delete;

    // --- Connection and switches --------------------------------------------------------
    void setAdoST(Connection *db) { m_AdoST = db; }
    Connection *AdoST() const { return m_AdoST; }
    void setObjBarra(clsMoveStockBarra *barra) { m_ObjBarra = barra; }
    void setEventos(clsMoveStockEventos *eventos) { m_eventos = eventos; }
    // The work context of the caller: its operator code goes into ControloUser, its work
    // date onto the phase lines and valuation documents of the production side.
    void setContexto(const ContextoTrabalho &contexto) { m_Contexto = contexto; }
    const ContextoTrabalho &Contexto() const { return m_Contexto; }
    VORTA_MS_PROP(bool, SemControlo)
    VORTA_MS_PROP(bool, Simular)
    VORTA_MS_PROP(bool, Anular)
    VORTA_MS_PROP(bool, TemArmazens)
    VORTA_MS_PROP(bool, FazMovArmazem)
    VORTA_MS_PROP(qint16, OpLotes)
    VORTA_MS_PROP(bool, CreditoArmOFF)
    VORTA_MS_PROP(bool, Circuito)
    VORTA_MS_PROP(bool, ReferenciasInvalidas)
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
    VORTA_MS_PROP(qint32, DocActual)
    VORTA_MS_PROP(qint32, Entidade)
    VORTA_MS_PROP(QString, DATA)
    VORTA_MS_PROP(bool, ActQt)
    VORTA_MS_PROP(bool, ActValor)
    VORTA_MS_PROP(bool, ActExi)

    // --- Current line and its origin -------------------------------------------------------
    VORTA_MS_PROP(qint16, Linha)
    VORTA_MS_PROP(qint32, LinActual)
    VORTA_MS_PROP(qint32, Produto)
    VORTA_MS_PROP(QString, RefProduto)
    VORTA_MS_PROP(qint32, ArmazemID)
    VORTA_MS_PROP(double, qt)
    VORTA_MS_PROP(double, ValorLiq)
    VORTA_MS_PROP(double, ValorIli)
    VORTA_MS_PROP(double, Preco)
    VORTA_MS_PROP(double, Desconto1)
    VORTA_MS_PROP(double, Desconto2)
    VORTA_MS_PROP(Currency, PrecoUltComp)
    VORTA_MS_PROP(bool, PrecoUltCompIVA)
    VORTA_MS_PROP(Currency, PMCVenda)
    VORTA_MS_PROP(bool, GereStock)
    VORTA_MS_PROP(qint32, IdMoeda)
    VORTA_MS_PROP(QString, SiglaMoeda)
    VORTA_MS_PROP(double, CambioMoeda)
    VORTA_MS_PROP(double, ValorLiqMd)
    VORTA_MS_PROP(double, ValorIliMd)
    VORTA_MS_PROP(double, PrecoMd)
    VORTA_MS_PROP(double, PrecoUltCompMd)
    VORTA_MS_PROP(qint32, DocProc)
    VORTA_MS_PROP(qint32, LinProc)
    VORTA_MS_PROP(double, qtProc)
    VORTA_MS_PROP(bool, FazProc)
    VORTA_MS_PROP(qint16, OpStockProc)
    VORTA_MS_PROP(qint32, ArmazemProc)
    VORTA_MS_PROP(bool, ProcStock)
    VORTA_MS_PROP(bool, ProcEncomenda)
    VORTA_MS_PROP(bool, ReservaProc)
    VORTA_MS_PROP(bool, ProcReserva)
    VORTA_MS_PROP(QString, DataEntrega)
public:
    // True whenever GereStock is false.
    bool ExistenciaNegativa() const { return !m_GereStock || m_ExistenciaNegativa; }
    void setExistenciaNegativa(bool v) { m_ExistenciaNegativa = v; }
    clsProcessa *DocProcessados() const { return m_DocProcessados; }
    void setDocProcessados(clsProcessa *p) { m_DocProcessados = p; }

    // --- Controls (all 0 under SemControlo) ---------------------------------------------
    VORTA_MS_PROP(qint16, ControloCompra)
    VORTA_MS_PROP(qint16, ControloMargem)
    VORTA_MS_PROP(qint16, ControloPVP)
    VORTA_MS_PROP(qint16, ControloStockMinimo)
    VORTA_MS_PROP(Currency, MargemMinima)
public:
    // The minimum-price or minimum-margin check applies to the line. The controls are the
    // product of the product's flag and the type's multiplier, so a stored -1 or 2 gives
    // -1, 2 or -2: any value other than 0 is on.
    bool ControloPrecoLigado() const { return m_ControloPVP != 0 || m_ControloMargem != 0; }

    // --- Composite and associated products ------------------------------------------------
    VORTA_MS_PROP(bool, Composto)
    VORTA_MS_PROP(qint32, ProdutoPai)
    VORTA_MS_PROP(qint16, OperacaoComposto)
    VORTA_MS_PROP(qint32, IdAssociado)
    VORTA_MS_PROP(double, QtAssociada)
    VORTA_MS_PROP(Currency, CustosAssociados)
public:
    // 1 when the stored base quantity is 0.
    double QtBaseproduto() const { return m_QtBaseproduto == 0 ? 1.0 : m_QtBaseproduto; }
    void setQtBaseproduto(double v) { m_QtBaseproduto = v; }

    // --- Batches, reservations, linear units and production phases ------------------------
    VORTA_MS_PROP(qint32, LoteID)
    VORTA_MS_PROP(bool, Reserva)
    VORTA_MS_PROP(QString, DataEntregaEnc)
    VORTA_MS_PROP(bool, UniLinear)
    VORTA_MS_PROP(double, ElementoQt)
    VORTA_MS_PROP(double, ElementoDimX)
    VORTA_MS_PROP(QString, ElementoDesc)
    VORTA_MS_PROP(qint32, FaseControlo)
    VORTA_MS_PROP(qint16, FaseOrigem)
    VORTA_MS_PROP(qint32, FaseMovimento)
public:
    // ConfigBase.ReservaData of the global configuration.
    bool ReservaDatas() const;

    // --- Result and error state -------------------------------------------------------------
    QString MsgErro() const { return m_MsgErro; }
    VORTA_MS_PROP(qint16, Erro)
    VORTA_MS_PROP(bool, CancelarTudo)
    VORTA_MS_PROP(qint16, nLinhasErro)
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

    Connection *m_AdoST = nullptr;
    clsMoveStockBarra *m_ObjBarra = nullptr;
    clsMoveStockEventos *m_eventos = nullptr;
    clsProcessa *m_DocProcessados = nullptr;
    ContextoTrabalho m_Contexto;
    qint16 m_TipoEntidade = 0;
    qint16 m_Operacao = 0;
    qint16 m_Requisicao = 0;
    qint16 m_ModoMovimento = 0;
    bool m_ExistenciaNegativa = false;
    double m_QtBaseproduto = 0;
    QString m_MsgErro;
    QList<LinhaErro> m_ErrosLinhas;
    QList<qint32> m_DocsOrigemProcessados;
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
    bool ActualizaStock();
    // Posts the current properties as one movement of kind ModoMovimento.
    bool LancaStock();
    // Advances the processed quantity and state of the origin service record.
    bool RegistarProcessamentoRequisicao();
    // Marks the processed origin documents partly or fully processed.
    bool FecharProcessamentos();
    // Keeps the elements of a linear-unit product per warehouse and length.
    bool InsereMovUnidadeLinear();
    // Batch movement of the current line with batch operation OpLT, and its undo.
    bool FazMovimentoLote(qint32 OpLT);
    bool AnulaMovimentoLote(qint32 OpLT);
    bool LimpaMovLote();
    // Posts only the batch movements of the batch-managed lines of a document.
    bool ActualizarLotesDoc(qint32 IdDoc, const Cls2004Numeracao &myDoc, clsProcessa &myProc, qint16 myRecolha,
                            const QDate &myData, qint32 FaseControlo, qint16 &mRowCount);

    // The production postings of entity kind 4. They belong to the production side of the
    // poster (production/clsMoveStockProducao), which overrides them; a poster without it
    // refuses the line.
    virtual bool LancaEntradaProducao();
    virtual bool LancaSaidaProducao();

    // A new poster from the installed factory: the production side once a program has
    // installed it (clsMoveStockProducao::Instala), else a plain stock poster. The document
    // writers take theirs from here.
    using Fabrica = std::function<std::unique_ptr<clsMoveStock>()>;
    static std::unique_ptr<clsMoveStock> Novo();
    // Installs a factory for the whole program; an empty one restores the plain poster.
    static void DefineFabrica(Fabrica fabrica);
    // The cost of sales of the movement row an undo of an issue reverses (Movimento
    // .CustoVendaMov); the undo path sets it before AnulaSaidaProducao.
    VORTA_MS_PROP(double, CustoVendaMov)
public:
    // --- Undo of a transfer (warehouse rows) -------------------------------------------------
    bool AnulaTransferencia();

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
    bool LimpaMovStock();
    // Closes the current line of an order: qt, the quantity still open, comes off the order
    // figure and the reservation, the line is marked closed (ProcLinhaDoc 3) on DATA, and the
    // document is closed with an audit row when it was its last open product line.
    bool EncerrarLinhaEncomenda();
    // Closes every open product line of order document IdDoc and then the document.
    bool EncerrarEncomenda(qint32 IdDoc, qint32 IdEntidade, qint16 TipoEntidade, const QDate &Data);

protected:
    bool VerificaLancamentoLinha();
    bool AnulaProcessamentoOrigem();
    bool AnulaProcessamentoRequisicao();
    bool DevolveLinhaOrigem(qint32 linha, qint32 documento, double quantidade);
    bool RepoeProcessoServico(qint16 requisicao, qint32 linha, double quantidade);
    bool LimpaOrigemLinha();
    // Kinds 7 and 8: an undo records the line (anulado true), a posting clears the record.
    bool MarcaExteriorAnulado(bool anulado);
    bool AnulaMovimentoStock();
    bool AnulaOperacaoMovimento(qint16 tipo);
    // The undo of the production postings (the production side overrides them).
    virtual bool AnulaSaidaProducao();
    virtual bool AnulaEntradaProducao();
    // Refuses a production line on a poster without the production side.
    bool SemLadoProducao();

    // Reversers of the accumulators, one per ledger operation type.
    bool AnulaExistenciaInicial();
    bool AnulaCompra();
    bool AnulaEntrada();
    bool AnulaDevolucaoCompra();
    bool AnulaVenda();
    bool AnulaSaida();
    bool AnulaDevolucaoCliente();
    struct Reversao;
    bool ExecutaReversao(const Reversao &r);

    // Orders and supplier figures taken back.
    bool AnulaEncomendaFornecedor();
    bool AnulaEncomendaCliente();
    bool AnulaEncomendaInterna();
    bool AnulaEncomendaComReserva(qint16 tipo);
    bool ApagaMovimentoEncomenda();
    bool AnulaEncomendaFornecedorProduto();
    bool AnulaCompraFornecedor();
    bool AnulaDevolucaoFornecedor();
    bool RepoeQtEncomenda(double quantidade, qint32 armazem, qint16 tipoProcessamento, qint32 linhaOrigem,
                          const QString &dataEntrega);

    // Closing order lines.
    bool EncerraDocumento(bool todasLinhas);
    bool FechaLinhaEncomenda();

protected:
    bool ModoEncomenda() const { return m_ModoMovimento >= 10 && m_ModoMovimento <= 12; }
    bool VerificaComposto(qint32 idProduto);
    bool LancaProdutoAssociado(qint16 &marca);
    bool ExplodeComposto(qint16 &marca);
    struct LinhaGuardada;
    LinhaGuardada GuardaLinha() const;
    void RepoeLinha(const LinhaGuardada &g);

    // Accumulators by movement kind.
    bool RetornoExterior();
    bool EnvioExterior();
    bool LancaEncomendaFornecedor();
    bool LancaEncomendaCliente();
    bool LancaEncomendaInterna();
    bool LancaEncomendaComReserva(qint16 tipo);
    bool LancaDevolucaoFornecedor();
    bool LancaDevolucaoCliente();
    bool LancaCompra();
    bool LancaVenda();
    bool LancaEntrada();
    bool LancaSaida();
    // The average cost that the statement just run on Produto used for the cost of sales.
    void LePMCVenda();
    struct FechoAcumulado;
    bool FechaAcumulado(const QString &sqlProduto, const QString &sqlArmazem, const FechoAcumulado &f);

    // Movement ledger.
    struct RegistoMovimento;
    bool RegistaMovimento();
    bool InsereMovimento(RegistoMovimento &reg);
    bool ValorizaMovimentoOrigem(RegistoMovimento &reg);
    bool ValorizaMovimento(qint64 IdMov, RegistoMovimento &reg);
    Currency CalculaCustoVenda() const;

    // Origin lines.
    bool DeterminaTipoProcessamento();
    bool ProcessaLinhaOrigem();
    bool InsereProcessa(qint16 TipoDocProc);
    bool TiraEncomendaOrigem(qint16 reserva);
    bool RegistaReservaAnulada(double anulada);

    // Average cost and supplier figures.
    bool RecalculaPMC();
    bool RegistaCompraFornecedor();
    bool RegistaDevolucaoFornecedor();
    bool RegistaEncomendaFornecedor();

    // Warehouse rows, transfers and reservations.
    bool GaranteArmProd();
    bool GaranteArmProdDestino();
    bool LancaTransferencia();
    double TotalReservado();
    double TotalReservadoEntidade(qint16 tipo);
    bool RegistaReserva(double quantidade, const QString &dataEntrega, qint16 tipo);
    bool AnulaReserva(double quantidade, const QString &dataEntrega, qint16 tipo);
    // Cancels at most `quantidade` of the reservation and leaves in `anulada` what it held
    // of it; `existe` tells whether there was a reservation row. False only on an error or
    // a lost race, with MsgErro.
    bool AnulaReservaExistente(double quantidade, const QString &dataEntrega, qint16 tipo, double &anulada,
                               bool &existe);
    // What is reserved in warehouse `armazem` (as TotalReservado does for the line's); -1:
    // in every warehouse.
    double TotalReservadoArmazem(qint32 armazem);
    double reservado(qint16 tipo, qint32 armazem);
    // The reservations a stock guard leaves untouched: the line's warehouse's when the
    // guard stands on its warehouse row, the product's when it stands on the product row.
    double ReservadoDaGuarda();

    // Stock controls.
    bool VerificaStockMinimo();
    bool VerificaPVPMinimo();
    bool VerificaCondicaoCompra();

    // Batches.
    bool ProcessaMovimentoLote();
    bool InsereMovimentoLote();
    bool ApagaMovimentoLote();
    bool LancaSaidaLote(bool Inverte);
    bool LancaEntradaLote(bool Inverte);
    bool LancaDevolucaoLote(bool Inverte);
    bool LancaQuantidadeLote(bool Inverte, int coluna, qint16 numeroErro);
    bool LancaTransferenciaLote(bool Inverte);
    bool ActualizaFechoLote();
    bool GaranteArmazemLote();
    bool VerificaArmazemLote();

    // Service requisition records.
    bool InsereProcessoREQ();
    bool InsereProcessoOUT();
    bool InsereProcessoIN();
    bool RemoveProcessoREQ();
    bool RemoveProcessoOUT();
    bool RemoveProcessoIN();

    QStringList m_MsgErrosLinhas;
    bool m_CircuitoErro = false;
};

#undef VORTA_MS_PROP
