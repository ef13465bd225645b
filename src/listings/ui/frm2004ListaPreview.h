#pragma once

#include "listings/ArmazemListagem.h"
#include "listings/Cls2004ListaParSql.h"
#include "listings/ContextoListagem.h"
#include "listings/cls2004ListaProp.h"
#include "listings/report/ar2004ListaCfg.h"

#include "platform/report/ReportDocument.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

class Connection;
class FiltroListagem;
class PainelFiltro;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QStackedWidget;
class QGridLayout;
class QHBoxLayout;
class MVTecladoIncCtrl;
class frm2004ListaSobre;
namespace report {
class ReportViewer;
}
class TouchButton;

// The run window of a stored listing: the prompts of its script on the touch screen (or an
// immediate run), the preview with zoom and pages, the direct print on the chosen printer
// and the exports. The caller sets the public members, runs it modally and deletes it;
// closing drops the script's temporary tables on the connection and closes a connection
// the window opened itself. Every question goes through the Prompter; no exception leaves a
// handler. UI thread only.
class frm2004ListaPreview : public QDialog, private ProgressoComandos
{
    Q_OBJECT

public:
    explicit frm2004ListaPreview(QWidget *parent = nullptr);
    ~frm2004ListaPreview() override;

    // Set by the caller before the window is shown.
    qint32 NumeroListagem = 0;
    QString Impressora;
    Cls2004ListaParSql Parametros;
    bool AutoVer = false;
    QString ListagemLayout;
    // The caller's open connection; null makes the window open its own from `TextoLigacao`.
    Connection *AdoCn = nullptr;
    QString TextoLigacao;
    ContextoListagem Contexto;
    DadosImpressaoListagem Dados;

    // How a report is printed without the print dialog (the printer's name); tests replace it.
    static void DefineImpressao(std::function<bool(const report::ReportDocument &, const QString &)> imprime);

    // The load (once; showing the window calls it).
    void Form_Load();
    // The touch-button actions: 0 preview, 1 print, 2 close, 3/4 focus to the previous/next
    // entry of the focus order, 5 focus back to the current entry, 6/7 Up/Down into it,
    // 8 the help.
    void Botao_Click(int indice);
    // The prompt mode's tool bar: "VISUALIZAR", "PRINT", "HELP", "SAIR".
    void TBar_ButtonClick(const QString &chave);
    // The viewer's tool bar, by button key ("CONTEUDOS", "PRINT", "ZOOM-", "ZOOM+",
    // "FIRSTPAGE", "PREVIEWPAGE", "NEXTPAGE", "LASTPAGE", "LEFT", "UP", "DOWN", "RIGHT",
    // "TECLADO", "FILTRAR", "HELP", "SAIR"); a failure ends silently.
    void Toolbar1_ButtonClick(const QString &chave);
    // The context help of the window.
    void Ajuda();
    void RunReport();
    void VoltarFiltro();
    void MostrarVisualizador();
    void ExecutarAutomatico();
    void ExportarPDF();
    void ExportarExcel();
    void ExportarRTF();
    void ExportarHTML();
    void ExportarTexto(qint16 tipo);
    // The export screen installs itself here at start-up (kind key as "PDF", "EXCEL"...);
    // without one the window asks for a file and writes the whole listing.
    using Exportador = std::function<void(report::ReportViewer *folhas, const QString &tipo, QWidget *dono)>;
    static void DefineExportador(Exportador exportador);

    // The export menu's handler: "PDF", "EXCEL", "RTF", "HTML", "TXT" and "TXT2" (compared
    // exactly) call their export; any other key does nothing. The one way in to the exports.
    void MenuExportar(const QString &chave);

    // The definition display: the pictures of the definition (window icon, listing picture)
    // and the listing picture fitted into its frame.
    void CarregarImagens();
    void AjustarImagem();
    // The information box of the listing, filled as "+ Info ..." shows it; the caller owns it.
    std::unique_ptr<frm2004ListaSobre> NovoSobre();
    void btAbout_Click();
    // Shows or hides the on-screen keyboard (the tool bar's "TECLADO").
    void AlternarTeclado();
    // The letters keyboard of the prompts, typing into `campo`; put away by its ENTER or its
    // hide key.
    void MostrarTecladoFiltro(QLineEdit *campo);
    void EsconderTecladoFiltro();

    // For tests and callers.
    bool Valida() const { return m_valida; }
    bool ModoVisualizador() const;
    FiltroListagem *Filtro() const { return m_filtro.get(); }
    PainelFiltro *Painel() const { return m_painel; }
    report::ReportViewer *Visualizador() const { return m_arv; }
    QComboBox *ListaPrinters() const { return m_listaPrinters; }
    QComboBox *ListZoom() const { return m_listZoom; }
    QLineEdit *NumPag() const { return m_numPag; }
    QLabel *Mensagem() const { return m_lblMsg; }
    TouchButton *BotaoAcao(int indice) const;
    TouchButton *BotaoTBar(const QString &chave) const;
    TouchButton *BotaoToolbar1(const QString &chave) const;
    QWidget *BarraVisualizador() const { return m_toolbar1; }
    QWidget *BarraEstado() const { return m_stBarView; }
    QList<QLabel *> PaineisEstado() const { return m_paineis; }
    MVTecladoIncCtrl *Teclado() const { return m_teclado; }
    // The letters keyboard of the prompts, shown while a text prompt is typed into.
    MVTecladoIncCtrl *TecladoFiltro() const { return m_tecladoFiltro; }
    QLabel *ImagemListagem() const { return m_imgLis; }
    QLabel *FundoImagem() const { return m_lblFundoImg; }
    TouchButton *BotaoSobre() const { return m_btAbout; }
    QString TextoNumero() const;
    QString TextoVersao() const;
    QString TextoData() const;
    QString SQLFinal() const { return m_sqlFinal; }
    QString ResumoParametros() const { return m_resumo; }
    const cls2004ListaFazSQL &Processador() const { return *m_passador; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void done(int r) override;

private:
    void OnOpenBarra(qint32 &maximo) override;
    void OnGoBarra(qint32 &passo) override;
    void OnCloseBarra() override;
    void InicializarEcra();
    bool CarregarListagem();
    std::unique_ptr<ar2004ListaCfg> novoMapa();
    void exportar(const QString &chave, const QString &titulo, const QString &filtro);
    void fechar();
    void teclaVisualizador(int tecla);
    void arrumarEstado();
    void arrumarBarra();

    bool m_carregada = false;
    bool m_valida = false;
    bool m_ligacaoPropria = false;
    bool m_fechada = false;
    std::unique_ptr<Connection> m_propria;
    ArmazemListagem m_armazem;
    cls2004ListaProp m_definicao;
    std::unique_ptr<cls2004ListaFazSQL> m_passador;
    std::unique_ptr<FiltroListagem> m_filtro;
    std::unique_ptr<ar2004ListaCfg> m_mapa;
    QString m_sqlFinal;
    QString m_resumo;

    QStackedWidget *m_paginas = nullptr;
    QWidget *m_frVer = nullptr;
    QWidget *m_frMapa = nullptr;
    QLabel *m_lblTitulo = nullptr;
    QLabel *m_lblMsg = nullptr;
    PainelFiltro *m_painel = nullptr;
    QWidget *m_frFiltro = nullptr;
    QComboBox *m_listaPrinters = nullptr;
    QDateEdit *m_dtEmi = nullptr;
    QLineEdit *m_tmpCn = nullptr;
    QProgressBar *m_barra = nullptr;
    QList<TouchButton *> m_botoes;
    QWidget *m_tbar = nullptr;
    QWidget *m_toolbar1 = nullptr;
    QHBoxLayout *m_linhasBarra[2] = {};
    QList<QWidget *> m_itensBarra; // the viewer bar's buttons and boxes, in their order
    bool m_barraArrumada = false;
    bool m_barraUmaLinha = true;
    TouchButton *m_filtrar = nullptr;
    QComboBox *m_listZoom = nullptr;
    QLineEdit *m_numPag = nullptr;
    QLabel *m_maxPag = nullptr;
    report::ReportViewer *m_arv = nullptr;
    QWidget *m_stBarView = nullptr;
    QGridLayout *m_estado = nullptr;
    QList<QLabel *> m_paineis;
    MVTecladoIncCtrl *m_teclado = nullptr;
    MVTecladoIncCtrl *m_tecladoFiltro = nullptr;
    // The text prompt the letters keyboard types into.
    QPointer<QLineEdit> m_campoTexto;
    QWidget *m_frInfo = nullptr;
    QLabel *m_lblFundoImg = nullptr;
    QLabel *m_imgLis = nullptr;
    QLabel *m_lisNum = nullptr;
    QLabel *m_lisVer = nullptr;
    QLabel *m_lisData = nullptr;
    TouchButton *m_btAbout = nullptr;
    bool m_automatico = false;
};

// Where a listing picture of `picture` size goes in its `frame` (twips): scaled down by
// 1 - (picture - frame + 60) / (frame - 60) on the tighter axis, a scale of zero or below
// (a picture about twice the frame or larger) taken as 1, and placed 30 twips right of and
// below the centred position.
QRectF FitListingPicture(const QRectF &frame, const QSizeF &picture);

// The zoom a typed text asks for: every character that is not a digit read as a blank, the
// number in its first three characters; 10 or less, or above 800, gives 10.
int ZoomDigitado(const QString &texto);
// The page a typed page box asks for: the whole number it starts with; one below 1, above
// `maximo` or no number at all gives 1.
int PaginaPedida(const QString &texto, int maximo);
