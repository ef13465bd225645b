/*
 * Runs the order-list dialog. The constructor builds the grid's columns, the touch buttons, the
 * option pad and two timers, then hands the grid, the form id, and the load and exit callbacks to
 * PadraoListaUi, which owns the views combo and navigation. PintaEcra colours the screen from the
 * terminal configuration, AbreLigacao opens the screen's own connection, and AcabaCarregar starts
 * the views, buttons and refresh. Each load runs through CarregaLista under CarregaComReligacao,
 * and buttons and keys are dispatched inside GuardaHandler. Each way out ends in Sai, which clears
 * the remembered choice in CfgVorta and answers with a status.
 */
#include "ListaEncComum.h"

#include "CarregaComReligacao.h"
#include "PadraoListaUi.h"

#include "base/GuardaHandler.h"
#include "base/MV2004RotinasBase.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "base/MVGlobais.h"
#include "base/Prompter.h"
#include "config/cls2004UserTarvo.h"
#include "gridviews/TextoCelula.h"
#include "gridviews/report/ar2004Mapas.h"
#include "gridviews/report/ui/frm2004ArPreview.h"
#include "gridviews/ui/PreparaGrelha.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/DataCombo.h"
#include "platform/grid/GridView.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"
#include "screens/orders/ConsultaListaEnc.h"
#include "screens/orders/LayoutListaEnc.h"
#include "terminal/Principal.h"
#include "terminal/clsCfgVorta.h"
#include "touch/ui/MVFundoStar.h"
#include "touch/ui/frmMain.h"
#include "frmEncStatus.h"
#include "frmPeriodo.h"
#include "frmSelCLI.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace {

// Indexed by button index. Index 8 and index 12 carry the same tag, but Botao_Click dispatches by
// index, so the two buttons still run different actions.
const char *const Tags[ListaEncComum::NumBotoes] = {"PROCURAR", "VISTO", "SAIR",   "DOWN",  "UP",      "TOP",
                                                    "BOTTOM",   "VER",   "GOENC",  "GET",   "REFRESH", "EDITOR",
                                                    "GOENC",    "DATAE", "LISTAE", "FILTRO"};
// Empty captions belong to the arrow and icon buttons. Index 9 takes the caller's legendaEmLinha
// instead of its entry here.
const char *const Legendas[ListaEncComum::NumBotoes] = {"PROCURAR", "VISTO", "SAIR", "",        "",       "", "", "VER",
                                                        "IR PARA",  "",      "",     "ALTERAR", "ESTADO", "", "", ""};

// The bottom bar's items in the layout's order (frOpV first, then by Botao index).
const int IndicesBarra[] = {-1, 9, 1, 0, 8, 7, 2};

QColor Cor(qint32 ole)
{
    return OleColor::ToColor(ole);
}

// Sets both background and text colour. Auto-fill is switched on so that plain frames and labels
// actually paint the background colour.
void Pinta(QWidget *w, qint32 fundo, qint32 texto)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Cor(fundo));
    p.setColor(QPalette::WindowText, Cor(texto));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// A whole number of an order typed on the pad; 0 when it is none (fractions, beyond 32 bits).
qint32 NumeroEncomenda(const Currency &valor)
{
    // Examples: 42.0 gives 42, while 42.5, 0, a negative value, 3e9 and NaN all give 0.
    const double d = valor.toDouble();
    if (!std::isfinite(d) || d < 1 || d > 2147483647.0 || d != std::floor(d))
        return 0;
    return qint32(d);
}

} // namespace

// Any index outside 0..NumBotoes-1 gives an empty tag.
QString ListaEncComum::TagBotao(int index)
{
    return index >= 0 && index < NumBotoes ? QString::fromLatin1(Tags[index]) : QString();
}

// Each list type gets its own form id, with separate ranges for personalised and shared views. For
// example, tipo 2 gives 305106 when views are personalised and 305006 otherwise.
qint32 ListaEncComum::IdFormulario(qint16 tipo, bool personalizaVistas)
{
    return tipo + (personalizaVistas ? 305104 : 305004);
}

// Each entry is field key, caption, width and a number flag. A width of 0 makes the column hidden
// (IdDoc). Numero is numeric and is later shown zero-padded to six digits.
QList<ListaEncComum::Coluna> ListaEncComum::ColunasComuns()
{
    return {
        {"IdDoc", "", 0, true},
        {"MyState", "Estado", 1500, true},
        {"Designacao", "Documento", 2000},
        {"DataX", "Entrega", 1400},
        {"Semana", "Semana", 900},
        {"Cliente", "Cliente", 3200},
        {"ClienteFinal", "Cliente Final", 2400},
        {"Numero", "Nº", 900, true},
        {"DescWPrio", "Prioridade", 1500},
        {"DataEmissao", "Emissão", 1400},
    };
}

// `opcoes` must hold at least one caption, because the first option is checked at the end of
// construction. Button parents follow the bottom bar's layout: indices 0, 1, 2, 7, 8 and 9 sit in
// m_frBotoes, and the rest sit in m_frFicha.
ListaEncComum::ListaEncComum(QWidget *owner, const QString &titulo, const QList<Coluna> &colunas,
                             const QString &legendaEmLinha, const QStringList &opcoes)
    : LoopDialog(owner ? owner : frmMain::Instance(), Qt::Dialog | Qt::FramelessWindowHint)
    , m_frDados(new QFrame(this))
    , m_frFicha(new QFrame(m_frDados))
    , m_lblTitulo(new QLabel(m_frFicha))
    , m_lblMsg {new QLabel(m_frFicha), new QLabel(m_frFicha)}
    , m_grelha(new GridView(m_frFicha))
    , m_frBotoes(new QFrame(m_frFicha))
    , m_frOpV(new TouchButton(m_frBotoes))
    , m_estrela(new MVFundoStar(m_frFicha))
    , m_timerAct(new QTimer(this))
    , m_timer1(new QTimer(this))
{
    setWindowTitle(titulo);
    // On a large screen the client's name takes the room the columns leave.
    m_grelha->SetStretchColumn(QStringLiteral("Cliente"));
    m_lblTitulo->setText(QStringLiteral("Análise de Encomendas"));
    m_lblTitulo->setAlignment(Qt::AlignCenter);
    m_lblTitulo->setFrameShape(QFrame::Box);
    QFont letraTitulo = font();
    letraTitulo.setBold(true);
    letraTitulo.setPointSizeF(Twips::FontPoints(12));
    m_lblTitulo->setFont(letraTitulo);
    QFont msg = font();
    msg.setBold(true);
    msg.setPointSizeF(Twips::FontPoints(13.5));
    for (int i = 0; i < 2; ++i) {
        m_lblMsg[i]->setFont(msg);
        // The labels must receive mouse events, because PadraoListaUi hooks their right-click to
        // toggle the view tools (LigaEtiqueta below).
        m_lblMsg[i]->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    }
    m_lblMsg[1]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_grelha->setObjectName(QStringLiteral("GridEX1"));
    PreparaGrelha(*m_grelha);
    QFont letra = m_grelha->font();
    letra.setBold(true);
    m_grelha->setFont(letra);
    // The key serves as both the column key and the recordset field. A column is visible only when
    // its width is above 0. Numero is formatted as 000000, so 42 shows as 000042.
    auto coluna = [&](const char *key, const char *caption, double largura, GridDataType tipo) {
        GridColumnLayout &c = m_grelha->AddColumn(QString::fromLatin1(key), QString::fromUtf8(caption),
                                                  QString::fromLatin1(key), largura, tipo);
        c.visible = largura > 0;
        if (qstrcmp(key, "Numero") == 0)
            c.format = QStringLiteral("000000");
    };
    for (const Coluna &c : colunas)
        coluna(c.chave, c.legenda, c.largura, c.numero ? GridDataType::Number : GridDataType::Text);
    // These extra fields are added hidden, with width 0, Text type, and the field name as caption.
    for (const char *oculta : {"IdWPrio", "CodWPrio", "NumWPrio", "StatusOrdem", "DtEndOrdem", "Dias", "IdGlin",
                               "CodEntidade", "Atraso", "DiasMod", "Modificada", "VerCorLetra"})
        coluna(oculta, oculta, 0, GridDataType::Text);
    GridLayout l = m_grelha->CurrentLayout();
    l.rowHeight = 1000;
    l.headerHeight = 510;
    l.tag = QStringLiteral("LISTA DE DOCUMENTOS");
    m_grelha->ApplyLayout(l);
    m_grelha->MarkOwnLayout();
    // Styles are asked for while painting, long after the derived list is made.
    m_grelha->SetStyleHandler([this](int linha, GridTreeModel::RowStyle &estilo) {
        try {
            // Fields are looked up by name on every paint. A field the recordset lacks yields a
            // null value instead of an error, so EstiloLinha can still decide.
            const Recordset &r = m_grelha->Rows();
            estilo.row = EstiloLinha([&](const char *campo) {
                const int c = r.FieldIndex(QString::fromLatin1(campo));
                return c < 0 ? QVariant() : r.At(linha, c);
            });
        } catch (...) {
            // A row that cannot be read keeps the grid's style.
        }
    });

    for (int i = 0; i < NumBotoes; ++i) {
        auto *b = new TouchButton(i == 0 || i == 1 || i == 2 || i == 7 || i == 8 || i == 9 ? m_frBotoes : m_frFicha);
        b->setObjectName(QStringLiteral("Botao%1").arg(i));
        b->setTag(TagBotao(i));
        b->setCaption(i == 9 ? legendaEmLinha : QString::fromUtf8(Legendas[i]));
        b->setFocusPolicy(Qt::NoFocus);
        // The index is captured by value, so each button reports its own slot to Botao_Click.
        connect(b, &TouchButton::clicked, this, [this, i] { Botao_Click(i); });
        m_botao[size_t(i)] = b;
    }
    m_botao[9]->hide(); // "GET" shows with "EM LINHA" only, and never on the shipping list

    m_frOpV->setObjectName(QStringLiteral("frOpV"));
    m_frOpV->setFocusPolicy(Qt::NoFocus);
    auto *pad = new QHBoxLayout(m_frOpV);
    pad->setContentsMargins(Twips::ToPixels(60), Twips::ToPixels(90), Twips::ToPixels(60), Twips::ToPixels(90));
    pad->setSpacing(Twips::ToPixels(30));
    auto *grupo = new QButtonGroup(this);
    QFont letraOpcoes = font();
    letraOpcoes.setBold(true);
    letraOpcoes.setPointSizeF(Twips::FontPoints(8.25));
    for (int i = 0; i < opcoes.size(); ++i) {
        // Two lines where the caption has two words, so that it fits the pad's third.
        auto *o = new QPushButton(QString(opcoes[i]).replace(QLatin1Char(' '), QLatin1Char('\n')), m_frOpV);
        o->setAccessibleName(opcoes[i]);
        o->setStyleSheet(QStringLiteral("padding: 0px;"));
        o->setObjectName(QStringLiteral("OpV%1").arg(i));
        o->setCheckable(true);
        o->setFocusPolicy(Qt::NoFocus);
        o->setFont(letraOpcoes);
        o->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // The group id equals the option's index. QButtonGroup is exclusive by default, so only
        // one option stays checked.
        grupo->addButton(o, i);
        pad->addWidget(o);
        connect(o, &QPushButton::clicked, this, [this, i] { OpV_Click(i); });
        m_opv.append(o);
    }
    m_opv[0]->setChecked(true);

    m_estrela->hide();
    m_estrela->setMensagem(QStringLiteral("PROCESSAR DADOS"));

    // The refresh timer fires every minute, and ContadorRefresh turns those ticks into the
    // configured period. timer1 is a 50 ms single shot started at the end of each load to go back
    // to the remembered row.
    m_timerAct->setInterval(60000);
    m_timer1->setInterval(50);
    m_timer1->setSingleShot(true);
    connect(m_timerAct, &QTimer::timeout, this, &ListaEncComum::Timer_Act_Tick);
    connect(m_timer1, &QTimer::timeout, this, &ListaEncComum::Timer1_Tick);

    PadraoListaUi::Ecra e;
    e.ecra = this;
    e.barra = m_frFicha;
    e.grelha = m_grelha;
    e.idForm = IdFormulario(CfgVorta().Tipo(), CfgVorta().PersonalizaVistas());
    e.tipoPintura = 0;
    e.carregaLista = [this](bool aplicar) { CarregaLista(aplicar); };
    e.sair = [this] { Sair(); };
    // Both timers are handed to the shared pattern so it can pause them around its own dialogs.
    e.temporizadores = {m_timer1, m_timerAct};
    e.contexto = QStringLiteral("LISTA DE ENCOMENDAS");
    m_padrao = new PadraoListaUi(e);
    m_padrao->LigaEtiqueta(m_lblTitulo);
    m_padrao->LigaEtiqueta(m_lblMsg[0]);
    m_padrao->LigaEtiqueta(m_lblMsg[1]);
    // The screen starts at the layout's minimum size. Redimensionar grows the window back to that
    // size if it is ever made smaller.
    resize(Twips::ToPixels(QSizeF(LayoutListaEnc::MinLargura, LayoutListaEnc::MinAltura)));
}

ListaEncComum::~ListaEncComum()
{
    // Timers are stopped before the connection closes, so no tick can run a load on a closing
    // connection. A failure while closing is swallowed because the screen is going away
    // regardless.
    m_timerAct->stop();
    m_timer1->stop();
    try {
        if (m_cn)
            m_cn->Close();
    } catch (...) {
        // Closing is of no consequence.
    }
}

QWidget *ListaEncComum::Dono()
{
    // Dialogs are parented to the main window when one exists, otherwise to this screen.
    return frmMain::Instance() ? static_cast<QWidget *>(frmMain::Instance()) : this;
}

void ListaEncComum::PintaEcra()
{
    const clsCfgVorta &cfg = CfgVorta();
    // Resetting the tick count means a repaint also restarts the refresh period from zero.
    m_contador.Reinicia();
    for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(m_frDados),
                       static_cast<QWidget *>(m_frFicha), static_cast<QWidget *>(m_frBotoes)})
        Pinta(w, cfg.Cor(3), cfg.TextoCor(3));
    m_frOpV->setFaceColor(Cor(cfg.Cor(9)));
    for (QAbstractButton *o : m_opv) {
        QPalette p = o->palette();
        p.setColor(QPalette::Button, Cor(cfg.Cor(8)));
        p.setColor(QPalette::ButtonText, Cor(cfg.TextoCor(8)));
        o->setPalette(p);
    }
    Pinta(m_lblTitulo, cfg.Cor(3), cfg.TextoCor(3));
    Pinta(m_padrao->frVistas(), cfg.Cor(3), cfg.TextoCor(3));
    Pinta(m_padrao->frBotoesVistas(), cfg.Cor(3), cfg.TextoCor(3));
    for (QLabel *l : m_lblMsg) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Cor(cfg.TextoCor(3)));
        l->setPalette(p);
    }
    // One grid style per order state. The background comes from the style's configuration slot. A
    // style marked vermelho takes the fixed 0x0000FF foreground instead of its slot's text colour.
    for (const EstiloEnc &s : EstilosListaEnc()) {
        GridFormatStyle f;
        f.name = QString::fromLatin1(s.nome);
        f.backColor = cfg.Cor(s.slot);
        f.foreColor = s.vermelho ? qint32(0x0000FF) : cfg.TextoCor(s.slot);
        m_grelha->AddFormatStyle(f);
    }
    m_grelha->MarkOwnLayout();
    if (frmMain *m = frmMain::Instance())
        m->PosicionarForm(this);
}

void ListaEncComum::AcabaCarregar()
{
    const clsCfgVorta &cfg = CfgVorta();
    // The views start with the station code, which owns the station's views, and the last view
    // name remembered in the configuration.
    m_padrao->IniciaVistas(m_cn.get(), cfg.CODIGO(), cfg.LastVista());
    PreparaBotoes();
    // With a TempoRefresh of 0 or less, the refresh timer is never started.
    if (cfg.TempoRefresh() > 0)
        m_timerAct->start();
    Redimensionar();
}

void ListaEncComum::AbreLigacao()
{
    ::AbreLigacao(m_cn);
}

void ListaEncComum::PreparaBotoes()
{
    QList<TouchButton *> botoes(m_botao.begin(), m_botao.end());
    m_padrao->PreparaBotoes(botoes);
    const cls2004UserTarvo &u = UserTarvo();
    // The period button (13) follows the same right as the Emissão column in CarregaLista:
    // supervisor or right 456.
    m_botao[13]->setVisible(u.Supervisor() || u.StatusProp(456));
    m_padrao->frBotoesVistas()->hide();
    m_padrao->frVistas()->setVisible(CfgVorta().PersonalizaVistas());
}

void ListaEncComum::Redimensionar()
{
    LayoutListaEnc::Entrada e;
    // All geometry is worked out in twips by LayoutListaEnc and converted back to pixels. The
    // measured widths of the views combo, the view bar and the two message texts feed that
    // calculation.
    const QSizeF tamanho = Twips::FromPixels(size());
    e.largura = tamanho.width();
    e.altura = tamanho.height();
    e.impLista = CfgVorta().ImpLista();
    e.filtraLista = CfgVorta().FiltraLista();
    e.personalizaVistas = CfgVorta().PersonalizaVistas();
    e.larguraVistas = Twips::FromPixels(m_padrao->frVistas()->width());
    e.alturaVistas = Twips::FromPixels(m_padrao->frVistas()->height());
    e.larguraBarraVistas = Twips::FromPixels(m_padrao->frBotoesVistas()->width());
    e.alturaMsg = Twips::FromPixels(QFontMetrics(m_lblMsg[0]->font()).height() + 4);
    e.larguraTexto0 = LarguraTexto(m_lblMsg[0]);
    e.larguraTexto1 = LarguraTexto(m_lblMsg[1]);
    const LayoutListaEnc l = LayoutListaEnc::Calcula(e);
    const QSize minimo = Twips::ToPixels(QSizeF(LayoutListaEnc::MinLargura, LayoutListaEnc::MinAltura));
    // Below the minimum, the screen only grows. The resize raises resizeEvent, which calls this
    // method again at the new size, so nothing is placed on this pass.
    if (width() < minimo.width() || height() < minimo.height()) {
        resize(std::max(width(), minimo.width()), std::max(height(), minimo.height()));
        return; // the resize lays the screen out again
    }
    m_frDados->setGeometry(rect());
    m_frFicha->setGeometry(Twips::ToPixels(l.frFicha));
    m_lblTitulo->setGeometry(Twips::ToPixels(l.titulo));
    // The layout decides whether the optional buttons 10, 13, 14 and 15 have room; those without
    // room are hidden.
    for (int i : {10, 13, 14, 15}) {
        if (!l.visivel[size_t(i)])
            m_botao[size_t(i)]->hide();
        else
            m_botao[size_t(i)]->setGeometry(Twips::ToPixels(l.botao[size_t(i)]));
    }
    m_lblMsg[0]->setGeometry(Twips::ToPixels(l.msg[0]));
    m_lblMsg[1]->setGeometry(Twips::ToPixels(l.msg[1]));
    m_padrao->frVistas()->move(Twips::ToPixels(l.frVistas.topLeft()));
    m_padrao->frBotoesVistas()->move(Twips::ToPixels(l.frBotoesVistas.topLeft()));
    m_grelha->setGeometry(Twips::ToPixels(l.grelha));
    m_frBotoes->setGeometry(Twips::ToPixels(l.frBotoes));
    // l.barra follows the IndicesBarra order, where -1 stands for the option pad. l.barra must
    // therefore not hold more entries than IndicesBarra.
    for (size_t k = 0; k < l.barra.size(); ++k) {
        QWidget *w = IndicesBarra[k] < 0 ? static_cast<QWidget *>(m_frOpV) : m_botao[size_t(IndicesBarra[k])];
        w->setGeometry(Twips::ToPixels(l.barra[k]));
    }
    for (int i : {3, 4, 5, 6, 11, 12})
        m_botao[size_t(i)]->setGeometry(Twips::ToPixels(l.botao[size_t(i)]));
    AjustaBarra();
    // The busy star covers exactly the grid's area.
    m_estrela->setGeometry(m_grelha->geometry());
    // The title and the combo above the labels.
    m_lblMsg[0]->raise();
    m_lblMsg[1]->raise();
    m_padrao->frVistas()->raise();
    m_padrao->frBotoesVistas()->raise();
    for (int i : {10, 13, 14, 15})
        m_botao[size_t(i)]->raise();
}

void ListaEncComum::resizeEvent(QResizeEvent *event)
{
    LoopDialog::resizeEvent(event);
    // A minimised window's size is not laid out.
    if (!isMinimized())
        Redimensionar();
}

// Each action runs inside GuardaHandler under this screen's context, so an exception ends that
// click only. Index 9 (GET) has no case and does nothing here.
void ListaEncComum::Botao_Click(int index)
{
    GuardaHandler(QStringLiteral("LISTA DE ENCOMENDAS"), [&] {
        switch (index) {
        case 0: ApontaEncomenda(); break;
        case 1: SeleccionaEncomenda(); break;
        case 2: Sair(); break;
        case 3:
        case 4:
        case 5:
        case 6: m_padrao->Navega(TagBotao(index)); break;
        case 7: VisualizaEncomenda(); break;
        case 8: VaiParaEncomenda(); break;
        case 10: Actualizar(); break;
        case 11: MudaDadosEncomenda(); break;
        case 12: MostraStatusEncomenda(); break;
        case 13: EscolhePeriodo(); break;
        case 14: ImprimeLista(); break;
        case 15: FiltraCliente(); break;
        default: break;
        }
    });
}

void ListaEncComum::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape: GuardaHandler(QStringLiteral("LISTA DE ENCOMENDAS"), [this] { Sair(); }); return;
    case Qt::Key_F5: GuardaHandler(QStringLiteral("LISTA DE ENCOMENDAS"), [this] { Actualizar(); }); return;
    // F12 leaves the whole program (status -100) only with personalised views. Otherwise the key
    // is consumed without effect.
    case Qt::Key_F12:
        if (CfgVorta().PersonalizaVistas())
            SairPrograma();
        return;
    default: LoopDialog::keyPressEvent(event);
    }
}

void ListaEncComum::reject()
{
    // Esc reaches keyPressEvent; a close by other means leaves as SAIR does.
    Sair();
}

void ListaEncComum::Timer_Act_Tick()
{
    // The timer is stopped while the tick runs, so a refresh that opens a box cannot re-enter. For
    // example, with TempoRefresh 5 a reload happens on every fifth minute.
    m_timerAct->stop();
    // A failure leaves the refresh off for the rest of the screen's life.
    GuardaHandler(QStringLiteral("TIMER: DADOS"), [this] {
        if (m_contador.Tick(CfgVorta().TempoRefresh()))
            Actualizar();
        m_timerAct->start();
    });
}

void ListaEncComum::Timer1_Tick()
{
    m_timer1->stop();
    GuardaHandler(QStringLiteral("TIMER: LISTA DADOS"), [this] {
        // A row touched since the load is the operator's newer choice; only an untouched
        // list goes back to the remembered order.
        if (m_grelha->RowChosenByOperator())
            return;
        // Rows are 1-based. With no remembered document (DocID 0 or less), the list just stays on
        // its first row and focus is not moved.
        m_grelha->MoveFirst();
        const qint32 doc = CfgVorta().DocID();
        if (doc > 0) {
            for (int r = 1; r <= m_grelha->DataRowCount(); ++r) {
                if (m_grelha->ValueAt(r, QStringLiteral("IdDoc")).toLongLong() == doc) {
                    m_grelha->SetCurrentRow(r);
                    break;
                }
            }
            m_grelha->setFocus();
        }
    });
}

void ListaEncComum::CarregaLista(bool aplicarVista)
{
    // The layout is captured before the new recordset arrives. On a plain refresh, the operator's
    // arrangement can then be given back to an active view.
    const QString antes = m_grelha->LayoutString();
    m_lblTitulo->clear();
    m_lblMsg[0]->setText(TituloLista());
    m_lblMsg[1]->setText(CfgVorta().Titulo());
    Redimensionar(); // the texts share the title bar by their widths

    // The screens' one load rule; TERMINAR, and a server that stays away, leave as SAIR does.
    const FimCarga fim = CarregaComReligacao(
        QStringLiteral("FALHA AO CARREGAR LISTA DE ENCOMENDAS"),
        [&] {
            bool recusada = false;
            const Recordset r = ExecutaLista(m_sql, recusada);
            m_grelha->SetRecordset(r);
            m_grelha->SetSourceText(m_sql);
            // A rejected view filter is reported once per screen life, because the flag is never
            // cleared here.
            if (recusada && !m_vistaRecusadaDita) {
                m_vistaRecusadaDita = true;
                MostraMensagem(QStringLiteral("O filtro da vista não é válido; a lista é mostrada sem ele."),
                               QStringLiteral("Marovell"), 2, 0, this);
            }
        },
        // A try the operator asks for after any failure runs on a connection made anew.
        ReligacaoDe(
            m_cn, [this] { m_padrao->Vistas().Controlador().setAdoCn(m_cn.get()); }, true));
    // Both TERMINAR and an abandoned reconnect leave the screen.
    if (fim != FimCarga::Carregada) {
        Sair();
        return;
    }

    // After each load, the id column is hidden again without a caption, and the row height is
    // restored.
    GridLayout l = m_grelha->CurrentLayout();
    if (GridColumnLayout *c = l.ColumnByKey(QStringLiteral("IdDoc"))) {
        c->caption.clear();
        c->width = 0;
        c->visible = false;
    }
    AjustaColunasEstado(l);
    l.rowHeight = 1000;
    m_grelha->ApplyLayout(l);
    cls2004ViewGrelha &vista = m_padrao->Vistas().Controlador();
    // With an active view, a refresh (aplicarVista false) restores the pre-load layout, and
    // activating a view applies the view's own layout. Without a view, the controller takes the
    // grid's present layout and is kept inactive.
    if (vista.Activa()) {
        if (!aplicarVista)
            vista.setStringLayout(antes);
        vista.ConfiguraGrelha();
    } else {
        vista.setStringLayout(m_grelha->LayoutString());
        vista.setActiva(false);
    }
    // Operators who are neither supervisors nor holders of right 456 never see the issue date.
    if (!(UserTarvo().Supervisor() || UserTarvo().StatusProp(456))) {
        if (GridColumnLayout *c = m_grelha->ColumnByKey(QStringLiteral("DataEmissao"))) {
            c->visible = false;
            m_grelha->Refresh();
        }
    }
    // Fires 50 ms later, after the load's events, to return to the remembered document.
    m_timer1->start();
}

void ListaEncComum::Actualizar()
{
    CfgVorta().setGrupo(false);
    // The current row's id is remembered so Timer1_Tick selects it again after the reload. With no
    // current row, the empty value converts to 0 and no row is sought.
    CfgVorta().setDocID(qint32(ValorColuna(QStringLiteral("IdDoc")).toLongLong()));
    CarregaLista(false);
}

QVariant ListaEncComum::ValorColuna(const QString &nome) const
{
    // Every miss gives an empty string: no current row, a null value, or an unknown column. As a
    // result, toLongLong on the answer gives 0.
    try {
        if (m_grelha->CurrentRow() <= 0)
            return QString();
        const QVariant v = m_grelha->Value(nome);
        return v.isValid() && !v.isNull() ? v : QVariant(QString());
    } catch (...) {
        // No such column in the grid: an empty value.
        return QString();
    }
}

void ListaEncComum::Sair()
{
    Sai(0);
}

void ListaEncComum::SairPrograma()
{
    Sai(-100);
}

void ListaEncComum::Sai(qint16 statusSaida)
{
    clsCfgVorta &cfg = CfgVorta();
    // The remembered view, search and document are cleared before answering. DocID -1 marks that
    // nothing was chosen.
    cfg.setLastVista(QString());
    cfg.setLastPesquisa(QString());
    cfg.setLastTipoPesquisa(0);
    cfg.setDocID(-1);
    Fechar();
    Responde(statusSaida);
}

void ListaEncComum::Fechar()
{
    m_timerAct->stop();
    m_timer1->stop();
}

void ListaEncComum::MostraEstrela(bool visivel)
{
    m_estrela->setVisible(visivel);
    if (visivel) {
        m_estrela->raise();
        m_estrela->Refresh();
    } else {
        // Repainting at once clears the star's area without waiting for the event loop.
        repaint();
    }
}

qint32 ListaEncComum::PedeNumeroEncomenda()
{
    // -1 means the pad was cancelled or failed, and 0 means the typed value was not a whole
    // positive number. Callers therefore treat anything at or below 0 as no number.
    qint32 numero = -1;
    MostraEstrela(true);
    try {
        NumberRequest pedido;
        pedido.Titulo = QStringLiteral("Nº ENCOMENDA");
        pedido.UsoDecimal = false;
        pedido.ValorIN = QStringLiteral("0");
        const NumberAnswer resposta = Prompter::Current().AskNumber(pedido);
        if (resposta.Valido)
            numero = NumeroEncomenda(resposta.ValorOUT);
    } catch (...) {
        // The pad could not ask: no number, as a cancelled pad.
        numero = -1;
    }
    MostraEstrela(false);
    return numero;
}

void ListaEncComum::EscreveEscolha(qint32 id)
{
    clsCfgVorta &cfg = CfgVorta();
    cfg.setGrupo(false);
    cfg.setDocID(id);
    // The order number is padded to six digits, so 42 becomes "000042". The last view is kept only
    // when views are personalised.
    cfg.setDocNumero(
        QStringLiteral("%1").arg(ValorColuna(QStringLiteral("Numero")).toLongLong(), 6, 10, QLatin1Char('0')));
    cfg.setDocSemana(ValorColuna(QStringLiteral("Semana")).toString().trimmed());
    cfg.setDocCliente(ValorColuna(QStringLiteral("Cliente")).toString().trimmed());
    cfg.setDocClienteFinal(ValorColuna(QStringLiteral("ClienteFinal")).toString().trimmed());
    cfg.setDocEntrega(TextoCelula(ValorColuna(QStringLiteral("DataX")), QString()).trimmed());
    cfg.setLastVista(cfg.PersonalizaVistas() ? m_padrao->cbViews()->Text() : QString());
}

void ListaEncComum::ApontaEncomenda()
{
    // Only the refresh timer is paused. A reload while the pad is open would move the grid under
    // the search.
    PausaTemporizadores pausa({m_timerAct});
    GuardaHandler(QStringLiteral("APONTAR DA ENCOMENDA"), [&] {
        const qint32 numero = PedeNumeroEncomenda();
        if (numero <= 0)
            return;
        m_grelha->MoveFirst();
        // Search starts from the first row, so with no match the grid stays on row 1.
        for (int r = 1; r <= m_grelha->DataRowCount(); ++r) {
            if (m_grelha->ValueAt(r, QStringLiteral("Numero")).toLongLong() == numero) {
                m_grelha->SetCurrentRow(r);
                break;
            }
        }
    });
    // The star is hidden again even when the handler ends before PedeNumeroEncomenda hides it.
    MostraEstrela(false);
}

void ListaEncComum::MostraStatusEncomenda()
{
    PausaTemporizadores pausa({m_timerAct});
    // With no current row, the id converts to 0 and the message is shown instead of the dialog.
    const qint32 id = qint32(ValorColuna(QStringLiteral("IdDoc")).toLongLong());
    if (id <= 0) {
        MostraMensagem(QStringLiteral("Encomenda não seleccionada"), QStringLiteral("Marovell"), 1, 0, this);
        return;
    }
    frmEncStatus d(Dono());
    d.AdoCn = m_cn.get();
    d.DocID = id;
    ExecutaDialogo(d);
    m_grelha->setFocus();
}

QVariantList ListaEncComum::ParametrosListagem() const
{
    // SQLFiltro is non-const, hence the cast. An active view's filter is passed as " AND (filter
    // )", otherwise as an empty string. An invalid date converts to an empty string.
    const QString filtro = m_padrao->Vistas().Controlador().Activa()
        ? const_cast<ListaEncComum *>(this)->m_padrao->Vistas().SQLFiltro().trimmed()
        : QString();
    return {double(ValorColuna(QStringLiteral("IdDoc")).toLongLong()),
            CfgVorta().ID(),
            m_dataInferior.toString(QStringLiteral("yyyy-MM-dd")),
            m_dataSuperior.toString(QStringLiteral("yyyy-MM-dd")),
            m_tipoDt,
            filtro.isEmpty() ? QString() : QStringLiteral(" AND (") + filtro + QStringLiteral(" )"),
            m_sql};
}

bool ListaEncComum::ActivaListagem(qint32 numero)
{
    PedidoListagemEcra p;
    p.owner = this;
    p.adoCn = m_cn.get();
    p.numero = numero;
    p.parametros = ParametrosListagem();
    return ListagemEcra::Activa(p, Listagem());
}

void ListaEncComum::ImprimeLista()
{
    PausaTemporizadores pausa({m_timer1, m_timerAct});
    // A MapaVistas of 0 or less prints the grid as shown, through the preview. Otherwise the
    // configured report number runs with ParametrosListagem.
    if (CfgVorta().MapaVistas() <= 0)
        ImprimeGrelha();
    else
        ActivaListagem(CfgVorta().MapaVistas());
}

void ListaEncComum::ImprimeGrelha()
{
    // The report is built from the grid's present layout and the list's query, so the printout
    // matches what the screen shows.
    ar2004Mapas relatorio(ar2004Mapas::GrelhaTerminal(m_grelha->LayoutString()), ar2004Mapas::ContextoTerminal(m_sql));
    frm2004ArPreview previsao(Dono());
    previsao.RunReport(&relatorio);
    ExecutaDialogo(previsao);
}

void ListaEncComum::DefinePeriodo(qint16 tipo, const QDate &inferior, const QDate &superior)
{
    m_tipoDt = tipo;
    m_dataInferior = inferior;
    m_dataSuperior = superior;
}

void ListaEncComum::EscolhePeriodo()
{
    bool ok = false;
    {
        PausaTemporizadores pausa({m_timer1, m_timerAct});
        frmPeriodo d(Dono());
        d.OpcaoUso = m_tipoDt;
        d.DataInferior = m_dataInferior;
        d.DataSuperior = m_dataSuperior;
        d.Carregar();
        ExecutaDialogo(d);
        ok = d.Ok;
        // The period is stored only on Ok, and ParametrosListagem reads it later.
        if (ok)
            DefinePeriodo(d.OpcaoUso, d.DataInferior, d.DataSuperior);
    }
    if (ok)
        Actualizar();
}

void ListaEncComum::FiltraCliente()
{
    bool ok = false;
    {
        PausaTemporizadores pausa({m_timer1, m_timerAct});
        frmSelCLI d(this);
        d.Carregar();
        ExecutaDialogo(d);
        ok = d.Ok;
    }
    // The screen is repainted once the client dialog is gone, and the list reloads only when the
    // dialog ended with Ok.
    repaint();
    if (ok)
        Actualizar();
}
