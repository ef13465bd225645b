#pragma once

#include "base/Propriedade.h"
#include "base/ContextoTrabalho.h"
#include "base/Currency.h"

#include <QDate>
#include <QString>
#include <QtGlobal>

#include <array>

class Connection;
class Recordset;

// Read-only field: a getter named after the field, the value in m_<Name>.
#define VORTA_NUM_RO(Type, Name)                                                                                       \
public:                                                                                                                \
    Type Name() const                                                                                                  \
    {                                                                                                                  \
        return m_##Name;                                                                                               \
    }                                                                                                                  \
                                                                                                                       \
private:                                                                                                               \
    Type m_##Name {};

// One document type: a TipoDocumento row with its attached TipoDocAnexo texts turned into
// typed fields, plus the outcome of the last load or numbering call.
//
// The caller creates one object per use on its open connection (adoNum), loads a type
// with CarregaDocumento and then reads the switches while it writes a document, and asks
// for the document's number with CarregaNovoNumero. Every statement runs on adoNum inside
// the caller's transaction: the class opens, commits and rolls back nothing and shows no
// window (EntidadeValida and PodeImprimir excepted: they show the error box through the
// prompter, as the ERP's other programs expect).
//
// Failure: the loading and numbering calls answer false and leave Erro and DescErro; they
// never throw. ValidarNumeracao, ValidarDataDocumento and AssociadoNaoCertificado let a
// DbError through to the caller. The indexed getters throw RuntimeError 9 (subscript out of
// range) for an index outside their bounds, and setSAFTAssinarProperty throws
// RuntimeError 13 (type mismatch) for a text that is neither "True", "False" nor a number.
//
// Booleans are C++ bool; TaxasCancela and TaxasForca read -1 or 0 like the ERP's own flags.
// User-interface thread only; the connection is the caller's and must outlive the object.
class Cls2004Numeracao
{
public:
    static constexpr int TamanhoFlagsExtra = 50; // positions of Extra3Doc
    static constexpr int TamanhoOpcoes = 10; // positions of OpcoesTipoDoc
    // Attempts of a counter's compare-and-set before the number is given up.
    static constexpr int TentativasNumeracao = 25;

    // The connection is borrowed.
    explicit Cls2004Numeracao(Connection &adoNum);
    ~Cls2004Numeracao();
    // A copy is the same type on the same connection, for numbering it later (the
    // connection stays the caller's).
    Cls2004Numeracao(const Cls2004Numeracao &) = default;
    Cls2004Numeracao &operator=(const Cls2004Numeracao &) = default;

    // --- Connection ------------------------------------------------------------------------
    Connection *adoNum() const { return m_adoNum; }
    // The caller's work context: its operator is the one whose right to the type the load
    // checks (UserDoc) and who starts a per-entity series (ControloUser). An object given
    // none checks an empty operator.
    const ContextoTrabalho &Contexto() const { return m_Contexto; }
    void setContexto(const ContextoTrabalho &contexto) { m_Contexto = contexto; }

    // --- Loading and numbering ---------------------------------------------------------------

    // Loads the type by code when `CodDoc` is not empty and `IdTipoDoc` is 0, else by id.
    // A lookup by code hands `CodDoc` back with its apostrophes turned into acute accents.
    // True: Erro 1, DescErro "". False: Erro 3 "Tipo de Documento não existe." or Erro -2
    // "Ligação à base de dados não foi estabelecida."; nothing is written. Columns that a
    // database of an older layout lacks are found in the row's field list, never by a
    // failing statement: the optional groups are skipped, a missing required column fails.
    bool CarregaDocumento(qint32 IdTipoDoc, QString &CodDoc);
    bool CarregaDocumento(qint32 IdTipoDoc, const QString &CodDoc = {});

    // Takes the next number of the type's counter (or of the shared counter of DocAssociado)
    // into NumeroGerado, and, when NumeraEntidade, the entity's own number into
    // NumeroGeradoEntidade. The counter row is claimed first and moved by compare-and-set;
    // a race lost to another terminal is retried, so no number is handed out twice.
    bool CarregaNovoNumero();
    // The same for `quantos` consecutive numbers at once: NumeroGerado is the first of them
    // and the counter moves by all. A type numbered per entity takes one at a time (more is
    // refused with Erro -2).
    bool CarregaNovosNumeros(qint32 quantos);
    // Takes the next processing number (NumSeqProcDoc) into ProcessamentoGerado.
    bool CarregaNovoProcessamento();

    // --- Checks against the type --------------------------------------------------------
    // EntidadeValida and PodeImprimir run their probe under a savepoint inside a transaction,
    // so that a broken entity filter or a missing EntidadeImp table leaves the caller's work
    // usable; on such an error they show the error box and answer false.
    bool EntidadeValida(qint32 mEntidade);
    bool ValidarNumeracao(qint32 Numero, const QDate &DataEmissao);
    bool ValidarDataDocumento(const QDate &DataEmissao, const bool &DocDeAdiantamento);
    bool ValorValido(Currency vValor) const;
    bool PodeImprimir(qint32 EntID);

    // --- Computed properties ------------------------------------------------------------
    bool ProcessaStock() const { return (m_Requisicao > 0 && m_TipoEntidade == 2) || m_ProcEncSemStock || m_MovStock; }
    bool StockDevLotes() const { return (m_OperacaoStock == 0 || m_OperacaoStock == 10) && m_MovStock; }
    bool ProcessaLotesIsolados() const { return m_LotesIsolados > 0; }
    bool DevolucaoLotes() const { return m_LotesIsolados == 5 || m_LotesIsolados == 8; }
    bool UsaRegra() const { return m_Regra > 0; }
    bool UsaRegraEntidade() const { return m_RegraEntidade > 0; }
    bool Trancado() const { return m_ResumoCC || m_Bloqueado; }
    bool UsaTextosAnexos() const;
    bool CalculoEspecial() const { return m_CalculoEspecialActivo && !m_Formula.trimmed().isEmpty(); }
    QString TextoImp1() const;
    void setTextoImp1(const QString &v) { m_TextoImp1 = v; }
    QString TextoImp2() const;
    void setTextoImp2(const QString &v) { m_TextoImp2 = v; }
    QString SQLProdutos() const;
    bool FiltraProdutos() const { return !m_SQLFiltroProdutos.trimmed().isEmpty(); }
    QString SAFTAssinarProperty() const;
    void setSAFTAssinarProperty(const QString &v);
    bool SAFTAssinar(const QDate &DataDoc) const;
    bool PagAutorizado() const { return false; }
    qint32 TaxasCancela() const { return m_TaxasCancela ? -1 : 0; }
    qint32 TaxasForca() const { return m_TaxasForca ? -1 : 0; }
    qint32 IndicePeso() const { return m_IndicePeso; }

    // Indexed texts: Notas and TituloTexto 0 to 3 (0 is never filled), TextoDefault 0 to 5.
    QString Notas(qint16 i) const;
    QString TituloTexto(qint16 i) const;
    QString TextoDefault(qint32 i) const;
    void setTextoDefault(qint32 i, const QString &v);

    // --- Stored fields --------------------------------------------------------------------
    // Identity, numbering and the last call's outcome.
    VORTA_PROPRIEDADE(private, qint32, IdTipoDoc)
    VORTA_NUM_RO(QString, CODIGO)
    VORTA_NUM_RO(QString, Designacao)
    VORTA_PROPRIEDADE(private, qint16, TipoDocumento)
    VORTA_NUM_RO(qint32, UltimoNumero)
    VORTA_PROPRIEDADE(private, QString, FormatoDoc)
    VORTA_PROPRIEDADE(private, bool, NumeracaoSeq)
    VORTA_PROPRIEDADE(private, qint16, ControloData)
    VORTA_PROPRIEDADE(private, qint32, DocAssociado)
    VORTA_PROPRIEDADE(private, bool, NumeraEntidade)
    VORTA_PROPRIEDADE(private, qint32, EntidadeID)
    VORTA_NUM_RO(qint32, NumeroGerado)
    VORTA_PROPRIEDADE(private, qint32, NumeroGeradoEntidade)
    VORTA_NUM_RO(qint32, ProcessamentoGerado)
    // -1 before any call; after a load 1 loaded, 3 no such type, -2 failed read; after a
    // numbering call 0 taken, 1 no counter row, 2 refused (shared-counter rule or
    // per-entity number), 3 counter kept moving, -2 run-time failure.
    VORTA_NUM_RO(qint16, Erro)
    VORTA_NUM_RO(QString, DescErro)

    // Use by users and entities.
    VORTA_PROPRIEDADE(private, bool, Activo)
    VORTA_PROPRIEDADE(private, bool, TodosUsers)
    VORTA_PROPRIEDADE(private, bool, UserDoc)
    VORTA_PROPRIEDADE(private, bool, TodasEntidades)
    VORTA_PROPRIEDADE(private, QString, FiltroEntSQL)
    VORTA_PROPRIEDADE(private, qint32, EntidadeDefault)

    // Stock switches and the stock-operation code.
    VORTA_NUM_RO(bool, MovStock)
    VORTA_NUM_RO(bool, ActQuantidade)
    VORTA_NUM_RO(bool, ActValor)
    VORTA_NUM_RO(bool, ActExi)
    VORTA_NUM_RO(qint16, TipoMovimento)
    VORTA_NUM_RO(qint16, CampoStock)
    VORTA_NUM_RO(qint16, TipoEntidade)
    VORTA_NUM_RO(qint16, OperacaoStock)
    VORTA_NUM_RO(bool, ProcEncSemStock)
    VORTA_NUM_RO(qint16, Requisicao)
    VORTA_NUM_RO(bool, PodeProcessar)
    VORTA_NUM_RO(bool, PodeSerProcessado)
    VORTA_NUM_RO(qint16, LotesIsolados)
    VORTA_PROPRIEDADE(private, qint32, Armazem)
    VORTA_PROPRIEDADE(private, qint16, ControlaPvpMinimo)
    VORTA_PROPRIEDADE(private, qint16, ControlaMargemMinima)

    // Current account, treasury and accounting.
    VORTA_NUM_RO(qint16, MovimentoCC)
    VORTA_NUM_RO(qint16, LimiteCredito)
    VORTA_NUM_RO(qint16, CtrEncPendentes)
    VORTA_PROPRIEDADE(private, bool, FazMovTesouraria)
    VORTA_PROPRIEDADE(private, qint32, ContaID)
    VORTA_PROPRIEDADE(private, bool, PagaRecebe)
    VORTA_PROPRIEDADE(private, bool, AceitaLetras)
    VORTA_NUM_RO(qint16, LetrasUso)
    VORTA_PROPRIEDADE(private, qint16, Natureza)
    VORTA_PROPRIEDADE(private, bool, Responsabilidades)
    VORTA_NUM_RO(bool, ResumoCC)
    VORTA_PROPRIEDADE(private, bool, IntegraCTB)
    VORTA_PROPRIEDADE(private, QString, ContaEnt)
    VORTA_PROPRIEDADE(private, QString, ContaMerc)
    VORTA_PROPRIEDADE(private, QString, ContaIVA)
    VORTA_PROPRIEDADE(private, QString, ContaCCV)
    VORTA_PROPRIEDADE(private, QString, ContaCCVCP)
    VORTA_PROPRIEDADE(private, QString, ContaPagamento)
    VORTA_PROPRIEDADE(private, QString, ContaIVADebCEE)
    VORTA_PROPRIEDADE(private, QString, ContaIVACreCEE)
    VORTA_NUM_RO(QString, ContaDescFin)
    VORTA_PROPRIEDADE(private, QString, ContaCusto)
    VORTA_PROPRIEDADE(private, QString, ContaCustoCP)
    VORTA_PROPRIEDADE(private, qint32, CCustoCC)
    VORTA_PROPRIEDADE(private, bool, ForcaCCusto)
    VORTA_PROPRIEDADE(private, bool, ForcaVendedor)
    VORTA_PROPRIEDADE(private, qint16, IntDescricao)
    VORTA_PROPRIEDADE(private, qint16, NaturezaIntegrar)
    VORTA_PROPRIEDADE(private, QString, CodDiarioCTB)
    VORTA_PROPRIEDADE(private, QString, CodDocCTB)
    VORTA_PROPRIEDADE(private, qint32, IdDocTes)
    VORTA_NUM_RO(bool, IntCV)
    VORTA_NUM_RO(bool, IntCVPorDoc)
    VORTA_NUM_RO(qint32, DocAssistencia)

    // Printing, e-mail and texts.
    VORTA_NUM_RO(QString, TextoImpressao)
    VORTA_NUM_RO(QString, ModeloImpressao)
    VORTA_NUM_RO(qint16, NumVias)
    VORTA_NUM_RO(qint16, NumLinhas)
    VORTA_PROPRIEDADE(private, QString, ModeloImpCC)
    VORTA_PROPRIEDADE(private, qint16, NumViasCC)
    VORTA_PROPRIEDADE(private, qint16, NumLinhasCC)
    VORTA_NUM_RO(QString, ModeloMail)
    VORTA_NUM_RO(qint16, NumViasMail)
    VORTA_NUM_RO(qint16, NumLinhasMail)
    VORTA_NUM_RO(qint16, TipoImpressao)
    VORTA_NUM_RO(qint16, DefaultImp)
    VORTA_NUM_RO(qint16, DefaultVer)
    VORTA_NUM_RO(qint16, DefaultEmail)
    VORTA_NUM_RO(qint32, ListagemNumero)
    VORTA_NUM_RO(QString, RefArkiv)
    VORTA_NUM_RO(qint32, PastaID)
    VORTA_NUM_RO(qint32, SeparadorID)
    VORTA_NUM_RO(qint32, Atalho1)
    VORTA_NUM_RO(qint32, Atalho2)

    // SAF-T identity.
    VORTA_NUM_RO(QString, SAFTSigla)
    VORTA_NUM_RO(QString, SAFTSerie)
    VORTA_NUM_RO(bool, Recibo)

    // Prices, discounts and document limits.
    VORTA_NUM_RO(qint16, TipoPreco)
    VORTA_NUM_RO(bool, Agravamento)
    VORTA_NUM_RO(Currency, AgravTaxa)
    VORTA_NUM_RO(qint16, AgravTipo)
    VORTA_NUM_RO(qint32, AgravDoc)
    VORTA_NUM_RO(qint32, IdD1)
    VORTA_NUM_RO(qint32, IdD2)
    VORTA_PROPRIEDADE(private, bool, CancelaDescontos)
    VORTA_NUM_RO(QString, Formula)
    VORTA_NUM_RO(QString, TextoX)
    VORTA_NUM_RO(QString, TextoY)
    VORTA_NUM_RO(qint32, Regra)
    VORTA_NUM_RO(qint32, RegraEntidade)
    VORTA_NUM_RO(QString, SQL_Descontos)
    VORTA_NUM_RO(Currency, MaximoValorDoc)
    VORTA_NUM_RO(Currency, MinimoValorDoc)

    // Search and list options.
    VORTA_NUM_RO(qint32, PesquisaProdutos)
    VORTA_NUM_RO(qint32, PesquisaEntidade)
    VORTA_NUM_RO(QString, ST_Existencia)
    VORTA_NUM_RO(QString, ST_Disponivel)
    VORTA_NUM_RO(qint32, Ecra1)

    // Positions of Extra3Doc (position in brackets).
    VORTA_PROPRIEDADE(private, bool, PodeMudarData) // 1
    VORTA_PROPRIEDADE(private, bool, PodeMudarArmazem) // 2
    VORTA_PROPRIEDADE(private, bool, DadosEntBloqueados) // 4
    VORTA_NUM_RO(bool, PrecosBloqueados) // 5
    VORTA_NUM_RO(bool, ProcessarAuto) // 6
    VORTA_NUM_RO(bool, VariosArmazens) // 7
    VORTA_NUM_RO(bool, Dualidade) // 8
    VORTA_NUM_RO(bool, ValidarCompra) // 9
    VORTA_NUM_RO(bool, DescontosEspeciais) // 10
    VORTA_NUM_RO(bool, EspecialOp) // 11
    VORTA_NUM_RO(qint16, OpEspecial1) // 12
    VORTA_NUM_RO(bool, AvisoCredito) // 13
    VORTA_NUM_RO(qint16, OpEspecial2) // 14
    VORTA_NUM_RO(bool, PMCOnLine) // 15
    VORTA_NUM_RO(bool, PuxaDataDisp) // 16
    VORTA_NUM_RO(bool, ForcaIvaInc) // 18
    VORTA_NUM_RO(bool, MantemIliquido) // 19
    VORTA_NUM_RO(bool, StockData) // 20
    VORTA_NUM_RO(bool, AvisoPMVMMV) // 21
    VORTA_NUM_RO(bool, Bloqueado) // 22
    VORTA_NUM_RO(bool, AnulaComissao) // 23
    VORTA_NUM_RO(bool, GravarAberto) // 24
    VORTA_NUM_RO(bool, IncluirTaxasPvp) // 27
    VORTA_NUM_RO(bool, AlteraEstado) // 28
    VORTA_NUM_RO(bool, PesqCodBar) // 29
    VORTA_NUM_RO(bool, LinhaDupla) // 30
    VORTA_NUM_RO(bool, LimitaValores) // 31
    VORTA_NUM_RO(bool, UsaCodBarEspeciais) // 32
    VORTA_NUM_RO(bool, UsaDescontosFin) // 33
    VORTA_NUM_RO(bool, DocumentoRemoto) // 34
    VORTA_NUM_RO(bool, NumeraGT) // 37
    VORTA_NUM_RO(bool, EcraSuplementar) // 38
    VORTA_NUM_RO(bool, DesligaFiltroEnt) // 39
    VORTA_NUM_RO(bool, Periodico) // 40
    VORTA_NUM_RO(bool, DescontoFrete) // 42
    VORTA_NUM_RO(bool, PlanoEnc) // 43
    VORTA_NUM_RO(bool, TruncaDescontos) // 44
    VORTA_NUM_RO(bool, DtEDtV) // 45
    VORTA_NUM_RO(bool, IgnoraLotes) // 46
    VORTA_NUM_RO(bool, LotesPorArmazem) // 47
    VORTA_NUM_RO(bool, DeveAnexar) // 48
    VORTA_NUM_RO(bool, IgnoraComposto) // 49
    VORTA_NUM_RO(bool, UsaPUV) // 50

    // Positions of OpcoesTipoDoc.
    VORTA_NUM_RO(bool, VerVendedor) // 1
    VORTA_NUM_RO(bool, EcraQualidade) // 2
    VORTA_NUM_RO(bool, UsaNumerosSerie) // 3
    VORTA_NUM_RO(bool, PassaObsProduto) // 4
    VORTA_NUM_RO(bool, DescEspParaCCTes) // 5
    VORTA_NUM_RO(bool, UsaMolduras) // 6
    VORTA_NUM_RO(bool, Adiantamentos) // 7
    VORTA_NUM_RO(bool, ForcaLinhas) // 8
    VORTA_NUM_RO(bool, CreditoArmOFF) // 10

public:
    // --- Pure rules, shared by the load and the tests -------------------------------------

    // The value of position `pos` (1-based) of a flag text: the digit there, else 0.
    static int ValorPosicao(const QString &flags, int pos);
    // Flag text as loaded: trimmed, then 50 blanks appended so that every position exists.
    static QString TextoFlags(const QString &stored);
    // OperacaoStock from the stock switches and the entity kind.
    static qint16 CalculaOperacaoStock(bool movStock, bool procEncSemStock, qint16 tipoMovimento, qint16 campoStock,
                                       qint16 tipoEntidade);
    // The number mask from the printing text, the digits and the code.
    static QString MascaraNumero(const QString &textoImpressao, qint16 numDigitos, const QString &codigo);
    // A number written through a mask built by MascaraNumero.
    static QString FormataNumero(qint32 numero, const QString &mascara);

private:
    // Private routines of the load.
    void DecompoeFormula(const QString &texto);
    qint32 PrimeiroArmazem();
    bool ExisteOrigemAuto(qint32 id);
    bool ExisteDestinoAuto(qint32 id);
    QString FormatoNumeroDoc();
    bool UtilizadorUsaDoc(qint32 id);
    // Per-entity numbering and the shared-counter check, called by CarregaNovoNumero.
    bool GeraNumeroEntidade();
    bool AssociadoNaoCertificado();

    // The load's statement: by code when `CodDoc` is not empty and `IdTipoDoc` is 0 (its
    // apostrophes turned into acute accents), else by id.
    static QString consultaTipo(qint32 IdTipoDoc, QString &CodDoc);
    // Takes what a load of the same type set (LeiturasRegisto).
    void tomaCarga(const Cls2004Numeracao &carregado);
    // A counter is about to move: loads kept for the registration are forgotten.
    void esqueceCarregados();

    void desempacotaExtra3(const QString &a);
    void desempacotaOpcoes(const QString &b);
    void falhaLeitura();

    Connection *m_adoNum;
    ContextoTrabalho m_Contexto;
    qint16 m_NumDigitos = 8;
    bool m_AssinaSAFT = false;
    bool m_CalculoEspecialActivo = false;
    bool m_TaxasForca = false;
    bool m_TaxasCancela = false;
    qint16 m_IndicePeso = 0;
    QString m_SQLFiltroProdutos;
    QString m_TextoImp1;
    QString m_TextoImp2;
    std::array<QString, 4> m_Notas;
    std::array<QString, 4> m_TituloTexto;
    std::array<QString, 6> m_TextoDefault;
};

#undef VORTA_NUM_RO
