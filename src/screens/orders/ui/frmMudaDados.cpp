/*
 * Lets the operator change an order's priority and delivery date in a modal dialog. The caller
 * fills the public fields and calls Carrega. Carrega colours the dialog, loads the "PRIO" views
 * through PadraoListaUi and prepares the buttons; PadraoListaUi calls CarregaLista through its
 * carregaLista callback. After a load that succeeds, a 50 ms timer moves the grid to the current
 * priority. OK builds an AlteracaoDadosEncomenda from the starting values, the new date and, only
 * when the operator picked a row, that row's IdWPrio, and hands it to GravarAlteracoesEncomenda.
 */
#include "frmMudaDados.h"

#include "CarregaComReligacao.h"
#include "PadraoListaUi.h"

#include "base/GuardaHandler.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "base/Prompter.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridView.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"
#include "production/ClsProdItens.h"
#include "screens/orders/MudaDadosGravar.h"
#include "terminal/Principal.h"
#include "terminal/clsCfgVorta.h"
#include "base/RegionalSettings.h"
#include "gridviews/ui/PreparaGrelha.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QResizeEvent>
#include <QTimer>

#include <cmath>

namespace {

// Design sizes of the base frame and its parts, twips.
constexpr double LarguraBase = 9600;
constexpr double AlturaBase = 6600;
constexpr double AlturaTitulo = 600;
constexpr double LadoBotao = 900;

// Tags and Legendas run in parallel, indexed by button number. Botao_Click switches on that index:
// buttons 3 to 6 have no caption and pass their tag to Navega.
const char *const Tags[] = {"OK", "SAIR", "DATA", "DOWN", "UP", "TOP", "BOTTOM"};
const char *const Legendas[] = {"OK", "SAIR", "DATA", "", "", "", ""};

} // namespace

frmMudaDados::frmMudaDados(QWidget *parent)
    : QDialog(parent)
    , m_base(new QFrame(this))
    , m_ecrData(new QLabel(m_base))
    , m_grelha(new GridView(m_base))
    , m_timer1(new QTimer(this))
{
    PreparaGrelha(*m_grelha);
    setObjectName(QStringLiteral("frmMudaDados"));
    // The dialog has a title bar but, with CustomizeWindowHint, none of the default title-bar
    // buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Alterar dados da Encomenda"));
    m_base->setObjectName(QStringLiteral("FrBase"));
    // Four labels: 0 holds the order info and the view bar, 1 and 2 are the captions over the grid
    // and the date, and 3 is the strip behind the move buttons.
    const QStringList titulos {QString(), QStringLiteral("Prioridade"), QStringLiteral("Data de Entrega"), QString()};
    for (int i = 0; i < titulos.size(); ++i) {
        auto *l = new QLabel(titulos[i], m_base);
        l->setObjectName(QStringLiteral("lblTitulo%1").arg(i));
        l->setAlignment(Qt::AlignCenter);
        l->setAutoFillBackground(true);
        QFont f = l->font();
        f.setBold(true);
        f.setPointSizeF(Twips::FontPoints(i == 0 ? 12 : 10));
        l->setFont(f);
        m_titulos << l;
    }
    m_ecrData->setObjectName(QStringLiteral("EcrData"));
    m_ecrData->setAlignment(Qt::AlignCenter);
    m_ecrData->setFrameShape(QFrame::Box);
    QFont fd = m_ecrData->font();
    fd.setBold(true);
    fd.setPointSizeF(Twips::FontPoints(14));
    m_ecrData->setFont(fd);
    m_grelha->setObjectName(QStringLiteral("GridEX1"));
    for (int i = 0; i < 7; ++i) {
        auto *b = new TouchButton(QString::fromUtf8(Legendas[i]), m_base);
        b->setObjectName(QStringLiteral("Botao%1").arg(i));
        b->setTag(QString::fromLatin1(Tags[i]));
        // NoFocus means a touched button does not take the focus from the grid.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &TouchButton::clicked, this, [this, i] { Botao_Click(i); });
        m_botoes << b;
    }
    // The columns the dialog does not set itself show these captions, not their field names,
    // until a stored view gives others.
    const struct
    {
        const char *campo;
        const char *legenda;
        double largura;
    } colunas[] = {{"IdWPrio", "", 1500},
                   {"Estado", "Estado", 1500},
                   {"CodWPrio", "Codigo", 1500},
                   {"DescWPrio", "Descrição", 3000},
                   {"NumWPrio", "Número", 1500}};
    for (const auto &c : colunas) {
        const QString k = QString::fromLatin1(c.campo);
        // Only the code and the description are text columns; the rest are numbers.
        m_grelha->AddColumn(k, QString::fromUtf8(c.legenda), k, c.largura,
                            k == QLatin1String("DescWPrio") || k == QLatin1String("CodWPrio") ? GridDataType::Text
                                                                                              : GridDataType::Number);
    }
    m_grelha->MarkOwnLayout();
    m_grelha->SetStretchColumn(QStringLiteral("DescWPrio"));
    // A row the operator touches is his choice; the dialog's own positioning is not.
    connect(m_grelha, &QAbstractItemView::pressed, this, [this] { m_escolheu = true; });

    m_timer1->setInterval(50);
    m_timer1->setSingleShot(true);
    connect(m_timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });

    PadraoListaUi::Ecra e;
    e.ecra = this;
    e.barra = m_titulos[0];
    e.grelha = m_grelha;
    e.idForm = 304099;
    e.carregaLista = [this](bool) { CarregaLista(); };
    e.sair = [this] { reject(); };
    // An empty list: no timers are paused during loads.
    e.temporizadores = {};
    e.contexto = QStringLiteral("FALHA AO CARREGAR LISTA DE PRIORIDADES");
    m_padrao = new PadraoListaUi(e);
    m_padrao->LigaEtiqueta(m_titulos[0]);
    // The fixed size is the base plus 240 twips; resizeEvent centres the base, leaving 120 twips
    // on each side.
    setFixedSize(Twips::ToPixels(QSizeF(LarguraBase + 240, AlturaBase + 240)));
}

frmMudaDados::~frmMudaDados() = default;

void frmMudaDados::Carrega()
{
    const clsCfgVorta &cfg = CfgVorta();
    QPalette p = palette();
    p.setColor(QPalette::Window, OleColor::ToColor(cfg.Cor(3)));
    p.setColor(QPalette::WindowText, OleColor::ToColor(cfg.TextoCor(3)));
    setPalette(p);
    setAutoFillBackground(true);
    for (QLabel *l : m_titulos) {
        QPalette pl = l->palette();
        pl.setColor(QPalette::Window, OleColor::ToColor(cfg.Cor(3)));
        pl.setColor(QPalette::WindowText, OleColor::ToColor(cfg.TextoCor(12)));
        l->setPalette(pl);
    }
    // The views of owner "PRIO", the same at every station. With stored views the first is
    // applied, then the one named "PRIO"; when none has that name the first stays in force.
    GuardaHandler(QStringLiteral("FALHA AO CARREGAR LISTA DE PRIORIDADES"),
                  [this] { m_padrao->IniciaVistas(AdoCn, QStringLiteral("PRIO"), QStringLiteral("PRIO")); });
    PreparaEcra();
}

void frmMudaDados::PreparaEcra()
{
    m_padrao->PreparaBotoes(m_botoes);
    setEcrData(DataCargaEnc);
    m_titulos[0]->setText(InfoEncomenda);
}

void frmMudaDados::setEcrData(const QDate &d)
{
    // m_data holds the date being edited, while DataCargaEnc keeps the starting date that the save
    // compares against.
    m_data = d;
    m_ecrData->setText(RegionalSettings::Current().Date(d));
}

void frmMudaDados::CarregaLista()
{
    // The screens' one load rule, without opening the connection again: it is the caller's
    // (AdoCn), not this dialog's. A failure, a lost connection too, is offered again until
    // TERMINAR, which leaves the dialog open with the list as the failure left it.
    const FimCarga fim = CarregaComReligacao(
        QStringLiteral("FALHA AO CARREGAR LISTA DE PRIORIDADES"),
        [&] {
            QVariantList valores;
            // SQLListaPrioridades fills valores with the query's bound parameters.
            const QString sql = SQLListaPrioridades(PrioID, m_padrao->Vistas().SQLFiltro(), valores);
            const Recordset r = AdoCn->Query(sql, valores);
            // The current layout is the starting point, so settings a stored view gave the other
            // columns survive.
            GridLayout layout = m_grelha->CurrentLayout();
            layout.rowHeight = 1000;
            auto coluna = [&](const char *k, const QString &legenda, double largura, int posicao, bool visivel,
                              GridDataType tipo) {
                if (GridColumnLayout *c = layout.ColumnByKey(QString::fromLatin1(k))) {
                    c->caption = legenda;
                    c->width = largura;
                    c->position = posicao;
                    c->visible = visivel;
                    c->dataType = tipo;
                    c->headerAlignment = 1;
                    c->textAlignment = 1;
                }
            };
            // IdWPrio is hidden with width 0 but kept, because positioning and saving read it.
            coluna("IdWPrio", QString(), 0, 1, false, GridDataType::Text);
            coluna("Estado", QStringLiteral("Estado"), 500, 2, true, GridDataType::Boolean);
            coluna("CodWPrio", QStringLiteral("Codigo"), 1000, 3, true, GridDataType::Text);
            m_grelha->ApplyLayout(layout);
            // Widths from the captions in the touch header font. At 500 twips the Estado
            // caption is cut: the column takes what its caption needs. Descrição and Número,
            // which the dialog leaves to the grid, take just their captions' width, and
            // Descrição is lent the room the grid has left (SetStretchColumn): at their first
            // widths they ran past the grid, Número behind a sideways scroll bar.
            const struct
            {
                const char *campo;
                bool soLegenda; // exactly the caption's width, else at least it
            } larguras[] = {{"Estado", false}, {"DescWPrio", true}, {"NumWPrio", true}};
            bool mudou = false;
            for (const auto &l : larguras) {
                GridColumnLayout *c = layout.ColumnByKey(QString::fromLatin1(l.campo));
                const int secao = c ? m_grelha->Model()->ModelColumnOf(c->index) : -1;
                // A column missing from the layout, or not shown by the model, is skipped.
                if (secao < 0)
                    continue;
                const double precisa = std::ceil(Twips::FromPixels(double(m_grelha->header()->sectionSizeHint(secao))));
                // For example, Estado at 500 twips whose caption needs 700 grows to 700; DescWPrio
                // at 3000 needing 1100 shrinks to 1100 because it takes only its caption's width.
                if (precisa > c->width || (l.soLegenda && precisa < c->width)) {
                    c->width = precisa;
                    mudou = true;
                }
            }
            // The layout is applied again only when some width changed.
            if (mudou)
                m_grelha->ApplyLayout(layout);
            m_grelha->SetRecordset(r);
            cls2004ViewGrelha &vista = m_padrao->Vistas().Controlador();
            // An active view configures the grid; otherwise the grid's current layout string is
            // stored in the view controller.
            if (vista.Activa())
                vista.ConfiguraGrelha();
            else
                vista.setStringLayout(m_grelha->LayoutString());
            m_padrao->CabecalhoParaToque();
        },
        {});
    // The grid is positioned only after a load that ended as Carregada; a failed load leaves it
    // where it is.
    if (fim == FimCarga::Carregada)
        m_timer1->start();
}

void frmMudaDados::Timer1_Timer()
{
    // The flag is raised for the duration of the dialog's own moves.
    m_posicionando = true;
    m_grelha->MoveFirst();
    // With no priority, the grid stays on its first row and the focus is not moved.
    if (PrioID > 0) {
        if (const GridColumnLayout *c = m_grelha->ColumnByKey(QStringLiteral("IdWPrio")))
            m_grelha->Find(c->index, 0, PrioID, {}, 0, 1);
        m_grelha->setFocus();
    }
    m_posicionando = false;
}

QString frmMudaDados::ValorColuna(const QString &coluna) const
{
    try {
        return Recordset::ToText(m_grelha->Value(coluna));
    } catch (...) {
        // No such column in the grid: an empty value.
        return {};
    }
}

bool frmMudaDados::GravarAlteracoes(QString &mensagem)
{
    AlteracaoDadosEncomenda a;
    a.docEncID = DocEncID;
    a.prioID = PrioID;
    a.dataCargaEnc = DataCargaEnc;
    a.novaData = m_data;
    // Without an operator choice, prioEscolhida keeps its default value.
    if (Escolheu())
        a.prioEscolhida = ValorColuna(QStringLiteral("IdWPrio"));
    ClsProdItens motor(*AdoCn, ContextoTrabalhoTerminal());
    return GravarAlteracoesEncomenda(motor, a, mensagem);
}

bool frmMudaDados::Escolheu() const
{
    // A press on the grid or the grid's own record of a row the operator chose both count.
    return m_escolheu || m_grelha->RowChosenByOperator();
}

void frmMudaDados::EscolheData()
{
    const DateAnswer r = Prompter::Current().AskMonthDate(m_data);
    if (r.Ok)
        setEcrData(r.Date);
}

void frmMudaDados::Botao_Click(int i)
{
    GuardaHandler(QStringLiteral("ALTERAR DADOS DA ENCOMENDA"), [&] {
        switch (i) {
        case 0: {
            QString mensagem;
            // The dialog is accepted only when saving succeeds; a failure shows the message and
            // leaves the dialog open.
            if (GravarAlteracoes(mensagem))
                accept();
            else
                MostraMensagem(mensagem, QStringLiteral("Alterar dados da Encomenda"), 1, 0);
            break;
        }
        case 1: reject(); break;
        case 2: EscolheData(); break;
        case 3:
        case 4:
        case 5:
        case 6:
            // Moving with the buttons counts as choosing a row.
            m_escolheu = true;
            m_padrao->Navega(m_botoes[i]->tag());
            break;
        default: break;
        }
    });
}

void frmMudaDados::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    using Twips::ToPixels;
    const QSize base = ToPixels(QSizeF(LarguraBase, AlturaBase));
    m_base->setGeometry((width() - base.width()) / 2, (height() - base.height()) / 2, base.width(), base.height());
    const int w = base.width();
    const int h = base.height();
    const int m = ToPixels(60);
    const int t = ToPixels(AlturaTitulo);
    const int lado = ToPixels(LadoBotao);
    m_titulos[0]->setGeometry(0, 0, w, t);
    // The grid side takes 60% of the base width: a base 640 pixels wide gives 384.
    const int gridW = w * 6 / 10;
    m_titulos[1]->setGeometry(0, t + m, gridW, ToPixels(400));
    const int gridTop = t + m + ToPixels(400) + m;
    const int gridH = h - gridTop - lado - 2 * m;
    // The four move buttons stand beside the grid, on lblTitulo(3).
    m_grelha->setGeometry(0, gridTop, gridW - lado - m, gridH);
    m_titulos[3]->setGeometry(gridW - lado, gridTop, lado, gridH);
    // The space left after four button sides is split into three equal gaps between the buttons.
    const int passo = (gridH - 4 * lado) / 3;
    // From top to bottom the buttons are TOP, UP, DOWN and BOTTOM, by their index in Tags.
    const int ordem[] = {5, 4, 3, 6};
    for (int k = 0; k < 4; ++k)
        m_botoes[ordem[k]]->setGeometry(gridW - lado, gridTop + k * (lado + passo), lado, lado);
    const int dx = gridW + 2 * m;
    const int dw = w - dx;
    m_titulos[2]->setGeometry(dx, t + m, dw, ToPixels(400));
    m_ecrData->setGeometry(dx, gridTop, dw, lado);
    m_botoes[2]->setGeometry(dx + (dw - 2 * lado) / 2, gridTop + lado + m, 2 * lado, lado);
    // OK stands m to the left of SAIR, and each is two button sides wide, on the bottom edge.
    m_botoes[0]->setGeometry(w - 2 * (2 * lado) - m, h - lado, 2 * lado, lado);
    m_botoes[1]->setGeometry(w - 2 * lado, h - lado, 2 * lado, lado);
    QFrame *barra = m_padrao->frBotoesVistas();
    // The view buttons are right-aligned and vertically centred in the title band, with the views
    // frame to their left.
    barra->move(w - barra->width() - ToPixels(30), (t - barra->height()) / 2);
    QFrame *vistas = m_padrao->frVistas();
    vistas->move(barra->x() - vistas->width() - ToPixels(60), (t - vistas->height()) / 2);
}
