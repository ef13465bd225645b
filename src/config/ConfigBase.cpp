/*
 * Loads and saves the ERP's base configuration, the one ConfigBase row with IdConf = 1, and hands
 * the document-store settings to a clsArkivCfgBase. LoadConfig resets every member through
 * Inicializar, opens its own connection, and reads the row through lerLinha, which adds columns
 * that older databases lack. It then reads ConfigParam, copies captions and decimal counts into
 * the list configuration, and loads the store settings when document management is on. SaveConfig
 * writes the row, ConfigParam and ConfigBIG in one transaction. Errors are shown through
 * MostraErro rather than thrown, and ConfigGlobal gives the run's single instance.
 */
#include "ConfigBase.h"

#include "base/MV2004RotinasBaseFormatos.h"

#include "ConfigSchema.h"
#include "cls2004ListaCfg.h"
#include "cls2004UserTarvo.h"
#include "clsArkivCfgBase.h"

#include "base/Cls2004DadosEmpresa.h"
#include "base/LeadingNumber.h"
#include "base/MV2004RotinasBase.h"
#include "base/MV2004RotinasBaseLigacao.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "base/MVGlobais.h"
#include "base/SchemaCatalogue.h"
#include "base/cls2004MotorSQL.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/system/Clock.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/RuntimeError.h"

#include <QLoggingCategory>

#include <functional>
#include <limits>

// Logging category for this module; messages below warning level are off unless enabled.
Q_LOGGING_CATEGORY(lcConfig, "vorta.config", QtWarningMsg)

namespace {

// The context shown by MostraErro for every read failure in LoadConfig and lerLinha.
const QString ContextoLer = QStringLiteral("ERRO AO LER DADOS DA CONFIGURAÇÃO BASE");
// The context shown by MostraErro when SaveConfig or SaveDataPMC fails.
const QString ContextoGravar = QStringLiteral("FALHA AO GRAVAR DADOS DA CONFIGURAÇÃO");
// Upper bound for DtCertificacao, and the value Inicializar gives the member: a later stored date
// reads back as this one.
const QDate DataCertificacaoMaxima(2011, 1, 1);

// --- Conversions of a column read as text ------------------------------------------------

QString rtrim(const QString &s)
{
    // Only trailing spaces are cut, not tabs or leading spaces: "  Obs  " becomes "  Obs".
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}

bool flagMaisMenosUm(const QString &s)
{
    // Both 1 and -1 count as set; any other leading number, 0 included, counts as clear.
    const double v = LeadingNumber(s);
    return v == 1.0 || v == -1.0;
}

// The engine's dialect for a connection of this object.
cls2004MotorSQL dialecto(const Connection &db)
{
    cls2004MotorSQL motor = cls2004MotorSQL::For(db);
    return motor;
}

// A text written as the ERP's literal routines write it: every "'" becomes "´".
// The same, and the member keeps the replacement, as the ERP's save leaves it.
QString comoGravadoMembro(QString &membro)
{
    // The converted text is written back into the member, so after a save the object holds what
    // the database holds.
    membro = TextoComoGravado(membro);
    return membro;
}

QString cortaGravado(const QString &s, int n)
{
    // The text is cut to n UTF-16 units before the quote replacement. A high surrogate left alone
    // at the end is dropped so that no pair is split: with n = 20 and a pair starting at the 20th
    // unit, 19 units are kept.
    QString v = s.left(n);
    if (v.size() == n && v.at(n - 1).isHighSurrogate())
        v.chop(1);
    return TextoComoGravado(v);
}

} // namespace

// ---------------------------------------------------------------------------------------

ConfigBase::ConfigBase()
{
    // The constructor runs Inicializar, so a new object has its defaults and a store settings
    // object before any load.
    Inicializar();
}

ConfigBase::~ConfigBase() = default;

int ConfigBase::checkIndex(qint32 i, int count)
{
    // Valid indexes run from 0 to count - 1; anything else throws RuntimeError, and a valid index
    // is returned unchanged.
    if (i < 0 || i >= count)
        throw RuntimeError(9, QStringLiteral("Subscript out of range"));
    return i;
}

QDate ConfigBase::DtCertificacao() const
{
    // A stored date later than the bound reads as the bound; earlier dates pass through.
    return m_DtCertificacao > DataCertificacaoMaxima ? DataCertificacaoMaxima : m_DtCertificacao;
}

QString ConfigBase::PastaTmp() const
{
    // These getters delegate to m_arkiv, which Inicializar creates, so they read the store
    // settings of the last load, or the defaults.
    return m_arkiv->PastaTmp();
}
QString ConfigBase::ArquivoTmp() const
{
    return m_arkiv->ArquivoTmp();
}
bool ConfigBase::Eliminar() const
{
    return m_arkiv->Eliminar();
}
bool ConfigBase::Compactar() const
{
    return m_arkiv->Compactar();
}
QString ConfigBase::DiasArkiv() const
{
    // The store keeps the day count as a number; it is handed out as its decimal text.
    return QString::number(m_arkiv->DiasArkiv());
}
qint16 ConfigBase::Autorizacao() const
{
    return m_arkiv->Autorizacao();
}
// The store keeps these three as switches; as whole numbers they read the way a Boolean
// converts, true being -1.
qint16 ConfigBase::CodigoClassificacao() const
{
    return m_arkiv->CodigoClassificacao() ? -1 : 0;
}
qint16 ConfigBase::CodigoPastas() const
{
    return m_arkiv->CodigoPastas() ? -1 : 0;
}
qint16 ConfigBase::CodigoSeparadores() const
{
    return m_arkiv->CodigoSeparadores() ? -1 : 0;
}

float ConfigBase::LeftMargin() const
{
    // The print margins live in UserTarvo, not in the m_Marg* members, which hold the ConfigBase
    // row's own margins.
    return UserTarvo().LeftMargin();
}
void ConfigBase::setLeftMargin(float v)
{
    UserTarvo().setLeftMargin(v);
}
float ConfigBase::RightMargin() const
{
    return UserTarvo().RightMargin();
}
void ConfigBase::setRightMargin(float v)
{
    UserTarvo().setRightMargin(v);
}
float ConfigBase::TopMargin() const
{
    return UserTarvo().TopMargin();
}
void ConfigBase::setTopMargin(float v)
{
    UserTarvo().setTopMargin(v);
}
float ConfigBase::BottomMargin() const
{
    return UserTarvo().BottomMargin();
}
void ConfigBase::setBottomMargin(float v)
{
    UserTarvo().setBottomMargin(v);
}

void ConfigBase::Inicializar()
{
    // A new store settings object replaces any earlier one, so a reload starts from defaults and
    // not from the previous store's values.
    m_arkiv = std::make_unique<clsArkivCfgBase>();
    m_QuantidadeFormato = QStringLiteral("#,##0.000");
    m_PesoFormato = QStringLiteral("#,##0");
    m_MargEsq = 2;
    m_MargInf = m_MargSup = m_MargDir = 1;
    m_ExportNum = 0;
    m_ExportTipo = 0;
    m_IvaDefault = Currency(19.0);
    m_TextoAssociado = QStringLiteral("Qt.Associada");
    m_MapaCarga = 0;
    m_LotesNome = QStringLiteral("Lotes/Edições");
    m_LotesUsa = false;
    // These arrays are used from index 1; slot 0 is not set here.
    for (int i = 1; i <= 4; ++i) {
        m_StProd.at(i) = QStringLiteral("N/D");
        m_OBSProd.at(i) = QStringLiteral(" Obs ") + QString::number(i);
    }
    m_PainelAss = false;
    m_TimerAss = true;
    m_TimerAssValor = 2;
    m_PainelInfo = {QStringLiteral("Pedidos em Aberto"), QStringLiteral("Avisos em Atraso"),
                    QStringLiteral("Por Resolver"), QStringLiteral("Por Entregar")};
    m_ProcDoc = {1, 1, 0, 0};
    m_GerirDoc = false;
    m_BDArkiv.clear();
    m_arkiv->Inicializar();
    m_ArkivoOFF = false;
    m_PlanearNecess = m_PlanearProd = m_PlanearEnc = m_BloqPrImp = true;
    m_UseImpOld = m_FL_ProdSimples = false;
    m_Regra_FL = m_Regra_PE = m_Regra_PE_SN = m_Regra_OP = m_Regra_GP = m_Regra_PMC = 0;
    // Long parameters 1 to 10 start empty; 11 and 12 get the claim and assistance captions.
    for (int i = 1; i <= 10; ++i)
        m_ParametroBIG.at(i).clear();
    m_ParametroBIG.at(11) = QStringLiteral("Reclamações/Assistência");
    m_ParametroBIG.at(12) = QStringLiteral("Reclamação/Assistência");
    m_TempoSimples = false;
    m_LotesClose = true;
    m_SAFTCSNumero.clear();
    m_SAFTCSCity.clear();
    m_SAFTCSocial = Currency();
    m_UsaPercentagem = false;
    m_Margens.fill(Currency());
    m_StEnt.at(1) = QStringLiteral("Recolha de Tempos");
    // Slot 0 stays empty so that the column captions start at index 1, like the other arrays.
    m_ControloOP = {QString(),
                    QStringLiteral("Pintura"),
                    QStringLiteral("Orlas"),
                    QStringLiteral("Programa"),
                    QStringLiteral("Coluna 4"),
                    QStringLiteral("Coluna 5"),
                    QStringLiteral("Coluna 6"),
                    QStringLiteral("Coluna 7"),
                    QStringLiteral("Coluna 8")};
    m_DtCertificacao = DataCertificacaoMaxima;
    m_NotasImp = false;
    m_ProdTipoDupl = 0;
    m_IgnoraMesProc = false;
    for (int i = 1; i <= 4; ++i)
        m_ProdProcDept.at(i) = 0;
    for (int i = 1; i <= 3; ++i)
        m_ProdDocEnc.at(i).clear();
    m_Matriz_IVA_Col = {QString(),
                        QStringLiteral("Tipo A"),
                        QStringLiteral("Tipo B"),
                        QStringLiteral("Tipo C"),
                        QStringLiteral("Tipo D"),
                        QStringLiteral("Tipo E")};
    m_Matriz_IVA_Lin = {QString(),
                        QStringLiteral("Reduzida"),
                        QStringLiteral("Intermédia"),
                        QStringLiteral("Normal"),
                        QStringLiteral("Variável"),
                        QStringLiteral("Outras")};
    m_PUCProduto = false;
    m_GTDiasAntes = m_GTDiasDepois = 30;
}

// ---------------------------------------------------------------------------------------
// Load

void ConfigBase::LoadConfig()
{
    // Reset first, so that columns the database lacks keep defaults rather than the values of an
    // earlier load.
    Inicializar();
    // m_Sinalizacao is cleared separately, as Inicializar does not touch it.
    m_Sinalizacao.clear();

    std::unique_ptr<Connection> db;
    m_BaseDados.clear();
    try {
        db = std::make_unique<Connection>(DescodificaSenhaLigacao(m_AdoConnection), TempoLigacao);
        db->Open();
    } catch (...) {
        // Without the database every read below would fail the same way: one box says it.
        MostraErro(ContextoLer, 0);
        db.reset();
    }
    QString fonte, servidor, utilizador, senha;
    // The database name is taken from the connection string even when the open failed, so
    // m_BaseDados is set either way.
    DecompoeLigacao(m_AdoConnection, fonte, servidor, m_BaseDados, utilizador, senha);

    if (db) {
        // Guards its reads itself; what escapes is an upgrade that could not be made, which
        // the start-up reports before it ends the program.
        lerLinha(*db);
        // lerLinha runs outside this guard; only the ConfigParam read is caught here.
        try {
            LerConfigParam(*db);
        } catch (...) {
            MostraErro(ContextoLer, 0);
        }
    }

    // This runs even when the database could not be opened, and then passes on the values the
    // reset left.
    if (m_CfgLista) {
        for (int i = 1; i <= 5; ++i)
            m_CfgLista->setClienteSt(i, m_StCli.at(i));
        for (int i = 1; i <= 4; ++i)
            m_CfgLista->setProdutoSt(i, m_StProd.at(i));
        m_CfgLista->setPvp1(m_TxtPVP);
        m_CfgLista->setPvp2(m_txtPvp1);
        m_CfgLista->setPvp3(m_txtPvp2);
        m_CfgLista->setPvp4(m_txtPvp3);
        m_CfgLista->setDecimaisPvp(NumeroDecimais(m_PvpFormato));
        m_CfgLista->setDecimaisVendas(NumeroDecimais(m_VendasFormato));
    }
    // The ERP connection is closed before the store's settings are loaded.
    db.reset();

    // Both a store name and document management are needed; otherwise the store object keeps the
    // defaults Inicializar gave it.
    if (!m_BDArkiv.isEmpty() && m_GerirDoc) {
        try {
            // The store is reached from the ERP connection by its name (a database prefix on
            // SQL Server, an attached file on SQLite, a schema on PostgreSQL), so the store
            // object gets the ERP string itself, not one rewritten to the store's database.
            m_arkiv->setAdoConnection(m_AdoConnection);
            m_arkiv->setBD(m_BDArkiv);
            m_arkiv->LoadConfig();
        } catch (...) {
            MostraErro(ContextoLer, 0);
        }
    }
}

// Reads the row IdConf = 1. Each read is guarded on its own, as the load of an older
// database must go on past the columns it lacks; what a failure does depends on the step
// the column belongs to.
void ConfigBase::lerLinha(Connection &db)
{
    // A failed query shows the box and skips the whole row. With no row, every member keeps its
    // default and no column is added.
    Recordset rs;
    try {
        rs = db.Query(QStringLiteral("SELECT * FROM ConfigBase WHERE IdConf = 1"));
    } catch (...) {
        MostraErro(ContextoLer, 0);
        return;
    }
    if (rs.IsEOF())
        return;
    // Every column is read as text by name, and each converter turns that text into its member's
    // type.
    const auto txt = [&rs](const char *coluna) { return rs.Text(QString::fromLatin1(coluna)); };
    // Step 0: a failed read shows the box and the member keeps its value.
    const auto passo0 = [](const std::function<void()> &ler) {
        try {
            ler();
        } catch (...) {
            MostraErro(ContextoLer, 0);
        }
    };
    // Step 0 as a table: the column, and what its text does to its member.
    using Leitor = std::function<void(const QString &)>;
    struct Leitura
    {
        const char *coluna;
        Leitor ler;
    };
    // Each entry is guarded on its own, so one column that fails shows a box and the rest are
    // still read.
    const auto lerTabela = [&](std::initializer_list<Leitura> leituras) {
        for (const Leitura &l : leituras)
            passo0([&] { l.ler(txt(l.coluna)); });
    };
    const auto decimal = [](float &m) -> Leitor {
        // TextoParaValor turns the text into a value, which is narrowed to float for the margin.
        return [&m](const QString &v) { m = float(TextoParaValor(v).toDouble()); };
    };
    // LeadingInteger reads the number at the start of the text into a 16-bit member.
    const auto inteiro = [](qint16 &m) -> Leitor { return [&m](const QString &v) { m = LeadingInteger<qint16>(v); }; };
    // A switch is set only when the leading number is exactly 1.
    const auto sinal = [](bool &m) -> Leitor { return [&m](const QString &v) { m = LeadingNumberIsOne(v); }; };
    // Texts: cut at the right only (captions) or at both ends (formats, paths); "SeDefinido"
    // keeps the default when the column is empty.
    const auto texto = [](QString &m) -> Leitor { return [&m](const QString &v) { m = rtrim(v); }; };
    const auto aparado = [](QString &m) -> Leitor { return [&m](const QString &v) { m = v.trimmed(); }; };
    const auto textoSeDefinido = [](QString &m) -> Leitor {
        return [&m](const QString &v) {
            if (!rtrim(v).isEmpty())
                m = rtrim(v);
        };
    };
    const auto aparadoSeDefinido = [](QString &m) -> Leitor {
        return [&m](const QString &v) {
            if (!v.trimmed().isEmpty())
                m = v.trimmed();
        };
    };
    // A folder: the program folder when none is set.
    const auto pasta = [](QString &m) -> Leitor {
        // A blank folder becomes the program folder, so the member is never left empty.
        return [&m](const QString &v) {
            m = v.trimmed();
            if (m.isEmpty())
                m = ProgramFolder::Path();
        };
    };

    lerTabela({{"MargInf", decimal(m_MargInf)},
               {"MargSup", decimal(m_MargSup)},
               {"MargEsq", decimal(m_MargEsq)},
               {"MargDir", decimal(m_MargDir)}});

    // Defaults set after the margins and before the table, so a column that fails, or an empty
    // caption or format, leaves these rather than Inicializar's: m_PesoFormato becomes "#,##0.0"
    // here although Inicializar set "#,##0".
    m_TxtPVP = QStringLiteral("PVP");
    m_txtPvp1 = QStringLiteral("PVP1");
    m_txtPvp2 = QStringLiteral("PVP2");
    m_txtPvp3 = QStringLiteral("PVP3");
    for (int i = 1; i <= 4; ++i)
        m_OBSProd.at(i) = QStringLiteral("Obs%1:").arg(i);
    m_PercentagemFormato = QStringLiteral("#0");
    m_PesoFormato = QStringLiteral("#,##0.0");
    m_QuantidadeFormato = QStringLiteral("#,##0.000");
    m_PVPEscudos = QStringLiteral("#,##0");
    m_PVPEuros = QStringLiteral("#,##0.00");
    m_PVPOutras = QStringLiteral("#,##0.000");
    m_PrFinEscudos = QStringLiteral("#,##0.0");
    m_PRFinEuros = QStringLiteral("#,##0.000");
    m_PrFinOutras = QStringLiteral("#,##0.0000");
    m_VendasEscudos = QStringLiteral("#,##0");
    m_VendasEuros = QStringLiteral("#,##0.00");
    m_VendasOutras = QStringLiteral("#,##0.000");
    m_IncIvaPvp = m_IncIvaPvp1 = m_IncIvaPvp2 = m_IncIvaPvp3 = 0;
    m_TemArmazens = m_CalculoIvaFinal = m_AutoEncCliente = m_AutoEncFornecedor = false;
    m_RefFornecedor = true;

    lerTabela({{"TextPVP", textoSeDefinido(m_TxtPVP)},
               {"TextPVP1", textoSeDefinido(m_txtPvp1)},
               {"TextPVP2", textoSeDefinido(m_txtPvp2)},
               {"TextPVP3", textoSeDefinido(m_txtPvp3)},
               {"TextObs1", textoSeDefinido(m_OBSProd.at(1))},
               {"TextObs2", textoSeDefinido(m_OBSProd.at(2))},
               {"TextObs3", textoSeDefinido(m_OBSProd.at(3))},
               {"FormatoBasePercentagem", aparadoSeDefinido(m_PercentagemFormato)},
               {"FormatoBasePrecoUnitario", aparadoSeDefinido(m_PesoFormato)},
               {"FormatoBaseQuantidade", aparadoSeDefinido(m_QuantidadeFormato)},
               {"FormatoPVPEsc", aparadoSeDefinido(m_PVPEscudos)},
               {"FormatoPVPEuro", aparadoSeDefinido(m_PVPEuros)},
               {"FormatoPVPOutras", aparadoSeDefinido(m_PVPOutras)},
               {"FormatoPMCEsc", aparadoSeDefinido(m_PrFinEscudos)},
               {"FormatoPMCEuro", aparadoSeDefinido(m_PRFinEuros)},
               {"FormatoPMCOutras", aparadoSeDefinido(m_PrFinOutras)},
               {"FormatoVendasEsc", aparadoSeDefinido(m_VendasEscudos)},
               {"FormatoVendasEuro", aparadoSeDefinido(m_VendasEuros)},
               {"FormatoVendasOutras", aparadoSeDefinido(m_VendasOutras)},
               {"IncIvaPvp", inteiro(m_IncIvaPvp)},
               {"IncIvaPvp1", inteiro(m_IncIvaPvp1)},
               {"IncIvaPvp2", inteiro(m_IncIvaPvp2)},
               {"IncIvaPvp3", inteiro(m_IncIvaPvp3)},
               {"CalcIvaFinal", sinal(m_CalculoIvaFinal)},
               {"LimiteCredito", [this](const QString &v) { m_LimiteCredito = TextoParaValor(v).toDouble(); }},
               {"NDiasCredito",
                [this](const QString &v) { m_MaxDiasCredito = RoundedInteger<qint16>(TextoParaValor(v).toDouble()); }},
               {"UsaLimiteCredito", sinal(m_UsaLimiteCredito)},
               {"GestaoStock", sinal(m_GestaoStock)},
               {"ExistNegativa", sinal(m_ExistenciaNegativa)},
               {"FlagConf1", sinal(m_RefFornecedor)},
               {"Obs1", texto(m_TextoArea)},
               {"Obs2", texto(m_TextoVolume)},
               {"ControloData",
                [this](const QString &v) {
                    // A blank ControloData becomes a fixed fallback date text, so m_PmcData is
                    // never empty.
                    m_PmcData = v.trimmed();
                    if (m_PmcData.isEmpty())
                        m_PmcData = QStringLiteral("1900-01-01");
                }},
               {"CtrPrint", sinal(m_CtrPrint)},
               {"DirFiles", pasta(m_DirFiles)},
               {"DirImagens", pasta(m_DirImagens)},
               {"FileLogo", aparado(m_FileLogo)},
               {"ChaveLogo", aparado(m_ChaveLogo)},
               {"LigacaoCTB", aparado(m_LigacaoCTB)},
               {"TpLigCTB", inteiro(m_TipoLigacao)}});

    passo0([&] {
        // TpLigCTB chooses how LigacaoCTB becomes a connection string: 0 puts it in as the data
        // source, 1 and 2 append it as DBQ or DATABASE, and 3 uses it whole. Any other value
        // leaves m_sConnectCTB as it was.
        switch (m_TipoLigacao) {
        case 0: m_sConnectCTB = TrocaDataSource(TextoLigacao, m_LigacaoCTB); break;
        case 1: m_sConnectCTB = TextoLigacao + QStringLiteral(";DBQ=") + m_LigacaoCTB; break;
        case 2: m_sConnectCTB = TextoLigacao + QStringLiteral(";DATABASE=") + m_LigacaoCTB; break;
        case 3: m_sConnectCTB = m_LigacaoCTB; break;
        default: break;
        }
        // m_ConnectCTB is true only when the string is not blank and TestaLigacao succeeds.
        m_ConnectCTB = !m_sConnectCTB.trimmed().isEmpty() && TestaLigacao(m_sConnectCTB);
    });

    // The active price, sales and final-price formats follow the company's currency, chosen from
    // the formats just read.
    if (DadosEmpresa().Euros()) {
        m_PvpFormato = m_PVPEuros;
        m_VendasFormato = m_VendasEuros;
        m_PrFinFormato = m_PRFinEuros;
    } else {
        m_PvpFormato = m_PVPEscudos;
        m_VendasFormato = m_VendasEscudos;
        m_PrFinFormato = m_PrFinEscudos;
    }

    const auto sinalMaisMenosUm = [](bool &m) -> Leitor { return [&m](const QString &v) { m = flagMaisMenosUm(v); }; };
    // These three accept 1 or -1 as set, unlike the 1-only switches above.
    lerTabela({{"AutoEncCliente", sinalMaisMenosUm(m_AutoEncCliente)},
               {"AutoEncFornecedor", sinalMaisMenosUm(m_AutoEncFornecedor)},
               {"TemArmazens", sinalMaisMenosUm(m_TemArmazens)}});

    // Steps 1 to 3: a column that older databases lack. The column is added only when the
    // catalogue says it is missing; any other failure (a value out of range, a lost
    // connection) must not try to alter the table.
    try {
        // The column text is read through LeadingInteger into a 16-bit member.
        m_PeriodoDias = LeadingInteger<qint16>((txt("PeriodoDias")));
    } catch (...) {
        CriaCampoPeriodoDias(db);
        MostraErro(ContextoLer, 0);
    }
    // A zero, whether stored or left by a failed read, becomes 30, the same value the added column
    // is given.
    if (m_PeriodoDias == 0)
        m_PeriodoDias = 30;

    // Reset before the read, so that a failure leaves the switch off.
    m_ReservaData = false;
    try {
        m_ReservaData = LeadingNumberIsOne(txt("ReservasData"));
    } catch (...) {
        CriaCampoReservasData(db);
        MostraErro(ContextoLer, 0);
    }

    // Reset before the reads. If a later column fails, the values already read are kept and the
    // rest stay at zero.
    m_MargemMinima = Currency();
    m_ControlaMargMin = m_ControlaPVPMin = 0;
    try {
        m_MargemMinima = TextoParaValor(txt("MargemMinima"));
        m_ControlaMargMin = RoundedInteger<qint16>(TextoParaValor(txt("CtrMargemMinima")).toDouble());
        m_ControlaPVPMin = RoundedInteger<qint16>(TextoParaValor(txt("CtrPVPMinimo")).toDouble());
    } catch (...) {
        // A missing column is the expected upgrade and says nothing; anything else does.
        if (!CriaCamposMargem(db))
            MostraErro(ContextoLer, 0);
    }

    // Commission settings live in the generic FlagConf2 and FlagConf3 columns; a zero day count
    // becomes 90.
    passo0([&] { m_Comissoes = LeadingInteger<qint32>((txt("FlagConf2"))); });
    passo0([&] {
        m_DiasComissoes = LeadingInteger<qint32>((txt("FlagConf3")));
        if (m_DiasComissoes == 0)
            m_DiasComissoes = 90;
    });

    // Steps 4 and 5: the captions of customers, suppliers, products, documents and current
    // accounts, added to the table by later versions of the ERP.
    bool passo5 = true;
    // If any customer caption fails, all six get defaults, including those already read, and the
    // later captions are skipped.
    try {
        for (int i = 1; i <= 3; ++i)
            m_OBSCli.at(i) = rtrim(rs.Text(QStringLiteral("DescObs%1Ent").arg(i)));
        for (int i = 1; i <= 3; ++i)
            m_StCli.at(i) = rtrim(rs.Text(QStringLiteral("DescSt%1Ent").arg(i)));
    } catch (...) {
        // A database without these captions: the defaults below, and the step marked failed.
        for (int i = 1; i <= 3; ++i) {
            m_OBSCli.at(i) = QStringLiteral("Obs%1:").arg(i);
            m_StCli.at(i) = QStringLiteral("N/CFG");
        }
        passo5 = false;
    }
    if (passo5) {
        // A failure partway through keeps what was read before it; the captions after it keep
        // their previous values.
        try {
            for (int i = 4; i <= 5; ++i)
                m_StCli.at(i) = rtrim(rs.Text(QStringLiteral("DescSt%1Ent").arg(i)));
            for (int i = 1; i <= 3; ++i)
                m_OBSFor.at(i) = rtrim(rs.Text(QStringLiteral("DescObs%1For").arg(i)));
            for (int i = 1; i <= 5; ++i)
                m_StFor.at(i) = rtrim(rs.Text(QStringLiteral("DescSt%1For").arg(i)));
            for (int i = 1; i <= 2; ++i)
                m_StProd.at(i) = rtrim(rs.Text(QStringLiteral("DescSt%1Prod").arg(i)));
            m_OBSProd.at(4) = rtrim(txt("TextObs4"));
            for (int i = 1; i <= 3; ++i)
                m_DocSt.at(i) = rtrim(rs.Text(QStringLiteral("DescSt%1Doc").arg(i)));
            for (int i = 1; i <= 3; ++i)
                m_StCC.at(i) = rtrim(rs.Text(QStringLiteral("DescSt%1CC").arg(i)));
            // The account codes are trimmed at both ends, unlike the captions, which are trimmed
            // only at the right.
            m_ContaInt.at(1) = txt("IntMercNac").trimmed();
            m_ContaInt.at(2) = txt("IntMercCEE").trimmed();
            m_ContaInt.at(3) = txt("IntMercTerc").trimmed();
        } catch (...) {
            // An older database without these captions: those already read stand.
        }
    }
    try {
        m_LetraCliente = LeadingNumberIsOne(txt("UsaLetraCliente"));
    } catch (...) {
        // Without the column (an older database) client letters are off.
        m_LetraCliente = false;
    }
}

bool ConfigBase::CriaCamposMargem(Connection &db)
{
    // Each of the three columns, if missing, is added and set to 0. The answer is true only when
    // at least one was added.
    return criaCamposEmFalta(
        db, {QStringLiteral("MargemMinima"), QStringLiteral("CtrMargemMinima"), QStringLiteral("CtrPVPMinimo")},
        QStringLiteral("0"));
}

bool ConfigBase::CriaCampoReservasData(Connection &db)
{
    return criaCamposEmFalta(db, {QStringLiteral("ReservasData")}, QStringLiteral("0"));
}

bool ConfigBase::CriaCampoPeriodoDias(Connection &db)
{
    return criaCamposEmFalta(db, {QStringLiteral("PeriodoDias")}, QStringLiteral("30"));
}

// Adds those of `colunas` that the catalogue says are missing and gives every row `valor` in
// them. Money for MargemMinima, a 16-bit integer for the others, in the type words of the
// engine.
bool ConfigBase::criaCamposEmFalta(Connection &db, const QStringList &colunas, const QString &valor)
{
    const cls2004MotorSQL motor = dialecto(db);
    QStringList atribuicoes;
    for (const QString &c : colunas) {
        // Each column is looked up in the catalogue on its own; an existing column gets neither
        // ALTER nor UPDATE.
        if (motor.ColumnExists(db, QStringLiteral("ConfigBase"), c))
            continue;
        const ColumnType tipo = c == QLatin1String("MargemMinima") ? ColumnType::Money : ColumnType::SmallInt;
        // The column is created nullable, in the engine's name for its type.
        db.Execute(QStringLiteral("ALTER TABLE ConfigBase ADD ") + c + QLatin1Char(' ') + motor.ColumnTypeName(tipo) +
                   QStringLiteral(" NULL"));
        atribuicoes << c + QStringLiteral(" = ") + valor;
    }
    // Nothing was missing, so the failure that led here was something other than an absent column.
    // Callers use this false to decide that the error must be shown.
    if (atribuicoes.isEmpty())
        return false;
    // The UPDATE has no WHERE, so every row gets the new values.
    db.Execute(QStringLiteral("UPDATE ConfigBase SET ") + atribuicoes.join(QStringLiteral(", ")));
    return true;
}

// ---------------------------------------------------------------------------------------
// Save

bool ConfigBase::SaveConfig()
{
    try {
        // The save opens its own connection, separate from any connection of the load.
        Connection db(DescodificaSenhaLigacao(m_AdoConnection), TempoLigacao);
        db.Open();

        QStringList colunas;
        QVariantList valores;
        // Text members pass through comoGravadoMembro, so the member itself is changed to the
        // stored form.
        const auto t = [&](const char *coluna, QString &membro) {
            colunas << QString::fromLatin1(coluna);
            valores << comoGravadoMembro(membro);
        };
        const auto n = [&](const char *coluna, double v) {
            colunas << QString::fromLatin1(coluna);
            valores << v;
        };
        const auto i = [&](const char *coluna, qint32 v) {
            colunas << QString::fromLatin1(coluna);
            valores << v;
        };
        // Switches are saved as 1 or 0, never -1. lerLinha's 1-only and plus-or-minus-one readers
        // both accept 1 as set.
        const auto b = [&](const char *coluna, bool v) { i(coluna, v ? 1 : 0); };
        // Captions are cut to the given width by cortaGravado; the member itself is not changed.
        const auto l = [&](const char *coluna, const QString &v, int largura) {
            colunas << QString::fromLatin1(coluna);
            valores << cortaGravado(v, largura);
        };

        t("FormatoBaseQuantidade", m_QuantidadeFormato);
        t("FormatoBasePrecoUnitario", m_PesoFormato);
        n("MargSup", m_MargSup);
        n("MargEsq", m_MargEsq);
        n("MargDir", m_MargDir);
        n("MargInf", m_MargInf);
        t("FormatoBasePercentagem", m_PercentagemFormato);
        t("FormatoPVPEsc", m_PVPEscudos);
        t("FormatoPVPEuro", m_PVPEuros);
        t("FormatoPVPOutras", m_PVPOutras);
        t("TextObs1", m_OBSProd.at(1));
        t("TextObs2", m_OBSProd.at(2));
        t("TextObs3", m_OBSProd.at(3));
        t("TextPVP", m_TxtPVP);
        t("TextPVP1", m_txtPvp1);
        t("TextPVP2", m_txtPvp2);
        t("TextPVP3", m_txtPvp3);
        t("FormatoPMCEsc", m_PrFinEscudos);
        t("FormatoPMCEuro", m_PRFinEuros);
        t("FormatoPMCOutras", m_PrFinOutras);
        t("FormatoVendasEsc", m_VendasEscudos);
        t("FormatoVendasEuro", m_VendasEuros);
        t("FormatoVendasOutras", m_VendasOutras);
        b("AutoEncCliente", m_AutoEncCliente);
        b("AutoEncFornecedor", m_AutoEncFornecedor);
        b("CalcIvaFinal", m_CalculoIvaFinal);
        b("TemArmazens", m_TemArmazens);

        const qint16 app = DadosEmpresa().AppID();
        // Only for these application IDs are the remaining columns written; any other application
        // saves just the formats, captions, margins and four switches above.
        if (app == 2 || app == 6 || app == 24) {
            i("IncIvaPvp", m_IncIvaPvp);
            i("IncIvaPvp1", m_IncIvaPvp1);
            i("IncIvaPvp2", m_IncIvaPvp2);
            i("IncIvaPvp3", m_IncIvaPvp3);
            n("LimiteCredito", m_LimiteCredito);
            i("NDiasCredito", m_MaxDiasCredito);
            b("ExistNegativa", m_ExistenciaNegativa);
            b("GestaoStock", m_GestaoStock);
            b("UsaLimiteCredito", m_UsaLimiteCredito);
            colunas << QStringLiteral("Obs1") << QStringLiteral("Obs2");
            // One space is appended to Obs1 and Obs2 on save, and lerLinha's rtrim removes it
            // again on load.
            valores << TextoComoGravado(m_TextoArea + QLatin1Char(' '))
                    << TextoComoGravado(m_TextoVolume + QLatin1Char(' '));
            b("FlagConf1", m_RefFornecedor);
            b("CtrPrint", m_CtrPrint);
            t("DirFiles", m_DirFiles);
            t("DirImagens", m_DirImagens);
            i("TpLigCTB", m_TipoLigacao);
            t("LigacaoCTB", m_LigacaoCTB);
            t("FileLogo", m_FileLogo);
            t("ChaveLogo", m_ChaveLogo);
            b("ReservasData", m_ReservaData);
            i("FlagConf2", m_Comissoes);
            i("FlagConf3", m_DiasComissoes);
            i("PeriodoDias", m_PeriodoDias);
            colunas << QStringLiteral("Registo") << QStringLiteral("ControloUser");
            // Registo gets today's date as yyyy-MM-dd text, and ControloUser gets the current
            // user's code.
            valores << Clock::Today().toString(QStringLiteral("yyyy-MM-dd")) << TextoComoGravado(UserTarvo().CODIGO());
            t("ControloData", m_PmcData);
            n("MargemMinima", m_MargemMinima.toDouble());
            i("CtrPVPMinimo", m_ControlaPVPMin);
            i("CtrMargemMinima", m_ControlaMargMin);
            for (int k = 1; k <= 3; ++k)
                l(QStringLiteral("DescObs%1Ent").arg(k).toLatin1().constData(), m_OBSCli.at(k), 20);
            for (int k = 1; k <= 5; ++k)
                l(QStringLiteral("DescSt%1Ent").arg(k).toLatin1().constData(), m_StCli.at(k), 20);
            for (int k = 1; k <= 3; ++k)
                l(QStringLiteral("DescObs%1For").arg(k).toLatin1().constData(), m_OBSFor.at(k), 20);
            for (int k = 1; k <= 5; ++k)
                l(QStringLiteral("DescSt%1For").arg(k).toLatin1().constData(), m_StFor.at(k), 20);
            for (int k = 1; k <= 2; ++k)
                l(QStringLiteral("DescSt%1Prod").arg(k).toLatin1().constData(), m_StProd.at(k), 20);
            l("TextObs4", m_OBSProd.at(4), 20);
            for (int k = 1; k <= 3; ++k)
                l(QStringLiteral("DescSt%1Doc").arg(k).toLatin1().constData(), m_DocSt.at(k), 50);
            for (int k = 1; k <= 3; ++k)
                l(QStringLiteral("DescSt%1CC").arg(k).toLatin1().constData(), m_StCC.at(k), 50);
            b("UsaLetraCliente", m_LetraCliente);
        }

        // The values are bound by position, so colunas and valores must stay in the same order;
        // every helper above appends to both together.
        QStringList atribuicoes;
        for (const QString &c : colunas)
            atribuicoes << c + QStringLiteral(" = ?");
        const QString update = QStringLiteral("UPDATE ConfigBase SET ") + atribuicoes.join(QStringLiteral(", ")) +
            QStringLiteral(" WHERE IdConf = 1");

        // The row, ConfigParam and ConfigBIG are one change: a failure anywhere leaves all
        // three as they were.
        Transaction tr(db);
        // If no row was updated, the IdConf 1 row is inserted and the update is retried. A second
        // zero throws, which rolls back the insert.
        if (db.Execute(update, valores) == 0) {
            db.Execute(QStringLiteral("INSERT INTO ConfigBase ( IdConf ) VALUES (1)"));
            if (db.Execute(update, valores) == 0)
                throw RuntimeError(RuntimeError::InvalidProcedureCall,
                                   QStringLiteral("A linha de configuração não foi gravada."));
        }
        // ConfigParam and ConfigBIG are written on the same connection, inside the same
        // transaction, before the commit.
        GravarConfigParam(db);
        GravarConfigBIG(db);
        tr.Commit();
        return true;
    } catch (...) {
        // Any failure, including one from the parameter tables, ends here before Commit, so
        // nothing of the save remains.
        MostraErro(ContextoGravar, 0);
        return false;
    }
}

bool ConfigBase::SaveDataPMC()
{
    try {
        Connection db(DescodificaSenhaLigacao(m_AdoConnection), TempoLigacao);
        db.Open();
        // Writes only ControloData, with no transaction, converting the member to its stored form
        // first.
        const int n = db.Execute(QStringLiteral("UPDATE ConfigBase SET ControloData = ? WHERE IdConf = 1"),
                                 {comoGravadoMembro(m_PmcData)});
        if (n == 0)
            throw RuntimeError(RuntimeError::InvalidProcedureCall,
                               QStringLiteral("Não existe a linha de configuração (IdConf = 1)."));
        return true;
    } catch (...) {
        MostraErro(ContextoGravar, 0);
        return false;
    }
}

ConfigBase &ConfigGlobal()
{
    // The reference is bound once through a lambda that also registers the formats callback, so
    // the registration happens once, on the first call. When the callback runs, it calls
    // ConfigGlobal again and gets this same instance.
    static ConfigBase &instance = []() -> ConfigBase & {
        static ConfigBase config;
        // The report value formats of the base routines read the company's formats from
        // the one ERP configuration of the run.
        DefineFormatosEmpresa([] {
            const ConfigBase &c = ConfigGlobal();
            // The formats are read at each call of the callback, so they follow later loads and
            // edits of the configuration.
            return FormatosEmpresa {c.VendasFormato(),     c.PvpFormato(),  c.PrFinFormato(),
                                    c.QuantidadeFormato(), c.PesoFormato(), c.PercentagemFormato()};
        });
        return config;
    }();
    return instance;
}
