#pragma once

#include "gridviews/cls2004ViewGrelha.h"

#include <QDialog>

#include <memory>

class Cls07Email;
class Connection;
class DataCombo;
class GridView;
class QCheckBox;
class QComboBox;
class QFrame;
class QListWidget;
class Recordset;
class TouchButton;

// "Lista de Endereços": builds the To, Cc and Bcc recipients of a message from the stored
// address lists (table ListaMail), each loaded into a grid whose views are stored under
// screen 30010 and owner "EMAIL". The caller sets EmailAdress, calls Form_Load, shows it
// modally and reads EmailAdress->Ok. Messages go through the prompter. User-interface thread.
class frm07EMailAdress : public QDialog
{
    Q_OBJECT
public:
    explicit frm07EMailAdress(QWidget *parent = nullptr);
    ~frm07EMailAdress() override;

    Cls07Email *EmailAdress = nullptr;
    static constexpr qint32 IdFormVistas = 30010;

    void Form_Load();
    void Listas_GotFocus();
    void Command1_Click();
    void CarregarListaEnderecos();
    void AbrirListaEnderecos(bool vista);
    void ActivarSeleccao(bool on);
    void ListaEnviar_GotFocus(int index);
    void btEnviar_Click(int index);
    void GridDados_DblClick();
    void ListaEnviar_KeyDown(int index, int key);
    void AdicionarSeleccao(int index);
    void AdicionarLinha(int index);
    void AdicionarEndereco(const QString &endereco, int index);
    void MoverLinha(int n);
    void GridDados_ColumnHeaderClick(int columnIndex);
    void cbViews_Change();
    void Botao_Click(int index);
    void TBar_ButtonClick(const QString &chave);

    // For tests.
    QComboBox *Listas() const { return m_listas; }
    GridView *GridDados() const { return m_grid; }
    QListWidget *ListaEnviar(int i) const { return m_enviar[i]; }
    QCheckBox *ChkTodos() const { return m_todos; }
    TouchButton *Command1() const { return m_command1; }
    TouchButton *Barra(const QString &chave) const;
    int Alvo() const { return m_alvo; }
    cls2004ViewGrelha &Vistas() { return m_vistas; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void MostraLinhas(const Recordset &linhas);

    std::unique_ptr<Connection> m_cn;
    cls2004ViewGrelha m_vistas;
    int m_alvo = 0;
    QComboBox *m_listas = nullptr;
    TouchButton *m_command1 = nullptr;
    QFrame *m_frBase = nullptr;
    GridView *m_grid = nullptr;
    QCheckBox *m_todos = nullptr;
    TouchButton *m_btEnviar[3] = {};
    QListWidget *m_enviar[3] = {};
    TouchButton *m_botao[2] = {};
    DataCombo *m_cbViews = nullptr;
    QList<TouchButton *> m_barra;
};
