#pragma once

#include <QString>

// What the terminal's operator and the document store's user both carry: code, name, the
// flags of a level code, the rights text, the report margins (twips) and the log-on state,
// with a single saved copy for GuardaValores/ReporValores.
//
// A base of cls2004UserTarvo and clsArkivUsr, never used alone. Permissao throws
// RuntimeError::overflow() for a level code beyond 16 bits; nothing else fails.
class RegistoUtilizador
{
public:
    static constexpr float MargemInicial = 560.0f;

    bool LogOn() const { return m_r.logOn; }
    bool OnLine() const { return m_r.onLine; }
    void setOnLine(bool v) { m_r.onLine = v; }
    QString Propriedades() const { return m_r.propriedades; }
    void setPropriedades(const QString &v) { m_r.propriedades = v; }
    float BottomMargin() const { return m_r.bottomMargin; }
    void setBottomMargin(float v) { m_r.bottomMargin = v; }
    float TopMargin() const { return m_r.topMargin; }
    void setTopMargin(float v) { m_r.topMargin = v; }
    float RightMargin() const { return m_r.rightMargin; }
    void setRightMargin(float v) { m_r.rightMargin = v; }
    float LeftMargin() const { return m_r.leftMargin; }
    void setLeftMargin(float v) { m_r.leftMargin = v; }
    bool Reflete() const { return m_r.reflete; }
    void setReflete(bool v) { m_r.reflete = v; }
    bool AnularDoc() const { return m_r.anularDoc; }
    void setAnularDoc(bool v) { m_r.anularDoc = v; }
    bool Iva() const { return m_r.iva; }
    void setIva(bool v) { m_r.iva = v; }
    bool RECLASSIFICA() const { return m_r.reclassifica; }
    void setRECLASSIFICA(bool v) { m_r.reclassifica = v; }
    QString nome() const { return m_r.nome; }
    void setNome(const QString &v) { m_r.nome = v; }
    QString CODIGO() const { return m_r.codigo; }
    void setCODIGO(const QString &v) { m_r.codigo = v; }
    bool Supervisor() const { return m_r.supervisor; }
    void setSupervisor(bool v) { m_r.supervisor = v; }

    // Applies a deciphered level code. Every level flag (Supervisor, Iva, Reflete,
    // AnularDoc, RECLASSIFICA) is set from this code alone; LogOn becomes true.
    void Permissao(const QString &nivel);
    // Keeps a copy of the record; ReporValores puts that copy back.
    void GuardaValores() { m_guardado = m_r; }
    void ReporValores() { m_r = m_guardado; }

protected:
    RegistoUtilizador() = default;

    struct Registo
    {
        QString codigo, nome, propriedades;
        bool supervisor = false, reflete = false, iva = false, anularDoc = false, reclassifica = false;
        float leftMargin = MargemInicial, rightMargin = MargemInicial, topMargin = MargemInicial,
              bottomMargin = MargemInicial;
        bool onLine = false, logOn = false;
    };
    Registo m_r;

private:
    Registo m_guardado;
};

// Shared by the operator and the store user: the flags of a level code.
struct NivelUtilizador
{
    bool Supervisor = false;
    bool Iva = false; // also Reflete
    bool AnularDoc = false; // also RECLASSIFICA
};
// Reads a level code: its leading number rounded to a 16-bit integer (a half to the even
// neighbour); hundreds digit 1 supervisor, tens digit 1 Iva/Reflete, units digit 1
// AnularDoc/RECLASSIFICA. Throws RuntimeError::overflow() beyond 16 bits.
NivelUtilizador LerNivel(const QString &nivel);

// Whether a rights text grants right n: character n (from 1) is "1". Numbers below 1 and
// past the end of the text are denied.
bool DireitoNoTexto(const QString &direitos, qint32 n);
