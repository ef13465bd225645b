// The key/value tables of the ERP configuration: ConfigParam (short values) and ConfigBIG
// (long values and the e-mail settings).

#include "ConfigBase.h"

#include "ConfigSchema.h"
#include "cls2004UserTarvo.h"

#include "base/LeadingNumber.h"
#include "base/MV2004RotinasBase.h"
#include "base/MV2004RotinasBaseLigacao.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "base/SchemaCatalogue.h"
#include "base/cls2004Criptar.h"
#include "base/cls2004MotorSQL.h"
#include "platform/db/Connection.h"
#include "platform/system/Clock.h"
#include "platform/system/RuntimeError.h"

#include <QLoggingCategory>

#include <functional>
#include <limits>
#include <optional>
#include <vector>

// Only declares lcConfig; registaLinhaInvalida writes skipped rows to this category.
Q_DECLARE_LOGGING_CATEGORY(lcConfig)

namespace {

// Prefix of every error-log entry for a row that failed to load; the table and key are appended in
// parentheses.
const QString ContextoLer = QStringLiteral("ERRO AO LER DADOS DA CONFIGURAÇÃO BASE");
// Widest text a ConfigParam value may have; GravarConfigParam refuses the whole save if any single
// value is longer.
constexpr int LarguraParam = 20;
// Width kept for each ConfigBIG value; GravarConfigBIG cuts longer texts to this instead of
// refusing them.
constexpr int LarguraBIG = 500;
// Widest user code, measured after TextoComoGravado; verificaUtilizador throws before either save
// deletes anything.
constexpr int LarguraUtilizador = 10;

// Holds the e-mail cipher key set through SetChaveSenhaEmail; while empty, ChaveSenhaEmail falls
// back to the environment and then to its built-in text.
std::optional<QString> &chaveEmailDefinida()
{
    // A function-local static, so one optional is shared by every call in the process and is built
    // on first use.
    static std::optional<QString> chave;
    return chave;
}

// Short form used by the K_I16 macros so each entry stays on one line.
qint16 i16(const QString &v)
{
    return LeadingInteger<qint16>(v);
}
// Short form used by the K_I32 macros and the ProdProcDept/ProdProcTrab entries.
qint32 i32(const QString &v)
{
    return LeadingInteger<qint32>(v);
}
// Writes a flag as "1" or "0", the form LeadingNumberIsOne reads back as true or false.
QString um(bool v)
{
    return v ? QStringLiteral("1") : QStringLiteral("0");
}
// Decimal text for the integer keys; widened to qint64 so both qint16 and qint32 properties go
// through one helper.
QString num(qint64 v)
{
    return QString::number(v);
}

// What the ERP's literal routines store for a text: every "'" as "´".
// One key of ConfigParam: how its stored text becomes the property and back.
struct Chave
{
    // Upper-case key stored in FieldCFG; LerConfigParam compares row keys with it after trimming
    // and upper-casing them.
    QString nome;
    // Converts the trimmed ValueCFG text and stores it through the property's setter.
    std::function<void(ConfigBase &, const QString &)> ler;
    // Produces the text GravarConfigParam stores, which must stay within LarguraParam characters.
    std::function<QString(ConfigBase &)> gravar;
};

// Builds a Chave by pasting set onto the property name: K_BOOL("LT", LotesUsa) reads through
// setLotesUsa(LeadingNumberIsOne(v)) and writes um(LotesUsa()).
#define K_BOOL(k, Name)                                                                                                \
    Chave                                                                                                              \
    {                                                                                                                  \
        QStringLiteral(k), [](ConfigBase &c, const QString &v) { c.set##Name(LeadingNumberIsOne(v)); },                \
            [](ConfigBase &c) { return um(c.Name()); }                                                                 \
    }
// Same as K_BOOL for an indexed property: the fixed index i goes first to both the setter and the
// getter, so IE_PD_0 and IE_PD_1 fill slots 0 and 1.
#define K_BOOLI(k, Name, i)                                                                                            \
    Chave                                                                                                              \
    {                                                                                                                  \
        QStringLiteral(k), [](ConfigBase &c, const QString &v) { c.set##Name(i, LeadingNumberIsOne(v)); },             \
            [](ConfigBase &c) { return um(c.Name(i)); }                                                                \
    }
// Integer key: K_I16("CARGA", MapaCarga) reads setMapaCarga(i16(v)) and writes num(MapaCarga()).
#define K_I16(k, Name)                                                                                                 \
    Chave                                                                                                              \
    {                                                                                                                  \
        QStringLiteral(k), [](ConfigBase &c, const QString &v) { c.set##Name(i16(v)); },                               \
            [](ConfigBase &c) { return num(c.Name()); }                                                                \
    }
// Indexed qint16 key; LOTE_FT, FT_RES, RES_FT and PROC_P fill ProcDoc slots 0 to 3.
#define K_I16I(k, Name, i)                                                                                             \
    Chave                                                                                                              \
    {                                                                                                                  \
        QStringLiteral(k), [](ConfigBase &c, const QString &v) { c.set##Name(i, i16(v)); },                            \
            [](ConfigBase &c) { return num(c.Name(i)); }                                                               \
    }
// qint32 key, read through LeadingInteger<qint32> and written as plain decimal.
#define K_I32(k, Name)                                                                                                 \
    Chave                                                                                                              \
    {                                                                                                                  \
        QStringLiteral(k), [](ConfigBase &c, const QString &v) { c.set##Name(i32(v)); },                               \
            [](ConfigBase &c) { return num(c.Name()); }                                                                \
    }
// Indexed qint32 key; PRDD01 to PRDD04 and PRDT01 to PRDT10 take their slot from the two digits of
// the name.
#define K_I32I(k, Name, i)                                                                                             \
    Chave                                                                                                              \
    {                                                                                                                  \
        QStringLiteral(k), [](ConfigBase &c, const QString &v) { c.set##Name(i, i32(v)); },                            \
            [](ConfigBase &c) { return num(c.Name(i)); }                                                               \
    }
// Value key: read with TextoParaValor and written with the value's own ToString, so each load and
// save round-trips through those two.
#define K_CUR(k, Name)                                                                                                 \
    Chave                                                                                                              \
    {                                                                                                                  \
        QStringLiteral(k), [](ConfigBase &c, const QString &v) { c.set##Name(TextoParaValor(v)); },                    \
            [](ConfigBase &c) { return c.Name().ToString(); }                                                          \
    }
// Indexed form of K_CUR; MAR1 to MAR4 fill Margens slots 1 to 4.
#define K_CURI(k, Name, i)                                                                                             \
    Chave                                                                                                              \
    {                                                                                                                  \
        QStringLiteral(k), [](ConfigBase &c, const QString &v) { c.set##Name(i, TextoParaValor(v)); },                 \
            [](ConfigBase &c) { return c.Name(i).ToString(); }                                                         \
    }
// Text key: the raw trimmed text is stored on read, while the write goes through TextoComoGravado.
#define K_TXT(k, Name)                                                                                                 \
    Chave                                                                                                              \
    {                                                                                                                  \
        QStringLiteral(k), [](ConfigBase &c, const QString &v) { c.set##Name(v); },                                    \
            [](ConfigBase &c) { return TextoComoGravado(c.Name()); }                                                   \
    }
// Indexed text key; slots start at 0 for GAMA and SERTEC and at 1 for most others, exactly as
// written in each entry.
#define K_TXTI(k, Name, i)                                                                                             \
    Chave                                                                                                              \
    {                                                                                                                  \
        QStringLiteral(k), [](ConfigBase &c, const QString &v) { c.set##Name(i, v); },                                 \
            [](ConfigBase &c) { return TextoComoGravado(c.Name(i)); }                                                  \
    }

// Builds the table of ConfigParam keys; its order is the order in which GravarConfigParam inserts
// rows and ChavesConfigParam lists names.
const std::vector<Chave> &chaves()
{
    // Static const, so the list is built once on first call and the pointers LerConfigParam keeps
    // into it stay valid.
    static const std::vector<Chave> lista = {
        K_BOOL("INFONEW", InfoNew),
        K_TXT("MARCA", Marca),
        K_TXTI("GAMA1", Gama, 0),
        K_TXTI("GAMA2", Gama, 1),
        K_TXTI("GAMA3", Gama, 2),
        K_TXTI("GAMA4", Gama, 3),
        K_TXTI("GAMA5", Gama, 4),
        K_TXTI("GAMA6", Gama, 5),
        K_TXTI("SERTEC1", Tecnicos, 0),
        K_TXTI("SERTEC2", Tecnicos, 1),
        K_TXT("SINAL", Sinalizacao),
        K_I16("IMPEXP", ImportExport),
        K_I32("EXPNUM", ExportNum),
        K_I16("EXPTIPO", ExportTipo),
        K_CUR("IVA", IvaDefault),
        Chave {
            QStringLiteral("DEPTRF"),
            [](ConfigBase &c, const QString &v) { c.setDepTrf(RoundedInteger<qint16>(TextoParaValor(v).toDouble())); },
            [](ConfigBase &c) { return num(c.DepTrf()); }},
        K_TXT("QTASS", TextoAssociado),
        K_TXTI("ST3PRD", StProd, 3),
        K_TXTI("ST4PRD", StProd, 4),
        K_I16("CARGA", MapaCarga),
        Chave {QStringLiteral("BARAUTO"),
               [](ConfigBase &c, const QString &v) { c.setCodBarraAuto(LeadingNumberIsOne(v) ? 1 : 0); },
               [](ConfigBase &c) { return um(c.CodBarraAuto()); }},
        K_I16("BARTAM", CodBarraDig),
        K_TXT("VERSAO", UltimaVersao),
        K_BOOL("LT", LotesUsa),
        K_BOOL("LTDEVS", LotesDevSem),
        K_TXT("LTNOME", LotesNome),
        K_TXT("PR_S_QT", DocOutQt),
        K_TXT("PR_S_VAL", DocOutVal),
        K_TXT("PR_E_QT", DocInQt),
        K_TXT("PR_E_VAL", DocInVal),
        K_I16I("LOTE_FT", ProcDoc, 0),
        K_I16I("FT_RES", ProcDoc, 1),
        K_I16I("RES_FT", ProcDoc, 2),
        K_I16I("PROC_P", ProcDoc, 3),
        K_BOOL("PMC_CV", PmcCV),
        K_BOOLI("IE_PD_0", ImpExpProdutos, 0),
        K_BOOLI("IE_PD_1", ImpExpProdutos, 1),
        K_BOOLI("IE_ME_0", ImpExpMesas, 0),
        K_BOOLI("IE_ME_1", ImpExpMesas, 1),
        K_BOOLI("IE_EN_0", ImpExpEntidades, 0),
        K_BOOLI("IE_EN_1", ImpExpEntidades, 1),
        K_BOOLI("IE_TE_0", ImpExpTesouraria, 0),
        K_BOOLI("IE_TE_1", ImpExpTesouraria, 1),
        K_BOOLI("IE_OP_0", ImpExpOperacao, 0),
        K_BOOLI("IE_OP_1", ImpExpOperacao, 1),
        K_BOOL("IE_DOC", ImpExpDocumentos),
        K_BOOL("AS_ON", TimerAss),
        K_I16("AS_TIME", TimerAssValor),
        K_BOOL("AS_PAN", PainelAss),
        K_TXTI("AS_PAN0", PainelInfo, 0),
        K_TXTI("AS_PAN1", PainelInfo, 1),
        K_TXTI("AS_PAN2", PainelInfo, 2),
        K_TXTI("AS_PAN3", PainelInfo, 3),
        K_TXTI("DT1DOC", DocDt, 1),
        K_TXTI("DT2DOC", DocDt, 2),
        K_TXTI("OB1DOC", DocObs, 1),
        K_TXTI("OB2DOC", DocObs, 2),
        K_TXTI("OB3DOC", DocObs, 3),
        K_BOOL("GD", GerirDoc),
        K_TXT("BDDOC", BDArkiv),
        K_BOOL("FL_PRD", FL_ProdSimples),
        K_BOOL("OP_PRD", OP_ProdNormal),
        K_I32("R_FT_P", Regra_FL),
        K_I32("R_OP_P", Regra_OP),
        K_I32("R_PE_P", Regra_PE),
        K_I32("R_SN_P", Regra_PE_SN),
        K_BOOL("LISTA", IgnoraMesProc),
        K_I16("D_OP_P", DiasProducao),
        K_BOOL("PL_001", PlanearNecess),
        K_BOOL("PL_002", PlanearProd),
        K_BOOL("PL_003", PlanearEnc),
        K_I32("R_GP_P", Regra_GP),
        K_I32("R_PMC", Regra_PMC),
        K_BOOL("RT_SP", TempoSimples),
        K_TXT("RI_PR", RefInvalida),
        K_BOOL("BPR_I", BloqPrImp),
        K_BOOL("NOT_I", NotasImp),
        K_BOOL("LT_CL", LotesClose),
        K_TXT("SF_CY", SAFTCSCity),
        K_TXT("SF_NU", SAFTCSNumero),
        K_CUR("SF_CS", SAFTCSocial),
        K_BOOL("MG_PR", UsaPercentagem),
        K_CURI("MAR1", Margens, 1),
        K_CURI("MAR2", Margens, 2),
        K_CURI("MAR3", Margens, 3),
        K_CURI("MAR4", Margens, 4),
        K_TXTI("ST1ENT", StEnt, 1),
        K_TXTI("ST2ENT", StEnt, 2),
        K_TXTI("ST3ENT", StEnt, 3),
        K_TXTI("OBS1EN", OBSEnt, 1),
        K_TXTI("OBS2EN", OBSEnt, 2),
        K_TXTI("OBS3EN", OBSEnt, 3),
        K_TXTI("CTRP01", ControloOP, 1),
        K_TXTI("CTRP02", ControloOP, 2),
        K_TXTI("CTRP03", ControloOP, 3),
        K_TXTI("CTRP04", ControloOP, 4),
        K_TXTI("CTRP05", ControloOP, 5),
        K_TXTI("CTRP06", ControloOP, 6),
        K_TXTI("CTRP07", ControloOP, 7),
        K_TXTI("CTRP08", ControloOP, 8),
        K_TXT("REF_PD", RefProcDoc),
        Chave {QStringLiteral("DGCI0000"),
               [](ConfigBase &c, const QString &v) { c.setDtCertificacao(TextoParaData(v)); },
               [](ConfigBase &c) { return c.DtCertificacao().toString(QStringLiteral("yyyy-MM-dd")); }},
        K_I16("PRODDP", ProdTipoDupl),
        K_I32I("PRDD01", ProdProcDept, 1),
        K_I32I("PRDD02", ProdProcDept, 2),
        K_I32I("PRDD03", ProdProcDept, 3),
        K_I32I("PRDD04", ProdProcDept, 4),
        K_I32I("PRDT01", ProdProcTrab, 1),
        K_I32I("PRDT02", ProdProcTrab, 2),
        K_I32I("PRDT03", ProdProcTrab, 3),
        K_I32I("PRDT04", ProdProcTrab, 4),
        K_I32I("PRDT05", ProdProcTrab, 5),
        K_I32I("PRDT06", ProdProcTrab, 6),
        K_I32I("PRDT07", ProdProcTrab, 7),
        K_I32I("PRDT08", ProdProcTrab, 8),
        K_I32I("PRDT09", ProdProcTrab, 9),
        K_I32I("PRDT10", ProdProcTrab, 10),
        K_TXTI("PRDE01", ProdDocEnc, 1),
        K_TXTI("PRDE02", ProdDocEnc, 2),
        K_TXTI("PRDE03", ProdDocEnc, 3),
        K_I16("PRDOPM", EmailTipo),
        K_TXTI("IVAL01", Matriz_IVA_Lin, 1),
        K_TXTI("IVAL02", Matriz_IVA_Lin, 2),
        K_TXTI("IVAL03", Matriz_IVA_Lin, 3),
        K_TXTI("IVAL04", Matriz_IVA_Lin, 4),
        K_TXTI("IVAL05", Matriz_IVA_Lin, 5),
        K_TXTI("IVAC01", Matriz_IVA_Col, 1),
        K_TXTI("IVAC02", Matriz_IVA_Col, 2),
        K_TXTI("IVAC03", Matriz_IVA_Col, 3),
        K_TXTI("IVAC04", Matriz_IVA_Col, 4),
        K_TXTI("IVAC05", Matriz_IVA_Col, 5),
        K_BOOL("ACTTX", TextosActivos),
        K_BOOL("PUCPR", PUCProduto),
        K_I16("DIA01", GTDiasAntes),
        K_I16("DIA02", GTDiasDepois),
    };
    // If two entries shared a name, porNome in LerConfigParam would keep only the later one, while
    // GravarConfigParam would insert both.
    return lista;
}

// Writes a row that could not be loaded to the error log, without a box: the operator can
// do nothing about it, and the plant's IT person finds it there.
void registaLinhaInvalida(const QString &tabela, const QString &chave)
{
    // Takes the error raised inside the catch that called it, so it must run before anything else
    // can replace that error.
    const ErroEmCurso erro = ErroCorrente();
    // The key may be empty when reading FieldCFG itself failed.
    qCWarning(lcConfig).noquote() << tabela << "row" << chave << "skipped:" << erro.Descricao;
    // The entry reads, for example, ContextoLer followed by "(ConfigBIG, A004)", with the error's
    // number and description.
    EscreveLogErros(ContextoLer + QStringLiteral(" (") + tabela + QStringLiteral(", ") + chave + QLatin1Char(')'),
                    erro.Numero, erro.Descricao);
}

// Writes one key row with its value, today's date as yyyy-MM-dd and the current user code, all
// passed as parameters.
void inserir(Connection &db, const QString &tabela, const QString &chave, const QString &valor)
{
    // The table name is the one text joined into the SQL; callers pass only ConfigParam or
    // ConfigBIG.
    db.Execute(
        QStringLiteral("INSERT INTO ") + tabela +
            QStringLiteral(" (FieldCFG, ValueCFG, RegistoCFG, UserCFG) VALUES (?, ?, ?, ?)"),
        {chave, valor, Clock::Today().toString(QStringLiteral("yyyy-MM-dd")), TextoComoGravado(UserTarvo().CODIGO())});
}

// Called first by both saves so a user code too wide for UserCFG stops the save while the table is
// still intact.
void verificaUtilizador()
{
    // Measured after TextoComoGravado, the same form inserir writes into UserCFG.
    if (TextoComoGravado(UserTarvo().CODIGO()).size() > LarguraUtilizador)
        throw RuntimeError(RuntimeError::InvalidProcedureCall,
                           QStringLiteral("O código do utilizador tem mais de %1 caracteres.").arg(LarguraUtilizador));
}

} // namespace

// Order of precedence: a key given to SetChaveSenhaEmail, then the VORTA_EMAIL_CIPHER_KEY
// environment variable when set and not empty, then the built-in text.
QString ChaveSenhaEmail()
{
    if (chaveEmailDefinida())
        return *chaveEmailDefinida();
    const QByteArray ambiente = qgetenv("VORTA_EMAIL_CIPHER_KEY");
    return ambiente.isEmpty() ? QStringLiteral("}{") : QString::fromUtf8(ambiente);
}

// An empty key clears the stored one, so the environment variable or built-in text applies again.
void SetChaveSenhaEmail(const QString &chave)
{
    if (chave.isEmpty())
        chaveEmailDefinida().reset();
    else
        chaveEmailDefinida() = chave;
}

// Empty stays empty without calling the cipher; otherwise the password is trimmed first, so
// leading or trailing spaces are not kept.
QString ConfigBase::CodificaSenhaEmail(const QString &senha)
{
    if (senha.isEmpty())
        return {};
    cls2004Criptar cifra;
    cifra.DoEncrypta(senha.trimmed(), ChaveSenhaEmail());
    return cifra.Texto();
}

// Inverse of CodificaSenhaEmail with the same key; it gives back the password only if the key has
// not changed since the text was written.
QString ConfigBase::DescodificaSenhaEmail(const QString &texto)
{
    if (texto.isEmpty())
        return {};
    cls2004Criptar cifra;
    cifra.DoDescrypta(texto.trimmed(), ChaveSenhaEmail());
    return cifra.Texto();
}

// Key names in the same order as chaves().
QStringList ConfigBase::ChavesConfigParam()
{
    QStringList nomes;
    for (const Chave &c : chaves())
        nomes << c.nome;
    return nomes;
}

// Any table name other than ConfigParam gets the ConfigBIG definition.
void ConfigBase::criarTabela(Connection &db, const QString &tabela, const QString &contextoErro)
{
    try {
        // The engine chosen for this connection decides the CREATE statements, which can be more
        // than one.
        cls2004MotorSQL motor = cls2004MotorSQL::For(db);
        const TableDef def = tabela == QLatin1String("ConfigParam") ? ConfigParamTable() : ConfigBIGTable();
        for (const QString &sql : def.CreateStatements(motor))
            db.Execute(sql);
    } catch (...) {
        // Failures are shown with MostraErro and not rethrown, so LerConfigParam returns normally
        // either way.
        MostraErro(contextoErro, 0);
    }
}

void ConfigBase::LerConfigParam(Connection &db)
{
    // Only the FieldCFG column is checked to decide whether the table exists.
    if (!ExisteCampo(QStringLiteral("FieldCFG"), QStringLiteral("ConfigParam"), db)) {
        // The table comes into being now; its defaults apply from the next load on.
        criarTabela(db, QStringLiteral("ConfigParam"), QStringLiteral("FALHA AO CRIAR TABELA DE PARAMETROS"));
        // Returning here skips both the resets below and the ConfigBIG load, so every property
        // keeps the value it already had.
        return;
    }

    // Only these properties are reset before reading; a key absent from the table leaves them at
    // these values, while every other property keeps its previous value.
    m_InfoNew = false;
    m_Marca.clear();
    for (QString &g : m_Gama)
        g.clear();
    for (QString &t : m_Tecnicos)
        t.clear();
    m_ExportNum = 0;
    m_ExportTipo = 0;
    // Slots 1 and 2 are set; slot 0 is left as it was.
    m_DocDt.at(1) = QStringLiteral(" Data 1");
    m_DocDt.at(2) = QStringLiteral(" Data 2");
    for (int i = 1; i <= 3; ++i) {
        m_DocObs.at(i) = QStringLiteral(" Obs %1").arg(i);
        m_OBSEnt.at(i) = QStringLiteral(" Obs %1").arg(i);
    }
    m_StEnt.at(1) = QStringLiteral("Recolha de Tempos");
    m_StEnt.at(2) = m_StEnt.at(3) = QStringLiteral(" N/D");

    // Built on each load; it maps each key name to its entry in the static list.
    QHash<QString, const Chave *> porNome;
    for (const Chave &c : chaves())
        porNome.insert(c.nome, &c);

    Recordset rs = db.Query(QStringLiteral("SELECT * FROM ConfigParam"));
    for (; !rs.IsEOF(); rs.MoveNext()) {
        QString chave;
        try {
            // Trimmed and upper-cased, so a stored " expnum" still matches EXPNUM; unknown keys
            // are ignored without a log entry.
            chave = rs.Text(QStringLiteral("FieldCFG")).trimmed().toUpper();
            const Chave *c = porNome.value(chave);
            if (c)
                c->ler(*this, rs.Text(QStringLiteral("ValueCFG")).trimmed());
        } catch (...) {
            registaLinhaInvalida(QStringLiteral("ConfigParam"), chave);
        }
    }

    // A missing ConfigBIG is created and the load ends there, leaving the e-mail fields and big
    // parameters as they were.
    if (!ExisteCampo(QStringLiteral("FieldCFG"), QStringLiteral("ConfigBIG"), db)) {
        criarTabela(db, QStringLiteral("ConfigBIG"), QStringLiteral("FALHA AO CRIAR TABELA DE GRANDES PARAMETROS"));
        return;
    }
    rs = db.Query(QStringLiteral("SELECT * FROM ConfigBIG"));
    for (; !rs.IsEOF(); rs.MoveNext()) {
        QString chave;
        try {
            chave = rs.Text(QStringLiteral("FieldCFG")).trimmed().toUpper();
            // RepoeApostrofos is applied here but not to ConfigParam values, and the text is not
            // trimmed.
            const QString valor = RepoeApostrofos(rs.Text(QStringLiteral("ValueCFG")));
            if (chave.isEmpty())
                continue;
            // A key is a type letter and a number: "P007" gives tipo P and n = 7, so
            // setParametroBIG(7, valor); "A004" gives the e-mail password.
            const QChar tipo = chave.at(0);
            if (tipo != QLatin1Char('P') && tipo != QLatin1Char('A'))
                continue;
            // The digits after the letter, so the zero-padding written by GravarConfigBIG does not
            // matter.
            const qint16 n = i16(chave.mid(1));
            if (tipo == QLatin1Char('P')) {
                setParametroBIG(n, valor);
                continue;
            }
            // A001 to A005 map to the e-mail fields; other A numbers are ignored, and the fields
            // are not cleared first, so a missing row keeps the earlier value.
            switch (n) {
            case 1: m_EmailSMTP = valor; break;
            case 2: m_EmailNome = valor; break;
            case 3: m_EmailLogin = valor; break;
            // Stored encrypted by GravarConfigBIG, so it is decrypted with the current cipher key.
            case 4: m_EmailSenha = DescodificaSenhaEmail(valor); break;
            case 5: m_EmailBCC = valor; break;
            default: break;
            }
        } catch (...) {
            registaLinhaInvalida(QStringLiteral("ConfigBIG"), chave);
        }
    }
}

void ConfigBase::GravarConfigParam(Connection &db)
{
    // Every value is checked before anything is deleted: not every engine refuses a text
    // longer than its column.
    verificaUtilizador();
    // All rows are built and checked before the DELETE below, so a value that is too long leaves
    // the stored table untouched.
    QList<QPair<QString, QString>> linhas;
    for (const Chave &c : chaves()) {
        const QString valor = c.gravar(*this);
        // The length is taken after gravar, so for text keys it includes the TextoComoGravado
        // conversion.
        if (valor.size() > LarguraParam)
            throw RuntimeError(
                RuntimeError::InvalidProcedureCall,
                QStringLiteral("O valor de %1 tem mais de %2 caracteres.").arg(c.nome).arg(LarguraParam));
        linhas.append({c.nome, valor});
    }
    // The table is rewritten in full: any key not in chaves() is dropped at this point.
    db.Execute(QStringLiteral("DELETE FROM ConfigParam"));
    for (const auto &[chave, valor] : linhas)
        inserir(db, QStringLiteral("ConfigParam"), chave, valor);
}

void ConfigBase::GravarConfigBIG(Connection &db)
{
    verificaUtilizador();
    // Cuts to LarguraBIG units; if the last kept unit opens a surrogate pair it is dropped too,
    // giving 499 units instead of half a character.
    const auto corta = [](const QString &s) {
        QString v = s.left(LarguraBIG);
        if (v.size() == LarguraBIG && v.at(LarguraBIG - 1).isHighSurrogate())
            v.chop(1);
        // TextoComoGravado runs after the cut.
        return TextoComoGravado(v);
    };
    // Unlike GravarConfigParam, nothing here can refuse a value after this point, since every
    // value is cut to fit.
    db.Execute(QStringLiteral("DELETE FROM ConfigBIG"));
    // Twelve rows, P001 to P012: arg(i, 3, 10, '0') turns 7 into "007".
    for (int i = 1; i <= 12; ++i)
        inserir(db, QStringLiteral("ConfigBIG"), QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0')),
                corta(ParametroBIG(i)));
    inserir(db, QStringLiteral("ConfigBIG"), QStringLiteral("A001"), corta(m_EmailSMTP));
    inserir(db, QStringLiteral("ConfigBIG"), QStringLiteral("A002"), corta(m_EmailNome));
    inserir(db, QStringLiteral("ConfigBIG"), QStringLiteral("A003"), corta(m_EmailLogin));
    // The password is encrypted before the cut, so corta applies to the cipher text and not to the
    // password.
    inserir(db, QStringLiteral("ConfigBIG"), QStringLiteral("A004"), corta(CodificaSenhaEmail(m_EmailSenha)));
    inserir(db, QStringLiteral("ConfigBIG"), QStringLiteral("A005"), corta(m_EmailBCC));
}
