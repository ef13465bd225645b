#include "frmListaEnc.h"

#include "PadraoListaUi.h"

#include "base/GuardaHandler.h"
#include "base/MV2004RotinasBase.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "base/MVGlobais.h"
#include "base/Prompter.h"
#include "base/cls2004MotorSQL.h"
#include "config/cls2004UserTarvo.h"
#include "gridviews/GrelhaRascunho.h"
#include "gridviews/report/ar2004Mapas.h"
#include "gridviews/report/ui/frm2004ArPreview.h"
#include "gridviews/ui/PreparaGrelha.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/grid/DataCombo.h"
#include "platform/grid/GridView.h"
#include "platform/system/RuntimeError.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"
#include "production/ClsProdItens.h"
#include "screens/orders/LayoutListaEnc.h"
#include "terminal/MsgBoxToque.h"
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

std::function<void(const frmListaEnc::PedidoMudaDados &)> &MudaDados()
{
    static std::function<void(const frmListaEnc::PedidoMudaDados &)> f;
    return f;
}

std::function<void(const frmListaEnc::PedidoListagem &)> &Listagem()
{
    static std::function<void(const frmListaEnc::PedidoListagem &)> f;
    return f;
}

std::function<int(QDialog &)> &Executa()
{
    static std::function<int(QDialog &)> f = [](QDialog &d) { return d.exec(); };
    return f;
}

const char *const Tags[frmListaEnc::NumBotoes] = {"PROCURAR", "VISTO", "SAIR",   "DOWN",  "UP",      "TOP",
                                                  "BOTTOM",   "VER",   "GOENC",  "GET",   "REFRESH", "EDITOR",
                                                  "GOENC",    "DATAE", "LISTAE", "FILTRO"};
const char *const Legendas[frmListaEnc::NumBotoes] = {
    "PROCURAR", "VISTO", "SAIR", "", "", "", "", "VER", "IR PARA", "EM LINHA", "", "ALTERAR", "ESTADO", "", "", ""};

// The bottom bar's items in the layout's order (frOpV first, then by Botao index).
const int IndicesBarra[] = {-1, 9, 1, 0, 8, 7, 2};

QColor Cor(qint32 ole)
{
    return OleColor::ToColor(ole);
}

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
    const double d = valor.toDouble();
    if (!std::isfinite(d) || d < 1 || d > 2147483647.0 || d != std::floor(d))
        return 0;
    return qint32(d);
}

} // namespace

void frmListaEnc::DefineMudaDados(std::function<void(const PedidoMudaDados &)> abre)
{
    MudaDados() = std::move(abre);
}

void frmListaEnc::DefineListagem(std::function<void(const PedidoListagem &)> corre)
{
    Listagem() = std::move(corre);
}

void frmListaEnc::DefineExecutaDialogo(std::function<int(QDialog &)> executa)
{
    Executa() = executa ? std::move(executa) : [](QDialog &d) { return d.exec(); };
}

QString frmListaEnc::TagBotao(int index)
{
    return index >= 0 && index < NumBotoes ? QString::fromLatin1(Tags[index]) : QString();
}

qint32 frmListaEnc::IdFormulario(qint16 tipo, bool personalizaVistas)
{
    return tipo + (personalizaVistas ? 305104 : 305004);
}

std::unique_ptr<LoopScreen> frmListaEnc::Cria()
{
    auto ecra = std::make_unique<frmListaEnc>();
    ecra->Carregar();
    return DialogScreen::Of(ecra.release());
}

frmListaEnc::frmListaEnc(QWidget *owner)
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
    setWindowTitle(QStringLiteral("Análise de Encomendas"));
    m_lblTitulo->setText(QStringLiteral("Análise de Encomendas"));
    m_lblTitulo->setAlignment(Qt::AlignCenter);
    m_lblTitulo->setFrameShape(QFrame::Box);
    QFont titulo = font();
    titulo.setBold(true);
    titulo.setPointSizeF(Twips::FontPoints(12));
    m_lblTitulo->setFont(titulo);
    QFont msg = font();
    msg.setBold(true);
    msg.setPointSizeF(Twips::FontPoints(13.5));
    for (int i = 0; i < 2; ++i) {
        m_lblMsg[i]->setFont(msg);
        m_lblMsg[i]->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    }
    m_lblMsg[1]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_grelha->setObjectName(QStringLiteral("GridEX1"));
    PreparaGrelha(*m_grelha);
    QFont letra = m_grelha->font();
    letra.setBold(true);
    m_grelha->setFont(letra);
    auto coluna = [&](const char *key, const char *caption, double largura, GridDataType tipo = GridDataType::Text) {
        GridColumnLayout &c = m_grelha->AddColumn(QString::fromLatin1(key), QString::fromUtf8(caption),
                                                  QString::fromLatin1(key), largura, tipo);
        c.visible = largura > 0;
        return &c;
    };
    coluna("IdDoc", "", 0, GridDataType::Number);
    coluna("MyState", "Estado", 1500, GridDataType::Number);
    coluna("Designacao", "Documento", 2000);
    coluna("DataX", "Entrega", 1400);
    coluna("Semana", "Semana", 900);
    coluna("Cliente", "Cliente", 3200);
    coluna("ClienteFinal", "Cliente Final", 2400);
    coluna("Numero", "Nº", 900, GridDataType::Number)->format = QStringLiteral("000000");
    coluna("DescWPrio", "Prioridade", 1500);
    coluna("DataEmissao", "Emissão", 1400);
    for (const char *oculta : {"IdWPrio", "CodWPrio", "NumWPrio", "StatusOrdem", "DtEndOrdem", "Dias", "IdGlin",
                               "CodEntidade", "Atraso", "DiasMod", "Modificada", "VerCorLetra"})
        coluna(oculta, oculta, 0);
    GridLayout l = m_grelha->CurrentLayout();
    l.rowHeight = 1000;
    l.headerHeight = 510;
    l.tag = QStringLiteral("LISTA DE DOCUMENTOS");
    m_grelha->ApplyLayout(l);
    m_grelha->MarkOwnLayout();
    m_grelha->SetStyleHandler([this](int linha, GridTreeModel::RowStyle &estilo) {
        try {
            const Recordset &r = m_grelha->Rows();
            auto valor = [&](const char *campo) {
                const int c = r.FieldIndex(QString::fromLatin1(campo));
                return c < 0 ? QVariant() : r.At(linha, c);
            };
            estilo.row = EstiloLinhaEnc(valor("MyState"), valor("StatusOrdem"), valor("Atraso"), valor("DiasMod"));
        } catch (...) {
            // A row that cannot be read keeps the grid's style.
        }
    });

    for (int i = 0; i < NumBotoes; ++i) {
        auto *b = new TouchButton(i == 0 || i == 1 || i == 2 || i == 7 || i == 8 || i == 9 ? m_frBotoes : m_frFicha);
        b->setObjectName(QStringLiteral("Botao%1").arg(i));
        b->setTag(TagBotao(i));
        b->setCaption(QString::fromUtf8(Legendas[i]));
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &TouchButton::clicked, this, [this, i] { Botao_Click(i); });
        m_botao[size_t(i)] = b;
    }
    m_botao[9]->hide(); // "GET" shows with "EM LINHA" only

    m_frOpV->setObjectName(QStringLiteral("frOpV"));
    m_frOpV->setFocusPolicy(Qt::NoFocus);
    auto *pad = new QHBoxLayout(m_frOpV);
    pad->setContentsMargins(Twips::ToPixels(60), Twips::ToPixels(90), Twips::ToPixels(60), Twips::ToPixels(90));
    pad->setSpacing(Twips::ToPixels(30));
    auto *grupo = new QButtonGroup(this);
    QFont opcoes = font();
    opcoes.setBold(true);
    opcoes.setPointSizeF(Twips::FontPoints(8.25));
    const char *const textos[] = {"POSTO", "EM LINHA", "FEITAS"};
    for (int i = 0; i < 3; ++i) {
        // Two lines where the caption has two words, so that it fits the pad's third.
        auto *o = new QPushButton(QString::fromLatin1(textos[i]).replace(QLatin1Char(' '), QLatin1Char('\n')), m_frOpV);
        o->setAccessibleName(QString::fromLatin1(textos[i]));
        o->setStyleSheet(QStringLiteral("padding: 0px;"));
        o->setObjectName(QStringLiteral("OpV%1").arg(i));
        o->setCheckable(true);
        o->setFocusPolicy(Qt::NoFocus);
        o->setFont(opcoes);
        o->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        grupo->addButton(o, i);
        pad->addWidget(o);
        connect(o, &QPushButton::clicked, this, [this, i] { OpV_Click(i); });
        m_opv[size_t(i)] = o;
    }
    m_opv[0]->setChecked(true);

    m_estrela->hide();
    m_estrela->setMensagem(QStringLiteral("PROCESSAR DADOS"));

    m_timerAct->setInterval(60000);
    m_timer1->setInterval(50);
    m_timer1->setSingleShot(true);
    connect(m_timerAct, &QTimer::timeout, this, &frmListaEnc::Timer_Act_Tick);
    connect(m_timer1, &QTimer::timeout, this, &frmListaEnc::Timer1_Tick);

    PadraoListaUi::Ecra e;
    e.ecra = this;
    e.barra = m_frFicha;
    e.grelha = m_grelha;
    e.idForm = IdFormulario(CfgVorta().Tipo(), CfgVorta().PersonalizaVistas());
    e.tipoPintura = 0;
    e.carregaLista = [this](bool aplicar) { CarregaLista(aplicar); };
    e.sair = [this] { Sair(); };
    e.temporizadores = {m_timer1, m_timerAct};
    e.contexto = QStringLiteral("LISTA DE ENCOMENDAS");
    m_padrao = new PadraoListaUi(e);
    m_padrao->LigaEtiqueta(m_lblTitulo);
    m_padrao->LigaEtiqueta(m_lblMsg[0]);
    m_padrao->LigaEtiqueta(m_lblMsg[1]);
    resize(Twips::ToPixels(QSizeF(LayoutListaEnc::MinLargura, LayoutListaEnc::MinAltura)));
}

frmListaEnc::~frmListaEnc()
{
    m_timerAct->stop();
    m_timer1->stop();
    try {
        if (m_cn)
            m_cn->Close();
    } catch (...) {
        // Closing is of no consequence.
    }
}

void frmListaEnc::Guarda(const QString &contexto, const std::function<void()> &work)
{
    GuardaHandler(contexto, work);
}

void frmListaEnc::Carregar()
{
    const clsCfgVorta &cfg = CfgVorta();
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

    AbreLigacao();
    m_tipoDt = 0;
    m_dataInferior = QDate(DataTrabalho.year(), 1, 1);
    m_dataSuperior = DataTrabalho;
    m_padrao->IniciaVistas(m_cn.get(), cfg.CODIGO(), cfg.LastVista());
    PreparaBotoes();
    if (cfg.TempoRefresh() > 0)
        m_timerAct->start();
    m_carregado = true;
    Redimensionar();
}

void frmListaEnc::AbreLigacao()
{
    ::AbreLigacao(m_cn);
}

void frmListaEnc::PreparaBotoes()
{
    QList<TouchButton *> botoes(m_botao.begin(), m_botao.end());
    m_padrao->PreparaBotoes(botoes);
    const cls2004UserTarvo &u = UserTarvo();
    m_botao[13]->setVisible(u.Supervisor() || u.StatusProp(456));
    m_padrao->frBotoesVistas()->hide();
    m_padrao->frVistas()->setVisible(CfgVorta().PersonalizaVistas());
}

void frmListaEnc::Redimensionar()
{
    LayoutListaEnc::Entrada e;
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
    if (width() < minimo.width() || height() < minimo.height()) {
        resize(std::max(width(), minimo.width()), std::max(height(), minimo.height()));
        return; // the resize lays the screen out again
    }
    m_frDados->setGeometry(rect());
    m_frFicha->setGeometry(Twips::ToPixels(l.frFicha));
    m_lblTitulo->setGeometry(Twips::ToPixels(l.titulo));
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
    for (size_t k = 0; k < l.barra.size(); ++k) {
        QWidget *w = IndicesBarra[k] < 0 ? static_cast<QWidget *>(m_frOpV) : m_botao[size_t(IndicesBarra[k])];
        w->setGeometry(Twips::ToPixels(l.barra[k]));
    }
    for (int i : {3, 4, 5, 6, 11, 12})
        m_botao[size_t(i)]->setGeometry(Twips::ToPixels(l.botao[size_t(i)]));
    m_estrela->setGeometry(m_grelha->geometry());
    if (CfgVorta().JuntaPostoLinha())
        m_opv[1]->hide();
    // The title and the combo above the labels.
    m_lblMsg[0]->raise();
    m_lblMsg[1]->raise();
    m_padrao->frVistas()->raise();
    m_padrao->frBotoesVistas()->raise();
    for (int i : {10, 13, 14, 15})
        m_botao[size_t(i)]->raise();
}

void frmListaEnc::resizeEvent(QResizeEvent *event)
{
    LoopDialog::resizeEvent(event);
    if (!isMinimized())
        Redimensionar();
}

void frmListaEnc::Botao_Click(int index)
{
    Guarda(QStringLiteral("LISTA DE ENCOMENDAS"), [&] {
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
        case 9: ColocaEmLinha(); break;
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

void frmListaEnc::OpV_Click(int index)
{
    if (index < 0 || index > 2)
        return;
    Guarda(QStringLiteral("LISTA DE ENCOMENDAS"), [&] {
        m_opv[size_t(index)]->setChecked(true);
        m_subconjunto = SubconjuntoEnc(index);
        const bool posto = index == 0, linha = index == 1, feitas = index == 2;
        m_botao[9]->setVisible(linha);
        m_botao[8]->setVisible(posto || feitas);
        m_botao[1]->setVisible(posto || feitas);
        m_botao[11]->setVisible(posto || linha);
        CarregaLista(false);
    });
}

void frmListaEnc::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape: Guarda(QStringLiteral("LISTA DE ENCOMENDAS"), [this] { Sair(); }); return;
    case Qt::Key_F5: Guarda(QStringLiteral("LISTA DE ENCOMENDAS"), [this] { Actualizar(); }); return;
    case Qt::Key_F12:
        if (CfgVorta().PersonalizaVistas())
            SairPrograma();
        return;
    default: LoopDialog::keyPressEvent(event);
    }
}

void frmListaEnc::reject()
{
    // Esc reaches keyPressEvent; a close by other means leaves as SAIR does.
    Sair();
}

void frmListaEnc::Timer_Act_Tick()
{
    m_timerAct->stop();
    try {
        if (m_contador.Tick(CfgVorta().TempoRefresh()))
            Actualizar();
        m_timerAct->start();
    } catch (...) {
        // The refresh stays off for the rest of the screen's life.
        MostraErro(QStringLiteral("TIMER: DADOS"), 0);
    }
}

void frmListaEnc::Timer1_Tick()
{
    m_timer1->stop();
    try {
        // A row touched since the load is the operator's newer choice; only an untouched
        // list goes back to the remembered order.
        if (m_grelha->RowChosenByOperator())
            return;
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
    } catch (...) {
        MostraErro(QStringLiteral("TIMER: LISTA DADOS"), 0);
    }
}

FiltroListaEnc frmListaEnc::Filtro()
{
    const clsCfgVorta &cfg = CfgVorta();
    FiltroListaEnc f;
    f.tipoPosto = cfg.Tipo();
    f.idPosto = cfg.ID();
    f.subconjunto = m_subconjunto;
    f.juntaPostoLinha = cfg.JuntaPostoLinha();
    f.diasVisiveis = cfg.DiasVisiveis();
    f.filtroVista = m_padrao->Vistas().SQLFiltro();
    f.tipoPesquisa = cfg.LastTipoPesquisa();
    f.pesquisa = cfg.LastPesquisa();
    f.tipoDt = m_tipoDt;
    f.dataInferior = m_dataInferior;
    f.dataSuperior = m_dataSuperior;
    return f;
}

void frmListaEnc::CarregaLista(bool aplicarVista)
{
    const QString antes = m_grelha->LayoutString();
    const FiltroListaEnc f = Filtro();
    m_lblTitulo->clear();
    m_lblMsg[0]->setText(TituloListaEnc(m_subconjunto, m_tipoDt, m_dataInferior, m_dataSuperior));
    m_lblMsg[1]->setText(CfgVorta().Titulo());
    Redimensionar(); // the texts share the title bar by their widths

    // A load that fails is offered again a few times (the connection opened anew); then, or
    // when the operator chooses TERMINAR, the screen leaves as SAIR does.
    constexpr int Tentativas = 3;
    for (int tentativa = 1;; ++tentativa) {
        try {
            if (!m_cn || !m_cn->IsOpen()) {
                if (!LigaServidor(m_cn)) {
                    Sair();
                    return;
                }
            }
            bool recusada = false;
            const Recordset r = ExecutaListaEnc(*m_cn, f, cls2004MotorSQL::For(*m_cn), m_sql, recusada);
            m_grelha->SetRecordset(r);
            m_grelha->SetSourceText(m_sql);
            if (recusada && !m_vistaRecusadaDita) {
                m_vistaRecusadaDita = true;
                MostraMensagem(QStringLiteral("O filtro da vista não é válido; a lista é mostrada sem ele."),
                               QStringLiteral("Marovell"), 2, 0, this);
            }
            break;
        } catch (...) {
            if (MostraErro(QStringLiteral("FALHA AO CARREGAR LISTA DE ENCOMENDAS"), 1) || tentativa >= Tentativas) {
                Sair();
                return;
            }
            try {
                AbreLigacao();
            } catch (...) {
                // The next try reports it.
            }
        }
    }

    GridLayout l = m_grelha->CurrentLayout();
    if (GridColumnLayout *c = l.ColumnByKey(QStringLiteral("IdDoc"))) {
        c->caption.clear();
        c->width = 0;
        c->visible = false;
    }
    if (GridColumnLayout *c = l.ColumnByKey(QStringLiteral("MyState"))) {
        c->caption = QStringLiteral("Estado");
        c->visible = true;
        DefineValoresEstado(*c);
    }
    l.rowHeight = 1000;
    m_grelha->ApplyLayout(l);
    cls2004ViewGrelha &vista = m_padrao->Vistas().Controlador();
    if (vista.Activa()) {
        if (!aplicarVista)
            vista.setStringLayout(antes);
        vista.ConfiguraGrelha();
    } else {
        vista.setStringLayout(m_grelha->LayoutString());
        vista.setActiva(false);
    }
    if (!(UserTarvo().Supervisor() || UserTarvo().StatusProp(456))) {
        if (GridColumnLayout *c = m_grelha->ColumnByKey(QStringLiteral("DataEmissao"))) {
            c->visible = false;
            m_grelha->Refresh();
        }
    }
    m_timer1->start();
}

void frmListaEnc::DefineValoresEstado(GridColumnLayout &coluna)
{
    coluna.valueList.clear();
    for (const auto &[valor, texto] : ValoresEstado())
        coluna.valueList.append(GridValueItem {texto, valor, QString()});
}

void frmListaEnc::Actualizar()
{
    CfgVorta().setGrupo(false);
    CfgVorta().setDocID(qint32(ValorColuna(QStringLiteral("IdDoc")).toLongLong()));
    CarregaLista(false);
}

QVariant frmListaEnc::ValorColuna(const QString &nome) const
{
    try {
        if (m_grelha->CurrentRow() <= 0)
            return QString();
        const QVariant v = m_grelha->Value(nome);
        return v.isValid() && !v.isNull() ? v : QVariant(QString());
    } catch (...) {
        return QString();
    }
}

void frmListaEnc::Sair()
{
    Sai(0);
}

void frmListaEnc::SairPrograma()
{
    Sai(-100);
}

void frmListaEnc::Sai(qint16 statusSaida)
{
    clsCfgVorta &cfg = CfgVorta();
    cfg.setLastVista(QString());
    cfg.setLastPesquisa(QString());
    cfg.setLastTipoPesquisa(0);
    cfg.setDocID(-1);
    Fechar();
    Responde(statusSaida);
}

void frmListaEnc::Fechar()
{
    m_timerAct->stop();
    m_timer1->stop();
}

void frmListaEnc::MostraEstrela(bool visivel)
{
    m_estrela->setVisible(visivel);
    if (visivel) {
        m_estrela->raise();
        m_estrela->Refresh();
    } else {
        repaint();
    }
}

qint32 frmListaEnc::PedeNumeroEncomenda()
{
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
        numero = -1;
    }
    MostraEstrela(false);
    return numero;
}

void frmListaEnc::SeleccionaEncomenda()
{
    const qint32 id = qint32(ValorColuna(QStringLiteral("IdDoc")).toLongLong());
    // Nothing chosen (an empty list) hands nothing over.
    if (id <= 0)
        return;
    clsCfgVorta &cfg = CfgVorta();
    cfg.setGrupo(false);
    cfg.setDocID(id);
    cfg.setDocNumero(
        QStringLiteral("%1").arg(ValorColuna(QStringLiteral("Numero")).toLongLong(), 6, 10, QLatin1Char('0')));
    cfg.setDocSemana(ValorColuna(QStringLiteral("Semana")).toString().trimmed());
    cfg.setDocCliente(ValorColuna(QStringLiteral("Cliente")).toString().trimmed());
    cfg.setDocClienteFinal(ValorColuna(QStringLiteral("ClienteFinal")).toString().trimmed());
    cfg.setDocEntrega(ValorColuna(QStringLiteral("DataX")).toString().trimmed());
    cfg.setDocEstado(qint16(ValorColuna(QStringLiteral("MyState")).toInt()));
    cfg.setDocAberto(ValorColuna(QStringLiteral("StatusOrdem")).toInt() == 0);
    cfg.setLastVista(cfg.PersonalizaVistas() ? m_padrao->cbViews()->Text() : QString());
    Fechar();
    Responde(2);
}

void frmListaEnc::VaiParaEncomenda()
{
    if (m_subconjunto == SubconjuntoEnc::Feitas)
        return;
    const qint32 numero = PedeNumeroEncomenda();
    if (numero < 1) {
        if (numero == 0)
            MsgBoxToque(QStringLiteral("Documento não existe ou não pode ser editado."), 0, QString());
        return;
    }
    GuardaHandler(QStringLiteral("EDITAR DA ENCOMENDA"), [&] {
        const clsCfgVorta &cfg = CfgVorta();
        EncomendaEncontrada e;
        const int n = ProcuraEncomendaPosto(*m_cn, cfg.Tipo(), cfg.ID(), cfg.JuntaPostoLinha(), numero, e);
        if (n != 1) {
            MsgBoxToque(n > 1 ? QStringLiteral("Há mais de um documento com esse número: escolha-o na lista.")
                              : QStringLiteral("Documento não existe ou não pode ser editado."),
                        0, QString());
            return;
        }
        clsCfgVorta &c = CfgVorta();
        c.setGrupo(false);
        c.setDocID(e.idDoc);
        c.setDocNumero(QStringLiteral("%1").arg(e.numero, 6, 10, QLatin1Char('0')));
        c.setDocSemana(e.semana.trimmed());
        c.setDocCliente(e.cliente.trimmed());
        c.setDocClienteFinal(e.clienteFinal.trimmed());
        c.setDocEntrega(e.dataX.trimmed());
        c.setDocEstado(e.myState);
        c.setDocAberto(true);
        Fechar();
        Responde(2);
    });
}

void frmListaEnc::ApontaEncomenda()
{
    PausaTemporizadores pausa({m_timerAct});
    GuardaHandler(QStringLiteral("APONTAR DA ENCOMENDA"), [&] {
        const qint32 numero = PedeNumeroEncomenda();
        if (numero <= 0)
            return;
        m_grelha->MoveFirst();
        for (int r = 1; r <= m_grelha->DataRowCount(); ++r) {
            if (m_grelha->ValueAt(r, QStringLiteral("Numero")).toLongLong() == numero) {
                m_grelha->SetCurrentRow(r);
                break;
            }
        }
    });
    MostraEstrela(false);
}

void frmListaEnc::ColocaEmLinha()
{
    PausaTemporizadores pausa({m_timerAct});
    const qint32 id = qint32(ValorColuna(QStringLiteral("IdDoc")).toLongLong());
    if (id <= 0)
        return;
    struct Inactiva
    {
        frmListaEnc *ecra;
        ~Inactiva()
        {
            ecra->MostraEstrela(false);
            ecra->m_grelha->setEnabled(true);
        }
    } inactiva {this};
    m_grelha->setEnabled(false);
    MostraEstrela(true);
    const cls2004UserTarvo &u = UserTarvo();
    AuthorizationRequest pedido;
    pedido.Titulo = QStringLiteral("COLOCAR ENCOMENDA EM LINHA?");
    pedido.AdoCn = m_cn.get();
    pedido.PedeAutorizacao = !u.StatusProp(449);
    pedido.Autorizacao = 449;
    if (!Prompter::Current().Authorize(pedido).Confirmou)
        return;
    const clsCfgVorta &cfg = CfgVorta();
    ClsProdItens motor;
    motor.setAdoCn(m_cn.get());
    motor.setContexto(ContextoTrabalhoTerminal());
    {
        // Rolled back by its destructor when the engine refuses or anything throws.
        Transaction t(*m_cn);
        if (!motor.ColocarEncomendaLinha(id, cfg.ID(), cfg.Tipo())) {
            t.Rollback();
            MostraMensagem(motor.Mensagem(), QStringLiteral("Colocar encomenda em Linha"), 4, 0, this);
            return;
        }
        t.Commit();
    }
    // Only what was committed is remembered: the reload finds the order at the station.
    CfgVorta().setDocID(id);
    OpV_Click(0);
}

void frmListaEnc::MudaDadosEncomenda()
{
    PausaTemporizadores pausa({m_timerAct});
    const qint32 id = qint32(ValorColuna(QStringLiteral("IdDoc")).toLongLong());
    if (id <= 0) {
        MostraMensagem(QStringLiteral("Encomenda não seleccionada"), QStringLiteral("Marovell"), 1, 0, this);
        return;
    }
    PedidoMudaDados p;
    p.owner = frmMain::Instance() ? static_cast<QWidget *>(frmMain::Instance()) : this;
    p.adoCn = m_cn.get();
    p.docEncID = id;
    p.infoEncomenda = ValorColuna(QStringLiteral("Designacao")).toString().trimmed();
    const QString entrega = ValorColuna(QStringLiteral("DataX")).toString();
    p.dataCargaEnc = entrega.trimmed().isEmpty() ? QDate::currentDate() : TextoParaData(entrega);
    p.prioID = qint32(ValorColuna(QStringLiteral("IdWPrio")).toLongLong());
    if (!MudaDados())
        throw RuntimeError(RuntimeError::InvalidProcedureCall, QStringLiteral("frmMudaDados"));
    MudaDados()(p);
    m_grelha->setFocus();
    Actualizar();
}

void frmListaEnc::MostraStatusEncomenda()
{
    PausaTemporizadores pausa({m_timerAct});
    const qint32 id = qint32(ValorColuna(QStringLiteral("IdDoc")).toLongLong());
    if (id <= 0) {
        MostraMensagem(QStringLiteral("Encomenda não seleccionada"), QStringLiteral("Marovell"), 1, 0, this);
        return;
    }
    frmEncStatus d(frmMain::Instance() ? static_cast<QWidget *>(frmMain::Instance()) : this);
    d.AdoCn = m_cn.get();
    d.DocID = id;
    Executa()(d);
    m_grelha->setFocus();
}

QVariantList frmListaEnc::ParametrosListagem() const
{
    const QString filtro = m_padrao->Vistas().Controlador().Activa()
        ? const_cast<frmListaEnc *>(this)->m_padrao->Vistas().SQLFiltro().trimmed()
        : QString();
    return {double(ValorColuna(QStringLiteral("IdDoc")).toLongLong()),
            CfgVorta().ID(),
            m_dataInferior.toString(QStringLiteral("yyyy-MM-dd")),
            m_dataSuperior.toString(QStringLiteral("yyyy-MM-dd")),
            m_tipoDt,
            filtro.isEmpty() ? QString() : QStringLiteral(" AND (") + filtro + QStringLiteral(" )"),
            m_sql};
}

bool frmListaEnc::ActivaListagem(qint32 numero)
{
    PedidoListagem p;
    p.owner = this;
    p.adoCn = m_cn.get();
    p.numero = numero;
    p.parametros = ParametrosListagem();
    return ListagemEcra::Activa(p, Listagem());
}

void frmListaEnc::CallListagem(const PedidoListagem &pedido)
{
    ListagemEcra::Call(pedido, Listagem());
}

void frmListaEnc::VisualizaEncomenda()
{
    PausaTemporizadores pausa({m_timerAct});
    const clsCfgVorta &cfg = CfgVorta();
    const qint32 numero = cfg.MapaEncomenda() < 1 ? 240010 + cfg.Tipo() : cfg.MapaEncomenda();
    if (cfg.TamanhoEC() > 0) {
        PedidoListagem p;
        p.owner = this;
        p.adoCn = m_cn.get();
        p.numero = numero;
        p.parametros = ParametrosListagem();
        p.escolher = true;
        if (!Listagem())
            throw RuntimeError(RuntimeError::InvalidProcedureCall, QStringLiteral("frmSelMapa"));
        Listagem()(p);
    } else {
        ActivaListagem(numero);
    }
    m_grelha->setFocus();
}

void frmListaEnc::ImprimeLista()
{
    PausaTemporizadores pausa({m_timer1, m_timerAct});
    if (CfgVorta().MapaVistas() <= 0)
        ImprimeGrelha();
    else
        ActivaListagem(CfgVorta().MapaVistas());
}

void frmListaEnc::ImprimeGrelha()
{
    SQLGrelhaImpressao = m_sql;
    GrelhaLogo().CarregaTexto(m_grelha->LayoutString());
    ar2004Mapas relatorio(ar2004Mapas::GrelhaTerminal(), ar2004Mapas::ContextoTerminal());
    frm2004ArPreview previsao(frmMain::Instance() ? static_cast<QWidget *>(frmMain::Instance()) : this);
    previsao.RunReport(&relatorio);
    Executa()(previsao);
}

void frmListaEnc::DefinePeriodo(qint16 tipo, const QDate &inferior, const QDate &superior)
{
    m_tipoDt = tipo;
    m_dataInferior = inferior;
    m_dataSuperior = superior;
}

void frmListaEnc::EscolhePeriodo()
{
    bool ok = false;
    {
        PausaTemporizadores pausa({m_timer1, m_timerAct});
        frmPeriodo d(frmMain::Instance() ? static_cast<QWidget *>(frmMain::Instance()) : this);
        d.OpcaoUso = m_tipoDt;
        d.DataInferior = m_dataInferior;
        d.DataSuperior = m_dataSuperior;
        d.Carregar();
        Executa()(d);
        ok = d.Ok;
        if (ok)
            DefinePeriodo(d.OpcaoUso, d.DataInferior, d.DataSuperior);
    }
    if (ok)
        Actualizar();
}

void frmListaEnc::FiltraCliente()
{
    bool ok = false;
    {
        PausaTemporizadores pausa({m_timer1, m_timerAct});
        frmSelCLI d(this);
        d.Carregar();
        Executa()(d);
        ok = d.Ok;
    }
    repaint();
    if (ok)
        Actualizar();
}
