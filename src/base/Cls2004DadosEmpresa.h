#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>

class Connection;
class cls2004MotorSQL;
struct ColumnDef;

// The program's version, from the build (VORTA_VERSION, "major.minor.revision").
struct ProgramVersion
{
    int major = 0;
    int minor = 0;
    int revision = 0;

    // Missing or unreadable parts read as 0.
    static ProgramVersion Parse(const QString &text);
    static ProgramVersion Current();
};

// What the installation itself says about the application: its titles and base currency.
// The start-up fill copies these into the identity record.
struct InstallationIdentity
{
    QString appTitulo = QStringLiteral("VORTA - TERMINAL DE PRODUÇÃO");
    QString appNome = QStringLiteral("Vorta");
    QString appTitular = QStringLiteral("Marovell - Soluções para a Indústria");
    bool euros = true;
};

// The identity of the running installation: company and application. One global instance,
// DadosEmpresa(), filled once at start-up and only read afterwards. User-interface thread
// only.
//
// Motor and AdoCn are borrowed: the record never deletes what they point at, except the
// start-up connection that PreencherArranque opens, which the record owns.
class Cls2004DadosEmpresa
{
public:
    Cls2004DadosEmpresa();
    ~Cls2004DadosEmpresa();
    Cls2004DadosEmpresa(const Cls2004DadosEmpresa &) = delete;
    Cls2004DadosEmpresa &operator=(const Cls2004DadosEmpresa &) = delete;

    // --- Application ----------------------------------------------------------------------
    qint16 AppID() const { return m_appID; }
    // Written as a 32-bit value; throws RuntimeError::overflow() beyond 16 bits.
    void setAppID(qint32 v);
    // Reads the stored value, or AppID while nothing above 100 was stored.
    qint32 AppIDInterna() const { return m_appIDInterna == -1 ? qint32(m_appID) : m_appIDInterna; }
    // Stores v only when it is greater than 100; smaller values are ignored.
    void setAppIDInterna(qint32 v)
    {
        if (v > 100)
            m_appIDInterna = v;
    }
    QString AppTitulo() const { return m_appTitulo; }
    void setAppTitulo(const QString &v) { m_appTitulo = v; }
    QString AppNome() const { return m_appNome; }
    void setAppNome(const QString &v) { m_appNome = v; }
    QString AppTitular() const { return m_appTitular; }
    void setAppTitular(const QString &v) { m_appTitular = v; }
    QString AppVersao() const { return m_appVersao; }
    void setAppVersao(const QString &v) { m_appVersao = v; }
    QString AppConfig() const { return m_appConfig; }
    void setAppConfig(const QString &v) { m_appConfig = v; }
    qint16 AppLigacao() const { return m_appLigacao; }
    void setAppLigacao(qint16 v) { m_appLigacao = v; }
    cls2004MotorSQL *Motor() const { return m_motor; }
    void setMotor(cls2004MotorSQL *v) { m_motor = v; }

    // --- Company, as read from the company row ---------------------------------------------
    QString EmpresaNome() const { return m_empresaNome; }
    void setEmpresaNome(const QString &v) { m_empresaNome = v; }
    QString EmpresaMorada() const { return m_empresaMorada; }
    void setEmpresaMorada(const QString &v) { m_empresaMorada = v; }
    QString EmpresaCPostal() const { return m_empresaCPostal; }
    void setEmpresaCPostal(const QString &v) { m_empresaCPostal = v; }
    QString EmpresaNCtr() const { return m_empresaNCtr; }
    // Also writes AppEmpNCtr.
    void setEmpresaNCtr(const QString &v)
    {
        m_empresaNCtr = v;
        m_appEmpNCtr = v;
    }
    QString EmpresaCapitalSocial() const { return m_empresaCapitalSocial; }
    void setEmpresaCapitalSocial(const QString &v) { m_empresaCapitalSocial = v; }
    QString EmpresaConservatoria() const { return m_empresaConservatoria; }
    void setEmpresaConservatoria(const QString &v) { m_empresaConservatoria = v; }
    QString EmpresaTelefones() const { return m_empresaTelefones; }
    void setEmpresaTelefones(const QString &v) { m_empresaTelefones = v; }
    QString EmpresaObs() const { return m_empresaObs; }
    void setEmpresaObs(const QString &v) { m_empresaObs = v; }
    QString EmpresaLocalidade() const { return m_empresaLocalidade; }
    void setEmpresaLocalidade(const QString &v) { m_empresaLocalidade = v; }
    QString EmpresaActividade() const { return m_empresaActividade; }
    void setEmpresaActividade(const QString &v) { m_empresaActividade = v; }
    QString EmpresaCAE() const { return m_empresaCAE; }
    void setEmpresaCAE(const QString &v) { m_empresaCAE = v; }
    QString EmpresaNSS() const { return m_empresaNSS; }
    void setEmpresaNSS(const QString &v) { m_empresaNSS = v; }
    QString EmpresaPathFiles() const { return m_empresaPathFiles; }
    void setEmpresaPathFiles(const QString &v) { m_empresaPathFiles = v; }
    QString EmpresaPathImagens() const { return m_empresaPathImagens; }
    void setEmpresaPathImagens(const QString &v) { m_empresaPathImagens = v; }
    QString EmpresaCod() const { return m_empresaCod; }
    void setEmpresaCod(const QString &v) { m_empresaCod = v; }
    qint32 EmpresaID() const { return m_empresaID; }
    void setEmpresaID(qint32 v) { m_empresaID = v; }

    // --- Company as shown -------------------------------------------------------------------
    QString AppEmpresa() const { return m_appEmpresa; }
    void setAppEmpresa(const QString &v) { m_appEmpresa = v; }
    QString AppEmpMorada() const { return m_appEmpMorada; }
    void setAppEmpMorada(const QString &v) { m_appEmpMorada = v; }
    QString AppEmpCPostal() const { return m_appEmpCPostal; }
    void setAppEmpCPostal(const QString &v) { m_appEmpCPostal = v; }
    QString AppEmpLocal() const { return m_appEmpLocal; }
    void setAppEmpLocal(const QString &v) { m_appEmpLocal = v; }
    QString AppEmpNCtr() const { return m_appEmpNCtr; }
    void setAppEmpNCtr(const QString &v) { m_appEmpNCtr = v; }
    QString AppEmpTelefone() const { return m_appEmpTelefone; }
    void setAppEmpTelefone(const QString &v) { m_appEmpTelefone = v; }
    QString AppEmpCapitalSocial() const { return m_appEmpCapitalSocial; }
    void setAppEmpCapitalSocial(const QString &v) { m_appEmpCapitalSocial = v; }
    QString AppEmpConservatoria() const { return m_appEmpConservatoria; }
    void setAppEmpConservatoria(const QString &v) { m_appEmpConservatoria = v; }
    QString AppEmpObs() const { return m_appEmpObs; }
    void setAppEmpObs(const QString &v) { m_appEmpObs = v; }
    QString AppEmpNSS() const { return m_appEmpNSS; }
    void setAppEmpNSS(const QString &v) { m_appEmpNSS = v; }
    QString AppEmpActividade() const { return m_appEmpActividade; }
    void setAppEmpActividade(const QString &v) { m_appEmpActividade = v; }
    QString AppEmpCAE() const { return m_appEmpCAE; }
    void setAppEmpCAE(const QString &v) { m_appEmpCAE = v; }
    qint32 AppEmpID() const { return m_appEmpID; }
    void setAppEmpID(qint32 v) { m_appEmpID = v; }
    QString AppEmpNIFGerente() const { return m_appEmpNIFGerente; }
    void setAppEmpNIFGerente(const QString &v) { m_appEmpNIFGerente = v; }
    QString AppEmpPathFiles() const { return m_appEmpPathFiles; }
    void setAppEmpPathFiles(const QString &v) { m_appEmpPathFiles = v; }
    QString AppEmpPathImagens() const { return m_appEmpPathImagens; }
    void setAppEmpPathImagens(const QString &v) { m_appEmpPathImagens = v; }
    QString AppEmpBdGestao() const { return m_appEmpBdGestao; }
    void setAppEmpBdGestao(const QString &v) { m_appEmpBdGestao = v; }
    QString AppEmpCSRC() const { return m_appEmpCSRC; }
    void setAppEmpCSRC(const QString &v) { m_appEmpCSRC = v; }
    QString AppEmpCSRCNum() const { return m_appEmpCSRCNum; }
    void setAppEmpCSRCNum(const QString &v) { m_appEmpCSRCNum = v; }
    QString AppEmpEmailSMTP() const { return m_appEmpEmailSMTP; }
    void setAppEmpEmailSMTP(const QString &v) { m_appEmpEmailSMTP = v; }
    QString AppEmpEmailConta() const { return m_appEmpEmailConta; }
    void setAppEmpEmailConta(const QString &v) { m_appEmpEmailConta = v; }
    QString AppEmpEmailUser() const { return m_appEmpEmailUser; }
    void setAppEmpEmailUser(const QString &v) { m_appEmpEmailUser = v; }
    QString AppEmpEmailSenha() const { return m_appEmpEmailSenha; }
    void setAppEmpEmailSenha(const QString &v) { m_appEmpEmailSenha = v; }
    QString AppEmpEmailBCC() const { return m_appEmpEmailBCC; }
    void setAppEmpEmailBCC(const QString &v) { m_appEmpEmailBCC = v; }
    bool AppEmpEmailValidar() const { return m_appEmpEmailValidar; }
    void setAppEmpEmailValidar(bool v) { m_appEmpEmailValidar = v; }
    qint32 AppEmpIdRU() const { return m_appEmpIdRU; }
    void setAppEmpIdRU(qint32 v) { m_appEmpIdRU = v; }

    // --- Currency and country ---------------------------------------------------------------
    // 1 escudo, 2 euro; 0 until the start-up sets it.
    qint16 MoedaBase() const { return m_moedaBase; }
    void setMoedaBase(qint16 v) { m_moedaBase = v; }
    bool Euros() const { return m_euros; }
    void setEuros(bool v) { m_euros = v; }
    QString MoedaSigla() const { return m_moedaSigla; }
    void setMoedaSigla(const QString &v) { m_moedaSigla = v; }
    QString Moeda() const { return m_moeda; }
    void setMoeda(const QString &v) { m_moeda = v; }
    bool MoedaEuros() const;
    QString MoedaSiglaOpcao() const;
    QString PaisSigla() const { return m_paisSigla; }
    void setPaisSigla(const QString &v) { m_paisSigla = v; }
    QString Pais() const { return m_pais; }
    void setPais(const QString &v) { m_pais = v; }

    // --- Tax certification and document management ------------------------------------------
    QString CertificadoMsg() const { return m_certificadoMsg; }
    void setCertificadoMsg(const QString &v) { m_certificadoMsg = v; }
    QString CertificadoMapa() const { return m_certificadoMapa; }
    void setCertificadoMapa(const QString &v) { m_certificadoMapa = v; }
    bool ArkivoON() const { return m_arkivoON; }
    void setArkivoON(bool v) { m_arkivoON = v; }
    QString ArkivoErro() const { return m_arkivoErro; }
    void setArkivoErro(const QString &v) { m_arkivoErro = v; }

    // --- Operations ---------------------------------------------------------------------------
    //
    // The record lives the whole program and is read with no database; only these operations
    // need one, so each takes the connection it works on, and none is kept.

    // Reads the company row (Id 2) of the table named by AppConfig on `adoCn` into the Empresa
    // members, trimmed (NULL reads as ""), and copies them into the AppEmp group. A database
    // whose table lacks Localidade, Actividade, CAE or NSS gets them first
    // (ActualizaTabelaConfig). Answers false, showing nothing, when `adoCn` is not open,
    // AppConfig is not a plain name, the table or the row is missing, or reading fails; the
    // AppEmp group is then left as it was.
    bool CarregarEmpresa(Connection &adoCn);

    // Adds to the AppConfig table whichever of Localidade, Actividade, CAE and NSS it lacks
    // (text of 150, nulls allowed), in one transaction on `adoCn` (or in the caller's, when
    // one is open). Answers false, having changed nothing, when the table is missing or a
    // statement fails. Only CarregarEmpresa calls it.
    bool ActualizaTabelaConfig(Connection &adoCn);

    // Adds to ConfigBase the columns that the back-office application (AppID 2) keeps there;
    // under any other AppID it adds nothing and answers true. Same result rules as
    // ActualizaTabelaConfig. Nothing in this system calls it.
    bool ActualizaTabelaConfigBase(Connection &adoCn);

    // The start-up fill, after the connection test: AppID 28, a start-up connection of its own on
    // TextoLigacao (closed again before returning, never kept), Motor the global
    // dialect, the company row, then the installation's currency and titles and the
    // certification texts. A missing company row leaves the company members as they were.
    // Throws DbError when the connection cannot be opened.
    void PreencherArranque(const InstallationIdentity &installation = InstallationIdentity());

private:
    // The dialect of `db`: Motor when start-up set it, else the one of db's driver.
    const cls2004MotorSQL &dialect(const Connection &db, cls2004MotorSQL &fallback) const;
    bool addMissingColumns(Connection &db, const QString &table, const QList<ColumnDef> &columns);

    qint16 m_appID = 0;
    qint32 m_appIDInterna = -1;
    QString m_appTitulo;
    QString m_appNome = QStringLiteral("Marovell");
    QString m_appTitular = QStringLiteral("Marovell - Soluções para a Indústria");
    QString m_appVersao;
    QString m_appConfig = QStringLiteral("Config");
    qint16 m_appLigacao = 0;
    cls2004MotorSQL *m_motor = nullptr;

    QString m_empresaNome = QStringLiteral("Marovell");
    QString m_empresaMorada = QStringLiteral("Avenida da Indústria, 120");
    QString m_empresaCPostal = QStringLiteral("3800-000 Aveiro");
    QString m_empresaNCtr;
    QString m_empresaCapitalSocial;
    QString m_empresaConservatoria;
    QString m_empresaTelefones;
    QString m_empresaObs;
    QString m_empresaLocalidade;
    QString m_empresaActividade;
    QString m_empresaCAE;
    QString m_empresaNSS;
    QString m_empresaPathFiles;
    QString m_empresaPathImagens;
    QString m_empresaCod;
    qint32 m_empresaID = -1;

    QString m_appEmpresa = QStringLiteral("Marovell");
    QString m_appEmpMorada;
    QString m_appEmpCPostal;
    QString m_appEmpLocal;
    QString m_appEmpNCtr;
    QString m_appEmpTelefone;
    QString m_appEmpCapitalSocial;
    QString m_appEmpConservatoria;
    QString m_appEmpObs;
    QString m_appEmpNSS;
    QString m_appEmpActividade;
    QString m_appEmpCAE;
    qint32 m_appEmpID = 0;
    QString m_appEmpNIFGerente;
    QString m_appEmpPathFiles;
    QString m_appEmpPathImagens;
    QString m_appEmpBdGestao;
    QString m_appEmpCSRC;
    QString m_appEmpCSRCNum;
    QString m_appEmpEmailSMTP;
    QString m_appEmpEmailConta;
    QString m_appEmpEmailUser;
    QString m_appEmpEmailSenha;
    QString m_appEmpEmailBCC;
    bool m_appEmpEmailValidar = false;
    qint32 m_appEmpIdRU = 0;

    qint16 m_moedaBase = 0;
    bool m_euros = false;
    QString m_moedaSigla = QStringLiteral("€");
    QString m_moeda = QStringLiteral("EURO");
    QString m_paisSigla = QStringLiteral("PT");
    QString m_pais;

    QString m_certificadoMsg;
    QString m_certificadoMapa;
    bool m_arkivoON = false;
    QString m_arkivoErro;
};

// The one identity record of the run.
Cls2004DadosEmpresa &DadosEmpresa();
