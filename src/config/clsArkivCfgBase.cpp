/*
 * Implements the document store's configuration. Each operation opens a LigacaoArkiv, which opens
 * a connection on the text that DescodificaSenhaLigacao returns for AdoConnection(), sets the SQL
 * dialect from the engine and calls LigaArkiv for BD(). Loading resets to defaults, reads the
 * ConfigParam rows by their fixed keys, then the P1 to P10 rows of ConfigBIG, creating that table
 * when it is absent. Saving rewrites the twelve keys of ChavesConfigParam in one transaction. The
 * margins are not stored here: each accessor forwards to the global operator UserTarvo().
 * NumSeqMapa hands a fresh connection to ConfigBase.
 */
#include "clsArkivCfgBase.h"

#include "ClsArkivTabelas.h"
#include "ConfigBase.h"
#include "UserErros.h"
#include "cls2004UserTarvo.h"

#include "base/Currency.h"
#include "base/LeadingNumber.h"
#include "base/MV2004RotinasBase.h"
#include "base/MV2004RotinasBaseLigacao.h"
#include "base/MVGlobais.h"
#include "base/Prompter.h"
#include "base/cls2004MotorSQL.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/system/Clock.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/RuntimeError.h"

#include <QDir>

#include <limits>
#include <memory>

namespace {

// What the literal routines would have written, so that the stored texts keep their form:
// apostrophes as acute accents, cut to n characters.
QString valorGuardado(const QString &texto, int n = -1)
{
    // A negative n means no cut; for example, n = 50 keeps the first 50 characters before
    // TextoComoGravado runs.
    return TextoComoGravado(n < 0 ? texto : texto.left(n));
}

struct LigacaoArkiv
{
    // Members are built in declaration order: db first, then motor, then tabelas with motor's
    // address, while motor learns its dialect only in the body, after db is open. If any step
    // throws, the members already built are destroyed and the caller gets the exception.
    explicit LigacaoArkiv(const clsArkivCfgBase &cfg)
        : db(DescodificaSenhaLigacao(cfg.AdoConnection()), TempoLigacao)
        , tabelas(&motor)
    {
        db.Open();
        motor.Iniciar(cls2004MotorSQL::KindFor(db.Engine()));
        tabelas.setBD(cfg.BD());
        ClsArkivTabelas::LigaArkiv(db, cfg.BD());
    }
    Connection db;
    cls2004MotorSQL motor;
    ClsArkivTabelas tabelas;
};

} // namespace

const std::array<const char *, 12> &clsArkivCfgBase::ChavesConfigParam()
{
    // gravarConfigParam pairs index i here with index i of its values array, so a key added here
    // needs its value at the same position.
    static const std::array<const char *, 12> chaves = {"DIR_I1", "DIR_I2", "DIR_F1", "DIR_F2", "MCOD_0", "MCOD_1",
                                                        "MCOD_2", "ZIP",    "TMP",    "PERMI",  "DELO",   "DARKIV"};
    return chaves;
}

clsArkivCfgBase::clsArkivCfgBase()
{
    Inicializar();
}

void clsArkivCfgBase::Inicializar()
{
    // Inicializar leaves the directories and the ten P parameters as they are; of those, only the
    // image directory is cleared again, at the start of lerConfigParam.
    m_quantidadeFormato = QStringLiteral("#,##0.000");
    m_pesoFormato = QStringLiteral("#,##0");
    m_codigoPastas = m_codigoSeparadores = m_codigoClassificacao = m_compactar = m_eliminar = false;
    m_pastaTmp.clear();
    m_autorizacao = 0;
    m_diasArkiv = 120;
}

QString clsArkivCfgBase::ParametroBIG(qint16 index) const
{
    // Indexes 1 to 10 map to slots 0 to 9. Outside that range the getter returns an empty text and
    // the setter does nothing, so at() never throws here.
    return index >= 1 && index <= 10 ? m_parametroBIG.at(index - 1) : QString();
}

void clsArkivCfgBase::setParametroBIG(qint16 index, const QString &v)
{
    if (index >= 1 && index <= 10)
        m_parametroBIG.at(index - 1) = v;
}

QString clsArkivCfgBase::ArquivoTmp() const
{
    const QString pasta = m_pastaTmp.trimmed();
    // A blank TMP falls back to the program folder itself; otherwise the name goes under it, so
    // "tmp" gives the program folder plus /tmp. An absolute TMP path is returned unchanged, as
    // QDir::filePath does.
    return pasta.isEmpty() ? ProgramFolder::Path() : QDir(ProgramFolder::Path()).filePath(pasta);
}

float clsArkivCfgBase::BottomMargin() const
{
    return UserTarvo().BottomMargin();
}
void clsArkivCfgBase::setBottomMargin(float v)
{
    UserTarvo().setBottomMargin(v);
}
float clsArkivCfgBase::TopMargin() const
{
    return UserTarvo().TopMargin();
}
void clsArkivCfgBase::setTopMargin(float v)
{
    UserTarvo().setTopMargin(v);
}
float clsArkivCfgBase::RightMargin() const
{
    return UserTarvo().RightMargin();
}
void clsArkivCfgBase::setRightMargin(float v)
{
    UserTarvo().setRightMargin(v);
}
float clsArkivCfgBase::LeftMargin() const
{
    return UserTarvo().LeftMargin();
}
void clsArkivCfgBase::setLeftMargin(float v)
{
    UserTarvo().setLeftMargin(v);
}

QString clsArkivCfgBase::PmcData() const
{
    // The same yyyy-MM-dd form that gravarConfigParam writes into RegistoCFG.
    return Clock::Today().toString(QStringLiteral("yyyy-MM-dd"));
}

void clsArkivCfgBase::LoadConfig()
{
    Inicializar();
    const QString contexto = QStringLiteral("ERRO AO LER DADOS DA CONFIGURAÇÃO BASE");
    // A pointer, so that the connection can be built inside its own try block and still be used by
    // the blocks after it.
    std::unique_ptr<LigacaoArkiv> ligacao;
    try {
        ligacao = std::make_unique<LigacaoArkiv>(*this);
    } catch (const std::exception &e) {
        // Without the store every later step would fail the same way: one box is enough.
        MostraErroUser(contexto, e);
        return;
    }
    // The next two steps each have their own try, so a failure in one shows its box and the other
    // still runs.
    try {
        ligacao->db.Query(QStringLiteral("SELECT * FROM ") + ligacao->tabelas.ConfigBase() +
                          QStringLiteral(" WHERE IdConf = 1"));
    } catch (const std::exception &e) {
        MostraErroUser(contexto, e);
    }
    try {
        lerConfigParam(ligacao->db, ligacao->motor, ligacao->tabelas);
    } catch (const std::exception &e) {
        MostraErroUser(QStringLiteral("FALHA AO LER CONFIGURAÇÕES"), e);
    }
}

void clsArkivCfgBase::lerConfigParam(Connection &db, const cls2004MotorSQL &motor, const ClsArkivTabelas &tabelas)
{
    m_dirImagens.clear();
    Recordset rs =
        db.Query(QStringLiteral("SELECT * FROM ") + tabelas.ConfigParam() + QStringLiteral(" ORDER BY FieldCFG"));
    // Keys are trimmed and upper-cased, so " dir_i1 " matches DIR_I1, and unknown keys are
    // ignored. ORDER BY puts DIR_I1 before DIR_I2 (and F1 before F2), which the appending relies
    // on; when a key repeats, the last row wins.
    for (; !rs.IsEOF(); rs.MoveNext()) {
        const QString chave = rs.Text(QStringLiteral("FieldCFG")).trimmed().toUpper();
        const QString valor = rs.Text(QStringLiteral("ValueCFG")).trimmed();
        if (chave == QLatin1String("DIR_I1"))
            m_dirImagens = valor;
        else if (chave == QLatin1String("DIR_I2"))
            m_dirImagens += valor;
        else if (chave == QLatin1String("DIR_F1"))
            m_dirFiles = valor;
        else if (chave == QLatin1String("DIR_F2"))
            m_dirFiles += valor;
        else if (chave == QLatin1String("MCOD_0"))
            m_codigoPastas = LeadingNumberIsOne(valor);
        else if (chave == QLatin1String("MCOD_1"))
            m_codigoSeparadores = LeadingNumberIsOne(valor);
        else if (chave == QLatin1String("MCOD_2"))
            m_codigoClassificacao = LeadingNumberIsOne(valor);
        else if (chave == QLatin1String("ZIP"))
            m_compactar = LeadingNumberIsOne(valor);
        else if (chave == QLatin1String("TMP"))
            m_pastaTmp = valor;
        else if (chave == QLatin1String("PERMI"))
            m_autorizacao = LeadingInteger<qint16>(valor);
        else if (chave == QLatin1String("DELO"))
            m_eliminar = LeadingNumberIsOne(valor);
        else if (chave == QLatin1String("DARKIV"))
            m_diasArkiv = LeadingInteger<qint16>(valor);
    }

    // A missing ConfigBIG is created empty, and the P parameters keep their current values.
    if (!ClsArkivTabelas::ExisteTabela(db, motor, tabelas.BD(), QStringLiteral("ConfigBIG"))) {
        criarConfigBIG(db, motor, tabelas);
        return;
    }
    Recordset big = db.Query(QStringLiteral("SELECT * FROM ") + tabelas.ConfigBIG());
    for (; !big.IsEOF(); big.MoveNext()) {
        const QString chave = big.Text(QStringLiteral("FieldCFG")).trimmed().toUpper();
        if (!chave.startsWith(QLatin1Char('P')))
            continue;
        // Example: "P7" gives n = 7 and fills slot 6, while "P0" or "P11" fall outside 1..10 and
        // are skipped.
        const qint16 n = LeadingInteger<qint16>(chave.mid(1));
        if (n >= 1 && n <= 10)
            m_parametroBIG.at(n - 1) = RepoeApostrofos(big.Text(QStringLiteral("ValueCFG")));
    }
}

void clsArkivCfgBase::criarConfigBIG(Connection &db, const cls2004MotorSQL &motor, const ClsArkivTabelas &tabelas)
{
    try {
        // RegistoCFG and UserCFG share %4, a 10-character text, which fits the yyyy-MM-dd date
        // exactly and a user code, which Users also sizes at 10.
        db.Execute(QStringLiteral("CREATE TABLE %1 ( FieldCFG %2 PRIMARY KEY , ValueCFG %3 NULL"
                                  ", RegistoCFG %4 NULL, UserCFG %4 NULL )")
                       .arg(tabelas.ConfigBIG(), motor.ColumnTypeName(ColumnType::Text, 20),
                            motor.ColumnTypeName(ColumnType::Text, 500), motor.ColumnTypeName(ColumnType::Text, 10)));
    } catch (const std::exception &e) {
        // The failure is only shown, so LoadConfig carries on as if ConfigBIG had been read empty.
        MostraErroUser(QStringLiteral("FALHA AO CRIAR TABELA DE GRANDES PARAMETROS"), e);
    }
}

bool clsArkivCfgBase::SaveConfig()
{
    try {
        LigacaoArkiv ligacao(*this);
        Connection &db = ligacao.db;
        const QString configBase = ligacao.tabelas.ConfigBase();
        // The UPDATE changes nothing and serves only to count rows: 0 means ConfigBase has no row
        // yet, so row 1 is inserted and the count taken again. This part runs outside the
        // transaction in gravarConfigParam.
        const QString probe = QStringLiteral("UPDATE ") + configBase + QStringLiteral(" SET IdConf = IdConf ");
        if (db.Execute(probe) == 0) {
            db.Execute(QStringLiteral("INSERT INTO ") + configBase + QStringLiteral(" ( IdConf ) VALUES (1) "));
            db.Execute(probe);
        }
        gravarConfigParam(db, ligacao.tabelas);
        return true;
    } catch (const std::exception &e) {
        MostraErroUser(QStringLiteral("FALHA AO GRAVAR DADOS DA CONFIGURAÇÃO"), e);
        return false;
    }
}

void clsArkivCfgBase::gravarConfigParam(Connection &db, const ClsArkivTabelas &tabelas)
{
    // "1" or "0", which LeadingNumberIsOne reads back on load as true or false.
    const auto sim = [](bool b) { return QString(QLatin1Char(b ? '1' : '0')); };
    // Directories are split into two rows: the first 50 characters go under the first key and the
    // rest under the second. For example, a 70-character path is stored as 50 + 20, and the load
    // appends the parts back together.
    const std::array<QString, 12> valores = {
        valorGuardado(m_dirImagens, 50),
        valorGuardado(m_dirImagens.mid(50)),
        valorGuardado(m_dirFiles, 50),
        valorGuardado(m_dirFiles.mid(50)),
        sim(m_codigoPastas),
        sim(m_codigoSeparadores),
        sim(m_codigoClassificacao),
        sim(m_compactar),
        valorGuardado(m_pastaTmp, 20),
        QString::number(m_autorizacao).left(20),
        sim(m_eliminar),
        // The sign position of a number written as text: a blank when not negative.
        (m_diasArkiv >= 0 ? QStringLiteral(" ") : QString()) + QString::number(m_diasArkiv),
    };

    const QString tabela = tabelas.ConfigParam();
    QStringList marcas;
    QVariantList chaves;
    // One "?" and one key for each entry of ChavesConfigParam, so the IN list always has twelve
    // parameters, bound in the same order.
    for (const char *chave : ChavesConfigParam()) {
        marcas.append(QStringLiteral("?"));
        chaves.append(QString::fromLatin1(chave));
    }
    const QString hoje = Clock::Today().toString(QStringLiteral("yyyy-MM-dd"));
    const QString utilizador = UserTarvo().CODIGO();

    // The delete and the twelve inserts commit together; if any of them throws, Commit is never
    // reached.
    Transaction trans(db);
    // Only this class's keys: when the store is the ERP database itself, its ConfigParam also
    // holds the ERP's own keys, which must survive.
    db.Execute(QStringLiteral("DELETE FROM ") + tabela + QStringLiteral(" WHERE UPPER(LTRIM(RTRIM(FieldCFG))) IN (") +
                   marcas.join(QStringLiteral(", ")) + QLatin1Char(')'),
               chaves);
    const QString insert = QStringLiteral("INSERT INTO ") + tabela +
        QStringLiteral(" (FieldCFG, ValueCFG, RegistoCFG, UserCFG) VALUES (?, ?, ?, ?)");
    // Each row is stamped with today's date and the global operator's code, both computed once
    // above.
    for (std::size_t i = 0; i < valores.size(); ++i)
        db.Execute(insert, {chaves.at(qsizetype(i)), valores.at(i), hoje, utilizador});
    trans.Commit();
}

qint32 clsArkivCfgBase::NumSeqMapa()
{
    try {
        LigacaoArkiv ligacao(*this);
        return ConfigBase::NumSeqMapa(ligacao.db, ligacao.tabelas.ConfigBase());
    } catch (const std::exception &) {
        // Any failure, whether opening the store or reading the number, ends here: the operator
        // gets a touch message and 0 is returned in place of a number.
        Prompter::Current().TouchMessage(QStringLiteral("Número sequêncial da Listagem incorrecto.\r"
                                                        "Contacte o seu revendedor ou os n/ serviços técnicos."),
                                         16, QStringLiteral("Emissão de Mapas"));
        return 0;
    }
}
