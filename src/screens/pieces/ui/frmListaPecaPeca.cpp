/*
 * Shows the piece list of the station's current order on a touch terminal and records the work
 * done on it. ListaPecas builds the list into the station's table and reads it into a grid,
 * coloured by each row's state. The operator can register made quantities, annul them, correct
 * them, conclude everything or print a label. The constructor builds the widgets and sends every
 * touch to BotaoClick by index; Cria then calls Carregar, which paints, opens the connection and
 * prepares the views that load the list through CarregarLista. After a write, the code either
 * re-reads the table (ActualizarLinha) or rebuilds it (CarregarLista), and a short timer brings
 * the cursor back to IdPecaActual.
 */
#include "frmListaPecaPeca.h"

#include "ProcuraLinha.h"
#include "frmPecasEdit.h"

#include "base/GuardaHandler.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "base/Prompter.h"
#include "config/cls2004UserTarvo.h"
#include "platform/db/Connection.h"
#include "platform/grid/DataCombo.h"
#include "platform/grid/GridView.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"
#include "production/ClsProdItensEventos.h"
#include "screens/orders/PadraoLista.h"
#include "screens/orders/ui/CarregaComReligacao.h"
#include "screens/orders/ui/PadraoListaUi.h"
#include "screens/pieces/DisposicaoPecaPeca.h"
#include "screens/pieces/ListaPecas.h"
#include "terminal/MsgBoxToque.h"
#include "terminal/Principal.h"
#include "terminal/clsCfgVorta.h"
#include "terminal/ui/FabricaEcrasTerminal.h"
#include "terminal/ui/PintaBotoes.h"
#include "touch/ui/MVFundoStar.h"
#include "touch/ui/frmMain.h"
#include "gridviews/ui/PreparaGrelha.h"

#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

namespace {

// The fourteen touch buttons' tags, in the index order BotaoClick dispatches on: 0 corrects, 1
// registers, 2 exits, 3–8 move in the grid, 9 and 10 collapse and expand, 11 concludes all, 12
// prints a label, 13 toggles multi-selection.
const char *const Tags[14] = {"EDITAR", "EDITOR", "SAIR",  "DOWN", "UP",   "TOP",    "BOTTOM",
                              "LEFT",   "RIGHT",  "MENOS", "MAIS", "TUDO", "PLINHA", "SELVAR"};
// Captions in the same index order; the movement buttons (3–10) have none.
const char *const Legendas[14] = {"Editar", "Registar", "Sair", "", "",     "",         "",
                                  "",       "",         "",     "", "Tudo", "Etiqueta", "Ligar"};

// Sets the Window and the Button roles alike, so frames, labels and push buttons take the same
// colours; without autoFillBackground a plain frame or label would not paint its Window colour.
void pintar(QWidget *w, qint32 fundo, qint32 texto)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, OleColor::ToColor(fundo));
    p.setColor(QPalette::WindowText, OleColor::ToColor(texto));
    p.setColor(QPalette::Button, OleColor::ToColor(fundo));
    p.setColor(QPalette::ButtonText, OleColor::ToColor(texto));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// A bold label whose size goes through Twips::FontPoints; it is either centred or left-aligned and
// vertically centred.
QLabel *etiqueta(QWidget *pai, const QString &texto, double pontos, bool centrada)
{
    auto *l = new QLabel(texto, pai);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(Twips::FontPoints(pontos));
    l->setFont(f);
    l->setAlignment(centrada ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
    return l;
}

// The fixed caption that every MostraMensagem in this screen passes.
QString marovell()
{
    return QStringLiteral("Marovell");
}

} // namespace

// Group mode and single-order mode use different form ids, so the stored views of the two lists
// are kept under separate ids.
frmListaPecaPeca::frmListaPecaPeca(QWidget *owner)
    : LoopDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
    , IdFormVista(CfgVorta().Grupo() ? 305004 : 305003)
{
    setWindowTitle(QStringLiteral("TESSAVEL"));
    // The widget tree is frDados > frFicha; frFicha holds the header band frcab (title and order
    // data), the grid, the button bar frBotoes (with the option frame) and the busy overlay.
    m_frDados = new QFrame(this);
    m_frFicha = new QFrame(m_frDados);
    m_frcab = new QFrame(m_frFicha);
    m_lblTitulo = etiqueta(m_frcab, QString(), 13.5, true);
    m_lblTitulo->setFrameShape(QFrame::Box);
    m_frEnc = new QFrame(m_frcab);
    m_frEnc->resize(Twips::ToPixels(DisposicaoPecaPeca::Enc));
    // The order's data: three titled columns (number, week and delivery, client).
    const double colunas[3][2] = {{0, 2400}, {2460, 3300}, {5820, 5265}};
    const char *const titulos[3] = {"Nº Encomenda", " Semana / Data Entrega", " Cliente"};
    // These twip positions only hold until the first Redimensionar, which splits the frame's width
    // into 22%/52% columns.
    for (int i = 0; i < 3; ++i) {
        m_lblGrelha[i] = etiqueta(m_frEnc, QString::fromUtf8(titulos[i]), 8.25, i < 2);
        m_lblGrelha[i]->setGeometry(Twips::ToPixels(QRectF(colunas[i][0], 0, colunas[i][1], 255)));
    }
    // The data row starts 255 twips down, under the titles; the client and the final client share
    // the third column, 240 twips each.
    m_lblEnc = etiqueta(m_frEnc, {}, 12, true);
    m_lblEnc->setGeometry(Twips::ToPixels(QRectF(colunas[0][0], 255, colunas[0][1], 480)));
    m_lblEntrega = etiqueta(m_frEnc, {}, 12, true);
    m_lblEntrega->setGeometry(Twips::ToPixels(QRectF(colunas[1][0], 255, colunas[1][1], 480)));
    m_lblCliente = etiqueta(m_frEnc, {}, 9.75, false);
    m_lblCliente->setGeometry(Twips::ToPixels(QRectF(colunas[2][0], 255, colunas[2][1], 240)));
    m_lblClienteFinal = etiqueta(m_frEnc, {}, 9.75, false);
    m_lblClienteFinal->setGeometry(Twips::ToPixels(QRectF(colunas[2][0], 495, colunas[2][1], 240)));

    m_grid = new GridView(m_frFicha);
    PreparaGrelha(*m_grid);
    m_grid->setObjectName(QStringLiteral("GridEX1"));
    // Extended selection is the normal mode; MudarSelecao switches to MultiSelection and back.
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // On a large screen the piece's description takes the room the columns leave.
    m_grid->SetStretchColumn(QStringLiteral("DescPeca"));
    m_frBotoes = new QFrame(m_frFicha);
    m_frOpV = new QFrame(m_frBotoes);
    m_frOpV->setFrameShape(QFrame::Panel);
    const char *const opcoes[3] = {"TUDO", "EM FALTA", "EXECUTADO"};
    for (int i = 0; i < 3; ++i) {
        // Graphical option buttons: the whole button is the touch target.
        m_opv[i] = new QPushButton(QString::fromLatin1(opcoes[i]), m_frOpV);
        // Checkable and auto-exclusive, so the three buttons in m_frOpV act as one radio group;
        // the clicked index becomes OpcaoLista through OpVClick.
        m_opv[i]->setCheckable(true);
        m_opv[i]->setAutoExclusive(true);
        m_opv[i]->setFocusPolicy(Qt::NoFocus);
        QFont f = m_opv[i]->font();
        f.setBold(true);
        m_opv[i]->setFont(f);
        connect(m_opv[i], &QPushButton::clicked, this, [this, i] { OpVClick(i); });
    }
    // Starts on "TUDO", which matches the OpcaoLista = 0 that PreparaEcra sets.
    m_opv[0]->setChecked(true);
    for (int i = 0; i < 14; ++i) {
        // Buttons 0–2 and 11–13 go to the button bar, 9 and 10 to the header band, and the
        // movement buttons 3–8 to frFicha; for example, i = 9 picks m_frcab.
        QWidget *pai = (i <= 2 || i >= 11) ? m_frBotoes
            : (i == 9 || i == 10)          ? static_cast<QWidget *>(m_frcab)
                                           : m_frFicha;
        auto *b = new TouchButton(pai);
        b->setObjectName(QStringLiteral("Botao%1").arg(i));
        b->setTag(QString::fromLatin1(Tags[i]));
        b->setCaption(QString::fromUtf8(Legendas[i]));
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &TouchButton::clicked, this, [this, i] { BotaoClick(i); });
        m_botao[i] = b;
    }
    // The busy overlay stays hidden until a write runs; ProdItensProgresso, handed to RegistoPecas
    // through setEventos, reports progress on it.
    m_estrela = new MVFundoStar(m_frFicha);
    m_estrela->hide();
    // A single-shot 50 ms timer that CarregarLista starts after every load, so Refind runs once
    // the grid has taken the new rows; GuardaHandler wraps the call under its own context name.
    m_timer1 = new QTimer(this);
    m_timer1->setSingleShot(true);
    m_timer1->setInterval(50);
    connect(m_timer1, &QTimer::timeout, this,
            [this] { GuardaHandler(QStringLiteral("TIMER: LISTA DADOS"), [this] { Refind(); }); });
    m_progresso = std::make_unique<ProdItensProgresso>(*m_estrela);

    // PadraoListaUi gets the band, the grid, the form id and two callbacks, so its reloads come
    // back through CarregarLista and its exit through Fechar.
    PadraoListaUi::Ecra ecra;
    ecra.ecra = this;
    ecra.barra = m_frcab;
    ecra.grelha = m_grid;
    ecra.idForm = IdFormVista;
    ecra.tipoPintura = 0;
    ecra.carregaLista = [this](bool reporVista) { CarregarLista(reporVista); };
    ecra.sair = [this] { Fechar(); };
    ecra.contexto = QStringLiteral("LISTA DE PEÇAS");
    m_padrao = new PadraoListaUi(ecra);
    for (QWidget *l :
         {static_cast<QWidget *>(m_lblTitulo), static_cast<QWidget *>(m_lblEnc), static_cast<QWidget *>(m_lblEntrega),
          static_cast<QWidget *>(m_lblCliente), static_cast<QWidget *>(m_lblGrelha[0]),
          static_cast<QWidget *>(m_lblGrelha[1]), static_cast<QWidget *>(m_lblGrelha[2])})
        m_padrao->LigaEtiqueta(l);
    // The title goes to the bottom of the band's stacking order, so the band's other children draw
    // over it.
    m_lblTitulo->lower();
    m_grid->installEventFilter(this);
}

frmListaPecaPeca::~frmListaPecaPeca()
{
    // Close may throw, and an exception must not leave the destructor.
    try {
        if (m_cn)
            m_cn->Close();
    } catch (...) {
        // Unloading passes over a connection that will not close.
    }
}

// The dialog is wrapped as a screen first and then loaded, so Carregar has run before the caller
// gets the screen.
std::unique_ptr<LoopScreen> frmListaPecaPeca::Cria()
{
    auto *ecra = new frmListaPecaPeca(frmMain::Instance());
    std::unique_ptr<LoopScreen> s = DialogScreen::Of(ecra);
    ecra->Carregar();
    return s;
}

void RegistaEcrasPecas()
{
    // Registers this screen's factory under WorkScreen::frmListaPecaPeca.
    RegistaEcra(WorkScreen::frmListaPecaPeca, [] { return frmListaPecaPeca::Cria(); });
}

TouchButton *frmListaPecaPeca::Botao(int index) const
{
    // Bounds-checked: any index outside 0–13 gives null.
    return index >= 0 && index < 14 ? m_botao[index] : nullptr;
}

QPushButton *frmListaPecaPeca::OpV(int index) const
{
    return index >= 0 && index < 3 ? m_opv[index] : nullptr;
}

bool frmListaPecaPeca::Tem(int direito) const
{
    // A supervisor holds every right; anyone else holds only the rights their own status grants.
    return UserTarvo().Supervisor() || UserTarvo().StatusProp(direito);
}

// The order matters: flags are reset, colours and styles set, the connection opened before
// IniciaVistas gets it, and Carregado only turns true at the end, so OpVClick does not load a list
// before that.
void frmListaPecaPeca::Carregar()
{
    const clsCfgVorta &cfg = CfgVorta();
    SelecaoMultipla = false;
    Carregado = false;
    // A configured piece-label model turns on automatic labels after a registration, and it
    // changes the layout that DisposicaoPecaPeca computes.
    EtiquetaPecas = !cfg.ModeloPecas().isEmpty();
    const qint32 fundo = cfg.Cor(15), texto = cfg.TextoCor(15);
    for (QWidget *w :
         {static_cast<QWidget *>(this), static_cast<QWidget *>(m_frDados), static_cast<QWidget *>(m_frFicha),
          static_cast<QWidget *>(m_frBotoes), static_cast<QWidget *>(m_frcab), static_cast<QWidget *>(m_frEnc),
          static_cast<QWidget *>(m_lblTitulo), static_cast<QWidget *>(m_lblEnc), static_cast<QWidget *>(m_lblEntrega),
          static_cast<QWidget *>(m_lblCliente), static_cast<QWidget *>(m_lblClienteFinal),
          static_cast<QWidget *>(m_lblGrelha[0]), static_cast<QWidget *>(m_lblGrelha[1]),
          static_cast<QWidget *>(m_lblGrelha[2]), static_cast<QWidget *>(m_padrao->frVistas()),
          static_cast<QWidget *>(m_padrao->frBotoesVistas())})
        pintar(w, fundo, texto);
    pintar(m_frOpV, cfg.Cor(13), cfg.TextoCor(13));
    for (QPushButton *o : m_opv)
        pintar(o, cfg.Cor(14), cfg.TextoCor(14));
    m_estrela->setMensagemCor(texto);
    m_estrela->setMensagemFundo(fundo);
    m_estrela->setBorderColor(fundo);
    m_estrela->setBorderWidth(1);
    m_estrela->setMensagem(QStringLiteral("PROCESSAR DADOS"));
    GridView &g = *m_grid;
    // Four named row styles; the handler below maps each row's Estado through
    // ListaPecas::EstiloLinha to one of them.
    g.AddFormatStyle({QStringLiteral("Default"), cfg.Cor(6), cfg.TextoCor(6), -1});
    g.AddFormatStyle({QStringLiteral("ANULADO"), cfg.Cor(7), cfg.TextoCor(7), -1});
    g.AddFormatStyle({QStringLiteral("PARCIAL"), cfg.Cor(5), cfg.TextoCor(5), -1});
    g.AddFormatStyle({QStringLiteral("CONCLUIDO"), cfg.Cor(4), cfg.TextoCor(4), -1});
    // `linha` here is a recordset row, so it is read directly with ValorColunaLinha, with no
    // mapping from grid rows.
    g.SetStyleHandler([this](int linha, GridTreeModel::RowStyle &estilo) {
        estilo.row = ListaPecas::EstiloLinha(ValorColunaLinha(linha, QStringLiteral("Estado")).toInt());
    });
    if (frmMain *main = frmMain::Instance())
        main->PosicionarForm(this);
    AbreLigacao(m_cn);
    PreparaEcra();
    m_padrao->IniciaVistas(m_cn.get(), cfg.CODIGO(), QString());
    // The station's own view, when it has one, is the one the combo shows.
    QString vistaPosto = cfg.CODIGO();
    bool especial = false;
    // The views combo is pointed at the view named by the station code.
    m_padrao->Vistas().Controlador().ActivarVista(vistaPosto, especial);
    Carregado = true;
    Redimensionar();
}

void frmListaPecaPeca::PreparaEcra()
{
    const clsCfgVorta &cfg = CfgVorta();
    // Both calls take all fourteen buttons, from m_botao up to m_botao + 14.
    m_padrao->PreparaBotoes({m_botao, m_botao + 14});
    // The view buttons take the order screens' kind, the touch buttons the part screens'.
    PintaBotoes({m_botao, m_botao + 14}, 2);
    // The piece screen has no filter button among its view buttons.
    m_padrao->btVistas(4)->hide();
    m_lblGrelha[2]->setText(cfg.Grupo() ? QStringLiteral(" Grupo ") : QStringLiteral(" Cliente "));
    m_lblEnc->setText(cfg.DocNumero());
    m_lblCliente->setText(cfg.DocCliente());
    m_lblEntrega->setText(cfg.DocSemana() + QStringLiteral("   ") + cfg.DocEntrega());
    m_lblClienteFinal->setText(cfg.DocClienteFinal());
    // Editing, registering, concluding all and multi-selection are offered only while the
    // document's state is below 2 or the document is open; for example, state 2 on a closed
    // document hides all four. Redimensionar later decides button 13's visibility again.
    const bool escrita = cfg.DocEstado() < 2 || cfg.DocAberto();
    for (int i : {11, 13, 0, 1})
        m_botao[i]->setVisible(escrita);
    // Returns to the "TUDO" option and forgets the remembered piece, so the next load starts
    // afresh.
    m_opv[0]->setChecked(true);
    OpcaoLista = 0;
    IdPecaActual = 0;
}

void frmListaPecaPeca::RecolherGrupos()
{
    m_grid->collapseAll();
}

// --- The list ------------------------------------------------------------------------------

void frmListaPecaPeca::CarregarLista(bool reporVista)
{
    const clsCfgVorta &cfg = CfgVorta();
    // The filter and the current layout are captured before the reload replaces the recordset; the
    // layout string is what gets restored when reporVista is false.
    const QString filtro = m_padrao->Vistas().SQLFiltro();
    const QString arranjo = m_grid->LayoutString();
    PedidoListaPecas pedido;
    pedido.DocID = cfg.DocID();
    pedido.Grupo = cfg.Grupo();
    pedido.IdWPT = cfg.ID();
    pedido.FiltroVista = filtro;
    // The screens' one load rule; a server that stays away hides the screen for the restart.
    const FimCarga fim = CarregaComReligacao(
        QStringLiteral("FALHA AO CARREGAR LISTA DE PEÇAS"),
        [&] {
            // The option is read inside the load step, so the step uses the value OpcaoLista has
            // when it runs.
            pedido.OpcaoLista = OpcaoLista;
            // Construir fills the station's table for the request, and Ler reads that table back
            // into the grid.
            ListaPecas::Construir(*m_cn, cfg.NumeroPosto(), pedido);
            m_lblTitulo->setText({});
            m_grid->SetRecordset(ListaPecas::Ler(*m_cn, cfg.NumeroPosto()));
        },
        ReligacaoDe(m_cn, [this] { m_padrao->Vistas().Controlador().setAdoCn(m_cn.get()); }));
    // An abandoned load closes the screen; any result other than Carregada leaves the layout and
    // the timer untouched.
    if (fim == FimCarga::Abandonada)
        Fechar();
    if (fim != FimCarga::Carregada)
        return;
    // Every column of the table, as the grid binds a recordset; then the fixed settings.
    GridLayout l = m_grid->CurrentLayout();
    // A field that the layout lacks is added with its name as key, caption and field.
    for (const QString &campo : m_grid->Rows().FieldNames())
        if (!l.ColumnByKey(campo))
            l.AddColumn(campo, campo, campo);
    l.rowHeight = 1000;
    l.headerHeight = 285;
    l.dataFont.bold = true;
    int posicao = 1;
    // Moves a column to `pos` and pushes each column from `pos` up to its old position one place
    // right; for example, c at 5 moved to 2 turns columns 2, 3 and 4 into 3, 4 and 5.
    auto coloca = [&](GridColumnLayout *c, int pos) {
        if (!c)
            return;
        // A column placed at a position pushes the others right.
        for (GridColumnLayout &o : l.columns)
            if (&o != c && o.position >= pos && o.position < c->position)
                ++o.position;
        c->position = pos;
    };
    // Each id column found is hidden with no caption and no width. The first one found goes to
    // position 1 and each later one to 2; Estado and then QtFeito also go to 2. A column that
    // starts further right ends up with QtFeito at 2 and Estado at 3.
    for (const char *oculta : {"IdWPecaLin", "IdWPeca", "IdProd", "IdPeca", "IdDoc", "IdGrp", "IdWPT", "CTR"}) {
        GridColumnLayout *c = l.ColumnByKey(QLatin1String(oculta));
        if (!c)
            continue;
        c->visible = false;
        c->caption.clear();
        c->width = 0;
        coloca(c, posicao <= 2 ? posicao : 2);
        ++posicao;
    }
    if (GridColumnLayout *c = l.ColumnByKey(QStringLiteral("Estado"))) {
        c->visible = true;
        c->caption = QStringLiteral("Estado");
        // Wide enough for "Concluído" in the list's bold font.
        c->width = 1150;
        // Estado shows as text through its value list instead of its number.
        DefineValoresEstado(*c);
        coloca(c, 2);
    }
    if (GridColumnLayout *c = l.ColumnByKey(QStringLiteral("QtFeito"))) {
        c->visible = true;
        c->caption = QStringLiteral("Feito");
        c->width = 1000;
        coloca(c, 2);
    }
    l.Renumber();
    cls2004ViewGrelha &vista = m_padrao->Vistas().Controlador();
    m_grid->ApplyLayout(l);
    // With an active view, a plain reload puts the operator's arrangement back before
    // ConfiguraGrelha. When reporVista is true, or on the first load (empty arrangement), the
    // view's stored layout is used instead. Without an active view, the controller takes the
    // freshly built layout.
    if (vista.Activa()) {
        if (!reporVista && !arranjo.isEmpty())
            vista.setStringLayout(arranjo);
        vista.ConfiguraGrelha();
    } else {
        vista.setStringLayout(m_grid->LayoutString());
    }
    // Refind runs 50 ms from now.
    m_timer1->start();
}

void frmListaPecaPeca::RecarregarLista()
{
    CarregarLista(false);
}

void frmListaPecaPeca::DefineValoresEstado(GridColumnLayout &coluna)
{
    coluna.valueList.clear();
    // Six entries, one for each state code from -2 to 3, with the text from
    // ListaPecas::TextoEstado.
    for (int e = -2; e <= 3; ++e)
        coluna.valueList.append({ListaPecas::TextoEstado(e), e, {}});
}

void frmListaPecaPeca::Refind()
{
    // A row touched since the load is the operator's newer choice.
    if (m_grid->RowChosenByOperator())
        return;
    // Starts from the first row, then searches IdWPecaLin for the remembered piece.
    m_grid->MoveFirst();
    ProcuraLinha(*m_grid, QStringLiteral("IdWPecaLin"), IdPecaActual);
}

void frmListaPecaPeca::ActualizarLinha()
{
    // Re-reads the station's table without rebuilding it, keeps the layout, and restores the
    // current row by its number, not by its id; rows count from 1, so 0 (no row) is not restored.
    // Errors become a message and are not thrown.
    try {
        const int actual = m_grid->CurrentRow();
        const GridLayout l = m_grid->CurrentLayout();
        m_grid->SetRecordset(ListaPecas::Ler(*m_cn, CfgVorta().NumeroPosto()));
        m_grid->ApplyLayout(l);
        if (actual > 0)
            m_grid->SetCurrentRow(actual);
    } catch (const std::exception &) {
        MostraErro(QStringLiteral("ACTUALIZAR LINHA"), 0);
    }
}

QVariant frmListaPecaPeca::ValorColuna(const QString &coluna) const
{
    // Grid rows count from 1, and r < 1 means no current row; r - 1 goes through the model to the
    // recordset row, because grouping can reorder the display.
    const int r = m_grid->CurrentRow();
    if (r < 1)
        return QString();
    return ValorColunaLinha(m_grid->Model()->SourceRowOfDataRow(r - 1), coluna);
}

QVariant frmListaPecaPeca::ValorColunaLinha(int linha, const QString &coluna) const
{
    const Recordset &rows = m_grid->Rows();
    const int c = rows.FieldIndex(coluna);
    // An unknown column or an out-of-range row gives an empty text, and so does a null value, so
    // callers' toString and toInt get "" and 0.
    if (linha < 0 || linha >= rows.RecordCount() || c < 0)
        return QString();
    const QVariant v = rows.At(linha, c);
    return v.isNull() ? QVariant(QString()) : v;
}

// Never writes: any attempt shows an error that names the column and the value.
void frmListaPecaPeca::GravarValorColuna(const QString &coluna, const QVariant &valor)
{
    // The list is the engine's copy: nothing in the system writes a value into it from here.
    MostraMensagem(QStringLiteral("ERRO:") + QStringLiteral("a lista não aceita o valor de ") + coluna + u' ' +
                       valor.toString(),
                   marovell(), 1, 0, this);
}

QList<int> frmListaPecaPeca::LinhasSeleccionadas() const
{
    QList<int> linhas;
    const QModelIndexList sel = m_grid->selectionModel() ? m_grid->selectionModel()->selectedRows() : QModelIndexList();
    for (const QModelIndex &i : sel) {
        // Each selected row maps to its recordset row; a negative source row is left out.
        const int fonte = i.data(GridTreeModel::SourceRowRole).toInt();
        if (fonte >= 0)
            linhas << fonte;
    }
    return linhas;
}

LinhaPeca frmListaPecaPeca::LinhaActual() const
{
    // LinhaPeca reads its fields through the callback, here from the current row; LinhaDe does the
    // same from a given recordset row.
    return LinhaPeca::Ler([this](const QString &c) { return ValorColuna(c).toString(); });
}

LinhaPeca frmListaPecaPeca::LinhaDe(int linha) const
{
    return LinhaPeca::Ler([this, linha](const QString &c) { return ValorColunaLinha(linha, c).toString(); });
}

// --- Dispatch -------------------------------------------------------------------------------

void frmListaPecaPeca::BotaoClick(int index)
{
    // m_aGravar refuses a second touch while an action is still running, for example while one of
    // its prompts is open.
    if (m_aGravar)
        return;
    m_aGravar = true;
    GuardaHandler(QStringLiteral("LISTA DE PEÇAS"), [&] {
        auto recusa = [] {
            MostraMensagem(QStringLiteral("NÃO TEM PERMISSÃO PARA ESTA OPERAÇÃO"), marovell(), 1, 0, nullptr);
        };
        // Moves the grid with its own key handling, so the arrow buttons move exactly as the keys
        // do.
        auto tecla = [this](int key) {
            m_grid->setFocus();
            QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(m_grid, &e);
        };
        switch (index) {
        case 0:
            if (Tem(446))
                CorrigirFeitos();
            else
                recusa();
            break;
        case 1:
            // Zero or one selected row registers the current row (right 445); two or more annul
            // the selected rows (right 446).
            if (LinhasSeleccionadas().size() < 2) {
                if (Tem(445))
                    RegistarLinha();
                else
                    recusa();
            } else if (Tem(446)) {
                RegistarSelecionados();
            } else {
                recusa();
            }
            break;
        case 2: Fechar(); break;
        case 3: tecla(Qt::Key_Down); break;
        case 4: tecla(Qt::Key_Up); break;
        case 5: m_padrao->Navega(QStringLiteral("TOP")); break;
        case 6: m_padrao->Navega(QStringLiteral("BOTTOM")); break;
        case 7: tecla(Qt::Key_Left); break;
        case 8: tecla(Qt::Key_Right); break;
        // The comma operator gives the grid focus, then collapses (case 9) or expands (case 10)
        // every group.
        case 9: m_grid->setFocus(), m_grid->collapseAll(); break;
        case 10: m_grid->setFocus(), m_grid->expandAll(); break;
        // Concluding all has no right check here; ConcluirTudo asks for authorisation itself.
        case 11: ConcluirTudo(); break;
        case 12: ImprimirLista(); break;
        case 13: MudarSelecao(); break;
        default: break;
        }
    });
    m_aGravar = false;
}

void frmListaPecaPeca::OpVClick(int index)
{
    GuardaHandler(QStringLiteral("LISTA DE PEÇAS"), [&] {
        // The option is stored even before the load, but the list only reloads once Carregado is
        // true.
        OpcaoLista = qint16(index);
        if (Carregado)
            CarregarLista(false);
    });
}

void frmListaPecaPeca::MostrarConfigVistas(int, Qt::MouseButton botao)
{
    // Only a right click on a view button is handled.
    if (botao == Qt::RightButton)
        m_padrao->EtiquetaBotaoDireito();
}

void frmListaPecaPeca::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the screen; F5 reloads and keeps the operator's arrangement.
    if (event->key() == Qt::Key_Escape) {
        GuardaHandler(QStringLiteral("LISTA DE PEÇAS"), [this] { Fechar(); });
        return;
    }
    if (event->key() == Qt::Key_F5) {
        GuardaHandler(QStringLiteral("LISTA DE PEÇAS"), [this] { RecarregarLista(); });
        return;
    }
    LoopDialog::keyPressEvent(event);
}

bool frmListaPecaPeca::eventFilter(QObject *watched, QEvent *event)
{
    return LoopDialog::eventFilter(watched, event);
}

void frmListaPecaPeca::Fechar()
{
    // The timer is stopped so that Refind cannot run on the hidden screen; the dialog ends as
    // rejected.
    m_timer1->stop();
    hide();
    done(QDialog::Rejected);
}

// --- Writes ---------------------------------------------------------------------------------

void frmListaPecaPeca::GravarRegisto(const LinhaPeca &linha, Currency quantidade, qint16 operacao)
{
    // operacao 1 registers `quantidade` and 0 annuls (callers pass an empty Currency). `estado`
    // goes in as the document's state and comes back changed; it is written to the config only on
    // success.
    clsCfgVorta &cfg = CfgVorta();
    RegistoPecas registo(*m_cn, cfg.NumeroPosto(), ContextoTrabalhoTerminal());
    registo.setEventos(m_progresso.get());
    qint16 estado = cfg.DocEstado();
    bool ok = false;
    try {
        // On an exception the rows are refreshed and the error goes on to the caller; on success
        // the piece is remembered and its rows re-read; on a refusal the message shows and the
        // whole list is rebuilt.
        ok = registo.GravarRegisto(linha, quantidade, operacao, cfg.Tipo(), estado);
    } catch (...) {
        // The transaction is gone with the error; the list shows what is committed.
        ActualizarLinha();
        throw;
    }
    // RegistarLinha reads m_gravou right after this call to decide whether to print a label.
    m_gravou = ok;
    if (ok) {
        cfg.setDocEstado(estado);
        IdPecaActual = linha.IdWPecaLin;
        ActualizarLinha();
        return;
    }
    MsgBoxToque(registo.Mensagem(), 16, QString());
    // What another terminal did meanwhile shows after a refusal.
    CarregarLista(false);
}

void frmListaPecaPeca::RegistarLinha()
{
    // The overlay without a bar; Esconde hides it on every return path.
    m_estrela->setBarVisible(false);
    m_estrela->show();
    m_estrela->repaint();
    struct Esconde
    {
        MVFundoStar *e;
        ~Esconde() { e->hide(); }
    } esconde {m_estrela};
    const LinhaPeca linha = LinhaActual();
    if (const QString recusa = RegistoPecas::RecusaRegisto(linha); !recusa.isEmpty()) {
        MsgBoxToque(recusa, 0, QString());
        return;
    }
    NumberRequest pedido;
    pedido.Titulo = QStringLiteral("Peças Feitas");
    // The annul key is offered only with right 454; the "done" key stands for the row's missing
    // quantity, EmFalta().
    pedido.TeclaAnula = UserTarvo().StatusProp(454);
    pedido.TeclaFeito = true;
    pedido.UsoDecimal = true;
    pedido.ValorIN = QStringLiteral("0");
    const NumberAnswer resposta = Prompter::Current().AskNumber(pedido);
    // A cancelled prompt writes nothing; an annulment goes through operation 0.
    if (!resposta.Valido)
        return;
    if (resposta.AnularValor) {
        GravarRegisto(linha, Currency(), 0);
        return;
    }
    // Reset first, so the label check only sees this write's result; a label is printed only when
    // the write committed, auto-print is on and a label model exists.
    m_gravou = false;
    GravarRegisto(linha, resposta.FeitoValor ? linha.EmFalta() : resposta.ValorOUT, 1);
    // A label only for what was committed.
    if (m_gravou && CfgVorta().AutoImp() && EtiquetaPecas)
        ImprimirLista();
}

void frmListaPecaPeca::ConcluirTudo()
{
    clsCfgVorta &cfg = CfgVorta();
    // The grid is disabled and the overlay shows its progress bar; Repoe undoes both on every
    // return path.
    m_grid->setEnabled(false);
    m_estrela->setBarVisible(true);
    m_estrela->show();
    m_estrela->repaint();
    struct Repoe
    {
        frmListaPecaPeca *f;
        ~Repoe()
        {
            f->Estrela()->setBarVisible(false);
            f->Estrela()->hide();
            f->GridEX1()->setEnabled(true);
        }
    } repoe {this};
    AuthorizationRequest pedido;
    pedido.Titulo = QStringLiteral("TODAS AS PEÇAS NA LISTA ESTÃO FEITAS?");
    pedido.AdoCn = m_cn.get();
    // Authorisation is asked for only when the user lacks right 447; the request is still made so
    // the operator confirms.
    pedido.PedeAutorizacao = !UserTarvo().StatusProp(447);
    pedido.Autorizacao = 447;
    if (!Prompter::Current().Authorize(pedido).Confirmou)
        return;
    RegistoPecas registo(*m_cn, cfg.NumeroPosto(), ContextoTrabalhoTerminal());
    registo.setEventos(m_progresso.get());
    qint16 estado = cfg.DocEstado();
    // On success the document's new state goes to the config and the whole list is rebuilt; a
    // refusal shows RegistoPecas' message.
    if (registo.ConcluirTudo(cfg.DocID(), cfg.Grupo(), cfg.ID(), cfg.Tipo(), estado)) {
        cfg.setDocEstado(estado);
        CarregarLista(false);
        return;
    }
    MsgBoxToque(registo.Mensagem(), 16, QString());
}

void frmListaPecaPeca::ImprimirLista()
{
    const LinhaPeca linha = LinhaActual();
    // Prints a label for the current row with the configured model and the work date; a refusal or
    // a printer failure shows its message.
    if (const QString recusa = RegistoPecas::RecusaEtiqueta(linha); !recusa.isEmpty()) {
        MsgBoxToque(recusa, 0, QString());
        return;
    }
    QString mensagem;
    if (!ImpressoraEtiquetas::Instalada().Imprimir(
            *m_cn, RegistoPecas::Etiqueta(CfgVorta().ModeloPecas(), linha, DataTrabalho), mensagem))
        MsgBoxToque(mensagem, 0, QString());
}

void frmListaPecaPeca::MudarSelecao()
{
    // Needs right 454.
    if (!UserTarvo().StatusProp(454)) {
        MostraMensagem(QStringLiteral("Sem permissão para esta operação."), marovell(), 1, 0, nullptr);
        return;
    }
    // Touches add rows to the selection while the mode is on (the grid's own multi-selection
    // rather than a Ctrl key held down for the whole system).
    if (!SelecaoMultipla) {
        m_grid->setSelectionMode(QAbstractItemView::MultiSelection);
        m_botao[13]->setDescriptionText(QStringLiteral("Desligar"));
        m_botao[13]->setTag(QStringLiteral("SELOFF"));
        m_botao[1]->setDescriptionText(QStringLiteral("Anular"));
    } else {
        m_grid->clearSelection();
        m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
        m_botao[13]->setDescriptionText(QStringLiteral("Ligar"));
        m_botao[13]->setTag(QStringLiteral("SELVAR"));
        m_botao[1]->setDescriptionText(QStringLiteral("Registar"));
    }
    // Uses the old flag: entering the mode (false) disables correcting, concluding all and the
    // label, and leaving it enables them again. Meanwhile button 1 reads "Anular", matching
    // BotaoClick's annulment of two or more rows.
    for (int i : {0, 11, 12})
        m_botao[i]->setEnabled(SelecaoMultipla);
    PintaBotoes({m_botao[13]}, 2);
    SelecaoMultipla = !SelecaoMultipla;
    m_grid->setFocus();
}

void frmListaPecaPeca::RegistarSelecionados()
{
    m_estrela->setBarVisible(false);
    m_estrela->show();
    m_estrela->repaint();
    struct Esconde
    {
        MVFundoStar *e;
        ~Esconde() { e->hide(); }
    } esconde {m_estrela};
    // The rows are read first: each annulment re-reads the list.
    QList<LinhaPeca> linhas;
    // Rows are read first, because each annulment re-reads the list; only the rows
    // RegistoPecas::PodeAnular accepts are annulled.
    for (int r : LinhasSeleccionadas())
        linhas << LinhaDe(r);
    for (const LinhaPeca &l : linhas)
        if (RegistoPecas::PodeAnular(l))
            GravarRegisto(l, Currency(), 0);
    // Only ends the mode: rows selected while it was off (a mouse, a keyboard) leave it off.
    if (SelecaoMultipla)
        MudarSelecao();
}

void frmListaPecaPeca::CorrigirFeitos()
{
    const LinhaPeca linha = LinhaActual();
    if (const QString recusa = RegistoPecas::RecusaCorreccao(linha); !recusa.isEmpty()) {
        MsgBoxToque(recusa, 0, QString());
        return;
    }
    // The editor gets the row's ids and the name of the station's table, and runs modally.
    frmPecasEdit dialogo(this);
    dialogo.AdoCn = m_cn.get();
    dialogo.TabID = linha.IdWPecaLin;
    dialogo.DocID = linha.IdDoc;
    dialogo.WptID = linha.IdWPT;
    dialogo.GrpID = linha.IdGRP;
    dialogo.TopPecaID = linha.IdWPeca;
    dialogo.TabelaPecas = ListaPecas::NomeNaLigacao(*m_cn, CfgVorta().NumeroPosto());
    frmPecasEdit::Executa(dialogo);
    // Nothing changes unless the dialog altered something; then the piece is remembered, and a
    // refusal rebuilds the list while a change only re-reads the rows.
    if (dialogo.alterado) {
        IdPecaActual = linha.IdWPecaLin;
        // After a refusal, what another terminal did meanwhile shows, as after a registration.
        if (dialogo.recusado)
            CarregarLista(false);
        else
            ActualizarLinha();
    }
}

// --- Layout ---------------------------------------------------------------------------------

void frmListaPecaPeca::resizeEvent(QResizeEvent *event)
{
    LoopDialog::resizeEvent(event);
    Redimensionar();
}

void frmListaPecaPeca::DisporOpcoes()
{
    // Places the three option buttons from a fresh layout of the current size.
    const auto d =
        DisposicaoPecaPeca::Calcular(Twips::FromPixels(size()), EtiquetaPecas, Tem(454), CfgVorta().DocAberto());
    for (int i = 0; i < 3; ++i)
        m_opv[i]->setGeometry(Twips::ToPixels(d.opv[i]));
    m_frOpV->show();
}

void frmListaPecaPeca::Redimensionar()
{
    if (isMinimized())
        return;
    const QSize minimo = Twips::ToPixels(QSizeF(myWidth, myHeight));
    // Below the minimum, the window grows to it and stops here; the resize brings this method back
    // at the new size.
    if (width() < minimo.width() || height() < minimo.height()) {
        resize(std::max(width(), minimo.width()), std::max(height(), minimo.height()));
        return;
    }
    const auto d =
        DisposicaoPecaPeca::Calcular(Twips::FromPixels(size()), EtiquetaPecas, Tem(454), CfgVorta().DocAberto());
    m_frDados->setGeometry(Twips::ToPixels(d.frDados));
    m_frFicha->setGeometry(Twips::ToPixels(d.FrFicha));
    m_frcab->setGeometry(Twips::ToPixels(d.frcab));
    // The order's data between the two header buttons, so that none of it hides under them.
    const QRect enc = Twips::ToPixels(d.frEnc);
    // The order data sits between buttons 9 and 10, 30 twips clear of each.
    const int esquerda = Twips::ToPixels(d.botao[9].right() + 30);
    const int direita = Twips::ToPixels(d.botao[10].left() - 30);
    m_frEnc->setGeometry(std::max(enc.left(), esquerda), enc.top(),
                         std::min(enc.right(), direita) - std::max(enc.left(), esquerda), enc.height());
    const int w = m_frEnc->width();
    const int cima = Twips::ToPixels(255), baixo = m_frEnc->height() - cima;
    // Splits the width 22%/52%; for example, w = 1000 px gives 220 px for the number, 300 for the
    // week and 480 for the client.
    const int c1 = w * 22 / 100, c2 = w * 52 / 100;
    m_lblGrelha[0]->setGeometry(0, 0, c1, cima);
    m_lblEnc->setGeometry(0, cima, c1, baixo);
    m_lblGrelha[1]->setGeometry(c1, 0, c2 - c1, cima);
    m_lblEntrega->setGeometry(c1, cima, c2 - c1, baixo);
    m_lblGrelha[2]->setGeometry(c2, 0, w - c2, cima);
    m_lblCliente->setGeometry(c2, cima, w - c2, baixo / 2);
    // The client and the final client share the lower area; an odd height, such as 45, gives 22
    // and 23.
    m_lblClienteFinal->setGeometry(c2, cima + baixo / 2, w - c2, baixo - baixo / 2);
    m_lblTitulo->setGeometry(Twips::ToPixels(d.lblTitulo));
    // The view tool bar (its buttons and the views combo) in the band's bottom-right corner.
    QFrame *botoes = m_padrao->frBotoesVistas();
    QFrame *vistas = m_padrao->frVistas();
    const QRect cfg = Twips::ToPixels(d.frCfg);
    // The view buttons go to the bottom-right corner of frCfg, and the views combo goes 30 twips
    // to their left, both raised above the band.
    botoes->move(cfg.right() - botoes->width(), cfg.bottom() - botoes->height());
    vistas->move(botoes->x() - vistas->width() - Twips::ToPixels(30), cfg.bottom() - vistas->height());
    botoes->raise();
    vistas->raise();
    m_grid->setGeometry(Twips::ToPixels(d.grid));
    m_frBotoes->setGeometry(Twips::ToPixels(d.frBotoes));
    m_frOpV->setGeometry(Twips::ToPixels(d.frOpV));
    DisporOpcoes();
    // A button whose computed rectangle is null keeps its old geometry.
    for (int i = 0; i < 14; ++i)
        if (!d.botao[i].isNull())
            m_botao[i]->setGeometry(Twips::ToPixels(d.botao[i]));
    // Without right 454, button 13 stays hidden whatever the layout says; button 12 follows
    // plinhaVisivel.
    if (Tem(454))
        m_botao[13]->setVisible(d.selvarVisivel);
    else
        m_botao[13]->hide();
    m_botao[12]->setVisible(d.plinhaVisivel);
    // The overlay is raised so it covers the grid while a write runs.
    m_estrela->setGeometry(Twips::ToPixels(d.estrela));
    m_estrela->raise();
}
