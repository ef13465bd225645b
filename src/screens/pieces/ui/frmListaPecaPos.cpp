/*
 * A two-level touch screen for an order's positions and the pieces of one position. The positions
 * grid (m_painel.grid1) and the pieces grid (m_grid2, on m_frPecas) each have their own
 * PadraoListaUi, stored views and request built from CfgVorta(). m_nivelPecas says which level is
 * shown, and MudarNivel swaps the grids, colours, keys and list option between them. Taps arrive
 * by index through ToqueEcra and the Opcao* handlers. Each write builds a ContextoEcraPecaPos,
 * calls an engine function such as ::GravarRegisto, passes the result to Concluido and then
 * rereads the grid. Loads retry through CarregaComReligacao and arm m_timer1, whose tick moves
 * back to the remembered line (m_idLinhaActual, m_idPecaLinActual). Carregar must open the
 * connection before the views and tables are read, and m_ecraPronto keeps option taps from
 * reloading until it has finished.
 */
#include "frmListaPecaPos.h"
#include "frmPecasEdit.h"
#include "PainelPecaPos.h"

#include "base/FormatoPadrao.h"
#include "base/MV2004RotinasBase.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "base/MVGlobais.h"
#include "base/Prompter.h"
#include "config/ConfigBase.h"
#include "config/cls2004UserTarvo.h"
#include "gridviews/cls2004ViewGrelha.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridView.h"
#include "platform/ui/LongPress.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"
#include "screens/orders/ui/ListagensTerminal.h"
#include "screens/orders/ui/PadraoListaUi.h"
#include "screens/pieces/RegistoPecas.h"
#include "terminal/MsgBoxToque.h"
#include "terminal/Principal.h"
#include "terminal/clsCfgVorta.h"
#include "terminal/ui/PintaBotoes.h"
#include "touch/ui/MVFundoStar.h"
#include "touch/ui/frmMain.h"
#include "gridviews/ui/PreparaGrelha.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <utility>

namespace {

// Passed as the second argument of every MostraMensagem call in this file.
const QString Marovell = QStringLiteral("Marovell");

// Clamps the parsed number to the qint16 range before narrowing it, so "40000" gives 32767 and
// "-50000" gives -32768 instead of wrapping around.
qint16 Inteiro16(const QString &texto)
{
    return qint16(qBound(-32768, NumeroDoTexto(texto), 32767));
}

// A function-local static shared by every instance of the screen. It is built once with
// ExecutorListagemTerminal(1) on the first call, and DefineListagem may replace it later.
ExecutorListagem &Executor()
{
    static ExecutorListagem corre = ExecutorListagemTerminal(1);
    return corre;
}

} // namespace

// Builds the pieces level (title, position summary, pieces grid and busy overlay) hidden inside
// the panel's card. It also wires a second PadraoListaUi for the pieces and routes the header
// labels' presses to eventFilter.
frmListaPecaPos::frmListaPecaPos(QWidget *owner)
    : EcraPecaPosComum(owner, QStringLiteral("TESSAVEL"))
{
    // The pieces level starts hidden; MudarNivel shows it when m_nivelPecas becomes true.
    m_frPecas = new QWidget(m_painel.frFicha);
    m_frPecas->hide();
    m_lblTitulo1 = EtiquetaPecaPos(m_frPecas, QString(), 12);
    m_lblTitulo1->setFrameShape(QFrame::Box);
    m_frPos = new QWidget(m_frPecas);
    // The captions of the four summary columns that CarregarPecas fills from the chosen position.
    const char *posicao[4] = {" Posição", " Descritivo", " Quant.", " Feito"};
    for (int i = 0; i < 4; ++i) {
        // Columns of 1800 twips: caption above, value below.
        m_lblPos[i] = EtiquetaPecaPos(m_frPos, QString::fromUtf8(posicao[i]), 8, false);
        // Column i starts at i × 1800 twips; for example, the quantity column (i = 2) spans
        // 3600–5400 twips, with its caption 330 twips high above the value.
        m_lblPos[i]->setGeometry(Twips::ToPixels(QRectF(i * 1800, 0, 1800, 330)));
        m_lblPosInfo[i] = EtiquetaPecaPos(m_frPos, QString(), 13);
        m_lblPosInfo[i]->setGeometry(Twips::ToPixels(QRectF(i * 1800, 330, 1800, 825)));
        m_lblPosInfo[i]->setTextFormat(Qt::PlainText);
        // Only the description wraps; the other three values stay on one line.
        m_lblPosInfo[i]->setWordWrap(i == 1);
        if (i == 1) {
            // The position's notes run long: a smaller type from the top, the whole text on
            // ZOOM or a tap.
            QFont f = m_lblPosInfo[i]->font();
            f.setPointSizeF(Twips::FontPoints(8));
            f.setBold(false);
            m_lblPosInfo[i]->setFont(f);
            m_lblPosInfo[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        }
        m_lblPosInfo[i]->setFrameShape(QFrame::StyledPanel);
    }
    // A press on the description is caught in eventFilter and opens the whole text.
    m_lblPosInfo[1]->installEventFilter(this);
    m_grid2 = new GridView(m_frPecas);
    PreparaGrelha(*m_grid2);
    m_grid2->setObjectName(QStringLiteral("GridEX2"));
    m_grid2->setSelectionMode(QAbstractItemView::SingleSelection);
    // The pieces grid's events also pass through this screen's eventFilter.
    m_grid2->installEventFilter(this);
    // On a large screen the piece's description takes the room the columns leave.
    m_grid2->SetStretchColumn(QStringLiteral("DescPeca"));

    // The pieces panel's keys move between the positions of that level.
    for (int i : {11, 12})
        m_painel.botao[i]->setParent(m_frPecas);
    // The pieces-level busy overlay stays hidden until a BusyScope or an engine write uses it as
    // progress.
    m_estrela2 = new MVFundoStar(m_frPecas);
    m_estrela2->hide();

    // The pieces list reuses the positions screen settings and replaces the grid, the form id, the
    // paint type and the load and exit callbacks.
    PadraoListaUi::Ecra pecas = EcraPosicoes();
    pecas.grelha = m_grid2;
    // Stored views are kept per station type: a type-3 station looks its pieces views up under
    // IdFormPecas + 3.
    pecas.idForm = IdFormPecas + CfgVorta().Tipo();
    pecas.tipoPintura = 2;
    pecas.carregaLista = [this](bool aplicarVista) { CarregarPecas(aplicarVista); };
    // Esc in the pieces grid: back to the positions, and the screen closes as on Esc anywhere.
    pecas.sair = [this] {
        VoltarPosicoes();
        Fechar();
    };
    // m_vistaPecas refers to the view controller held inside m_padraoPecas. PedidoPecasActual
    // reads its SQL filter from there, and Religada hands it the new connection.
    m_padraoPecas = new PadraoListaUi(pecas);
    m_vistaPecas = &m_padraoPecas->Vistas().Controlador();
    // The positions level is shown first, so the pieces views frame starts hidden.
    m_padraoPecas->frVistas()->hide();
    // Every header label, including the pieces title, goes into m_etiquetasCabecalho. That list is
    // what eventFilter checks to open the view settings.
    for (QWidget *l : {static_cast<QWidget *>(m_painel.lblTitulo0), static_cast<QWidget *>(m_painel.lblEnc),
                       static_cast<QWidget *>(m_painel.lblEntrega), static_cast<QWidget *>(m_painel.lblCliente),
                       static_cast<QWidget *>(m_painel.lblClienteFinal), static_cast<QWidget *>(m_painel.lblGrelha[0]),
                       static_cast<QWidget *>(m_painel.lblGrelha[1]), static_cast<QWidget *>(m_painel.lblGrelha[2]),
                       static_cast<QWidget *>(m_lblTitulo1)}) {
        l->installEventFilter(this);
        // A long press is the finger's right click.
        RightClickOnLongPress(l);
        m_etiquetasCabecalho << l;
    }
}

frmListaPecaPos::~frmListaPecaPos() = default;

// --- Load ------------------------------------------------------------------------------------

void frmListaPecaPos::Carregar()
{
    // The selection mode is off and the screen is not ready yet: OpcaoClick only records the
    // option until m_ecraPronto is set again at the end.
    clsCfgVorta &cfg = CfgVorta();
    m_modoSelecao = false;
    m_ecraPronto = false;
    // The twin label is printed only for a twin station with a non-blank twin model; RegistarLinha
    // checks this flag after each committed registration.
    m_etiquetaGemeo = cfg.Gemeo() && !cfg.ModeloGemeo().trimmed().isEmpty();
    // Colour pair 12 belongs to the positions level, which is shown first; MudarNivel switches to
    // pair 15 for the pieces.
    CoresPecaPos(this, cfg.Cor(12), cfg.TextoCor(12));
    for (QWidget *w : {m_painel.frDados, m_painel.frFicha, m_painel.frBotoes, m_painel.frcab, m_painel.frEnc})
        CoresPecaPos(w, cfg.Cor(12), cfg.TextoCor(12));
    CoresPecaPos(m_painel.lblTitulo0, cfg.Cor(12), cfg.TextoCor(12));
    // PreparaEcra chooses the key visibilities from m_nivelPecas, so the level must be reset to
    // positions before it runs.
    m_nivelPecas = false;
    if (frmMain *main = frmMain::Instance())
        main->PosicionarForm(this);
    // The connection must exist before the views and tables that follow, since they all read or
    // write through m_cn.
    AbrirLigacao();
    PreparaEditorDocumentos();
    PreparaEcra();

    // The positions list is loaded with the first stored view, or without any in the grid's
    // own arrangement; the station's own view, when there is one, is kept for the reloads.
    IniciaVistasPosicoes();
    // The pieces list is loaded now only without stored views; its table exists on the
    // connection from the start all the same, as the engine repeats its updates on it from
    // the first write on.
    m_padraoPecas->IniciaVistas(m_cn.get(), cfg.CODIGO(), QString());
    CarregarTabelaPecas(*m_cn, PedidoPecasActual());

    // True only when this station is the order's final station and the hand-over is a single
    // order, not a group. ConcluirEncomenda passes it to PedeConclusao and to the engine.
    m_postoFinalEncomenda =
        PostoFinalDaEncomenda(*m_cn, ContextoTrabalhoTerminal(), cfg.DocID()) == cfg.ID() && !cfg.Grupo();
    m_ecraPronto = true;
    // Called only after m_ecraPronto is set.
    Redimensionar();
}

void frmListaPecaPos::PreparaEcra()
{
    clsCfgVorta &cfg = CfgVorta();
    // No extra view buttons; the fifth view key (index 4), if it exists, is hidden.
    m_padraoPecas->PreparaBotoes({});
    if (TouchButton *filtro = m_padraoPecas->btVistas(4))
        filtro->hide();
    // Only the third header caption is set here; PreparaPainel prepares the rest of the panel.
    m_painel.lblGrelha[2]->setText(QStringLiteral(" Cliente "));
    PreparaPainel();
    for (QWidget *w : {static_cast<QWidget *>(m_lblTitulo1), m_frPecas, m_frPos})
        CoresPecaPos(w, cfg.Cor(15), cfg.TextoCor(15));
    for (int i = 0; i < 4; ++i) {
        CoresPecaPos(m_lblPos[i], cfg.Cor(15), cfg.TextoCor(15));
        CoresPecaPos(m_lblPosInfo[i], cfg.Cor(15), cfg.TextoCor(15));
    }
    // The "Feito" column of the position summary appears only at stations of type 2 and 3.
    m_lblPos[3]->setVisible(cfg.Tipo() > 1);
    m_lblPosInfo[3]->setVisible(cfg.Tipo() > 1);

    // Keys 0, 1 and 13 appear only for an open order. Called from Carregar, m_nivelPecas is
    // already false, so at type 1 those keys start hidden and keys 9 and 10 shown. At type 3, key
    // 13 shows at the positions level only.
    const bool aberto = cfg.DocAberto();
    switch (cfg.Tipo()) {
    case 1:
        for (int i : {0, 1, 13})
            m_painel.botao[i]->setVisible(aberto && m_nivelPecas);
        m_painel.botao[9]->setVisible(!m_nivelPecas);
        m_painel.botao[10]->setVisible(!m_nivelPecas);
        break;
    case 2:
        for (int i : {0, 1, 13})
            m_painel.botao[i]->setVisible(aberto);
        m_painel.botao[9]->setVisible(false);
        m_painel.botao[10]->setVisible(true);
        break;
    case 3:
        for (int i : {0, 1})
            m_painel.botao[i]->setVisible(aberto);
        m_painel.botao[13]->setVisible(aberto && !m_nivelPecas);
        m_painel.botao[9]->setVisible(!m_nivelPecas);
        m_painel.botao[10]->setVisible(true);
        break;
    default: break;
    }
    m_estrela2->setMensagemCor(cfg.TextoCor(15));
    m_estrela2->setMensagemFundo(cfg.Cor(15));
    m_estrela2->setBorderColor(cfg.Cor(15));
    m_estrela2->setBorderWidth(1);
    // The saved option of the other level starts at the first option; MudarNivel swaps it with the
    // checked one.
    m_opcaoGuardada = 0;
    RepoeOpcoes();
    // No piece line is remembered yet, so the timer will not look one up.
    m_idPecaLinActual = 0;
}

// --- Layout ------------------------------------------------------------------------------------

void frmListaPecaPos::Redimensionar()
{
    // DisporPainel lays out both levels' view tools; without a result the widgets keep their
    // present geometry.
    const std::optional<LayoutPecaPos> medida = DisporPainel({m_padraoPosicoes, m_padraoPecas});
    if (!medida)
        return;
    const LayoutPecaPos &l = *medida;
    m_frPecas->setGeometry(Twips::ToPixels(l.grid1));
    m_lblTitulo1->setGeometry(Twips::ToPixels(l.lblTitulo1));
    m_grid2->setGeometry(Twips::ToPixels(l.grid2));
    m_frPos->setGeometry(Twips::ToPixels(l.frPos));
    // The overlay covers the whole pieces frame, and raise keeps it above the grid and labels laid
    // out just before.
    m_estrela2->setGeometry(QRect(QPoint(0, 0), m_frPecas->size()));
    m_estrela2->raise();
    // The selection switch of a type-1 station: pieces level, open order, right 454.
    if (CfgVorta().Tipo() == 1)
        m_painel.botao[15]->setVisible(m_nivelPecas && CfgVorta().DocAberto() && UserTarvo().StatusProp(454));
}

// --- Dispatch -----------------------------------------------------------------------------------

void frmListaPecaPos::ToqueEcra(int index, GridView &grid)
{
    // Maps the panel's key index to an action. Key 2 goes back one level, or closes the screen at
    // the positions level. Keys 7 and 8 scroll the given grid by one step after focusing it. Keys
    // 10 and 19 act only at the positions level.
    switch (index) {
    case 2:
        if (m_nivelPecas)
            VoltarPosicoes();
        else
            Fechar();
        break;
    case 7:
    case 8:
        grid.setFocus();
        grid.horizontalScrollBar()->triggerAction(index == 7 ? QAbstractSlider::SliderSingleStepSub
                                                             : QAbstractSlider::SliderSingleStepAdd);
        break;
    case 9: AbrirPecas(); break;
    case 10:
        if (!m_nivelPecas)
            VisualizaEncomenda();
        break;
    case 11: PosicaoAnterior(); break;
    case 12: PosicaoSeguinte(); break;
    case 15: MudarSelecao(); break;
    case 19:
        if (!m_nivelPecas)
            ImprimirMapaEspecial();
        break;
    default: break;
    }
}

bool frmListaPecaPos::eventFilter(QObject *watched, QEvent *event)
{
    // Any press on a header label opens the view settings with button 2 for a right press or a
    // long press, else 1. Only the right press is consumed, so a left press still reaches the
    // label.
    if (event->type() == QEvent::MouseButtonPress && m_etiquetasCabecalho.contains(watched)) {
        const int botao = static_cast<QMouseEvent *>(event)->button() == Qt::RightButton ? 2 : 1;
        Executar(QStringLiteral("VISTAS"), [&] { MostrarConfigVistas(botao); });
        return botao == 2;
    }
    // A press on the position's description shows its whole text and is consumed.
    if (event->type() == QEvent::MouseButtonPress && watched == m_lblPosInfo[1]) {
        Executar(QStringLiteral("DESCRITIVO"), [&] { MostrarDescritivo(); });
        return true;
    }
    return LoopDialog::eventFilter(watched, event);
}

void frmListaPecaPos::OpcaoClick(int i)
{
    // The option is always recorded. The list reloads only once Carregar has finished, and only
    // for the level shown, without applying the stored view.
    m_opcaoLista = qint16(i);
    if (!m_ecraPronto)
        return;
    if (m_nivelPecas)
        CarregarPecas(false);
    else
        CarregarPosicoes(false);
}

void frmListaPecaPos::MostrarConfigVistas(int botao)
{
    // Only button 2 (right press or long press) acts; a left press does nothing here.
    if (botao != 2)
        return;
    // The tools of the level shown; the other level's are put away.
    PadraoListaUi *outro = m_nivelPecas ? m_padraoPosicoes : m_padraoPecas;
    outro->frBotoesVistas()->hide();
    outro->frVistas()->hide();
    Padrao()->EtiquetaBotaoDireito();
}

void frmListaPecaPos::MostrarDescritivo()
{
    // The text window takes the background colour of the level shown: 15 for pieces, 12 for
    // positions.
    Prompter::Current().ShowText(m_lblPosInfo[1]->text(), 2, CfgVorta().Cor(m_nivelPecas ? 15 : 12));
}

// --- Lists ---------------------------------------------------------------------------------------

void frmListaPecaPos::DefineValoresEstado(GridView &grid, bool pecas)
{
    // Without a Estado column in the grid's layout nothing is set.
    GridColumnLayout *c = grid.ColumnByKey(QStringLiteral("Estado"));
    if (!c)
        return;
    // Maps stored states to captions: -2 Aguarda, -1 "Em Linha " for positions but blank for
    // pieces, 0 blank, 1 Parcial, 2 Concluído, 3 Anulado.
    c->valueList = {
        {QStringLiteral("Aguarda "), -2, {}}, {pecas ? QStringLiteral(" ") : QStringLiteral("Em Linha "), -1, {}},
        {QStringLiteral(" "), 0, {}},         {QStringLiteral("Parcial"), 1, {}},
        {QStringLiteral("Concluído"), 2, {}}, {QStringLiteral("Anulado"), 3, {}}};
}

void frmListaPecaPos::Colorir(GridView &grid)
{
    // The handler captures the grid pointer and reads Estado from its current recordset at each
    // paint, so later SetRecordset calls need no new handler.
    EstilosEstado(grid, "Default");
    GridView *g = &grid;
    grid.SetStyleHandler([g](int linha, GridTreeModel::RowStyle &estilo) {
        const Recordset &rs = g->Rows();
        const int col = rs.FieldIndex(QStringLiteral("Estado"));
        if (col < 0 || linha < 0 || linha >= rs.RecordCount())
            return;
        // For example, Estado "2" paints the row with the CONCLUIDO style. States outside 1–3, a
        // missing column or a row outside the recordset leave the default style.
        switch (NumeroDoTexto(Recordset::ToText(rs.At(linha, col)))) {
        case 1: estilo.row = QStringLiteral("PARCIAL"); break;
        case 2: estilo.row = QStringLiteral("CONCLUIDO"); break;
        case 3: estilo.row = QStringLiteral("ANULADO"); break;
        default: break;
        }
    });
}

void frmListaPecaPos::Ligar(GridView &grid, const Recordset &linhas, bool pecas)
{
    // Every column of the table, as the grid binds them; then the screen's own settings.
    GridLayout l = LayoutDasColunas(grid, linhas);
    // A hidden column also loses its caption and width.
    auto esconder = [&](const char *chave) {
        if (GridColumnLayout *c = l.ColumnByKey(QString::fromLatin1(chave))) {
            c->visible = false;
            c->caption.clear();
            c->width = 0;
        }
    };
    auto mover = [&](const QString &chave, int para) { MoverColuna(l, chave, para); };
    if (pecas) {
        // At the pieces level all the id columns and CTR are hidden and moved to the given places
        // by MoverColuna.
        const std::pair<const char *, int> ocultas[] = {{"IdWPecaLin", 1}, {"IdWPeca", 1}, {"IdProd", 2}, {"IdPeca", 2},
                                                        {"IdDoc", 2},      {"IdGrp", 2},   {"IdWPT", 2},  {"CTR", 2}};
        for (const auto &[chave, para] : ocultas) {
            esconder(chave);
            mover(QString::fromLatin1(chave), para);
        }
    } else {
        for (const auto &[chave, para] : {std::pair {"IdProd", 1}, std::pair {"IdDoc", 2}, std::pair {"IdWPT", 2}}) {
            esconder(chave);
            mover(QString::fromLatin1(chave), para);
        }
        // At the positions level the position and its notes get their own captions, tooltips and a
        // width of 850 twips.
        const std::tuple<const char *, const char *, const char *> visiveis[] = {
            {"Posicao", "Posicao", "Posição na Encomenda"}, {"Notas", "Descritivo", "Descritivo na Encomenda"}};
        for (const auto &[chave, titulo, dica] : visiveis) {
            if (GridColumnLayout *c = l.ColumnByKey(QString::fromLatin1(chave))) {
                c->caption = QString::fromLatin1(titulo);
                c->description = QString::fromUtf8(dica);
                c->width = 850;
                mover(c->key, 2);
            }
        }
    }
    // The state column is shown at both levels, with a tooltip only at the positions level.
    if (GridColumnLayout *c = l.ColumnByKey(QStringLiteral("Estado"))) {
        c->caption = QStringLiteral("Estado");
        c->description = pecas ? QString() : QStringLiteral("Estado da Posição");
        c->width = 850;
        mover(c->key, 2);
    }
    grid.ApplyLayout(l);
    // DefineValoresEstado looks the column up on the grid itself, so it runs after ApplyLayout;
    // the recordset is bound last.
    DefineValoresEstado(grid, pecas);
    grid.Refresh();
    grid.SetRecordset(linhas);
}

PedidoPosicoes frmListaPecaPos::PedidoPosicoesActual() const
{
    const clsCfgVorta &cfg = CfgVorta();
    PedidoPosicoes p;
    p.tabela = cfg.NomeTabelaProduto();
    p.docId = cfg.DocID();
    p.grupo = cfg.Grupo();
    p.mostraGrupo = cfg.MostraGrupo();
    p.tipo = cfg.Tipo();
    p.idPosto = cfg.ID();
    p.postoConcluir = cfg.Concluir();
    // The option index of the level shown is mapped by OpcaoLista; without a view controller no
    // filter is added.
    p.opcao = OpcaoLista(m_opcaoLista);
    p.filtroVista = m_vistaPosicoes ? m_vistaPosicoes->SQLFiltro() : QString();
    return p;
}

PedidoPecas frmListaPecaPos::PedidoPecasActual() const
{
    const clsCfgVorta &cfg = CfgVorta();
    PedidoPecas p;
    p.tabela = cfg.NomeTabelaPecas();
    // The pieces listed are those of the position line in m_idLinhaActual, which AbrirPecas,
    // NavegarPosicao and GravarRegistoProduto set.
    p.idLinha = m_idLinhaActual;
    p.tipo = cfg.Tipo();
    p.idPosto = cfg.ID();
    p.opcao = OpcaoLista(m_opcaoLista);
    p.filtroVista = m_vistaPecas ? m_vistaPecas->SQLFiltro() : QString();
    return p;
}

// After a new connection the pieces view controller is pointed at it and both tables are rebuilt
// on it, so the engine and later reads find them.
void frmListaPecaPos::Religada()
{
    m_vistaPecas->setAdoCn(m_cn.get());
    CarregarTabelaPosicoes(*m_cn, PedidoPosicoesActual());
    CarregarTabelaPecas(*m_cn, PedidoPecasActual());
}

void frmListaPecaPos::CarregarPosicoes(bool aplicarVista)
{
    PedidoPosicoes p = PedidoPosicoesActual();
    // The grid's arrangement before the load; AplicaVista uses it when no stored view is applied.
    const QString layout = m_painel.grid1->LayoutString();
    const FimCarga fim = CarregaComReligacao([&] {
        // Read again on each try, so a retry uses the option chosen now.
        p.opcao = OpcaoLista(m_opcaoLista);
        const Recordset linhas = CarregarTabelaPosicoes(*m_cn, p);
        m_painel.lblTitulo0->clear();
        Ligar(*m_painel.grid1, linhas, false);
        AplicaVista(m_vistaPosicoes, *m_painel.grid1, layout, aplicarVista);
        Colorir(*m_painel.grid1);
    });
    // Given up (TERMINAR) too: the list as the failure left it, the re-selection still armed.
    if (fim != FimCarga::Abandonada)
        m_timer1.start();
}

void frmListaPecaPos::CarregarPecas(bool aplicarVista)
{
    const clsCfgVorta &cfg = CfgVorta();
    PedidoPecas p = PedidoPecasActual();
    const QString layout = m_grid2->LayoutString();
    // Each try reads the position again; given up (TERMINAR), the pieces level keeps its list
    // as it was.
    const FimCarga fim = CarregaComReligacao([&] {
        // The position's fields are read from the current row through ValorColuna on each try.
        // ConcluirTudo later uses IdWPT from here.
        m_posicaoActual.Estado = Inteiro16(ValorColuna(QStringLiteral("Estado")));
        m_posicaoActual.IdGRP = NumeroDoTexto(ValorColuna(QStringLiteral("IdGRP")));
        m_posicaoActual.IdDoc = NumeroDoTexto(ValorColuna(QStringLiteral("IdDoc")));
        m_posicaoActual.IdLinha = NumeroDoTexto(ValorColuna(QStringLiteral("IdLinha")));
        m_posicaoActual.IdWPT = NumeroDoTexto(ValorColuna(QStringLiteral("IdWPT")));
        m_posicaoActual.IdWPeca = NumeroDoTexto(ValorColuna(QStringLiteral("IdWPeca")));
        const Currency qt = TextoParaValor(ValorColuna(QStringLiteral("Qt")));
        const Currency feito = TextoParaValor(ValorColuna(QStringLiteral("QtFeito")));
        // What is left of the position, for example Qt 10 and QtFeito 4 give 6.
        m_posicaoActual.QtFalta = qt - feito;
        const QString formato = ConfigGlobal().QuantidadeFormato();
        m_lblPosInfo[0]->setText(ValorColuna(QStringLiteral("Posicao")));
        m_lblPosInfo[1]->setText(ValorColuna(QStringLiteral("Notas")));
        m_lblPosInfo[2]->setText(FormatNumber(qt.toDouble(), formato));
        m_lblPosInfo[3]->setText(FormatNumber(feito.toDouble(), formato));
        p.idLinha = m_idLinhaActual;
        p.opcao = OpcaoLista(m_opcaoLista);
        const Recordset linhas = CarregarTabelaPecas(*m_cn, p);
        Ligar(*m_grid2, linhas, true);
        AplicaVista(m_vistaPecas, *m_grid2, layout, aplicarVista);
        Colorir(*m_grid2);
    });
    // At type 2 the timer's tick reloads the pieces itself, so arming it here would reload again
    // on every tick.
    if (fim != FimCarga::Abandonada && cfg.Tipo() != 2)
        m_timer1.start();
}

void frmListaPecaPos::Timer1Tick()
{
    // Stopped first, so each start gives one tick.
    m_timer1.stop();
    // A row touched since the load is the operator's newer choice; only an untouched list
    // goes back to the remembered position (or piece line).
    if (!m_painel.grid1->RowChosenByOperator())
        VoltaPosicaoLembrada();
    if (m_nivelPecas) {
        if (CfgVorta().Tipo() == 2) {
            CarregarPecas(false);
        } else if (m_idPecaLinActual > 0 && !m_grid2->RowChosenByOperator()) {
            m_grid2->MoveFirst();
            if (GridColumnLayout *c = m_grid2->ColumnByKey(QStringLiteral("IdWPecaLin")))
                m_grid2->Find(c->index, 0, m_idPecaLinActual, {}, 0, 1);
        }
    }
}

QString frmListaPecaPos::ValorColunaPeca(const QString &coluna) const
{
    // CurrentRow counts from 1 and 0 means no row. Row 3, for example, is data row 2, which the
    // model maps to its recordset row, so sorting does not change which line is read.
    if (m_grid2->CurrentRow() <= 0)
        return {};
    return ValorColunaLinha(m_grid2->Model()->SourceRowOfDataRow(m_grid2->CurrentRow() - 1), coluna);
}

QString frmListaPecaPos::ValorColunaLinha(int linha, const QString &coluna) const
{
    const Recordset &rs = m_grid2->Rows();
    const int col = rs.FieldIndex(coluna);
    // An unknown column or a row outside the recordset gives an empty string.
    if (col < 0 || linha < 0 || linha >= rs.RecordCount())
        return {};
    return Recordset::ToText(rs.At(linha, col));
}

// --- Levels -------------------------------------------------------------------------------------

void frmListaPecaPos::AbrirPecas()
{
    const qint16 statusOrdem = Inteiro16(ValorColuna(QStringLiteral("StatusOrdem")));
    const qint32 idLinha = NumeroDoTexto(ValorColuna(QStringLiteral("IdLinha")));
    m_idLinhaActual = idLinha;
    if (idLinha <= 0)
        return;
    // A position with StatusOrdem 1 is refused before the level changes.
    if (statusOrdem == 1) {
        MostraMensagem(QStringLiteral("Posição cancelada/concluída no BackOffice"), Marovell, 1, 0);
        return;
    }
    // In a group, the header shows the row's order number padded to six digits; for example, 417
    // becomes "000417".
    if (CfgVorta().Grupo())
        m_painel.lblEnc->setText(
            QStringLiteral("%1").arg(NumeroDoTexto(ValorColuna(QStringLiteral("NEnc"))), 6, 10, QLatin1Char('0')));
    m_nivelPecas = true;
    MudarNivel();
}

void frmListaPecaPos::VoltarPosicoes()
{
    m_nivelPecas = false;
    // Back at the positions level, the header shows the handed-over order number again.
    m_painel.lblEnc->setText(CfgVorta().DocNumero());
    MudarNivel();
}

void frmListaPecaPos::MudarNivel()
{
    const clsCfgVorta &cfg = CfgVorta();
    // L is the pieces level, DA the open order and R454 the right 454. Each station type then
    // decides which write and navigation keys the level shows.
    const bool L = m_nivelPecas, DA = cfg.DocAberto(), R454 = UserTarvo().StatusProp(454);
    switch (cfg.Tipo()) {
    case 1:
        for (int i : {0, 1, 13})
            m_painel.botao[i]->setVisible(DA && L);
        m_painel.botao[9]->setVisible(!L);
        m_painel.botao[10]->setVisible(!L);
        m_painel.botao[15]->setVisible(DA && L && R454);
        break;
    case 2:
        for (int i : {0, 1, 13})
            m_painel.botao[i]->setVisible(DA);
        m_painel.botao[9]->setVisible(false);
        m_painel.botao[10]->setVisible(true);
        m_painel.botao[15]->setVisible(true);
        break;
    case 3:
        for (int i : {0, 1, 13})
            m_painel.botao[i]->setVisible(DA && !L);
        m_painel.botao[9]->setVisible(!L);
        m_painel.botao[10]->setVisible(!L);
        m_painel.botao[15]->setVisible(false);
        break;
    default: break;
    }
    // Key 19 shows only at the positions level when m_mapaEspecial is 1.
    m_painel.botao[19]->setVisible(m_mapaEspecial == 1 && !L);

    const qint16 outra = m_opcaoGuardada;
    // The checked option goes into m_opcaoGuardada for the level being left, and the saved one is
    // checked again. For example, leaving positions with option 1 checked and 0 saved checks 0 and
    // saves 1.
    m_opcaoGuardada = m_painel.opV[0]->isChecked() ? 0 : m_painel.opV[1]->isChecked() ? 1 : 2;
    m_frPecas->setVisible(L);
    m_painel.grid1->setVisible(!L);
    // The view tools follow the level: the combo and buttons of the level shown, as open
    // as the other level's were.
    PadraoListaUi *antes = L ? m_padraoPosicoes : m_padraoPecas;
    Padrao()->frVistas()->setVisible(!antes->frVistas()->isHidden());
    Padrao()->frBotoesVistas()->setVisible(!antes->frBotoesVistas()->isHidden());
    antes->frVistas()->hide();
    antes->frBotoesVistas()->hide();
    m_painel.opV[outra]->setChecked(true);
    m_opcaoLista = outra;

    // Colour indexes by level: background 15 or 12, option frame 13 or 10, option keys 14 or 11.
    const int base = L ? 15 : 12, botoes = L ? 13 : 10, opcoes = L ? 14 : 11;
    CoresPecaPos(this, cfg.Cor(base), cfg.TextoCor(base));
    for (QWidget *w : {m_painel.frDados, m_painel.frFicha, m_painel.frBotoes})
        CoresPecaPos(w, cfg.Cor(base), cfg.TextoCor(base));
    QList<TouchButton *> lista(m_painel.botao.begin(), m_painel.botao.end());
    PintaBotoes(lista, L ? 2 : 1);
    m_painel.frOpV->setFaceColor(OleColor::ToColor(cfg.Cor(botoes)));
    for (TouchButton *o : m_painel.opV) {
        o->setFaceColor(OleColor::ToColor(cfg.Cor(opcoes)));
        o->setTextColor(OleColor::ToColor(cfg.TextoCor(opcoes)));
    }
    // Entering the pieces clears the remembered piece line and applies the stored view; returning
    // reloads the positions without one.
    if (L) {
        m_idPecaLinActual = 0;
        CarregarPecas(true);
    } else {
        CarregarPosicoes(false);
    }
    Redimensionar();
    update();
}

void frmListaPecaPos::PosicaoAnterior()
{
    NavegarPosicao(false);
}

void frmListaPecaPos::PosicaoSeguinte()
{
    NavegarPosicao(true);
}

void frmListaPecaPos::NavegarPosicao(bool seguinte)
{
    // The positions grid moves even while it is hidden under the pieces level.
    if (seguinte)
        m_painel.grid1->MoveNext();
    else
        m_painel.grid1->MovePrevious();
    const qint32 linha = NumeroDoTexto(ValorColuna(QStringLiteral("IdLinha")));
    // The pieces reload only when the row now chosen has another position line, and the remembered
    // piece line is cleared with it.
    if (linha != m_idLinhaActual) {
        m_idPecaLinActual = 0;
        m_idLinhaActual = linha;
        CarregarPecas(false);
    }
    // The header's order number is rewritten after every move, padded to six digits.
    m_painel.lblEnc->setText(
        QStringLiteral("%1").arg(NumeroDoTexto(ValorColuna(QStringLiteral("NEnc"))), 6, 10, QLatin1Char('0')));
}

// --- Writes ----------------------------------------------------------------------------------------

ContextoEcraPecaPos frmListaPecaPos::Contexto() const
{
    const clsCfgVorta &cfg = CfgVorta();
    ContextoEcraPecaPos c = ContextoPosto();
    c.grupo = cfg.Grupo();
    // State -1 is the one the positions list captions "Em Linha".
    c.emLinha = cfg.DocEstado() == -1;
    return c;
}

void frmListaPecaPos::Concluido(const ResultadoTrabalho &r)
{
    // Set only for what was committed: a refused write left the order in line.
    if (r.feito && r.colocou)
        CfgVorta().setDocEstado(1);
    Mostra(r);
}

void frmListaPecaPos::OpcaoRegistar()
{
    if (CfgVorta().Tipo() < 2) {
        // At types 0 and 1, two or more selected piece rows turn the register key into an
        // annulment of the selection.
        if (m_grid2->selectionModel() && m_grid2->selectionModel()->selectedRows().size() >= 2)
            AnularSelecionados();
        else
            RegistarLinha();
    } else {
        RegistarProduto();
    }
}

void frmListaPecaPos::OpcaoEditar()
{
    if (CfgVorta().Tipo() < 2)
        CorrigirFeitos();
    else
        CorrigirFeitosProduto();
}

void frmListaPecaPos::OpcaoTudo()
{
    if (CfgVorta().Tipo() < 2)
        ConcluirTudo();
    else
        ConcluirEncomenda();
}

void frmListaPecaPos::RegistarLinha()
{
    // The overlay stays busy until the method returns on any path.
    BusyScope ocupado(*m_estrela2, false, false, false);
    // States 2 (Concluído) and 3 (Anulado) cannot be changed.
    if (Inteiro16(ValorColunaPeca(QStringLiteral("Estado"))) > 1) {
        MsgBoxToque(QStringLiteral("Linha feita ou anulada. Não pode alterar!"), 0, QString());
        return;
    }
    const qint32 idGrp = NumeroDoTexto(ValorColunaPeca(QStringLiteral("IdGRP")));
    const qint32 idDoc = NumeroDoTexto(ValorColunaPeca(QStringLiteral("IdDoc")));
    const qint32 idWPT = NumeroDoTexto(ValorColunaPeca(QStringLiteral("IdWPT")));
    const qint32 idWPecaLin = NumeroDoTexto(ValorColunaPeca(QStringLiteral("IdWPecaLin")));
    const qint32 idWPeca = NumeroDoTexto(ValorColunaPeca(QStringLiteral("IdWPeca")));
    // Read from the current piece row before the quantity prompt opens.
    const Currency falta = TextoParaValor(ValorColunaPeca(QStringLiteral("Qt"))) -
        TextoParaValor(ValorColunaPeca(QStringLiteral("QtFeito")));
    const NumberAnswer resposta = PedeQuantidade(QStringLiteral("Peças feitas"), UserTarvo().StatusProp(454));
    if (!resposta.Valido)
        return;
    // Annulling writes operation 0 with a zero quantity.
    if (resposta.AnularValor) {
        GravarRegisto(idWPeca, idGrp, idDoc, idWPT, idWPecaLin, Currency(), 0);
        return;
    }
    // "Feito" registers the whole remainder; for example, Qt 10 and QtFeito 4 register 6.
    // Otherwise the typed value is written as operation 1.
    const bool gravado =
        GravarRegisto(idWPeca, idGrp, idDoc, idWPT, idWPecaLin, resposta.FeitoValor ? falta : resposta.ValorOUT, 1);
    // The twin label follows a committed registration only.
    if (gravado && CfgVorta().AutoImpGemeo() && m_etiquetaGemeo)
        ImprimirGemeo();
}

bool frmListaPecaPos::GravarRegisto(qint32 idWPeca, qint32 idGrp, qint32 idDoc, qint32 idWPT, qint32 idWPecaLin,
                                    Currency qt, qint16 operacao)
{
    // The pieces overlay shows the engine's progress; Concluido runs whether or not the write was
    // committed.
    ContextoEcraPecaPos c = Contexto();
    c.progresso = m_estrela2;
    const ResultadoTrabalho r = ::GravarRegisto(c, idWPeca, idGrp, idDoc, idWPT, idWPecaLin, qt, operacao);
    Concluido(r);
    if (r.feito) {
        // On success the line is remembered and the grid reread; the return value tells
        // RegistarLinha whether to print the twin label.
        m_idPecaLinActual = idWPecaLin;
        ActualizarLinhaPeca();
    }
    return r.feito;
}

void frmListaPecaPos::ActualizarLinhaPeca()
{
    try {
        // The whole pieces table is reread and the grid goes back to the same row number, not to
        // the same line id.
        const int actual = m_grid2->CurrentRow();
        m_grid2->SetRecordset(LerPecas(*m_cn, CfgVorta().NomeTabelaPecas()));
        m_grid2->SetCurrentRow(actual);
    } catch (const DbError &e) {
        // A lost connection is passed on to the caller. Any other database error is shown, and the
        // grid keeps its old rows.
        if (e.IsConnectionLost())
            throw;
        MostraErro(QStringLiteral("ACTUALIZAR LINHA - PEÇAS "), 0, e.Number(), e.Description());
    }
}

void frmListaPecaPos::ConcluirTudo()
{
    // The grid stays disabled until the overlay scope below has closed.
    m_grid2->setEnabled(false);
    {
        BusyScope ocupado(*m_estrela2, false, false, false);
        if (PedeConclusao(QStringLiteral("TODAS AS PEÇAS NA LISTA ESTÃO FEITAS?"), false).Confirmou) {
            ContextoEcraPecaPos c = Contexto();
            c.progresso = m_estrela2;
            // Concludes every piece of the position in m_idLinhaActual, using the IdWPT that
            // CarregarPecas read for that position.
            const ResultadoTrabalho r = ::ConcluirTudo(c, m_posicaoActual.IdWPT, m_idLinhaActual);
            Concluido(r);
            if (r.feito)
                CarregarPecas(false);
        }
    }
    m_grid2->setEnabled(true);
}

void frmListaPecaPos::CorrigirFeitos()
{
    BusyScope ocupado(*m_estrela2, false, false, false);
    // An order no longer in production is reported first. Only then is a line with state 0 or
    // below refused as having no records.
    const qint16 estado = Inteiro16(ValorColunaPeca(QStringLiteral("Estado")));
    if (Inteiro16(ValorColunaPeca(QStringLiteral("StatusOrdem"))) != 0)
        MsgBoxToque(QStringLiteral("Encomenda já não está em produção!"), 0, QString());
    else if (estado <= 0)
        MsgBoxToque(QStringLiteral("Linha sem registos associados!"), 0, QString());
    else
        CorrigirHistorico(0);
}

void frmListaPecaPos::MudarSelecao()
{
    if (!UserTarvo().StatusProp(454)) {
        MostraMensagem(QStringLiteral("Sem permissão para esta operação."), Marovell, 1, 0);
        return;
    }
    // Leaving the selection mode restores single selection, the key captions and keys 0 and 13.
    // Entering it disables those keys and relabels key 1 "Anular", the action OpcaoRegistar takes
    // for two or more rows.
    if (m_modoSelecao) {
        m_grid2->clearSelection();
        m_grid2->setSelectionMode(QAbstractItemView::SingleSelection);
        m_painel.botao[15]->setDescriptionText(QStringLiteral("Ligar"));
        m_painel.botao[15]->setTag(QStringLiteral("SELVAR"));
        m_painel.botao[1]->setDescriptionText(QStringLiteral("Registar"));
        m_painel.botao[0]->setEnabled(true);
        m_painel.botao[13]->setEnabled(true);
    } else {
        // Each tap on a row adds it to the selection or takes it out, as a Ctrl-click does.
        m_grid2->setSelectionMode(QAbstractItemView::MultiSelection);
        m_painel.botao[15]->setDescriptionText(QStringLiteral("Desligar"));
        m_painel.botao[15]->setTag(QStringLiteral("SELOFF"));
        m_painel.botao[1]->setDescriptionText(QStringLiteral("Anular"));
        m_painel.botao[0]->setEnabled(false);
        m_painel.botao[13]->setEnabled(false);
    }
    // Flipped after the widgets, so the branch above reads the mode being left.
    m_modoSelecao = !m_modoSelecao;
    // The pieces grid is hidden at the positions level: it takes no focus there.
    if (m_grid2->isVisible())
        m_grid2->setFocus();
    m_grid2->viewport()->update();
}

void frmListaPecaPos::AnularSelecionados()
{
    // Annulling is right 454's, also for a selection made without the selection mode.
    if (!UserTarvo().StatusProp(454)) {
        MostraMensagem(QStringLiteral("Sem permissão para esta operação."), Marovell, 1, 0);
        return;
    }
    {
        BusyScope ocupado(*m_estrela2, false, false, false);
        QList<int> linhas;
        // Source rows, so a sorted grid still reads the right recordset rows.
        for (const QModelIndex &i : m_grid2->selectionModel()->selectedRows())
            linhas << i.data(GridTreeModel::SourceRowRole).toInt();
        // The order status of the current row is read once and applies to every selected line.
        const qint16 statusOrdem = Inteiro16(ValorColuna(QStringLiteral("StatusOrdem")));
        // Read first: each annul re-reads the list.
        struct Linha
        {
            qint16 estado;
            qint32 idWPecaLin, idGrp, idDoc, idWPT, idWPeca;
        };
        QList<Linha> lidas;
        for (int l : linhas)
            lidas << Linha {Inteiro16(ValorColunaLinha(l, QStringLiteral("Estado"))),
                            NumeroDoTexto(ValorColunaLinha(l, QStringLiteral("IdWPecaLin"))),
                            NumeroDoTexto(ValorColunaLinha(l, QStringLiteral("IdGRP"))),
                            NumeroDoTexto(ValorColunaLinha(l, QStringLiteral("IdDoc"))),
                            NumeroDoTexto(ValorColunaLinha(l, QStringLiteral("IdWPT"))),
                            NumeroDoTexto(ValorColunaLinha(l, QStringLiteral("IdWPeca")))};
        // A line is annulled only while the order is in production, its state is 1 or below and it
        // has a line id. For example, selected states 0, 2 and 1 annul the first and the third.
        for (const Linha &l : lidas) {
            if (statusOrdem == 0 && l.estado <= 1 && l.idWPecaLin > 0)
                GravarRegisto(l.idWPeca, l.idGrp, l.idDoc, l.idWPT, l.idWPecaLin, Currency(), 0);
        }
    }
    // Closing the selection only ever switches the mode off.
    if (m_modoSelecao)
        MudarSelecao();
    else
        m_grid2->clearSelection();
}

void frmListaPecaPos::RegistarProduto()
{
    // Type 2 and 3 registrations run at the positions level, so the positions overlay is used.
    BusyScope ocupado(*m_painel.estrela1, false, false, false);
    const qint16 estado = Inteiro16(ValorColuna(QStringLiteral("Estado")));
    m_posicaoActual.Estado = estado;
    if (estado >= 2) {
        MsgBoxToque(QStringLiteral("Linha feita ou anulada. Não pode alterar!"), 0, QString());
        return;
    }
    if (Inteiro16(ValorColuna(QStringLiteral("StatusOrdem"))) == 1) {
        MostraMensagem(QStringLiteral("Posição cancelada/concluída no BackOffice"), Marovell, 1, 0);
        return;
    }
    m_posicaoActual.IdGRP = NumeroDoTexto(ValorColuna(QStringLiteral("IdGRP")));
    m_posicaoActual.IdDoc = NumeroDoTexto(ValorColuna(QStringLiteral("IdDoc")));
    m_posicaoActual.IdLinha = NumeroDoTexto(ValorColuna(QStringLiteral("IdLinha")));
    m_posicaoActual.IdWPT = NumeroDoTexto(ValorColuna(QStringLiteral("IdWPT")));
    m_posicaoActual.IdWPeca = NumeroDoTexto(ValorColuna(QStringLiteral("IdWPeca")));
    // The remainder kept for "Feito", for example Qt 8 and QtFeito 8 give 0.
    m_posicaoActual.QtFalta =
        TextoParaValor(ValorColuna(QStringLiteral("Qt"))) - TextoParaValor(ValorColuna(QStringLiteral("QtFeito")));
    const NumberAnswer resposta = PedeQuantidade(QStringLiteral("Produtos Feitos"), UserTarvo().StatusProp(454));
    if (!resposta.Valido)
        return;
    // A copy taken after the prompt, so the write uses the values read before it.
    const Posicao p = m_posicaoActual;
    if (resposta.AnularValor)
        GravarRegistoProduto(p.IdDoc, p.IdLinha, p.IdWPT, p.IdWPeca, Currency(), 0);
    else
        GravarRegistoProduto(p.IdDoc, p.IdLinha, p.IdWPT, p.IdWPeca,
                             resposta.FeitoValor ? p.QtFalta : resposta.ValorOUT, 1);
}

void frmListaPecaPos::GravarRegistoProduto(qint32 idDoc, qint32 idLinha, qint32 idWPT, qint32 idWPeca, Currency qt,
                                           qint16 operacao)
{
    ContextoEcraPecaPos c = Contexto();
    c.progresso = m_painel.estrela1;
    const ResultadoTrabalho r = ::GravarRegistoProduto(c, idDoc, idLinha, idWPT, idWPeca, qt, operacao);
    Concluido(r);
    if (r.feito) {
        // The line of the positions row now current is remembered before that row is refreshed.
        m_idLinhaActual = NumeroDoTexto(ValorColuna(QStringLiteral("IdLinha")));
        ActualizarLinhaPosicao();
    }
}

void frmListaPecaPos::CorrigirFeitosProduto()
{
    BusyScope ocupado(*m_painel.estrela1, false, false, false);
    // Checked in the same order as CorrigirFeitos, but a state below 1 is refused here.
    if (Inteiro16(ValorColuna(QStringLiteral("StatusOrdem"))) != 0)
        MsgBoxToque(QStringLiteral("Encomenda já não está em produção!"), 0, QString());
    else if (Inteiro16(ValorColuna(QStringLiteral("Estado"))) < 1)
        MsgBoxToque(QStringLiteral("Linha sem registos associados!"), 0, QString());
    else
        CorrigirHistorico(1);
}

void frmListaPecaPos::CorrigirHistorico(qint32 tipoTab)
{
    frmPecasEdit dialogo(this);
    // Table type 0 edits a piece line and 1 a position. Only the piece case fills the dialog's ids
    // from the current piece row.
    PreparaCorreccao(dialogo, tipoTab);
    if (tipoTab == 0) {
        dialogo.TabID = NumeroDoTexto(ValorColunaPeca(QStringLiteral("IdWPecaLin")));
        dialogo.TopPecaID = NumeroDoTexto(ValorColunaPeca(QStringLiteral("IdWPeca")));
        dialogo.GrpID = NumeroDoTexto(ValorColunaPeca(QStringLiteral("IdGRP")));
        dialogo.DocID = NumeroDoTexto(ValorColunaPeca(QStringLiteral("IdDoc")));
    }
    frmPecasEdit::Executa(dialogo);
    // Nothing changed: no reload.
    if (!dialogo.alterado)
        return;
    // A reversal may change the line's state and the position's: the list is made again and
    // the same row found.
    if (tipoTab == 0) {
        m_idPecaLinActual = NumeroDoTexto(ValorColunaPeca(QStringLiteral("IdWPecaLin")));
        CarregarPecas(false);
    } else {
        m_idLinhaActual = NumeroDoTexto(ValorColuna(QStringLiteral("IdLinha")));
        CarregarPosicoes(false);
    }
}

void frmListaPecaPos::ConcluirEncomenda()
{
    m_painel.grid1->setEnabled(false);
    // The close is kept until the overlay scope has ended and the grid is enabled again.
    bool fechar = false;
    {
        BusyScope ocupado(*m_painel.estrela1, true, true, true);
        const AuthorizationAnswer resposta =
            PedeConclusao(QStringLiteral("TODAS AS LINHAS DA ENCOMENDA ESTÃO FEITAS?"), m_postoFinalEncomenda);
        if (resposta.Confirmou) {
            ContextoEcraPecaPos c = Contexto();
            c.progresso = m_painel.estrela1;
            // The order is concluded only when the operator asked for it and this is the order's
            // final station.
            const ResultadoTrabalho r = ::ConcluirEncomenda(c, resposta.Concluir && m_postoFinalEncomenda);
            Concluido(r);
            if (r.feito) {
                CarregarPosicoes(false);
                // fechar is taken from the result only after a committed write.
                fechar = r.fechar;
            }
        }
    }
    m_painel.grid1->setEnabled(true);
    if (fechar)
        Fechar();
}

// --- Listings, notes, drawings, twin label --------------------------------------------------------

QVariantList frmListaPecaPos::ParametrosListagem() const
{
    // Order id, station id and position line id, the ids passed as doubles.
    return {double(NumeroDoTexto(ValorColuna(QStringLiteral("IdDoc")))), CfgVorta().ID(),
            double(NumeroDoTexto(ValorColuna(QStringLiteral("IdLinha"))))};
}

void frmListaPecaPos::VisualizaEncomenda()
{
    const clsCfgVorta &cfg = CfgVorta();
    qint32 num = cfg.MapaEncomenda();
    // Without a configured map the number is 240010 plus the station type; for example, type 1
    // uses 240011.
    if (num <= 0)
        num = 240010 + cfg.Tipo();
    if (cfg.TamanhoDT() > 0) {
        // The chooser lists the order map first and the terminal's detail maps; it checks
        // the operator's right to each when one is run.
        PedidoListagem p;
        p.owner = this;
        p.adoCn = m_cn.get();
        p.numero = num;
        p.parametros = ParametrosListagem();
        p.escolher = true;
        p.nomeMapa = QStringLiteral("VISUALIZAR ENCOMENDA");
        CorreListagem(p);
    } else {
        ActivaListagem(num);
    }
    // Focus returns to the positions grid only when it is visible.
    if (m_painel.grid1->isVisible())
        m_painel.grid1->setFocus();
}

void frmListaPecaPos::DefineListagem(std::function<void(const PedidoListagem &)> corre)
{
    // An empty function restores the default runner. The runner is static, so the change holds for
    // every instance.
    Executor() = corre ? std::move(corre) : ExecutorListagemTerminal(1);
}

const ExecutorListagem &frmListaPecaPos::Listagem() const
{
    return Executor();
}

void frmListaPecaPos::VerNotas()
{
    // At the pieces level the notes are the position's description in the summary.
    if (m_nivelPecas)
        MostrarDescritivo();
    else
        Prompter::Current().ShowText(ValorColuna(QStringLiteral("Notas")), 2, CfgVorta().Cor(12));
}

void frmListaPecaPos::VerDesenhos()
{
    if (m_nivelPecas) {
        // The drawing comes from the current piece row; an id of 0 or below gets a notice instead.
        const qint32 id = NumeroDoTexto(ValorColunaPeca(QStringLiteral("IdGLin")));
        if (id <= 0)
            MostraMensagem(QStringLiteral("Não existe desenho associado."), Marovell, 2, 0);
        else
            MostrarDesenho(id);
        return;
    }
    VerDesenhosPosicao(CfgVorta().ID());
}

void frmListaPecaPos::ImprimirGemeo()
{
    BusyScope ocupado(*m_estrela2, false, false, false);
    // The label's fields are read from the current piece row before the state check.
    const LinhaPeca linha = LinhaPeca::Ler([this](const QString &c) { return ValorColunaPeca(c); });
    // A line with state 0 or below has nothing to label.
    if (Inteiro16(ValorColunaPeca(QStringLiteral("Estado"))) <= 0) {
        MsgBoxToque(QStringLiteral("Linha sem trabalhos realizados!"), 0, QString());
        return;
    }
    // The twin label is a character-printer listing of the piece line, with the piece
    // labels' four parameters; the text-listing engine prints it.
    QString mensagem;
    // The label printer reports a failure through mensagem, which is then shown to the operator.
    if (!ImpressoraEtiquetas::Instalada().Imprimir(
            *m_cn, RegistoPecas::Etiqueta(CfgVorta().ModeloGemeo(), linha, DataTrabalho), mensagem))
        MsgBoxToque(mensagem, 0, QString());
}
