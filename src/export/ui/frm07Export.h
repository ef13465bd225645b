#pragma once

#include "export/ExportacaoDocumento.h"
#include "mail/Cls07Email.h"

#include <QDialog>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QListWidget;
class QProgressBar;
class QRadioButton;
class TouchButton;
class TouchSpinBox;
namespace report {
class ReportViewer;
}

// "Exportar": writes the document of a preview to a spreadsheet, RTF, PDF, HTML or text
// file, whole, a page range or the current page, optionally compressed to ZIP and sent by
// e-mail. The caller sets the public members, calls Form_Load, shows it modally, reads Ok
// and deletes it. Questions and failures go through the prompter. User-interface thread.
class frm07Export : public QDialog
{
    Q_OBJECT
public:
    explicit frm07Export(QWidget *parent = nullptr);
    ~frm07Export() override;

    report::ReportViewer *Folhas = nullptr;
    QString TipoExport;
    QString NomeFicheiro;
    qint32 PagActual = 0;
    qint32 DocID = 0;
    bool Directo = false;
    QString MailAdress;
    bool Ok = false;

    // Opening: title and name by kind, the message emptied, the direct mode and a preset
    // name taken (a bare name, and the direct mode's, in the export folder). The mail program
    // is looked for when sending is chosen: by ticking "Enviar por E-Mail", or here in the
    // direct mode, which chooses it for the operator; a missing one is named, with what to
    // install, and the box stays clear (the direct mode's file is still written).
    void Form_Load();

    void BtFile_Click();
    void Botao_Click(int index);
    void OptPag_Click();
    void chkMail_Click();
    void OptVer_Click();
    void btAdress_Click();
    void BtGetFiles_Click();

    bool EscolherFicheiroExportacao(const QString &tipo);
    bool ExecutarExportacao();

    // The recipients list refilled from the message: "Para: " / "Cc: " / "Bcc: " at load,
    // "Para:" / "Cc:" / "Bcc:" after the address picker.
    void MostraDestinatarios(bool doPicker);

    // For tests and the caller.
    QString CaminhoExportacao() const { return m_exp.CaminhoExportacao; }
    QString NomeExportacao() const { return m_exp.NomeExportacao; }
    QString FicheiroEnviar() const { return m_exp.FicheiroEnviar; }
    Cls07Email &Mensagem() { return *m_mail; }
    QLabel *lblTitulo() const { return m_titulo; }
    QLabel *lblFile() const { return m_file; }
    TouchButton *Botao(int i) const { return m_botao[i]; }
    QRadioButton *OptPag(int i) const { return m_optPag[i]; }
    TouchSpinBox *PagInf() const { return m_pagInf; }
    TouchSpinBox *PagSup() const { return m_pagSup; }
    QCheckBox *chkMail() const { return m_chkMail; }
    QCheckBox *ChkZIP() const { return m_chkZip; }
    QListWidget *ListAdress() const { return m_listAdress; }
    QProgressBar *Barra() const { return m_barra; }
    QFrame *frMail() const { return m_frMail; }

    // Installs this screen as the export of the grid report preview and of the listing run
    // window, with the folders the administrator allows exports in (settings
    // "Export/AllowedFolders").
    static void Instalar();

private:
    // True when the desktop's mail program is there; else says so, with its package.
    bool ProgramaCorreioPresente();

    ExportacaoDocumento m_exp;
    std::unique_ptr<Cls07Email> m_mail;
    bool m_activado = false;

    QLabel *m_titulo = nullptr;
    TouchButton *m_btFile = nullptr;
    QLabel *m_file = nullptr;
    QRadioButton *m_optPag[3] = {};
    QButtonGroup *m_grupoPag = nullptr;
    TouchSpinBox *m_pagInf = nullptr;
    TouchSpinBox *m_pagSup = nullptr;
    QCheckBox *m_chkMail = nullptr;
    QFrame *m_frMail = nullptr;
    TouchButton *m_btAdress = nullptr;
    QRadioButton *m_optVer[2] = {};
    QFrame *m_frEnderecos = nullptr;
    QListWidget *m_listAdress = nullptr;
    QFrame *m_frAnexos = nullptr;
    QListWidget *m_listaAnexos = nullptr;
    TouchButton *m_btGetFiles = nullptr;
    QCheckBox *m_chkZip = nullptr;
    QProgressBar *m_barra = nullptr;
    TouchButton *m_botao[2] = {};

protected:
    void showEvent(QShowEvent *event) override;
};
