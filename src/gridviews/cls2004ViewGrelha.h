#pragma once

#include "base/ContextoTrabalho.h"

#include <QString>
#include <QVariant>

class Connection;
class DataBoundList;
class GridLayoutHost;
class QObject;

// The controller of the stored views of one grid (table Layout): lists the views an owner
// may use into the screen's views combo, loads and activates a view, applies it to the
// live grid (ConfiguraGrelha) and turns its column filters into an SQL condition for the
// screen's list query (SQLFiltro).
//
// Views are kept as our layout text (GridLayout) in TxtLayout as UTF-16LE bytes. A stored
// text that is not a layout of ours reads as "no view": the grid shows the screen's own
// layout and the list gets no view condition. Failures of the database routines show the
// error box (mode 0) and answer False. Filter values reach SQL only through the literal
// routines; a column's SQL qualifier and data field come from the live grid's column of
// the same key, never from the stored text. User-interface thread only.
class cls2004ViewGrelha
{
public:
    cls2004ViewGrelha() = default;

    // An optional owner object naming the database that holds Layout (its property
    // "BaseDados"); no screen sets it.
    QObject *Dono() const { return m_dono; }
    void setDono(QObject *dono) { m_dono = dono; }
    qint16 Uso() const { return m_uso; }
    void setUso(qint16 v) { m_uso = v; }
    // Kept for the screens that set it; a stored view never gives the live grid its SQL
    // qualifiers (they reach SQL).
    bool DefValue() const { return m_defValue; }
    void setDefValue(bool v) { m_defValue = v; }
    bool ConfImp() const { return m_confImp; }
    void setConfImp(bool v) { m_confImp = v; }
    QString LocalUser() const { return m_localUser; }
    void setLocalUser(const QString &v) { m_localUser = v; }
    // The work context of the screen: its work date is the print page's "Emitido" date.
    void setContexto(const ContextoTrabalho &contexto) { m_contexto = contexto; }
    bool Activa() const { return m_activa; }
    void setActiva(bool v) { m_activa = v; }
    // Rebuilds the condition from StringLayout, keeps it and returns it: "" or " ( ... ) ".
    QString SQLFiltro();
    void setSQLFiltro(const QString &v) { m_sqlFiltro = v; }
    void setCombo(DataBoundList *combo) { m_combo = combo; }
    void setGrelha(GridLayoutHost *grelha) { m_grelha = grelha; }
    void setAdoCn(Connection *cn) { m_adoCn = cn; }
    qint32 IdForm() const { return m_idForm; }
    // Also clears LocalUser: screens set IdForm first.
    void setIdForm(qint32 v);
    qint32 IdLayout() const { return m_idLayout; }
    void setIdLayout(qint32 v) { m_idLayout = v; }
    QString StringLayout() const { return m_stringLayout; }
    // Keeps the text, sets the print page when ConfImp, and turns Activa on.
    void setStringLayout(const QString &v);

    // Lists the owner's and the ACMV views (OrdemVistas) into the combo and loads the first.
    bool OpenLayoutForm();
    // The order of a list of views: the owner's own first, then the system's (ACMV), each
    // by IdLayout. A view the owner saved is thus the one a screen opens with, ahead of the
    // system views it was made from (with a fixed name the owner keeps one).
    static QString OrdemVistas();
    // Loads the view with that id (whatever its owner). False when Activa is off, the id
    // is empty or not a number, or there is no such view.
    bool SetLayout(const QVariant &idLayout);
    // Activates the owner's or ACMV view of that name and fixes the combo on it. A view
    // that is not found, or a failure, keeps the view that was in force.
    bool ActivarVista(QString &sCodVista, bool &bEspecial);
    // Makes the live grid look as StringLayout says (columns matched by key); a text that
    // is not a layout of ours gives the grid back its own layout.
    void ConfiguraGrelha();
    // Prepares the live grid's print page from the company configuration.
    QVariant ConfiguraPagina();

    // The condition of one filter: F the SQL field, kind the column's data type code.
    // Empty when the needed values are empty or unusable (not a number in a number column,
    // not a date in a date column). Public for the dialogs and tests.
    static QString CondicaoFiltro(const QString &campo, int op, QString valor, QString limite, int kind, int motor);
    // True when `valor` can stand in a condition on a column of that data type code: a
    // number for a number column, a date for a date column, anything for the others.
    static bool ValorFiltroAceite(const QString &valor, int kind);
    // The SQL field of a column: a bracketed expression, alias + "." + field, or the field.
    static QString CampoSQL(const QString &qualificador, const QString &campo);

private:
    QString ConstroiFiltro();
    bool LeFiltroColuna(const QString &texto, qint16 &n, qint16 &op, QString &valor, QString &limite, qint16 &conn);
    static bool FormataValorFiltro(const QString &x, int kind, QString &resultado);
    QString NomeTabelaLayout() const;
    int motor() const;

    QObject *m_dono = nullptr;
    qint16 m_uso = 0;
    bool m_defValue = false;
    bool m_confImp = false;
    QString m_localUser;
    ContextoTrabalho m_contexto;
    bool m_activa = false;
    QString m_sqlFiltro;
    DataBoundList *m_combo = nullptr;
    GridLayoutHost *m_grelha = nullptr;
    Connection *m_adoCn = nullptr;
    qint32 m_idForm = 0;
    qint32 m_idLayout = 0;
    QString m_stringLayout;
};
