#pragma once

#include "clsArkivUsr.h"

#include <QString>

class Connection;
class Recordset;

// The operator logged in at the terminal: code, name, the flags of his level code, his
// rights text and report margins, and the private document-store user.
//
// The run has one global operator, UserTarvo(); every writer stamps its CODIGO. The
// supervisor authorisation makes private instances of its own.
//
// Failure: Permissao throws RuntimeError::overflow() for a level code beyond 16 bits;
// ReconverterTabelaUsers throws (DbError) and rolls its transaction back; SaveConfigUsr and
// ConnectarUser show the error box themselves; CarregadadosUser shows the information box
// "Tem de Actualizar a Base de Dados" for a row it cannot read. Nothing else fails.
// User-interface thread only.
class cls2004UserTarvo : public RegistoUtilizador
{
public:
    static constexpr int TamanhoDireitos = 1000;

    cls2004UserTarvo();

    QString Email() const { return m_email; }
    void setEmail(const QString &v) { m_email = v; }
    QString Notas() const { return m_notas; }
    void setNotas(const QString &v) { m_notas = v; }
    // Outcome of the last ConnectarUser: "" or "#??#", "#CV#", "#CS#", "#NI#", "#ER#".
    QString CodeErro() const { return m_codeErro; }
    // Right 399 (the document store) and the store user's own flag.
    bool GestorArkiv() const;
    bool UseArkiv() const { return StatusProp(399); }
    bool Activo() const { return m_activo; }
    void setActivo(bool v) { m_activo = v; }
    bool AlteraPWD() const { return m_alteraPWD; }
    void setAlteraPWD(bool v) { m_alteraPWD = v; }
    void setPropriedadesArkiv(const QString &v) { m_arkiv.setPropriedades(v); }

    // The shared record plus Email, Notas, Activo, AlteraPWD, and the store user's own copy.
    void GuardaValores();
    void ReporValores();
    // Writes the four margins to the operator's Users row on a connection of its own
    // (TextoLigacao); a failure shows "FALHA AO ACTUALIZAR UTILIZADORES".
    void SaveConfigUsr();
    bool PropArkiv(qint32 n) const;
    // Whether the operator holds right n (1 to 1000). A supervisor holds every right but
    // 313, 329, 330, 340, 370, 371 and 399, which come from the rights text like anyone's.
    // n below 1 is never held.
    bool StatusProp(qint32 n) const;
    // Back to the values after creation (Email and Notas stay), and the store user too.
    void LogOff();
    // What the login does before it fills the global operator: LogOff, and Email and Notas
    // emptied, so that nothing of the previous operator survives into the next one.
    void IniciaLogin();

    // Converts table Users to 1000-character rights: widens Permissoes, adds CtrlUsr when
    // missing, pads every rights text with "0" and clears every seal. One transaction on
    // `db`; returns true, or throws with the transaction rolled back.
    static bool ReconverterTabelaUsers(Connection &db);

    // Checks the operator against the document store's user table (the store named
    // `bdArkiv`, reached from `ligacao`; empty when the store is that database) and fills the
    // private store user. False with CodeErro set when refused; CODIGO is kept then.
    bool ConnectarUser(const QString &ligacao, const QString &bdArkiv);

    // Reads the current row of a Users recordset: Activo, AlteraPWD, Email, Notas. Returns
    // the 1000-character rights text; `check` receives the row's check text (TextoControlo).
    // Propriedades is left to the caller.
    QString CarregadadosUser(Recordset &row, QString &check);

    // --- The row seal, shared with the login, the password change and user creation -----

    // The trimmed rights text padded with "0" and cut to 1000 characters.
    static QString DireitosCompletos(const QString &permissoes);
    // "1"/"0" for active, "1"/"0" for may-change-password, then the 1000-character rights.
    static QString TextoControlo(bool activo, bool alteraPwd, const QString &permissoes);
    // The seal (CtrlUsr) of a check text: the CodigoSeguranca of the text enciphered with
    // the user code as key. "" when the text cannot be enciphered.
    static QString SeloControlo(const QString &codigo, const QString &textoControlo);

private:
    void reset();

    bool m_activo = false;
    bool m_alteraPWD = false;
    QString m_email;
    QString m_notas;
    QString m_codeErro;
    clsArkivUsr m_arkiv;

    // What GuardaValores keeps beyond the shared record.
    struct Proprios
    {
        QString email, notas;
        bool activo = false, alteraPWD = false;
    };
    Proprios m_guardados;
};

// The operator of the run, created on first use. Its first use also hands the error log the
// routine that reads the operator's code.
cls2004UserTarvo &UserTarvo();
