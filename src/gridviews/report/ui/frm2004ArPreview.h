#pragma once

#include "base/ui/Ampulheta.h"
#include "platform/ui/ImageList.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QStatusBar;
class QToolBar;
class QToolButton;
class QAction;

namespace report {
class Report;
class ReportViewer;
} // namespace report

// What the preview hands the export dialog: the viewer whose pages are exported and the
// export's presets.
struct PedidoExportacao
{
    report::ReportViewer *Folhas = nullptr;
    bool Directo = false;
    QString MailAdress;
    QString NomeFicheiro;
    qint32 DocID = 0;
    qint32 PagActual = 0;
    QString TipoExport; // "EXCEL", "RTF", "PDF", "HTML", "TXT", "TXT2"
    QWidget *Dono = nullptr;
};

// The modal window that shows a run-time report: toolbar, zoom list, page box "n de N",
// contents pane, printing, the choice of printer and copies on the touch print dialog (SETUP)
// and export. Touch-sized.
//
// The caller creates the window, hands the report to RunReport (the report must outlive
// the window) and shows it modally. Nothing here shows a message. User-interface thread only.
class frm2004ArPreview : public QDialog
{
    Q_OBJECT
public:
    explicit frm2004ArPreview(QWidget *parent = nullptr);
    ~frm2004ArPreview() override;

    bool UsoMail = false;
    QString MailAdress;
    QString Ficheiro;
    qint32 DocID = 0;
    bool WritePDF = false;
    QString FilePDF;

    // Runs the report into the viewer, opens at page width and takes the report's caption.
    void RunReport(report::Report *relatorio);

    // The export dialog's stand-in until the export dialog of the text listings is installed:
    // the default asks for a file through the prompter and writes the pages in the kind.
    using Exportador = std::function<void(const PedidoExportacao &)>;
    static void DefineExportador(Exportador exportador);
    static void ExportacaoPorOmissao(const PedidoExportacao &pedido);

    // The zoom that a typed or chosen zoom-list text asks for (-1 page width, -2 whole page).
    static int ZoomDoTexto(const QString &texto);
    // The page number (from 1) that a typed page-box text goes to, given the page count shown.
    static int PaginaDoTexto(const QString &texto, const QString &maxPag);
    // The glyph name of each toolbar button, by its key.
    static QList<QPair<QString, QString>> FigurasBarra();

    // Controls, for tests.
    report::ReportViewer *arv() const { return m_arv; }
    QComboBox *ListZoom() const { return m_listZoom; }
    QLineEdit *NumPag() const { return m_numPag; }
    QLineEdit *MaxPag() const { return m_maxPag; }
    QToolBar *Toolbar1() const { return m_toolbar; }
    QStatusBar *StBarView() const { return m_status; }
    // The toolbar action of a button key ("CONTEUDOS", "NEXTPAGE", ...); null when none.
    QAction *Botao(const QString &chave) const;

    void AbrirExportacao(const QString &tipo, bool directo);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Toolbar1_ButtonClick(const QString &chave);
    void ZoomDaLista();
    void AplicaZoomTexto();
    void MostraPagina();
    void ValidaNumPag();
    void ImprimirDocumento();
    void Redimensionar(bool centrar);
    void AjustaBarra();
    void CarregaImagensBarra();
    void DocumentoCompleto();

    report::ReportViewer *m_arv = nullptr;
    report::Report *m_relatorio = nullptr;
    QToolBar *m_toolbar = nullptr;
    QComboBox *m_listZoom = nullptr;
    QLineEdit *m_numPag = nullptr;
    QLineEdit *m_pagDe = nullptr;
    QLineEdit *m_maxPag = nullptr;
    QStatusBar *m_status = nullptr;
    QAction *m_zoomPlaceholder = nullptr;
    QWidget *m_numPagPlaceholder = nullptr;
    ImageList ImageList1;
    std::optional<Ampulheta> m_ampulheta;
};
