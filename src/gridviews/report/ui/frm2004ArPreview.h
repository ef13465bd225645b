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
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class TouchButton;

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

// The modal window that shows a run-time report: a bar of touch keys with the zoom list and
// the page box "n de N", the contents pane, printing, the choice of printer and copies on the
// touch print dialog (SETUP) and export. Every key is a touch key of 9 mm or more; the bar
// takes two rows where one is too narrow for it, so that no key hides behind another.
//
// The caller creates the window, hands the report to RunReport (the report must outlive
// the window) and shows it modally. Its one message is the printer's: a print whose printer
// could not start says so. User-interface thread only.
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
    QWidget *Toolbar1() const { return m_toolbar; }
    QWidget *StBarView() const { return m_status; }
    QList<QLabel *> PaineisEstado() const { return m_paineis; }
    // The key of a button key ("CONTEUDOS", "NEXTPAGE", "EXPORT", ...); null when none.
    TouchButton *Botao(const QString &chave) const;
    // The choices of "EXPORT", which its key opens.
    QMenu *MenuExportar() const { return m_menuExportar; }
    // Whether the bar takes one row at the window's width.
    bool BarraNumaLinha() const { return m_barraUmaLinha; }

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
    void PedePagina();
    void ImprimirDocumento();
    void Redimensionar(bool centrar);
    void AjustaBarra();
    void CarregaImagensBarra();
    void DocumentoCompleto();
    void ArrumaBarra();
    void ArrumaEstado();

    report::ReportViewer *m_arv = nullptr;
    report::Report *m_relatorio = nullptr;
    QWidget *m_toolbar = nullptr;
    QHBoxLayout *m_linhas[2] = {};
    QList<QWidget *> m_itens; // the bar's keys and boxes, in their order
    bool m_barraArrumada = false;
    bool m_barraUmaLinha = true;
    QComboBox *m_listZoom = nullptr;
    QLineEdit *m_numPag = nullptr;
    QLineEdit *m_pagDe = nullptr;
    QLineEdit *m_maxPag = nullptr;
    QMenu *m_menuExportar = nullptr;
    QWidget *m_status = nullptr;
    QGridLayout *m_estado = nullptr;
    QList<QLabel *> m_paineis;
    QWidget *m_numPagPlaceholder = nullptr;
    ImageList ImageList1;
    std::optional<Ampulheta> m_ampulheta;
};
