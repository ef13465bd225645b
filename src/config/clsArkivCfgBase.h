#pragma once

#include <QString>

#include <array>

class Connection;
class cls2004MotorSQL;
class ClsArkivTabelas;

// The document store's configuration: folders, switches and numbers kept in the store's
// own ConfigParam, ConfigBIG and ConfigBase tables. ConfigBase owns one instance.
//
// The store is reached from AdoConnection (the ERP connection string; a password marked
// "[MV]" is restored) and named by BD: empty when the store's tables are in that very
// database, else the store's database name (a database on SQL Server, an attached file on
// SQLite, a schema on PostgreSQL; see ClsArkivTabelas). Each operation opens a connection
// of its own and closes it before returning.
//
// Failure: LoadConfig and SaveConfig show the error box themselves and never throw;
// NumSeqMapa shows the touch message box and answers 0.
class clsArkivCfgBase
{
public:
    clsArkivCfgBase();

    QString AdoConnection() const { return m_adoConnection; }
    void setAdoConnection(const QString &v) { m_adoConnection = v; }
    // The store's database name; checked (a plain name) whenever a table name is built.
    QString BD() const { return m_bd; }
    void setBD(const QString &v) { m_bd = v; }

    QString DirImagens() const { return m_dirImagens; }
    void setDirImagens(const QString &v) { m_dirImagens = v; }
    QString DirFiles() const { return m_dirFiles; }
    void setDirFiles(const QString &v) { m_dirFiles = v; }
    bool CodigoPastas() const { return m_codigoPastas; }
    void setCodigoPastas(bool v) { m_codigoPastas = v; }
    bool CodigoSeparadores() const { return m_codigoSeparadores; }
    void setCodigoSeparadores(bool v) { m_codigoSeparadores = v; }
    bool CodigoClassificacao() const { return m_codigoClassificacao; }
    void setCodigoClassificacao(bool v) { m_codigoClassificacao = v; }
    bool Compactar() const { return m_compactar; }
    void setCompactar(bool v) { m_compactar = v; }
    QString PastaTmp() const { return m_pastaTmp; }
    void setPastaTmp(const QString &v) { m_pastaTmp = v; }
    qint16 Autorizacao() const { return m_autorizacao; }
    void setAutorizacao(qint16 v) { m_autorizacao = v; }
    bool Eliminar() const { return m_eliminar; }
    void setEliminar(bool v) { m_eliminar = v; }
    qint16 DiasArkiv() const { return m_diasArkiv; }
    void setDiasArkiv(qint16 v) { m_diasArkiv = v; }
    // Index 1 to 10; any other index reads "" and is not written.
    QString ParametroBIG(qint16 index) const;
    void setParametroBIG(qint16 index, const QString &v);
    // The program folder, or its sub-folder PastaTmp (trimmed) when one is set.
    QString ArquivoTmp() const;

    QString QuantidadeFormato() const { return m_quantidadeFormato; }
    void setQuantidadeFormato(const QString &v) { m_quantidadeFormato = v; }
    QString PesoFormato() const { return m_pesoFormato; }
    void setPesoFormato(const QString &v) { m_pesoFormato = v; }
    QString PvpFormato() const { return m_pvpFormato; }
    void setPvpFormato(const QString &v) { m_pvpFormato = v; }
    QString VendasFormato() const { return m_vendasFormato; }
    void setVendasFormato(const QString &v) { m_vendasFormato = v; }
    QString PrFinFormato() const { return m_prFinFormato; }
    void setPrFinFormato(const QString &v) { m_prFinFormato = v; }
    QString PercentagemFormato() const { return m_percentagemFormato; }
    void setPercentagemFormato(const QString &v) { m_percentagemFormato = v; }
    QString PVPEscudos() const { return m_pvpEscudos; }
    void setPVPEscudos(const QString &v) { m_pvpEscudos = v; }
    QString PVPEuros() const { return m_pvpEuros; }
    void setPVPEuros(const QString &v) { m_pvpEuros = v; }
    QString PVPOutras() const { return m_pvpOutras; }
    void setPVPOutras(const QString &v) { m_pvpOutras = v; }
    QString VendasEscudos() const { return m_vendasEscudos; }
    void setVendasEscudos(const QString &v) { m_vendasEscudos = v; }
    QString VendasEuros() const { return m_vendasEuros; }
    void setVendasEuros(const QString &v) { m_vendasEuros = v; }
    QString VendasOutras() const { return m_vendasOutras; }
    void setVendasOutras(const QString &v) { m_vendasOutras = v; }
    QString PrFinEscudos() const { return m_prFinEscudos; }
    void setPrFinEscudos(const QString &v) { m_prFinEscudos = v; }
    QString PRFinEuros() const { return m_prFinEuros; }
    void setPRFinEuros(const QString &v) { m_prFinEuros = v; }
    QString PrFinOutras() const { return m_prFinOutras; }
    void setPrFinOutras(const QString &v) { m_prFinOutras = v; }

    // The margins of the logged-in operator (UserTarvo()).
    float BottomMargin() const;
    void setBottomMargin(float v);
    float TopMargin() const;
    void setTopMargin(float v);
    float RightMargin() const;
    void setRightMargin(float v);
    float LeftMargin() const;
    void setLeftMargin(float v);

    // Today (the computer's clock) as yyyy-MM-dd.
    QString PmcData() const;
    QString LigacaoCTB() const { return {}; }

    void Inicializar();
    // Loads the settings from the store; a failing step shows its error box and the load
    // goes on with the defaults of what it could not read.
    void LoadConfig();
    // Makes sure the store's ConfigBase row exists and rewrites the store's ConfigParam
    // keys in one transaction. Only the keys this class writes are deleted, so a store that
    // shares the ERP's ConfigParam table keeps the ERP's keys. Returns false after showing
    // "FALHA AO GRAVAR DADOS DA CONFIGURAÇÃO"; nothing is committed then.
    bool SaveConfig();
    // The next listing sequence number of the store, raised in one statement so that two
    // terminals never receive the same number; 0 on failure.
    qint32 NumSeqMapa();

    // The keys that SaveConfig writes into ConfigParam, in writing order.
    static const std::array<const char *, 12> &ChavesConfigParam();

private:
    void lerConfigParam(Connection &db, const cls2004MotorSQL &motor, const ClsArkivTabelas &tabelas);
    void gravarConfigParam(Connection &db, const ClsArkivTabelas &tabelas);
    void criarConfigBIG(Connection &db, const cls2004MotorSQL &motor, const ClsArkivTabelas &tabelas);

    QString m_adoConnection;
    QString m_bd;
    QString m_dirImagens;
    QString m_dirFiles;
    bool m_codigoPastas = false;
    bool m_codigoSeparadores = false;
    bool m_codigoClassificacao = false;
    bool m_compactar = false;
    QString m_pastaTmp;
    qint16 m_autorizacao = 0;
    bool m_eliminar = false;
    qint16 m_diasArkiv = 120;
    std::array<QString, 10> m_parametroBIG;
    QString m_quantidadeFormato;
    QString m_pesoFormato;
    QString m_pvpFormato, m_vendasFormato, m_prFinFormato, m_percentagemFormato;
    QString m_pvpEscudos, m_pvpEuros, m_pvpOutras;
    QString m_vendasEscudos, m_vendasEuros, m_vendasOutras;
    QString m_prFinEscudos, m_prFinEuros, m_prFinOutras;
};
