#pragma once

#include "textlistings/ModeloEditorMapas.h"

#include <QDialog>

#include <array>

class Connection;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTabWidget;
class MVTecladoIncCtrl;
class TouchButton;

// "Editor de Relatorios": edits one text listing file (information, SQL script, header,
// detail and footer lines for three group levels, totals) and the printer control file that
// goes with it. The file format lives in ModeloEditorMapas; this window binds its controls to
// it. Opened by the access screen (F5) for supervisors and holders of right 444.
// User-interface thread only.
class frm2004EditorMapas : public QDialog
{
    Q_OBJECT

public:
    explicit frm2004EditorMapas(QWidget *parent = nullptr);

    // The access screen's F5: the editor over the main window's work area (`dono` when there
    // is no main window), with the caller's connection, modally; Master false.
    static void Mostra(QWidget *dono, Connection *ligacao);

    bool Master = false;
    Connection *AdoCn = nullptr;
    // The connection string of the column list's connection (TextoLigacao by default).
    QString Ligacao;

    void LimparRelatorio();
    void NovoRelatorio();
    void AbrirRelatorio();
    void ProcurarRelatorio();
    bool GuardarRelatorio(bool GuardarComo);
    void FecharEditor();
    void ColocarCampo(QPlainTextEdit *area, bool total, const QString &token);
    void CarregarCamposSQL();
    bool LerFicheiro(const QString &caminho);
    bool GravarFicheiro(const QString &caminho);
    void AdicionarTotal();
    void ApagarTotal(int nivel);
    void EditarSQL();
    void EscolherImpressora();

    // The areas as a model, and back.
    ModeloEditorMapas Modelo() const;
    void MostrarModelo(const ModeloEditorMapas &m);

    bool bNovo() const { return m_bNovo; }
    bool bAlterado() const { return m_bAlterado; }
    QString FicheiroActual() const { return m_ficheiroActual; }
    QPlainTextEdit *EditCab(int i) const { return m_editCab[size_t(i)]; }
    QPlainTextEdit *EditLinha(int i) const { return m_editLinha[size_t(i)]; }
    QPlainTextEdit *EditRoda(int i) const { return m_editRoda[size_t(i)]; }
    QListWidget *EditTot(int i) const { return m_editTot[size_t(i)]; }
    QListWidget *ListCampo() const { return m_listCampo; }
    QLineEdit *Ecrcampo() const { return m_ecrCampo; }
    QTabWidget *ssTabCab() const { return m_tabCab; }
    QPlainTextEdit *EcrSQL() const { return m_ecrSQL; }
    QPlainTextEdit *EditImpressora() const { return m_editImpressora; }
    QLabel *Status() const { return m_status; }

    // The letters keyboard a touch on a text brings up.
    MVTecladoIncCtrl *Teclado() const { return m_teclado; }

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void MarcarAlterado();
    // Unsaved changes: asks whether to save them; false when the operator cancels (or the
    // save is cancelled).
    bool PodeDeixar();
    QPlainTextEdit *area(QWidget *pai);

    std::array<QPlainTextEdit *, 4> m_editCab {}, m_editLinha {}, m_editRoda {};
    std::array<QListWidget *, 4> m_editTot {};
    std::array<QComboBox *, 4> m_ecrGrupo {};
    std::array<QLineEdit *, 5> m_ecrtxt {};
    QCheckBox *m_ecrFlag = nullptr;
    QLineEdit *m_ecrImp = nullptr;
    QPlainTextEdit *m_ecrSQL = nullptr;
    QPlainTextEdit *m_editImpressora = nullptr;
    QListWidget *m_listCampo = nullptr;
    QLineEdit *m_ecrCampo = nullptr;
    QTabWidget *m_tabCab = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_ficheiro = nullptr;
    QPlainTextEdit *m_areaActiva = nullptr;
    ModeloEditorMapas m_lido; // entries without a control, carried to the next save
    QString m_ficheiroActual;
    bool m_bNovo = true;
    bool m_bAlterado = false;
    bool m_aCarregar = false;
    MVTecladoIncCtrl *m_teclado = nullptr;
};
