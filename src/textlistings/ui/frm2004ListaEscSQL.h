#pragma once

#include <QDialog>

#include <memory>

class Connection;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QStackedWidget;
class QTableWidget;
class QTabWidget;
class MVTecladoIncCtrl;
class TouchButton;
class TouchSpinBox;
class cls2004ListaProp;

// "Editor de Comandos SQL": edits the script of a listing properties object, inserts
// templates, tries free SELECT statements against the database (never changing it: read-only
// transaction, always rolled back), guards the script with the listing password and exports
// the script as "#SL:" lines. The caller sets myLista, calls Carregar, shows it modally and
// reads bOk. User-interface thread only.
class frm2004ListaEscSQL : public QDialog
{
    Q_OBJECT

public:
    explicit frm2004ListaEscSQL(QWidget *parent = nullptr);
    ~frm2004ListaEscSQL() override;

    cls2004ListaProp *myLista = nullptr;
    bool bOk = false;
    // The connection string of the editor's connection (TextoLigacao by default).
    QString Ligacao;

    void Carregar();
    // Botao(0) "Confirmar" and Botao(1) "Abandonar" of the password area; btSenha.
    void Botao_Click(int indice);
    void btSenha_Click();
    void InserirTexto(const QString &texto);
    void InserirComando(int botao);
    void ExecutarSQL();
    bool CarregarTabelas();
    void CarregarCampos();
    void RedefinirLigacao();
    QString EditarFicheiroTemp();
    void OK();
    void Cancelar();

    QPlainTextEdit *TxtCmd() const { return m_txtCmd; }
    QPlainTextEdit *TxtSQL() const { return m_txtSQL; }
    QTableWidget *Grelha() const { return m_grelha; }
    QLineEdit *txtSenha() const { return m_txtSenha; }
    QLineEdit *txtConf() const { return m_txtConf; }
    bool EmEdicao() const;
    QComboBox *ListaCmds(int i) const { return m_listaCmds[i]; }
    QComboBox *ListaTabelas() const { return m_listaTabelas; }

    // The template lists.
    static QStringList ComandosSQL();
    static QStringList ElementosSQL();

    // The letters keyboard a touch on a text brings up.
    MVTecladoIncCtrl *Teclado() const { return m_teclado; }

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void MostrarEdicao();
    void MostrarSenha(bool confirmacao);

    std::unique_ptr<Connection> m_cn;
    int m_nTentativas = 0;
    bool m_bAlterado = false;
    bool m_bFechar = false;
    int m_tempo = 120;
    QStackedWidget *m_pilha = nullptr;
    QTabWidget *m_tabs = nullptr;
    QPlainTextEdit *m_txtCmd = nullptr;
    QPlainTextEdit *m_txtSQL = nullptr;
    QTableWidget *m_grelha = nullptr;
    QComboBox *m_listaCmds[2] = {};
    QComboBox *m_listaTabelas = nullptr;
    QListWidget *m_listaCampos = nullptr;
    TouchSpinBox *m_numSeg = nullptr;
    QLineEdit *m_txtSenha = nullptr;
    QLineEdit *m_txtConf = nullptr;
    QWidget *m_lblConf = nullptr;
    MVTecladoIncCtrl *m_teclado = nullptr;
};
