#include "frm2004ListaPreview.h"

#include "PainelFiltro.h"

#include "listings/FiltroListagem.h"

#include "base/MV2004RotinasBaseMensagens.h"
// The base routine ItemLista shares its name with the list prompt's item; both are meant.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#include "base/MV2004RotinasBase.h"
#pragma GCC diagnostic pop
#include "base/Prompter.h"
#include "base/ui/ImpressoraValida.h"
#include "platform/db/Connection.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportPainter.h"
#include "platform/report/ui/ReportViewer.h"
#include "platform/system/Clock.h"
#include "platform/system/Printers.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPageLayout>
#include <QPrinter>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using report::ReportViewer;

namespace {

std::function<bool(const report::ReportDocument &, const QString &)> &Impressao()
{
    static std::function<bool(const report::ReportDocument &, const QString &)> imprime =
        [](const report::ReportDocument &doc, const QString &impressora) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setPrinterName(impressora);
            printer.setFullPage(true);
            const QPageSize tamanho(doc.paperSize / 20.0, QPageSize::Point, QString(), QPageSize::ExactMatch);
            printer.setPageLayout(QPageLayout(tamanho, QPageLayout::Portrait, QMarginsF()));
            return printer.isValid() && report::PaintPages(printer, doc, 0, -1);
        };
    return imprime;
}

const char *const Zooms[] = {"800 %", "400 %", "200 %", "100 %",       "75 %",
                             "50 %",  "25 %",  "10 %",  "Pag.Inteira", "Larg.Página"};
const int ZoomValores[] = {
    800, 400, 200, 100, 75, 50, 25, 10, ReportViewer::ZoomWholePage, ReportViewer::ZoomPageWidth};

// Runs a handler's work; an error shows the error box with the handler's text.
template<typename F>
void Guardado(const QString &contexto, F &&f)
{
    try {
        f();
    } catch (...) {
        try {
            MostraErro(contexto, 0);
        } catch (...) {
        }
    }
}

} // namespace

void frm2004ListaPreview::DefineImpressao(std::function<bool(const report::ReportDocument &, const QString &)> imprime)
{
    Impressao() = std::move(imprime);
}

frm2004ListaPreview::frm2004ListaPreview(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Listagem"));
    resize(Twips::ToPixels(QSizeF(10200, 6700)));
    QFont letra = font();
    letra.setPointSizeF(Twips::FontPoints(9));
    setFont(letra);
    const QSize botao = Twips::ToPixels(QSizeF(1335, 660));

    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    m_paginas = new QStackedWidget(this);
    raiz->addWidget(m_paginas);

    // The prompt mode.
    m_frVer = new QWidget;
    auto *ver = new QVBoxLayout(m_frVer);
    ver->setContentsMargins(0, 0, 0, 0);
    m_frMapa = new QWidget;
    auto *mapa = new QVBoxLayout(m_frMapa);
    mapa->setContentsMargins(0, 0, 0, 0);
    m_lblTitulo = new QLabel;
    QFont titulo = letra;
    titulo.setBold(true);
    titulo.setPointSizeF(Twips::FontPoints(12));
    m_lblTitulo->setFont(titulo);
    m_lblTitulo->setWordWrap(true);
    mapa->addWidget(m_lblTitulo);
    m_frFiltro = new QWidget;
    new QVBoxLayout(m_frFiltro);
    m_frFiltro->layout()->setContentsMargins(0, 0, 0, 0);
    mapa->addWidget(m_frFiltro, 1);
    m_lblMsg = new QLabel;
    m_lblMsg->setFont(titulo);
    m_lblMsg->setStyleSheet(QStringLiteral("color: #C00000"));
    m_lblMsg->hide();
    mapa->addWidget(m_lblMsg);

    auto *info = new QHBoxLayout;
    info->addWidget(new QLabel(QStringLiteral("Impressora:")));
    m_listaPrinters = new QComboBox;
    m_listaPrinters->setMinimumHeight(botao.height());
    info->addWidget(m_listaPrinters, 1);
    info->addWidget(new QLabel(QStringLiteral("Emissão:")));
    m_dtEmi = new QDateEdit;
    m_dtEmi->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_dtEmi->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_dtEmi->setMinimumSize(Twips::ToPixels(QSizeF(1500, 660)));
    info->addWidget(m_dtEmi);
    info->addWidget(new QLabel(QStringLiteral("Ligação (s):")));
    m_tmpCn = new QLineEdit(QStringLiteral("30"));
    m_tmpCn->setMinimumSize(Twips::ToPixels(QSizeF(800, 660)));
    m_tmpCn->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    info->addWidget(m_tmpCn);
    mapa->addLayout(info);
    ver->addWidget(m_frMapa, 1);

    m_barra = new QProgressBar;
    m_barra->hide();
    ver->addWidget(m_barra);

    auto *botoes = new QHBoxLayout;
    const char *const legendas[] = {"VISUALIZAR", "IMPRIMIR", "SAIR", "◄", "►", "▲", "▼"};
    for (int i = 0; i < 7; ++i) {
        auto *b = new TouchButton(QString::fromUtf8(legendas[i]));
        b->setMinimumSize(i >= 3 ? Twips::ToPixels(QSizeF(660, 660)) : botao);
        b->setObjectName(QStringLiteral("Botao%1").arg(i));
        connect(b, &TouchButton::clicked, this, [this, i] { Botao_Click(i); });
        m_botoes.append(b);
    }
    for (int i : {3, 4, 5, 6, 0, 1, 2}) {
        botoes->addWidget(m_botoes.at(i));
        if (i == 6)
            botoes->addStretch(1);
    }
    ver->addLayout(botoes);
    m_paginas->addWidget(m_frVer);

    // The viewer mode.
    auto *visor = new QWidget;
    auto *v = new QVBoxLayout(visor);
    v->setContentsMargins(0, 0, 0, 0);
    m_toolbar1 = new QWidget;
    auto *barra = new QHBoxLayout(m_toolbar1);
    barra->setContentsMargins(0, 0, 0, 0);
    m_filtrar = new TouchButton(QStringLiteral("FILTRAR"));
    m_filtrar->setMinimumSize(botao);
    connect(m_filtrar, &TouchButton::clicked, this, [this] { Botao_Click(8); });
    barra->addWidget(m_filtrar);
    m_listZoom = new QComboBox;
    m_listZoom->setMinimumSize(Twips::ToPixels(QSizeF(1500, 660)));
    for (const char *z : Zooms)
        m_listZoom->addItem(QString::fromUtf8(z));
    barra->addWidget(m_listZoom);
    auto *anterior = new TouchButton(QStringLiteral("◄"));
    auto *seguinte = new TouchButton(QStringLiteral("►"));
    anterior->setMinimumSize(Twips::ToPixels(QSizeF(660, 660)));
    seguinte->setMinimumSize(Twips::ToPixels(QSizeF(660, 660)));
    m_numPag = new QLabel(QStringLiteral("1 / <Ler>"));
    barra->addWidget(anterior);
    barra->addWidget(m_numPag);
    barra->addWidget(seguinte);
    barra->addStretch(1);
    auto *imprimir = new TouchButton(QStringLiteral("IMPRIMIR"));
    auto *exportar = new TouchButton(QStringLiteral("EXPORTAR"));
    auto *sair = new TouchButton(QStringLiteral("SAIR"));
    for (TouchButton *b : {imprimir, exportar, sair}) {
        b->setMinimumSize(botao);
        barra->addWidget(b);
    }
    v->addWidget(m_toolbar1);
    m_arv = new ReportViewer;
    v->addWidget(m_arv, 1);
    m_paginas->addWidget(visor);

    connect(m_listZoom, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0 && i < int(std::size(ZoomValores)))
            m_arv->SetZoom(ZoomValores[i]);
    });
    connect(anterior, &TouchButton::clicked, this, [this] { m_arv->SetCurrentPage(m_arv->CurrentPage() - 1); });
    connect(seguinte, &TouchButton::clicked, this, [this] { m_arv->SetCurrentPage(m_arv->CurrentPage() + 1); });
    connect(m_arv, &ReportViewer::pageChanged, this,
            [this](int p) { m_numPag->setText(QStringLiteral("%1 / %2").arg(p + 1).arg(m_arv->PageCount())); });
    connect(m_arv, &ReportViewer::documentComplete, this, [this] {
        m_numPag->setText(QStringLiteral("%1 / %2").arg(m_arv->CurrentPage() + 1).arg(m_arv->PageCount()));
        QApplication::restoreOverrideCursor();
    });
    connect(imprimir, &TouchButton::clicked, this, [this] { Botao_Click(1); });
    connect(sair, &TouchButton::clicked, this, [this] { Botao_Click(2); });
    auto *menu = new QMenu(this);
    menu->addAction(QStringLiteral("Exportar para PDF"), this, [this] { ExportarPDF(); });
    menu->addAction(QStringLiteral("Exportar para Excel"), this, [this] { ExportarExcel(); });
    menu->addAction(QStringLiteral("Exportar para RTF"), this, [this] { ExportarRTF(); });
    menu->addAction(QStringLiteral("Exportar para HTML"), this, [this] { ExportarHTML(); });
    menu->addAction(QStringLiteral("Exportar para TXT"), this, [this] { ExportarTexto(1); });
    connect(exportar, &TouchButton::clicked, this,
            [menu, exportar] { menu->popup(exportar->mapToGlobal(QPoint(0, exportar->height()))); });
}

frm2004ListaPreview::~frm2004ListaPreview()
{
    fechar();
}

TouchButton *frm2004ListaPreview::BotaoAcao(int indice) const
{
    return m_botoes.value(indice);
}

bool frm2004ListaPreview::ModoVisualizador() const
{
    return m_paginas->currentIndex() == 1;
}

void frm2004ListaPreview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Form_Load();
}

void frm2004ListaPreview::InicializarEcra()
{
    if (!AdoCn) {
        m_propria = std::make_unique<Connection>(TextoLigacao);
        AdoCn = m_propria.get();
        m_ligacaoPropria = true;
    }
    m_passador = std::make_unique<cls2004ListaFazSQL>(Contexto);
    m_passador->setMeuNome(QStringLiteral("PASSADOR"));
    m_passador->ListaParametros = &Parametros;
}

bool frm2004ListaPreview::CarregarListagem()
{
    QString erro;
    std::optional<ArmazemListagem> a = ArmazemListagem::DeTexto(ListagemLayout, &erro);
    if (!a)
        return false;
    m_armazem = std::move(*a);
    m_definicao = cls2004ListaProp(Contexto);
    if (!m_definicao.LoadDadosListagem(m_armazem))
        return false;
    m_lblTitulo->setText(m_definicao.Titulo);
    setWindowTitle(m_definicao.Titulo);
    return true;
}

void frm2004ListaPreview::Form_Load()
{
    if (m_carregada)
        return;
    m_carregada = true;
    const auto passo = [](auto &&f) { Guardado(QStringLiteral("FALHA A CARREGAR DADOS DA LISTAGEM"), f); };
    passo([&] {
        const Printers &p = Printers::Current();
        m_listaPrinters->clear();
        m_listaPrinters->addItems(p.Names());
        // A machine without printers still previews and exports.
        if (p.Names().isEmpty())
            return;
        const QString escolhida = ImpressoraValida(Impressora, p.Names(), p.Default());
        m_listaPrinters->setCurrentIndex(m_listaPrinters->findText(escolhida));
    });
    passo([&] { InicializarEcra(); });
    passo([&] { m_valida = CarregarListagem(); });
    m_filtro = std::make_unique<FiltroListagem>(Contexto, &Parametros);
    if (!m_valida) {
        VoltarFiltro();
        m_lblMsg->setText(QStringLiteral("LISTAGEM INVÁLIDA/NÃO RECONHECIDA/NÃO AUTORIZADA"));
        m_lblMsg->show();
        for (int i : {0, 1})
            m_botoes.at(i)->setEnabled(false);
        m_dtEmi->setEnabled(false);
        m_tmpCn->setEnabled(false);
    }
    m_dtEmi->setDate(Contexto.DataTrabalho.isValid() ? Contexto.DataTrabalho : Clock::Today());
    const bool automatico = m_valida && (m_definicao.AutoVer == 1 || (AutoVer && m_definicao.AutoVerDisable == 0));
    passo([&] {
        if (m_valida)
            m_filtro->CriarCamposFiltro(m_definicao.cmdSQL);
    });
    m_painel = new PainelFiltro(*m_filtro);
    m_frFiltro->layout()->addWidget(m_painel);
    m_painel->AcrescentarFoco(m_listaPrinters);
    m_painel->AcrescentarFoco(m_dtEmi);
    m_painel->AcrescentarFoco(m_tmpCn);
    const bool temPrompts = m_filtro->NumeroPrompts() > 0;
    for (int i : {1, 3, 4, 5, 6})
        m_botoes.at(i)->setEnabled(m_valida && temPrompts);
    if (automatico) {
        MostrarVisualizador();
        QTimer::singleShot(10, this, [this] { ExecutarAutomatico(); });
    }
}

void frm2004ListaPreview::Botao_Click(int indice)
{
    Guardado(QStringLiteral("FALHA AO EXECUTAR OPÇÃO"), [&] {
        DataGuardada(true, m_dtEmi->date());
        Dados.DataEmissao = m_dtEmi->date();
        switch (indice) {
        case 0: {
            if (!m_valida)
                return;
            m_frMapa->setEnabled(false);
            QString script = m_filtro->Script();
            m_sqlFinal = m_filtro->ConstruirSQLFinal(script, m_resumo);
            RunReport();
            m_frMapa->setEnabled(true);
            break;
        }
        case 1: {
            if (!m_valida)
                return;
            QString script = m_filtro->Script();
            m_sqlFinal = m_filtro->ConstruirSQLFinal(script, m_resumo);
            std::unique_ptr<ar2004ListaCfg> mapa = novoMapa();
            const report::ReportDocument doc = mapa->Run();
            if (!Impressao()(doc, m_listaPrinters->currentText()))
                MostraMensagem(QStringLiteral("Falha ao produzir o mapa ou listagem.\r(impressora %1 indisponível)")
                                   .arg(m_listaPrinters->currentText()),
                               QStringLiteral("Marovell"), 1, 0, this);
            break;
        }
        case 2: reject(); break;
        case 3: m_painel->FocoAnterior(); break;
        case 4: m_painel->FocoSeguinte(); break;
        case 5: m_painel->EnviarTecla(Qt::Key_Up); break;
        case 6: m_painel->EnviarTecla(Qt::Key_Down); break;
        case 8: VoltarFiltro(); break;
        default: break;
        }
    });
}

std::unique_ptr<ar2004ListaCfg> frm2004ListaPreview::novoMapa()
{
    auto mapa = std::make_unique<ar2004ListaCfg>();
    mapa->ConnAdo = AdoCn;
    mapa->GridCFG = &m_armazem;
    mapa->Propriedades = &m_definicao;
    mapa->FazCmdSQL = m_passador.get();
    mapa->SQLSource = m_sqlFinal;
    mapa->TituloMapa = m_definicao.Titulo;
    mapa->Parametros = m_resumo;
    mapa->TipoUso = 1;
    mapa->Progresso = this;
    mapa->Dados = Dados;
    mapa->OnError = [this](const QString &m) {
        MostraMensagem(QStringLiteral("Falha ao produzir o mapa ou listagem.\r(%1)").arg(m), QStringLiteral("Marovell"),
                       1, 0, this);
    };
    return mapa;
}

void frm2004ListaPreview::RunReport()
{
    Guardado(QStringLiteral("FALHA AO CONSTRUIR LISTAGEM"), [&] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_mapa = novoMapa();
        m_paginas->setCurrentIndex(1);
        report::ReportDocument doc = m_mapa->RunShowingPages([this](const report::ReportDocument &ate) {
            m_arv->ShowPages(ate);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        m_arv->SetDocument(std::move(doc));
        m_listZoom->setCurrentIndex(0);
        m_listZoom->setCurrentIndex(9);
        QApplication::restoreOverrideCursor();
    });
}

void frm2004ListaPreview::VoltarFiltro()
{
    m_paginas->setCurrentIndex(0);
    m_arv->SetDocument(report::ReportDocument());
    m_frMapa->setEnabled(true);
}

void frm2004ListaPreview::MostrarVisualizador()
{
    m_paginas->setCurrentIndex(1);
    // The automatic run cannot go back to prompts it never showed.
    m_filtrar->hide();
}

void frm2004ListaPreview::ExecutarAutomatico()
{
    Botao_Click(0);
}

void frm2004ListaPreview::OnOpenBarra(qint32 &maximo)
{
    m_barra->setRange(0, maximo > 0 ? maximo : 1);
    m_barra->setValue(0);
    m_barra->show();
    m_barra->repaint();
}

void frm2004ListaPreview::OnGoBarra(qint32 &passo)
{
    m_barra->setValue(std::min(m_barra->maximum(), m_barra->value() + passo));
}

void frm2004ListaPreview::OnCloseBarra()
{
    m_barra->hide();
}

namespace {
frm2004ListaPreview::Exportador exportadorListagem;
}

void frm2004ListaPreview::DefineExportador(Exportador exportador)
{
    exportadorListagem = std::move(exportador);
}

void frm2004ListaPreview::exportar(const QString &chave, const QString &titulo, const QString &filtro,
                                   const QString &extensao)
{
    Guardado(QStringLiteral("FALHA AO EXECUTAR OPÇÃO"), [&] {
        if (!m_arv->HasDocument() || m_arv->PageCount() == 0)
            return;
        if (exportadorListagem)
            return exportadorListagem(m_arv, chave, this);
        FileDialogRequest pedido;
        pedido.Save = true;
        pedido.Title = titulo;
        pedido.Filter = filtro;
        pedido.DefaultExtension = extensao;
        pedido.OverwritePrompt = true;
        pedido.Owner = this;
        const FileDialogAnswer r = Prompter::Current().AskFile(pedido);
        if (!r.Ok || r.Path.isEmpty())
            return;
        report::ExportKind tipo;
        report::ExportKindFromKey(chave, &tipo);
        QString erro;
        if (!report::ExportDocument(m_arv->Document(), tipo, r.Path, 0, -1, &erro))
            MostraMensagem(QStringLiteral("Não foi possível exportar a listagem.\r(%1)").arg(erro),
                           QStringLiteral("Marovell"), 1, 0, this);
    });
}

void frm2004ListaPreview::ExportarPDF()
{
    exportar(QStringLiteral("PDF"), QStringLiteral("Export to PDF"),
             QStringLiteral("Portable Document Format (*.PDF)| *.PDF"), QStringLiteral("*.PDF"));
}

void frm2004ListaPreview::ExportarExcel()
{
    // The spreadsheet library writes the current format, not the old .xls one.
    exportar(QStringLiteral("EXCEL"), QStringLiteral("Export to Excel"),
             QStringLiteral("Excel Format (*.xlsx)| *.xlsx"), QStringLiteral("*.xlsx"));
}

void frm2004ListaPreview::ExportarRTF()
{
    exportar(QStringLiteral("RTF"), QStringLiteral("Export to RTF"), QStringLiteral("Rich Text Format (*.RTF)| *.RTF"),
             QStringLiteral("*.RTF"));
}

void frm2004ListaPreview::ExportarHTML()
{
    exportar(QStringLiteral("HTML"), QStringLiteral("Export to HTML"),
             QStringLiteral("Hyper Text Mark-Up Language (*.HTM)| *.HTM"), QStringLiteral("*.HTM"));
}

void frm2004ListaPreview::ExportarTexto(qint16 tipo)
{
    exportar(tipo == 1 ? QStringLiteral("TXT") : QStringLiteral("TXT2"), QStringLiteral("Exportar para TXT"),
             QStringLiteral("Ficheiro de Texto(*.txt)| *.txt"), QStringLiteral("*.txt"));
}

void frm2004ListaPreview::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape: Botao_Click(2); return;
    case Qt::Key_F12:
        if (ModoVisualizador()) {
            if (m_filtrar->isVisible())
                VoltarFiltro();
        } else {
            Botao_Click(0);
        }
        return;
    case Qt::Key_F5:
        if (ModoVisualizador())
            Botao_Click(1);
        return;
    default: QDialog::keyPressEvent(event);
    }
}

void frm2004ListaPreview::done(int r)
{
    fechar();
    QDialog::done(r);
}

void frm2004ListaPreview::fechar()
{
    if (m_fechada)
        return;
    m_fechada = true;
    try {
        if (m_passador && AdoCn)
            m_passador->DropTables(*AdoCn);
    } catch (...) {
    }
    if (m_ligacaoPropria) {
        m_propria.reset();
        AdoCn = nullptr;
    }
}
