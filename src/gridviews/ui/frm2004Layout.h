#pragma once

#include "DialogoGrelha.h"

#include <memory>

class Connection;
class DataBoundList;
class GridLayoutHost;
class MVTecladoIncCtrl;
class QCheckBox;
class QLineEdit;
class TouchButton;

// " Gestão de Vistas": saves the live grid's arrangement as a new view of the owner,
// updates the owner's view in force, or deletes it (table Layout), then re-binds the
// screen's views combo, whose change makes the screen load the chosen view. System views
// (ACMV) and other owners' views are never changed. Opens a connection of its own
// (TextoLigacao). The caller sets the members, shows the dialog modally and deletes it.
class frm2004Layout : public DialogoGrelha
{
    Q_OBJECT

public:
    explicit frm2004Layout(QWidget *parent = nullptr);
    ~frm2004Layout() override;

    qint32 myIdForm() const { return m_idForm; }
    // Also resets Uso to 0.
    void setMyIdForm(qint32 v)
    {
        m_idForm = v;
        Uso = 0;
    }
    qint16 Uso = 0;
    QString LocalUser;
    bool bFixa = false;
    QString NomeVista;
    GridLayoutHost *myGrelha = nullptr;
    DataBoundList *myObj = nullptr;
    bool ChangeSYS() const;
    void setChangeSYS(bool v);

    void Form_Load();
    void Botao_Click(int index);
    bool GravaVista(bool nova);
    void ActualizaListaVistas();

    QLineEdit *txtVista() const { return m_nome; }
    // The letters keyboard the view's name is typed on; hidden while the name is fixed.
    MVTecladoIncCtrl *Teclado() const { return m_teclado; }
    QCheckBox *ChkVistaSYS() const { return m_sys; }
    TouchButton *BotaoN(int i) const { return m_botoes[i]; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString NomeTabelaLayout() const { return QStringLiteral("Layout"); }
    void fecha();
    // How many views of the form the owner has of his own (the system's not counted); on a
    // failure to read them, `listadas` (what the combo lists).
    int VistasProprias(int listadas) const;

    qint32 m_idForm = 0;
    qint32 m_idVista = 0;
    QLineEdit *m_nome;
    MVTecladoIncCtrl *m_teclado;
    QCheckBox *m_sys;
    TouchButton *m_botoes[4] = {};
    std::unique_ptr<Connection> m_cn;
    bool m_carregado = false;
};
