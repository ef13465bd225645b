#pragma once

#include <QString>

// The identity of the running installation: company and application. One global instance,
// DadosEmpresa(), filled once at start-up and only read afterwards.
class Cls2004DadosEmpresa
{
public:
    QString AppTitulo() const { return m_appTitulo; }
    void setAppTitulo(const QString &v) { m_appTitulo = v; }
    QString AppNome() const { return m_appNome; }
    void setAppNome(const QString &v) { m_appNome = v; }
    QString AppTitular() const { return m_appTitular; }
    void setAppTitular(const QString &v) { m_appTitular = v; }

private:
    QString m_appTitulo;
    QString m_appNome = QStringLiteral("Marovell");
    QString m_appTitular;
};

// The one identity record of the run.
Cls2004DadosEmpresa &DadosEmpresa();
