/*
 * Loads and upgrades the installation's identity record. The constructor builds the version text
 * from the build version. PreencherArranque sets the application id, opens its own connection,
 * points Motor at the global dialect and reads the company row through CarregarEmpresa, which
 * first adds any missing columns through addMissingColumns. Each database routine picks its SQL
 * dialect through dialect(), probes before altering and turns a RuntimeError into a false answer.
 * A function-local static gives the one shared instance.
 */
#include "Cls2004DadosEmpresa.h"

#include "CriptarComum.h"
#include "MVGlobais.h"
#include "SchemaCatalogue.h"
#include "cls2004MotorSQL.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/system/RuntimeError.h"

#include <QStringList>

#include <limits>

namespace {

ColumnDef optionalText(const char *name, int size)
{
    return ColumnDef {QString::fromLatin1(name), ColumnType::Text, size, true, {}};
}

} // namespace

ProgramVersion ProgramVersion::Parse(const QString &text)
{
    // QStringList::value returns an empty string for a missing part, and toInt turns that, or any
    // non-numeric part, into 0, so "3.1" gives 3.1.0.
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    ProgramVersion v;
    v.major = parts.value(0).toInt();
    v.minor = parts.value(1).toInt();
    v.revision = parts.value(2).toInt();
    return v;
}

ProgramVersion ProgramVersion::Current()
{
    return Parse(QStringLiteral(VORTA_VERSION));
}

Cls2004DadosEmpresa::Cls2004DadosEmpresa()
{
    const ProgramVersion v = ProgramVersion::Current();
    // The major number is zero-padded to four digits, so version 3.2.1 reads "v0003.2.1".
    m_appVersao = QStringLiteral("v%1.%2.%3").arg(v.major, 4, 10, QLatin1Char('0')).arg(v.minor).arg(v.revision);
}

Cls2004DadosEmpresa::~Cls2004DadosEmpresa() = default;

void Cls2004DadosEmpresa::setAppID(qint32 v)
{
    // The check comes before the store, so an out-of-range value such as 40000 throws and leaves
    // AppID unchanged.
    if (v < std::numeric_limits<qint16>::min() || v > std::numeric_limits<qint16>::max())
        throw RuntimeError::overflow();
    m_appID = static_cast<qint16>(v);
}

bool Cls2004DadosEmpresa::MoedaEuros() const
{
    // The comparison is case-insensitive on the whole text: "euro" counts, but "Euros" does not.
    return m_moeda.toUpper() == QLatin1String("EURO");
}

QString Cls2004DadosEmpresa::MoedaSiglaOpcao() const
{
    return m_moedaSigla == QStringLiteral("€") ? QStringLiteral("Euro") : m_moedaSigla;
}

const cls2004MotorSQL &Cls2004DadosEmpresa::dialect(const Connection &db, cls2004MotorSQL &fallback) const
{
    // A Motor whose SQLEngine is 0 is passed over. The fallback is filled in the caller's object
    // so that the returned reference outlives this call.
    if (m_motor && m_motor->SQLEngine() != 0)
        return *m_motor;
    fallback = cls2004MotorSQL::For(db);
    return fallback;
}

bool Cls2004DadosEmpresa::addMissingColumns(Connection &db, const QString &table, const QList<ColumnDef> &columns)
{
    // The table name is pasted into the SQL, so only plain names are accepted.
    if (!db.IsOpen() || !cls2004MotorSQL::IsPlainName(table))
        return false;
    cls2004MotorSQL fallback;
    const cls2004MotorSQL &d = dialect(db, fallback);
    try {
        // Probing first keeps every statement one that cannot fail for an existing column,
        // so a PostgreSQL transaction is never aborted on purpose.
        if (!d.TableExists(db, table))
            return false;
        const QString add = d.AddColumnClause();
        QStringList statements;
        for (const ColumnDef &c : columns) {
            if (!d.ColumnExists(db, table, c.name))
                statements.append(QStringLiteral("ALTER TABLE ") + table + add + TableDef::ColumnSql(c, d));
        }
        // If every column is already present, the call succeeds without running any statement.
        if (statements.isEmpty())
            return true;
        // Inside the caller's transaction the statements join it, and its commit or rollback
        // decides them.
        if (db.InTransaction()) {
            for (const QString &s : statements)
                db.Execute(s);
            return true;
        }
        // All or nothing: a half-upgraded table would be probed as upgraded next time.
        Transaction transaction(db);
        for (const QString &s : statements)
            db.Execute(s);
        transaction.Commit();
        return true;
    } catch (const RuntimeError &) {
        return false;
    }
}

bool Cls2004DadosEmpresa::ActualizaTabelaConfig(Connection &adoCn)
{
    return addMissingColumns(adoCn, m_appConfig,
                             {optionalText("Localidade", 150), optionalText("Actividade", 150),
                              optionalText("CAE", 150), optionalText("NSS", 150)});
}

bool Cls2004DadosEmpresa::ActualizaTabelaConfigBase(Connection &adoCn)
{
    // Only AppID 2 keeps these columns in ConfigBase; any other id has nothing to add.
    if (m_appID != 2)
        return true;
    // A 16-bit column: the dialect writes "Short" on Access and "SmallInt" elsewhere.
    const ColumnDef tpLigCtb {QStringLiteral("TpLigCTB"), ColumnType::SmallInt, 0, true, QStringLiteral("0")};
    return addMissingColumns(adoCn, QStringLiteral("ConfigBase"),
                             {optionalText("DirFiles", 150), optionalText("DirImagens", 150), tpLigCtb,
                              optionalText("LigacaoCTB", 150), optionalText("FileLogo", 150),
                              optionalText("ChaveLogo", 20)});
}

bool Cls2004DadosEmpresa::CarregarEmpresa(Connection &db)
{
    if (!db.IsOpen() || !cls2004MotorSQL::IsPlainName(m_appConfig))
        return false;
    cls2004MotorSQL fallback;
    const cls2004MotorSQL &d = dialect(db, fallback);
    try {
        if (!d.TableExists(db, m_appConfig))
            return false;
        bool upgrade = false;
        // All four columns are probed, so one missing column is enough to trigger a single upgrade
        // that adds every absent one.
        for (const char *column : {"Localidade", "Actividade", "CAE", "NSS"}) {
            if (!d.ColumnExists(db, m_appConfig, QString::fromLatin1(column)))
                upgrade = true;
        }
        if (upgrade && !ActualizaTabelaConfig(db))
            return false;

        const Recordset rs =
            db.Query(QStringLiteral("SELECT * FROM ") + m_appConfig + QStringLiteral(" WHERE Id = 2 "));
        if (rs.IsEmpty())
            return false;
        // The company texts are trimmed of spaces only, as the ERP stores and compares them.
        const auto text = [&rs](const char *field) {
            return CriptarComum::TrimSpaces(rs.Text(QString::fromLatin1(field)));
        };
        m_empresaNome = text("NomeEmpresa");
        m_empresaMorada = text("MoradaEmpresa");
        m_empresaCPostal = text("CodPostalEmpresa");
        m_empresaNCtr = text("NumCtrEmpresa");
        m_empresaCapitalSocial = text("CapitalSocial");
        m_empresaConservatoria = text("Conservatoria");
        m_empresaTelefones = text("Telefones");
        m_empresaObs = text("Observacoes");
        m_empresaLocalidade = text("Localidade");
        m_empresaActividade = text("Actividade");
        m_empresaCAE = text("CAE");
        m_empresaNSS = text("NSS");
    } catch (const RuntimeError &) {
        return false;
    }

    // Copying happens only after the whole read has succeeded, so any failure above leaves the
    // AppEmp group as it was.
    m_appEmpNCtr = m_empresaNCtr;
    m_appEmpresa = m_empresaNome;
    m_appEmpCPostal = m_empresaCPostal;
    m_appEmpMorada = m_empresaMorada;
    m_appEmpTelefone = m_empresaTelefones;
    m_appEmpCapitalSocial = m_empresaCapitalSocial;
    m_appEmpConservatoria = m_empresaConservatoria;
    m_appEmpObs = m_empresaObs;
    m_appEmpActividade = m_empresaActividade;
    m_appEmpNSS = m_empresaNSS;
    m_appEmpLocal = m_empresaLocalidade;
    m_appEmpCAE = m_empresaCAE;
    return true;
}

void Cls2004DadosEmpresa::PreencherArranque(const InstallationIdentity &installation)
{
    // AppID is set first, so it stands even if opening the connection throws.
    setAppID(28);

    // The start-up connection lives only for this read: a connection kept in this program-long
    // object would be destroyed after Qt's connection registry at exit, and crash the exit.
    Connection startup(TextoLigacao, TempoLigacao);
    startup.Open();
    // Motor is set only after Open succeeds, so CarregarEmpresa takes its dialect from the global
    // MotorSQL whenever that has an engine.
    m_motor = &MotorSQL;

    // A missing or unreadable company row leaves the company members as they were.
    CarregarEmpresa(startup);

    // The base currency code is 2 for euro installations and 1 otherwise.
    m_moedaBase = installation.euros ? 2 : 1;
    m_euros = installation.euros;
    m_appTitulo = installation.appTitulo;
    m_appNome = installation.appNome;
    m_appTitular = installation.appTitular;
    m_certificadoMsg = QStringLiteral("Programa certificado no.0000/AT");
    m_certificadoMapa = QStringLiteral("Processado por programa certificado no.0000/AT");
}

Cls2004DadosEmpresa &DadosEmpresa()
{
    static Cls2004DadosEmpresa instance;
    return instance;
}
