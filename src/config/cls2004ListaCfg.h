#pragma once

#include <QString>

#include <array>

// The company-dependent values that the listing engine substitutes into stored listing
// scripts: the month and year of the program's start, the captions of the product and
// customer fields and of the four price levels, and the decimals of unit prices and values.
//
// The run has one instance, ListaCfg(), created on first use; ConfigBase::LoadConfig fills
// it once at start-up. An index outside 0..4 (ProdutoSt) or 0..5 (ClienteSt) throws
// RuntimeError 9 ("Subscript out of range"). User-interface thread only.
class cls2004ListaCfg
{
public:
    // Takes the month and year from Clock::Today(); they are never changed afterwards.
    cls2004ListaCfg();

    // "1" to "12", no leading zero.
    QString MesActual() const { return m_mesActual; }
    void setMesActual(const QString &v) { m_mesActual = v; }
    // Four digits.
    QString AnoActual() const { return m_anoActual; }
    void setAnoActual(const QString &v) { m_anoActual = v; }
    QString ProdutoSt(qint32 i) const;
    void setProdutoSt(qint32 i, const QString &v);
    QString ClienteSt(qint32 i) const;
    void setClienteSt(qint32 i, const QString &v);
    QString Pvp1() const { return m_pvp1; }
    void setPvp1(const QString &v) { m_pvp1 = v; }
    QString Pvp2() const { return m_pvp2; }
    void setPvp2(const QString &v) { m_pvp2 = v; }
    QString Pvp3() const { return m_pvp3; }
    void setPvp3(const QString &v) { m_pvp3 = v; }
    QString Pvp4() const { return m_pvp4; }
    void setPvp4(const QString &v) { m_pvp4 = v; }
    qint16 DecimaisPvp() const { return m_decimaisPvp; }
    void setDecimaisPvp(qint16 v) { m_decimaisPvp = v; }
    qint16 DecimaisVendas() const { return m_decimaisVendas; }
    void setDecimaisVendas(qint16 v) { m_decimaisVendas = v; }

private:
    QString m_mesActual;
    QString m_anoActual;
    std::array<QString, 5> m_produtoSt;
    std::array<QString, 6> m_clienteSt;
    QString m_pvp1, m_pvp2, m_pvp3, m_pvp4;
    qint16 m_decimaisPvp = 0;
    qint16 m_decimaisVendas = 0;
};

// The listing values of the run, created on first use.
cls2004ListaCfg &ListaCfg();
