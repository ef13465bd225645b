#pragma once

#include "base/Propriedade.h"
#include "base/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class Connection;
class Recordset;
class cls2004ListaCfg;
class clsArkivCfgBase;

// The company configuration of the ERP database as the terminal sees it: the single row
// of table ConfigBase (IdConf = 1) and the key/value tables ConfigParam and ConfigBIG.
//
// The run has one instance, ConfigGlobal(), created on first use. The start-up sets
// AdoConnection and CfgLista, calls LoadConfig once, and from then on everything else only
// reads it. Private instances serve tests and tools.
//
// Connections: LoadConfig, SaveConfig, SaveDataPMC and NumSeqMapa each open a connection
// of their own with AdoConnection (a password marked "[MV]" restored) and close it before
// returning. GetNumExport, PutNumExport and ProximoNumExport work on the caller's.
//
// Failure: LoadConfig shows the error box for what it cannot read and goes on with the
// defaults of what it missed; it throws only when a column it must add to an old database
// cannot be added (the start-up then ends the program). SaveConfig and SaveDataPMC show
// "FALHA AO GRAVAR DADOS DA CONFIGURAÇÃO" and answer false. User-interface thread only,
// except NumSeqMapa, which any thread may call on an instance of its own.
class ConfigBase
{
public:
    ConfigBase();
    ~ConfigBase();
    ConfigBase(const ConfigBase &) = delete;
    ConfigBase &operator=(const ConfigBase &) = delete;

// Indexed properties: indexes 0 to Count - 1; any other index throws RuntimeError 9
// ("Subscript out of range").
#define VORTA_CFG_ARRAY(Type, Name, Count)                                                                             \
public:                                                                                                                \
    Type Name(qint32 i) const                                                                                          \
    {                                                                                                                  \
        return m_##Name.at(checkIndex(i, Count));                                                                      \
    }                                                                                                                  \
    void set##Name(qint32 i, const Type &v)                                                                            \
    {                                                                                                                  \
        m_##Name.at(checkIndex(i, Count)) = v;                                                                         \
    }                                                                                                                  \
                                                                                                                       \
private:                                                                                                               \
    std::array<Type, Count> m_##Name {};

    VORTA_PROPRIEDADE(private, qint16, GTDiasDepois)
    VORTA_PROPRIEDADE(private, qint16, GTDiasAntes)
    VORTA_PROPRIEDADE(private, bool, PUCProduto)
    VORTA_PROPRIEDADE(private, QString, EmailBCC)
    // Plain in memory; stored enciphered (CodificaSenhaEmail). Never log or show it.
    VORTA_PROPRIEDADE(private, QString, EmailSenha)
    VORTA_PROPRIEDADE(private, QString, EmailLogin)
    VORTA_PROPRIEDADE(private, QString, EmailNome)
    VORTA_PROPRIEDADE(private, QString, EmailSMTP)
    VORTA_PROPRIEDADE(private, qint16, EmailTipo)
    VORTA_PROPRIEDADE(private, bool, TextosActivos)
    VORTA_CFG_ARRAY(QString, Matriz_IVA_Lin, 6)
    VORTA_CFG_ARRAY(QString, Matriz_IVA_Col, 6)
    VORTA_CFG_ARRAY(QString, ProdDocEnc, 4)
    VORTA_CFG_ARRAY(qint32, ProdProcTrab, 13)
    VORTA_CFG_ARRAY(qint32, ProdProcDept, 5)
    VORTA_PROPRIEDADE(private, bool, IgnoraMesProc)
    VORTA_PROPRIEDADE(private, qint16, ProdTipoDupl)

public:
    // Never later than 1 January 2011: a later stored date reads as that day.
    QDate DtCertificacao() const;
    void setDtCertificacao(const QDate &v)
    {
        m_DtCertificacao = v;
    }
    // At most 20 characters, cut on writing and on reading.
    QString RefProcDoc() const
    {
        return m_RefProcDoc.left(20);
    }
    void setRefProcDoc(const QString &v)
    {
        m_RefProcDoc = v.left(20);
    }
    // Indexes 1 to 4; any other index reads 0 and is not written.
    Currency Margens(qint32 i) const
    {
        return i >= 1 && i <= 4 ? m_Margens.at(i) : Currency();
    }
    void setMargens(qint32 i, Currency v)
    {
        if (i >= 1 && i <= 4)
            m_Margens.at(i) = v;
    }
    // Indexes 1 to 12; any other index reads "" and is not written.
    QString ParametroBIG(qint32 i) const
    {
        return i >= 1 && i <= 12 ? m_ParametroBIG.at(i) : QString();
    }
    void setParametroBIG(qint32 i, const QString &v)
    {
        if (i >= 1 && i <= 12)
            m_ParametroBIG.at(i) = v;
    }
    // Normal production whenever production sheets are not simple; the write sets the
    // stored flag only.
    bool OP_ProdNormal() const
    {
        return !m_FL_ProdSimples || m_OP_ProdNormal;
    }
    void setOP_ProdNormal(bool v)
    {
        m_OP_ProdNormal = v;
    }
    bool PodeLigarArkivo() const
    {
        return m_GerirDoc && !m_ArkivoOFF;
    }
    // True when ProcDoc(i) is 1 or -1.
    bool AutorizaProc(qint32 i) const
    {
        return qAbs(ProcDoc(i)) == 1;
    }
    // Any non-zero number is true.
    bool CodBarraAuto() const
    {
        return m_CodBarraAuto;
    }
    void setCodBarraAuto(qint16 v)
    {
        m_CodBarraAuto = v != 0;
    }

    // The owned document-store configuration, passed through.
    QString PastaTmp() const;
    QString ArquivoTmp() const;
    bool Eliminar() const;
    bool Compactar() const;
    QString DiasArkiv() const;
    qint16 Autorizacao() const;
    qint16 CodigoClassificacao() const;
    qint16 CodigoPastas() const;
    qint16 CodigoSeparadores() const;
    clsArkivCfgBase &ArkivCfg() const
    {
        return *m_arkiv;
    }

    // The DATABASE= part of AdoConnection, set by LoadConfig.
    QString BaseDados() const
    {
        return m_BaseDados;
    }

    // The listing values LoadConfig fills (not owned; may be null, then nothing is filled).
    void setCfgLista(cls2004ListaCfg *v)
    {
        m_CfgLista = v;
    }

    // Page margins in twips of the logged-in operator (UserTarvo()); nothing kept here.
    float LeftMargin() const;
    void setLeftMargin(float v);
    float RightMargin() const;
    void setRightMargin(float v);
    float TopMargin() const;
    void setTopMargin(float v);
    float BottomMargin() const;
    void setBottomMargin(float v);

    VORTA_PROPRIEDADE(private, bool, NotasImp)
    VORTA_CFG_ARRAY(QString, ControloOP, 9)
    VORTA_PROPRIEDADE(private, bool, UsaPercentagem)
    VORTA_PROPRIEDADE(private, QString, SAFTCSNumero)
    VORTA_PROPRIEDADE(private, Currency, SAFTCSocial)
    VORTA_PROPRIEDADE(private, QString, SAFTCSCity)
    VORTA_PROPRIEDADE(private, bool, BloqPrImp)
    VORTA_PROPRIEDADE(private, QString, RefInvalida)
    VORTA_PROPRIEDADE(private, bool, TempoSimples)
    VORTA_PROPRIEDADE(private, qint32, Regra_PMC)
    VORTA_PROPRIEDADE(private, qint32, Regra_GP)
    VORTA_PROPRIEDADE(private, bool, PlanearEnc)
    VORTA_PROPRIEDADE(private, bool, PlanearProd)
    VORTA_PROPRIEDADE(private, bool, PlanearNecess)
    VORTA_PROPRIEDADE(private, qint16, DiasProducao)
    VORTA_PROPRIEDADE(private, qint32, Regra_OP)
    VORTA_PROPRIEDADE(private, qint32, Regra_FL)
    VORTA_PROPRIEDADE(private, qint32, Regra_PE_SN)
    VORTA_PROPRIEDADE(private, qint32, Regra_PE)
    VORTA_PROPRIEDADE(private, bool, FL_ProdSimples)
    VORTA_PROPRIEDADE(private, bool, UseImpOld)
    VORTA_PROPRIEDADE(private, bool, ArkivoOFF)
    VORTA_PROPRIEDADE(private, QString, BDArkiv)
    VORTA_PROPRIEDADE(private, bool, GerirDoc)
    VORTA_CFG_ARRAY(QString, PainelInfo, 4)
    VORTA_PROPRIEDADE(private, qint16, TimerAssValor)
    VORTA_PROPRIEDADE(private, bool, TimerAss)
    VORTA_PROPRIEDADE(private, bool, PainelAss)
    VORTA_CFG_ARRAY(bool, ImpExpProdutos, 2)
    VORTA_CFG_ARRAY(bool, ImpExpMesas, 2)
    VORTA_CFG_ARRAY(bool, ImpExpTesouraria, 2)
    VORTA_CFG_ARRAY(bool, ImpExpEntidades, 2)
    VORTA_PROPRIEDADE(private, bool, ImpExpDocumentos)
    VORTA_CFG_ARRAY(bool, ImpExpOperacao, 2)
    VORTA_PROPRIEDADE(private, bool, PmcCV)
    VORTA_CFG_ARRAY(qint16, ProcDoc, 4)
    VORTA_PROPRIEDADE(private, QString, DocInVal)
    VORTA_PROPRIEDADE(private, QString, DocInQt)
    VORTA_PROPRIEDADE(private, QString, DocOutVal)
    VORTA_PROPRIEDADE(private, QString, DocOutQt)
    VORTA_PROPRIEDADE(private, bool, LotesDevSem)
    VORTA_PROPRIEDADE(private, bool, LotesUsa)
    VORTA_PROPRIEDADE(private, QString, LotesNome)
    VORTA_PROPRIEDADE(private, bool, LotesClose)
    VORTA_PROPRIEDADE(private, QString, UltimaVersao)
    VORTA_PROPRIEDADE(private, qint16, CodBarraDig)
    VORTA_PROPRIEDADE(private, qint16, MapaCarga)
    VORTA_PROPRIEDADE(private, qint16, DepTrf)
    VORTA_PROPRIEDADE(private, Currency, IvaDefault)
    VORTA_PROPRIEDADE(private, QString, Sinalizacao)
    VORTA_PROPRIEDADE(private, qint16, ImportExport)
    VORTA_PROPRIEDADE(private, qint16, ExportTipo)
    VORTA_PROPRIEDADE(private, qint32, ExportNum)
    VORTA_PROPRIEDADE(private, QString, Marca)
    VORTA_CFG_ARRAY(QString, Gama, 6)
    VORTA_CFG_ARRAY(QString, Tecnicos, 2)
    VORTA_PROPRIEDADE(private, bool, InfoNew)
    VORTA_PROPRIEDADE(private, bool, LetraCliente)
    VORTA_CFG_ARRAY(QString, ContaInt, 4)
    VORTA_CFG_ARRAY(QString, DocSt, 4)
    VORTA_CFG_ARRAY(QString, DocObs, 4)
    VORTA_CFG_ARRAY(QString, DocDt, 4)
    VORTA_CFG_ARRAY(QString, StCC, 4)
    VORTA_CFG_ARRAY(QString, StCli, 6)
    VORTA_CFG_ARRAY(QString, OBSCli, 6)
    VORTA_CFG_ARRAY(QString, StEnt, 6)
    VORTA_CFG_ARRAY(QString, OBSEnt, 6)
    VORTA_CFG_ARRAY(QString, StFor, 6)
    VORTA_CFG_ARRAY(QString, OBSFor, 6)
    VORTA_PROPRIEDADE(private, qint16, ControlaMargMin)
    VORTA_PROPRIEDADE(private, qint16, ControlaPVPMin)
    VORTA_PROPRIEDADE(private, Currency, MargemMinima)
    VORTA_PROPRIEDADE(private, qint32, Comissoes)
    VORTA_PROPRIEDADE(private, qint32, DiasComissoes)
    VORTA_PROPRIEDADE(private, bool, ReservaData)
    VORTA_PROPRIEDADE(private, qint16, PeriodoDias)
    VORTA_PROPRIEDADE(private, bool, ConnectCTB)
    // The accounting connection string; may hold a password: never log or show it.
    VORTA_PROPRIEDADE(private, QString, sConnectCTB)
    VORTA_PROPRIEDADE(private, QString, ChaveLogo)
    VORTA_PROPRIEDADE(private, QString, LigacaoCTB)
    VORTA_PROPRIEDADE(private, qint16, TipoLigacao)
    VORTA_PROPRIEDADE(private, QString, FileLogo)
    VORTA_PROPRIEDADE(private, QString, DirImagens)
    VORTA_PROPRIEDADE(private, QString, DirFiles)
    VORTA_PROPRIEDADE(private, bool, CtrPrint)
    VORTA_PROPRIEDADE(private, QString, PmcData)
    VORTA_PROPRIEDADE(private, QString, PrFinFormato)
    VORTA_PROPRIEDADE(private, QString, VendasFormato)
    VORTA_PROPRIEDADE(private, QString, PvpFormato)
    VORTA_PROPRIEDADE(private, QString, TextoVolume)
    VORTA_PROPRIEDADE(private, QString, TextoArea)
    VORTA_PROPRIEDADE(private, QString, TextoAssociado)
    VORTA_PROPRIEDADE(private, bool, RefFornecedor)
    VORTA_PROPRIEDADE(private, bool, UsaLimiteCredito)
    VORTA_PROPRIEDADE(private, qint16, MaxDiasCredito)
    VORTA_PROPRIEDADE(private, double, LimiteCredito)
    VORTA_PROPRIEDADE(private, bool, GestaoStock)
    VORTA_PROPRIEDADE(private, bool, ExistenciaNegativa)
    VORTA_PROPRIEDADE(private, qint16, IncIvaPvp3)
    VORTA_PROPRIEDADE(private, qint16, IncIvaPvp2)
    VORTA_PROPRIEDADE(private, qint16, IncIvaPvp1)
    VORTA_PROPRIEDADE(private, qint16, IncIvaPvp)
    VORTA_PROPRIEDADE(private, bool, TemArmazens)
    VORTA_CFG_ARRAY(QString, StProd, 6)
    VORTA_CFG_ARRAY(QString, OBSProd, 5)
    VORTA_PROPRIEDADE(private, QString, txtPvp3)
    VORTA_PROPRIEDADE(private, QString, txtPvp2)
    VORTA_PROPRIEDADE(private, QString, txtPvp1)
    VORTA_PROPRIEDADE(private, QString, TxtPVP)
    VORTA_PROPRIEDADE(private, bool, CalculoIvaFinal)
    VORTA_PROPRIEDADE(private, bool, AutoEncFornecedor)
    VORTA_PROPRIEDADE(private, bool, AutoEncCliente)
    VORTA_PROPRIEDADE(private, QString, VendasOutras)
    VORTA_PROPRIEDADE(private, QString, VendasEuros)
    VORTA_PROPRIEDADE(private, QString, VendasEscudos)
    VORTA_PROPRIEDADE(private, QString, PercentagemFormato)
    VORTA_PROPRIEDADE(private, QString, PrFinOutras)
    VORTA_PROPRIEDADE(private, QString, PrFinEscudos)
    VORTA_PROPRIEDADE(private, QString, PRFinEuros)
    VORTA_PROPRIEDADE(private, QString, PVPOutras)
    VORTA_PROPRIEDADE(private, QString, PVPEuros)
    VORTA_PROPRIEDADE(private, QString, PVPEscudos)
    // The ERP connection string (password possibly marked "[MV]").
    VORTA_PROPRIEDADE(private, QString, AdoConnection)
    VORTA_PROPRIEDADE(private, QString, QuantidadeFormato)
    VORTA_PROPRIEDADE(private, QString, PesoFormato)

#undef VORTA_CFG_ARRAY

public:
    // --- Load and save (ConfigBase.cpp) ---------------------------------------------------

    // Reads the configuration row, the key/value tables, fills CfgLista and, when the
    // document store is in use, loads its configuration. Runs Inicializar first. A column
    // that an older database lacks (PeriodoDias, ReservasData, MargemMinima,
    // CtrMargemMinima, CtrPVPMinimo) is added when the catalogue confirms it is missing;
    // DbError escapes only when that addition fails.
    void LoadConfig();
    // Writes the row IdConf = 1 (inserting it when missing) and rewrites ConfigParam and
    // ConfigBIG, all in one transaction: nothing is written unless everything is. Texts
    // written in full take "´" for every "'" (the members too), as the ERP stores them.
    bool SaveConfig();
    // Writes PmcData into ControloData of row IdConf = 1; false when no row was written.
    bool SaveDataPMC();
    // The initial values; a new document-store configuration replaces the old one.
    void Inicializar();

    // --- Counters (ConfigBaseContadores.cpp) ----------------------------------------------

    // The next listing sequence number: NumMapa of row IdConf = 1 raised by one in one
    // atomic step, so two terminals never receive the same number. 1 without the row
    // (nothing stored). On failure shows the touch message "Número sequêncial da Listagem
    // incorrecto." and returns 0.
    qint32 NumSeqMapa();
    // The same on the caller's open connection, inside the caller's transaction when one is
    // open (else in one of its own). `tabela` is the ConfigBase to count in: the ERP's, or
    // the document store's as ClsArkivTabelas names it (never a name from outside). Throws
    // on failure, a number past the 32-bit range included.
    static qint32 NumSeqMapa(Connection &db, const QString &tabela = QStringLiteral("ConfigBase"));
    // Reads row EXPNUM into ExportNum and returns it (1 without the row). Throws on failure.
    qint32 GetNumExport(Connection &db);
    // Compare-and-set: EXPNUM from ExportNum to ExportNum + 1; true when the row changed.
    bool PutNumExport(Connection &db);
    // The export counter raised by one in one atomic step (the row is created with 1 when
    // missing); ExportNum and the result are the new number. Throws on failure.
    qint32 ProximoNumExport(Connection &db);
    // The connection string with the value of its "Data Source=" item replaced; "" when the
    // string has no such item or the item is not followed by ";".
    static QString TrocaDataSource(const QString &ligacao, const QString &fonte);

    // --- Key/value tables (ConfigBaseParam.cpp) -------------------------------------------

    // The cipher text of the trimmed password under ChaveSenhaEmail(); "" for "".
    static QString CodificaSenhaEmail(const QString &senha);
    // The plain password; "" for "" and for a text the cipher refuses.
    static QString DescodificaSenhaEmail(const QString &cifra);
    // Loads ConfigParam, then ConfigBIG, on the open connection. A missing ConfigParam is
    // created and ends the load; a missing ConfigBIG is created. A row whose value its key
    // cannot hold is skipped and written to the error log; the other rows load.
    void LerConfigParam(Connection &db);
    // Rewrite the tables on the caller's connection, inside the caller's transaction.
    // Throw RuntimeError before writing anything when a value does not fit its column.
    void GravarConfigParam(Connection &db);
    void GravarConfigBIG(Connection &db);
    // The keys GravarConfigParam writes, in writing order.
    static QStringList ChavesConfigParam();

private:
    static int checkIndex(qint32 i, int count);
    void lerLinha(Connection &db);
    void criarTabela(Connection &db, const QString &tabela, const QString &contextoErro);
    // The upgrades of an older ConfigBase: each adds its columns (those the catalogue says
    // are missing) and sets them in every row, MargemMinima, CtrMargemMinima and CtrPVPMinimo
    // to 0, ReservasData to 0, PeriodoDias to 30. True when a column was added; DbError
    // escapes when the table cannot be altered.
    bool CriaCamposMargem(Connection &db);
    bool CriaCampoReservasData(Connection &db);
    bool CriaCampoPeriodoDias(Connection &db);
    bool criaCamposEmFalta(Connection &db, const QStringList &colunas, const QString &valor);

    std::unique_ptr<clsArkivCfgBase> m_arkiv;
    cls2004ListaCfg *m_CfgLista = nullptr;
    QString m_BaseDados;
    QDate m_DtCertificacao;
    QString m_RefProcDoc;
    std::array<Currency, 5> m_Margens {};
    std::array<QString, 13> m_ParametroBIG {};
    bool m_OP_ProdNormal = false;
    bool m_CodBarraAuto = false;
    // The report page margins of the row, kept for the save only.
    float m_MargSup = 0, m_MargInf = 0, m_MargEsq = 0, m_MargDir = 0;
};

// The ERP configuration of the run, created on first use.
ConfigBase &ConfigGlobal();

// The key of the e-mail password cipher: "}{" unless VORTA_EMAIL_CIPHER_KEY is set or the
// start-up sets another one from its settings.
QString ChaveSenhaEmail();
void SetChaveSenhaEmail(const QString &chave);
