#pragma once

#include <QString>

// The user of the document store as the store's own user table describes him. One
// instance is owned by each cls2004UserTarvo, which fills it in ConnectarUser.
//
// Right numbers below 1 are never held. Permissao throws RuntimeError::overflow() for a
// level code beyond 16 bits; SaveConfigUsr reports its failure in the error box. Nothing
// else fails.
class clsArkivUsr
{
public:
    static constexpr float MargemInicial = 560.0f;

    clsArkivUsr();

    bool LogOn() const { return m_logOn; }
    bool OnLine() const { return m_onLine; }
    void setOnLine(bool v) { m_onLine = v; }
    QString Propriedades() const { return m_propriedades; }
    void setPropriedades(const QString &v) { m_propriedades = v; }
    float BottomMargin() const { return m_bottomMargin; }
    void setBottomMargin(float v) { m_bottomMargin = v; }
    float TopMargin() const { return m_topMargin; }
    void setTopMargin(float v) { m_topMargin = v; }
    float RightMargin() const { return m_rightMargin; }
    void setRightMargin(float v) { m_rightMargin = v; }
    float LeftMargin() const { return m_leftMargin; }
    void setLeftMargin(float v) { m_leftMargin = v; }
    bool Reflete() const { return m_reflete; }
    void setReflete(bool v) { m_reflete = v; }
    bool AnularDoc() const { return m_anularDoc; }
    void setAnularDoc(bool v) { m_anularDoc = v; }
    bool Iva() const { return m_iva; }
    void setIva(bool v) { m_iva = v; }
    bool RECLASSIFICA() const { return m_reclassifica; }
    void setRECLASSIFICA(bool v) { m_reclassifica = v; }
    QString nome() const { return m_nome; }
    void setNome(const QString &v) { m_nome = v; }
    QString CODIGO() const { return m_codigo; }
    void setCODIGO(const QString &v) { m_codigo = v; }
    bool Supervisor() const { return m_supervisor; }
    void setSupervisor(bool v) { m_supervisor = v; }

    // The user manages the store: the tens digit of his level code.
    bool GestorArkiv() const { return m_iva; }

    // Applies a deciphered level code: every level flag is set from it afresh.
    void Permissao(const QString &nivel);
    void GuardaValores();
    void ReporValores();
    // Back to the values after creation.
    void Iniciar();
    // Writes the margins to the store's user table (ArkivTabelas().User()) through the
    // ERP connection (TextoLigacao).
    void SaveConfigUsr();
    // A supervisor holds every store right; otherwise character n of Propriedades.
    bool PropArkiv(qint32 n) const;
    void LogOff() { Iniciar(); }

private:
    struct Valores
    {
        QString codigo, nome, propriedades;
        bool supervisor = false, reflete = false, iva = false, anularDoc = false, reclassifica = false;
        float left = MargemInicial, right = MargemInicial, top = MargemInicial, bottom = MargemInicial;
        bool onLine = false, logOn = false;
    };
    Valores valores() const;
    void repoe(const Valores &v);

    QString m_codigo;
    QString m_nome;
    bool m_supervisor = false;
    bool m_reflete = false;
    bool m_iva = false;
    bool m_anularDoc = false;
    bool m_reclassifica = false;
    float m_leftMargin = MargemInicial;
    float m_rightMargin = MargemInicial;
    float m_topMargin = MargemInicial;
    float m_bottomMargin = MargemInicial;
    QString m_propriedades;
    bool m_onLine = false;
    bool m_logOn = false;
    Valores m_guardados;
};

// Shared by the operator and the store user: the flags of a level code.
struct NivelUtilizador
{
    bool Supervisor = false;
    bool Iva = false;          // also Reflete
    bool AnularDoc = false;    // also RECLASSIFICA
};
// Reads a level code: its leading number rounded to a 16-bit integer (a half to the even
// neighbour); hundreds digit 1 supervisor, tens digit 1 Iva/Reflete, units digit 1
// AnularDoc/RECLASSIFICA. Throws RuntimeError::overflow() beyond 16 bits.
NivelUtilizador LerNivel(const QString &nivel);

// Whether a rights text grants right n: character n (from 1) is "1". Numbers below 1 and
// past the end of the text are denied.
bool DireitoNoTexto(const QString &direitos, qint32 n);
