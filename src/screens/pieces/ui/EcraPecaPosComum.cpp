/*
 * Holds what the two piece-position work screens share. The constructor builds the panel, the
 * re-selection timer and the positions list pattern. It also provides the load steps (connection,
 * drawing editor, views, panel) and CarregaComReligacao for the derived screens to use. Touches,
 * option clicks, Esc and F5 all go through Executar, whose m_ocupado flag drops any key pressed
 * while a handler runs. Toque answers the common keys and passes the rest to ToqueEcra. The owned
 * connection m_cn is lent to the view controller, dialogs, listings and drawings, and Religar
 * re-points the controller when it is replaced.
 */
#include "EcraPecaPosComum.h"
#include "frmPecasEdit.h"

#include "base/GuardaHandler.h"
#include "base/MV2004RotinasBase.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "base/MVGlobais.h"
#include "config/ClsArkivEditSys.h"
#include "config/ClsArkivTabelas.h"
#include "config/cls2004UserTarvo.h"
#include "gridviews/cls2004ViewGrelha.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridView.h"
#include "platform/system/ProgramFolder.h"
#include "platform/ui/TouchButton.h"
#include "screens/pieces/ListaDesenhos.h"
#include "screens/pieces/ListaPecaPosListas.h"
#include "terminal/MsgBoxToque.h"
#include "terminal/Principal.h"
#include "terminal/clsCfgVorta.h"
#include "touch/ui/MVFundoStar.h"
#include "touch/ui/frmMain.h"

#include <QKeyEvent>

#include <utility>

namespace {

const QString Marovell = QStringLiteral("Marovell");
const QString SemPermissao = QStringLiteral("NÃO TEM PERMISSÃO PARA ESTA OPERAÇÃO");
const QString ContextoCarga = QStringLiteral("FALHA AO CARREGAR LISTA DE PEÇAS");

} // namespace

EcraPecaPosComum::EcraPecaPosComum(QWidget *owner, const QString &titulo)
    : LoopDialog(owner ? owner : frmMain::Instance(), Qt::Dialog | Qt::FramelessWindowHint)
{
    setWindowTitle(titulo);
    m_painel = PainelPecaPos::Constroi(
        this, [this](int i) { Toque(i); }, [this](int i) { Executar(ContextoCarga, [&] { OpcaoClick(i); }); });
    // The grid's events pass through this object's event filter before the grid sees them.
    m_painel.grid1->installEventFilter(this);

    // Single-shot at 50 ms: each start runs Timer1Tick once, inside its own guard.
    m_timer1.setSingleShot(true);
    m_timer1.setInterval(50);
    connect(&m_timer1, &QTimer::timeout, this,
            [this] { GuardaHandler(QStringLiteral("TIMER: LISTA DADOS"), [&] { Timer1Tick(); }); });

    // The hand-over (and in twin mode the associated station) is known when the screen is made.
    m_ecraPosicoes.ecra = this;
    m_ecraPosicoes.barra = m_painel.frcab;
    m_ecraPosicoes.grelha = m_painel.grid1;
    // The form id is offset by the station type, so a type-2 station uses 305031.
    m_ecraPosicoes.idForm = IdFormPosicoes + CfgVorta().Tipo();
    m_ecraPosicoes.tipoPintura = 1;
    m_ecraPosicoes.carregaLista = [this](bool aplicarVista) { CarregarPosicoes(aplicarVista); };
    m_ecraPosicoes.sair = [this] { Fechar(); };
    m_ecraPosicoes.temporizadores = {&m_timer1};
    m_ecraPosicoes.contexto = ContextoCarga;
    m_padraoPosicoes = new PadraoListaUi(m_ecraPosicoes);
    // The controller belongs to the pattern's views, so this pointer is valid only while
    // m_padraoPosicoes exists.
    m_vistaPosicoes = &m_padraoPosicoes->Vistas().Controlador();
}

EcraPecaPosComum::~EcraPecaPosComum()
{
    // The timer is stopped before cleanup, so no tick starts while the screen is being taken down.
    m_timer1.stop();
    // Nothing may leave a destructor, so every failure while closing is swallowed.
    try {
        if (m_editorDocumentos)
            m_editorDocumentos->RemoveAllFiles();
        if (m_cn)
            m_cn->Close();
    } catch (...) {
        // Closing is of no further consequence.
    }
}

// --- Load ------------------------------------------------------------------------------------------

void EcraPecaPosComum::AbrirLigacao()
{
    // A new connection object replaces any earlier one, which is destroyed here.
    m_cn = std::make_unique<Connection>(TextoLigacao, TempoLigacao);
    m_cn->Open();
}

void EcraPecaPosComum::PreparaEditorDocumentos()
{
    m_editorDocumentos = std::make_unique<ClsArkivEditSys>();
    // Fetched drawings are written into the program folder; Fechar and the destructor delete them.
    m_editorDocumentos->setDirTmp(ProgramFolder::Path());
    m_editorDocumentos->setTArkiv(&ArkivTabelas());
}

void EcraPecaPosComum::IniciaVistasPosicoes()
{
    const clsCfgVorta &cfg = CfgVorta();
    m_padraoPosicoes->IniciaVistas(m_cn.get(), cfg.CODIGO(), QString());
    QString codigo = cfg.CODIGO();
    bool especial = false;
    m_vistaPosicoes->ActivarVista(codigo, especial);
}

void EcraPecaPosComum::PreparaPainel()
{
    const clsCfgVorta &cfg = CfgVorta();
    m_padraoPosicoes->PreparaBotoes(QList<TouchButton *>(m_painel.botao.begin(), m_painel.botao.end()));
    // No filter button among these screens' view tools.
    if (TouchButton *filtro = m_padraoPosicoes->btVistas(4))
        filtro->hide();
    m_painel.Pinta(cfg);
    // 1 when a special map number is configured; Medir uses this to lay the panel out.
    m_mapaEspecial = cfg.MapaEspNumero() > 0 ? 1 : 0;
    // Key 19 carries the special map's design name as its text.
    m_painel.botao[19]->setDescriptionText(cfg.MapaEspDesign());
}

void EcraPecaPosComum::RepoeOpcoes()
{
    // opV[0] is TUDO, so the list shows every line again.
    m_painel.opV[0]->setChecked(true);
    m_opcaoLista = 0;
    m_idLinhaActual = 0;
}

FimCarga EcraPecaPosComum::CarregaComReligacao(const std::function<void()> &carga)
{
    Religacao religacao;
    // The connection counts as open only if it exists and reports open.
    religacao.aberta = [this] { return m_cn && m_cn->IsOpen(); };
    religacao.religar = [this] { return Religar(); };
    return ::CarregaComReligacao(ContextoCarga, carga, religacao);
}

bool EcraPecaPosComum::Religar()
{
    // When the server cannot be reached the screen closes, and the load is told it failed.
    if (!LigaServidor(m_cn)) {
        Fechar();
        return false;
    }
    // The view controller still points at the old connection, so it is handed the new one.
    if (m_vistaPosicoes)
        m_vistaPosicoes->setAdoCn(m_cn.get());
    Religada();
    return true;
}

// --- Layout and keys -----------------------------------------------------------------------------

void EcraPecaPosComum::resizeEvent(QResizeEvent *event)
{
    LoopDialog::resizeEvent(event);
    // Each resize lays the panel out again through the screen's own Redimensionar.
    Redimensionar();
}

std::optional<LayoutPecaPos> EcraPecaPosComum::DisporPainel(std::initializer_list<PadraoListaUi *> padroes)
{
    // Medir gives nothing while the screen cannot be measured yet; then nothing is placed.
    const std::optional<LayoutPecaPos> medida = PainelPecaPos::Medir(this, m_mapaEspecial);
    if (medida) {
        m_painel.Dispor(*medida);
        m_painel.DisporVistas(*medida, padroes);
    }
    return medida;
}

void EcraPecaPosComum::Executar(const QString &contexto, const std::function<void()> &trabalho)
{
    // One tap, one write: a key pressed while another's work runs (a dialog of it open,
    // or events let through while it paints) does nothing.
    if (m_ocupado)
        return;
    // The flag is set before the work and cleared only once the guard returns, so nested dialogs
    // cannot start a second write.
    m_ocupado = true;
    GuardaHandler(contexto, trabalho);
    m_ocupado = false;
}

void EcraPecaPosComum::Toque(int index)
{
    Executar(QStringLiteral("FALHA NA OPERAÇÃO"), [&] {
        // GrelhaActual lets a screen send the moves to a grid other than the positions grid.
        GridView &grid = *GrelhaActual();
        // A supervisor skips the right checks: 446 for editing, 445 for registering.
        const bool supervisor = UserTarvo().Supervisor();
        switch (index) {
        case 0:
            if (supervisor || UserTarvo().StatusProp(446))
                OpcaoEditar();
            else
                MostraMensagem(SemPermissao, Marovell, 1, 0);
            break;
        case 1:
            if (supervisor || UserTarvo().StatusProp(445))
                OpcaoRegistar();
            else
                MostraMensagem(SemPermissao, Marovell, 1, 0);
            break;
        case 3:
            grid.setFocus();
            grid.MoveNext();
            break;
        case 4:
            grid.setFocus();
            grid.MovePrevious();
            break;
        case 5:
            grid.setFocus();
            grid.MoveFirst();
            break;
        case 6:
            grid.setFocus();
            grid.MoveLast();
            break;
        case 13: OpcaoTudo(); break;
        case 14: VerNotas(); break;
        case 16:
            grid.setFocus();
            grid.collapseAll();
            break;
        case 17:
            grid.setFocus();
            grid.expandAll();
            break;
        case 18: VerDesenhos(); break;
        // Every index not listed (2, 7 to 12, 15, 19 and above) belongs to the screen.
        default: ToqueEcra(index, grid); break;
        }
    });
}

void EcraPecaPosComum::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        Executar(QStringLiteral("FECHAR"), [&] { Fechar(); });
        return;
    }
    if (event->key() == Qt::Key_F5) {
        // F5 reloads without applying the stored view, so the operator's layout stays.
        Executar(ContextoCarga, [&] { RecarregarPosicoes(); });
        return;
    }
    LoopDialog::keyPressEvent(event);
}

void EcraPecaPosComum::reject()
{
    // Closing the dialog any other way also goes through Fechar, so the answer is always 0 and the
    // files are removed.
    Fechar();
}

void EcraPecaPosComum::Fechar()
{
    if (m_editorDocumentos)
        m_editorDocumentos->RemoveAllFiles();
    m_timer1.stop();
    Responde(0);
}

// --- Lists ---------------------------------------------------------------------------------------

void EcraPecaPosComum::RecarregarPosicoes()
{
    CarregarPosicoes(false);
}

GridLayout EcraPecaPosComum::LayoutDasColunas(const GridView &grid, const Recordset &linhas)
{
    GridLayout l = grid.CurrentLayout();
    l.columns.clear();
    l.rowHeight = 1000;
    int pos = 0;
    for (const QString &campo : linhas.FieldNames())
        l.AddColumn(campo, campo, campo, 1200).position = ++pos;
    return l;
}

void EcraPecaPosComum::MoverColuna(GridLayout &layout, const QString &chave, int para)
{
    GridColumnLayout *c = layout.ColumnByKey(chave);
    if (!c)
        return;
    // Moving the column at 4 to 2 shifts those at 2 and 3 to 3 and 4. Moving it from 2 to 4 shifts
    // 3 and 4 down to 2 and 3. When de equals para, nothing else moves.
    const int de = c->position;
    for (GridColumnLayout &o : layout.columns) {
        if (de > para && o.position >= para && o.position < de)
            ++o.position;
        else if (de < para && o.position > de && o.position <= para)
            --o.position;
    }
    c->position = para;
}

void EcraPecaPosComum::AplicaVista(cls2004ViewGrelha *vista, GridView &grid, const QString &layoutAntes,
                                   bool aplicarVista)
{
    if (!vista)
        return;
    if (vista->Activa()) {
        // The stored string is replaced by the operator's layout first, so ConfiguraGrelha
        // restores it rather than the view's own.
        if (!aplicarVista)
            vista->setStringLayout(layoutAntes);
        vista->ConfiguraGrelha();
    } else {
        vista->setStringLayout(grid.LayoutString());
    }
}

void EcraPecaPosComum::EstilosEstado(GridView &grid, const char *aberto)
{
    const clsCfgVorta &cfg = CfgVorta();
    // Four styles from the station's colour slots: the open style uses slot 6, annulled 7, partial
    // 5 and concluded 4.
    for (const auto &[nome, slot] :
         {std::pair {aberto, 6}, std::pair {"ANULADO", 7}, std::pair {"PARCIAL", 5}, std::pair {"CONCLUIDO", 4}})
        grid.AddFormatStyle({QString::fromLatin1(nome), cfg.Cor(slot), cfg.TextoCor(slot), -1});
}

void EcraPecaPosComum::VoltaPosicaoLembrada()
{
    // The first row is selected first, so it stays current if the remembered id is not found.
    m_painel.grid1->MoveFirst();
    if (m_idLinhaActual > 0) {
        if (GridColumnLayout *c = m_painel.grid1->ColumnByKey(QStringLiteral("IdLinha")))
            m_painel.grid1->Find(c->index, 0, m_idLinhaActual, {}, 0, 1);
    }
}

QString EcraPecaPosComum::ValorColuna(const QString &coluna) const
{
    const GridView *g = m_painel.grid1;
    // CurrentRow counts from 1 and 0 means no row. The row is mapped through the model to its
    // source row, because sorting or grouping can reorder it: CurrentRow 3 reads data row 2's
    // source row.
    if (g->CurrentRow() <= 0 || g->Rows().FieldIndex(coluna) < 0)
        return {};
    return Recordset::ToText(
        g->Rows().At(g->Model()->SourceRowOfDataRow(g->CurrentRow() - 1), g->Rows().FieldIndex(coluna)));
}

void EcraPecaPosComum::ActualizarLinhaPosicao()
{
    try {
        // The row index is remembered, not the id, so after the re-read the same index is selected
        // even if rows moved.
        const int actual = m_painel.grid1->CurrentRow();
        m_painel.grid1->SetRecordset(LerPosicoes(*m_cn, CfgVorta().NomeTabelaProduto()));
        m_painel.grid1->SetCurrentRow(actual);
    } catch (const DbError &e) {
        // A lost connection goes back up so the reconnecting load can deal with it; any other
        // error is shown and the screen stays.
        if (e.IsConnectionLost())
            throw;
        MostraErro(QStringLiteral("ACTUALIZAR LINHA - POSICAO"), 0, e.Number(), e.Description());
    }
}

// --- Writes --------------------------------------------------------------------------------------

ContextoEcraPecaPos EcraPecaPosComum::ContextoPosto() const
{
    const clsCfgVorta &cfg = CfgVorta();
    ContextoEcraPecaPos c;
    c.cn = m_cn.get();
    c.tabelaPecas = cfg.NomeTabelaPecas();
    c.tabelaProduto = cfg.NomeTabelaProduto();
    c.tipo = cfg.Tipo();
    c.idPosto = cfg.ID();
    c.docId = cfg.DocID();
    c.trabalho = ContextoTrabalhoTerminal();
    return c;
}

void EcraPecaPosComum::Mostra(const ResultadoTrabalho &r)
{
    // Only refusals are shown; a successful write says nothing.
    if (!r.feito)
        MsgBoxToque(r.mensagem, 16, QString());
}

NumberAnswer EcraPecaPosComum::PedeQuantidade(const QString &titulo, bool teclaAnula) const
{
    NumberRequest pedido;
    pedido.Titulo = titulo;
    pedido.TeclaAnula = teclaAnula;
    pedido.TeclaFeito = true;
    pedido.UsoDecimal = true;
    // The pad starts at 0 and accepts decimals.
    pedido.ValorIN = QStringLiteral("0");
    return Prompter::Current().AskNumber(pedido);
}

AuthorizationAnswer EcraPecaPosComum::PedeConclusao(const QString &titulo, bool verVisto) const
{
    AuthorizationRequest pedido;
    pedido.VerVisto = verVisto;
    pedido.Titulo = titulo;
    pedido.AdoCn = m_cn.get();
    // Authorisation is asked only when the operator lacks right 447.
    pedido.PedeAutorizacao = !UserTarvo().StatusProp(447);
    pedido.Autorizacao = 447;
    return Prompter::Current().Authorize(pedido);
}

void EcraPecaPosComum::PreparaCorreccao(frmPecasEdit &dialogo, qint32 tipoTab) const
{
    const clsCfgVorta &cfg = CfgVorta();
    dialogo.AdoCn = m_cn.get();
    dialogo.TipoTab = tipoTab;
    dialogo.WptID = cfg.ID();
    dialogo.TabelaPecas = cfg.NomeTabelaPecas();
    dialogo.TabelaProduto = cfg.NomeTabelaProduto();
    if (tipoTab == 1) {
        // Only a position (tipoTab 1) takes its ids from the current row; other tab types keep the
        // dialog's own.
        dialogo.TabID = NumeroDoTexto(ValorColuna(QStringLiteral("IdWPeca")));
        dialogo.DocID = NumeroDoTexto(ValorColuna(QStringLiteral("IdDoc")));
        dialogo.LinID = NumeroDoTexto(ValorColuna(QStringLiteral("IdLinha")));
    }
}

// --- Listings and drawings ------------------------------------------------------------------------

void EcraPecaPosComum::ImprimirMapaEspecial()
{
    // A number of 0 or less means the map is not configured.
    if (CfgVorta().MapaEspNumero() > 0)
        ActivaListagem(CfgVorta().MapaEspNumero());
    else
        MostraMensagem(QStringLiteral("Mapa mal configurado. Verifique o nº indicado."), Marovell, 4, 0);
}

bool EcraPecaPosComum::ActivaListagem(qint32 num, QVariantList parametros)
{
    PedidoListagem p;
    p.owner = this;
    p.adoCn = m_cn.get();
    p.numero = num;
    // An empty list means the screen's own three parameters.
    p.parametros = parametros.isEmpty() ? ParametrosListagem() : parametros;
    return ListagemEcra::Activa(p, Listagem());
}

void EcraPecaPosComum::CorreListagem(const PedidoListagem &pedido)
{
    ListagemEcra::Corre(pedido, Listagem());
}

void EcraPecaPosComum::VerDesenhosPosicao(qint32 posto)
{
    // The overlay shows busy for the whole check and listing.
    BusyScope ocupado(*m_painel.estrela1, false, false, false);
    const qint32 linha = NumeroDoTexto(ValorColuna(QStringLiteral("IdLinha")));
    // An id of 0 or less is treated as no position selected.
    if (linha <= 0) {
        MostraMensagem(QStringLiteral("Não tem posição seleccionada"), Marovell, 2, 0);
        return;
    }
    // The station's item of the position and its piece lines hold the drawings.
    if (!ListaDesenhos::TemDesenhos(*m_cn, linha, posto))
        MostraMensagem(QStringLiteral("Posição sem desenhos associados"), Marovell, 2, 0);
    else
        ListarDesenhos(linha);
}

void EcraPecaPosComum::MostrarDesenho(qint32 id)
{
    // The editor is dereferenced, so PreparaEditorDocumentos must have run first.
    MostrarDesenhoPecaPos(this, *m_editorDocumentos, *m_cn, id);
}

void EcraPecaPosComum::ListarDesenhos(qint32 linha)
{
    ListarDesenhosPecaPos(this, m_editorDocumentos.get(), linha);
}
