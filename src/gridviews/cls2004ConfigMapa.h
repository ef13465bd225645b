#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class Connection;

// The print settings of one print model of table Modelos: printer, type, margins and,
// for a typed model, a grid layout loaded into the scratch grid. User-interface thread.
class cls2004ConfigMapa
{
public:
    // The printers the machine has and its current one. Without a source of its own (tests
    // give one) the class asks the print system's list that the start-up installs.
    struct Impressoras
    {
        QStringList instaladas;
        QString actual;
    };
    static void DefineFonteImpressoras(std::function<Impressoras()> fonte);
    static Impressoras ImpressorasDoSistema();

    // The stored name when an installed printer has exactly that name, else the current one.
    QString DeviceName() const;
    void setDeviceName(const QString &v) { m_deviceName = v; }
    QString DeviceNameGuardado() const { return m_deviceName; }
    qint16 TipoMapa() const { return m_tipoMapa; }
    void setTipoMapa(qint16 v) { m_tipoMapa = v; }
    float BottomMargin() const { return m_bottom; }
    void setBottomMargin(float v) { m_bottom = v; }
    float TopMargin() const { return m_top; }
    void setTopMargin(float v) { m_top = v; }
    float RightMargin() const { return m_right; }
    void setRightMargin(float v) { m_right = v; }
    float LeftMargin() const { return m_left; }
    void setLeftMargin(float v) { m_left = v; }

    // Reads the model; false (nothing said) when the connection is closed, the model is
    // missing or reading fails; values read before a failure stay.
    bool LoadMapa(const QString &codigo, Connection *cn);

private:
    QString m_deviceName;
    qint16 m_tipoMapa = 0;
    float m_bottom = 800;
    float m_top = 800;
    float m_right = 800;
    float m_left = 800;
};
