/*
 * Runs the shipping work screen. Carregar sets the colours and position, opens the connection,
 * prepares this station's items of the order and lays out the pad, then loads the positions grid.
 * CarregarPosicoes rebuilds the grid's columns, values, rows and row styles on each load, then
 * starts the timer that brings back the remembered position. The register, edit and all options
 * ask an Escolha* chooser first, then call the Gravar/Concluir/correction routines, and reload or
 * update the grid when these report done. m_ecraPronto keeps option clicks from loading anything
 * before Carregar has finished.
 */
#include "frmListaPecaExp.h"

#include "screens/orders/ui/ListagensTerminal.h"
#include "screens/pieces/ui/frmPecasEdit.h"

#include "base/MV2004RotinasBase.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "base/MVGlobais.h"
#include "base/Prompter.h"
#include "config/cls2004UserTarvo.h"
#include "gridviews/cls2004ViewGrelha.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridView.h"
#include "platform/ui/TouchButton.h"
#include "screens/shipping/ListaPecaExpListas.h"
#include "terminal/MsgBoxToque.h"
#include "terminal/clsCfgVorta.h"
#include "touch/ui/MVFundoStar.h"
#include "touch/ui/frmMain.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>

#include <utility>

namespace {

// Title of every box this file shows through MostraMensagem.
const QString Marovell = QStringLiteral("Marovell");

// A function-local static, built on first use, so DefineListagem can replace it in place. Until
// then it holds the terminal's executor built with 1.
ExecutorListagem &Executor()
{
    static ExecutorListagem corre = ExecutorListagemTerminal(1);
    return corre;
}

// Replaces the column's value list with the pairs given. Each pair becomes an item whose text
// stands for its value, with the third field left empty.
void ValoresColuna(GridColumnLayout &c, const QList<QPair<int, QString>> &valores)
{
    c.valueList.clear();
    for (const auto &[valor, texto] : valores)
        c.valueList.append(GridValueItem {texto, valor, QString()});
}

} // namespace

frmListaPecaExp::frmListaPecaExp(QWidget *owner)
    : EcraPecaPosComum(owner, QStringLiteral("EXPEDIÇÃO"))
{
    // No pieces level: its panel's keys never show.
    m_painel.botao[11]->hide();
    m_painel.botao[12]->hide();
    // The five header labels go one by one to the positions pattern's LigaEtiqueta. The casts give
    // the braced list one element type, so the range-for can deduce it.
    for (QWidget *l : {static_cast<QWidget *>(m_painel.lblTitulo0), static_cast<QWidget *>(m_painel.lblEnc),
                       static_cast<QWidget *>(m_painel.lblEntrega), static_cast<QWidget *>(m_painel.lblCliente),
                       static_cast<QWidget *>(m_painel.lblClienteFinal)})
        m_padraoPosicoes->LigaEtiqueta(l);
}

frmListaPecaExp::~frmListaPecaExp() = default;

void frmListaPecaExp::Carregar()
{
    const clsCfgVorta &cfg = CfgVorta();
    // Cleared first, so an option clicked during the load (OpcaoClick) only records the option and
    // loads nothing.
    m_ecraPronto = false;
    CoresPecaPos(this, cfg.Cor(12), cfg.TextoCor(12));
    if (frmMain *main = frmMain::Instance())
        main->PosicionarForm(this);
    // Must come before PrepararExpedicao and every load, since these use *m_cn.
    AbrirLigacao();
    // This station's items of the order, before anything is listed.
    if (PrepararExpedicao(*m_cn, cfg.DocID(), cfg.ID(), cfg.Tipo(), cfg.EmbalagemPostoID()) ==
        PreparacaoExp::SemEmbalagem)
        MostraMensagem(TextoSemEmbalagem(), Marovell, 1, 0);
    // Reached even when the packing station is missing, so the screen still opens after the
    // message.
    PreparaEditorDocumentos();
    PreparaEcra();
    // The positions list with the station's first stored view, or in the grid's own
    // arrangement without one.
    IniciaVistasPosicoes();
    // A grid with no field names has had no load yet, so one is made here with the view applied.
    if (m_painel.grid1->Rows().FieldNames().isEmpty())
        CarregarPosicoes(true);
    // Set before Redimensionar, and from here on OpcaoClick reloads the list.
    m_ecraPronto = true;
    Redimensionar();
}

void frmListaPecaExp::PreparaEcra()
{
    const clsCfgVorta &cfg = CfgVorta();
    PreparaPainel();
    // The positions level is the only one.
    const bool aberto = cfg.DocAberto();
    // Type 1 hides keys 0, 1 and 13 and shows 9 and 10. Types 2 and 3 show 0, 1 and 13 only while
    // the document is open, 9 only for type 3, and always 10. Any other type leaves the keys as
    // PreparaPainel set them.
    switch (cfg.Tipo()) {
    case 1:
        for (int i : {0, 1, 13})
            m_painel.botao[i]->hide();
        m_painel.botao[9]->show();
        m_painel.botao[10]->show();
        break;
    case 2:
    case 3:
        for (int i : {0, 1, 13})
            m_painel.botao[i]->setVisible(aberto);
        m_painel.botao[9]->setVisible(cfg.Tipo() == 3);
        m_painel.botao[10]->show();
        break;
    default: break;
    }
    // Comes after the key changes, so the options are restored on the final pad.
    RepoeOpcoes();
}

void frmListaPecaExp::Redimensionar()
{
    // When DisporPainel reports false, key 15 is left as it was.
    if (!DisporPainel({m_padraoPosicoes}))
        return;
    // On type-1 stations, key 15 follows the user's StatusProp(454). On other types it is not
    // touched here.
    if (CfgVorta().Tipo() == 1)
        m_painel.botao[15]->setVisible(UserTarvo().StatusProp(454));
}

void frmListaPecaExp::ToqueEcra(int index, GridView &grid)
{
    switch (index) {
    case 2: Fechar(); break;
    // Keys 7 and 8 become Left and Right key presses. They are sent to the grid after it takes
    // focus, so the grid handles them as if typed.
    case 7:
    case 8: {
        grid.setFocus();
        QKeyEvent tecla(QEvent::KeyPress, index == 7 ? Qt::Key_Left : Qt::Key_Right, Qt::NoModifier);
        QCoreApplication::sendEvent(&grid, &tecla);
        break;
    }
    case 10: VisualizaEncomenda(); break;
    case 19: ImprimirMapaEspecial(); break;
    // 9 opens the pieces of a position, 11 and 12 move between positions of the pieces
    // level, 15 selects piece lines: the shipping screen has no pieces level.
    default: break;
    }
}

bool frmListaPecaExp::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the positions grid are filtered. Everything else goes to
    // LoopDialog::eventFilter.
    if (event->type() == QEvent::KeyPress && watched == m_painel.grid1) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return, Enter and F12 are consumed here, so neither the grid nor the base filter acts on
        // them.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F12)
            return true;
        if (key == Qt::Key_Escape) {
            Executar(QStringLiteral("FECHAR"), [&] { Fechar(); });
            return true;
        }
    }
    return LoopDialog::eventFilter(watched, event);
}

void frmListaPecaExp::OpcaoClick(int i)
{
    // Stored even before the screen is ready, so the first load in Carregar uses it.
    m_opcaoLista = qint16(i);
    if (m_ecraPronto)
        CarregarPosicoes(false);
}

void frmListaPecaExp::CarregarPosicoes(bool aplicarVista)
{
    const clsCfgVorta &cfg = CfgVorta();
    // Both are read before the load. This way AplicaVista gets the grid's arrangement as it was
    // before ApplyLayout replaces it.
    const QString filtro = m_vistaPosicoes ? m_vistaPosicoes->SQLFiltro() : QString();
    const QString layout = m_painel.grid1->LayoutString();
    // The request comes from the station's configuration and the chosen option. The first is the
    // table, order, type and station; the second is the packing station's type and id.
    const FimCarga fim = CarregaComReligacao([&] {
        PedidoPosicoesExp p;
        p.tabela = cfg.NomeTabelaProduto();
        p.docId = cfg.DocID();
        p.tipo = cfg.Tipo();
        p.idPosto = cfg.ID();
        p.tipoEmbalagem = cfg.EmbalagemPostoTipo();
        p.idEmbalagem = cfg.EmbalagemPostoID();
        p.opcao = OpcaoLista(m_opcaoLista);
        p.filtroVista = filtro;
        const Recordset linhas = CarregarTabelaPosicoesExp(*m_cn, p);
        m_painel.lblTitulo0->clear();
        GridLayout l = LayoutDasColunas(*m_painel.grid1, linhas);
        // Each column in turn moved to its place, pushing the one there to the right: the
        // grid starts with IdProd (hidden), StateEmb, Estado, Notas, Posicao, IdWPT and
        // IdDoc (hidden), then the other columns in the table's order.
        const std::tuple<const char *, const char *, const char *, int> colunas[] = {
            {"IdProd", "", "", 1},
            {"IdDoc", "", "", 2},
            {"IdWPT", "", "", 2},
            {"Posicao", "Posicao", "Posição na Encomenda", 2},
            {"Notas", "Descritivo", "Descritivo na Encomenda", 2},
            {"Estado", "Expedição", "Estado da Posição na Expedição", 2},
            {"StateEmb", "Embalagem.", "Estado da Posição na Embalagem", 2}};
        // Columns missing from the result are skipped. An empty caption hides the column at width
        // 0; any other caption shows it at 850.
        for (const auto &[chave, titulo, dica, para] : colunas) {
            GridColumnLayout *c = l.ColumnByKey(QString::fromLatin1(chave));
            if (!c)
                continue;
            c->caption = QString::fromUtf8(titulo);
            c->description = QString::fromUtf8(dica);
            c->visible = c->caption.size() > 0;
            c->width = c->visible ? 850 : 0;
            MoverColuna(l, c->key, para);
        }
        // Estado and StateEmb get value lists, so the grid shows their numbers as texts.
        if (GridColumnLayout *c = l.ColumnByKey(QStringLiteral("Estado")))
            ValoresColuna(*c, ValoresExpedicao());
        if (GridColumnLayout *c = l.ColumnByKey(QStringLiteral("StateEmb")))
            ValoresColuna(*c, ValoresEmbalagem());
        m_painel.grid1->ApplyLayout(l);
        m_painel.grid1->SetRecordset(linhas);
        AplicaVista(m_vistaPosicoes, *m_painel.grid1, layout, aplicarVista);
        EstilosEstado(*m_painel.grid1, "ABERTO");
        GridView *g = m_painel.grid1;
        // Captures the grid, not the recordset, so each paint reads the rows the grid holds then.
        // A missing Estado column or a row out of range leaves the style unchanged.
        m_painel.grid1->SetStyleHandler([g](int linha, GridTreeModel::RowStyle &estilo) {
            const Recordset &rs = g->Rows();
            const int col = rs.FieldIndex(QStringLiteral("Estado"));
            if (col >= 0 && linha >= 0 && linha < rs.RecordCount())
                estilo.row = EstiloPosicaoExp(rs.At(linha, col));
        });
    });
    // Given up (TERMINAR), the screen stays open on what it had, without the re-selection.
    if (fim == FimCarga::Carregada)
        m_timer1.start();
}

void frmListaPecaExp::Timer1Tick()
{
    // Stopped first, so the re-selection runs once per load.
    m_timer1.stop();
    VoltaPosicaoLembrada();
}

// --- Registration -------------------------------------------------------------------------------

ContextoEcraExp frmListaPecaExp::Contexto() const
{
    const clsCfgVorta &cfg = CfgVorta();
    ContextoEcraExp c;
    // The station context, with the star as its progress display and the packing station's id and
    // type added from configuration.
    c.base = ContextoPosto();
    c.base.progresso = m_painel.estrela1;
    c.idEmbalagem = cfg.EmbalagemPostoID();
    c.tipoEmbalagem = cfg.EmbalagemPostoTipo();
    return c;
}

void frmListaPecaExp::OpcaoRegistar()
{
    // Chosen from the packing station's status and this station's type. Any action other than
    // Recusa or RegistarProduto does nothing here.
    const EscolhaExp e = EscolhaRegistar(CfgVorta().EmbalagemPostoStatus(), CfgVorta().Tipo());
    if (e.accao == AccaoExp::Recusa)
        MostraMensagem(e.mensagem, Marovell, 1, 0);
    else if (e.accao == AccaoExp::RegistarProduto)
        RegistarProduto();
    // A type-1 station registers piece lines, which the shipping screen never lists.
}

void frmListaPecaExp::OpcaoEditar()
{
    // A CorrigirFeitos answer shows the no-records message. Any other answer goes on to
    // CorrigirFeitosProduto.
    if (EscolhaEditar(CfgVorta().EmbalagemPostoTipo()).accao == AccaoExp::CorrigirFeitos)
        MsgBoxToque(QStringLiteral("Linha sem registos associados!"), 0, QString());
    else
        CorrigirFeitosProduto();
}

void frmListaPecaExp::OpcaoTudo()
{
    // ConcluirTudo concludes with pecas true, which selects the pieces question. Any other
    // accepted action uses pecas false, the order-lines question.
    const EscolhaExp e = EscolhaTudo(CfgVorta().EmbalagemPostoTipo(), CfgVorta().EmbalagemPostoStatus());
    if (e.accao == AccaoExp::Recusa)
        MostraMensagem(e.mensagem, Marovell, 1, 0);
    else
        ConcluirEncomenda(e.accao == AccaoExp::ConcluirTudo);
}

void frmListaPecaExp::RegistarProduto()
{
    BusyScope ocupado(*m_painel.estrela1, false, false, false);
    // The refusal depends on the line's state and its packed quantity. The state also chooses
    // which box tells the user about it.
    const qint32 estado = NumeroDoTexto(ValorColuna(QStringLiteral("Estado")));
    const QString recusa = RecusaAntesDoRegisto(estado, TextoParaValor(ValorColuna(QStringLiteral("QtFeitoEmb"))));
    if (!recusa.isEmpty()) {
        // A line done or annulled is told by the touch message box, as on the position screen.
        if (estado >= 2)
            MsgBoxToque(recusa, 0, QString());
        else
            MostraMensagem(recusa, Marovell, 1, 0);
        return;
    }
    const qint32 idLinha = NumeroDoTexto(ValorColuna(QStringLiteral("IdLinha")));
    const qint32 idWPeca = NumeroDoTexto(ValorColuna(QStringLiteral("IdWPeca")));
    const Currency feito = TextoParaValor(ValorColuna(QStringLiteral("Qtfeito")));
    // The quantity still to ship. For example, QT 10 and Qtfeito 4 give 6.
    const Currency falta = TextoParaValor(ValorColuna(QStringLiteral("QT"))) - feito;
    const Currency embalado = TextoParaValor(ValorColuna(QStringLiteral("QtFeitoEmb")));
    const NumberAnswer resposta = PedeQuantidade(QStringLiteral("Produtos Feitos"), false);
    if (!resposta.Valido)
        return;
    // With the "done" answer (FeitoValor), the whole remainder is used: 6 in the example above.
    // Otherwise the typed value is used.
    const Currency q = resposta.FeitoValor ? falta : resposta.ValorOUT;
    // Checks the quantity against what is done and what was packed. A non-empty answer is shown,
    // and nothing is written.
    const QString acima = RecusaQuantidade(feito, q, embalado);
    if (!acima.isEmpty()) {
        MostraMensagem(acima, Marovell, 1, 0);
        return;
    }
    const ResultadoTrabalho r = GravarRegistoExpedicao(Contexto(), idLinha, idWPeca, q, 1);
    Mostra(r);
    // On success the line becomes current and only its grid line is refreshed, not the whole list.
    if (r.feito) {
        m_idLinhaActual = idLinha;
        ActualizarLinhaPosicao();
    }
}

void frmListaPecaExp::CorrigirFeitosProduto()
{
    // A state below 1 means nothing has been registered on the line, so there is nothing to
    // correct.
    if (NumeroDoTexto(ValorColuna(QStringLiteral("Estado"))) < 1) {
        MsgBoxToque(QStringLiteral("Linha sem registos associados!"), 0, QString());
        return;
    }
    frmPecasEdit dialogo(this);
    PreparaCorreccao(dialogo, 1);
    dialogo.Especial = true;
    frmPecasEdit::Executa(dialogo);
    // Only a change reported by the dialog reloads the list. The line the dialog names becomes the
    // one to re-select.
    if (dialogo.alterado) {
        m_idLinhaActual = dialogo.LinID;
        CarregarPosicoes(false);
    }
}

void frmListaPecaExp::ConcluirEncomenda(bool pecas)
{
    // The grid stays disabled through the question and the conclusion. The inner block ends the
    // BusyScope before it is enabled again.
    m_painel.grid1->setEnabled(false);
    {
        BusyScope ocupado(*m_painel.estrela1, true, true, true);
        const QString titulo = pecas ? QStringLiteral("TODAS AS PEÇAS NA LISTA ESTÃO FEITAS?")
                                     : QStringLiteral("TODAS AS LINHAS DA ENCOMENDA ESTÃO FEITAS?");
        if (PedeConclusao(titulo, false).Confirmou) {
            const ResultadoTrabalho r = ConcluirExpedicao(Contexto());
            Mostra(r);
            if (r.feito)
                CarregarPosicoes(false);
        }
    }
    m_painel.grid1->setEnabled(true);
}

// --- Listings, notes, drawings --------------------------------------------------------------------

QVariantList frmListaPecaExp::ParametrosListagem() const
{
    // The packing station, not this one: a listing reports the work this station ships.
    return {double(NumeroDoTexto(ValorColuna(QStringLiteral("IdDoc")))), CfgVorta().EmbalagemPostoID(),
            double(NumeroDoTexto(ValorColuna(QStringLiteral("IdLinha"))))};
}

void frmListaPecaExp::VisualizaEncomenda()
{
    // Always the order map itself, of the packing station's type: no chooser of detail maps.
    qint32 num = CfgVorta().MapaEncomenda();
    // Without a configured map (zero or below), the number comes from the packing station's type.
    // For example, type 2 gives 240012.
    if (num <= 0)
        num = 240010 + CfgVorta().EmbalagemPostoTipo();
    ActivaListagem(num);
}

void frmListaPecaExp::DefineListagem(ExecutorListagem corre)
{
    // An empty executor puts back the terminal's, built with 1, as at first use.
    Executor() = corre ? std::move(corre) : ExecutorListagemTerminal(1);
}

const ExecutorListagem &frmListaPecaExp::Listagem() const
{
    return Executor();
}

void frmListaPecaExp::VerNotas()
{
    // Shows the current line's Notas in the station's colour 12.
    Prompter::Current().ShowText(ValorColuna(QStringLiteral("Notas")), 2, CfgVorta().Cor(12));
}

void frmListaPecaExp::VerDesenhos()
{
    // The packing station's items of the position and their piece lines hold the drawings.
    VerDesenhosPosicao(CfgVorta().EmbalagemPostoID());
}

void frmListaPecaExp::ImprimirGemeo()
{
    // Only shows the message. Nothing is printed.
    MsgBoxToque(QStringLiteral("Linha sem trabalhos realizados!"), 0, QString());
}
